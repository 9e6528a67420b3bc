// Tests of the simulated body: gravity, motion and trail, precision over long runs, and drawing, glow and picking.
// Bodies load the glow program and texture, so these tests run with the engine started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "lumetra.h"
#include "spaceobject.h"

namespace {

SpaceObject earth() { return SpaceObject(dvec3(1.496e8, 0, 0), 12756, 5.97e24, dvec3(0, 0, -29.9), vec3(0), vec3(0)); }
SpaceObject sun() { return SpaceObject(dvec3(0.0), 1391000, 1.9891e30, dvec3(0.0), vec3(0), vec3(0)); }
SpaceObject moon() {
    return SpaceObject(dvec3(149996756, 0, 0), 3475, 7.3e22, dvec3(0, 0, -29.9 - 0.9), vec3(0), vec3(0));
}

// The camera at the origin looking down -z with a 90 degree view, the explorer's near plane, the scene's
// kilometre-to-unit parent matrix, the cursor at the centre with no button down.
class BodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetDrawState();
        camera = Camera(vec3(0.0f), vec3(0.0f, 1.0f, 0.0f), -90.0f, 0.0f);
        camera.fov = 90;
        screenWidth = screenHeight = 800;
        parentMatrix = transform(vec3(0.0f), vec3(1e-5f), vec3(0.0f), mat4(1.0f));
        cursorPos = vec2(400.0f);
        mouseOwner = nullptr;
        for (int b = 0; b < 3; ++b) mouseHeld[b] = mousePressed[b] = mouseReleased[b] = false;
        nearPlane = 0.025f;   // the explorer's near plane
    }
    void TearDown() override { resetDrawState(); }
};

TEST_F(BodyTest, NewBodyHasTheDefaults) {
    SpaceObject b = earth();
    EXPECT_TRUE(b.layers.empty());
    EXPECT_EQ(b.glowColour, vec3(1.0f));
    EXPECT_EQ(b.glowSize, 4.0f);
    EXPECT_FALSE(b.easyView);
    EXPECT_EQ(b.name, "");
    EXPECT_EQ(b.description, "This is a planet");
    EXPECT_TRUE(b.trail.instances.empty());
    EXPECT_EQ(b.trailCounter, 0);
    const unsigned program = glowShader;
    SpaceObject second = sun();
    EXPECT_EQ(glowShader, program) << "the glow program is loaded once";
    EXPECT_EQ(glowSprite.getInt(5), static_cast<int>(glowShader));
    EXPECT_EQ(glowSprite.layer, -2.0f);
    EXPECT_EQ(planetHitbox.shape, 1);
    EXPECT_FALSE(planetHitbox.screenSpace);
}

TEST_F(BodyTest, EarthAndSunPullEachOtherOverOneSecond) {
    SpaceObject e = earth(), s = sun();
    const dvec3 earthBefore = e.velocity, sunBefore = s.velocity;
    e.attract(s, 1);
    s.attract(e, 1);
    const dvec3 de = e.velocity - earthBefore, ds = s.velocity - sunBefore;
    EXPECT_NEAR(de.x, -5.932e-6, 0.002e-6);
    EXPECT_EQ(de.y, 0.0);
    EXPECT_EQ(de.z, 0.0);
    EXPECT_NEAR(ds.x, 1.78e-11, 0.01e-11);
}

TEST_F(BodyTest, BodyAtZeroDistancePullsNot) {
    SpaceObject a = earth();
    SpaceObject twin = earth();
    a.attract(twin, 1000);
    EXPECT_EQ(a.velocity, dvec3(0, 0, -29.9));
    std::vector<SpaceObject> alone{a};
    alone[0].attractAll(alone, 1000);
    EXPECT_EQ(alone[0].velocity, dvec3(0, 0, -29.9));
}

TEST_F(BodyTest, UpdateMovesByVelocityTimesStep) {
    SpaceObject b = earth();
    b.update(100);
    EXPECT_EQ(b.position, dvec3(1.496e8, 0, -2990));
}

