// The frame loop run as main runs it, with real input from the X server: when the one-frame edges reach the scene,
// the order of a frame's phases, and what ends the loop.
#include <gtest/gtest.h>

#include <functional>

#include "envelope.h"
#include "gltest.h"
#include "lumetra.h"
#include "xserver.h"

namespace glm {
// Positions print as (x, y) in failure messages.
inline void PrintTo(const vec2& v, std::ostream* out) { *out << "(" << v.x << ", " << v.y << ")"; }
}  // namespace glm

namespace {

// A scene that plays a script: during frame i its draw runs step i (sending input, which the poll at the end of
// frame i delivers), and its update records what frame i sees. After the last step it asks the loop to end; a
// frame cap ends a loop that ignores it.
struct ScriptedScene : Envelope {
    std::vector<std::function<void()>> steps;   // one per frame
    std::function<void()> onUpdate;             // what update records
    std::vector<std::string>* log = nullptr;    // the phases, when given
    int frame = 0;

    void update() override {
        if (log != nullptr) log->push_back("update");
        if (onUpdate) onUpdate();
        if (frame >= static_cast<int>(steps.size())) requestQuit();
        if (frame > static_cast<int>(steps.size()) + 5) closeWindow();   // a loop that missed the quit request
    }
    void lateUpdate() override {
        if (log != nullptr) log->push_back("lateUpdate");
    }
    void draw() override {
        if (log != nullptr) log->push_back("draw");
        if (frame < static_cast<int>(steps.size())) steps[frame]();
        ++frame;
    }
};

// The loop of main, word for word; returns the number of frames it ran.
int runLoop(ScriptedScene& scene) {
    currentEnvelope = &scene;
    testing::internal::CaptureStdout();   // "FPS: " lines
    int frames = 0;
    while (windowIsOpen()) {
        beginFrame();
        renderFrame();
        endFrame();
        ++frames;
    }
    testing::internal::GetCapturedStdout();
    currentEnvelope = nullptr;
    cancelQuit();
    glfwSetWindowShouldClose(window, GLFW_FALSE);
    return frames;
}

struct FrameLoopTest : testing::Test {
    static void SetUpTestSuite() { lumetra::test::startEngine(); }
    void SetUp() override {
        lumetra::test::parkPointer();
        glfwPollEvents();   // whatever the server sent the window so far (expose, focus, enter) is not part of a test
        printMouseEvents = false;
        lumetra::test::clearInput();
        postProcessing = false;
        quitRequested = false;
        glfwSetWindowShouldClose(window, GLFW_FALSE);
        log.clear();
    }
    void TearDown() override { printMouseEvents = true; }
    static std::vector<std::string> log;
};
std::vector<std::string> FrameLoopTest::log;

// ---------------------------------------------------------------------------------------------------------------
// One-frame edges

// What one frame's update saw of the mouse.
struct Seen {
    bool pressed[3], held[3], released[3];
    double scrollY;
    vec2 cursor, cursorStep;
};

enum Kind { Press, Release, NotchUp, Move };
struct Input {
    Kind kind;
    int button;   // GLFW button for Press and Release
    int x, y;     // window pixels for Move
};
constexpr int L = GLFW_MOUSE_BUTTON_LEFT, R = GLFW_MOUSE_BUTTON_RIGHT, M = GLFW_MOUSE_BUTTON_MIDDLE;

//  input during frame N               frame N+1's update sees (of the step's button)
struct Step {
    const char* what;
    std::vector<Input> during;
    int button;
    bool pressed, held, released;
    double scrollY;
    vec2 cursor, cursorStep;
};
const Step steps[] = {
    {"a move", {{Move, 0, 50, 60}}, L, false, false, false, 0.0, {50, 60}, {50, 60}},
    {"a left press", {{Press, L, 0, 0}}, L, true, true, false, 0.0, {50, 60}, {0, 0}},
    {"nothing: the edge is gone, the button still down", {}, L, false, true, false, 0.0, {50, 60}, {0, 0}},
    {"two moves and a left release", {{Move, 0, 52, 61}, {Move, 0, 55, 65}, {Release, L, 0, 0}}, L,
     false, false, true, 0.0, {55, 65}, {3, 4}},
    {"nothing: the release edge is gone", {}, L, false, false, false, 0.0, {55, 65}, {0, 0}},
    {"a right press and release in one poll", {{Press, R, 0, 0}, {Release, R, 0, 0}}, R,
     false, false, true, 0.0, {55, 65}, {0, 0}},
    {"a middle press", {{Press, M, 0, 0}}, M, true, true, false, 0.0, {55, 65}, {0, 0}},
    {"a wheel notch up while the middle button is held", {{NotchUp, 0, 0, 0}}, M,
     false, true, false, 1.0, {55, 65}, {0, 0}},
    {"nothing: the scroll decays once", {}, M, false, true, false, 0.75, {55, 65}, {0, 0}},
    {"a middle release", {{Release, M, 0, 0}}, M, false, false, true, 0.5625, {55, 65}, {0, 0}},
};

TEST_F(FrameLoopTest, InputOfOnePollReachesTheNextFramesUpdateAndItsEdgesLastThatFrame) {
    std::vector<Seen> seen;
    ScriptedScene scene;
    for (const Step& step : steps) {
        scene.steps.push_back([&step] {
            for (const Input& in : step.during) {
                const ivec2 at(static_cast<int>(cursorPos.x), static_cast<int>(cursorPos.y));
                switch (in.kind) {
                    case Press: lumetra::test::sendButton(in.button, true, at.x, at.y); break;
                    case Release: lumetra::test::sendButton(in.button, false, at.x, at.y); break;
                    case NotchUp: lumetra::test::sendScrollNotch(true, at.x, at.y); break;
                    case Move: lumetra::test::sendCursorMove(in.x, in.y); break;
                }
            }
        });
    }
    scene.onUpdate = [&seen] {
        Seen s{};
        for (int b = 0; b < 3; ++b) {
            s.pressed[b] = mousePressed[b];
            s.held[b] = mouseHeld[b];
            s.released[b] = mouseReleased[b];
        }
        s.scrollY = smoothScroll.y;
        s.cursor = cursorPos;
        s.cursorStep = cursorPos - lastCursorPos;
        seen.push_back(s);
    };
    runLoop(scene);

    ASSERT_GT(seen.size(), std::size(steps));
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        const Seen& next = seen[i + 1];
        SCOPED_TRACE(step.what);
        EXPECT_EQ(next.pressed[step.button], step.pressed);
        EXPECT_EQ(next.held[step.button], step.held);
        EXPECT_EQ(next.released[step.button], step.released);
        EXPECT_DOUBLE_EQ(next.scrollY, step.scrollY);
        EXPECT_EQ(next.cursor, step.cursor);
        EXPECT_EQ(next.cursorStep, step.cursorStep);
        for (int b = 0; b < 3; ++b) {
            if (b == step.button) continue;
            EXPECT_FALSE(next.pressed[b]) << "button " << b;
            EXPECT_FALSE(next.released[b]) << "button " << b;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Phases of a frame and the end of the loop

float holdSawFrameTime = -1.0f;   // currentFrame as the hold action saw it
void onHoldW() {
    FrameLoopTest::log.push_back("hold");
    holdSawFrameTime = currentFrame;
}
void onPressW() { FrameLoopTest::log.push_back("press"); }
void onReleaseW() { FrameLoopTest::log.push_back("release"); }

TEST_F(FrameLoopTest, AKeyRunsItsPressActionInThePollAndItsHoldActionBeforeTheFrameClockMoves) {
    bindKeyPress(GLFW_KEY_W, onPressW);
    bindKeyHold(GLFW_KEY_W, onHoldW);
    bindKeyRelease(GLFW_KEY_W, onReleaseW);
    std::vector<float> updateSawFrameTime;
    ScriptedScene scene;
    scene.log = &log;
    // Each frame moves GLFW's timer on by half a second, so every frame starts at a time of its own.
    scene.steps = {
        [] { lumetra::test::sendKey(GLFW_KEY_W, true); glfwSetTime(glfwGetTime() + 0.5); },
        [] { lumetra::test::sendKey(GLFW_KEY_W, false); glfwSetTime(glfwGetTime() + 0.5); },
        [] { glfwSetTime(glfwGetTime() + 0.5); },
    };
    scene.onUpdate = [&updateSawFrameTime] { updateSawFrameTime.push_back(currentFrame); };
    const int frames = runLoop(scene);

    EXPECT_EQ(frames, 4) << "three steps, then the frame whose update asks to quit ends the loop";
    const std::vector<std::string> expected = {
        "update", "lateUpdate", "draw", "press",             // frame 0: the press arrives in its end's poll
        "hold", "update", "lateUpdate", "draw", "release",   // frame 1: held from its start
        "update", "lateUpdate", "draw",                      // frame 2: released
        "update", "lateUpdate", "draw",                      // frame 3: asks to quit
    };
    EXPECT_EQ(log, expected);
    ASSERT_GE(updateSawFrameTime.size(), 2u);
    EXPECT_EQ(holdSawFrameTime, updateSawFrameTime[0]) << "the hold action runs before the clock reads frame 1's start";
    EXPECT_NE(updateSawFrameTime[1], updateSawFrameTime[0]);
}

TEST_F(FrameLoopTest, AQuitRequestEndsTheLoopLikeAClose) {
    ASSERT_TRUE(windowIsOpen());
    requestQuit();
    EXPECT_FALSE(windowIsOpen()) << "the window's close flag is still down";
    cancelQuit();
    EXPECT_TRUE(windowIsOpen());

    ScriptedScene scene;
    scene.steps = {[] {}, [] {}};
    EXPECT_EQ(runLoop(scene), 3) << "the frame that asked finishes, no other starts";
    EXPECT_FALSE(glfwWindowShouldClose(window)) << "ended by the request alone";
}

}  // namespace
