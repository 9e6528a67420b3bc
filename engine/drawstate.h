// Draw state: the current value of every draw setting and the default it returns to at each reset.
// Owns every draw-state global; read by the draw calls, written by elements and scenes.
#pragma once

#include <map>
#include <string>

#include "glheaders.h"

// Pairs restored by restoreDrawDefaults, in the order of its steps
extern GLuint currentVao, defaultVao;                  // 1: mesh of the next draw (default quadVao)
extern GLuint currentShader, defaultShader;            // 2: program of the next draw (default standardShader)
extern GLuint maskTexture, defaultMaskTexture;         // 3: "mask" on unit 1 (default 0)
extern GLuint multTexture, defaultMultTexture;         // 4: "multTex" on unit 5 (default a 1x1 white texture)
extern GLuint addTexture, defaultAddTexture;           // 5: "addTex" on unit 4 (default 0)
extern vec4 colMult, defaultColMult;                   // 6: "colMult" (default 1, 1, 1, 1)
extern vec4 colAdd, defaultColAdd;                     // 7: "colAdd" (default 0, 0, 0, 0)
extern mat4 modelMatrix, defaultModelMatrix;           // 8: the element's own transform (default identity)
extern mat4 parentMatrix, defaultParentMatrix;         // 9: the scene's transform, applied before modelMatrix
extern GLuint distanceTexture, defaultDistanceTexture; // 10: "distance" on unit 2: glyph or distance-field image
extern float glyphClip, defaultGlyphClip;              // 11: glyph threshold (default 0.5)
extern float softEdge, defaultSoftEdge;                // 12: glyph edge width (default 0.1)
extern float pixelScale, defaultPixelScale;            // 13: how many pixels "pixel" measures (default 1)
extern std::map<std::string, mat4> mat4Uniforms, defaultMat4Uniforms;              // 14: extra mat4 uniforms
extern std::map<std::string, unsigned> textureUniforms, defaultTextureUniforms;     // 15: extra samplers, units 6+
extern std::map<std::string, float> floatUniforms, defaultFloatUniforms;            // 16: extra float uniforms
extern std::map<std::string, vec4> vec4Uniforms, defaultVec4Uniforms;              // 17: extra vec4 uniforms
extern std::map<std::string, vec3> vec3Uniforms, defaultVec3Uniforms;              // 18: extra vec3 uniforms
extern mat4 uvTransform, defaultUvTransform;           // 19: "uvTransform" of texture coordinates (default identity)

// Mode pairs restored by resetModes, in the order of its steps
extern int drawMode, defaultDrawMode;      // 1: 1 draws glyphs ("isGlyph"); default 0
extern bool ui, defaultUi;                 // 2: screen-space drawing in window pixels; default false
extern bool alphaTest, defaultAlphaTest;   // 3: discard transparent fragments; default true
extern bool antiAlias, defaultAntiAlias;   // 4: "antiAlias", and whether "pixel" is set; default true
extern bool monospace, defaultMonospace;   // 5: text advances every glyph like 'm'; default false
// 6: parentMatrix x modelMatrix places the model relative to the camera's eye, not to the world's origin, and the
// draws apply the camera's turn alone; default false. Far from the origin a model placed so keeps its precision.
extern bool cameraRelative, defaultCameraRelative;

// Flags without a default, never reset
extern bool billboard;              // turn the model to face the camera outside ui mode
extern bool flipX;                  // mirror the ui projection horizontally
extern bool flipY;                  // ui projection with the origin at the bottom edge, y upward
extern GLuint nearestMaskTexture;   // "nearestMask" on unit 3
extern bool resetAfterDraw;         // draw, drawInstanced and drawText reset the whole draw state after drawing

void resetModes();            // the six mode pairs, current = default
void restoreDrawDefaults();   // the nineteen pairs, current = default; maps are copied whole
