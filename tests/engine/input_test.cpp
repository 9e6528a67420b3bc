// Input callbacks driven with synthetic events: one-frame mouse edges, scroll decay, cursor steps and key bindings.
// A frame end is resetMouseFrameState, exactly what presentFrame runs just before the next event poll.
#include <gtest/gtest.h>

#include "lumetra.h"
#include "gltest.h"

namespace {

using lumetra::test::lines;

// SetUp clears all input state through clearInput, empties the call log and silences mouse
// printing. TearDown turns mouse printing back on.
struct InputTest : testing::Test {
    void SetUp() override {
        lumetra::test::clearInput();
        calls.clear();
        printMouseEvents = false;
    }
    void TearDown() override { printMouseEvents = true; }
    static void frameEnd() { resetMouseFrameState(); }
    // Static because the record functions below are plain function pointers with no captures, so
    // they can only reach shared state.
    static std::vector<std::string> calls;
};
std::vector<std::string> InputTest::calls;

// What frame N+1 sees after events arrive in the poll at the end of frame N.
struct MouseCase {
    const char* what;
    std::vector<int> actions;   // GLFW_PRESS or GLFW_RELEASE, in arrival order, on the left button
    // The left button's held state from earlier frames, written directly before the events arrive.
    bool heldBefore;
    // The expected edges and held state after the poll and before the frame end.
    bool pressed, held, released;
};
// Worked case: with the button held, a release sets released and clears held, and the following
// press sets pressed and held again. All three flags end up true for that frame.
const MouseCase mouseCases[] = {
    {"press from rest sets the edge", {GLFW_PRESS}, false, true, true, false},
    {"press while already held sets no edge", {GLFW_PRESS}, true, false, true, false},
    {"release sets the released edge", {GLFW_RELEASE}, true, false, false, true},
    {"press and release in one poll leave only the release", {GLFW_PRESS, GLFW_RELEASE}, false, false, false, true},
    {"release then press in one poll leave both edges", {GLFW_RELEASE, GLFW_PRESS}, true,
     true, true, true},
};

TEST_F(InputTest, MouseEdgesLastOneFrame) {
    for (const MouseCase& c : mouseCases) {
        SCOPED_TRACE(c.what);
        // Several cases run inside one test, so the state is reset by hand before each one.
        SetUp();
        mouseHeld[0] = c.heldBefore;
        // The callbacks are called without a window; only the button, the action and the state
        // arrays matter here.
        for (int action : c.actions) onMouseButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, action, 0);
        EXPECT_EQ(mousePressed[0], c.pressed);
        EXPECT_EQ(mouseHeld[0], c.held);
        EXPECT_EQ(mouseReleased[0], c.released);
        // After the frame end the one-frame edges must be clear, while held carries on.
        frameEnd();
        EXPECT_FALSE(mousePressed[0]);
        EXPECT_FALSE(mouseReleased[0]);
        EXPECT_EQ(mouseHeld[0], c.held) << "held state persists until the release arrives";
    }
}

TEST_F(InputTest, ButtonsAboveMiddleAreIgnoredAndOthersAreSeparate) {
    // Button 3 is out of range and must leave all three buttons' flags untouched.
    onMouseButton(nullptr, 3, GLFW_PRESS, 0);
    onMouseButton(nullptr, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    EXPECT_FALSE(mousePressed[0]);
    EXPECT_TRUE(mousePressed[1]);
    EXPECT_FALSE(mousePressed[2]);
    onMouseButton(nullptr, GLFW_MOUSE_BUTTON_MIDDLE, 7, 0);   // any action other than press is a release
    EXPECT_TRUE(mouseReleased[2]);
}

TEST_F(InputTest, MouseLinesUseTheCursorInDefaultFloatFormat) {
    printMouseEvents = true;
    // The cursor is set before capturing, so the left and right lines report this position in
    // default float format.
    onCursorPos(nullptr, 412.0, 97.5);
    testing::internal::CaptureStdout();
    onMouseButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0);
    onMouseButton(nullptr, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0);
    onMouseButton(nullptr, GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, 0);
    onMouseButton(nullptr, GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, 0);
    onMouseButton(nullptr, GLFW_MOUSE_BUTTON_MIDDLE, GLFW_PRESS, 0);
    onMouseButton(nullptr, GLFW_MOUSE_BUTTON_MIDDLE, GLFW_RELEASE, 0);
    // Button 4 prints nothing: the expected output has six lines, and the middle button's lines
    // carry no position.
    onMouseButton(nullptr, 4, GLFW_PRESS, 0);
    const std::vector<std::string> expected = {
        "Left mouse pressed (412, 97.5)",  "Left mouse released (412, 97.5)", "Right mouse pressed (412, 97.5)",
        "Right mouse released (412, 97.5)", "Middle mouse pressed",            "Middle mouse released",
    };
    EXPECT_EQ(lines(testing::internal::GetCapturedStdout()), expected);
}

