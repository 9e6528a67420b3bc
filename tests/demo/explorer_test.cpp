// Tests of the explorer scene, driven through the real frame loop with input from the GLFW callbacks; pixels read back.
#include "explorertestsupport.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

float brightness(vec4 c) { return c.r + c.g + c.b; }

// Points the free camera from `eye` towards `target`.
void look(vec3 eye, vec3 target) {
    const vec3 f = glm::normalize(target - eye);
    camera.position = eye;
    camera.yaw = glm::degrees(std::atan2(f.z, f.x));
    camera.pitch = glm::degrees(std::asin(f.y));
    camera.updateVectors();
}

TEST_F(ExplorerTest, StartShowsEarthAsRoundDiscOfOneDiameter) {
    frames(70);   // the information slide, open at start, has closed
    const std::vector<unsigned char> image = readNextFrame();
    screenshot("start");
    // Earth's disc seen from 13,000 km: its radius in pixels through the perspective of a 116 degree view.
    const float radius = 0.06378f / 0.13f * (400 / std::tan(glm::radians(58.0f)));
    for (int a = 0; a < 8; ++a) {
        const float angle = a * 0.785398f;
        const vec2 dir(std::cos(angle), std::sin(angle));
        const vec2 inside = vec2(400) + dir * radius * 0.92f;
        const vec2 outside = vec2(400) + dir * radius * 1.08f;
        EXPECT_GT(brightness(pixelAt(image, int(inside.x), int(inside.y))), 1.0f) << "surface at angle " << a;
        const vec4 rim = pixelAt(image, int(outside.x), int(outside.y));
        EXPECT_LT(brightness(rim), 0.8f) << "atmosphere at angle " << a;
        EXPECT_GT(rim.b, 0.1f) << "atmosphere at angle " << a;
    }
    EXPECT_LT(brightness(pixelAt(image, 400, int(400 + radius * 1.45f))), 0.05f) << "space beyond the shells";
}

// A quarter turn of Earth moves its land and clouds across the disc; the disc itself stays where it is.
TEST_F(ExplorerTest, LandAndCloudsScrollWithEarthsRotation) {
    frames(70);
    const std::vector<unsigned char> before = readNextFrame();
    planets[indexOf("Earth")].rotation.x += 0.25f;
    const std::vector<unsigned char> after = readNextFrame();
    int changed = 0, samples = 0;
    for (int x = 300; x <= 500; x += 4) {
        for (int y = 300; y <= 500; y += 4) {
            ++samples;
            if (glm::distance(pixelAt(before, x, y), pixelAt(after, x, y)) > 0.2f) ++changed;
        }
    }
    EXPECT_GT(changed, samples / 4) << "the surface moved";
    EXPECT_LT(glm::distance(pixelAt(before, 400, 400 + 150), pixelAt(after, 400, 400 + 150)), 0.05f) << "the shells";
}

TEST_F(ExplorerTest, InnerBodiesShowAtTheirRealDistance) {
    frames(70);
    look(vec3(1000, 0, 1500), vec3(1000, 0, 0));
    frames(2);
    // Each a few pixels wide or less, far beyond the far plane: its glow colour.
    expectBodyColours({{"sun", {1, 0.9f, 0.4f}}, {"mercury", {0.5f, 0.5f, 0.5f}}, {"venus", {0.5f, 0.3f, 0}},
                       {"mars", {1, 0.4f, 0}}});
    screenshot("inner");
}

TEST_F(ExplorerTest, OuterBodiesShowAtTheirRealDistance) {
    frames(70);
    look(vec3(30000, 0, 40000), vec3(30000, 0, 0));
    frames(2);
    expectBodyColours({{"jupiter", {0.9f, 0.6f, 0.4f}}, {"saturn", {0.6f, 0.6f, 0.4f}}, {"uranus", {0.9f, 0.9f, 1}},
                       {"neptune", {0, 0, 1}}, {"pluto", {0.5f, 0.5f, 0.5f}}});
    screenshot("outer");
}

TEST_F(ExplorerTest, EasyViewDrawsBodiesThirtyTimesTheirSize) {
    frames(70);
    look(vec3(1000, 0, 1500), vec3(1000, 0, 0));
    const std::vector<unsigned char> plain = readNextFrame();
    vec2 sun;
    ASSERT_TRUE(screenPosition("sun", sun));
    // The Sun, 13.9 units across at about 1,800 units: 2 pixels wide, 58 with Easy View.
    EXPECT_LT(brightness(pixelAt(plain, int(sun.x), int(sun.y) + 20)), 0.1f);
    easyViewButton.pressed = true;
    const std::vector<unsigned char> enlarged = readNextFrame();
    screenshot("easy-view");
    EXPECT_GT(brightness(pixelAt(enlarged, int(sun.x), int(sun.y) + 20)), 1.5f);
    EXPECT_LT(brightness(pixelAt(enlarged, int(sun.x), int(sun.y) + 40)), 0.1f);
}

// The "i" button opens the information panel from the left; the orbited body moves aside to make room.
TEST_F(ExplorerTest, InfoButtonSlidesThePanelIn) {
    frames(70);
    EXPECT_EQ(infoAnim, 0.0f);
    EXPECT_EQ(infoParagraph.getString(0),
              "This is the Info panel, click on a planet and open this up to get information about the planet.");
    click(400, 400);
    frames(120);
    vec2 closed;
    ASSERT_TRUE(screenPosition("Earth", closed));
    EXPECT_NEAR(closed.x, 400, 2);
    const vec4 space = pixelAt(readNextFrame(), 200, 700);

    click(30, 700);   // the button rides with the bars at x = 30 while the panel is closed
    EXPECT_TRUE(infoButton.pressed);
    frames(70);
    EXPECT_EQ(infoAnim, 1.0f);
    EXPECT_FLOAT_EQ(infoPage.position.x, 210);
    EXPECT_FLOAT_EQ(infoButton.position.x, 440);
    const std::vector<unsigned char> open = readNextFrame();
    screenshot("info");
    EXPECT_GT(brightness(pixelAt(open, 200, 700)), brightness(space) + 0.6f) << "the panel's background";
    EXPECT_GT(brightness(pixelAt(open, 200, 100)), 1.0f) << "the start of the description's first line";
    vec2 aside;
    ASSERT_TRUE(screenPosition("Earth", aside));
    EXPECT_GT(aside.x, 550);

    click(440, 700);
    frames(70);
    EXPECT_EQ(infoAnim, 0.0f);
    EXPECT_FLOAT_EQ(infoPage.position.x, -200);
    EXPECT_LT(brightness(pixelAt(readNextFrame(), 200, 700)), brightness(space) + 0.1f);
}

}  // namespace