TEST_F(BodyTest, TrailGetsAParticleEveryTwentyFirstUpdate) {
    SpaceObject b = earth();
    for (int i = 0; i < 20; ++i) b.update(1);
    EXPECT_TRUE(b.trail.instances.empty());
    EXPECT_EQ(b.trailCounter, 20);
    b.update(1);
    ASSERT_EQ(b.trail.instances.size(), 1u);
    EXPECT_EQ(b.trailCounter, 0);
    const mat4& m = b.trail.instances[0];
    EXPECT_EQ(vec3(m[3]), vec3(b.position));
    EXPECT_FLOAT_EQ(m[0][0], 12756 * 0.15f);
    EXPECT_FLOAT_EQ(m[1][1], 12756 * 0.15f);
    for (int i = 0; i < 20; ++i) b.update(1);
    EXPECT_EQ(b.trail.instances.size(), 1u);
    b.update(1);
    EXPECT_EQ(b.trail.instances.size(), 2u);
}

TEST_F(BodyTest, RotationRatesOfEarthAndMoon) {
    SpaceObject b = earth();
    EXPECT_NEAR(b.rotationRate(23.9), 1.8497785e-6, 1e-12);
    EXPECT_NEAR(b.rotationRate(655.7), 6.7423679e-8, 1e-14);
}

// At the slider's starting value a frame steps 1.67 simulated seconds, in which the curvature of Earth's orbit
// moves it a few centimetres towards the Sun; a position that rounds to 16 km at Earth's distance would lose it.
TEST_F(BodyTest, ShortStepKeepsTheSidewaysMotionAtEarthsDistance) {
    SpaceObject e = earth(), s = sun();
    e.attract(s, 1.67);
    e.update(1.67);
    EXPECT_LT(e.position.x, 1.496e8);
    EXPECT_NEAR(1.496e8 - e.position.x, 5.932e-6 * 1.67 * 1.67, 0.01e-5);
}

// One day of Earth, Moon and Sun in steps of 1.67 s, the slider's starting value at 60 frames per second: the
// Moon, starting at its farthest point, turns about 11 degrees around Earth and stays at its distance.
TEST_F(BodyTest, MoonKeepsItsOrbitAroundEarthAtTheStartingSpeed) {
    std::vector<SpaceObject> bodies{earth(), moon(), sun()};
    const double dt = 100.0 / 60.0;
    for (int step = 0; step < 51840; ++step) {
        for (SpaceObject& b : bodies) {
            b.attractAll(bodies, dt);
            b.update(dt);
        }
    }
    const dvec3 r = bodies[1].position - bodies[0].position;
    const double distance = glm::length(r);
    const double angle = glm::degrees(std::atan2(-r.z, r.x));
    EXPECT_NEAR(distance, 396756, 4000);
    EXPECT_NEAR(angle, 11.2, 0.6);
}

TEST_F(BodyTest, SortingBodiesMovesTheirTrailsWithThem) {
    std::vector<SpaceObject> bodies{earth(), sun()};
    for (int i = 0; i < 21; ++i) bodies[0].update(1);
    const mat4 particle = bodies[0].trail.instances[0];
    std::swap(bodies[0], bodies[1]);
    EXPECT_TRUE(bodies[0].trail.instances.empty());
    ASSERT_EQ(bodies[1].trail.instances.size(), 1u);
    EXPECT_EQ(bodies[1].trail.instances[0], particle);
    SpaceObject copy = bodies[1];
    EXPECT_EQ(copy.trail.instances.size(), 1u) << "a copy keeps its own particles";
    EXPECT_EQ(bodies[1].trail.instances.size(), 1u);
}

