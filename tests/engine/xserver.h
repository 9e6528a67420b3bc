// Input through the X server as a user gives it: events sent to the engine's window on GLFW's own connection, so
// that the next glfwPollEvents runs the engine's callbacks with them.
#pragma once

namespace lumetra::test {

// Each call sends one event and waits for the server's round trip: the event then sits in the connection's queue
// and the next event poll (the one at the end of the current frame) delivers it. Positions are window pixels.
void sendButton(int glfwButton, bool press, int x, int y);   // left, right or middle
void sendScrollNotch(bool up, int x, int y);                  // one wheel step, +1 or -1 in y
void sendCursorMove(int x, int y);
void sendKey(int glfwLetterKey, bool press);                  // GLFW_KEY_A to GLFW_KEY_Z

// Moves the server's pointer to the screen's bottom-right corner, outside the window (800 by 800 at the top left of
// the test display): other test programs' windows opening and closing on the shared display then send this window
// no enter event, which would carry the pointer's position into cursorPos.
void parkPointer();

}  // namespace lumetra::test
