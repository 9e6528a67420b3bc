// Draw-state resets, transforms, the camera and text measuring: the engine's logic that needs no GL context.
// Fonts are filled by hand here; loading real glyphs is covered by the drawing tests.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "lumetra.h"

namespace {

using glm::dvec3;

// The tolerance is absolute and applies to each component, so the failure names the component that
// is off.
void expectNear(vec4 a, vec4 b, float eps = 1e-4f) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], eps) << "component " << i;
}

// glm indexes matrices by column, so each a[c] passed on is a whole column.
void expectNear(const mat4& a, const mat4& b, float eps = 1e-4f) {
    for (int c = 0; c < 4; ++c) expectNear(a[c], b[c], eps);
}

// ---------------------------------------------------------------------------------------------------------------
// Draw state

TEST(DrawState, ResetPutsEveryPairBackAndDropsAddedMapEntries) {
    // The defaults are set before the first reset so that the current maps and values start from
    // them; the edits below then have something to be undone.
    defaultTextureUniforms = {{"planet", 7u}};
    defaultFloatUniforms = {{"glow", 0.5f}};
    defaultModelMatrix = defaultParentMatrix = defaultUvTransform = mat4(1.0f);
    defaultGlyphClip = 0.5f;
    resetDrawState();

    // One entry is added, one default entry is removed and one is changed, so the reset must
    // restore "planet" and "glow" and drop "extra".
    textureUniforms["extra"] = 9u;
    textureUniforms.erase("planet");
    floatUniforms["glow"] = 2.0f;
    vec4Uniforms["tint"] = vec4(1.0f);
    vec3Uniforms["light"] = vec3(1.0f);
    mat4Uniforms["bone"] = mat4(2.0f);
    modelMatrix = glm::translate(mat4(1.0f), vec3(1.0f, 2.0f, 3.0f));
    colMult = vec4(0.5f);
    glyphClip = 0.9f;
    drawMode = 1;
    ui = true;
    alphaTest = false;
    monospace = true;
    cameraRelative = true;

    resetDrawState();
    EXPECT_EQ(textureUniforms, (std::map<std::string, unsigned>{{"planet", 7u}}));
    EXPECT_EQ(floatUniforms, (std::map<std::string, float>{{"glow", 0.5f}}));
    // The vec4, vec3 and mat4 maps have no defaults set here, so a reset leaves them empty.
    EXPECT_TRUE(vec4Uniforms.empty());
    EXPECT_TRUE(vec3Uniforms.empty());
    EXPECT_TRUE(mat4Uniforms.empty());
    EXPECT_EQ(modelMatrix, mat4(1.0f));
    EXPECT_EQ(colMult, vec4(1.0f));
    EXPECT_EQ(glyphClip, 0.5f);
    EXPECT_EQ(drawMode, 0);
    EXPECT_FALSE(ui);
    EXPECT_TRUE(alphaTest);
    EXPECT_FALSE(monospace);
    EXPECT_FALSE(cameraRelative);

    // The draw state is global and shared by every test in this binary, so the defaults are
    // cleared and applied again before the next test runs.
    defaultTextureUniforms.clear();
    defaultFloatUniforms.clear();
    resetDrawState();
}

TEST(DrawState, ADefaultChangeReachesTheCurrentValueOnlyAtTheNextReset) {
    defaultPixelScale = 1.0f;
    resetDrawState();
    // Changing a default alone leaves pixelScale at 1; only the reset copies the new 2 across.
    defaultPixelScale = 2.0f;
    EXPECT_EQ(pixelScale, 1.0f);
    resetDrawState();
    EXPECT_EQ(pixelScale, 2.0f);
    defaultPixelScale = 1.0f;
    resetDrawState();
}

