// An RGBA image in memory for the texture generators, and writing it out as a PNG.
// The generator that includes this defines STB_IMAGE_WRITE_IMPLEMENTATION before it, once.
#pragma once

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

struct Canvas {
    int width;
    int height;
    std::vector<uint8_t> rgba;  // row 0 is the top row of the file

    Canvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}

    void set(int x, int y, float r, float g, float b, float a) {
        uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        const float c[4] = {r, g, b, a};
        for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
    }

    // A distance value in the red, green and blue channels, opaque: how the layer programs read their masks.
    void setValue(int x, int y, float v) { set(x, y, v, v, v, 1.0f); }
};

// Writes the canvas to path and says so on the console; false when the file could not be written.
inline bool save(const std::string& path, const Canvas& c) {
    if (!stbi_write_png(path.c_str(), c.width, c.height, 4, c.rgba.data(), c.width * 4)) {
        std::cout << "Could not write " << path << std::endl;
        return false;
    }
    std::cout << "Wrote " << path << std::endl;
    return true;
}
