// Draws the textures that the explorer opens: the disc shape of the bodies, Earth's land and clouds, the Moon's
// surface and the two camera-mode icons. Run from the repository root (or pass the folder): demotextures [res/textures]
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

// Integer hash of a lattice point, the same on every run.
float hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

// Smooth value noise on a lattice of `cellsX` columns that wraps around in x, so the texture tiles horizontally.
float wrappedNoise(float x, float y, int cellsX, uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    const float fx = x - ix, fy = y - iy;
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto at = [&](int cx, int cy) { return hash(((cx % cellsX) + cellsX) % cellsX, cy, seed); };
    const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
    const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Several octaves of wrapped noise at texture coordinates u, v in [0, 1]; about 0.5 on average.
float fractalNoise(float u, float v, int baseCells, float stretchY, int octaves, uint32_t seed) {
    float sum = 0, weight = 0, amplitude = 1;
    int cells = baseCells;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * wrappedNoise(u * cells, v * cells * stretchY, cells, seed + o);
        weight += amplitude;
        amplitude *= 0.5f;
        cells *= 2;
    }
    return sum / weight;
}

// The disc of every body, as a distance field for the "planet" sampler and for Earth's atmosphere shells: 1 at the
// centre, 0.2 on the rim, 0 a quarter radius beyond. The disc fills the texture's height and 0.476 of its width, so
// that it is round on a body layer, whose quad is 0.476 times as high as it is wide.
Canvas ballTexture() {
    Canvas c(512, 256);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const float u = (x + 0.5f) / c.width - 0.5f;
            const float v = (y + 0.5f) / c.height - 0.5f;
            const float rho = std::hypot(u / 0.238f, v / 0.5f);
            c.setValue(x, y, std::max(0.0f, 1.0f - 0.8f * rho));
        }
    return c;
}

// Earth's land: continents from wrapped noise, thinned towards the poles; the value crosses 0.2 at the coast.
Canvas earthLandTexture() {
    Canvas c(512, 256);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const float u = (x + 0.5f) / c.width, v = (y + 0.5f) / c.height;
            const float latitude = std::fabs(v - 0.5f) * 2;
            const float n = fractalNoise(u, v, 6, 0.5f, 5, 11u) - 0.08f * latitude * latitude;
            c.setValue(x, y, 0.2f + (n - 0.56f) * 5.0f);
        }
    return c;
}

// Earth's clouds: streaks stretched along the parallels, with a band of storms at the middle latitudes.
Canvas cloudTexture() {
    Canvas c(512, 256);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const float u = (x + 0.5f) / c.width, v = (y + 0.5f) / c.height;
            const float band = 0.5f + 0.5f * std::cos((v - 0.5f) * 6 * kPi);
            const float n = fractalNoise(u, v, 8, 2.5f, 4, 97u) + 0.06f * band;
            c.setValue(x, y, 0.2f + (n - 0.58f) * 4.0f);
        }
    return c;
}

// The Moon's darker plains and craters: blotches of noise plus rings around a few crater pits.
Canvas moonTexture() {
    Canvas c(256, 128);
    struct Crater { float u, v, r; };
    const Crater craters[] = {{0.18f, 0.30f, 0.05f}, {0.42f, 0.66f, 0.035f}, {0.63f, 0.25f, 0.06f},
                              {0.80f, 0.58f, 0.04f}, {0.30f, 0.80f, 0.03f}, {0.95f, 0.35f, 0.03f}};
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const float u = (x + 0.5f) / c.width, v = (y + 0.5f) / c.height;
            float value = 0.2f + (fractalNoise(u, v, 5, 0.5f, 4, 301u) - 0.5f) * 4.0f;
            for (const Crater& k : craters) {
                float du = std::fabs(u - k.u);
                du = std::min(du, 1 - du);  // the texture wraps around in u
                const float d = std::hypot(du, (v - k.v) * 0.5f) / k.r;
                if (d < 1.3f) value = std::max(value, 0.2f + 0.5f * (1 - std::fabs(d - 0.9f) / 0.4f));
            }
            c.setValue(x, y, value);
        }
    return c;
}