TEST(DrawState, FlagsWithoutDefaultSurviveResets) {
    flipY = true;
    billboard = true;
    resetDrawState();
    EXPECT_TRUE(flipY);
    EXPECT_TRUE(billboard);
    // Nothing resets these flags, so the test clears them by hand for the tests that follow.
    flipY = billboard = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Transforms

// Without a GL context nothing sets the draw-state defaults, whose matrices start as zero: each test starts from
// identity defaults, the state reset to them, the camera at its start pose and the 800 by 800 window.
struct Transforms : testing::Test {
    void SetUp() override {
        defaultModelMatrix = defaultParentMatrix = defaultUvTransform = mat4(1.0f);
        resetDrawState();
        billboard = false;
        // Yaw -90 at (0, 0, 1) is the pose that looks down -z, as the camera tests check.
        camera = Camera(vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 1.0f, 0.0f), -90.0f, 0.0f);
        // The projections read this size; 800 by 800 gives an aspect of 1.
        screenWidth = screenHeight = 800;
    }
};

TEST_F(Transforms, TransformScalesThenTurnsThenMoves) {
    // With unit scale and no turn, the result is the plain translation.
    expectNear(transform(vec3(1, 2, 3), vec3(1), vec3(0), mat4(1.0f)), glm::translate(mat4(1.0f), vec3(1, 2, 3)));
    // Scale (2, 3, 4), then a quarter turn about z: (1, 0, 0) scales to (2, 0, 0) and turns to (0,
    // 2, 0), while (0, 1, 0) scales to (0, 3, 0) and turns to (-3, 0, 0). This proves the scale
    // comes before the turn.
    const mat4 m = transform(vec3(0), vec3(2, 3, 4), vec3(0, 0, glm::half_pi<float>()), mat4(1.0f));
    expectNear(m * vec4(1, 0, 0, 1), vec4(0, 2, 0, 1));
    expectNear(m * vec4(0, 1, 0, 1), vec4(-3, 0, 0, 1));
    // The base comes first: a base translation moves the already turned result.
    const mat4 based = transform(vec3(1, 0, 0), vec3(1), vec3(0), glm::translate(mat4(1.0f), vec3(0, 5, 0)));
    // The origin is moved by its own (1, 0, 0) and then by the base's (0, 5, 0), which gives (1,
    // 5, 0).
    expectNear(based * vec4(0, 0, 0, 1), vec4(1, 5, 0, 1));
}

TEST_F(Transforms, RotateXYZTurnsAboutZFirstForAVertex) {
    const mat4 m = rotateXYZ(mat4(1.0f), vec3(glm::half_pi<float>(), 0, glm::half_pi<float>()));
    // Z turns (1,0,0) to (0,1,0); then X turns (0,1,0) to (0,0,1).
    expectNear(m * vec4(1, 0, 0, 1), vec4(0, 0, 1, 1));
    expectNear(rotationMatrix(0, 0, glm::half_pi<float>()) * vec4(1, 0, 0, 1), vec4(0, 1, 0, 1));
}

TEST_F(Transforms, RectTransformMapsTheUnitQuadOntoTheRectangle) {
    // Given 10, 20, 100, 50, the unit quad's corner (-1, -1) lands on (10, 20) and (1, 1) lands on
    // (110, 70), so the first pair is a corner and the second the width and height.
    const mat4 m = rectTransform(10, 20, 100, 50, vec3(0), mat4(1.0f));
    expectNear(m * vec4(-1, -1, 0, 1), vec4(10, 20, 0, 1));
    expectNear(m * vec4(1, 1, 0, 1), vec4(110, 70, 0, 1));
    EXPECT_EQ(m[2][2], 0.0f) << "the z scale is 0";
}

