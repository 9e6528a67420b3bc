// Tests of the explorer at every simulation speed and frame rate: the orbits whatever the camera does and over a
// century, steps that are not finite or too long, the fly-in to a moving body and at every frame rate, and the orbit
// camera kept outside the body by Easy View and the wheel.
#include "explorertestsupport.h"
#include "orbitturns.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kDay = 86400;

// The slider value that makes a frame of 1/60 s step `seconds` simulated seconds (value^2 * 100 * deltaTime).
void setSpeed(double secondsPerFrame) {
    const double value = std::sqrt(secondsPerFrame * 60 / 100);
    speedSlider = SliderQuark(vec3(400, 120, 0), vec3(680, 50, 0), 0, 100, value, true);
}

const SpaceObject& bodyNamed(const char* name) {
    for (const SpaceObject& b : planets)
        if (b.name == name) return b;
    ADD_FAILURE() << "no body " << name;
    return planets.front();
}

struct SpeedCase {
    double secondsPerFrame;
    double days;         // simulated span of the run
    bool earthPeriod;    // the span holds a whole year
    bool moonPeriod;     // the span holds a whole lunar month
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.secondsPerFrame << " s per frame for " << c.days << " days"; }

class SimulationSpeedTest : public ExplorerTest, public ::testing::WithParamInterface<SpeedCase> {};

// Free flight far above the Sun, where Earth and the Moon swap places in the far-to-near order twice a lunar month:
// at every speed Earth keeps its year of 369.7 days, the Moon its month of 21.34 days and its distance from Earth.
// The slow settings run shorter spans, a year of frames at 1.67 s each being millions of updates.
TEST_P(SimulationSpeedTest, MoonStaysWithEarthWhereverTheFreeCameraIs) {
    const SpeedCase c = GetParam();
    deltaTime = 1.0f / 60.0f;
    camera.position = vec3(0.0f, 150.0f, 0.0f);
    setSpeed(c.secondsPerFrame);
    simulateButton.pressed = true;
    const double step = speedSlider.value * speedSlider.value * 100 * deltaTime;
    ASSERT_NEAR(step, c.secondsPerFrame, 1e-6 * c.secondsPerFrame);

    TurnCounter earth, moon;
    double nearest = 1e30, farthest = 0, now = 0;
    int flips = 0;
    bool moonFarther = false;
    const long frames = static_cast<long>(std::ceil(c.days * kDay / step));
    for (long n = 0; n < frames; ++n) {
        mouseOwner = nullptr;
        title->update();
        resetMouseFrameState();
        now += step;
        const SpaceObject &e = bodyNamed("Earth"), &m = bodyNamed("moon"), &s = bodyNamed("sun");
        const double range = glm::length(m.position - e.position);
        nearest = std::min(nearest, range);
        farthest = std::max(farthest, range);
        earth.follow(e.position - s.position, now, step);
        moon.follow(m.position - e.position, now, step);
        const bool farther = fartherFromEye(m, e);
        if (n > 0 && farther != moonFarther) ++flips;
        moonFarther = farther;
    }
    resetDrawState();

    EXPECT_GT(nearest, 150e3) << c.secondsPerFrame << " s per frame";
    EXPECT_LT(farthest, 500e3) << c.secondsPerFrame << " s per frame";
    if (c.earthPeriod) {
        EXPECT_EQ(earth.turns, 1);
        EXPECT_NEAR(earth.period() / kDay, 369.7, 369.7 * 0.005) << c.secondsPerFrame << " s per frame";
        EXPECT_GT(flips, 20) << "the far-to-near order of Earth and the Moon flipped during the year";
    }
    if (c.moonPeriod) {
        EXPECT_NEAR(moon.period() / kDay, 21.34, 21.34 * 0.03) << c.secondsPerFrame << " s per frame";
    }
}

