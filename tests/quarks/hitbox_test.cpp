// Tests of the hit region: the rounded-rectangle and ellipse tests, the per-button flags frame by frame,
// dragging with its clamp, disabled regions and world-space corners projected through the camera.
#include <gtest/gtest.h>

#include "hitbox.h"
#include "lumetra.h"

namespace {

void clearInput() {
    printMouseEvents = false;
    for (int b = 0; b < 3; ++b) mouseHeld[b] = mousePressed[b] = mouseReleased[b] = false;
}

struct Point {
    float x, y;
    bool inside;
};

struct ShapeCase {
    const char* what;
    int shape;
    float radius;
    std::vector<Point> points;
};

TEST(Hitbox, ShapesTable) {
    // Region (0, 0)-(100, 50) throughout.
    const ShapeCase cases[] = {
        {"square corners", 0, 0.0f,
         {{0, 0, true}, {99.9f, 49.9f, true}, {100, 25, false}, {50, 50, false}, {-0.1f, 25, false}}},
        {"rounded corners of radius 10", 0, 10.0f,
         {{1, 1, false},     // u = v = -0.9: outside the corner circle
          {5, 5, true},      // u = v = -0.5
          {50, 1, true},     // top band, but neither left nor right band
          {1, 25, true},     // left band only
          {99, 49, false},   // bottom-right corner
          {97, 3, true},     // u = 0.7, v = -0.7
          {99, 1, false}}},
        {"ellipse", 1, 0.0f, {{1, 1, false}, {50, 25, true}, {99, 25, true}, {99, 1, false}, {50, 0.5f, true}}},
        {"ellipse ignores the radius", 7, 30.0f, {{50, 25, true}, {2, 2, false}}},
    };
    clearInput();
    for (const ShapeCase& c : cases) {
        for (const Point& p : c.points) {
            Hitbox box(vec3(0.0f), vec3(100.0f, 50.0f, 0.0f));
            box.shape = c.shape;
            box.cornerRadius = c.radius;
            box.update(p.x, p.y);
            EXPECT_EQ(box.hovered, p.inside) << c.what << " at (" << p.x << ", " << p.y << ")";
        }
    }
}

TEST(Hitbox, EmptyRegionIsNeverHovered) {
    clearInput();
    for (int shape : {0, 1}) {
        Hitbox box(vec3(0.0f), vec3(0.0f));
        box.shape = shape;
        box.update(0.0f, 0.0f);
        EXPECT_FALSE(box.hovered);
        Hitbox flat(vec3(0.0f), vec3(100.0f, 0.0f, 0.0f));
        flat.update(50.0f, 0.0f);
        EXPECT_FALSE(flat.hovered);
    }
}

TEST(Hitbox, FlagsFollowTheButtonsFrameByFrame) {
    clearInput();
    Hitbox box(vec3(0.0f), vec3(100.0f, 50.0f, 0.0f));
    struct Frame {
        const char* what;
        int button;   // -1 none
        int action;   // GLFW_PRESS or GLFW_RELEASE
        float x, y;
        bool hovered, pressed, down, released;
    };
    const Frame frames[] = {
        {"left press over it", 0, GLFW_PRESS, 10, 10, true, true, true, false},
        {"held", -1, 0, 10, 10, true, false, true, false},
        {"held, moved off", -1, 0, 200, 10, false, false, false, false},
        {"held, back over it", -1, 0, 20, 10, true, false, true, false},
        {"released over it", 0, GLFW_RELEASE, 20, 10, true, false, false, true},
        {"nothing", -1, 0, 20, 10, true, false, false, false},
        {"press outside", 0, GLFW_PRESS, 300, 10, false, false, false, false},
        {"release outside", 0, GLFW_RELEASE, 300, 10, false, false, false, false},
    };
    for (const Frame& f : frames) {
        resetMouseFrameState();
        onCursorPos(window, f.x, f.y);
        if (f.button >= 0) onMouseButton(window, f.button, f.action, 0);
        box.update();
        EXPECT_EQ(box.hovered, f.hovered) << f.what;
        EXPECT_EQ(box.leftPressed, f.pressed) << f.what;
        EXPECT_EQ(box.leftDown, f.down) << f.what;
        EXPECT_EQ(box.leftReleased, f.released) << f.what;
        EXPECT_FALSE(box.rightDown) << f.what;
    }

    // The right button has flags of its own; the middle button has none.
    resetMouseFrameState();
    onCursorPos(window, 10, 10);
    onMouseButton(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    onMouseButton(window, GLFW_MOUSE_BUTTON_MIDDLE, GLFW_PRESS, 0);
    box.update();
    EXPECT_TRUE(box.rightPressed);
    EXPECT_TRUE(box.rightDown);
    EXPECT_FALSE(box.leftDown);
    onMouseButton(window, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    onMouseButton(window, GLFW_MOUSE_BUTTON_MIDDLE, GLFW_RELEASE, 0);
    box.update();
    EXPECT_TRUE(box.rightReleased);
    EXPECT_FALSE(box.rightDown);
    clearInput();
}

TEST(Hitbox, DraggedRegionFollowsThePointAndIsClamped) {
    clearInput();
    Hitbox box(vec3(0.0f), vec3(20.0f, 20.0f, 3.0f));
    box.draggable = true;
    box.setDragBounds(vec3(0.0f), vec3(100.0f, 20.0f, 0.0f));

    onCursorPos(window, 10, 10);
    onMouseButton(window, 0, GLFW_PRESS, 0);
    box.update();   // the press: the drag starts with the next update
    EXPECT_TRUE(box.leftDown);
    EXPECT_FLOAT_EQ(box.minCorner.x, 0.0f);

    resetMouseFrameState();
    onCursorPos(window, 15, 10);
    box.update();   // centred on the point
    EXPECT_FLOAT_EQ(box.minCorner.x, 5.0f);
    EXPECT_FLOAT_EQ(box.maxCorner.x, 25.0f);
    EXPECT_TRUE(box.leftDown);

    resetMouseFrameState();
    onCursorPos(window, 200, 10);
    box.update();   // moved to 190-210, clamped to 80-100; the point was off the old place, so the drag ends
    EXPECT_FLOAT_EQ(box.minCorner.x, 80.0f);
    EXPECT_FLOAT_EQ(box.maxCorner.x, 100.0f);
    EXPECT_FLOAT_EQ(box.maxCorner.z, 3.0f);   // z is never touched
    EXPECT_FALSE(box.leftDown);

    resetMouseFrameState();
    onCursorPos(window, 50, 10);
    box.update();   // no longer dragged
    EXPECT_FLOAT_EQ(box.minCorner.x, 80.0f);

    // Bounds narrower than the region: the lower bound wins.
    Hitbox narrow(vec3(0.0f), vec3(20.0f, 20.0f, 0.0f));
    narrow.draggable = true;
    narrow.setDragBounds(vec3(0.0f), vec3(10.0f, 20.0f, 0.0f));
    narrow.update(5, 5);
    EXPECT_FLOAT_EQ(narrow.minCorner.x, 0.0f);
    EXPECT_FLOAT_EQ(narrow.maxCorner.x, 20.0f);
    clearInput();
}

// A region wider than high, or higher than wide, keeps its own width and height while dragged: each step centres
// it on the point, and a release leaves it where the last step put it. Bounds as large as the window never clamp.
TEST(Hitbox, DraggedRegionThatIsNotSquareKeepsItsSize) {
    struct Case {
        const char* what;
        vec3 lo, hi;
        std::vector<vec2> path;   // the press, then one point per frame, each over the region's previous place
    };
    const Case cases[] = {
        {"wide and flat, 200 by 20", vec3(100.0f, 100.0f, 0.0f), vec3(300.0f, 120.0f, 0.0f),
         {{200, 110}, {210, 115}, {260, 122}, {330, 129}, {400, 137}}},
        {"tall and narrow, 20 by 200", vec3(400.0f, 100.0f, 0.0f), vec3(420.0f, 300.0f, 0.0f),
         {{410, 200}, {405, 210}, {398, 260}, {391, 330}, {384, 400}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearInput();
        resetMouseFrameState();
        const vec2 size(c.hi.x - c.lo.x, c.hi.y - c.lo.y);
        Hitbox box(c.lo, c.hi);
        box.draggable = true;
        box.setDragBounds(vec3(0.0f), vec3(800.0f, 800.0f, 0.0f));

        onCursorPos(window, c.path[0].x, c.path[0].y);
        onMouseButton(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
        box.update();   // the press: the drag starts with the next update
        ASSERT_TRUE(box.leftDown);
        for (size_t i = 1; i < c.path.size(); ++i) {
            const vec2 p = c.path[i];
            resetMouseFrameState();
            onCursorPos(window, p.x, p.y);
            box.update();
            EXPECT_TRUE(box.leftDown) << "step " << i;
            EXPECT_FLOAT_EQ(box.maxCorner.x - box.minCorner.x, size.x) << "width at step " << i;
            EXPECT_FLOAT_EQ(box.maxCorner.y - box.minCorner.y, size.y) << "height at step " << i;
            EXPECT_FLOAT_EQ((box.minCorner.x + box.maxCorner.x) / 2.0f, p.x) << "centre x at step " << i;
            EXPECT_FLOAT_EQ((box.minCorner.y + box.maxCorner.y) / 2.0f, p.y) << "centre y at step " << i;
        }

        const vec2 last = c.path.back();
        resetMouseFrameState();
        onMouseButton(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
        box.update();   // the release: this update still follows the point, which has not moved
        resetMouseFrameState();
        onCursorPos(window, last.x + 5.0f, last.y + 5.0f);
        box.update();   // no longer dragged
        EXPECT_FALSE(box.leftDown);
        EXPECT_FLOAT_EQ(box.minCorner.x, last.x - size.x / 2.0f);
        EXPECT_FLOAT_EQ(box.maxCorner.x, last.x + size.x / 2.0f);
        EXPECT_FLOAT_EQ(box.minCorner.y, last.y - size.y / 2.0f);
        EXPECT_FLOAT_EQ(box.maxCorner.y, last.y + size.y / 2.0f);
    }
    clearInput();
    resetMouseFrameState();
}

TEST(Hitbox, DisabledRegionKeepsItsFlags) {
    clearInput();
    Hitbox box(vec3(0.0f), vec3(100.0f, 50.0f, 0.0f));
    onCursorPos(window, 10, 10);
    onMouseButton(window, 0, GLFW_PRESS, 0);
    box.update();
    box.disabled = true;
    resetMouseFrameState();
    onMouseButton(window, 0, GLFW_RELEASE, 0);
    box.update(500, 500);
    EXPECT_TRUE(box.hovered);
    EXPECT_TRUE(box.leftPressed);
    EXPECT_TRUE(box.leftDown);
    EXPECT_FALSE(box.leftReleased);
    clearInput();
}

TEST(Hitbox, WorldCornersAreProjectedThroughTheCamera) {
    clearInput();
    // The camera starts at (0, 0, 1) looking down -z; a square around the origin lies at the window's centre.
    const Camera saved = camera;
    camera = Camera(vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 1.0f, 0.0f), -90.0f, 0.0f);
    parentMatrix = mat4(1.0f);
    screenWidth = 800;
    screenHeight = 800;

    Hitbox body(vec3(-0.1f, -0.1f, 0.0f), vec3(0.1f, 0.1f, 0.0f));
    body.screenSpace = false;
    body.shape = 1;
    body.update(400, 400);
    EXPECT_TRUE(body.hovered);
    EXPECT_TRUE(billboard);   // the projection leaves its draw state behind
    EXPECT_FALSE(ui);
    EXPECT_FLOAT_EQ(body.minCorner.x, -0.1f);   // the members keep the world corners
    body.update(10, 10);
    EXPECT_FALSE(body.hovered);

    // Behind the camera the flags keep their values.
    body.update(400, 400);
    camera = Camera(vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 1.0f, 0.0f), 90.0f, 0.0f);   // looking away along +z
    body.update(10, 10);
    EXPECT_TRUE(body.hovered);

    camera = saved;
    billboard = false;
    resetDrawState();
}

}  // namespace
