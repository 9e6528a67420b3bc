// ParticleQuark: many copies of one quark in a single instanced draw, one model matrix per instance; by default
// soft discs (glyph mode on a distance texture). World-space instances are sorted far to near before each draw.
#pragma once

#include <vector>

#include "quark.h"

extern unsigned particleShader;   // program of "res/shaders/instancing.shader", loaded by the first particle quark
extern unsigned instanceBuffer;   // the one instance-matrix buffer of all particle quarks, made on the first add

class ParticleQuark : public Quark {
public:
    std::vector<mat4> instances;   // one model matrix per instance, in draw order; only ever appended to

    ParticleQuark();
    ParticleQuark(const ParticleQuark&) = default;
    ParticleQuark& operator=(const ParticleQuark&) = default;
    ~ParticleQuark();

    void addInstance(mat4 instance);   // appends and uploads the whole list
    void addParticle(vec3 position, vec3 scale, vec3 rotation);
    void draw() override;

private:
    void upload();   // the whole list into instanceBuffer
};

// The order of the far-to-near sort: a's translation lies farther from the camera's position than b's.
bool instanceFartherFromCamera(mat4 a, mat4 b);
