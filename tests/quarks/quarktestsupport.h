// Test support for the quark elements: one engine start per test program, input driven through the window
// callbacks frame by frame, and an off-screen target whose pixels are read back after drawing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lumetra.h"

// Starts the engine once (window, built-in resources, the "arial" font) as main does before building a scene.
class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        printMouseEvents = false;
        initEngine("Lumetra quark tests", 800, 800);
        glDisable(GL_CULL_FACE);
        loadFont("res/fonts/Arial.ttf", "arial", 48, 255);
    }
};

// Input as the frame loop delivers it: the edges of one event poll are seen by the next frame's updates.
namespace input {
inline void endFrame() { resetMouseFrameState(); }   // the end of a frame: edges cleared before the next poll
inline void moveTo(float x, float y) { onCursorPos(window, x, y); }
inline void leftDown() { onMouseButton(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0); }
inline void leftUp() { onMouseButton(window, GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0); }
inline void releaseAll() {
    endFrame();
    for (int b = 0; b < 3; ++b) {
        mouseHeld[b] = false;
        mousePressed[b] = false;
        mouseReleased[b] = false;
    }
    smoothScroll = dvec2(0.0);
    mouseOwner = nullptr;
}
}  // namespace input

// An RGBA target of the window's size, bound with its viewport while it lives; pixels are addressed in window
// coordinates (y downward), as interface quarks are placed.
class Capture {
public:
    Capture(int width = 800, int height = 800) : width(width), height(height) {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        clear(vec4(0.0f, 0.0f, 0.0f, 1.0f));
    }
    ~Capture() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        resetDrawState();
    }
    void clear(vec4 c) {
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void bind() {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, width, height);
    }
    // The colour at window pixel (x, y), y growing downward, components 0 to 1.
    vec4 at(int x, int y) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        unsigned char p[4] = {0, 0, 0, 0};
        glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    // The pixels of the window rectangle [left, right) x [top, bottom), read at once; at(x, y) in window pixels.
    struct Region {
        int left, top, right, bottom;
        std::vector<unsigned char> bytes;   // bottom row first, as GL reads them
        vec4 at(int x, int y) const {
            const size_t i = (static_cast<size_t>(bottom - 1 - y) * (right - left) + (x - left)) * 4;
            return vec4(bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]) / 255.0f;
        }
        template <typename Test>
        int count(Test test) const {
            int n = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) n += test(at(x, y)) ? 1 : 0;
            return n;
        }
        // The smallest box [left, right] x [top, bottom] holding every pixel that passes; left > right when none.
        template <typename Test>
        glm::ivec4 bounds(Test test) const {
            glm::ivec4 box(right, bottom, left - 1, top - 1);
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    if (test(at(x, y))) box = glm::ivec4(std::min(box.x, x), std::min(box.y, y), std::max(box.z, x),
                                                    std::max(box.w, y));
            return box;
        }
    };
    Region region(int left, int top, int right, int bottom) {
        Region r{left, top, right, bottom, std::vector<unsigned char>(static_cast<size_t>(right - left) *
                                                                      (bottom - top) * 4)};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glReadPixels(left, height - bottom, right - left, bottom - top, GL_RGBA, GL_UNSIGNED_BYTE, r.bytes.data());
        return r;
    }
    int width;
    int height;

private:
    GLuint framebuffer = 0;
    GLuint texture = 0;
};

// A texture of the given RGBA bytes, sampled nearest, so that what a textured draw shows is known exactly. The caller
// deletes it.
inline GLuint nearestTexture(int width, int height, const unsigned char* rgba) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

// A 1 by 1 texture of one colour. The caller deletes it.
inline GLuint solidTexture(vec4 colour) {
    const unsigned char texel[4] = {
        static_cast<unsigned char>(colour.r * 255.0f + 0.5f), static_cast<unsigned char>(colour.g * 255.0f + 0.5f),
        static_cast<unsigned char>(colour.b * 255.0f + 0.5f), static_cast<unsigned char>(colour.a * 255.0f + 0.5f)};
    return nearestTexture(1, 1, texel);
}

inline ::testing::AssertionResult colourNear(vec4 actual, vec4 expected, float tolerance = 0.02f) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure() << "colour (" << actual.r << ", " << actual.g << ", " << actual.b
                                                 << ", " << actual.a << "), expected (" << expected.r << ", "
                                                 << expected.g << ", " << expected.b << ", " << expected.a << ")";
    return ::testing::AssertionSuccess();
}
