// ParticleQuark: the instance list, its upload into the shared instance buffer with the instance attributes at
// locations 3 to 6 of the quark's vertex array, the far-to-near sort and the one instanced draw.
#include "particlequark.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "lumetra.h"

unsigned particleShader = 0;
unsigned instanceBuffer = 0;

namespace {
// What instanceBuffer holds, matrix for matrix, as the last upload sent it. A ui-mode draw, which does not upload,
// compares its list with this and uploads first when they differ: no quark's address, count or history can make
// it draw another list (a copy or move into the quark, a swap of lists, a change made to `instances` directly).
std::vector<mat4> bufferContents;   // written by every upload

bool bufferHolds(const std::vector<mat4>& list) {
    return bufferContents.size() == list.size() &&
           (list.empty() || std::memcmp(bufferContents.data(), list.data(), list.size() * sizeof(mat4)) == 0);
}
}  // namespace

ParticleQuark::ParticleQuark() : Quark(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f)) {
    if (isEngineInitialized()) {
        if (particleShader == 0) particleShader = loadShader("res/shaders/instancing.shader");
        Quark::setInt(5, static_cast<int>(particleShader));
        Quark::setInt(6, 1);
        Quark::setInt(3, static_cast<int>(loadTexture("res/textures/circleDist.png", GL_LINEAR, GL_REPEAT)));
        Quark::setBool(0, false);
    }
}

ParticleQuark::~ParticleQuark() {}

void ParticleQuark::upload() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(mat4)), instances.data(),
                 GL_STATIC_DRAW);
    bufferContents = instances;
}

void ParticleQuark::addInstance(mat4 instance) {
    instances.push_back(instance);
    const GLuint vao = static_cast<GLuint>(getInt(4));
    if (instanceBuffer == 0) glGenBuffers(1, &instanceBuffer);
    upload();
    glBindVertexArray(vao);
    for (GLuint k = 3; k <= 6; ++k) {
        glEnableVertexAttribArray(k);
        glVertexAttribPointer(k, 4, GL_FLOAT, GL_FALSE, sizeof(mat4),
                              reinterpret_cast<const void*>(static_cast<uintptr_t>((k - 3) * sizeof(vec4))));
    }
    for (GLuint k = 3; k <= 6; ++k) glVertexAttribDivisor(k, 1);
    glBindVertexArray(0);
}

void ParticleQuark::addParticle(vec3 position, vec3 scale, vec3 rotation) {
    addInstance(transform(position, scale, rotation, mat4(1.0f)));
}

bool instanceFartherFromCamera(mat4 a, mat4 b) {
    const float da = glm::distance(vec3(a[3]), camera.position);
    const float db = glm::distance(vec3(b[3]), camera.position);
    return da > db;
}

void ParticleQuark::draw() {
    if (instances.empty()) return;
    if (!getBool(0)) {
        std::sort(instances.begin(), instances.end(), instanceFartherFromCamera);
        upload();
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    } else if (!bufferHolds(instances)) {
        // The shared buffer holds another list (another quark's, or an older one of ours): send ours first.
        upload();
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    applyDrawState();
    drawInstanced(instances, static_cast<GLuint>(getInt(0)), getVec4(0), layer, getIndexCount());
}
