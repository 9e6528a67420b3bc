// Window, input and frame timing: GLFW start-up, the input callbacks and the per-frame clock and edges.
// The callbacks run only inside the event poll at the end of a frame; the next frame reads what they wrote.
#include "window.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "logline.h"
#include "lumetramodes.h"

// Window and frame clock
GLFWwindow* window = nullptr;   // the one window
int screenWidth = 800;          // framebuffer size, changed by framebuffer-size events only
int screenHeight = 800;
float currentFrame = 0.0f;      // timer at this frame's start
float lastFrame = 0.0f;         // timer at the previous frame's start
float deltaTime = 0.0f;         // seconds between the two
float frameRate = 0.0f;         // 1 / deltaTime
float fps = 0.0f;               // frames of the last counted second
int frameCount = 0;             // frames since the last "FPS: " line
int lastSecond = 0;             // whole second of the last "FPS: " line

// Mouse
void* mouseOwner = nullptr;                          // claim of the current frame
bool mouseHeld[3] = {false, false, false};           // left, right, middle down
bool mousePressed[3] = {false, false, false};        // went down during the last poll
bool mouseReleased[3] = {false, false, false};       // went up during the last poll
vec2 cursorPos(0.0f, 0.0f);                          // window pixels, y downward
vec2 lastCursorPos(0.0f, 0.0f);                      // before the latest move
dvec2 smoothScroll(0.0, 0.0);                        // decaying scroll sum
double scrollDecay = 0.75;                           // per-frame factor of smoothScroll

// Keyboard
std::vector<bool> keys(348, false);                  // down state by key code
std::map<int, void (*)()> keyPressActions;           // run on press and repeat
std::map<int, void (*)()> keyReleaseActions;         // run on release
std::map<int, void (*)()> keyHoldActions;            // run each frame while down
bool quitRequested = false;                          // ends the frame loop
bool printMouseEvents = true;                        // mouse-button lines on
bool printKeyEvents = false;                         // key lines off
bool typingEnabled = false;                          // typed text off
std::string typedText;                               // collected key names

namespace {
void pauseAfterFailure() { std::this_thread::sleep_for(std::chrono::milliseconds(5000)); }
}  // namespace

int createWindow(std::string title, int width, int height) {
    glfwInit();   // a failed start shows up as a failed window creation
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_SAMPLES, 4);
    window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (window == nullptr) {
        logLine("Failed to create GLFW window");
        pauseAfterFailure();
        glfwTerminate();
        return -1;
    }
    glfwMakeContextCurrent(window);
    glfwSetFramebufferSizeCallback(window, onFramebufferSize);
    initMouse(window);
    initKeys(window);
    glfwSetErrorCallback(onGlfwError);
    if (gladLoadGL(glfwGetProcAddress) == 0) {
        logLine("Failed to initialize GLAD");
        pauseAfterFailure();
        return -1;
    }
    return 0;
}

int initMouse(GLFWwindow* w) {
    glfwSetCursorPosCallback(w, onCursorPos);
    glfwSetMouseButtonCallback(w, onMouseButton);
    glfwSetScrollCallback(w, onScroll);
    return 0;
}

int initKeys(GLFWwindow* w) {
    glfwSetKeyCallback(w, onKey);
    return 0;
}

void onGlfwError(int code, const char* description) { logLine("GLFW error (", code, "): ", description); }

void onFramebufferSize(GLFWwindow*, int width, int height) {
    screenWidth = width;
    screenHeight = height;
    if (postProcessing) resizePostBuffers(width, height);
}

void onCursorPos(GLFWwindow*, double x, double y) {
    lastCursorPos = cursorPos;
    cursorPos = vec2(static_cast<float>(x), static_cast<float>(y));
}

void onScroll(GLFWwindow*, double xOffset, double yOffset) {
    smoothScroll.x += xOffset;
    smoothScroll.y += yOffset;
}

