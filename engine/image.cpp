// Image: decoding a file into a colour list, taking a colour list, and cutting regions out of it.
// The GL texture of every state is drawn by pixelTexture; textures are never deleted.
#include "image.h"

#include <algorithm>
#include <string>
#include <utility>

#include <stb_image.h>

#include "logline.h"
#include "resources.h"

Image::Image(const char* path, bool flip) {
    stbi_set_flip_vertically_on_load(flip);
    const int components = std::string(path).find(".png") != std::string::npos ? 4 : 3;
    int w = 0, h = 0, sourceChannels = 0;
    unsigned char* data = stbi_load(path, &w, &h, &sourceChannels, components);
    if (data == nullptr) {
        logLine("Failed to load image ", path);
        return;
    }
    width = w;
    height = h;
    channels = sourceChannels;
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t i = 0; i < pixels.size(); ++i) {
        const unsigned char* p = data + i * components;
        const float alpha = components == 4 ? p[3] / 255.0f : 1.0f;
        pixels[i] = vec4(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, alpha);
    }
    texture = pixelTexture(pixels, width, height, GL_NEAREST);
    stbi_image_free(data);
}

Image::Image(std::vector<vec4> pixels_, int width_, int height_, int channels_)
    : width(std::max(width_, 0)), height(std::max(height_, 0)), channels(channels_), pixels(std::move(pixels_)) {
    const size_t needed = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (pixels.size() < needed) pixels.resize(needed, vec4(0.0f));
    texture = pixelTexture(pixels, width, height, GL_NEAREST);
}

// Clips the region to the image in place (an empty result is 0 by 0) and returns its colours, row by row.
std::vector<vec4> Image::region(int& x, int& y, int& w, int& h) const {
    const long x0 = std::max<long>(x, 0), y0 = std::max<long>(y, 0);
    const long x1 = std::min<long>(static_cast<long>(x) + std::max(w, 0), width);
    const long y1 = std::min<long>(static_cast<long>(y) + std::max(h, 0), height);
    if (x1 <= x0 || y1 <= y0) {
        x = y = w = h = 0;
        return {};
    }
    x = static_cast<int>(x0);
    y = static_cast<int>(y0);
    w = static_cast<int>(x1 - x0);
    h = static_cast<int>(y1 - y0);
    std::vector<vec4> out;
    out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int r = y; r < y + h; ++r)
        for (int c = x; c < x + w; ++c) out.push_back(pixels[static_cast<size_t>(r) * width + c]);
    return out;
}

void Image::crop(int x, int y, int w, int h) {
    pixels = region(x, y, w, h);
    width = w;
    height = h;
    texture = pixelTexture(pixels, w, h, GL_NEAREST);
}

Image Image::subImage(int x, int y, int w, int h) const {
    std::vector<vec4> cut = region(x, y, w, h);
    return Image(std::move(cut), w, h, channels);
}
