// Test support for the explorer: one engine start per test program with main's shared resources, a fresh scene per
// test, frames run through the real frame loop on a set timer, input delivered through the GLFW callbacks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lumetra.h"
#include "title.h"

// Starts the engine once and loads what main loads before it builds the scene.
class ExplorerEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
};

// A fresh explorer: the module-level state back at its program-start values, then the scene constructed.
class ExplorerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of the real loop: beginFrame, renderFrame, endFrame. The GLFW timer is set just before beginFrame so
    // that its frame clock measures a frame time of dt: never less, and more only by the moments that pass between
    // setting the timer and beginFrame reading it (tests that need the exact value read deltaTime).
    // Input delivered before it arrives as the event poll of the previous frame's end would deliver it.
    void frame(float dt = 1.0f / 60.0f);
    void frames(int n, float dt = 1.0f / 60.0f);

    // Input events, delivered through the callbacks the engine registered with GLFW, as the event poll runs them.
    void moveCursor(float x, float y);
    void pressMouse(int button);
    void releaseMouse(int button);
    void pressKey(int key);
    void releaseKey(int key);
    void scrollWheel(double dy);
    // The framebuffer's size as a resize of the window reports it (0 by 0 for a minimised one); the window itself
    // keeps its size.
    void resizeFramebuffer(int width, int height);
    // A left click at (x, y): the move and the press seen by the next frame, the release by the frame after.
    void click(float x, float y);

    // Index into planets of the body with this name, -1 if none.
    int indexOf(const std::string& name) const;
    // Window pixel of a body's centre as the scene projects it; false when it is behind the camera.
    bool screenPosition(const std::string& name, vec2& pixel) const;

    // One more frame of the real loop, as frame(dt), and what it drew: its back buffer, read just before endFrame
    // swaps it away; row 0 at the top; RGB bytes.
    std::vector<unsigned char> readNextFrame(float dt = 1.0f / 60.0f);
    vec4 pixelAt(const std::vector<unsigned char>& image, int x, int y) const;
    // In one more frame, the pixel at each named body's centre has about the given colour (within 0.15 per channel).
    struct BodyColour {
        const char* name;
        vec3 colour;
    };
    void expectBodyColours(const std::vector<BodyColour>& bodies);
    // Saves the frame last read back as a PNG into LUMETRA_SCREENSHOT_DIR when that variable is set.
    void screenshot(const std::string& name) const;

    std::unique_ptr<Title> title;

private:
    void beginAndRender(float dt);   // the timer set for dt, then beginFrame and renderFrame
    std::vector<unsigned char> lastImage;
};
