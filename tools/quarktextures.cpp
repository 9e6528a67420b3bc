// Draws the textures that the quark elements open: the button and slider surfaces and the soft disc of particles.
// Run from the repository root (or pass the output folder): quarktextures [res/textures]
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace {

// A small integer hash, so the grain of the surfaces is the same on every run.
float grain(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Button surface: mid grey (style 3 doubles it back to the button colour), fine grain, a lighter diagonal weave
// and a thin darker frame one texel inside the edge.
Canvas buttonTexture() {
    Canvas c(64, 64);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            float v = 0.48f + (grain(x, y) - 0.5f) * 0.04f;
            if ((x + y) % 8 == 0) v += 0.04f;
            if ((x - y + 64) % 8 == 0) v += 0.02f;
            if (x == 1 || y == 1 || x == c.width - 2 || y == c.height - 2) v -= 0.06f;
            c.set(x, y, v, v, v, 1.0f);
        }
    return c;
}

// Slider surface: mid grey with horizontal grooves every four rows and a brighter centre line.
Canvas rectTexture() {
    Canvas c(128, 32);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            float v = 0.47f + (grain(x, y) - 0.5f) * 0.03f;
            if (y % 4 == 0) v -= 0.04f;
            if (y == c.height / 2) v += 0.06f;
            c.set(x, y, v, v, v, 1.0f);
        }
    return c;
}

// Soft round disc as a distance field: 1 at the centre, falling linearly to 0 at the inscribed circle and beyond.
Canvas circleDistTexture() {
    Canvas c(64, 64);
    const float centre = (c.width - 1) / 2.0f;
    const float radius = c.width / 2.0f;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            float d = std::hypot(x - centre, y - centre) / radius;
            float v = std::max(0.0f, 1.0f - d);
            c.set(x, y, v, v, v, 1.0f);
        }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "res/textures";
    bool ok = save(dir + "/TindrelButton.png", buttonTexture());
    ok = save(dir + "/TindrelRect.png", rectTexture()) && ok;
    ok = save(dir + "/circleDist.png", circleDistTexture()) && ok;
    return ok ? 0 : 1;
}