TEST_F(Transforms, RemapSendsBToDAndAToC) {
    struct Case { float value, a, b, c, d, expected; };
    // remap is linear with a going to c and b going to d. For example, 5 lies halfway from 10 to 0
    // and maps to 0.5, while 20 lies outside that range and extrapolates to 2.
    const Case cases[] = {{5, 10, 0, 1, 0, 0.5f}, {0, 10, 0, 100, 200, 200}, {10, 10, 0, 100, 200, 100},
                          {20, 10, 0, 1, 0, 2.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(remap(c.value, c.a, c.b, c.c, c.d), c.expected);
}

TEST_F(Transforms, SplitKeepsInnerEmptyFieldsButNoTrailingOne) {
    // An inner empty field is kept and a trailing one is dropped; empty input gives no fields, and
    // a leading separator gives a leading empty field.
    EXPECT_EQ(split("a//b/", '/'), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(split("", '/').empty());
    EXPECT_EQ(split("/x", '/'), (std::vector<std::string>{"", "x"}));
}

TEST_F(Transforms, ProjectPointMatchesTheDrawProjectionWithoutDividing) {
    resetDrawState();
    // With the model and parent matrices at identity, projectPoint should reduce to the
    // perspective times the view.
    modelMatrix = parentMatrix = mat4(1.0f);
    ui = false;
    const vec4 p = projectPoint(vec4(0.5f, 0.25f, -1.0f, 1.0f));
    const mat4 P = glm::perspective(glm::radians(camera.fov), 1.0f, nearPlane, farPlane);
    expectNear(p, P * camera.viewMatrix() * vec4(0.5f, 0.25f, -1.0f, 1.0f));
    // The eye is at z 1 and the point at z -1, so the point lies 2 units ahead and w is 2.
    EXPECT_GT(p.w, 1.0f) << "no perspective division: w is the eye distance";

    ui = true;   // window pixels, but still through the camera's view matrix
    const vec4 q = projectPoint(vec4(100.0f, 50.0f, 0.0f, 1.0f));
    // A top of 0 and a bottom of 800 make pixel y grow downward.
    const mat4 O = glm::ortho(0.0f, 800.0f, 800.0f, 0.0f, -1.0f, 1.0f);
    expectNear(q, O * camera.viewMatrix() * vec4(100.0f, 50.0f, 0.0f, 1.0f));
    // The camera's z of 1 shifts the point through the view matrix, so the result differs from the
    // bare ortho.
    EXPECT_GT(glm::length(q - O * vec4(100.0f, 50.0f, 0.0f, 1.0f)), 1e-3f);
    resetDrawState();
}

TEST_F(Transforms, BillboardKeepsPositionAndScaleButFollowsTheCameraAxes) {
    resetDrawState();
    // The camera is global, so it is saved here and put back at the end.
    Camera saved = camera;
    camera.yaw = 0.0f;   // looking along +x
    // Setting yaw alone leaves front and right stale; updateVectors recomputes them from yaw and
    // pitch.
    camera.updateVectors();
    modelMatrix = transform(vec3(3, 0, 0), vec3(2), vec3(0), mat4(1.0f));
    billboard = true;
    const vec4 centre = projectPoint(vec4(0, 0, 0, 1));
    billboard = false;
    // Billboarding turns only the axes, so the model's centre at (3, 0, 0) projects to the same
    // place either way.
    expectNear(centre, projectPoint(vec4(0, 0, 0, 1)));
    billboard = true;
    // The quad's x axis now runs along the camera's right vector (0, 0, 1).
    const mat4 V = camera.viewMatrix();
    const mat4 P = glm::perspective(glm::radians(camera.fov), 1.0f, nearPlane, farPlane);
    // The model's x unit, scaled by 2, runs along right (0, 0, 1) from the centre (3, 0, 0), which
    // gives (3, 0, 2).
    expectNear(projectPoint(vec4(1, 0, 0, 1)), P * V * vec4(3, 0, 2, 1));
    billboard = false;
    camera = saved;
    resetDrawState();
}

// A minimised window may report a framebuffer of 0 by 0, and no draw has clamped the sizes yet when the next frame
// first projects a point: every projection takes the window as the one pixel the draw call clamps it to.
TEST_F(Transforms, WindowWithoutPixelsProjectsAsOnePixel) {
    const vec4 point(0.5f, 0.25f, -1.0f, 1.0f);
    auto finite = [](vec4 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
    };
    struct Case { int width, height, clampedWidth, clampedHeight; };
    const Case cases[] = {{0, 0, 1, 1}, {0, 600, 1, 600}, {800, 0, 800, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " by " << c.height);
        // The reference results are first taken with the sizes already clamped to at least one
        // pixel; the raw sizes below must reproduce them.
        screenWidth = c.clampedWidth;
        screenHeight = c.clampedHeight;
        ui = false;
        const vec4 perspective = projectPoint(point);
        ui = true;
        const vec4 pixels = projectPoint(point);
        // In ui mode the whole model-view-projection is recorded as well, so that it can be
        // compared for the pixel projection.
        const mat4 interface = modelViewProjection(mat4(1.0f));

        screenWidth = c.width;
        screenHeight = c.height;
        ui = false;
        EXPECT_TRUE(finite(projectPoint(point)));
        expectNear(projectPoint(point), perspective);
        EXPECT_TRUE(finite(projectThroughParent(point)));
        EXPECT_TRUE(finite(modelViewProjection(mat4(1.0f)) * point));
        ui = true;
        EXPECT_TRUE(finite(projectPoint(point)));
        expectNear(projectPoint(point), pixels);
        expectNear(modelViewProjection(mat4(1.0f)), interface);
        EXPECT_EQ(screenWidth, c.width) << "projecting leaves the window's size as it is";
    }
    // The window size is global; the fixture's 800 by 800 is restored for later code in this test.
    screenWidth = screenHeight = 800;
}

// ---------------------------------------------------------------------------------------------------------------
// Camera

TEST(CameraTest, FreshCameraLooksDownNegativeZ) {
    Camera c(vec3(0, 0, 1), vec3(0, 1, 0), -90.0f, 0.0f);
    expectNear(vec4(c.front, 0), vec4(0, 0, -1, 0));
    expectNear(vec4(c.right, 0), vec4(1, 0, 0, 0));
    expectNear(vec4(c.up, 0), vec4(0, 1, 0, 0));
    expectNear(c.viewMatrix(), glm::lookAt(vec3(0, 0, 1), vec3(0, 0, 0), vec3(0, 1, 0)));
    // A fresh camera starts with a field of view of 116 and mode 1, which is the first-person mode
    // the other tests switch out of.
    EXPECT_EQ(c.fov, 116.0f);
    EXPECT_EQ(c.mode, 1);
}

TEST(CameraTest, MouseLookClampsPitchOnlyWhenAsked) {
    Camera c(vec3(0), vec3(0, 1, 0), -90.0f, 0.0f);
    // Unclamped, dy 1000 raises pitch by 100, as case d shows; with the clamp on, pitch stops at
    // 89 in either direction.
    c.mouseLook(0.0f, 1000.0f, true);
    EXPECT_EQ(c.pitch, 89.0f);
    Camera d(vec3(0), vec3(0, 1, 0), -90.0f, 0.0f);
    d.mouseLook(0.0f, 1000.0f, false);
    EXPECT_FLOAT_EQ(d.pitch, 100.0f);
    Camera e(vec3(0), vec3(0, 1, 0), -90.0f, 0.0f);
    e.mouseLook(0.0f, -1000.0f, true);
    EXPECT_EQ(e.pitch, -89.0f);
}

TEST(CameraTest, ScrollZoomsTheFieldOfViewOrTheOrbitDistance) {
    struct Case { float fovBefore, dy, fovAfter; };
    // The widest field of view is 179 degrees: at 180 the perspective is degenerate and nothing is drawn.
    const Case cases[] = {
        {116, 10, 106}, {5, 10, 1}, {1, 10, 1}, {1, -10, 11},
        {200, 10, 179},               // outside the range: nothing subtracted, clamped
        {179.5f, 10, 179},            // between the widest and 180: likewise
        {175, -10, 179}, {179, -1, 179},
        {179, 10, 169},               // the widest is inside the range: the wheel zooms back in from it
        {116, -1e30f, 179}, {116, -INFINITY, 179},
    };
    // Each case builds a fresh camera, so the cases do not affect one another.
    for (const Case& k : cases) {
        Camera c(vec3(0), vec3(0, 1, 0), -90.0f, 0.0f);
        c.fov = k.fovBefore;
        c.scroll(k.dy);
        EXPECT_FLOAT_EQ(c.fov, k.fovAfter) << "from " << k.fovBefore;
    }
    Camera orbit(vec3(0), vec3(0, 1, 0), -90.0f, 0.0f);
    orbit.mode = 0;
    deltaTime = 0.016f;
    // In orbit mode the wheel changes the distance, not the field of view. A push of 1000 pins it
    // at the minimum of 0.1, and then -10 at a deltaTime of 0.016 adds 0.16, giving 0.26.
    orbit.scroll(1000.0f);
    EXPECT_FLOAT_EQ(orbit.distance, 0.1f);
    orbit.scroll(-10.0f);
    EXPECT_FLOAT_EQ(orbit.distance, 0.26f);
    // deltaTime is global; it is put back to 0 so that later tests do not move.
    deltaTime = 0.0f;
}

TEST(CameraTest, MoveTowardsBlendsWithTheFrameTimeAdded) {
    Camera c(vec3(0), vec3(0, 1, 0), -90.0f, 0.0f);
    deltaTime = 0.001f;
    // The frame time is added to k and the sum is clamped to 0..1; the position then keeps that
    // share of its offset from the target. Here -5 + 0.001 clamps to 0, so the camera jumps to the
    // target.
    c.moveTowards(vec3(10, 0, 0), -5.0f);
    expectNear(vec4(c.position, 0), vec4(10, 0, 0, 0));   // k below 0 becomes 0: jump to the target
    c.position = vec3(0);
    deltaTime = 0.1f;
    c.moveTowards(vec3(10, 0, 0), 0.9f);
    expectNear(vec4(c.position, 0), vec4(0, 0, 0, 0));   // k becomes 1: stays
    c.moveTowards(vec3(10, 0, 0), 0.4f);
    // 0.4 + 0.1 = 0.5 keeps half of the offset of 10, which leaves the camera at 5.
    expectNear(vec4(c.position, 0), vec4(5, 0, 0, 0));
    deltaTime = 0.0f;
}

TEST(CameraTest, OrbitEyeSitsBehindThePositionAtTheDistance) {
    Camera c(vec3(0), vec3(0, 1, 0), -90.0f, 0.0f);
    c.mode = 0;
    c.distance = 2.0f;
    // In orbit the eye sits at position - front * distance, here -2 * front, and the view maps it
    // to the origin.
    const vec4 eyeInView = c.viewMatrix() * vec4(-2.0f * c.front, 1.0f);
    expectNear(eyeInView, vec4(0, 0, 0, 1));
}

// Angle in degrees between the direction a view matrix looks along (minus its third row) and `front`.
double viewErrorDegrees(const mat4& view, vec3 front) {
    // The third row of a view matrix is minus the look direction; glm stores columns, so that row
    // is element [c][2] of each column.
    const dvec3 look = -dvec3(view[0][2], view[1][2], view[2][2]);
    const dvec3 f(front);
    // Using atan2 of the cross length and the dot keeps small angles accurate where acos of the
    // dot would round to 0.
    return glm::degrees(std::atan2(glm::length(glm::cross(look, f)), glm::dot(look, f)));
}

bool finite(const mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r])) return false;
    return true;
}