TEST_F(InputTest, ScrollDecaysByThreeQuartersPerFrame) {
    // The scroll offset is added at once and is visible before any frame end.
    onScroll(nullptr, 0.0, 1.0);
    EXPECT_DOUBLE_EQ(smoothScroll.y, 1.0);   // seen by the next frame
    // Each frame end multiplies by 0.75: 1 → 0.75 → 0.5625 → 0.421875.
    const double expected[] = {0.75, 0.5625, 0.421875};
    for (double e : expected) {
        frameEnd();
        EXPECT_DOUBLE_EQ(smoothScroll.y, e);
    }
    onScroll(nullptr, 2.0, 1.0);   // a new notch adds to what is left
    // 0.421875 left over plus the new notch of 1 gives 1.421875. The x axis decays the same way, 2
    // * 0.75 = 1.5.
    EXPECT_DOUBLE_EQ(smoothScroll.y, 1.421875);
    EXPECT_DOUBLE_EQ(smoothScroll.x, 2.0);
    frameEnd();
    EXPECT_DOUBLE_EQ(smoothScroll.x, 1.5);
}

TEST_F(InputTest, CursorStepIsTheLastMoveOnlyAndZeroAfterAQuietFrame) {
    onCursorPos(nullptr, 10.0, 20.0);
    // From the cleared state at the origin, one move to (10, 20) is the whole step.
    EXPECT_EQ(cursorPos - lastCursorPos, vec2(10.0f, 20.0f)) << "one move: the whole step since the frame end";
    frameEnd();
    onCursorPos(nullptr, 15.0, 20.0);
    onCursorPos(nullptr, 18.0, 24.0);
    // lastCursorPos follows each move, so after moves to (15, 20) and (18, 24) the step is (3, 4)
    // and not (8, 4).
    EXPECT_EQ(cursorPos - lastCursorPos, vec2(3.0f, 4.0f)) << "several moves: the last one's step";
    frameEnd();
    // The frame end catches lastCursorPos up with the cursor, so a frame with no moves sees a zero
    // step.
    EXPECT_EQ(cursorPos - lastCursorPos, vec2(0.0f));
}

TEST_F(InputTest, KeyStateGrowsForLargeCodesAndIgnoresUnknownKeys) {
    onKey(nullptr, GLFW_KEY_UNKNOWN, 0, GLFW_PRESS, 0);
    onKey(nullptr, -7, 0, GLFW_PRESS, 0);   // no other negative code exists; it must not index the table either
    // After clearInput the table has 348 entries, and the two ignored codes must not have grown
    // it.
    EXPECT_EQ(keys.size(), 348u);
    // GLFW_KEY_MENU is 348, one past the table, so the press grows the table to 349 entries.
    onKey(nullptr, GLFW_KEY_MENU, 0, GLFW_PRESS, 0);
    ASSERT_EQ(keys.size(), 349u);
    EXPECT_TRUE(keys[GLFW_KEY_MENU]);
    onKey(nullptr, GLFW_KEY_A, 0, GLFW_REPEAT, 0);
    EXPECT_TRUE(keys[GLFW_KEY_A]) << "a repeat counts as down";
    onKey(nullptr, GLFW_KEY_A, 0, GLFW_RELEASE, 0);
    EXPECT_FALSE(keys[GLFW_KEY_A]);
}

// Each recorder logs a fixed name, so the order of calls can be compared as strings.
void recordW() { InputTest::calls.push_back("W"); }
void recordA() { InputTest::calls.push_back("A"); }
void recordOther() { InputTest::calls.push_back("other"); }
void recordRelease() { InputTest::calls.push_back("release"); }

TEST_F(InputTest, HoldActionsRunEachFrameInKeyOrderWhileDown) {
    bindKeyHold(GLFW_KEY_W, recordW);
    bindKeyHold(GLFW_KEY_A, recordA);
    // No key is down yet, so binding alone runs nothing.
    runKeyHoldActions();
    EXPECT_TRUE(calls.empty());
    onKey(nullptr, GLFW_KEY_W, 0, GLFW_PRESS, 0);
    onKey(nullptr, GLFW_KEY_A, 0, GLFW_PRESS, 0);
    runKeyHoldActions();
    runKeyHoldActions();
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "W", "A", "W"})) << "A (65) comes before W (87)";
    calls.clear();
    onKey(nullptr, GLFW_KEY_A, 0, GLFW_RELEASE, 0);
    // Once A is released, only W's action runs.
    runKeyHoldActions();
    EXPECT_EQ(calls, (std::vector<std::string>{"W"}));
}

TEST_F(InputTest, HoldBindingBeyondTheKeyTableCountsAsUp) {
    // Key 1000 lies beyond the key table, and running the hold actions must neither run its action
    // nor fail.
    bindKeyHold(1000, recordW);
    runKeyHoldActions();
    EXPECT_TRUE(calls.empty());
}