INSTANTIATE_TEST_SUITE_P(FiveSpeeds, SimulationSpeedTest,
                         ::testing::Values(SpeedCase{1.67, 0.5, false, false}, SpeedCase{16.7, 22.5, false, true},
                                           SpeedCase{2000, 372, true, true}, SpeedCase{8000, 372, true, true},
                                           SpeedCase{16667, 372, true, true}));

// Left at top speed for a century, the bodies stepped as each frame steps them (without the trails, whose uploads
// would take most of the run): Earth's least and greatest distance from the Sun in every year stay within 1 % of
// the first year's, and the Moon stays 150,000 to 500,000 km from Earth.
TEST_F(ExplorerTest, OrbitsHoldForACenturyAtTopSpeed) {
    const double step = 100.0 * 100 * 100 / 60;   // the slider at its top value, a frame of 1/60 s
    const SpaceObject &earth = planets[indexOf("Earth")], &moon = planets[indexOf("moon")],
                      &sun = planets[indexOf("sun")];
    YearlyRange fromSun;
    double nearest = 1e30, farthest = 0, now = 0;
    const long frames = static_cast<long>(std::ceil(100 * YearlyRange::kYear / step));
    for (long n = 0; n < frames; ++n) {
        simulate(step, false);
        now += step;
        fromSun.follow(glm::length(earth.position - sun.position), now);
        const double range = glm::length(moon.position - earth.position);
        nearest = std::min(nearest, range);
        farthest = std::max(farthest, range);
    }
    ASSERT_EQ(fromSun.wholeYears(), 100u);
    EXPECT_LT(fromSun.leastDrift(), 0.01) << "year 1 " << fromSun.least[0] << " km, year 100 " << fromSun.least[99];
    EXPECT_LT(fromSun.greatestDrift(), 0.01)
        << "year 1 " << fromSun.greatest[0] << " km, year 100 " << fromSun.greatest[99];
    EXPECT_GT(nearest, 150e3);
    EXPECT_LT(farthest, 500e3);
}

// A step that is negative or not finite (a speed gone NaN) moves nothing and leaves every body finite; a huge one
// (a frame stalled for hours at top speed, or more sub-steps than an int counts) simulates the longest step one
// frame may take.
TEST_F(ExplorerTest, StepsThatAreNotFiniteMoveNothingAndHugeOnesAreCutToTheLongest) {
    const std::vector<SpaceObject> start = planets;
    auto expectAt = [](const std::vector<SpaceObject>& expected, const char* what) {
        for (size_t i = 0; i < planets.size(); ++i) {
            const SpaceObject& b = planets[i];
            EXPECT_TRUE(std::isfinite(b.position.x) && std::isfinite(b.position.y) && std::isfinite(b.position.z) &&
                        std::isfinite(b.velocity.x) && std::isfinite(b.velocity.y) && std::isfinite(b.velocity.z))
                << b.name << " after a step of " << what;
            EXPECT_EQ(b.position, expected[i].position) << b.name << " after a step of " << what;
            EXPECT_EQ(b.velocity, expected[i].velocity) << b.name << " after a step of " << what;
        }
    };
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case { const char* what; double step; };
    for (const Case& c : {Case{"NaN", nan}, Case{"-NaN", -nan}, Case{"+infinity", inf}, Case{"-infinity", -inf},
                          Case{"-1000 s", -1000}, Case{"the most negative double", -1.7976931348623157e308}}) {
        planets = start;
        simulate(c.step);
        expectAt(start, c.what);
    }

    planets = start;
    simulate(maxSimulationSubstep * maxSimulationSubsteps);
    const std::vector<SpaceObject> longest = planets;
    ASSERT_NE(longest[indexOf("Earth")].position, start[indexOf("Earth")].position);
    for (const Case& c : {Case{"3e12 s (3e9 sub-steps)", 3e12}, Case{"1e300 s", 1e300}}) {
        planets = start;
        simulate(c.step);
        expectAt(longest, c.what);
    }
}

// Frames from the pick to the orbit at rest: the fly-in closes a quarter of the remaining way each frame.
constexpr int kRestArrivalFrames = 10;