// From a thousand to a million million units out, along the axes and off them, in first person and in orbit at
// Pluto's orbit distance, the view looks along front and is finite; the eye lands on the view's origin.
TEST(CameraTest, ViewLooksAlongFrontAtEveryDistance) {
    const dvec3 sides[] = {{1, 1, 1}, {1, 0, 0}, {0, 0, -1}, {-0.3, 0.2, 1}};
    struct Turn { float yaw, pitch; };
    const Turn turns[] = {{-90, 0}, {30, 45}, {200, -60}, {-135, 10}};
    for (int mode : {1, 0}) {
        // The loop covers ten distances, 1e3 to 1e12 in tenfold steps.
        for (double d = 1e3; d <= 1e12; d *= 10) {
            for (const dvec3& side : sides) {
                for (const Turn& t : turns) {
                    Camera c(vec3(glm::normalize(side) * d), vec3(0, 1, 0), t.yaw, t.pitch);
                    c.mode = mode;
                    // The orbit distance is tiny next to the position, so rounding in the position
                    // could easily swamp the eye's offset.
                    c.distance = 0.0237f;
                    SCOPED_TRACE(testing::Message() << "mode " << mode << " at " << d << " towards (" << side.x
                                                    << ", " << side.y << ", " << side.z << "), yaw " << t.yaw
                                                    << " pitch " << t.pitch);
                    const mat4 V = c.viewMatrix();
                    // ASSERT ends the whole test on a non-finite matrix, since the checks after it
                    // would mean nothing.
                    ASSERT_TRUE(finite(V));
                    EXPECT_LT(viewErrorDegrees(V, c.front), 0.01);
                    const vec3 eye = mode == 0 ? c.position - c.front * c.distance : c.position;
                    // The tolerance grows with d because float rounding of a position grows with
                    // its size.
                    EXPECT_LT(glm::length(vec3(V * vec4(eye, 1.0f))), 1e-6 * d);
                }
            }
        }
    }
}

