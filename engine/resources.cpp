// GL resources: shader files and programs, uniform setters, textures, buffers, render targets and pixel-drawn textures.
// Every object made here lives until the process ends; files are loaded once through resourceCache.
#include "resources.h"

#include <algorithm>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <sstream>

#include <stb_image.h>

#include "logline.h"

std::map<std::string, unsigned> resourceCache;   // "SHADER"/"IMG" + path -> GL name; failures are kept too

// ---------------------------------------------------------------------------------------------------------------
// Shader files and programs

ShaderSource parseShaderFile(const std::string& path) {
    enum class Section { None, Vertex, Fragment };
    std::ifstream file(path);   // a file that cannot be opened reads as empty
    ShaderSource source;
    Section section = Section::None;
    std::string line;
    while (std::getline(file, line)) {
        if (line.find("#shader") != std::string::npos) {
            if (line.find("vertex") != std::string::npos) section = Section::Vertex;
            else if (line.find("fragment") != std::string::npos) section = Section::Fragment;
            continue;
        }
        // Lines before the first section marker belong to neither text and are dropped.
        if (section == Section::Vertex) source.vertex += line + "\n";
        else if (section == Section::Fragment) source.fragment += line + "\n";
    }
    return source;
}

namespace {
// A driver's info log holds one line per message; the console shows it as one line, its non-empty lines joined by
// "; " (line ends, carriage returns and any stray null dropped).
std::string joinLines(const std::string& text) {
    std::istringstream lines(text);
    std::string line, joined;
    while (std::getline(lines, line)) {
        line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\0'; }), line.end());
        if (line.empty()) continue;
        if (!joined.empty()) joined += "; ";
        joined += line;
    }
    return joined;
}
}  // namespace

GLuint compileShaderStage(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != 0) return shader;

    GLint logLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    std::string log(logLength > 0 ? static_cast<size_t>(logLength) : 0, '\0');
    GLsizei written = 0;
    if (logLength > 0) glGetShaderInfoLog(shader, logLength, &written, log.data());
    log.resize(static_cast<size_t>(std::max(written, 0)));

    std::istringstream lines(source);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) logLine(number, ": ", line);
    logLine("Failed to compile ", type == GL_VERTEX_SHADER ? "vertex" : "fragment", " shader!");
    logLine(joinLines(log));
    glDeleteShader(shader);
    return 0;
}