// Shapes for the icons, as signed distances in pixels (negative inside).
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// Distance to a triangle (a, b, c); negative inside.
float triangleDistance(float px, float py, const float (&t)[6]) {
    float d = 1e9f;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const float ax = t[2 * i], ay = t[2 * i + 1], bx = t[(2 * i + 2) % 6], by = t[(2 * i + 3) % 6];
        d = std::min(d, segmentDistance(px, py, ax, ay, bx, by));
        if ((bx - ax) * (py - ay) - (by - ay) * (px - ax) < 0) inside = false;
    }
    return inside ? -d : d;
}

// Writes a white shape with an anti-aliased edge. The rows are stored bottom first: textures load flipped and the
// interface projection grows y downward, so this is the order in which the icon reads the right way up on screen.
Canvas iconCanvas(int size, float (*distance)(float, float)) {
    Canvas c(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float a = std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
            c.set(x, size - 1 - y, 1, 1, 1, a);
        }
    return c;
}

// Free flight: four arrows from the centre, the forward (upper) one longer, around a small ring.
float freeMoveShape(float x, float y) {
    const float cx = 64, cy = 64;
    float d = std::fabs(std::hypot(x - cx, y - cy) - 10) - 3;
    struct Arm { float dx, dy, length; };
    const Arm arms[] = {{0, -1, 52}, {0, 1, 42}, {-1, 0, 42}, {1, 0, 42}};
    for (const Arm& a : arms) {
        const float tipX = cx + a.dx * a.length, tipY = cy + a.dy * a.length;
        const float baseX = cx + a.dx * (a.length - 16), baseY = cy + a.dy * (a.length - 16);
        d = std::min(d, segmentDistance(x, y, cx + a.dx * 16, cy + a.dy * 16, baseX, baseY) - 4);
        const float head[6] = {tipX, tipY, baseX - a.dy * 12, baseY + a.dx * 12, baseX + a.dy * 12, baseY - a.dx * 12};
        float h = triangleDistance(x, y, head);
        float hr = triangleDistance(x, y, {head[0], head[1], head[4], head[5], head[2], head[3]});
        d = std::min(d, std::min(h, hr));
    }
    return d;
}

// Orbit: a tilted ring around a central body, a small moon on the ring at the upper right and an arrow head on the
// ring at the lower left showing the direction of travel.
float orbitShape(float x, float y) {
    const float cx = 64, cy = 64;
    const float tilt = -0.35f;
    const float rx = (x - cx) * std::cos(tilt) - (y - cy) * std::sin(tilt);
    const float ry = (x - cx) * std::sin(tilt) + (y - cy) * std::cos(tilt);
    const float ring = std::fabs(std::hypot(rx / 54, ry / 26) - 1) * 26 - 2.5f;
    float d = std::min(ring, std::hypot(x - cx, y - cy) - 17);
    d = std::min(d, std::hypot(x - 106, y - 38) - 9);
    const float head[6] = {30, 98, 40, 82, 48, 100};
    float h = std::min(triangleDistance(x, y, head), triangleDistance(x, y, {30, 98, 48, 100, 40, 82}));
    return std::min(d, h);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "res/textures";
    bool ok = save(dir + "/Vector Testing/Ball.png", ballTexture());
    ok = save(dir + "/Vector Testing/Earth Dist.png", earthLandTexture()) && ok;
    ok = save(dir + "/Vector Testing/Ball - copy.png", cloudTexture()) && ok;
    ok = save(dir + "/Vector Testing/Moon Dist.png", moonTexture()) && ok;
    ok = save(dir + "/free move.png", iconCanvas(128, freeMoveShape)) && ok;
    ok = save(dir + "/orbit.png", iconCanvas(128, orbitShape)) && ok;
    return ok ? 0 : 1;
}