// Near the origin, where the two points of a look-at lie far apart compared with their rounding, the view is the
// look-at from the eye to one step along front.
TEST(CameraTest, ViewNearTheOriginIsTheLookAtAlongFront) {
    const vec3 places[] = {{0, 0, 1}, {0, 0, 0}, {-3, 2, 7}, {0.5f, -0.25f, 0.125f}};
    for (int mode : {1, 0}) {
        for (const vec3& p : places) {
            for (float yaw : {-90.0f, 30.0f, 200.0f}) {
                Camera c(p, vec3(0, 1, 0), yaw, 20.0f);
                c.mode = mode;
                c.distance = 2.0f;
                SCOPED_TRACE(testing::Message() << "mode " << mode << " at " << p.x << ", " << p.y << ", " << p.z
                                                << " yaw " << yaw);
                const vec3 eye = mode == 0 ? c.position - c.front * c.distance : c.position;
                // Close to the origin no large-coordinate rounding applies, so the view must match
                // glm's lookAt to within 1e-5.
                expectNear(c.viewMatrix(), glm::lookAt(eye, eye + c.front, c.up), 1e-5f);
            }
        }
    }
}

TEST(CameraTest, BasisFollowsYawAndPitch) {
    Camera c(vec3(0), vec3(0, 1, 0), 0.0f, 30.0f);   // looking along +x, 30 degrees up
    const float s = 0.5f, k = std::sqrt(3.0f) / 2.0f;
    // At yaw 0 and pitch 30, front is (cos 30, sin 30, 0) = (k, s, 0); up tilts back to (-s, k,
    // 0); and left, down and back are the negatives of right, up and front.
    expectNear(vec4(c.front, 0), vec4(k, s, 0, 0));
    expectNear(vec4(c.right, 0), vec4(0, 0, 1, 0));
    expectNear(vec4(c.up, 0), vec4(-s, k, 0, 0));
    expectNear(vec4(c.left, 0), vec4(0, 0, -1, 0));
    expectNear(vec4(c.down, 0), vec4(s, -k, 0, 0));
    expectNear(vec4(c.back, 0), vec4(-k, -s, 0, 0));
}

