// Input through the X server for tests, built on Xlib in a file of its own: its macros (None, True, Status ...) stay out of tests.
// Events go to the window through GLFW's own display connection and carry increasing times, as the server's would.
#include "xserver.h"

#include "lumetra.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

// GLFW's X11 access, declared as its native header does; that header would also need the RandR headers.
extern "C" Display* glfwGetX11Display(void);
extern "C" Window glfwGetX11Window(GLFWwindow* window);

namespace lumetra::test {

namespace {

Time nextTime() {
    static Time time = 1000;   // the server never sends 0; GLFW drops a key press whose time does not increase
    return time += 10;
}

XEvent baseEvent(int type, int x, int y) {
    Display* display = glfwGetX11Display();
    XEvent e{};
    e.xany.type = type;
    e.xany.display = display;
    e.xany.window = glfwGetX11Window(window);
    e.xany.send_event = True;
    // The pointer, button and key events share these fields in the same places.
    e.xbutton.root = DefaultRootWindow(display);
    e.xbutton.subwindow = 0;
    e.xbutton.time = nextTime();
    e.xbutton.x = e.xbutton.x_root = x;
    e.xbutton.y = e.xbutton.y_root = y;
    e.xbutton.same_screen = True;
    return e;
}

void send(XEvent& e, long mask) {
    Display* display = glfwGetX11Display();
    XSendEvent(display, e.xany.window, False, mask, &e);
    XSync(display, False);   // the reply comes after the event, so the event is queued when this returns
}

unsigned xButton(int glfwButton) {
    switch (glfwButton) {
        case GLFW_MOUSE_BUTTON_LEFT: return Button1;
        case GLFW_MOUSE_BUTTON_MIDDLE: return Button2;
        default: return Button3;
    }
}

}  // namespace

void sendButton(int glfwButton, bool press, int x, int y) {
    XEvent e = baseEvent(press ? ButtonPress : ButtonRelease, x, y);
    e.xbutton.button = xButton(glfwButton);
    send(e, press ? ButtonPressMask : ButtonReleaseMask);
}

void sendScrollNotch(bool up, int x, int y) {
    XEvent e = baseEvent(ButtonPress, x, y);
    e.xbutton.button = up ? Button4 : Button5;
    send(e, ButtonPressMask);
}

void sendCursorMove(int x, int y) {
    XEvent e = baseEvent(MotionNotify, x, y);
    e.xmotion.is_hint = NotifyNormal;
    send(e, PointerMotionMask);
}

void sendKey(int glfwLetterKey, bool press) {
    XEvent e = baseEvent(press ? KeyPress : KeyRelease, 10, 10);
    e.xkey.keycode = XKeysymToKeycode(glfwGetX11Display(), XK_a + (glfwLetterKey - GLFW_KEY_A));
    send(e, press ? KeyPressMask : KeyReleaseMask);
}

void parkPointer() {
    Display* display = glfwGetX11Display();
    const int screen = DefaultScreen(display);
    XWarpPointer(display, 0, RootWindow(display, screen), 0, 0, 0, 0, DisplayWidth(display, screen) - 1,
                 DisplayHeight(display, screen) - 1);
    XSync(display, False);
}

}  // namespace lumetra::test
