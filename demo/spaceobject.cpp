// SpaceObject: gravity between the bodies, their motion, rotation and trail, and their drawing, glow and picking.
// The draw code works in kilometres through the scene's parentMatrix, which brings them to units of 100,000 km.
#include "spaceobject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "lumetra.h"

unsigned glowShader = 0;                                               // set once by the first body
Quark glowSprite(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f));            // rebuilt by every body's constructor
Hitbox planetHitbox(vec3(0.0f), vec3(0.0f));                           // corners set by every hit test

namespace {
constexpr double kGravity = 6.6743015e-11;   // m^3 kg^-1 s^-2
constexpr int kTrailInterval = 20;           // a trail particle after every 21st update

// Clip-space corners that all lie beyond one side of the view, or all behind the eye, belong to a quad that colours
// no pixel. The slack keeps a quad whose edge only touches the view's edge.
bool cornersOutsideView(const vec4 (&corners)[4]) {
    auto allBeyond = [&corners](auto beyond) {
        for (const vec4& c : corners) {
            if (!beyond(c)) return false;
        }
        return true;
    };
    constexpr float slack = 1.001f;
    return allBeyond([](const vec4& c) { return c.w <= 0.0f; }) ||
           allBeyond([](const vec4& c) { return c.x > c.w * slack; }) ||
           allBeyond([](const vec4& c) { return c.x < -c.w * slack; }) ||
           allBeyond([](const vec4& c) { return c.y > c.w * slack; }) ||
           allBeyond([](const vec4& c) { return c.y < -c.w * slack; });
}

// A prepared layer's quad lies wholly outside the view. Its corners are projected as the draw places them: facing
// the camera, and as tall as the body layer program grows it to hold its disc (half as high as wide).
bool layerOutsideView(Quark& layer) {
    if (layer.getBool(0)) return false;
    billboard = layer.getBool(2);
    ui = false;
    modelMatrix = transform(layer.position, layer.scale, layer.rotation, mat4(1.0f));
    const float width = std::abs(layer.scale.x), height = std::abs(layer.scale.y);
    const float grow = height > 0.0f ? std::max(1.0f, 0.5f * width / height) : 1.0f;
    if (!std::isfinite(grow)) return false;
    const vec4 corners[4] = {projectPoint(vec4(1.0f, grow, 0.0f, 1.0f)), projectPoint(vec4(-1.0f, grow, 0.0f, 1.0f)),
                             projectPoint(vec4(1.0f, -grow, 0.0f, 1.0f)),
                             projectPoint(vec4(-1.0f, -grow, 0.0f, 1.0f))};
    return cornersOutsideView(corners);
}

// A copy of the trail that takes the particles over instead of copying them.
ParticleQuark takeTrail(ParticleQuark& from) {
    std::vector<mat4> particles;
    particles.swap(from.instances);
    ParticleQuark taken(from);
    taken.instances.swap(particles);
    return taken;
}
}  // namespace

SpaceObject::SpaceObject(dvec3 position, double diameter, double mass, dvec3 velocity, vec3 rotation,
                         vec3 angularVelocity)
    : position(position),
      velocity(velocity),
      rotation(rotation),
      angularVelocity(angularVelocity),
      diameter(diameter),
      mass(mass) {
    const vec3 h(static_cast<float>(diameter * 0.5));
    planetHitbox = Hitbox(vec3(position) - h, vec3(position) + h);
    planetHitbox.screenSpace = false;
    planetHitbox.shape = 1;

    if (glowShader == 0) glowShader = loadShader("res/shaders/planetglow.shader");
    glowSprite = Quark(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f));
    glowSprite.layer = -2.0f;
    glowSprite.setBool(2, true);
    glowSprite.setBool(1, false);
    glowSprite.setInt(6, 1);
    glowSprite.setInt(3, static_cast<int>(loadTexture("res/textures/circleDist.png", GL_LINEAR, GL_REPEAT)));
    glowSprite.setInt(5, static_cast<int>(glowShader));
    glowSprite.setFloat(1, 0.5f);
}

SpaceObject::SpaceObject(SpaceObject&& other) noexcept
    : position(other.position),
      velocity(other.velocity),
      rotation(other.rotation),
      angularVelocity(other.angularVelocity),
      diameter(other.diameter),
      mass(other.mass),
      layers(std::move(other.layers)),
      glowColour(other.glowColour),
      glowSize(other.glowSize),
      trail(takeTrail(other.trail)),
      easyView(other.easyView),
      name(std::move(other.name)),
      description(std::move(other.description)),
      trailCounter(other.trailCounter) {}

SpaceObject& SpaceObject::operator=(SpaceObject&& other) noexcept {
    if (this == &other) return *this;
    position = other.position;
    velocity = other.velocity;
    rotation = other.rotation;
    angularVelocity = other.angularVelocity;
    diameter = other.diameter;
    mass = other.mass;
    layers = std::move(other.layers);
    glowColour = other.glowColour;
    glowSize = other.glowSize;
    static_cast<Quark&>(trail) = static_cast<const Quark&>(other.trail);
    trail.instances.swap(other.trail.instances);
    easyView = other.easyView;
    name = std::move(other.name);
    description = std::move(other.description);
    trailCounter = other.trailCounter;
    return *this;
}

void SpaceObject::attract(const SpaceObject& other, double dt) {
    const dvec3 toOther = other.position - position;
    const double r = glm::length(toOther * 1000.0);   // metres
    const double r2 = r * r;
    if (r2 == 0) return;
    const dvec3 dir = toOther / glm::length(toOther);
    const double force = kGravity * other.mass * mass / r2 / 1000;   // kg km / s^2
    const double k = dt * force / mass;                               // km/s
    velocity += dir * k;
}