class FlyInSpeedTest : public ExplorerTest, public ::testing::WithParamInterface<double> {};

// Earth picked at the start, then the simulation running at the slider's value (0: Simulate off) during the
// fly-in: the camera arrives in about as many frames as at rest and then orbits Earth.
TEST_P(FlyInSpeedTest, FlyInReachesEarthAsFastAsAtRest) {
    const double slider = GetParam();
    simulateButton.pressed = false;
    easyViewButton.pressed = false;
    speedSlider = SliderQuark(vec3(400, 120, 0), vec3(680, 50, 0), 0, 100, slider, true);
    frames(70);   // the information slide has closed: the orbit target is the body's centre
    click(400, 400);
    ASSERT_NE(selectedPlanet, -1);
    ASSERT_EQ(planets[selectedPlanet].name, "Earth");
    ASSERT_TRUE(arriving);
    simulateButton.pressed = slider > 0;

    int n = 0;
    while (arriving && n < 200) {
        frame();
        ++n;
    }
    ASSERT_FALSE(arriving) << "still arriving after " << n << " frames at slider " << slider;
    EXPECT_LE(n, kRestArrivalFrames + 2) << "slider " << slider;
    EXPECT_EQ(planets[selectedPlanet].name, "Earth");
    frame();
    const vec3 centre = vec3(planets[selectedPlanet].position * 1e-5);
    EXPECT_LT(glm::distance(camera.position, centre), 1e-3f) << "orbiting Earth at slider " << slider;
    EXPECT_FLOAT_EQ(camera.distance, 12756 * 0.00001f);
}

INSTANTIATE_TEST_SUITE_P(SliderValues, FlyInSpeedTest, ::testing::Values(0.0, 1.0, 10.0, 100.0));

// Frame rates from 240 frames per second down to 1: the fly-in to Earth takes about the sixth of a second it takes at
// 60 (at most one frame more), and on the way the camera closes in without passing its target while the field of view
// narrows from 116 to 90 degrees.
class FlyInFrameRateTest : public ExplorerTest, public ::testing::WithParamInterface<int> {};

TEST_P(FlyInFrameRateTest, FlyInArrivesInTheSameTimeAtEveryFrameRate) {
    const int rate = GetParam();
    const float dt = 1.0f / static_cast<float>(rate);
    simulateButton.pressed = false;
    easyViewButton.pressed = false;
    frames(70);   // the information slide has closed: the orbit target is the body's centre
    click(400, 400);
    ASSERT_NE(selectedPlanet, -1);
    ASSERT_EQ(planets[selectedPlanet].name, "Earth");
    ASSERT_TRUE(arriving);

    const vec3 centre = vec3(planets[selectedPlanet].position * 1e-5);
    const vec3 start = camera.position - centre;
    float fov = camera.fov;
    int n = 0;
    double seconds = 0;
    while (arriving && seconds < 120) {
        frame(dt);
        ++n;
        seconds += deltaTime;
        const vec3 offset = camera.position - centre;
        ASSERT_GE(glm::dot(offset, start), 0.0f) << "past the target in frame " << n << " at " << rate << " FPS";
        ASSERT_LE(glm::length(offset), glm::length(start)) << "frame " << n << " at " << rate << " FPS";
        ASSERT_LE(camera.fov, fov) << "frame " << n << " at " << rate << " FPS";
        ASSERT_GE(camera.fov, 90.0f) << "frame " << n << " at " << rate << " FPS";
        fov = camera.fov;
    }
    ASSERT_FALSE(arriving) << "still arriving after " << n << " frames, " << seconds << " s at " << rate << " FPS";
    if (rate == 60) {
        EXPECT_EQ(n, kRestArrivalFrames);
    }
    EXPECT_LE(seconds, kRestArrivalFrames / 60.0 + deltaTime * 1.001) << n << " frames at " << rate << " FPS";
    EXPECT_GE(seconds, 0.1) << "a fly-in, not a jump: " << n << " frames at " << rate << " FPS";
    frame(dt);
    EXPECT_LT(glm::distance(camera.position, centre), 1e-3f) << rate << " FPS";
    EXPECT_FLOAT_EQ(camera.distance, 12756 * 0.00001f) << rate << " FPS";
    EXPECT_EQ(camera.fov, 90.0f) << rate << " FPS";
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, FlyInFrameRateTest, ::testing::Values(240, 60, 10, 4, 1));

