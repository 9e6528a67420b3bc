// Window, input and frame timing: the one GLFW window, the input callbacks and the globals they write, key bindings,
// the frame clock with its once-a-second "FPS: " line, and presenting a frame. Everything runs on the main thread.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "glheaders.h"

// Window and frame clock
extern GLFWwindow* window;    // the one window, set by createWindow
extern int screenWidth;       // framebuffer width in pixels; written by framebuffer-size events (and clamped by prepareDraw)
extern int screenHeight;      // framebuffer height in pixels; likewise
extern float currentFrame;    // timer value at the start of this frame, seconds since GLFW started
extern float lastFrame;       // currentFrame of the previous frame
extern float deltaTime;       // currentFrame - lastFrame
extern float frameRate;       // 1 / deltaTime
extern float fps;             // frames counted during the last counted second
extern int frameCount;        // frames since the last "FPS: " line
extern int lastSecond;        // whole second of the last "FPS: " line

// Mouse
extern void* mouseOwner;          // whatever claimed the mouse this frame; null at every frame start
extern bool mouseHeld[3];         // button is down; 0 left, 1 right, 2 middle
extern bool mousePressed[3];      // button went down during the last event poll (and was not already held)
extern bool mouseReleased[3];     // button went up during the last event poll
extern vec2 cursorPos;            // cursor in window pixels, origin top left, y downward
extern vec2 lastCursorPos;        // cursorPos before the latest move event; equals cursorPos after each frame end
extern dvec2 smoothScroll;        // accumulated scroll offsets, decayed at every frame end
extern double scrollDecay;        // per-frame factor of smoothScroll (0.75)

// Keyboard
extern std::vector<bool> keys;                           // down state by GLFW key code; grows when a larger code arrives
extern std::map<int, void (*)()> keyPressActions;        // run on press (and on repeat)
extern std::map<int, void (*)()> keyReleaseActions;      // run on release
extern std::map<int, void (*)()> keyHoldActions;         // run every frame while the key is down
extern bool quitRequested;       // ends the frame loop like a window close
extern bool printMouseEvents;    // print a line per press and release of the three buttons (on)
extern bool printKeyEvents;      // print a line per key press and release (off)
extern bool typingEnabled;       // collect typed key names in typedText (off)
extern std::string typedText;    // text collected while typingEnabled is on

// Start-up: GLFW, the window with its 3.3 core context and 4 samples, the callbacks, the GL loader.
// Returns 0, or -1 after printing the failure, pausing 5 seconds.
int createWindow(std::string title, int width, int height);
int initMouse(GLFWwindow* w);
int initKeys(GLFWwindow* w);

// GLFW callbacks; they only write the globals above.
void onGlfwError(int code, const char* description);
void onFramebufferSize(GLFWwindow* w, int width, int height);
void onCursorPos(GLFWwindow* w, double x, double y);
void onScroll(GLFWwindow* w, double xOffset, double yOffset);
void onMouseButton(GLFWwindow* w, int button, int action, int mods);
void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);

// Per frame: hold actions and clock at the start, presentFrame at the end.
void runKeyHoldActions();
void updateFrameTime();
void presentFrame();
void resetMouseFrameState();

bool windowIsOpen();
void closeWindow();
void requestQuit();
void cancelQuit();
bool isCursorCaptured();
void captureCursor();
void releaseCursor();

// Bind an action to a GLFW key code; a key that already has a binding in that map keeps its first one.
void bindKeyHold(int key, void (*action)());
void bindKeyPress(int key, void (*action)());
void bindKeyRelease(int key, void (*action)());
