// GL resources: shader files and programs, the uniform setters, textures from image files and their read-back,
// vertex arrays and buffers, off-screen render targets, and small textures drawn texel by texel into a framebuffer.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "glheaders.h"

// Shader files: text split into a vertex and a fragment section at lines that contain "#shader".
struct ShaderSource {
    std::string vertex;     // text of the vertex section, every line ended by "\n"
    std::string fragment;   // text of the fragment section
};

// Path-keyed cache of loaded files: "SHADER" + path or "IMG" + path to the GL name. Never emptied; failures stay too.
extern std::map<std::string, unsigned> resourceCache;

ShaderSource parseShaderFile(const std::string& path);
GLuint compileShaderStage(GLenum type, const std::string& source);   // 0 after printing the failure
// A new program; one with a stage that failed to compile is left unlinked, and the draw calls draw nothing with it.
GLuint createShaderProgram(const std::string& vertexSource, const std::string& fragmentSource);
GLuint loadShader(const std::string& path);

// Uniform setters: the location is looked up by name at every call; the value goes to the program in use.
void setUniform(GLuint program, const char* name, bool value);
void setUniform(GLuint program, const char* name, int value);
void setUniform(GLuint program, const char* name, float value);
void setUniform(GLuint program, const char* name, vec2 value);
void setUniform(GLuint program, const char* name, float x, float y);
void setUniform(GLuint program, const char* name, vec3 value);
void setUniform(GLuint program, const char* name, float x, float y, float z);
void setUniform(GLuint program, const char* name, vec4 value);
void setUniform(GLuint program, const char* name, float x, float y, float z, float w);
void setUniform(GLuint program, const char* name, int x, int y);
void setUniform(GLuint program, const char* name, int x, int y, int z);
void setUniform(GLuint program, const char* name, int x, int y, int z, int w);
void setUniform(GLuint program, const char* name, const mat4& value);
// Sets the sampler to unit, its flag "material.use" + (name less its first 9 characters), and binds texture there.
void setTexture(GLuint program, const char* name, GLuint texture, int unit);

// Textures. A path containing ".png" decodes to RGBA, any other to RGB; rows are flipped so v = 0 is the bottom.
GLuint loadTexture(const char* path, GLint filter, GLint wrap);
GLuint loadCubemap(std::vector<std::string> facePaths);
GLuint makeCubeMapTexture(int width, int height);
ivec2 textureSize(GLuint texture, GLenum target);
std::vector<vec4> readTexturePixels(GLuint texture);   // level 0, row 0 first, RGBA floats 0..1

// Vertex arrays and buffers. The engine's vertex: position xyzw (location 0), normal xyz (2), uv (1); nine floats.
GLuint makeVertexArray();    // new and bound
GLuint makeVertexBuffer();   // new and bound as GL_ARRAY_BUFFER
GLuint makeIndexBuffer();    // new and bound as GL_ELEMENT_ARRAY_BUFFER
void vertexAttribute(GLuint index, int size, int stride, int offset);        // stride and offset in floats
void vertexAttributeBytes(GLuint index, int size, int stride, int offset);   // stride in floats, offset in bytes

// Render targets
// A new framebuffer with a new colour texture (name written to texture), left bound, cleared, viewport set to it.
// Width or height 0 does nothing.
void makeFramebufferTexture(GLuint& texture, int width, int height, GLint filter, GLint format);
std::vector<GLuint> makeSquareRenderTarget(int size);   // {framebuffer, colour texture, depth-stencil renderbuffer}
GLuint makeCubeMapFramebuffer(std::vector<GLuint> faceTextures, GLuint cubeMap);

// Pixel-drawn textures (8-bit RGBA), one draw per texel through "res/shaders/colorstexture.shader"; padTexture
// makes its target with the padded image, drawing nothing
extern GLuint colorsProgram;   // program of the pixel-drawing functions, made on first use
extern GLuint colorsQuad;      // vertex array of their quad, made on first use
extern GLuint dotTexture;      // 3x3 soft dot used by glowTexture, made on first use
GLuint colorTexture(vec4 colour);                                                      // 1x1
GLuint pixelTexture(std::vector<vec4> pixels, int width, int height, GLint filter);    // texel (i, j) = pixels[j*width+i]
GLuint padTexture(GLuint texture, unsigned padX, unsigned padY);                       // copy with a transparent border
GLuint glowTexture(std::vector<vec4> pixels, int width, int height, int padX, int padY);
GLuint glowFromTexture(GLuint texture);
GLuint blueGlowFromTexture(GLuint texture);