class StalledFrameTest : public ExplorerTest, public ::testing::WithParamInterface<float> {};

// One frame of several seconds in the middle of the fly-in at 60 frames per second: the camera comes nearer to its
// target without passing it, the orbit distance and the field of view stay between where they were and where the
// orbit takes them, and the fly-in ends no later than it would have without the stall.
TEST_P(StalledFrameTest, StalledFrameNeitherThrowsTheCameraPastTheTargetNorWidensTheView) {
    const float stall = GetParam();
    simulateButton.pressed = false;
    easyViewButton.pressed = false;
    frames(70);
    click(400, 400);
    ASSERT_EQ(planets[selectedPlanet].name, "Earth");
    frames(3);
    ASSERT_TRUE(arriving);

    const vec3 centre = vec3(planets[selectedPlanet].position * 1e-5);
    const vec3 before = camera.position - centre;
    const float fov = camera.fov, distance = camera.distance, orbitDistance = static_cast<float>(12756 * 0.00001);
    frame(stall);
    ASSERT_GE(deltaTime, stall);
    const vec3 after = camera.position - centre;
    EXPECT_GE(glm::dot(after, before), 0.0f) << stall << " s";
    EXPECT_LT(glm::length(after), glm::length(before)) << stall << " s";
    EXPECT_LE(camera.fov, fov) << stall << " s";
    EXPECT_GE(camera.fov, 90.0f) << stall << " s";
    EXPECT_GE(camera.distance, distance) << stall << " s";
    EXPECT_LE(camera.distance, orbitDistance) << stall << " s";

    int n = 0;
    while (arriving && n < 60) {
        frame();
        ++n;
    }
    EXPECT_FALSE(arriving);
    EXPECT_LE(n, kRestArrivalFrames - 3) << "frames after a stall of " << stall << " s";
    EXPECT_EQ(camera.fov, 90.0f);
    EXPECT_FLOAT_EQ(camera.distance, orbitDistance);
}

INSTANTIATE_TEST_SUITE_P(StallSeconds, StalledFrameTest, ::testing::Values(0.25f, 0.3f, 2.0f, 5.0f, 30.0f));

// The radius of the body's widest layer as drawn, in scene units.
float drawnRadius(const SpaceObject& body) {
    float widest = 0;
    for (const Quark& layer : body.layers) widest = std::max(widest, layer.scale.x);
    return static_cast<float>(widest * (body.easyView ? 30 : 1) * body.diameter * 0.5 * 1e-5);
}

// Orbiting Earth, a click on Easy View draws Earth 30 times larger: from that very frame on the camera's eye stays
// outside it, and a second click brings the camera back to the plain orbit distance.
TEST_F(ExplorerTest, EasyViewWhileOrbitingKeepsTheCameraOutsideTheBody) {
    deltaTime = 1.0f / 60.0f;
    simulateButton.pressed = false;
    easyViewButton.pressed = false;
    frames(70);
    click(400, 400);
    ASSERT_NE(selectedPlanet, -1);
    ASSERT_EQ(planets[selectedPlanet].name, "Earth");
    for (int n = 0; arriving && n < 600; ++n) frame();
    ASSERT_FALSE(arriving);   // the bars came out with the orbit mode

    for (bool on : {true, false}) {
        click(easyViewButton.position.x, easyViewButton.position.y);
        ASSERT_EQ(easyViewButton.pressed, on);
        ASSERT_NE(selectedPlanet, -1) << "a click on a control keeps the selection";
        for (int n = 0; n < 20; ++n) {
            const SpaceObject& earth = planets[selectedPlanet];
            ASSERT_EQ(earth.easyView, on);
            const vec3 eye = camera.position - camera.front * camera.distance;
            const float fromCentre = glm::distance(eye, vec3(earth.position * 1e-5));
            ASSERT_GT(fromCentre, drawnRadius(earth)) << "Easy View " << on << ", frame " << n;
            frame();
        }
        EXPECT_NEAR(camera.distance, 12756 * (on ? 0.001f : 0.00001f), 1e-6f) << "Easy View " << on;
    }
}

