// Render modes and post-processing: the switch, the chain's settings and render targets, and the passes that take
// a frame drawn off-screen through colour corrections and bloom into a composite in the window.
#pragma once

#include <vector>

#include "glheaders.h"

extern bool postProcessing;   // the frame is drawn off-screen and post-processed while this is on; main leaves it off

// Settings of the chain, read at every pass. They live in a namespace because the C library already declares a
// global gamma().
namespace lumetra::post {
extern float vignette;                       // "vignette" of the composite: corner darkening, 0 is none (0.5)
extern float bloomAmount;                    // bloom runs while above 0; the blur gets bloomAmount / 10 (1.2)
extern float blurPasses;                     // blur draws per direction; a fraction counts as one more (10)
extern float clipAt;                         // "clipAt": brightness from which a pixel blooms (1)
extern float gamma;                          // "gamma" of the composite (1)
extern vec4 rgbMult;                         // "rgbMult" of the composite (1, 1, 1, 1)
extern vec4 rgbAdd;                          // "rgbAdd" of the composite (0, 0, 0, 0)
extern vec4 hsvMult;                         // "hsvMult" of the composite (1, 1, 1, 1)
extern vec4 hsvAdd;                          // "hsvAdd" of the composite (0, 0, 0, 0)
extern vec4 vignetteColor;                   // "vignetteColor" of the composite (0.2, 0.2, 0.2, 1)
extern std::vector<mat4x3> hsvCorrections;   // corrections applied in HSV, the first 32 of them (empty)
extern std::vector<mat4x3> rgbCorrections;   // corrections applied in RGB, the first 32 of them (empty)
}  // namespace lumetra::post

constexpr int maxCorrections = 32;   // corrections one pass sends; the rest of a longer list is ignored

// GL objects of the chain, made by initPostProcessing at the screen size, never deleted
extern GLuint multisampleFramebuffer;    // the scene is drawn into it while postProcessing is on
extern GLuint multisampleTexture;        // its colour: GL_TEXTURE_2D_MULTISAMPLE, 4 samples, GL_RGB
extern GLuint multisampleRenderbuffer;   // its depth and stencil: 4 samples, GL_DEPTH24_STENCIL8
extern GLuint sceneFramebuffer;          // the resolved frame, corrected in place by the correction passes
extern GLuint sceneTexture;              // its colour: GL_RGB, 8-bit, linear, clamped
extern GLuint bloomFramebuffer;          // the bloom: clipped scene, then blurred
extern GLuint bloomTexture;              // its colour, sampled by every composite; black until a bloom ran
extern GLuint swapFramebuffer;           // second working target: a pass never samples the texture it draws into,
extern GLuint swapTexture;               // it draws here and the result goes back (corrections) or alternates (blur)
extern GLuint blurShader;                // "res/shaders/post/blur.shader"
extern GLuint bloomClipShader;           // "res/shaders/post/BLOOMclip.shader"

void initPostProcessing();                        // at engine start, before the built-in resources
void bindSceneFramebuffer();                      // frame start, while postProcessing is on
void resizePostBuffers(int width, int height);    // framebuffer-size events, while postProcessing is on
void applyPostProcessing();                       // frame end, after the swap, while postProcessing is on

// Corrections: column 2 multiplies and column 3 adds to the three colour components; columns 0 and 1 are the lower
// and upper bounds of the pixels a correction applies to (see "res/shaders/colorcorrection.shader").
mat4x3 colorCorrection(vec3 c0, vec3 c1, vec3 c2, vec3 c3);
// thirdOnly: only the third component of columns 2 and 3 becomes mult and add; otherwise all three do.
void setCorrection(mat4x3& correction, float add, float mult, bool thirdOnly);
// The same, multiplying column 2 by mult and adding add to column 3.
void adjustCorrection(mat4x3& correction, float add, float mult, bool thirdOnly);