GLuint createShaderProgram(const std::string& vertexSource, const std::string& fragmentSource) {
    GLuint program = glCreateProgram();
    GLuint vertex = compileShaderStage(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = compileShaderStage(GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // A stage that failed to compile is 0. GL would link the other stage alone (a program without a fragment stage
    // is legal, and its draws write undefined colours), so such a program is left unlinked: it draws nothing.
    if (vertex != 0 && fragment != 0) {
        glLinkProgram(program);
        glValidateProgram(program);
    }
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

GLuint loadShader(const std::string& path) {
    const std::string key = "SHADER" + path;
    auto cached = resourceCache.find(key);
    if (cached != resourceCache.end()) return cached->second;
    ShaderSource source = parseShaderFile(path);
    GLuint program = createShaderProgram(source.vertex, source.fragment);
    resourceCache.insert({key, program});
    return program;
}

void setUniform(GLuint program, const char* name, bool value) {
    glUniform1i(glGetUniformLocation(program, name), value ? 1 : 0);
}
void setUniform(GLuint program, const char* name, int value) { glUniform1i(glGetUniformLocation(program, name), value); }
void setUniform(GLuint program, const char* name, float value) {
    glUniform1f(glGetUniformLocation(program, name), value);
}
void setUniform(GLuint program, const char* name, vec2 value) {
    glUniform2f(glGetUniformLocation(program, name), value.x, value.y);
}
void setUniform(GLuint program, const char* name, float x, float y) {
    glUniform2f(glGetUniformLocation(program, name), x, y);
}
void setUniform(GLuint program, const char* name, vec3 value) {
    glUniform3f(glGetUniformLocation(program, name), value.x, value.y, value.z);
}
void setUniform(GLuint program, const char* name, float x, float y, float z) {
    glUniform3f(glGetUniformLocation(program, name), x, y, z);
}
void setUniform(GLuint program, const char* name, vec4 value) {
    glUniform4f(glGetUniformLocation(program, name), value.x, value.y, value.z, value.w);
}
void setUniform(GLuint program, const char* name, float x, float y, float z, float w) {
    glUniform4f(glGetUniformLocation(program, name), x, y, z, w);
}
void setUniform(GLuint program, const char* name, int x, int y) {
    glUniform2i(glGetUniformLocation(program, name), x, y);
}
void setUniform(GLuint program, const char* name, int x, int y, int z) {
    glUniform3i(glGetUniformLocation(program, name), x, y, z);
}
void setUniform(GLuint program, const char* name, int x, int y, int z, int w) {
    glUniform4i(glGetUniformLocation(program, name), x, y, z, w);
}
void setUniform(GLuint program, const char* name, const mat4& value) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(value));
}

void setTexture(GLuint program, const char* name, GLuint texture, int unit) {
    setUniform(program, name, unit);
    const std::string full(name);
    const std::string flag = "material.use" + (full.size() > 9 ? full.substr(9) : std::string());
    setUniform(program, flag.c_str(), texture != 0);
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
}

// ---------------------------------------------------------------------------------------------------------------
// Textures

namespace {
// Tightly packed RGB rows need an unpack alignment of 1; the alignment in force is put back after the upload.
struct TightUnpack {
    GLint saved = 4;
    TightUnpack() {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &saved);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TightUnpack() { glPixelStorei(GL_UNPACK_ALIGNMENT, saved); }
};
}  // namespace

GLuint loadTexture(const char* path, GLint filter, GLint wrap) {
    const std::string key = std::string("IMG") + path;
    auto cached = resourceCache.find(key);
    if (cached != resourceCache.end()) return cached->second;

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);

    const bool png = std::string(path).find(".png") != std::string::npos;
    const int channels = png ? 4 : 3;
    const GLenum format = png ? GL_RGBA : GL_RGB;
    stbi_set_flip_vertically_on_load(true);
    int width = 0, height = 0, fileChannels = 0;
    unsigned char* pixels = stbi_load(path, &width, &height, &fileChannels, channels);
    if (pixels != nullptr) {
        TightUnpack unpack;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
        glGenerateMipmap(GL_TEXTURE_2D);
    } else {
        logLine("Failed to load texture ", path);
    }
    stbi_image_free(pixels);
    logLine("Loaded texture ", path, " ", texture);
    resourceCache.insert({key, texture});
    return texture;
}

GLuint loadCubemap(std::vector<std::string> facePaths) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    for (size_t i = 0; i < facePaths.size(); ++i) {
        int width = 0, height = 0, fileChannels = 0;
        // Faces are always decoded to three channels, so a face with alpha or a grey face still uploads as RGB.
        unsigned char* pixels = stbi_load(facePaths[i].c_str(), &width, &height, &fileChannels, 3);
        if (pixels != nullptr && i < 6) {
            TightUnpack unpack;
            glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), 0, GL_RGB, width, height, 0, GL_RGB,
                         GL_UNSIGNED_BYTE, pixels);
        } else if (pixels == nullptr) {
            logLine("Cubemap texture failed to load at path: ", facePaths[i]);
        }
        stbi_image_free(pixels);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return texture;
}

GLuint makeCubeMapTexture(int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    for (GLenum face = 0; face < 6; ++face) {
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    return texture;
}

ivec2 textureSize(GLuint texture, GLenum target) {
    GLint width = 0, height = 0;
    glBindTexture(target, texture);
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &height);
    glBindTexture(target, 0);
    return ivec2(width, height);
}

std::vector<vec4> readTexturePixels(GLuint texture) {
    GLint width = 0, height = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<float> floats(count * 4, 0.0f);
    std::vector<vec4> texels;
    if (count > 0) glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, floats.data());
    texels.reserve(count);
    for (size_t i = 0; i < count; ++i) texels.emplace_back(floats[i * 4], floats[i * 4 + 1], floats[i * 4 + 2], floats[i * 4 + 3]);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texels;
}

// ---------------------------------------------------------------------------------------------------------------
// Vertex arrays and buffers

GLuint makeVertexArray() {
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    return vao;
}

GLuint makeVertexBuffer() {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    return buffer;
}

GLuint makeIndexBuffer() {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    return buffer;
}

void vertexAttribute(GLuint index, int size, int stride, int offset) {
    const size_t byteOffset = static_cast<size_t>(offset) * sizeof(float);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride * static_cast<int>(sizeof(float)),
                          reinterpret_cast<const void*>(byteOffset));
    glEnableVertexAttribArray(index);
}