void SpaceObject::attractAll(const std::vector<SpaceObject>& bodies, double dt) {
    for (const SpaceObject& body : bodies) attract(body, dt);
}

void SpaceObject::move(double dt) {
    position += velocity * dt;
    rotation += angularVelocity * static_cast<float>(dt);
}

void SpaceObject::update(double dt) {
    move(dt);
    trailCounter += 1;
    if (trailCounter > kTrailInterval) {
        trailCounter = 0;
        trail.addParticle(vec3(position), vec3(static_cast<float>(diameter * 0.15)), vec3(0.0f));
    }
}

void SpaceObject::addVelocity(dvec3 v) { velocity += v; }

void SpaceObject::addAngularVelocity(vec3 v) { angularVelocity += v; }

void SpaceObject::setEasyView(bool on) { easyView = on; }

double SpaceObject::rotationRate(double hours) const { return 1 / (hours * 60 * 60 * 6.283185307179586); }

Quark SpaceObject::preparedLayer(const Quark& layer) const {
    Quark q = layer;
    q.position += vec3(position);
    q.setMat4(0, q.getMat4(0) * transform(rotation, vec3(1.0f), vec3(0.0f), mat4(1.0f)));
    const double f = easyView ? 30 : 1;
    q.scale *= static_cast<float>(f * diameter);
    q.layer *= static_cast<float>(f);
    return q;
}

void SpaceObject::draw() {
    modelMatrix = transform(vec3(position), vec3(1.0f), vec3(0.0f), mat4(1.0f));
    const vec4 centre = projectPoint(vec4(0.0f, 0.0f, 0.0f, 1.0f));
    if (nearPlane >= centre.w) return;
    for (const Quark& layer : layers) {
        Quark q = preparedLayer(layer);
        if (!layerOutsideView(q)) q.draw();
    }
}

Quark SpaceObject::makeGlow() {
    billboard = true;
    ui = false;
    const double k = easyView ? 15 : 0.5;
    const float half = static_cast<float>(diameter * k);
    modelMatrix = transform(vec3(position), vec3(half, half, 0.0f), vec3(0.0f), mat4(1.0f));
    const vec4 a = projectPoint(vec4(1.0f, 1.0f, 0.0f, 1.0f));
    const vec4 b = projectPoint(vec4(-1.0f, -1.0f, 0.0f, 1.0f));
    const float ax = (a.x / a.w + 1) * screenWidth / 2;
    const float bx = (b.x / b.w + 1) * screenWidth / 2;
    const float width = std::max(ax, bx) - std::min(ax, bx);
    const float alpha = (8 - width) / 6;

    glowSprite.setVec4(0, vec4(glowColour, alpha));
    glowSprite.position = vec3(position);
    const double g = easyView ? 20 : 1;
    const float s = static_cast<float>(g * diameter * glowSize);
    glowSprite.scale = vec3(1.671f * s, s, s);
    return glowSprite;
}

bool glowShows(Quark& glow) {
    if (static_cast<unsigned>(glow.getInt(5)) != glowShader || glow.getBool(0)) return true;
    // The glow program keeps a fragment of alpha clamp(colour alpha) * glow^2 * colMult alpha + colAdd alpha, glow
    // within 0 and 1, from 0.004 up.
    const float alpha = std::clamp(glow.getVec4(0).a, 0.0f, 1.0f);
    const float most = std::max(alpha * glow.getVec4(1).a, 0.0f) + glow.getVec4(2).a;
    if (!(most >= 0.004f)) return false;

    // The program draws a square facing the camera around the centre, as high as the sprite and never less than a
    // few pixels across.
    const mat4 P = glm::perspective(glm::radians(camera.fov), static_cast<float>(screenWidth) / screenHeight,
                                    nearPlane, farPlane);
    const vec4 centre = camera.viewMatrix() * parentMatrix * vec4(glow.position, 1.0f);
    const float radius = glm::length(vec3(parentMatrix * vec4(0.0f, glow.scale.y, 0.0f, 0.0f)));
    const float depth = std::max(-centre.z, 0.0f);
    const float smallest = 6.0f * 2.0f / std::max(static_cast<float>(screenHeight), 1.0f) * depth / P[1][1];
    const float half = std::max(radius, smallest);
    vec4 corners[4];
    for (int i = 0; i < 4; ++i) {
        const vec2 offset((i & 1) ? half : -half, (i & 2) ? half : -half);
        corners[i] = P * (centre + vec4(offset, 0.0f, 0.0f));
    }
    return !cornersOutsideView(corners);
}

bool SpaceObject::hitTest() {
    mouseOwner = this;
    billboard = true;
    ui = false;
    const double k = easyView ? 15 : 0.5;
    const vec3 h(static_cast<float>(diameter * k));
    // A fresh region for every body: a body whose projection the region skips (behind the camera) must not report
    // the flags that the previously tested body left in the shared region.
    planetHitbox = Hitbox(vec3(position) - h, vec3(position) + h);
    planetHitbox.screenSpace = false;
    planetHitbox.shape = 1;
    planetHitbox.update();
    return planetHitbox.hovered;
}

std::vector<Quark> SpaceObject::layerQuarks() {
    std::vector<Quark> prepared;
    for (const Quark& layer : layers) prepared.push_back(preparedLayer(layer));
    return prepared;
}

bool fartherFromEye(const SpaceObject& a, const SpaceObject& b) {
    vec3 eye = camera.position;
    if (camera.mode == 0) eye = camera.position - camera.front * camera.distance;
    const float da = glm::distance(vec3(a.position * 1e-5), eye);
    const float db = glm::distance(vec3(b.position * 1e-5), eye);
    return da > db;
}
