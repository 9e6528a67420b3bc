// Uniform preparation and draw calls: the whole draw state becomes uniforms and texture units at every draw.
// Also the built-in meshes' index counts and the draining of the GL error queue.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "lumetra.h"

// The vao == 0 test comes first. Before initDrawResources the three mesh handles are also 0, and
// vertex array 0 would otherwise match quadVao and return 6. Any unknown vertex array also gives
// 0, which draws nothing.
int defaultIndexCount(GLuint vao) {
    if (vao == 0) return 0;
    if (vao == quadVao) return 6;
    if (vao == cubeVao) return 36;
    if (vao == icosahedronVao) return 60;
    return 0;
}

namespace {
// The model matrix turned so that its axes follow the camera's right, up and front, keeping its translation.
mat4 faceCamera(const mat4& m, vec3 right, vec3 up, vec3 front) {
    // m0 is the model's rotation and scale without its translation. These are applied first, then
    // turned into the camera's basis by r, then moved back to m's position. Example: with m0 as
    // identity, local +x ends up along camera.right.
    mat4 m0 = m;
    m0[3] = vec4(0.0f, 0.0f, 0.0f, 1.0f);
    mat4 r(vec4(right, 0.0f), vec4(up, 0.0f), vec4(front, 0.0f), vec4(0.0f, 0.0f, 0.0f, 1.0f));
    mat4 t(1.0f);
    t[3] = m[3];
    return t * r * m0;
}

// For ui, the projection spans the viewport in pixels. With a viewport of 800 by 600 and both
// flips off, this is ortho(0, 800, 600, 0), which puts pixel (0, 0) at the top-left.
mat4 drawProjection() {
    if (ui) {
        GLint viewport[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        // A viewport of no pixels (set from a minimised window's size) counts as one, as the window does.
        const float w = static_cast<float>(std::max(viewport[2], 1)), h = static_cast<float>(std::max(viewport[3], 1));
        return glm::ortho(flipX ? w : 0.0f, flipX ? 0.0f : w, flipY ? 0.0f : h, flipY ? h : 0.0f, -1.0f, 1.0f);
    }
    return cameraProjection(nearPlane, farPlane);
}
}  // namespace

mat4 drawViewMatrix() { return cameraRelative ? camera.viewRotation() : camera.viewMatrix(); }

int prepareDraw(GLuint texture, vec4 colour, float layer) {
    const GLuint P = currentShader;
    glUseProgram(P);
    const mat4 V = drawViewMatrix();
    setUniform(P, "view", V);
    setUniform(P, "ui", ui);
    // The sizes are clamped because the antialiasing below divides by half the screen size; a zero
    // size would divide by zero.
    screenWidth = std::max(screenWidth, 1);
    screenHeight = std::max(screenHeight, 1);
    const mat4 Pr = drawProjection();
    setUniform(P, "ortho", Pr);

    mat4 M = parentMatrix * modelMatrix;
    // Billboarding is ignored for ui draws, which have no camera.
    if (billboard && !ui) M = faceCamera(M, camera.right, camera.up, camera.front);
    setUniform(P, "model", M);
    setUniform(P, "layer", layer);
    setUniform(P, "useCol", texture == 0);
    setUniform(P, "inCol", colour);
    setUniform(P, "colMult", colMult);
    setUniform(P, "colAdd", colAdd);
    setUniform(P, "useMask", maskTexture != 0);
    setUniform(P, "isGlyph", drawMode == 1);
    setUniform(P, "useAddTexture", addTexture != 0);
    setUniform(P, "useMultTexture", multTexture != 0);
    setUniform(P, "glyphClip", glyphClip);
    setUniform(P, "softEdge", softEdge);
    setUniform(P, "screen", vec2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)));

    // Example for ui: a quad 200 pixels wide on an 800-pixel screen spans 0.5 in normalized units,
    // and s.x is 400. So s * e is 200 pixels, and pixel.x is 1/200 of the quad's width. The
    // corners go in with w = 0, so translation drops out of the span.
    if (antiAlias) {
        // The size of pixelScale pixels in units of the drawn quad's full width and height.
        const vec2 s(static_cast<float>(screenWidth) / 2.0f, static_cast<float>(screenHeight) / 2.0f);
        vec2 e;
        if (ui) {
            const vec2 a = vec2(Pr * vec4(vec2(M * vec4(1.0f, 1.0f, 1.0f, 1.0f)), 0.0f, 0.0f));
            const vec2 b = vec2(Pr * vec4(vec2(M * vec4(-1.0f, -1.0f, -1.0f, 1.0f)), 0.0f, 0.0f));
            e = glm::abs(a - b);
        } else {
            // In 3D each corner is divided by its clip-space w, so the quad's span, and with it
            // the pixel size, follows perspective.
            const mat4 VM = V * M;
            const vec4 qA = Pr * vec4(vec2(VM * vec4(1.0f, 1.0f, 1.0f, 1.0f)), 0.0f, 1.0f);
            const float wA = (Pr * vec4(vec3(VM * vec4(1.0f, 1.0f, 0.0f, 1.0f)), 1.0f)).w;
            const vec4 qB = Pr * vec4(vec2(VM * vec4(-1.0f, -1.0f, -1.0f, 1.0f)), 0.0f, 1.0f);
            const float wB = (Pr * vec4(vec3(VM * vec4(-1.0f, -1.0f, 0.0f, 1.0f)), 1.0f)).w;
            e = glm::abs(vec2(qA) / wA - vec2(qB) / wB);
        }
        setUniform(P, "pixel", vec2(pixelScale, pixelScale) / (s * e));
    }
    setUniform(P, "alphaTest", alphaTest);
    setUniform(P, "antiAlias", antiAlias);
    setUniform(P, "uvTransform", uvTransform);

    // Units 0 to 5 are fixed. Extra texture uniforms take units 6 and up in std::map key order, so
    // their units depend on the names present.
    setUniform(P, "diffuse", 0);
    setUniform(P, "mask", 1);
    setUniform(P, "distance", 2);
    setUniform(P, "nearestMask", 3);
    setUniform(P, "addTex", 4);
    setUniform(P, "multTex", 5);
    int unit = 6;
    for (const auto& [name, tex] : textureUniforms) {
        setUniform(P, name.c_str(), unit);
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, tex);
        unit += 1;
    }
    for (const auto& [name, value] : floatUniforms) setUniform(P, name.c_str(), value);
    for (const auto& [name, value] : vec4Uniforms) setUniform(P, name.c_str(), value);
    for (const auto& [name, value] : vec3Uniforms) setUniform(P, name.c_str(), value);
    for (const auto& [name, value] : mat4Uniforms) setUniform(P, name.c_str(), value);

    // The six fixed units are bound after the extra ones. The returned unit is 6 plus the number
    // of extra textures, which tells the caller how many units to unbind.
    const GLuint fixedUnits[6] = {texture, maskTexture, distanceTexture, nearestMaskTexture, addTexture, multTexture};
    for (GLenum i = 0; i < 6; ++i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, fixedUnits[i]);
    }
    return unit;
}