TEST(CameraTest, KeyboardMovesAlongTheBasisByDirection) {
    struct Case { int direction; bool flat; vec3 step; };
    // Looking along +x and 30 degrees up; speed 2.5, one second, fov 90: a step of 2.5 units.
    const float s = 0.5f, k = std::sqrt(3.0f) / 2.0f, v = 2.5f;
    // Directions 0 to 5 are forward, back, left, right, up and down, and 6 moves nowhere. When
    // flat, forward and back lose their pitch and up and down follow world y.
    const Case cases[] = {
        {0, false, v * vec3(k, s, 0)},  {1, false, -v * vec3(k, s, 0)}, {2, false, v * vec3(0, 0, -1)},
        {3, false, v * vec3(0, 0, 1)},  {4, false, v * vec3(-s, k, 0)}, {5, false, -v * vec3(-s, k, 0)},
        {0, true, v * vec3(1, 0, 0)},   {1, true, v * vec3(-1, 0, 0)},  {2, true, v * vec3(0, 0, -1)},
        {3, true, v * vec3(0, 0, 1)},   {4, true, v * vec3(0, 1, 0)},   {5, true, v * vec3(0, -1, 0)},
        {6, false, vec3(0)},
    };
    // With one second of frame time, each step equals the speed of 2.5 at a field of view of 90.
    deltaTime = 1.0f;
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << t.direction << (t.flat ? " flat" : ""));
        Camera c(vec3(0), vec3(0, 1, 0), 0.0f, 30.0f);
        c.fov = 90.0f;
        c.flat = t.flat;
        c.keyboardMove(t.direction);
        expectNear(vec4(c.position, 0), vec4(t.step, 0));
    }
    Camera narrow(vec3(0), vec3(0, 1, 0), 0.0f, 0.0f);
    narrow.fov = 45.0f;
    narrow.keyboardMove(0);
    EXPECT_NEAR(narrow.position.x, 1.25f, 1e-5f) << "half the field of view, half the step";
    deltaTime = 0.0f;
}

