// Draw state: every draw-state global with its value at program start, and the two resets.
// initDrawResources sets the defaults that depend on GL objects; resetDrawState runs both resets at each frame end.
#include "drawstate.h"

// Pairs restored by restoreDrawDefaults (values at program start; initDrawResources sets the GL-dependent defaults)
GLuint currentVao = 0, defaultVao = 0;                    // 1
GLuint currentShader = 0, defaultShader = 0;              // 2
GLuint maskTexture = 0, defaultMaskTexture = 0;           // 3
GLuint multTexture = 0, defaultMultTexture = 0;           // 4
GLuint addTexture = 0, defaultAddTexture = 0;             // 5
vec4 colMult(1.0f), defaultColMult(1.0f);                 // 6
vec4 colAdd(0.0f), defaultColAdd(0.0f);                   // 7
mat4 modelMatrix(0.0f), defaultModelMatrix(0.0f);         // 8
mat4 parentMatrix(0.0f), defaultParentMatrix(0.0f);       // 9
GLuint distanceTexture = 0, defaultDistanceTexture = 0;   // 10
float glyphClip = 0.0f, defaultGlyphClip = 0.0f;          // 11
float softEdge = 0.0f, defaultSoftEdge = 0.0f;            // 12
float pixelScale = 0.0f, defaultPixelScale = 1.0f;        // 13
std::map<std::string, mat4> mat4Uniforms, defaultMat4Uniforms;            // 14
std::map<std::string, unsigned> textureUniforms, defaultTextureUniforms;   // 15
std::map<std::string, float> floatUniforms, defaultFloatUniforms;          // 16
std::map<std::string, vec4> vec4Uniforms, defaultVec4Uniforms;            // 17
std::map<std::string, vec3> vec3Uniforms, defaultVec3Uniforms;            // 18
mat4 uvTransform(0.0f), defaultUvTransform(0.0f);         // 19

// Mode pairs restored by resetModes
int drawMode = 0, defaultDrawMode = 0;                    // 1
bool ui = false, defaultUi = false;                       // 2
bool alphaTest = true, defaultAlphaTest = true;           // 3
bool antiAlias = true, defaultAntiAlias = true;           // 4
bool monospace = false, defaultMonospace = false;         // 5
bool cameraRelative = false, defaultCameraRelative = false;   // 6

// Flags without a default
bool billboard = false;          // face the camera
bool flipX = false;              // mirror ui x
bool flipY = false;              // ui origin at the bottom
GLuint nearestMaskTexture = 0;   // unit 3
bool resetAfterDraw = false;     // reset after every draw

void resetModes() {
    drawMode = defaultDrawMode;     // 1
    ui = defaultUi;                 // 2
    alphaTest = defaultAlphaTest;   // 3
    antiAlias = defaultAntiAlias;   // 4
    monospace = defaultMonospace;   // 5
    cameraRelative = defaultCameraRelative;   // 6
}

void restoreDrawDefaults() {
    currentVao = defaultVao;                     // 1
    currentShader = defaultShader;               // 2
    maskTexture = defaultMaskTexture;            // 3
    multTexture = defaultMultTexture;            // 4
    addTexture = defaultAddTexture;              // 5
    colMult = defaultColMult;                    // 6
    colAdd = defaultColAdd;                      // 7
    modelMatrix = defaultModelMatrix;            // 8
    parentMatrix = defaultParentMatrix;          // 9
    distanceTexture = defaultDistanceTexture;    // 10
    glyphClip = defaultGlyphClip;                // 11
    softEdge = defaultSoftEdge;                  // 12
    pixelScale = defaultPixelScale;              // 13
    mat4Uniforms = defaultMat4Uniforms;          // 14
    textureUniforms = defaultTextureUniforms;    // 15
    floatUniforms = defaultFloatUniforms;        // 16
    vec4Uniforms = defaultVec4Uniforms;          // 17
    vec3Uniforms = defaultVec3Uniforms;          // 18
    uvTransform = defaultUvTransform;            // 19
}