TEST_F(BodyTest, FartherFromEyeSortsFarToNearFromTheOrbitEye) {
    auto at = [](double z) { return SpaceObject(dvec3(0, 0, z), 1, 1, dvec3(0.0), vec3(0), vec3(0)); };
    std::vector<SpaceObject> bodies{at(-1e5), at(-3e5), at(-2e5)};   // 1, 3 and 2 units in front
    bodies[0].name = "1";
    bodies[1].name = "3";
    bodies[2].name = "2";
    std::sort(bodies.begin(), bodies.end(), fartherFromEye);
    EXPECT_EQ(bodies[0].name + bodies[1].name + bodies[2].name, "321");
    // Orbiting the point z = -4.5 from 4 units away puts the eye at z = -0.5: measured from the orbited point the
    // order would be the reverse.
    camera.mode = 0;
    camera.position = vec3(0, 0, -4.5f);
    camera.distance = 4;
    std::reverse(bodies.begin(), bodies.end());
    std::sort(bodies.begin(), bodies.end(), fartherFromEye);
    EXPECT_EQ(bodies[0].name + bodies[1].name + bodies[2].name, "321");
}

TEST_F(BodyTest, GlowFadesAsTheBodyGrowsOnScreen) {
    struct Case { float widthPixels, alpha; };
    const Case cases[] = {{2, 1}, {5, 0.5f}, {8, 0}, {14, -1}};
    for (const Case& c : cases) {
        SpaceObject b(dvec3(0, 0, -1e5), c.widthPixels * 250.0, 1, dvec3(0.0), vec3(0), vec3(0));
        const Quark glow = b.makeGlow();
        EXPECT_NEAR(glow.vec4s[0].a, c.alpha, 1e-3) << c.widthPixels << " pixels";
    }
}

TEST_F(BodyTest, GlowScaleFollowsDiameterAndEasyView) {
    SpaceObject b = earth();
    b.glowColour = vec3(0.5f, 0.53f, 0.9f);
    Quark glow = b.makeGlow();
    const float s = 4 * 12756.0f;
    EXPECT_NEAR(glow.scale.x, 1.671f * s, 1.0f);
    EXPECT_FLOAT_EQ(glow.scale.y, s);
    EXPECT_EQ(vec3(glow.vec4s[0]), b.glowColour);
    EXPECT_EQ(glow.position, vec3(b.position));
    b.setEasyView(true);
    glow = b.makeGlow();
    EXPECT_FLOAT_EQ(glow.scale.y, 20 * s);
}

TEST_F(BodyTest, LayersAreScaledAndScrolledWithoutChangingTheStoredOnes) {
    SpaceObject b = earth();
    Quark layer(vec3(0.0f), -0.3f, vec3(1, 0.476f, 1), vec3(0.0f));
    // The layer's own texture-coordinate transform: u doubled, v halved and moved by 0.125.
    mat4 uv(1.0f);
    uv[0][0] = 2;
    uv[1][1] = 0.5f;
    uv[3] = vec4(0, 0.125f, 0, 1);
    layer.setMat4(0, uv);
    b.layers.push_back(layer);
    b.rotation = vec3(0.25f, 0, 0);
    // The rotation's translation is applied first, inside the layer's transform: it moves u by 2 x 0.25.
    mat4 scrolled = uv;
    scrolled[3] = vec4(0.5f, 0.125f, 0, 1);
    struct Case { bool easy; float factor; };
    for (const Case c : {Case{false, 1}, Case{true, 30}}) {
        b.setEasyView(c.easy);
        const std::vector<Quark> prepared = b.layerQuarks();
        ASSERT_EQ(prepared.size(), 1u);
        EXPECT_FLOAT_EQ(prepared[0].scale.x, c.factor * 12756);
        EXPECT_FLOAT_EQ(prepared[0].scale.y, 0.476f * c.factor * 12756);
        EXPECT_FLOAT_EQ(prepared[0].layer, -0.3f * c.factor);
        EXPECT_EQ(prepared[0].position, vec3(b.position));
        EXPECT_EQ(prepared[0].mat4s[0], scrolled);
    }
    EXPECT_EQ(b.layers[0].scale, vec3(1, 0.476f, 1));
    EXPECT_EQ(b.layers[0].layer, -0.3f);
    EXPECT_EQ(b.layers[0].mat4s[0], uv);
}