void vertexAttributeBytes(GLuint index, int size, int stride, int offset) {
    const size_t byteOffset = static_cast<size_t>(offset);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride * static_cast<int>(sizeof(float)),
                          reinterpret_cast<const void*>(byteOffset));
    glEnableVertexAttribArray(index);
}

// ---------------------------------------------------------------------------------------------------------------
// Render targets

namespace {
// A new framebuffer with a new colour texture whose image is `pixels` (no data: undefined), left bound with the
// viewport on it and the clear colour transparent.
void framebufferTexture(GLuint& texture, int width, int height, GLint filter, GLint format, const void* pixels) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, static_cast<GLenum>(format), GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, texture, 0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
}
}  // namespace

void makeFramebufferTexture(GLuint& texture, int width, int height, GLint filter, GLint format) {
    if (width == 0 || height == 0) return;
    framebufferTexture(texture, width, height, filter, format, nullptr);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<GLuint> makeSquareRenderTarget(int size) {
    GLuint framebuffer = 0, texture = 0, renderbuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size, size);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        logLine("ERROR::FRAMEBUFFER:: Framebuffer is not complete!");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return {framebuffer, texture, renderbuffer};
}

GLuint makeCubeMapFramebuffer(std::vector<GLuint>, GLuint cubeMap) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    for (GLenum i = 0; i < 6; ++i) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_CUBE_MAP_POSITIVE_X + i, cubeMap, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return framebuffer;
}

// ---------------------------------------------------------------------------------------------------------------
// Pixel-drawn textures: one strip draw of a small quad per texel into a new texture's framebuffer (the padded copy
// is made with its image and draws nothing)

GLuint colorsProgram = 0;   // "res/shaders/colorstexture.shader", own program, not cached
GLuint colorsQuad = 0;      // 4 vertices (x, y, u, v) drawn as a strip
GLuint dotTexture = 0;      // soft 3x3 dot of the glow textures

namespace {
// Steps 1 to 4 of every pixel-drawn texture: program, a new W x H RGBA target bound and cleared, the quad bound.
// With `image` (W x H RGBA bytes) the target starts with that image instead of the transparent clear.
GLuint beginPixelTarget(int width, int height, GLint filter, const unsigned char* image = nullptr) {
    if (colorsProgram == 0) {
        ShaderSource source = parseShaderFile("res/shaders/colorstexture.shader");
        colorsProgram = createShaderProgram(source.vertex, source.fragment);
    }
    // A new W x H RGBA texture in a framebuffer of its own, bound, with the viewport on it and cleared transparent.
    GLuint texture = 0;
    if (image == nullptr) makeFramebufferTexture(texture, width, height, filter, GL_RGBA);
    else if (width > 0 && height > 0) framebufferTexture(texture, width, height, filter, GL_RGBA, image);
    glUseProgram(colorsProgram);
    if (colorsQuad == 0) {
        static const float quad[16] = {-1, 1, 0, 1, 1, 1, 1, 1, -1, -1, 0, 0, 1, -1, 1, 0};
        colorsQuad = makeVertexArray();
        makeVertexBuffer();
        glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_DYNAMIC_DRAW);
        vertexAttribute(0, 4, 4, 0);
    }
    glBindVertexArray(colorsQuad);
    const mat4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    setUniform(colorsProgram, "ortho", ortho);
    return texture;
}

void drawCell(float x, float y, vec4 colour) {
    setUniform(colorsProgram, "offset", vec4(x, y, 0.0f, 0.0f));
    setUniform(colorsProgram, "inCol", colour);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

GLuint endPixelTarget(GLuint texture) {
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return texture;
}

// The cell quad winds clockwise on the target, so back-face culling would drop every cell: it is off while the
// cells are drawn and comes back as it was.
struct NoCulling {
    GLboolean wasOn = glIsEnabled(GL_CULL_FACE);
    NoCulling() { glDisable(GL_CULL_FACE); }
    ~NoCulling() {
        if (wasOn) glEnable(GL_CULL_FACE);
    }
};

// The blending the padded and glow textures draw with; it stays in force afterwards.
void useSeparateAlphaBlending() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void ensureDotTexture() {
    if (dotTexture != 0) return;
    std::vector<vec4> dot(9, vec4(0.0f));
    dot[4] = vec4(0.5f);
    dotTexture = pixelTexture(dot, 3, 3, GL_LINEAR);
}
}  // namespace

GLuint colorTexture(vec4 colour) {
    NoCulling noCulling;
    GLuint texture = beginPixelTarget(1, 1, GL_NEAREST);
    setUniform(colorsProgram, "useTex", false);
    setUniform(colorsProgram, "scale", vec4(2.0f, 2.0f, 0.0f, 0.0f));
    drawCell(0.0f, 0.0f, colour);
    return endPixelTarget(texture);
}