// This clears units 0 to n - 1, so it covers both the fixed and the extra textures that
// prepareDraw bound.
void unbindTextureUnits(unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
        glActiveTexture(GL_TEXTURE0 + i);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

// If glUseProgram rejected currentShader, the current GL program stays different. The draw is then
// skipped rather than run with another program.
bool shaderInUse() {
    GLint inUse = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    return static_cast<GLuint>(inUse) == currentShader;
}

void draw(GLuint texture, vec4 colour, float layer, int count) {
    const int n = prepareDraw(texture, colour, layer);
    // A count of 0 means the whole built-in mesh: 6 for the quad, 36 for the cube and 60 for the
    // icosahedron.
    if (count == 0) count = defaultIndexCount(currentVao);
    glBindVertexArray(currentVao);
    if (shaderInUse()) glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    unbindTextureUnits(static_cast<unsigned>(n));
    if (resetAfterDraw) resetDrawState();
}

// Unlike draw, this uses count exactly as given, so 0 draws nothing. The number of instances is
// instances.size().
void drawInstanced(std::vector<mat4> instances, GLuint texture, vec4 colour, float layer, int count) {
    const int n = prepareDraw(texture, colour, layer);
    setUniform(currentShader, "parent", parentMatrix * modelMatrix);
    glBindVertexArray(currentVao);
    if (shaderInUse()) {
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
    }
    unbindTextureUnits(static_cast<unsigned>(n));
    if (resetAfterDraw) resetDrawState();
}

GLenum checkGlErrors(const char* file, int line) {
    GLenum e;
    // glGetError returns one flag per call, so the loop drains all pending flags. Each is logged
    // with the call site, and a code not in the switch logs an empty name.
    while ((e = glGetError()) != GL_NO_ERROR) {
        const char* name = "";
        switch (e) {
            case 0x0500: name = "INVALID_ENUM"; break;
            case 0x0501: name = "INVALID_VALUE"; break;
            case 0x0502: name = "INVALID_OPERATION"; break;
            case 0x0505: name = "OUT_OF_MEMORY"; break;
            case 0x0506: name = "INVALID_FRAMEBUFFER_OPERATION"; break;
            case 0xFFFFFFFF: name = "INVALID_INDEX"; break;
            default: break;
        }
        logLine(name, " | ", file, " (", line, ")");
    }
    return e;
}