// A body whose centre lies between the eye and the near plane draws none of its layers, even though the layer
// program would keep them inside the clip volume; just beyond the near plane it is drawn.
// The window's pixels after `drawing` on a black window, bottom row first; RGB bytes.
template <typename Drawing>
std::vector<unsigned char> windowAfter(Drawing drawing) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenWidth, screenHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    parentMatrix = transform(vec3(0.0f), vec3(1e-5f), vec3(0.0f), mat4(1.0f));
    drawing();
    resetDrawState();
    std::vector<unsigned char> pixels(static_cast<size_t>(screenWidth) * screenHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screenWidth, screenHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

TEST_F(BodyTest, BodyNearerThanTheNearPlaneDrawsNoLayer) {
    Quark layer(vec3(0.0f), 0.0f, vec3(1, 0.476f, 1), vec3(0.0f));
    layer.setBool(2, true);
    layer.setInt(6, 1);
    layer.setFloat(0, 0.2f);
    layer.setFloat(1, 0.0f);
    layer.setBool(1, false);
    layer.setInt(5, static_cast<int>(loadShader("res/shaders/planet.shader")));
    layer.setInt(3, static_cast<int>(colorTexture(vec4(1.0f))));
    layer.setVec4(0, vec4(1, 0, 0, 1));
    struct Case { double depthKm; bool drawn; };
    for (const Case c : {Case{3000, true}, Case{2500, false}, Case{2000, false}}) {
        SpaceObject b(dvec3(0, 0, -c.depthKm), 100, 1, dvec3(0.0), vec3(0), vec3(0));
        b.layers.push_back(layer);
        const std::vector<unsigned char> image = windowAfter([&] { b.draw(); });
        const unsigned char red = image[(static_cast<size_t>(400) * screenWidth + 400) * 3];
        EXPECT_EQ(red > 128, c.drawn) << c.depthKm << " km in front of the eye";
    }
}

int largestDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

size_t litPixels(const std::vector<unsigned char>& image) {
    size_t n = 0;
    for (size_t i = 0; i < image.size(); i += 3) n += image[i] + image[i + 1] + image[i + 2] > 0;
    return n;
}

// A body draws what its layers' whole quads draw, wherever it lies: the parts it leaves out of each layer's draw are
// parts that draw nothing. Earth's widest atmosphere shell (standard program, the disc texture as its glyph), its
// ocean and its land (body layer program), at the centre, half out of the view, just out of it, much larger than
// the view and a few pixels wide; at 250 km a pixel.
TEST_F(BodyTest, BodyDrawsWhatItsLayersWholeQuadsDraw) {
    defaultTextureUniforms["planet"] = loadTexture("res/textures/Vector Testing/Ball.png", GL_LINEAR, GL_REPEAT);
    resetDrawState();
    const unsigned planetProgram = loadShader("res/shaders/planet.shader");
    Quark layer(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f));
    layer.setBool(2, true);
    layer.setInt(6, 1);
    layer.setFloat(0, 0.2f);
    layer.setFloat(1, 0.0f);
    layer.setBool(1, false);
    SpaceObject b = earth();
    layer.setInt(5, static_cast<int>(standardShader));
    layer.setInt(3, static_cast<int>(defaultTextureUniforms["planet"]));
    layer.setVec4(0, vec4(0.125f, 0.2f, 0.5f, 0.8f));
    layer.scale = vec3(1.4f, 0.6664f, 1.4f);
    layer.layer = -0.3f;
    b.layers.push_back(layer);
    layer.setInt(5, static_cast<int>(planetProgram));
    layer.setInt(3, static_cast<int>(colorTexture(vec4(1, 0, 0, 1))));
    layer.setVec4(0, vec4(0.2f, 0.5f, 1, 1));
    layer.scale = vec3(1, 0.476f, 1);
    layer.layer = -0.05f;
    b.layers.push_back(layer);
    layer.setInt(3, static_cast<int>(loadTexture("res/textures/Vector Testing/Earth Dist.png", GL_LINEAR, GL_REPEAT)));
    layer.setVec4(0, vec4(0.55f, 0.85f, 0.4f, 1));
    layer.layer = 0;
    b.layers.push_back(layer);

    struct Case { const char* what; float xPixels, diameterPixels; bool shows; };
    const Case cases[] = {
        {"at the centre", 0, 200, true},
        {"its centre 40 pixels beyond the left edge", -440, 200, true},
        {"its shell 10 pixels beyond the right edge, its quads reaching in", 550, 200, false},
        {"ten times as wide as the view", 0, 8000, true},
        {"three pixels wide", 120, 3, true},
    };
    for (const Case& c : cases) {
        b.position = dvec3(c.xPixels * 250.0, 0, -1e5);
        b.diameter = c.diameterPixels * 250.0;
        const std::vector<unsigned char> whole = windowAfter([&] {
            for (Quark& q : b.layerQuarks()) q.draw();
        });
        const std::vector<unsigned char> drawn = windowAfter([&] { b.draw(); });
        EXPECT_LE(largestDifference(whole, drawn), 1) << c.what;
        EXPECT_EQ(litPixels(whole) > 0, c.shows) << c.what;
    }
}

