// Fonts and camera: FreeType glyph loading into padded textures, text measuring and drawing, and the global camera.
// Text is fitted into the current model matrix and drawn with one indexed draw per character.
#include "world.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include FT_BITMAP_H

#include "lumetra.h"

// Fonts
std::map<std::string, std::map<char, lumetra::world::Character>> fonts;   // glyphs by font name
std::map<std::string, int> fontSizes;                                     // pixel size by font name
FT_Library ftLibrary = nullptr;                                           // FreeType handle, never released

using lumetra::world::Character;

void initFreeType() {
    if (FT_Init_FreeType(&ftLibrary) != 0) logLine("ERROR::FREETYPE: Could not init FreeType Library");
}

namespace {
// A glyph's bitmap as GL takes it: width bytes a row, top row first, coverage 0 to 255. Outlines render as 8-bit
// grey and go up as FreeType holds them; bitmap fonts and embedded strikes come as 1-, 2- or 4-bit pixels, and any
// bitmap may pad its rows, so those are converted first and never read as width bytes a row. Null when FreeType
// cannot convert the pixel mode.
const unsigned char* coverageOf(const FT_Bitmap& bitmap, std::vector<unsigned char>& converted) {
    const unsigned width = bitmap.width, rows = bitmap.rows;
    if (width == 0 || rows == 0) return bitmap.buffer;   // nothing to read
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.num_grays == 256 && bitmap.pitch == static_cast<int>(width))
        return bitmap.buffer;

    FT_Bitmap grey;
    FT_Bitmap_Init(&grey);
    if (FT_Bitmap_Convert(ftLibrary, &bitmap, &grey, 1) != 0 || grey.width != width || grey.rows != rows ||
        grey.num_grays < 2) {
        FT_Bitmap_Done(ftLibrary, &grey);
        return nullptr;
    }
    // Levels 0 to num_grays - 1 (0 and 1 for a 1-bit bitmap) are stretched to 0 to 255. A negative pitch means the
    // rows are stored bottom row first.
    const unsigned top = static_cast<unsigned>(grey.num_grays - 1);
    const size_t stride = static_cast<size_t>(grey.pitch < 0 ? -grey.pitch : grey.pitch);
    converted.assign(static_cast<size_t>(width) * rows, 0);
    for (unsigned y = 0; y < rows; ++y) {
        const unsigned char* row = grey.buffer + stride * (grey.pitch < 0 ? rows - 1 - y : y);
        for (unsigned x = 0; x < width; ++x) {
            converted[static_cast<size_t>(y) * width + x] =
                static_cast<unsigned char>((std::min<unsigned>(row[x], top) * 255u + top / 2) / top);
        }
    }
    FT_Bitmap_Done(ftLibrary, &grey);
    return converted.data();
}
}  // namespace

void loadFont(const char* path, std::string name, unsigned pixelSize, unsigned char count) {
    FT_Face face = nullptr;
    if (!isEngineInitialized() || ftLibrary == nullptr || FT_New_Face(ftLibrary, path, 0, &face) != 0) {
        face = nullptr;
        logLine("Failed to load font ", name);
        // Before the engine has started there is no GL to make textures with: the line is all such a call does.
        if (!isEngineInitialized()) return;
    }
    if (face != nullptr) FT_Set_Pixel_Sizes(face, 0, pixelSize);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);   // glyph rows are tightly packed bytes; stays 1 for the whole run
    fontSizes.insert({name, static_cast<int>(pixelSize)});

    std::map<char, Character> glyphs;
    int failed = 0;
    for (unsigned c = 0; c < count; ++c) {
        if (face == nullptr || FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) {
            ++failed;
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const int width = static_cast<int>(slot->bitmap.width), rows = static_cast<int>(slot->bitmap.rows);
        std::vector<unsigned char> converted;
        const unsigned char* coverage = coverageOf(slot->bitmap, converted);
        if (coverage == nullptr && width > 0 && rows > 0) {
            ++failed;
            continue;
        }
        GLuint bitmap = 0;
        glGenTextures(1, &bitmap);
        glBindTexture(GL_TEXTURE_2D, bitmap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, width, rows, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        Character glyph;
        glyph.texture = padTexture(bitmap, 1, 1);
        glyph.size = ivec2(width + 2, rows + 2);
        glyph.bearing = ivec2(slot->bitmap_left - 1, slot->bitmap_top - 1);
        glyph.advance = ivec2(static_cast<int>(slot->advance.x), static_cast<int>(slot->advance.y));
        glyphs.insert({static_cast<char>(c), glyph});
    }
    if (failed > 0) logLine("ERROR::FREETYPE: Failed to load ", failed, " GLyph(s)");
    fonts.insert({name, glyphs});
    if (face != nullptr) FT_Done_Face(face);
    logLine("Loaded font ", path, "(", name, ") with ", static_cast<unsigned>(count), " glyphs");
}

vec2 measureText(const std::string& text, const char* font, float spacingX, float spacingY) {
    float width = 0.0f, height = 0.0f;
    std::map<char, Character>& glyphs = fonts[font];
    for (char c : text) {
        Character g = glyphs[c];
        if (monospace) g = glyphs['m'];
        width += static_cast<float>(g.advance.x) / 64.0f + spacingX;
        if (g.advance.y > 0) height += static_cast<float>(g.advance.y >> 6) + spacingY;
    }
    return vec2(width, static_cast<float>(fontSizes[font]) + height);
}

std::string newlinesToSpaces(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

void resetFontState() {}

void drawTextGlyphs(const std::string& text, const char* font, GLuint, vec4, float, int count, float,
                    float spacingY) {
    vec2 box = measureText(text, font, 0.0f, 0.0f);
    const float fontSize = static_cast<float>(fontSizes[font]);
    const float W = box.x + 10.0f;
    const float H = box.y + 0.3f * fontSize + 10.0f;

    // Fit the box, keeping its aspect, inside the model's x and y scale.
    mat4 M = modelMatrix;
    M[1][1] = (H / W) * M[0][0];
    if (M[1][1] > modelMatrix[1][1]) {
        M[1][1] = modelMatrix[1][1];
        M[0][0] = (W / H) * M[1][1];
    }

    std::map<char, Character>& glyphs = fonts[font];
    float penX = 0.0f, penY = 0.0f;
    for (char c : text) {
        Character g = glyphs[c];
        vec2 s(g.size);
        if (monospace) s = vec2(glyphs['m'].size);
        const float x = ((static_cast<float>(g.bearing.x) + penX) + s.x / 2.0f) * 2.0f / (W - 10.0f) - 1.0f;
        const double y = (static_cast<double>(penY) - g.bearing.y + (g.size.y / 2) +
                          ((static_cast<double>(H) - 10.0) - 0.3 * static_cast<double>(fontSize)) / 2.0) *
                         2.0 / static_cast<double>(H);
        const mat4 G = transform(vec3(x, static_cast<float>(y), 0.0f),
                                 vec3(static_cast<float>(g.size.x) / W, static_cast<float>(g.size.y) / H, 0.0f),
                                 vec3(0.0f), mat4(1.0f));
        setUniform(currentShader, "model", parentMatrix * M * G);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, g.texture);
        glBindVertexArray(currentVao);
        glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);

        if (monospace) g = glyphs['m'];
        penX += static_cast<float>(g.advance.x) / 64.0f;
        if (g.advance.y > 0) penY += static_cast<float>(g.advance.y >> 6) + spacingY;
    }
}