GLuint pixelTexture(std::vector<vec4> pixels, int width, int height, GLint filter) {
    if (width <= 0 || height <= 0) return 0;
    if (pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return 0;   // too few colours
    NoCulling noCulling;
    GLuint texture = beginPixelTarget(width, height, filter);
    setUniform(colorsProgram, "useTex", false);
    setUniform(colorsProgram, "scale", vec4(0.5f, 0.5f, 0.0f, 0.0f));
    const float halfW = static_cast<float>(width) / 2.0f, halfH = static_cast<float>(height) / 2.0f;
    for (int i = 0; i < width; ++i) {
        for (int j = 0; j < height; ++j) {
            drawCell(static_cast<float>(i) - halfW + 1.0f, static_cast<float>(j) - halfH + 1.0f,
                     pixels[static_cast<size_t>(j) * width + i]);
        }
    }
    return endPixelTarget(texture);
}

GLuint padTexture(GLuint texture, unsigned padX, unsigned padY) {
    ensureDotTexture();
    useSeparateAlphaBlending();
    glActiveTexture(GL_TEXTURE0);
    const ivec2 size = textureSize(texture, GL_TEXTURE_2D);
    const int width = size.x + 2 * static_cast<int>(padX), height = size.y + 2 * static_cast<int>(padY);
    // The source's texels as 8-bit RGBA, the GL's conversion of each to the target's format (a red texture gives
    // (r, 0, 0, 255)), placed inside a transparent border: texel for texel what drawing each source texel as a cell
    // without blending onto the transparent clear gives. The target is made with this image, so nothing is drawn
    // and nothing waits for drawing. Rows of four-byte texels are whole at every pack and unpack alignment, so
    // neither is touched.
    const size_t targetRow = static_cast<size_t>(width) * 4, sourceRow = static_cast<size_t>(size.x) * 4;
    std::vector<unsigned char> image(targetRow * static_cast<size_t>(height), 0);
    if (size.x > 0 && size.y > 0) {
        std::vector<unsigned char> texels(sourceRow * static_cast<size_t>(size.y));
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        for (size_t y = 0; y < static_cast<size_t>(size.y); ++y) {
            std::copy_n(texels.data() + y * sourceRow, sourceRow, image.data() + (y + padY) * targetRow + padX * 4);
        }
    }
    GLuint padded = beginPixelTarget(width, height, GL_LINEAR, image.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return endPixelTarget(padded);
}

GLuint glowTexture(std::vector<vec4> pixels, int width, int height, int padX, int padY) {
    if (width <= 0 || height <= 0) return 0;
    if (pixels.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return 0;   // too few colours
    NoCulling noCulling;
    ensureDotTexture();
    useSeparateAlphaBlending();
    glActiveTexture(GL_TEXTURE0);
    GLuint texture = beginPixelTarget(width + 2 * padX, height + 2 * padY, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(colorsProgram);
    setUniform(colorsProgram, "useTex", true);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, dotTexture);
    const float halfW = static_cast<float>(width) / 2.0f, halfH = static_cast<float>(height) / 2.0f;
    for (int k = -1; k <= width; ++k) {
        for (int l = -1; l <= height; ++l) {
            vec4 colour(0.0f);
            if (k >= 0 && k < width && l >= 0 && l < height) {
                colour = pixels[static_cast<size_t>(l) * width + k];
                setUniform(colorsProgram, "scale", vec4(20.0f * colour.g, 20.0f * colour.g, 0.0f, 0.0f));
            }
            drawCell(static_cast<float>(k) - halfW + 1.0f, static_cast<float>(l) - halfH + 1.0f, colour);
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return endPixelTarget(texture);
}

GLuint glowFromTexture(GLuint texture) {
    const ivec2 size = textureSize(texture, GL_TEXTURE_2D);
    return glowTexture(readTexturePixels(texture), size.x, size.y, 6, 8);
}

GLuint blueGlowFromTexture(GLuint texture) {
    const ivec2 size = textureSize(texture, GL_TEXTURE_2D);
    std::vector<vec4> pixels = readTexturePixels(texture);
    for (vec4& p : pixels) {
        p.g = 0.2f;
        p.b = 1.0f;
        p.a = 1.0f;
    }
    return glowTexture(pixels, size.x, size.y, 6, 8);
}