TEST_F(Transforms, ModelViewProjectionTurnsBillboardsWithTheLeftAndBackAxes) {
    resetDrawState();
    Camera saved = camera;
    camera.yaw = 0.0f;   // looking along +x: left is (0, 0, -1), back is (-1, 0, 0)
    camera.updateVectors();
    const mat4 model = transform(vec3(3, 0, 0), vec3(2), vec3(0), mat4(1.0f));
    const mat4 P = glm::perspective(glm::radians(camera.fov), 1.0f, 0.05f, 100.0f);
    const mat4 V = camera.viewMatrix();
    billboard = false;
    expectNear(modelViewProjection(model), P * V * model);
    billboard = true;
    const mat4 turned = modelViewProjection(model);
    // Billboarding sends the model's x along left (0, 0, -1), so 2 units from (3, 0, 0) gives (3,
    // 0, -2).
    expectNear(turned * vec4(1, 0, 0, 1), P * V * vec4(3, 0, -2, 1));
    // The model's z follows back (-1, 0, 0), so (0, 0, 1) lands at (3, 0, 0) - 2 * (1, 0, 0) = (1,
    // 0, 0).
    expectNear(turned * vec4(0, 0, 1, 1), P * V * vec4(1, 0, 0, 1));
    billboard = false;
    // With the parent at identity, projectThroughParent is the plain perspective times the view.
    expectNear(projectThroughParent(vec4(1, 2, 3, 1)), P * V * vec4(1, 2, 3, 1));
    camera = saved;
    resetDrawState();
}

// A model placed relative to the camera's eye, with cameraRelative set, lands where the same model placed in the
// world lands without it: in first person and in orbit, billboarded or not.
TEST_F(Transforms, CameraRelativeModelProjectsLikeTheWorldPlacedOne) {
    const Camera saved = camera;
    camera = Camera(vec3(3, -2, 7), vec3(0, 1, 0), 30.0f, 10.0f);
    camera.distance = 1.5f;
    screenWidth = screenHeight = 800;
    // The parent halves everything, so a world offset becomes twice as large in parent units.
    parentMatrix = glm::scale(mat4(1.0f), vec3(0.5f));
    const vec3 world(9, -3, 13);   // in the parent's units, where the camera looks
    for (int mode : {1, 0}) {
        camera.mode = mode;
        const vec3 eye = camera.eye();
        for (bool turned : {false, true}) {
            billboard = turned;
            SCOPED_TRACE(testing::Message() << "mode " << mode << (turned ? " billboard" : ""));
            cameraRelative = false;
            modelMatrix = transform(world, vec3(2), vec3(0.3f, 0, 0), mat4(1.0f));
            const vec4 placed = projectPoint(vec4(1, 0.5f, 0, 1));
            cameraRelative = true;
            // Subtracting the eye divided by the parent's 0.5 expresses the eye in parent units,
            // so the model sits at the same place relative to the eye.
            modelMatrix = transform(world - eye / 0.5f, vec3(2), vec3(0.3f, 0, 0), mat4(1.0f));
            expectNear(projectPoint(vec4(1, 0.5f, 0, 1)), placed, 1e-4f);
            // In camera-relative mode the draw view is exactly the camera's rotation, with no
            // translation, and the tolerance is 0.
            expectNear(drawViewMatrix(), camera.viewRotation(), 0.0f);
            // The other projections of the engine follow the mode too.
            cameraRelative = false;
            modelMatrix = transform(world, vec3(2), vec3(0.3f, 0, 0), mat4(1.0f));
            const vec4 placedThroughParent = projectThroughParent(modelMatrix * vec4(1, 0.5f, 0, 1));
            const vec4 placedByMvp = modelViewProjection(modelMatrix) * vec4(1, 0.5f, 0, 1);
            cameraRelative = true;
            modelMatrix = transform(world - eye / 0.5f, vec3(2), vec3(0.3f, 0, 0), mat4(1.0f));
            expectNear(projectThroughParent(modelMatrix * vec4(1, 0.5f, 0, 1)), placedThroughParent, 1e-4f);
            expectNear(modelViewProjection(modelMatrix) * vec4(1, 0.5f, 0, 1), placedByMvp, 1e-4f);
        }
    }
    billboard = false;
    camera = saved;
    resetDrawState();
}