void drawText(const std::string& text, const char* font, GLuint texture, vec4 colour, float layer, int count,
              float spacingX, float spacingY) {
    if (count == 0) count = defaultIndexCount(currentVao);
    const int units = prepareDraw(texture, colour, layer);
    if (shaderInUse()) drawTextGlyphs(newlinesToSpaces(text), font, texture, colour, layer, count, spacingX, spacingY);
    setUniform(currentShader, "textAnaglyph", false);
    unbindTextureUnits(static_cast<unsigned>(units));
    if (resetAfterDraw) resetDrawState();
}

// ---------------------------------------------------------------------------------------------------------------
// Camera

Camera camera(vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 1.0f, 0.0f), -90.0f, 0.0f);   // the one camera
float nearPlane = 0.05f;   // near clip distance
float farPlane = 100.0f;   // far clip distance

Camera::Camera(vec3 position_, vec3 worldUp_, float yaw_, float pitch_)
    : position(position_), worldUp(worldUp_), yaw(yaw_), pitch(pitch_) {
    updateVectors();
}

void Camera::updateVectors() {
    const float y = glm::radians(yaw), p = glm::radians(pitch);
    front = glm::normalize(vec3(std::cos(y) * std::cos(p), std::sin(p), std::sin(y) * std::cos(p)));
    right = glm::normalize(glm::cross(front, worldUp));
    up = glm::normalize(glm::cross(right, front));
    left = -right;
    down = -up;
    back = -front;
}

vec3 Camera::eye() const { return mode != 0 ? position : position - front * distance; }

mat4 Camera::viewRotation() const { return glm::lookAt(vec3(0.0f), front, up); }

mat4 Camera::viewMatrix() const { return glm::translate(viewRotation(), -eye()); }

void Camera::mouseLook(float dx, float dy, bool constrainPitch) {
    yaw += dx * sensitivity;
    pitch += dy * sensitivity;
    if (constrainPitch) {
        if (pitch > 89.0f) pitch = 89.0f;
        if (pitch < -89.0f) pitch = -89.0f;
    }
    updateVectors();
}

void Camera::scroll(float dy) {
    if (mode != 0) {
        if (fov >= 1.0f && fov <= widestFov) fov -= dy;
        if (fov <= 1.0f) fov = 1.0f;
        if (fov >= widestFov) fov = widestFov;
    } else {
        distance -= deltaTime * dy;
        if (!(distance > 0.1f)) distance = 0.1f;
    }
}

void Camera::moveTowards(vec3 target, float k) {
    k += deltaTime;
    if (!(k > 0.0f)) k = 0.0f;
    position = position * k + target * (1.0f - k);
}

void Camera::keyboardMove(int direction) {
    const float v = speed * deltaTime * (fov / 90.0f);
    vec3 f = front, r = right, u = up;
    if (flat) {
        f = glm::normalize(f - f * worldUp);
        r = glm::normalize(r - r * worldUp);
        u = worldUp;
    }
    switch (direction) {
        case 0: position += f * v; break;
        case 1: position -= f * v; break;
        case 2: position -= r * v; break;
        case 3: position += r * v; break;
        case 4: position += u * v; break;
        case 5: position -= u * v; break;
        default: break;
    }
}
