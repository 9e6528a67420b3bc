// Render modes and post-processing: the chain's render targets, their set-up and resizing, and the passes of a
// frame: resolve, corrections, bloom clip and blur, composite into the window.
#include "lumetramodes.h"

#include <algorithm>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "logline.h"
#include "lumetra.h"
#include "resources.h"

bool postProcessing = false;   // off: main leaves it so

namespace lumetra::post {
float vignette = 0.5f;                                // corner darkening of the composite
float bloomAmount = 1.2f;                             // bloom strength; 0 or less skips the bloom
float blurPasses = 10.0f;                             // blur draws per direction
float clipAt = 1.0f;                                  // bloom threshold
float gamma = 1.0f;                                   // composite gamma
vec4 rgbMult = vec4(1.0f);                            // composite RGB factors
vec4 rgbAdd = vec4(0.0f);                             // composite RGB addends
vec4 hsvMult = vec4(1.0f);                            // composite HSV factors
vec4 hsvAdd = vec4(0.0f);                             // composite HSV addends
vec4 vignetteColor = vec4(0.2f, 0.2f, 0.2f, 1.0f);    // what the corners are multiplied towards
std::vector<mat4x3> hsvCorrections;                   // HSV correction list
std::vector<mat4x3> rgbCorrections;                   // RGB correction list
}  // namespace lumetra::post

using namespace lumetra::post;

GLuint multisampleFramebuffer = 0;    // scene target while postProcessing is on
GLuint multisampleTexture = 0;        // its multisampled colour
GLuint multisampleRenderbuffer = 0;   // its multisampled depth and stencil
GLuint sceneFramebuffer = 0;          // resolved frame
GLuint sceneTexture = 0;              // resolved frame's colour
GLuint bloomFramebuffer = 0;          // bloom target
GLuint bloomTexture = 0;              // bloom colour
GLuint swapFramebuffer = 0;           // second working target
GLuint swapTexture = 0;               // its colour
GLuint blurShader = 0;                // blur pass program
GLuint bloomClipShader = 0;           // bloom clip program

namespace {

constexpr int samples = 4;   // samples per pixel of the scene target, as many as the window has

// (Re)specifies the image of a working texture: GL_RGB, 8-bit, no data.
void specifyColourTexture(GLuint texture, int width, int height) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// A new image has no defined contents; the composite samples the bloom target also when no bloom ran, so the
// working targets start black. The bound framebuffer is kept.
void clearToBlack(GLuint framebuffer) {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glClearBufferfv(GL_COLOR, 0, black);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(bound));
}

// A single-sampled target: a framebuffer with one linear, clamped GL_RGB texture as colour attachment 0.
void makeColourTarget(GLuint& framebuffer, GLuint& texture, int width, int height, const char* incompleteLine) {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    checkGlErrors(__FILE__, __LINE__);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) logLine(incompleteLine);
    clearToBlack(framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void drawQuad() {
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
}

// Copies the whole colour image of one single-sampled target into another of the same size.
void copyTarget(GLuint from, GLuint to, ivec2 size) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// One correction pass: the scene, corrected by the first 32 entries of the list, drawn into the swap target and
// copied back into the scene.
void correctionPass(const std::vector<mat4x3>& corrections, bool hsv, ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, swapFramebuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logLine("Bloom FBO is not complete in HSV correction phase!");
    const GLuint program = colorCorrectionShader;
    glUseProgram(program);
    setUniform(program, "hsv", hsv);
    setTexture(program, "image", sceneTexture, 0);
    const int n = static_cast<int>(std::min<size_t>(corrections.size(), maxCorrections));
    setUniform(program, "length", n);
    for (int i = 0; i < n; ++i) {
        const std::string name = "corrections[" + std::to_string(i) + "]";
        glUniformMatrix4x3fv(glGetUniformLocation(program, name.c_str()), 1, GL_FALSE, glm::value_ptr(corrections[i]));
    }
    drawQuad();
    checkGlErrors(__FILE__, __LINE__);
    copyTarget(swapFramebuffer, sceneFramebuffer, size);
}

// Bloom: the bright parts of the scene into the bloom target, then blurred along x and along y. Each blur draw
// reads one of the bloom and swap targets and writes the other; both directions draw as often, so the blur always
// ends in the bloom target.
void bloomPass(ivec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, bloomFramebuffer);
    specifyColourTexture(bloomTexture, size.x, size.y);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, bloomTexture, 0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logLine("Bloom FBO is not complete in bloom phase!");

    glUseProgram(bloomClipShader);
    setUniform(bloomClipShader, "clipAt", clipAt);
    setTexture(bloomClipShader, "image", sceneTexture, 0);
    drawQuad();
    checkGlErrors(__FILE__, __LINE__);

    glUseProgram(blurShader);
    setUniform(blurShader, "bloomAmount", bloomAmount / 10.0f);
    bool inBloom = true;   // which target holds the latest result
    for (bool horizontal : {true, false}) {
        setUniform(blurShader, "horizontal", horizontal);
        for (int pass = 0; pass < blurPasses; ++pass) {
            glBindFramebuffer(GL_FRAMEBUFFER, inBloom ? swapFramebuffer : bloomFramebuffer);
            setTexture(blurShader, "image", inBloom ? bloomTexture : swapTexture, 0);
            drawQuad();
            inBloom = !inBloom;
        }
    }
    checkGlErrors(__FILE__, __LINE__);
}

}  // namespace