// The glow is left out only where it would colour nothing: a body wider than 8 pixels (glow alpha below 0), a glow
// wholly beside the view or behind the eye; a glow that reaches into the view by a few pixels is drawn.
TEST_F(BodyTest, GlowIsLeftOutOnlyWhereItColoursNothing) {
    struct Case { const char* what; vec3 pixels; float widthPixels; bool shows; };
    const Case cases[] = {
        {"2 pixels wide at the centre", {0, 0, -400}, 2, true},
        {"14 pixels wide at the centre", {0, 0, -400}, 14, false},
        {"its centre 100 pixels beyond the left edge", {-500, 0, -400}, 2, false},
        {"its centre 3 pixels above the top edge", {0, 403, -400}, 2, true},
        {"behind the eye", {0, 0, 400}, 2, false},
    };
    for (const Case& c : cases) {
        SpaceObject b(dvec3(c.pixels) * 250.0, c.widthPixels * 250.0, 1, dvec3(0.0), vec3(0), vec3(0));
        b.glowColour = vec3(1.0f, 0.9f, 0.4f);
        Quark glow = b.makeGlow();
        EXPECT_EQ(glowShows(glow), c.shows) << c.what;
        const std::vector<unsigned char> whole = windowAfter([&] { b.makeGlow().draw(); });
        const std::vector<unsigned char> drawn = windowAfter([&] {
            Quark g = b.makeGlow();
            if (glowShows(g)) g.draw();
        });
        EXPECT_LE(largestDifference(whole, drawn), 1) << c.what;
        EXPECT_EQ(litPixels(whole) > 0, c.shows) << c.what;
    }
}

// A minimised window reports a framebuffer of 0 by 0, and a frame projects its first body before any draw has
// clamped the sizes: the glow of a small body at the centre of the view is still finite, and still shows.
TEST_F(BodyTest, GlowInAWindowWithoutPixelsIsFiniteAndShows) {
    SpaceObject b(dvec3(0, 0, -1e5), 2 * 250.0, 1, dvec3(0.0), vec3(0), vec3(0));
    screenWidth = screenHeight = 0;
    Quark glow = b.makeGlow();
    EXPECT_TRUE(std::isfinite(glow.vec4s[0].a));
    EXPECT_TRUE(glowShows(glow));
    screenWidth = screenHeight = 800;   // the window's own size, which the explorer tests read
}