TEST_F(InputTest, BindingAKeyTwiceKeepsTheFirstActionForEveryKindOfBinding) {
    struct Case {
        const char* what;
        // All three binders share this signature, so one table of cases drives them.
        void (*bind)(int, void (*)());
        std::vector<int> actions;   // key events on E, in arrival order
        bool runHold;               // then one frame start's hold actions
    };
    const Case cases[] = {
        {"press", bindKeyPress, {GLFW_PRESS}, false},
        {"release", bindKeyRelease, {GLFW_PRESS, GLFW_RELEASE}, false},
        {"hold", bindKeyHold, {GLFW_PRESS}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.bind(GLFW_KEY_E, recordW);
        // The second binding of E must be ignored; only the first action ("W") may run.
        c.bind(GLFW_KEY_E, recordOther);
        for (int action : c.actions) onKey(nullptr, GLFW_KEY_E, 0, action, 0);
        // Hold actions run only when a frame runs them, not from the key event itself.
        if (c.runHold) runKeyHoldActions();
        EXPECT_EQ(calls, (std::vector<std::string>{"W"}));
    }
}

TEST_F(InputTest, RepeatsRerunThePressActionAndReleaseRunsItsOwn) {
    bindKeyPress(GLFW_KEY_Q, recordW);
    bindKeyRelease(GLFW_KEY_Q, recordRelease);
    onKey(nullptr, GLFW_KEY_Q, 0, GLFW_PRESS, 0);
    onKey(nullptr, GLFW_KEY_Q, 0, GLFW_REPEAT, 0);
    onKey(nullptr, GLFW_KEY_Q, 0, GLFW_REPEAT, 0);
    onKey(nullptr, GLFW_KEY_Q, 0, GLFW_RELEASE, 0);
    // The press and each repeat run the press action, and the release runs its own action once.
    EXPECT_EQ(calls, (std::vector<std::string>{"W", "W", "W", "release"}));
}

// No GLFW here, so no key has a printable name: the lines end with the word and its blank, and typing appends nothing.
TEST_F(InputTest, KeyLinesNameTheActionAndRepeatsPrintNothing) {
    printKeyEvents = true;
    testing::internal::CaptureStdout();
    onKey(nullptr, GLFW_KEY_A, 0, GLFW_PRESS, 0);
    onKey(nullptr, GLFW_KEY_A, 0, GLFW_REPEAT, 0);
    onKey(nullptr, GLFW_KEY_A, 0, GLFW_RELEASE, 0);
    // Action 7 is neither press, repeat nor release; it prints its own line.
    onKey(nullptr, GLFW_KEY_A, 0, 7, 0);
    onKey(nullptr, GLFW_KEY_UNKNOWN, 0, GLFW_PRESS, 0);
    printKeyEvents = false;
    // Printing is off again, so this press adds no line.
    onKey(nullptr, GLFW_KEY_B, 0, GLFW_PRESS, 0);
    EXPECT_EQ(lines(testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"Key 65 pressed ", "Key 65 released ", "Key 65 (has unkown action) "}));
    // A's last event had an unknown action, which leaves A up.
    EXPECT_FALSE(keys[GLFW_KEY_A]) << "an unknown action is not down";
}

TEST_F(InputTest, TypingBackspaceDropsOneByteAndStopsAtEmpty) {
    typingEnabled = true;
    // Typing is on, so backspace edits typedText on a press or a repeat.
    typedText = "ab";
    onKey(nullptr, GLFW_KEY_BACKSPACE, 0, GLFW_PRESS, 0);
    EXPECT_EQ(typedText, "a");
    onKey(nullptr, GLFW_KEY_BACKSPACE, 0, GLFW_REPEAT, 0);
    EXPECT_EQ(typedText, "") << "a repeat types too";
    onKey(nullptr, GLFW_KEY_BACKSPACE, 0, GLFW_PRESS, 0);
    onKey(nullptr, GLFW_KEY_BACKSPACE, 0, GLFW_RELEASE, 0);
    // Backspace on empty text leaves it empty, and a release changes nothing.
    EXPECT_EQ(typedText, "");
    typingEnabled = false;
    typedText = "x";
    onKey(nullptr, GLFW_KEY_BACKSPACE, 0, GLFW_PRESS, 0);
    EXPECT_EQ(typedText, "x") << "nothing is collected while typing is off";
    // Cleared so later tests start with no typed text.
    typedText.clear();
}

TEST_F(InputTest, QuitRequestEndsTheLoopConditionUntilCancelled) {
    requestQuit();
    EXPECT_TRUE(quitRequested);
    cancelQuit();
    EXPECT_FALSE(quitRequested);
}

TEST_F(InputTest, FramebufferSizeEventsSetTheScreenSize) {
    // The size the screen has before any resize event, as the test expects it.
    EXPECT_EQ(screenWidth, 800);
    EXPECT_EQ(screenHeight, 800);
    onFramebufferSize(nullptr, 640, 480);
    EXPECT_EQ(screenWidth, 640);
    EXPECT_EQ(screenHeight, 480);
    // Restores 800 by 800 so later tests see the starting size.
    onFramebufferSize(nullptr, 800, 800);
}

}  // namespace
