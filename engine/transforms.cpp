// Transforms and projection: model matrices from position, scale and rotation, range mapping, string splitting,
// and projecting a point the way the draw call projects it.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <sstream>

#include "lumetra.h"

mat4 rotateXYZ(mat4 m, vec3 angles) {
    m = glm::rotate(m, angles.x, vec3(1.0f, 0.0f, 0.0f));
    m = glm::rotate(m, angles.y, vec3(0.0f, 1.0f, 0.0f));
    m = glm::rotate(m, angles.z, vec3(0.0f, 0.0f, 1.0f));
    return m;
}

mat4 transform(vec3 position, vec3 scale, vec3 rotation, mat4 base) {
    return glm::scale(rotateXYZ(glm::translate(base, position), rotation), scale);
}

mat4 rectTransform(float x, float y, float width, float height, vec3 rotation, mat4 base) {
    return transform(vec3(x + width / 2.0f, y + height / 2.0f, 0.0f), vec3(width / 2.0f, height / 2.0f, 0.0f),
                     rotation, base);
}

float remap(float value, float a, float b, float c, float d) { return (value - b) * ((c - d) / (a - b)) + d; }

std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> fields;
    std::istringstream stream(text);
    std::string field;
    while (std::getline(stream, field, delimiter)) fields.push_back(field);
    return fields;
}

namespace {
mat4 turnedToCamera(const mat4& m, vec3 right, vec3 up, vec3 front) {
    mat4 m0 = m;
    m0[3] = vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const mat4 r(vec4(right, 0.0f), vec4(up, 0.0f), vec4(front, 0.0f), vec4(0.0f, 0.0f, 0.0f, 1.0f));
    mat4 t(1.0f);
    t[3] = m[3];
    return t * r * m0;
}

// The window's size as every projection takes it: at least one pixel on each side, as the draw call clamps it, so
// that a window without pixels (a minimised one may report 0 by 0) still gives a finite projection.
vec2 projectedWindowSize() {
    return vec2(static_cast<float>(std::max(screenWidth, 1)), static_cast<float>(std::max(screenHeight, 1)));
}
}  // namespace

mat4 cameraProjection(float nearDistance, float farDistance) {
    const vec2 size = projectedWindowSize();
    return glm::perspective(glm::radians(camera.fov), size.x / size.y, nearDistance, farDistance);
}

mat4 windowProjection() {
    const vec2 size = projectedWindowSize();
    return glm::ortho(0.0f, size.x, size.y, 0.0f, -1.0f, 1.0f);
}

vec4 projectPoint(vec4 point) {
    const mat4 V = drawViewMatrix();
    const mat4 P = ui ? windowProjection() : cameraProjection(nearPlane, farPlane);
    mat4 M = parentMatrix * modelMatrix;
    if (billboard) M = turnedToCamera(M, camera.right, camera.up, camera.front);
    const vec4 E = V * M * point;
    return P * vec4(E.x, E.y, E.z, 1.0f);
}

mat4 rotationMatrix(float x, float y, float z) { return rotateXYZ(mat4(1.0f), vec3(x, y, z)); }
mat4 scaleMatrix(vec3 factors) { return glm::scale(mat4(1.0f), factors); }
mat4 translationMatrix(vec3 offset) { return glm::translate(mat4(1.0f), offset); }

vec4 projectThroughParent(vec4 point) {
    return cameraProjection(0.05f, 100.0f) * drawViewMatrix() * parentMatrix * point;
}

mat4 modelViewProjection(mat4 model) {
    const mat4 P = ui ? windowProjection() : cameraProjection(0.05f, 100.0f);
    mat4 M = parentMatrix * model;
    if (billboard) M = turnedToCamera(M, camera.left, camera.up, camera.back);
    return P * drawViewMatrix() * M;
}
