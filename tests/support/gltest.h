// GL test support: starts the engine once per test binary and reads drawings back as 8-bit RGBA pixels.
// Off-screen targets are single-sample, so what is read back has no multisample blending of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lumetra.h"

namespace lumetra::test {

// Starts the engine the first time it is called, as main does: initEngine("Lumetra", 800, 800), then face culling
// off. Later calls do nothing.
void startEngine();
// Everything the engine printed while it started, line by line.
const std::vector<std::string>& startupLines();
// The GL switches as initEngine left them, before culling was switched off.
struct StartState {
    bool depthTest = false, cullFace = false, blend = false, multisample = false;
    GLint cullFaceMode = 0, blendSrcRgb = 0, blendDstRgb = 0, blendSrcAlpha = 0, blendDstAlpha = 0;
};
const StartState& stateAfterStart();

// Input back at its start: no button or key down and no edges, cursor at (0, 0), no scroll, no key bindings.
void clearInput();

// Splits captured console output into its lines (without the newlines).
std::vector<std::string> lines(const std::string& text);

// One RGBA pixel as read back.
struct Pixel {
    uint8_t r, g, b, a;
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
std::ostream& operator<<(std::ostream& out, const Pixel& p);
// True when every channel is within tolerance of the other pixel.
bool near(const Pixel& p, const Pixel& q, int tolerance);

// Pixels of a read-back, row 0 at the bottom as GL counts them.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    Pixel at(int x, int y) const;             // x from the left, y from the bottom
    Pixel atTop(int x, int yFromTop) const;   // y from the top, as window pixels count
};

// A single-sample RGBA colour target of its own size, cleared to (0, 0, 0, 0) and bound with its viewport.
struct Target {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    void bind() const;   // bind it as the draw and read framebuffer, viewport to its size
    Pixels read() const;
};
Target makeTarget(int width, int height);

// Reads a region of the framebuffer bound for reading.
Pixels readFramebuffer(GLuint framebuffer, int width, int height);
// Resolves the multisampled window (the default framebuffer's back buffer) into a single-sample target, reads it.
Pixels readWindow();
// Texels of a 2D texture as 8-bit RGBA (0..255 rounded from the floats readTexturePixels gives).
Pixels readTexture(GLuint texture);

// Writes a PNG, top row first as image viewers expect; true on success.
bool savePng(const std::string& path, const Pixels& pixels);

}  // namespace lumetra::test
