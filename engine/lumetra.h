// Engine core: start-up and the frame loop, the built-in meshes and shaders, uniform preparation and the draw calls,
// GL error reporting and the transform helpers. Including it brings in the whole engine interface.
#pragma once

#include <string>
#include <vector>

#include "drawstate.h"
#include "glheaders.h"
#include "logline.h"
#include "lumetramodes.h"
#include "resources.h"
#include "window.h"
#include "world.h"

class Envelope;

// Start-up and frame loop
extern Envelope* currentEnvelope;   // the scene the frame loop drives; set once by main
extern bool engineInitialized;      // true from the end of initEngine on

// Window, post-processing targets, built-in resources, FreeType, a draw-state reset, then the GL state.
// A window or GL loader that cannot start ends the process with status -1 (after its line and a 5 s pause).
void initEngine(std::string title, int width, int height);
void beginFrame();    // hold actions, frame clock, post-processing target
void renderFrame();   // viewport, clear, scene update and late update with depth test, scene draw without
void endFrame();      // present and poll, draw-state reset, post-processing pass
bool isEngineInitialized();
void resetDrawState();   // resetModes, restoreDrawDefaults, resetFontState

// Built-in meshes and shaders, made by initDrawResources at start-up
extern GLuint quadVao;                 // screen quad, -1..1 in x and y, 6 indices
extern GLuint cubeVao;                 // cube, -1..1, 36 indices
extern GLuint icosahedronVao;          // icosahedron of unit radius, 60 indices
extern GLuint textShader;              // "res/shaders/text.shader"
extern GLuint postShader;              // "res/shaders/post.shader"
extern GLuint standardShader;          // "res/shaders/shader.shader", the default program
extern GLuint buttonShader;            // "res/shaders/button.shader"
extern GLuint instancingShader;        // "res/shaders/instancing.shader"
extern GLuint colorCorrectionShader;   // "res/shaders/colorcorrection.shader"
void initDrawResources();

// Draw calls. The whole draw state becomes uniforms at every draw (prepareDraw); texture 0 draws the colour.
int prepareDraw(GLuint texture, vec4 colour, float layer);   // returns the number of texture units in use
mat4 drawViewMatrix();   // the draws' "view": the camera's view, or its turn alone while cameraRelative is set
void draw(GLuint texture, vec4 colour, float layer, int count);   // count 0: the built-in mesh's whole index count
void drawInstanced(std::vector<mat4> instances, GLuint texture, vec4 colour, float layer, int count);
void unbindTextureUnits(unsigned n);
int defaultIndexCount(GLuint vao);   // 6, 36 or 60 for the built-in meshes, 0 for any other vertex array
// Whether currentShader is the program GL has in use. GL will not make current a program that did not link (nor a
// name that is no program) and keeps the one before; the draw calls then draw nothing rather than draw with that.
bool shaderInUse();
// Prints one line per queued GL error: name, " | ", file, " (", line, ")". Returns 0.
GLenum checkGlErrors(const char* file, int line);

// Transforms and projection
mat4 transform(vec3 position, vec3 scale, vec3 rotation, mat4 base);   // base * T * Rx * Ry * Rz * S
mat4 rotateXYZ(mat4 m, vec3 angles);
mat4 rectTransform(float x, float y, float width, float height, vec3 rotation, mat4 base);
float remap(float value, float a, float b, float c, float d);   // sends b to d and a to c
std::vector<std::string> split(const std::string& text, char delimiter);
vec4 projectPoint(vec4 point);   // clip-space position as the draw call projects it; not divided by w
// The draw call's projections. Both take the window as at least one pixel on each side (a minimised window may
// report 0 by 0), so that neither is ever degenerate.
mat4 cameraProjection(float nearDistance, float farDistance);   // perspective at camera.fov, the window's aspect
mat4 windowProjection();   // window pixels: origin at the top left, y growing downward
mat4 rotationMatrix(float x, float y, float z);
mat4 scaleMatrix(vec3 factors);
mat4 translationMatrix(vec3 offset);
vec4 projectThroughParent(vec4 point);
mat4 modelViewProjection(mat4 model);