namespace {

const char* const kBodyOrder[] = {"Earth", "moon", "sun", "mercury", "venus", "mars",
                                  "jupiter", "saturn", "uranus", "neptune", "pluto"};

GLuint texture(const char* path) { return loadTexture(path, GL_LINEAR, GL_REPEAT); }

TEST_F(ExplorerTest, ConstructorBuildsTheElevenBodiesInOrder) {
    ASSERT_EQ(planets.size(), 11u);
    for (size_t i = 0; i < planets.size(); ++i) {
        EXPECT_EQ(planets[i].name, kBodyOrder[i]);
        EXPECT_EQ(planets[i].layers.size(), i == 0 ? 7u : i == 1 ? 2u : 1u) << kBodyOrder[i];
        if (i > 0) {
            EXPECT_EQ(planets[i].description, "This is a planet") << kBodyOrder[i];
        }
        for (Quark& layer : planets[i].layers) {
            EXPECT_EQ(layer.getInt(6), 1);
            EXPECT_FLOAT_EQ(layer.getFloat(0), 0.2f);
            EXPECT_EQ(layer.getFloat(1), 0.0f);
            EXPECT_FALSE(layer.getBool(1));
            EXPECT_TRUE(layer.getBool(2));
        }
    }
    EXPECT_EQ(selectedPlanet, -1);

    const int program = static_cast<int>(loadShader("res/shaders/planet.shader"));
    for (size_t k = 0; k < 7; ++k) {
        Quark& layer = planets[0].layers[k];
        EXPECT_EQ(layer.getInt(5), k < 4 ? static_cast<int>(standardShader) : program) << "Earth layer " << k;
        if (k < 4) {
            EXPECT_EQ(layer.getInt(3), static_cast<int>(defaultTextureUniforms["planet"]));
        }
    }
    EXPECT_EQ(planets[2].layers[0].getInt(3), static_cast<int>(texture("res/textures/circleDist.png")));

    const std::string& text = planets[0].description;
    EXPECT_EQ(text,
              "Earth is the third planet away from the sun. It is the only planet in our solar system that currently "
              "has water on it's surface, and so far, the only planet to hold life.\nEarth's surface is split up into "
              "7 continents, and 4 oceans. The oceans and continents are life to various families of Mammals, Birds, "
              "Reptiles, Amphibians, Fish, and Invertebrates. The Earth uses an Atmostphere of 5 different layers "
              "each with their own composition and \"job\", to protect most life forms from types of radiation, and "
              "extreme temperatures.");
    EXPECT_EQ(text.size(), 525u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    EXPECT_NE(text.find("hold life.\nEarth's"), std::string::npos);
    EXPECT_EQ(planets[1].velocity, dvec3(0, 0, -30.8));
    EXPECT_NEAR(planets[1].angularVelocity.x, 6.742e-8, 0.001e-8);
    EXPECT_NEAR(planets[0].angularVelocity.x, 1.8498e-6, 0.0001e-6);
    EXPECT_EQ(planets[1].position.x, 149996756.0);
}

// A body as one line of text: what the builders give it and each of its layers, with the layer's program and
// distance texture by what they are (a cached file, or the colour of a one-texel texture).
std::string describe(SpaceObject b) {
    std::map<unsigned, std::string> files;
    for (const auto& [key, name] : resourceCache) files[name] = key;
    files[standardShader] = "standard";
    std::ostringstream out;
    out.precision(9);
    auto v = [&out](auto vec) {
        out << "(";
        for (int k = 0; k < vec.length(); ++k) out << (k ? ", " : "") << vec[k];
        out << ")";
    };
    out << b.name << ": x " << b.position.x << " y " << b.position.y << " z " << b.position.z << " diameter "
        << b.diameter << " mass " << b.mass << " velocity ";
    v(b.velocity);
    out << " glow ";
    v(b.glowColour);
    out << " glow size " << b.glowSize << " spin " << b.angularVelocity.x << " " << b.angularVelocity.y << " "
        << b.angularVelocity.z << " rotation ";
    v(b.rotation);
    for (Quark& q : b.layers) {
        out << "\n  layer colour ";
        v(q.getVec4(0));
        out << " scale ";
        v(q.scale);
        out << " value " << q.layer << " program " << files[static_cast<unsigned>(q.getInt(5))] << " distance ";
        const unsigned texture = static_cast<unsigned>(q.getInt(3));
        if (files.count(texture)) {
            out << files[texture];
        } else {
            unsigned char texel[4] = {0, 0, 0, 0};
            glBindTexture(GL_TEXTURE_2D, texture);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
            glBindTexture(GL_TEXTURE_2D, 0);
            out << "texel " << int(texel[0]) << " " << int(texel[1]) << " " << int(texel[2]) << " " << int(texel[3]);
        }
    }
    return out.str();
}

struct BodyRow {
    const char* name;
    double x, diameter, mass, vz;
    vec3 glow;
    float spin;   // rotationRate of the builder's hours, 0 for none
    struct Layer { vec4 colour; vec3 scale; float value; const char* program; const char* distance; };
    std::vector<Layer> layers;
};

std::string describe(const BodyRow& r) {
    SpaceObject b(dvec3(r.x, 0, 0), r.diameter, r.mass, dvec3(0, 0, r.vz), vec3(0.0f), vec3(r.spin, 0, 0));
    b.name = r.name;
    b.glowColour = r.glow;
    std::map<std::string, unsigned> names(resourceCache);
    names["standard"] = standardShader;
    for (const BodyRow::Layer& l : r.layers) {
        Quark q(vec3(0.0f), l.value, l.scale, vec3(0.0f));
        q.setVec4(0, l.colour);
        q.setInt(5, static_cast<int>(names[l.program]));
        const std::string distance = l.distance;
        if (distance.rfind("IMG", 0) == 0) {
            q.setInt(3, static_cast<int>(names[distance]));
        } else {
            std::istringstream rgba(distance.substr(6));   // "texel r g b a"
            int c[4];
            rgba >> c[0] >> c[1] >> c[2] >> c[3];
            q.setInt(3, static_cast<int>(colorTexture(vec4(c[0], c[1], c[2], c[3]) / 255.0f)));
        }
        b.layers.push_back(q);
    }
    return describe(b);
}

// The eleven bodies as their builders make them, compared whole: position, diameter, mass, speed, glow, spin and
// every layer's colour, scale, layer value, program and distance texture.
TEST_F(ExplorerTest, BuildersMakeTheSolarSystemOfTheTable) {
    const char* planet = "SHADERres/shaders/planet.shader";
    const char* standard = "standard";   // the built-in program, not a file
    const char* ball = "IMGres/textures/Vector Testing/Ball.png";
    const char* red = "texel 255 0 0 255";
    const char* white = "texel 255 255 255 255";
    const vec3 flat(1, 0.476f, 1);
    auto plain = [&](vec4 colour) { return std::vector<BodyRow::Layer>{{colour, flat, -0.3f, planet, white}}; };
    const double earthSpin = planets[0].rotationRate(23.9), moonSpin = planets[0].rotationRate(655.7);
    const BodyRow rows[] = {
        {"Earth", 1.496e8, 12756, 5.97e24, -29.9, {0.5f, 0.53f, 0.9f}, static_cast<float>(earthSpin),
         {{{0.125f, 0.2f, 0.5f, 0.2f}, {1.4f, 0.6664f, 1.4f}, -0.3f, standard, ball},
          {{0.15f, 0.25f, 0.55f, 0.4f}, {1.23f, 0.58548f, 1.23f}, -0.2f, standard, ball},
          {{0.2f, 0.3f, 0.6f, 0.8f}, {1.1f, 0.5236f, 1.1f}, -0.1f, standard, ball},
          {{0.125f, 0.2f, 0.5f, 1}, {1.02f, 0.48552f, 1.02f}, -0.075f, standard, ball},
          {{0.2f, 0.5f, 1, 1}, flat, -0.05f, planet, red},
          {{0.55f, 0.85f, 0.4f, 1}, flat, 0, planet, "IMGres/textures/Vector Testing/Earth Dist.png"},
          {{1, 1, 1, 1}, flat, 0.1f, planet, "IMGres/textures/Vector Testing/Ball - copy.png"}}},
        {"moon", 149996756, 3475, 7.3e22, -30.8, {1, 1, 1}, static_cast<float>(moonSpin),
         {{{1, 1, 1, 1}, flat, -0.1f, planet, red},
          {{0.6f, 0.6f, 0.7f, 1}, flat, 0, planet, "IMGres/textures/Vector Testing/Moon Dist.png"}}},
        {"sun", 0, 1391000, 1.9891e30, 0, {1, 0.9f, 0.4f}, 0,
         {{{1, 0.9f, 0.4f, 1}, vec3(1), -0.3f, planet, "IMGres/textures/circleDist.png"}}},
        {"mercury", 5.79e7, 4879, 3.3e23, -47.4, {0.5f, 0.5f, 0.5f}, 0, plain({0.65f, 0.65f, 0.65f, 1})},
        {"venus", 1.082e8, 12104, 4.87e24, -35, {0.5f, 0.3f, 0}, 0, plain({0.7f, 0.5f, 0.25f, 1})},
        {"mars", 2.279e8, 6792, 6.42e23, -24.1, {1, 0.4f, 0}, 0, plain({1, 0.4f, 0.1f, 1})},
        {"jupiter", 7.786e8, 142984, 1.898e27, -13.1, {0.9f, 0.6f, 0.4f}, 0, plain({1, 0.7f, 0.4f, 1})},
        {"saturn", 1.4335e9, 120536, 5.68e26, -9.7, {0.6f, 0.6f, 0.4f}, 0, plain({0.6f, 0.6f, 0.4f, 1})},
        {"uranus", 2.8725e9, 51118, 8.68e25, -6.8, {0.9f, 0.9f, 1}, 0, plain({0.8f, 0.8f, 1, 1})},
        {"neptune", 4.4951e9, 49528, 1.02e26, -5.4, {0, 0, 1}, 0, plain({0.1f, 0.1f, 1, 1})},
        {"pluto", 5.9064e9, 2370, 1.46e22, -4.7, {0.5f, 0.5f, 0.5f}, 0, plain({0.5f, 0.5f, 0.5f, 1})},
    };
    std::vector<std::string> expected, built;
    for (const BodyRow& r : rows) expected.push_back(describe(r));
    for (const SpaceObject& b : planets) built.push_back(describe(b));
    EXPECT_EQ(built, expected);
}

// Each movement key held for one frame, from rest: the frame's hold action adds one step along its direction (the
// view direction and the right vector flattened to the ground plane, or the world's up), and the update applies
// three quarters of it. The step is the previous frame's time times the speed times fov / 360.
TEST_F(ExplorerTest, EachMovementKeyPushesTheFreeCameraItsOwnWay) {
    camera.position = vec3(1, 2, 3);   // near the origin, where a float resolves the small steps
    camera.fov = 90;
    camera.yaw = -60;     // off the axes, so that a component taken from the wrong vector shows
    camera.pitch = 30;    // the flat movement ignores the pitch
    camera.updateVectors();
    const vec3 ahead = glm::normalize(vec3(std::cos(glm::radians(-60.0f)), 0, std::sin(glm::radians(-60.0f))));
    const vec3 right = vec3(-ahead.z, 0, ahead.x);
    struct Case { const char* what; std::vector<int> keys; vec3 direction; };
    const Case cases[] = {
        {"W forward", {GLFW_KEY_W}, ahead},
        {"S back", {GLFW_KEY_S}, -ahead},
        {"D right", {GLFW_KEY_D}, right},
        {"A left", {GLFW_KEY_A}, -right},
        {"E up", {GLFW_KEY_E}, vec3(0, 1, 0)},
        {"Q down", {GLFW_KEY_Q}, vec3(0, -1, 0)},
        {"W and S cancel", {GLFW_KEY_W, GLFW_KEY_S}, vec3(0)},
        {"A and D cancel", {GLFW_KEY_A, GLFW_KEY_D}, vec3(0)},
        {"E and Q cancel", {GLFW_KEY_E, GLFW_KEY_Q}, vec3(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame(0.1f);   // at rest: the frame time that the next frame's step uses, and the speed 1
        moveVelocity = vec3(0.0f);
        const vec3 start = camera.position;
        ASSERT_EQ(camera.speed, 1.0f);
        const float step = deltaTime * 90.0f / 360;
        for (int k : c.keys) pressKey(k);
        frame();
        for (int k : c.keys) releaseKey(k);
        EXPECT_LT(glm::distance(moveVelocity, c.direction * step * 0.75f), 1e-6f);
        EXPECT_LT(glm::distance(camera.position - start, c.direction * step * 0.75f), 1e-5f);
    }
    selectedPlanet = 0;
    moveVelocity = vec3(0.0f);
    moveForward();
    moveUp();
    EXPECT_EQ(moveVelocity, vec3(0.0f)) << "no movement while a body is selected";
}

// The speed that the next frame's movement uses: the left-hand modifier keys, and Easy View's factor of 100.
TEST_F(ExplorerTest, CameraSpeedFollowsTheLeftModifierKeysAndEasyView) {
    struct Case { bool shift, control, alt, easy; float speed; };
    const Case cases[] = {
        {false, false, false, false, 1},   {false, false, true, false, 1},    {true, false, false, false, 0.1f},
        {true, false, true, false, 0.1f},  {false, true, true, false, 10},    {true, true, true, false, 10},
        {true, true, false, false, 0.05f}, {false, true, false, false, 2},    {false, false, false, true, 100},
        {true, false, false, true, 10},    {false, true, true, true, 1000},   {true, true, false, true, 5},
        {false, true, false, true, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shift " << c.shift << " control " << c.control << " alt " << c.alt
                                        << " easy view " << c.easy);
        const std::pair<bool, int> held[] = {
            {c.shift, GLFW_KEY_LEFT_SHIFT}, {c.control, GLFW_KEY_LEFT_CONTROL}, {c.alt, GLFW_KEY_LEFT_ALT}};
        for (const auto& [down, key] : held)
            if (down) pressKey(key);
        easyViewButton.pressed = c.easy;
        frame();
        EXPECT_FLOAT_EQ(camera.speed, c.speed);
        for (const auto& [down, key] : held)
            if (down) releaseKey(key);
    }
    // The right-hand keys change nothing.
    easyViewButton.pressed = false;
    for (int key : {GLFW_KEY_RIGHT_SHIFT, GLFW_KEY_RIGHT_CONTROL, GLFW_KEY_RIGHT_ALT}) pressKey(key);
    frame();
    EXPECT_EQ(camera.speed, 1.0f);
    for (int key : {GLFW_KEY_RIGHT_SHIFT, GLFW_KEY_RIGHT_CONTROL, GLFW_KEY_RIGHT_ALT}) releaseKey(key);
    // And the speed reaches the movement of the frame after: Control alone doubles the step.
    camera.fov = 90;
    pressKey(GLFW_KEY_LEFT_CONTROL);
    frame(0.1f);
    const float dt = deltaTime;
    moveVelocity = vec3(0.0f);
    pressKey(GLFW_KEY_E);
    frame();
    releaseKey(GLFW_KEY_E);
    releaseKey(GLFW_KEY_LEFT_CONTROL);
    EXPECT_NEAR(moveVelocity.y, dt * 2 / 4 * 0.75f, 1e-6f);
}

// The same body orbited at a fixed distance (no fly-in), for the look and wheel tests.
void orbit(int body, float distance) {
    selectedPlanet = body;
    arriving = false;
    camera.mode = 0;
    camera.flat = false;
    camera.distance = distance;
}

// The centre of what is drawn within 300 pixels of the window's centre: the mean of the pixels that are not dark.
// A body's disc and its shells are round whatever their texture, so this is where its centre was drawn.
bool drawnCentre(const std::vector<unsigned char>& image, vec2& centre) {
    dvec2 sum(0.0);
    long count = 0;
    for (int y = 100; y < 700; ++y) {
        for (int x = 100; x < 700; ++x) {
            if (glm::distance(vec2(x + 0.5f, y + 0.5f), vec2(400)) > 300) continue;
            const unsigned char* p = &image[(static_cast<size_t>(y) * screenWidth + x) * 3];
            if (p[0] + p[1] + p[2] < 40) continue;
            sum += dvec2(x + 0.5, y + 0.5);
            ++count;
        }
    }
    if (count < 100) return false;
    centre = vec2(sum / static_cast<double>(count));
    return true;
}

struct CentredCase {
    const char* body;
    double speed;    // slider value
    bool infoOpen;   // the information slide open: the target, and the body with it, shifted sideways
};

class OrbitCentreTest : public ExplorerTest, public ::testing::WithParamInterface<CentredCase> {};

// Orbiting a body while the simulation moves it, each frame draws its disc at the window's centre: within a pixel,
// at Pluto's distance too, where a scene unit in single precision rounds to 390 km. With the information slide open
// the disc sits beside the centre, and stays still there.
TEST_P(OrbitCentreTest, OrbitedBodyStaysAtTheCentreWhileTheSimulationRuns) {
    frames(70);   // the information slide, open at start, has closed
    const int i = indexOf(GetParam().body);
    ASSERT_GE(i, 0);
    orbit(i, static_cast<float>(planets[i].diameter * 1e-5));   // where the fly-in ends
    camera.fov = 90;
    speedSlider = SliderQuark(vec3(400, 120, 0), vec3(680, 50, 0), 0, 100, GetParam().speed, true);
    simulateButton.pressed = true;
    infoButton.pressed = GetParam().infoOpen;
    infoAnim = GetParam().infoOpen ? 1.0f : 0.0f;
    camera.yaw = 45;   // the slide's sideways shift then has a part along the far-out x axis too
    frame();
    float farthest = 0, largestJump = 0;
    vec2 first(400), last(400);
    for (int n = 0; n < 300; ++n) {
        const std::vector<unsigned char> image = readNextFrame();
        vec2 c;
        ASSERT_TRUE(drawnCentre(image, c)) << "nothing drawn at frame " << n;
        if (n == 0 && GetParam().infoOpen) first = c;
        farthest = std::max(farthest, glm::distance(c, first));
        if (n > 0) largestJump = std::max(largestJump, glm::distance(c, last));
        last = c;
    }
    infoButton.pressed = false;
    screenshot(std::string("orbit-centre-") + GetParam().body);
    if (GetParam().infoOpen) {
        EXPECT_GT(glm::distance(first, vec2(400)), 20.0f) << "the open slide shifts the body";
    }
    EXPECT_LT(farthest, 1.0f) << "farthest from where it belongs, pixels; largest jump between frames " << largestJump;
}

INSTANTIATE_TEST_SUITE_P(BodiesAndSpeeds, OrbitCentreTest,
                         ::testing::Values(CentredCase{"pluto", 1, false}, CentredCase{"pluto", 100, false},
                                           CentredCase{"Earth", 1, false}, CentredCase{"Earth", 100, false},
                                           CentredCase{"pluto", 100, true}),
                         [](const ::testing::TestParamInfo<CentredCase>& info) {
                             return std::string(info.param.body) + "AtSpeed" +
                                    std::to_string(static_cast<int>(info.param.speed)) +
                                    (info.param.infoOpen ? "WithTheSlideOpen" : "");
                         });

// Orbiting Pluto at top speed, the region that picks it is the disc drawn in that frame: a click just inside the
// disc's edge, left, right, above or below, hits it, a click just outside misses.
TEST_F(ExplorerTest, PickingRegionIsTheDrawnDiscFarOut) {
    frames(70);
    const int i = indexOf("pluto");
    orbit(i, static_cast<float>(planets[i].diameter * 1e-5));
    camera.fov = 90;
    speedSlider = SliderQuark(vec3(400, 120, 0), vec3(680, 50, 0), 0, 100, 100, true);
    simulateButton.pressed = true;
    for (int n = 0; n < 40; ++n) {
        const std::vector<unsigned char> image = readNextFrame();
        vec2 c;
        ASSERT_TRUE(drawnCentre(image, c));
        auto lit = [&](int x, int y) { return brightness(pixelAt(image, x, y)) > 0.5f; };
        // The disc's edges along the row and the column through its drawn centre.
        const int row = static_cast<int>(c.y), column = static_cast<int>(c.x);
        int left = column, right = column, top = row, bottom = row;
        while (left > 0 && lit(left - 1, row)) --left;
        while (right < screenWidth - 1 && lit(right + 1, row)) ++right;
        while (top > 0 && lit(column, top - 1)) --top;
        while (bottom < screenHeight - 1 && lit(column, bottom + 1)) ++bottom;
        ASSERT_GT(right - left, 40) << "the disc at frame " << n;
        struct Probe { vec2 at; bool hit; };
        const Probe probes[] = {
            {{left + 3.0f, row + 0.5f}, true},    {{left - 3.0f, row + 0.5f}, false},
            {{right - 2.0f, row + 0.5f}, true},   {{right + 4.0f, row + 0.5f}, false},
            {{column + 0.5f, top + 3.0f}, true},  {{column + 0.5f, top - 3.0f}, false},
            {{column + 0.5f, bottom - 2.0f}, true}, {{column + 0.5f, bottom + 4.0f}, false},
        };
        parentMatrix = transform(vec3(0.0f), vec3(1e-5f), vec3(0.0f), mat4(1.0f));   // as the scene's picking has it
        for (const Probe& p : probes) {
            cursorPos = p.at;
            EXPECT_EQ(planets[i].hitTest(), p.hit) << "frame " << n << " at " << p.at.x << ", " << p.at.y;
        }
        resetDrawState();
        cursorPos = vec2(400);
        mouseOwner = nullptr;
    }
}

// While orbiting, a middle-button drag adds half the cursor step to the look input, which then loses a quarter per
// frame, held or not, and turns the camera by a tenth of a degree per unit. In free flight the input is the raw step.
TEST_F(ExplorerTest, OrbitLookInputDecaysByAQuarterPerFrame) {
    frames(2);
    orbit(indexOf("Earth"), 0.2f);
    frame();
    pressMouse(GLFW_MOUSE_BUTTON_MIDDLE);
    moveCursor(440, 380);   // 40 right and 20 up from the centre
    const float yaw = camera.yaw, pitch = camera.pitch;
    frame();
    EXPECT_EQ(lookOffset, vec2(20, 10) * 0.75f);
    EXPECT_NEAR(camera.yaw, yaw + 15 * 0.1f, 1e-4f);
    EXPECT_NEAR(camera.pitch, pitch + 7.5f * 0.1f, 1e-4f);
    frame();
    EXPECT_EQ(lookOffset, vec2(20, 10) * 0.75f * 0.75f) << "held without moving";
    releaseMouse(GLFW_MOUSE_BUTTON_MIDDLE);
    frame();
    EXPECT_EQ(lookOffset, vec2(20, 10) * 0.75f * 0.75f * 0.75f) << "released";
    moveCursor(500, 300);
    frame();
    EXPECT_EQ(lookOffset, vec2(20, 10) * 0.75f * 0.75f * 0.75f * 0.75f) << "a move without the button adds nothing";

    selectedPlanet = -1;
    camera.mode = 1;
    moveCursor(400, 400);
    frame();
    EXPECT_EQ(lookOffset, vec2(-100, -100)) << "free flight: this frame's step, undamped";
    frame();
    EXPECT_EQ(lookOffset, vec2(0.0f));
}

// One wheel notch: in free flight the field of view narrows by the decaying scroll (1, 0.75, 0.5625 ...); in orbit
// the distance shrinks by the frame time times the scroll, never below 0.1 (around the Moon, which is drawn smaller
// than that; larger bodies keep the camera farther out).
TEST_F(ExplorerTest, WheelNarrowsTheViewInFreeFlightAndNearsTheOrbit) {
    frames(2);
    ASSERT_EQ(camera.fov, 116.0f);
    scrollWheel(1);
    frame();
    EXPECT_FLOAT_EQ(camera.fov, 115);
    frame();
    EXPECT_FLOAT_EQ(camera.fov, 114.25f);
    frame();
    EXPECT_FLOAT_EQ(camera.fov, 113.6875f);
    scrollWheel(-20);
    frame();
    EXPECT_NEAR(camera.fov, 113.6875f - 0.421875f + 20, 1e-4f) << "the other way";

    smoothScroll = dvec2(0.0);
    orbit(indexOf("moon"), 1.0f);
    frame();
    const float fov = camera.fov;
    scrollWheel(4);
    frame(0.05f);
    EXPECT_NEAR(camera.distance, 1 - deltaTime * 4, 1e-6f);
    EXPECT_EQ(camera.fov, fov) << "in orbit the view keeps its width";
    scrollWheel(1000);
    frame();
    EXPECT_FLOAT_EQ(camera.distance, 0.1f);
}

TEST_F(ExplorerTest, EscapeClosesTheWindowAtTheStartOfTheNextFrame) {
    ASSERT_TRUE(windowIsOpen());
    pressKey(GLFW_KEY_ESCAPE);
    frame();
    releaseKey(GLFW_KEY_ESCAPE);
    EXPECT_FALSE(windowIsOpen());
    glfwSetWindowShouldClose(window, GLFW_FALSE);   // the window stays for the tests after this one
}

TEST_F(ExplorerTest, SpeedLabelShowsWholeSimulatedSecondsPerSecond) {
    struct Case { double value; const char* text; };
    const Case cases[] = {{1.4, "1"}, {1.41421, "2"}, {10, "100"}, {100, "10000"}, {1, "1"}, {0, "0"}};
    for (const Case& c : cases) {
        speedSlider = SliderQuark(vec3(400, 120, 0), vec3(680, 50, 0), 0, 100, c.value, true);
        frame();
        EXPECT_EQ(speedLabel.getString(0), c.text) << c.value;
    }
}

// The window's size cannot change the simulation's speed. The speed slider's track runs from x = 220 to W - 10
// and its knob is 50 pixels long: at W = 280 the track is as long as the knob, below it shorter, and a minimised
// window reports 0 by 0. Through each sequence of framebuffer sizes, with Simulate on, the slider keeps its value
// exactly and the label its text in every frame, and the bodies stay where finite steps take them.
struct WindowSizes {
    const char* what;
    double value;
    const char* text;
    std::vector<ivec2> sizes;   // each for 20 frames, after 20 at 800 by 800
};

void PrintTo(const WindowSizes& c, std::ostream* os) { *os << c.what; }

// A test over a parameter that resizes the framebuffer: it starts and ends at 800 by 800, whatever the test left.
template <typename Param>
class ResizedWindowTest : public ExplorerTest, public ::testing::WithParamInterface<Param> {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        resizeFramebuffer(800, 800);
    }
    void TearDown() override {
        resizeFramebuffer(800, 800);
        ExplorerTest::TearDown();
    }
};

class WindowSizeTest : public ResizedWindowTest<WindowSizes> {};

TEST_P(WindowSizeTest, SpeedKeepsItsValueAndTheBodiesStayFinite) {
    const WindowSizes& c = GetParam();
    speedSlider = SliderQuark(vec3(400, 120, 0), vec3(680, 50, 0), 0, 100, c.value, true);
    simulateButton.pressed = true;
    std::vector<ivec2> sizes = {ivec2(800, 800)};
    sizes.insert(sizes.end(), c.sizes.begin(), c.sizes.end());
    for (const ivec2& size : sizes) {
        resizeFramebuffer(size.x, size.y);
        for (int n = 0; n < 20; ++n) {
            frame();
            ASSERT_EQ(speedSlider.value, c.value) << size.x << " by " << size.y << ", frame " << n;
            ASSERT_EQ(speedLabel.getString(0), c.text) << size.x << " by " << size.y << ", frame " << n;
        }
    }
    for (const SpaceObject& b : planets) {
        EXPECT_TRUE(std::isfinite(b.position.x) && std::isfinite(b.position.y) && std::isfinite(b.position.z))
            << b.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, WindowSizeTest,
    ::testing::Values(WindowSizes{"track as long as the knob", 1, "1", {{280, 800}, {800, 800}}},
                      WindowSizes{"track shorter than the knob", 1, "1", {{100, 800}, {800, 800}}},
                      WindowSizes{"minimised", 1, "1", {{0, 0}, {800, 800}}},
                      WindowSizes{"narrowing step by step", 1, "1", {{300, 800}, {281, 800}, {800, 800}}},
                      WindowSizes{"top speed, minimised", 100, "10000", {{0, 0}, {800, 800}}}),
    [](const ::testing::TestParamInfo<WindowSizes>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// A window that is not square: the framebuffer-size callback reports it, and the real window, 800 by 800, holds all of
// its pixels (the viewport takes its lower left part, which the read-back takes too).
struct WindowShape {
    int width, height;
};

void PrintTo(const WindowShape& s, std::ostream* os) { *os << s.width << " by " << s.height; }

class NonSquareWindowTest : public ResizedWindowTest<WindowShape> {};

// Orbiting Jupiter two diameters out with a 90 degree view, its disc shows round at the window's centre, a quarter
// of the window's height across, however wide the window; a click a few pixels inside its edge, left, right, above or
// below, keeps it picked, and one a few pixels outside drops it.
TEST_P(NonSquareWindowTest, OrbitedDiscIsRoundAndPickedWhereItIsDrawn) {
    const int W = GetParam().width, H = GetParam().height;
    frames(70);   // the information slide, open at start, has closed: the orbit target is the body's centre
    resizeFramebuffer(W, H);
    const int jupiter = indexOf("jupiter");
    const float distance = static_cast<float>(2 * planets[jupiter].diameter * 1e-5);
    orbit(jupiter, distance);
    camera.fov = 90;
    frame();
    ASSERT_EQ(screenWidth, W);
    ASSERT_EQ(screenHeight, H);
    const std::vector<unsigned char> image = readNextFrame();
    screenshot("non-square-" + std::to_string(W) + "x" + std::to_string(H));
    auto lit = [&](int x, int y) { return brightness(pixelAt(image, x, y)) > 0.5f; };
    const int row = H / 2, column = W / 2;
    ASSERT_TRUE(lit(column, row)) << "nothing drawn at the window's centre";
    int left = column, right = column, top = row, bottom = row;
    while (left > 0 && lit(left - 1, row)) --left;
    while (right < W - 1 && lit(right + 1, row)) ++right;
    while (top > 0 && lit(column, top - 1)) --top;
    while (bottom < H - 1 && lit(column, bottom + 1)) ++bottom;
    const int width = right - left + 1, height = bottom - top + 1;
    EXPECT_NEAR(width, height, 2) << "a round disc: " << width << " wide, " << height << " high";
    EXPECT_NEAR(height, H / 4.0f, 3) << "half a diameter at two diameters: a quarter of the view's half height";
    EXPECT_NEAR((left + right + 1) / 2.0f, W / 2.0f, 1.5f) << "across";
    EXPECT_NEAR((top + bottom + 1) / 2.0f, H / 2.0f, 1.5f) << "down";

    struct Probe { const char* what; vec2 at; bool hit; };
    const float rowY = row + 0.5f, columnX = column + 0.5f;   // pixel centres
    const Probe probes[] = {
        {"inside the left edge", {left + 3.5f, rowY}, true},
        {"outside the left edge", {left - 3.5f, rowY}, false},
        {"inside the right edge", {right - 2.5f, rowY}, true},
        {"outside the right edge", {right + 4.5f, rowY}, false},
        {"inside the top edge", {columnX, top + 3.5f}, true},
        {"outside the top edge", {columnX, top - 3.5f}, false},
        {"inside the bottom edge", {columnX, bottom - 2.5f}, true},
        {"outside the bottom edge", {columnX, bottom + 4.5f}, false},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.what << " at " << p.at.x << ", " << p.at.y);
        click(p.at.x, p.at.y);
        EXPECT_EQ(selectedPlanet, p.hit ? jupiter : -1);
        orbit(jupiter, distance);   // picked again after a miss
        frame();
    }
}

INSTANTIATE_TEST_SUITE_P(WideAndTall, NonSquareWindowTest,
                         ::testing::Values(WindowShape{800, 400}, WindowShape{400, 800}),
                         [](const ::testing::TestParamInfo<WindowShape>& info) {
                             return std::to_string(info.param.width) + "By" + std::to_string(info.param.height);
                         });

// Left click on Earth at the start: arriving, then orbiting; a click on empty space: free flight again.
TEST_F(ExplorerTest, ClickOnEarthFliesToItAndClickOnSpaceReturnsToFreeFlight) {
    frames(70);
    click(400, 400);
    ASSERT_NE(selectedPlanet, -1);
    EXPECT_EQ(planets[selectedPlanet].name, "Earth");
    EXPECT_EQ(camera.mode, 0);
    EXPECT_FALSE(camera.flat);
    EXPECT_TRUE(arriving);
    EXPECT_EQ(modeIcon.getInt(0), static_cast<int>(texture("res/textures/orbit.png")));
    EXPECT_EQ(iconDir, 1.0f);
    EXPECT_EQ(infoPage.getString(0), planets[selectedPlanet].description);
    EXPECT_EQ(infoParagraph.getString(0), planets[selectedPlanet].description);

    int n = 0;
    while (arriving && n < 600) {
        frame();
        ++n;
        ASSERT_EQ(planets[selectedPlanet].name, "Earth") << "the selection follows the body through the sort";
        ASSERT_LE(camera.fov, 180.0f);
    }
    ASSERT_FALSE(arriving) << "still arriving after " << n << " frames";
    EXPECT_FLOAT_EQ(camera.distance, 12756 * 0.00001f);
    EXPECT_EQ(camera.fov, 90.0f);
    readNextFrame();
    const vec3 earthCentre = vec3(planets[selectedPlanet].position * 1e-5);
    EXPECT_LT(glm::distance(camera.position, earthCentre), 1e-4f) << "orbiting: locked on the body";
    screenshot("orbiting");

    const vec3 eye = camera.position - camera.front * camera.distance;
    click(700, 300);
    EXPECT_EQ(selectedPlanet, -1);
    EXPECT_EQ(camera.mode, 1);
    EXPECT_TRUE(camera.flat);
    EXPECT_LT(glm::distance(camera.position, eye), 1e-4f) << "free flight starts at the orbit eye";
    EXPECT_FLOAT_EQ(camera.distance, 0.001f);
    EXPECT_EQ(modeIcon.getInt(0), static_cast<int>(texture("res/textures/free move.png")));
    EXPECT_EQ(infoPage.getString(0), "Click on another planet to learn about it!");
    EXPECT_EQ(infoParagraph.getString(0), "Click on another planet to learn about it!");
}

// Orbiting Earth: a click on Earth itself changes nothing; a click on the Moon drops Earth and picks the Moon in the
// same frame, the camera starting its flight from the former orbit eye. The Moon's orbit distance, below 0.1, is
// raised to 0.1 by the wheel step of the frame after the arrival.
TEST_F(ExplorerTest, ClickOnAnotherBodyWhileOrbitingSwitchesToItInOneFrame) {
    frames(70);
    click(400, 400);
    ASSERT_EQ(planets[selectedPlanet].name, "Earth");
    for (int n = 0; arriving && n < 600; ++n) frame();
    ASSERT_FALSE(arriving);
    // Look down at Earth from above the line to the Moon, which then shows about 270 pixels above Earth's centre,
    // beyond Earth's disc of about 230 pixels' radius.
    camera.yaw = 0;
    camera.pitch = -35;
    camera.updateVectors();
    frame();
    const vec3 orbitPosition = camera.position;
    const float orbitDistance = camera.distance;

    click(400, 400);
    ASSERT_NE(selectedPlanet, -1);
    EXPECT_EQ(planets[selectedPlanet].name, "Earth") << "a click on the selected body keeps it";
    EXPECT_FALSE(arriving);
    EXPECT_EQ(camera.position, orbitPosition);
    EXPECT_EQ(camera.distance, orbitDistance);
    frame();

    vec2 moon;
    ASSERT_TRUE(screenPosition("moon", moon));
    ASSERT_LT(moon.y, 400 - 240) << "the Moon clear of Earth's disc";
    const vec3 eye = camera.position - camera.front * camera.distance;
    click(moon.x, moon.y);
    ASSERT_NE(selectedPlanet, -1);
    EXPECT_EQ(planets[selectedPlanet].name, "moon");
    EXPECT_TRUE(arriving);
    EXPECT_EQ(camera.mode, 0);
    EXPECT_FALSE(camera.flat);
    EXPECT_LT(glm::distance(camera.position, eye), 1e-4f) << "the flight starts at the former orbit eye";
    EXPECT_EQ(modeIcon.getInt(0), static_cast<int>(loadTexture("res/textures/orbit.png", GL_LINEAR, GL_REPEAT)));
    EXPECT_EQ(infoParagraph.getString(0), "This is a planet");

    for (int n = 0; arriving && n < 600; ++n) frame();
    ASSERT_FALSE(arriving);
    EXPECT_FLOAT_EQ(camera.distance, 3475 * 0.00001f);
    frame();
    EXPECT_FLOAT_EQ(camera.distance, 0.1f);
}

// With Easy View on, bodies are 30 times their size, and the orbit keeps a thousandth of a diameter in units
// (100 times the plain orbit distance) so that the enlarged body fits the view.
TEST_F(ExplorerTest, EasyViewOrbitsAtAHundredTimesTheDistance) {
    easyViewButton.pressed = true;
    frames(70);
    click(400, 400);
    ASSERT_NE(selectedPlanet, -1);
    EXPECT_EQ(planets[selectedPlanet].name, "Earth");
    for (int n = 0; arriving && n < 900; ++n) frame();
    ASSERT_FALSE(arriving);
    EXPECT_FLOAT_EQ(camera.distance, 12756 * 0.001f);
    frame();
    EXPECT_FLOAT_EQ(camera.distance, 12756 * 0.001f) << "above the wheel's floor of 0.1";
}

// The camera `distance` units from a body, which shows with its centre at (x, y) in the window.
void placeBodyAt(const SpaceObject& body, float distance, float x, float y) {
    const float f = 400 / std::tan(glm::radians(58.0f));
    camera = Camera(vec3(0.0f), vec3(0.0f, 1.0f, 0.0f), -90.0f, 0.0f);
    const vec3 towards = glm::normalize(vec3((x - 400) / f, (400 - y) / f, -1));
    camera.position = vec3(body.position * 1e-5) - towards * distance;
}

struct FlyInCase {
    const char* what;
    bool easyView;
    float distance;   // from the free camera to Earth's centre when the click comes
    vec2 at;          // where Earth's centre shows, and the click lands
};

void PrintTo(const FlyInCase& c, std::ostream* os) { *os << c.what; }

class FlyInTest : public ExplorerTest, public ::testing::WithParamInterface<FlyInCase> {};

// A click on Earth in free flight: the eye leaves from where the free camera stood and flies the straight way to the
// orbit's eye (the orbit distance back from the centre along the unchanged view), every frame nearer to it and to
// the body, none taking it more than the quarter of the remaining way that the blend of a 60 Hz frame takes (0.233),
// and the last frame landing it there. The wheel's floor of the orbit, far above the free camera's orbit distance of
// 0.0001 (thirty times higher with Easy View), would throw it back at the first frame.
TEST_P(FlyInTest, EyeFliesStraightFromWhereItStoodToTheOrbit) {
    const FlyInCase& c = GetParam();
    easyViewButton.pressed = c.easyView;
    frames(70);   // the information slide, open at start, has closed: the orbit target is the body's centre
    const int earth = indexOf("Earth");
    const float freeDistance = camera.distance;   // as the scene keeps it in free flight
    placeBodyAt(planets[earth], c.distance, c.at.x, c.at.y);
    camera.distance = freeDistance;
    moveCursor(c.at.x, c.at.y);   // the cursor comes to rest over the body before the click: no look input
    frame();
    const vec3 centre(planets[earth].position * 1e-5);
    const vec3 end = centre - camera.front * (12756 * (c.easyView ? 0.001f : 0.00001f));
    const vec3 start = camera.eye();
    const vec3 way = glm::normalize(end - start);
    // Single-precision positions near x = 1496 step by 0.00012.
    const float slack = 3e-4f + 1e-5f * glm::distance(start, end);

    vec3 last = start;
    auto follow = [&](int n, bool landed) {
        const vec3 eye = camera.eye();
        const float left = glm::distance(last, end);
        SCOPED_TRACE(testing::Message() << "frame " << n << " from the click, " << left << " still to go");
        EXPECT_LE(glm::distance(eye, last), (landed ? 1.0f : 0.25f) * left + slack) << "a jump";
        EXPECT_LE(glm::distance(eye, end), left + slack) << "back from the orbit's eye";
        EXPECT_LE(glm::distance(eye, centre), glm::distance(last, centre) + slack) << "back from the body";
        EXPECT_LT(glm::length(glm::cross(eye - start, way)), slack) << "off the straight way";
        if (landed) {
            EXPECT_LT(glm::distance(eye, end), slack) << "landed beside the orbit's eye";
        }
        last = eye;
    };
    click(c.at.x, c.at.y);
    ASSERT_NE(selectedPlanet, -1);
    ASSERT_EQ(planets[selectedPlanet].name, "Earth");
    ASSERT_TRUE(arriving);
    follow(0, false);
    int n = 1;
    for (; arriving && n < 600; ++n) {
        frame();
        follow(n, !arriving);
        if (HasFailure()) return;   // the first frame that goes wrong tells the fault
    }
    ASSERT_FALSE(arriving) << "still arriving after " << n << " frames";
    frame();
    follow(n, true);   // orbiting: the eye stays where the flight left it
}

// The wheel turned hard toward the body during the fly-in: the orbit distance, far below the camera's floor of 0.1
// when the flight starts, is never taken below where it stood (below zero the eye would stand ahead of the orbit
// target, inside the body), and the flight still lands at the orbit.
TEST_F(ExplorerTest, WheelDuringTheFlyInNeverTakesTheDistanceBelowWhereItStarted) {
    frames(70);
    const int earth = indexOf("Earth");
    const float freeDistance = camera.distance;
    placeBodyAt(planets[earth], 0.13f, 400, 400);
    camera.distance = freeDistance;
    moveCursor(400, 400);
    frame();
    click(400, 400);
    ASSERT_TRUE(arriving);
    scrollWheel(5000);
    int n = 0;
    for (; arriving && n < 600; ++n) {
        frame();
        EXPECT_GE(camera.distance, freeDistance) << "frame " << n;
    }
    ASSERT_FALSE(arriving) << "still arriving after " << n << " frames";
    EXPECT_FLOAT_EQ(camera.distance, 12756 * 0.00001f);
}

INSTANTIATE_TEST_SUITE_P(
    FromFreeFlight, FlyInTest,
    ::testing::Values(FlyInCase{"from the start view", false, 0.13f, {400, 400}},
                      FlyInCase{"off the centre", false, 0.6f, {250, 300}},
                      FlyInCase{"Easy View, just beyond the orbit", true, 14, {400, 400}},
                      FlyInCase{"Easy View, off the centre", true, 40, {560, 480}}),
    [](const ::testing::TestParamInfo<FlyInCase>& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The controls are drawn after every body and glow: where the slider and the buttons lie over Earth's disc, or over
// the glow of the far sun (a dot of about 2 pixels), the window shows them as they look over empty space.
TEST_F(ExplorerTest, ControlsAreDrawnOverTheBodiesAndGlows) {
    moveCursor(400, 5);   // near the top edge: the bars stay out
    frames(70);
    struct Spot { const char* what; const char* body; float distance; vec2 at; };
    const Spot spots[] = {{"slider over Earth", "Earth", 0.3f, {500, 765}},
                          {"simulate button over Earth", "Earth", 0.3f, {60, 765}},
                          {"easy view button over Earth", "Earth", 0.3f, {60, 35}},
                          {"slider over the sun's glow", "sun", 1496, {600, 765}},
                          {"easy view button over the sun's glow", "sun", 1496, {50, 40}}};
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.what);
        camera.yaw = 90;   // away from every body
        camera.updateVectors();
        const vec4 overSpace = pixelAt(readNextFrame(), int(spot.at.x), int(spot.at.y));
        placeBodyAt(planets[indexOf(spot.body)], spot.distance, spot.at.x, spot.at.y);
        const vec4 overBody = pixelAt(readNextFrame(), int(spot.at.x), int(spot.at.y));
        vec2 p;
        ASSERT_TRUE(screenPosition(spot.body, p));
        ASSERT_LT(glm::distance(p, spot.at), 1.5f);
        EXPECT_LT(glm::distance(overBody, overSpace), 0.05f);
    }
}

// Earth placed right under the speed slider: a click there moves the slider and picks nothing.
TEST_F(ExplorerTest, ClickOnAControlSelectsNothingEvenOverABody) {
    frames(70);
    placeBodyAt(planets[indexOf("Earth")], 0.3f, 500, 765);
    moveCursor(500, 765);
    frame();
    vec2 p;
    ASSERT_TRUE(screenPosition("Earth", p));
    EXPECT_NEAR(p.x, 500, 1);
    EXPECT_NEAR(p.y, 765, 1);
    parentMatrix = transform(vec3(0.0f), vec3(1e-5f), vec3(0.0f), mat4(1.0f));
    ASSERT_TRUE(planets[indexOf("Earth")].hitTest()) << "Earth is under the cursor";
    resetDrawState();

    click(500, 765);
    EXPECT_EQ(selectedPlanet, -1);

    // Orbiting Earth, a click on the Simulate button neither deselects it nor picks anything else.
    camera.position = vec3(1496.0f, 0.0f, 0.13f);
    frame();
    click(400, 400);
    ASSERT_EQ(planets[selectedPlanet].name, "Earth");
    frames(2);
    click(60, 765);
    ASSERT_NE(selectedPlanet, -1);
    EXPECT_EQ(planets[selectedPlanet].name, "Earth");
    EXPECT_TRUE(simulateButton.pressed);
}

// Earth and the Moon in one line of sight from beyond the Moon: the nearer body is picked.
TEST_F(ExplorerTest, NearestOfOverlappingBodiesIsPicked) {
    frames(70);
    camera.position = vec3(1502, 0, 0);
    camera.yaw = 180;
    camera.updateVectors();
    frame();
    click(400, 400);
    ASSERT_NE(selectedPlanet, -1);
    EXPECT_EQ(planets[selectedPlanet].name, "moon");
    frames(150);
    readNextFrame();
    screenshot("orbit-moon");
}

// Away from the top and bottom edges, in free flight and with the panel closed, the bars and the icon withdraw;
// the cursor near an edge brings them back.
TEST_F(ExplorerTest, BarsWithdrawAwayFromTheEdgesAndComeBackNearThem) {
    moveCursor(400, 400);
    frames(240);
    EXPECT_EQ(iconAnim, 0.0f);
    EXPECT_FLOAT_EQ(modeIcon.scale.x, 45);
    EXPECT_FLOAT_EQ(modeIcon.getVec4(1).a, 0.15f);
    EXPECT_FLOAT_EQ(simulateButton.position.y, 800 + 40);
    EXPECT_FLOAT_EQ(easyViewButton.position.y, -40);
    EXPECT_FLOAT_EQ(infoButton.position.x, -20);
    moveCursor(400, 790);
    frames(70);
    EXPECT_FLOAT_EQ(modeIcon.scale.x, 60);
    EXPECT_FLOAT_EQ(modeIcon.position.x, 800 - 60);
    EXPECT_FLOAT_EQ(simulateButton.position.y, 800 - 75 + 40);
    EXPECT_FLOAT_EQ(easyViewButton.position.y, 75 - 40);
    EXPECT_FLOAT_EQ(infoButton.position.x, 30);
}

double moonDistance() {
    dvec3 earth(0.0), moon(0.0);
    for (const SpaceObject& b : planets) {
        if (b.name == "Earth") earth = b.position;
        if (b.name == "moon") moon = b.position;
    }
    return glm::length(moon - earth);
}

// At the slider's top value a frame steps 16,667 simulated seconds; the Moon must still go round Earth (its orbit,
// starting at the far point, dips to about 265,000 km) through a whole lunar month of frames.
TEST_F(ExplorerTest, MoonKeepsItsOrbitAtTopSpeed) {
    speedSlider = SliderQuark(vec3(400, 120, 0), vec3(680, 50, 0), 0, 100, 100, true);
    simulateButton.pressed = true;
    double nearest = 1e12, farthest = 0;
    for (int i = 0; i < 150; ++i) {
        frame();
        nearest = std::min(nearest, moonDistance());
        farthest = std::max(farthest, moonDistance());
    }
    EXPECT_GT(nearest, 240e3);
    EXPECT_LT(farthest, 410e3);
}

TEST_F(ExplorerTest, BodiesMoveOnlyWhileSimulateIsOnAndTakeEasyViewAlways) {
    struct Case { bool simulate; double speed; bool moves; };
    const Case cases[] = {{false, 50, false}, {true, 0, false}, {true, 1, true}};
    for (const Case& c : cases) {
        speedSlider = SliderQuark(vec3(400, 120, 0), vec3(680, 50, 0), 0, 100, c.speed, true);
        simulateButton.pressed = c.simulate;
        easyViewButton.pressed = !c.moves;
        const double before = planets[indexOf("Earth")].position.z;
        frame();
        EXPECT_EQ(planets[indexOf("Earth")].position.z != before, c.moves) << c.simulate << " " << c.speed;
        for (const SpaceObject& b : planets) EXPECT_EQ(b.easyView, !c.moves);
    }
}

// A step of 1,000 simulated seconds or less is one pass over the bodies, exactly as without sub-steps: all drift half
// the step, all take the step's pull, all drift the other half, the last drift feeding the trails.
TEST_F(ExplorerTest, ShortStepsAreOnePassOverTheBodies) {
    frames(2);
    speedSlider = SliderQuark(vec3(400, 120, 0), vec3(680, 50, 0), 0, 100, 10, true);
    frame();
    simulateButton.pressed = true;
    std::vector<SpaceObject> expected = planets;
    frame();
    const double v = speedSlider.value;
    const double step = v * v * 100 * deltaTime;   // the frame time the loop measured
    ASSERT_LT(step, 1000);
    for (SpaceObject& b : expected) b.move(step / 2);
    for (SpaceObject& b : expected) b.attractAll(expected, step);
    for (SpaceObject& b : expected) b.update(step / 2);
    for (const SpaceObject& b : expected) {
        EXPECT_EQ(planets[indexOf(b.name)].position, b.position) << b.name;
        EXPECT_EQ(planets[indexOf(b.name)].trailCounter, b.trailCounter) << b.name;
    }
}

// However many sub-steps a frame takes, the trails get one particle per 21 frames.
TEST_F(ExplorerTest, TrailsKeepTheirCadenceAtTopSpeed) {
    speedSlider = SliderQuark(vec3(400, 120, 0), vec3(680, 50, 0), 0, 100, 100, true);
    simulateButton.pressed = true;
    frames(42);
    for (const SpaceObject& b : planets) EXPECT_EQ(b.trail.instances.size(), 2u) << b.name;
}

TEST_F(ExplorerTest, F3ShowsTheFrameStatistics) {
    frames(70);
    fps = 60;
    const vec4 background = pixelAt(readNextFrame(), 100, 400);
    EXPECT_EQ(fpsLabel.getString(0), "") << "not refreshed while F3 is up";
    EXPECT_LT(frameTimeGraph.values[2], 0.001f);
    pressKey(GLFW_KEY_F3);
    frame();
    fps = 60;   // the count of the last second, which a frame end may have just replaced
    const std::vector<unsigned char> shown = readNextFrame();
    EXPECT_EQ(fpsLabel.getString(0), "60.000000");
    EXPECT_EQ(frameRateLabel.getString(0), std::to_string(frameRate));
    EXPECT_GT(brightness(pixelAt(shown, 100, 400)), brightness(background) + 0.5f) << "the pie";
    screenshot("statistics");
    releaseKey(GLFW_KEY_F3);
}

// The pie's slices take the draw times of the frame's three parts, each from its own start: "1" the bodies and
// glows, "2" the controls, "3" the overlay. Without bodies, slice "1" covers next to nothing and, with F3 up, so does
// slice "3"; the controls' text takes far longer. (The renderer may finish queued work inside a later part, so only
// such wide differences are compared.)
TEST_F(ExplorerTest, FrameTimeSlicesMeasureBodiesThenControlsThenOverlay) {
    frames(2);
    std::vector<SpaceObject> bodies = planets;
    planets.clear();
    frame();
    const std::vector<float> empty = frameTimeGraph.values;
    EXPECT_LT(empty[0], empty[1]) << "no bodies to draw";
    EXPECT_LT(empty[2], empty[1]) << "F3 up: no overlay to draw";
    pressKey(GLFW_KEY_F3);
    frame();
    releaseKey(GLFW_KEY_F3);
    EXPECT_GT(frameTimeGraph.values[2], frameTimeGraph.values[0]) << "F3 held: the labels and the pie";
    // Four thousand layer draws take their time in slice "1".
    for (SpaceObject& body : bodies) body.layers.resize(400, body.layers.back());
    planets = bodies;
    frame();
    EXPECT_GT(frameTimeGraph.values[0], 100 * empty[0]);
}

TEST_F(ExplorerTest, MiddleButtonTogglesMouseLookInFreeFlightAndHoldsItInOrbit) {
    frames(70);
    pressMouse(GLFW_MOUSE_BUTTON_MIDDLE);
    frame();
    releaseMouse(GLFW_MOUSE_BUTTON_MIDDLE);
    EXPECT_TRUE(isCursorCaptured());
    frame();
    EXPECT_TRUE(isCursorCaptured()) << "stays captured after the release";
    pressMouse(GLFW_MOUSE_BUTTON_MIDDLE);
    frame();
    releaseMouse(GLFW_MOUSE_BUTTON_MIDDLE);
    EXPECT_FALSE(isCursorCaptured());

    click(400, 400);
    ASSERT_NE(selectedPlanet, -1);
    frame();
    pressMouse(GLFW_MOUSE_BUTTON_MIDDLE);
    frame();
    EXPECT_TRUE(isCursorCaptured());
    releaseMouse(GLFW_MOUSE_BUTTON_MIDDLE);
    frame();
    EXPECT_FALSE(isCursorCaptured());
}

}  // namespace

// The widest view the wheel gives still draws: a burst of wheel notches down from the start view leaves the field of
// view at its widest, 179 degrees, with Earth a dot of its glow colour at the centre; the wheel zooms back in from it.
TEST_F(ExplorerTest, WidestZoomOutStillDrawsEarth) {
    frames(70);
    for (double notches : {-300.0, -1e6}) {
        SCOPED_TRACE(notches);
        scrollWheel(notches);
        for (int n = 0; n < 600 && std::abs(smoothScroll.y) > 1e-3; ++n) frame();   // the wheel has come to rest
        ASSERT_EQ(camera.fov, 179.0f);
        expectBodyColours({{"Earth", {0.5f, 0.53f, 0.9f}}});
        screenshot("widest_view");
    }
    scrollWheel(2);
    frames(60);
    EXPECT_LT(camera.fov, 175.0f) << "two notches up narrow the view again";
    EXPECT_GT(camera.fov, 165.0f);
}