struct FloorCase {
    const char* body;
    bool easyView;
    bool panel;   // the information panel open while the wheel turns, and closed afterwards
};

void PrintTo(const FloorCase& c, std::ostream* os) {
    *os << c.body << (c.easyView ? " with Easy View" : "") << (c.panel ? ", panel open" : "");
}

class WheelFloorTest : public ExplorerTest, public ::testing::WithParamInterface<FloorCase> {};

// Orbiting a body, a long burst of forward wheel notches brings the camera's eye down to the body's widest layer as
// drawn, plus the near plane, and no nearer: the window's corner still shows space. With the information panel open
// the orbit target lies beside the body; closing it again keeps the eye outside.
TEST_P(WheelFloorTest, WheelStopsTheOrbitEyeOutsideTheBody) {
    const FloorCase c = GetParam();
    simulateButton.pressed = false;
    easyViewButton.pressed = c.easyView;
    frames(70);
    const int i = indexOf(c.body);
    ASSERT_GE(i, 0);
    ASSERT_EQ(planets[i].easyView, c.easyView);
    const float floor = drawnRadius(planets[i]) + nearPlane;
    // The fresh camera looks along -z: from there the body lies at the window's centre.
    camera.position = vec3(planets[i].position * 1e-5) + vec3(0.0f, 0.0f, 20 * drawnRadius(planets[i]));
    frame();
    click(400, 400);
    ASSERT_NE(selectedPlanet, -1);
    ASSERT_EQ(planets[selectedPlanet].name, c.body);
    for (int n = 0; arriving && n < 600; ++n) frame();
    ASSERT_FALSE(arriving);
    if (c.panel) {
        click(infoButton.position.x, infoButton.position.y);
        frames(25, 0.05f);
        ASSERT_EQ(infoAnim, 1.0f) << "the panel opened";
    }

    auto fromCentre = [] {
        const vec3 eye = camera.position - camera.front * camera.distance;
        return glm::distance(eye, vec3(planets[selectedPlanet].position * 1e-5));
    };
    for (int n = 0; n < 30; ++n) {
        scrollWheel(5000);
        frame();
        ASSERT_GE(fromCentre(), floor) << "frame " << n << " of the burst";
    }
    if (c.panel) {
        click(infoButton.position.x, infoButton.position.y);
        for (int n = 0; n < 25; ++n) {
            frame(0.05f);
            ASSERT_GE(fromCentre(), floor) << "frame " << n << " of the panel closing";
        }
        ASSERT_EQ(infoAnim, 0.0f) << "the panel closed";
    }
    EXPECT_NEAR(fromCentre(), floor, floor * 1e-4f) << "the wheel takes the eye down to the body";
    const vec4 corner = pixelAt(readNextFrame(), 5, 5);
    EXPECT_LT(corner.r + corner.g + corner.b, 0.05f) << "the body fills the window";
}

INSTANTIATE_TEST_SUITE_P(Bodies, WheelFloorTest,
                         ::testing::Values(FloorCase{"sun", false, false}, FloorCase{"jupiter", false, false},
                                           FloorCase{"Earth", false, false}, FloorCase{"sun", true, false},
                                           FloorCase{"jupiter", true, false}, FloorCase{"Earth", true, false},
                                           FloorCase{"Earth", true, true}));

}  // namespace
