// Test support for the explorer: one engine start per test program with main's shared resources, a fresh scene per
// test, frames run with a fixed frame time, input set through the input globals, and window pixels read back.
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

    // One frame as the frame loop runs it, with deltaTime fixed: hold actions, update, late update, draw, then the
    // frame end's clearing of the mouse edges and the draw-state reset. Input set before it is seen by it.
    void frame(float dt = 1.0f / 60.0f);
    void frames(int n, float dt = 1.0f / 60.0f);

    // A left click at (x, y) seen by the next frame, released at the frame after.
    void click(float x, float y);
    void moveCursor(float x, float y);   // a cursor move without a step: lastCursorPos follows

    // Index into planets of the body with this name, -1 if none.
    int indexOf(const std::string& name) const;
    // Window pixel of a body's centre as the scene projects it; false when it is behind the camera.
    bool screenPosition(const std::string& name, vec2& pixel) const;

    // The window's back buffer after the last frame, row 0 at the top; RGB bytes.
    std::vector<unsigned char> readWindow() const;
    vec4 pixelAt(const std::vector<unsigned char>& image, int x, int y) const;
    // The pixel at each named body's centre has about the given colour (within 0.15 per channel).
    struct BodyColour {
        const char* name;
        vec3 colour;
    };
    void expectBodyColours(const std::vector<BodyColour>& bodies) const;
    // Saves the last frame as a PNG into LUMETRA_SCREENSHOT_DIR when that variable is set.
    void screenshot(const std::string& name) const;

    std::unique_ptr<Title> title;
};