TEST(CameraTest, FlatKeyboardMovementStaysHorizontal) {
    Camera c(vec3(0), vec3(0, 1, 0), -90.0f, 45.0f);
    deltaTime = 1.0f;
    c.fov = 90.0f;
    c.keyboardMove(0);
    // Nothing sets flat here, yet a forward step at a pitch of 45 keeps y at 0 and its full length
    // of 2.5.
    EXPECT_NEAR(c.position.y, 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(c.position), 2.5f, 1e-5f);
    c.keyboardMove(4);
    EXPECT_NEAR(c.position.y, 2.5f, 1e-5f);
    deltaTime = 0.0f;
}

// ---------------------------------------------------------------------------------------------------------------
// Text measuring

struct MeasureTest : testing::Test {
    void SetUp() override {
        using lumetra::world::Character;
        auto& glyphs = fonts["measure"];
        // An advance is given in 64ths of a pixel, so 10 * 64 advances 10 pixels; the second
        // component is a vertical advance, 3 for 'v'.
        glyphs['a'] = Character{0, ivec2(8, 10), ivec2(0, 9), ivec2(10 * 64, 0)};
        glyphs['m'] = Character{0, ivec2(14, 10), ivec2(0, 9), ivec2(16 * 64, 0)};
        glyphs['v'] = Character{0, ivec2(8, 10), ivec2(0, 9), ivec2(10 * 64, 3 * 64)};
        // The font size is where the measured height starts: 20.
        fontSizes["measure"] = 20;
        monospace = false;
    }
    void TearDown() override { monospace = false; }
};

TEST_F(MeasureTest, WidthFollowsAdvancesPlusSpacingAndHeightStartsAtTheFontSize) {
    EXPECT_EQ(measureText("", "measure", 0, 0), vec2(0, 20));
    // Three advances of 10 plus a spacing of 2 after each character gives 36.
    EXPECT_EQ(measureText("aaa", "measure", 2, 0), vec2(36, 20));
    // The width is 10 + 10; the height is 20 plus v's vertical advance of 3 plus the spacingY of
    // 1, which makes 24.
    EXPECT_EQ(measureText("av", "measure", 0, 1), vec2(20, 24)) << "vertical advance plus spacingY";
    EXPECT_EQ(measureText("a?", "measure", 0, 0), vec2(10, 20)) << "a missing character is empty";
}

TEST_F(MeasureTest, MonospaceMeasuresEveryCharacterLikeM) {
    monospace = true;
    // Each character takes m's advance of 16, so three characters make 48.
    EXPECT_EQ(measureText("aav", "measure", 0, 0), vec2(48, 20));
}

TEST_F(MeasureTest, UnknownFontMeasuresEmpty) {
    // An unknown font measures 0 high as well as 0 wide, not its size.
    EXPECT_EQ(measureText("abc", "never loaded", 0, 0), vec2(0, 0));
}

TEST(Text, NewlinesBecomeSpacesButCarriageReturnsStay) {
    // Only '\n' becomes a space; the '\r' stays, so "a\nb\r\n" becomes "a b\r ".
    EXPECT_EQ(newlinesToSpaces("a\nb\r\n"), "a b\r ");
}

}  // namespace
