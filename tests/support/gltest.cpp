// GL test support: the engine's one start per test binary, off-screen targets, pixel read-back and PNG output.
// The window is multisampled: it is resolved into a single-sample framebuffer with a blit before reading.
#include "gltest.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace lumetra::test {

namespace {
std::vector<std::string> startup;   // console lines of initEngine
bool started = false;               // initEngine has run
StartState afterStart;              // GL switches right after initEngine
}  // namespace

// Runs initEngine at most once per process, capturing its stdout so the text can be echoed back to
// the console and also kept, split into lines, for startupLines. The GL switches are read right
// after the start, before anything here changes them, so stateAfterStart reports the engine's own
// settings.
void startEngine() {
    if (started) return;
    started = true;
    testing::internal::CaptureStdout();
    initEngine("Lumetra", 800, 800);
    const std::string text = testing::internal::GetCapturedStdout();
    std::cout << text << std::flush;
    startup = lines(text);
    afterStart.depthTest = glIsEnabled(GL_DEPTH_TEST);
    afterStart.cullFace = glIsEnabled(GL_CULL_FACE);
    afterStart.blend = glIsEnabled(GL_BLEND);
    afterStart.multisample = glIsEnabled(GL_MULTISAMPLE);
    glGetIntegerv(GL_CULL_FACE_MODE, &afterStart.cullFaceMode);
    glGetIntegerv(GL_BLEND_SRC_RGB, &afterStart.blendSrcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &afterStart.blendDstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &afterStart.blendSrcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &afterStart.blendDstAlpha);
    // Culling is switched off only after the snapshot, so afterStart still holds the engine's
    // setting while tests draw with culling off.
    glDisable(GL_CULL_FACE);
}

const StartState& stateAfterStart() { return afterStart; }

const std::vector<std::string>& startupLines() { return startup; }

// Resets all three mouse buttons' held, pressed and released flags, the cursor, the scroll, a key
// table of 348 entries and the three key action lists.
void clearInput() {
    for (int b = 0; b < 3; ++b) mouseHeld[b] = mousePressed[b] = mouseReleased[b] = false;
    cursorPos = lastCursorPos = vec2(0.0f);
    smoothScroll = dvec2(0.0);
    keys.assign(348, false);
    keyPressActions.clear();
    keyReleaseActions.clear();
    keyHoldActions.clear();
}

// Splits on newlines with getline, so a trailing newline adds no empty entry: "a\nb\n" gives {"a",
// "b"}, and empty text gives an empty vector.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) result.push_back(line);
    return result;
}

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a) << ")";
}

// Every channel, alpha included, must lie within the tolerance; the bytes are widened to int so
// the difference cannot wrap.
bool near(const Pixel& p, const Pixel& q, int tolerance) {
    return std::abs(int(p.r) - int(q.r)) <= tolerance && std::abs(int(p.g) - int(q.g)) <= tolerance &&
           std::abs(int(p.b) - int(q.b)) <= tolerance && std::abs(int(p.a) - int(q.a)) <= tolerance;
}

Pixel Pixels::at(int x, int y) const {
    // Rows are stored bottom-up as glReadPixels returns them, four bytes per pixel: at width 800,
    // pixel (3, 2) starts at byte (2 * 800 + 3) * 4 = 6412.
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return Pixel{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Flips the row index, so yFromTop 0 reads row height - 1.
Pixel Pixels::atTop(int x, int yFromTop) const { return at(x, height - 1 - yFromTop); }

void Target::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
}

Pixels Target::read() const { return readFramebuffer(framebuffer, width, height); }

// Leaves the new framebuffer bound and the viewport set to its size, with its RGBA8 colour texture
// cleared to transparent black.
Target makeTarget(int width, int height) {
    Target t;
    t.width = width;
    t.height = height;
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glGenTextures(1, &t.texture);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    return t;
}

Pixels readFramebuffer(GLuint framebuffer, int width, int height) {
    Pixels p;
    p.width = width;
    p.height = height;
    p.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // A pack alignment of 1 writes rows with no padding, matching the width * 4 stride that at()
    // uses.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    return p;
}

Pixels readWindow() {
    const int w = screenWidth, h = screenHeight;
    // Kept across calls and remade only when the window size changes; blitting the multisampled
    // back buffer into it resolves the samples so they can be read.
    static Target resolved;
    if (resolved.width != w || resolved.height != h) resolved = makeTarget(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved.framebuffer);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    Pixels p = readFramebuffer(resolved.framebuffer, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return p;
}

Pixels readTexture(GLuint texture) {
    const ivec2 size = textureSize(texture, GL_TEXTURE_2D);
    const std::vector<vec4> texels = readTexturePixels(texture);
    Pixels p;
    p.width = size.x;
    p.height = size.y;
    for (const vec4& t : texels) {
        // Each float channel becomes a byte by rounding c * 255, so 0.5 gives 128.
        for (int c = 0; c < 4; ++c) p.rgba.push_back(static_cast<uint8_t>(std::lround(t[c] * 255.0f)));
    }
    return p;
}

// GL rows run bottom-up while PNG rows run top-down, so row y is copied to row height - 1 - y
// before writing; returns whether stbi_write_png reported success.
bool savePng(const std::string& path, const Pixels& pixels) {
    std::vector<uint8_t> topDown(pixels.rgba.size());
    const size_t row = static_cast<size_t>(pixels.width) * 4;
    for (int y = 0; y < pixels.height; ++y) {
        std::copy(pixels.rgba.begin() + static_cast<long>(y * row), pixels.rgba.begin() + static_cast<long>((y + 1) * row),
                  topDown.begin() + static_cast<long>((pixels.height - 1 - y) * row));
    }
    return stbi_write_png(path.c_str(), pixels.width, pixels.height, 4, topDown.data(), static_cast<int>(row)) != 0;
}

}  // namespace lumetra::test