// The hit region is one diameter across: a body 200 pixels wide at the centre of the view.
TEST_F(BodyTest, HitRegionIsTheDiscOfOneDiameter) {
    SpaceObject b(dvec3(0, 0, -1e5), 200 * 250.0, 1, dvec3(0.0), vec3(0), vec3(0));
    struct Case { vec2 cursor; bool hit; };
    const Case cases[] = {{{400, 400}, true}, {{495, 400}, true}, {{505, 400}, false}, {{400, 305}, true},
                          {{400, 295}, false}, {{475, 475}, false}, {{465, 465}, true}};
    for (const Case& c : cases) {
        cursorPos = c.cursor;
        mouseOwner = nullptr;
        EXPECT_EQ(b.hitTest(), c.hit) << c.cursor.x << ", " << c.cursor.y;
        EXPECT_EQ(mouseOwner, &b);
    }
}

// Easy View widens the hit region to 15 diameters each way: a body 10 pixels wide is hit within 5 pixels of its
// centre, and with Easy View within 150.
TEST_F(BodyTest, EasyViewWidensTheHitRegionToFifteenDiameters) {
    SpaceObject b(dvec3(0, 0, -1e5), 10 * 250.0, 1, dvec3(0.0), vec3(0), vec3(0));
    struct Case { bool easy; vec2 offset; bool hit; };
    const Case cases[] = {{false, {4, 0}, true},    {false, {6, 0}, false},   {false, {0, -4}, true},
                          {false, {0, 6}, false},   {true, {145, 0}, true},   {true, {155, 0}, false},
                          {true, {0, -145}, true},  {true, {0, 155}, false},  {true, {100, 100}, true},
                          {true, {110, 110}, false}};
    for (const Case& c : cases) {
        b.setEasyView(c.easy);
        cursorPos = vec2(400.0f) + c.offset;
        EXPECT_EQ(b.hitTest(), c.hit) << "easy view " << c.easy << " at " << c.offset.x << ", " << c.offset.y;
    }
}

// The glow sprite fades out over a soft edge: along a ray from its centre the brightness passes through a wide band
// of in-between values rather than dropping from full to none within a pixel or two.
TEST_F(BodyTest, GlowFadesOutOverASoftEdge) {
    SpaceObject b(dvec3(0, 0, -1e5), 100, 1, dvec3(0.0), vec3(0), vec3(0));
    Quark glow = b.makeGlow();
    glow.setVec4(0, vec4(1, 1, 1, 1));
    const float s = 150 * 250.0f;   // a halo 150 pixels high each way
    glow.scale = vec3(1.671f * s, s, s);
    const std::vector<unsigned char> image = windowAfter([&] { glow.draw(); });
    int inBetween = 0, full = 0;
    for (int x = 400; x < 600; ++x) {
        const int red = image[(static_cast<size_t>(400) * screenWidth + x) * 3];
        if (red > 25 && red < 230) ++inBetween;
        if (red >= 230) ++full;
    }
    EXPECT_GT(full, 0) << "the centre";
    EXPECT_GE(inBetween, 20) << "the soft edge";
}

TEST_F(BodyTest, BodyBehindTheCameraIsNeverHit) {
    SpaceObject front(dvec3(0, 0, -1e5), 200 * 250.0, 1, dvec3(0.0), vec3(0), vec3(0));
    SpaceObject behind(dvec3(0, 0, 1e5), 200 * 250.0, 1, dvec3(0.0), vec3(0), vec3(0));
    cursorPos = vec2(400, 400);
    mousePressed[0] = true;
    ASSERT_TRUE(front.hitTest());
    EXPECT_FALSE(behind.hitTest()) << "the flags of the body tested before must not carry over";
    EXPECT_FALSE(planetHitbox.leftPressed);
    mousePressed[0] = false;
}

}  // namespace