void initPostProcessing() {
    const int w = screenWidth, h = screenHeight;

    glGenFramebuffers(1, &multisampleFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer);
    glGenTextures(1, &multisampleTexture);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, multisampleTexture);
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGB, w, h, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, multisampleTexture, 0);
    checkGlErrors(__FILE__, __LINE__);
    glGenRenderbuffers(1, &multisampleRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, multisampleRenderbuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, multisampleRenderbuffer);
    checkGlErrors(__FILE__, __LINE__);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        logLine("Multi-Sampler Framebuffer is not complete!");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    makeColourTarget(sceneFramebuffer, sceneTexture, w, h, "Regular Framebuffer is not complete!");
    makeColourTarget(bloomFramebuffer, bloomTexture, w, h, "Bloom Framebuffer is not complete!");
    makeColourTarget(swapFramebuffer, swapTexture, w, h, "Bloom Framebuffer is not complete!");
    checkGlErrors(__FILE__, __LINE__);

    blurShader = loadShader("res/shaders/post/blur.shader");
    bloomClipShader = loadShader("res/shaders/post/BLOOMclip.shader");
}

void bindSceneFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, multisampleFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, multisampleTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, multisampleRenderbuffer);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
}

void resizePostBuffers(int width, int height) {
    // A minimised window reports 0: the targets keep at least one pixel so that they stay complete.
    width = std::max(width, 1);
    height = std::max(height, 1);
    specifyColourTexture(sceneTexture, width, height);
    specifyColourTexture(bloomTexture, width, height);
    specifyColourTexture(swapTexture, width, height);
    clearToBlack(bloomFramebuffer);
    clearToBlack(swapFramebuffer);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, multisampleTexture);
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGB, width, height, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, multisampleRenderbuffer);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void applyPostProcessing() {
    // Full-window quads: depth testing or face culling left on by the scene would drop them.
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean cullFace = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    // Resolve the samples into the scene target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const ivec2 size = textureSize(sceneTexture, GL_TEXTURE_2D);
    copyTarget(multisampleFramebuffer, sceneFramebuffer, size);
    glBindVertexArray(quadVao);

    if (!hsvCorrections.empty()) correctionPass(hsvCorrections, true, size);
    if (!rgbCorrections.empty()) correctionPass(rgbCorrections, false, size);
    if (bloomAmount > 0.0f) bloomPass(size);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(postShader);
    setTexture(postShader, "screen", sceneTexture, 0);
    setTexture(postShader, "bloom", bloomTexture, 1);
    setUniform(postShader, "vignette", vignette);
    setUniform(postShader, "gamma", lumetra::post::gamma);   // ::gamma is the C library's
    setUniform(postShader, "vignetteColor", vignetteColor);
    setUniform(postShader, "hsvAdd", hsvAdd);
    setUniform(postShader, "hsvMult", hsvMult);
    setUniform(postShader, "rgbAdd", rgbAdd);
    setUniform(postShader, "rgbMult", rgbMult);
    drawQuad();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);

    if (depthTest) glEnable(GL_DEPTH_TEST);
    if (cullFace) glEnable(GL_CULL_FACE);
}

mat4x3 colorCorrection(vec3 c0, vec3 c1, vec3 c2, vec3 c3) {
    return mat4x3(c0, c1, c2, c3);
}

void setCorrection(mat4x3& correction, float add, float mult, bool thirdOnly) {
    if (thirdOnly) {
        correction[2][2] = mult;
        correction[3][2] = add;
    } else {
        correction[2] = vec3(mult);
        correction[3] = vec3(add);
    }
}

void adjustCorrection(mat4x3& correction, float add, float mult, bool thirdOnly) {
    if (thirdOnly) {
        correction[2][2] *= mult;
        correction[3][2] += add;
    } else {
        correction[2] *= mult;
        correction[3] += add;
    }
}