//  poll during frame N end            frame N+1 sees: mousePressed  mouseHeld  mouseReleased
//  press (button was up)                               true          true       false
//  press (button already held)                         false         true       false
//  release                                             false         false      true
//  press and release in one poll                       false         false      true
//  (nothing)                                           false         unchanged  false
void onMouseButton(GLFWwindow*, int button, int action, int) {
    if (button < 0 || button > 2) return;
    static const char* const names[3] = {"Left", "Right", "Middle"};
    if (action == GLFW_PRESS) {
        if (printMouseEvents) {
            if (button == 2) logLine("Middle mouse pressed");
            else logLine(names[button], " mouse pressed (", cursorPos.x, ", ", cursorPos.y, ")");
        }
        mousePressed[button] = !mouseHeld[button];
        mouseHeld[button] = true;
    } else {
        if (printMouseEvents) {
            if (button == 2) logLine("Middle mouse released");
            else logLine(names[button], " mouse released (", cursorPos.x, ", ", cursorPos.y, ")");
        }
        mousePressed[button] = false;
        mouseHeld[button] = false;
        mouseReleased[button] = true;
    }
}

namespace {
std::string keyName(int key, int scancode) {
    const char* name = glfwGetKeyName(key, scancode);
    return name != nullptr ? std::string(name) : std::string();
}
}  // namespace

void onKey(GLFWwindow*, int key, int scancode, int action, int) {
    if (key == GLFW_KEY_UNKNOWN || key < 0) return;
    while (static_cast<size_t>(key) >= keys.size()) keys.push_back(false);
    if (printKeyEvents && action != GLFW_REPEAT) {
        const char* word = action == GLFW_PRESS ? " pressed " : action == GLFW_RELEASE ? " released " : " (has unkown action) ";
        logLine("Key ", key, word, keyName(key, scancode));
    }
    const bool down = action == GLFW_PRESS || action == GLFW_REPEAT;
    if (down && typingEnabled) {
        if (key == GLFW_KEY_BACKSPACE) {
            if (!typedText.empty()) typedText.pop_back();
        } else {
            typedText += keyName(key, scancode);
        }
    }
    keys[key] = down;
    if (down) {
        auto it = keyPressActions.find(key);
        if (it != keyPressActions.end()) it->second();
    } else {
        auto it = keyReleaseActions.find(key);
        if (it != keyReleaseActions.end()) it->second();
    }
}

void runKeyHoldActions() {
    for (const auto& [key, action] : keyHoldActions) {
        if (key >= 0 && static_cast<size_t>(key) < keys.size() && keys[key]) action();
    }
}

void updateFrameTime() {
    lastFrame = currentFrame;
    currentFrame = static_cast<float>(glfwGetTime());
    deltaTime = currentFrame - lastFrame;
    mouseOwner = nullptr;
    frameRate = static_cast<float>(1.0 / static_cast<double>(deltaTime));
}

void resetMouseFrameState() {
    for (int b = 0; b < 3; ++b) {
        mousePressed[b] = false;
        mouseReleased[b] = false;
    }
    lastCursorPos = cursorPos;
    smoothScroll.y *= scrollDecay;
    smoothScroll.x *= scrollDecay;
}

namespace {
// The timer's whole second as an int. glfwSetTime takes times up to about 1.8e10 s, past what an int holds: such a
// second stays at the largest int (no further "FPS: " lines) rather than being converted out of range.
int wholeSecond(double time) {
    const double second = std::floor(time);
    if (!(second < static_cast<double>(std::numeric_limits<int>::max()))) return std::numeric_limits<int>::max();
    if (!(second > static_cast<double>(std::numeric_limits<int>::min()))) return std::numeric_limits<int>::min();
    return static_cast<int>(second);
}
}  // namespace

void presentFrame() {
    frameCount += 1;
    if (wholeSecond(glfwGetTime()) != lastSecond) {
        lastSecond = wholeSecond(glfwGetTime());
        fps = static_cast<float>(frameCount);
        logLine("FPS: ", fps);
        frameCount = 0;
    }
    glfwSwapBuffers(window);
    resetMouseFrameState();
    glfwPollEvents();
}

bool windowIsOpen() { return !(glfwWindowShouldClose(window) || quitRequested); }
void closeWindow() { glfwSetWindowShouldClose(window, GLFW_TRUE); }
void requestQuit() { quitRequested = true; }
void cancelQuit() { quitRequested = false; }
bool isCursorCaptured() { return glfwGetInputMode(window, GLFW_CURSOR) == GLFW_CURSOR_DISABLED; }
void captureCursor() { glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED); }
void releaseCursor() { glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_NORMAL); }

void bindKeyHold(int key, void (*action)()) { keyHoldActions.insert({key, action}); }
void bindKeyPress(int key, void (*action)()) { keyPressActions.insert({key, action}); }
void bindKeyRelease(int key, void (*action)()) { keyReleaseActions.insert({key, action}); }
