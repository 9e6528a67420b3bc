// SpaceObject: gravity between the bodies, their motion, rotation and trail, and their drawing, glow and picking.
// The draw code works in kilometres through the scene's parentMatrix, which brings them to units of 100,000 km.
#include "spaceobject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <map>
#include <utility>

#include "lumetra.h"

unsigned glowShader = 0;                                               // set once by the first body
Quark glowSprite(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f));            // rebuilt by every body's constructor
Hitbox planetHitbox(vec3(0.0f), vec3(0.0f));                           // corners set by every hit test

namespace {
constexpr double kGravity = 6.6743015e-11;   // m^3 kg^-1 s^-2
constexpr int kTrailInterval = 20;           // a trail particle after every 21st update
constexpr double kSceneUnitsPerKm = 1e-5;    // the scale of the scene's parentMatrix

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

// What a distance texture holds, for finding the part of a glyph quad that it can colour: the largest value of each
// column and of each row, and the largest step between neighbouring texels across and down, all from 0 to 1.
struct DistanceProfile {
    std::vector<float> columnMost, rowMost;
    float stepAcross = 0.0f, stepDown = 0.0f;
};
std::map<unsigned, DistanceProfile> distanceProfiles;   // by texture, read back once from its red channel

const DistanceProfile& distanceProfile(unsigned texture) {
    auto found = distanceProfiles.find(texture);
    if (found != distanceProfiles.end()) return found->second;
    GLint bound = 0, packAlignment = 4, width = 0, height = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<unsigned char> red(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!red.empty()) glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, red.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));

    DistanceProfile p;
    p.columnMost.assign(static_cast<size_t>(std::max(width, 0)), 0.0f);
    p.rowMost.assign(static_cast<size_t>(std::max(height, 0)), 0.0f);
    auto at = [&](int x, int y) { return red[static_cast<size_t>(y) * width + x] / 255.0f; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float v = at(x, y);
            p.columnMost[x] = std::max(p.columnMost[x], v);
            p.rowMost[y] = std::max(p.rowMost[y], v);
            // The texture repeats: the last texel's neighbour is the first.
            p.stepAcross = std::max(p.stepAcross, std::abs(at((x + 1) % width, y) - v));
            p.stepDown = std::max(p.stepDown, std::abs(at(x, (y + 1) % height) - v));
        }
    }
    return distanceProfiles[texture] = p;
}

// The texture coordinates, along one axis, outside which every bilinear sample stays at or below t, given the
// largest value of each texel line: empty (low above high) when no texel is above t, the whole 0 to 1 when one at
// the edge is (the texture repeats, so its samples there mix in the far edge).
vec2 rangeAbove(const std::vector<float>& most, float t) {
    const int n = static_cast<int>(most.size());
    int first = n, last = -1;
    for (int i = 0; i < n; ++i) {
        if (most[i] > t) {
            first = std::min(first, i);
            last = i;
        }
    }
    if (last < 0) return vec2(1.0f, 0.0f);
    if (first == 0 || last == n - 1) return vec2(0.0f, 1.0f);
    // A sample at u mixes the texels whose centres lie within one texel of u * n.
    return vec2((first - 0.5f) / n, (last + 1.5f) / n);
}

// A rectangle of window pixels, GL's origin at the bottom left; `whole` when the draw is not to be narrowed.
struct PixelBox {
    bool whole = true;
    int x = 0, y = 0, width = 0, height = 0;
};

// Which pixels a prepared layer can colour: false when none (its quad lies wholly outside the view, or its glyph
// shape is empty), otherwise the box around them. The box comes from the part of the quad that the layer's program
// can colour, projected as the draw places it (facing the camera; the body layer program grows its quad to hold
// the disc), and two pixels more on every side, so that the pixels it leaves out are ones the draw leaves as they
// are. Outside the box nothing changes, and inside it the draw is the same draw.
bool layerPixels(Quark& layer, PixelBox& box) {
    box = PixelBox();
    if (layer.getBool(0)) return true;
    billboard = layer.getBool(2);
    ui = false;
    modelMatrix = transform(layer.position, layer.scale, layer.rotation, mat4(1.0f));
    const unsigned program = static_cast<unsigned>(layer.getInt(5));
    static const unsigned planetProgram = loadShader("res/shaders/planet.shader");
    const bool planet = program == planetProgram, standard = program == standardShader;
    const float width = std::abs(layer.scale.x), height = std::abs(layer.scale.y);
    // The body layer program's growth; for a program not known here the same bound, which is never smaller.
    const float grow = standard ? 1.0f : height > 0.0f ? std::max(1.0f, 0.5f * width / height) : 1.0f;
    if (!std::isfinite(grow)) return true;
    vec2 low(-1.0f, -grow), high(1.0f, grow);
    bool narrowed = false;

    const vec4 centre = projectPoint(vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const vec2 screen(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    auto toPixels = [&screen](vec4 c) { return (vec2(c) / c.w + 1.0f) * 0.5f * screen; };
    if (planet) {
        // The program discards every fragment more than sqrt(1.6) disc radii to the side of the centre, a disc
        // radius being a quarter of the quad's width.
        low.x = -0.632456f;
        high.x = 0.632456f;
        narrowed = true;
    } else if (standard && billboard && layer.getInt(6) == 1 && layer.getInt(2) == 0 &&
               layer.getVec4(2).a == 0.0f && centre.w > 0.0f) {
        // A glyph of the standard program: alpha is the colour's times smoothstep(clip - e/2, clip + e/2, d) with d
        // the distance texture's red at the quad's texture coordinate and e = max(softEdge, 1e-4, fwidth(d)), so
        // it is 0 wherever d stays at or below clip - e/2, and so is the draw's effect on the pixel (blending keeps
        // what is there under an alpha of 0).
        const DistanceProfile& profile = distanceProfile(static_cast<unsigned>(layer.getInt(3)));
        const vec2 across = toPixels(projectPoint(vec4(1.0f, 0.0f, 0.0f, 1.0f))) - toPixels(centre);
        const vec2 down = toPixels(projectPoint(vec4(0.0f, 1.0f, 0.0f, 1.0f))) - toPixels(centre);
        const float pixelsAcross = glm::length(across) * 2.0f, pixelsDown = glm::length(down) * 2.0f;
        if (pixelsAcross > 0.0f && pixelsDown > 0.0f && !profile.columnMost.empty() && !profile.rowMost.empty()) {
            // d changes by at most a step per texel, and a pixel spans texels / pixels of them along the quad's
            // axes, which face the camera; twice that bounds fwidth whatever the rasteriser's differences.
            const float steepest = 2.0f * (profile.stepAcross * profile.columnMost.size() / pixelsAcross +
                                           profile.stepDown * profile.rowMost.size() / pixelsDown);
            const float edge = std::max({layer.getFloat(1), 1e-4f, steepest});
            const float t = layer.getFloat(0) - edge * 0.5f;
            if (t > 0.0f) {
                const vec2 u = rangeAbove(profile.columnMost, t), v = rangeAbove(profile.rowMost, t);
                if (u.x > u.y || v.x > v.y) return false;
                low = vec2(u.x, v.x) * 2.0f - 1.0f;
                high = vec2(u.y, v.y) * 2.0f - 1.0f;
                narrowed = true;
            }
        }
    }

    const vec4 corners[4] = {projectPoint(vec4(high.x, high.y, 0.0f, 1.0f)),
                             projectPoint(vec4(low.x, high.y, 0.0f, 1.0f)),
                             projectPoint(vec4(high.x, low.y, 0.0f, 1.0f)),
                             projectPoint(vec4(low.x, low.y, 0.0f, 1.0f))};
    if (cornersOutsideView(corners)) return false;
    if (!narrowed) return true;
    vec2 least(std::numeric_limits<float>::max()), most(-std::numeric_limits<float>::max());
    for (const vec4& c : corners) {
        if (!(c.w > 0.0f)) return true;
        const vec2 p = toPixels(c);
        least = glm::min(least, p);
        most = glm::max(most, p);
    }
    constexpr float margin = 2.0f;
    const vec2 from = glm::max(glm::floor(least - margin), vec2(0.0f));
    const vec2 to = glm::min(glm::ceil(most + margin), screen);
    if (!(from.x < to.x && from.y < to.y)) return false;
    box.whole = false;
    box.x = static_cast<int>(from.x);
    box.y = static_cast<int>(from.y);
    box.width = static_cast<int>(to.x - from.x);
    box.height = static_cast<int>(to.y - from.y);
    return true;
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

vec3 SpaceObject::kmFromEye() const {
    // The difference of the two single-precision points is exact for a body near the eye (and far off within its
    // rounding of one part in ten million); the orbit's offset of the eye is added in double.
    const vec3 centre(position * kSceneUnitsPerKm);
    dvec3 fromEye(centre - camera.position);
    if (camera.mode == 0) fromEye += dvec3(camera.front) * static_cast<double>(camera.distance);
    return vec3(fromEye / kSceneUnitsPerKm);
}

double SpaceObject::layerEnlargement() const { return (easyView ? 30 : 1) * diameter; }

Quark SpaceObject::preparedLayer(const Quark& layer, vec3 place) const {
    Quark q = layer;
    q.position += place;
    q.setMat4(0, q.getMat4(0) * transform(rotation, vec3(1.0f), vec3(0.0f), mat4(1.0f)));
    q.scale *= static_cast<float>(layerEnlargement());
    q.layer *= static_cast<float>(easyView ? 30 : 1);
    return q;
}

void SpaceObject::draw() {
    const bool wasCameraRelative = cameraRelative;
    cameraRelative = true;
    const vec3 place = kmFromEye();
    modelMatrix = transform(place, vec3(1.0f), vec3(0.0f), mat4(1.0f));
    const vec4 centre = projectPoint(vec4(0.0f, 0.0f, 0.0f, 1.0f));
    if (nearPlane >= centre.w) {
        cameraRelative = wasCameraRelative;
        return;
    }
    for (const Quark& layer : layers) {
        Quark q = preparedLayer(layer, place);
        PixelBox box;
        if (!layerPixels(q, box)) continue;
        if (box.whole) {
            q.draw();
            continue;
        }
        // The scissor keeps the rasteriser to the pixels the layer can colour.
        glEnable(GL_SCISSOR_TEST);
        glScissor(box.x, box.y, box.width, box.height);
        q.draw();
        glDisable(GL_SCISSOR_TEST);
    }
    cameraRelative = wasCameraRelative;
}

Quark SpaceObject::makeGlow() {
    billboard = true;
    ui = false;
    cameraRelative = true;
    const vec3 place = kmFromEye();
    const double k = easyView ? 15 : 0.5;
    const float half = static_cast<float>(diameter * k);
    modelMatrix = transform(place, vec3(half, half, 0.0f), vec3(0.0f), mat4(1.0f));
    const vec4 a = projectPoint(vec4(1.0f, 1.0f, 0.0f, 1.0f));
    const vec4 b = projectPoint(vec4(-1.0f, -1.0f, 0.0f, 1.0f));
    const float ax = (a.x / a.w + 1) * screenWidth / 2;
    const float bx = (b.x / b.w + 1) * screenWidth / 2;
    const float width = std::max(ax, bx) - std::min(ax, bx);
    const float alpha = (8 - width) / 6;

    glowSprite.setVec4(0, vec4(glowColour, alpha));
    glowSprite.position = place;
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
    const mat4 P = cameraProjection(nearPlane, farPlane);
    const vec4 centre = drawViewMatrix() * parentMatrix * vec4(glow.position, 1.0f);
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
    const bool wasCameraRelative = cameraRelative;
    cameraRelative = true;
    const vec3 place = kmFromEye();
    const double k = easyView ? 15 : 0.5;
    const vec3 h(static_cast<float>(diameter * k));
    // A fresh region for every body: a body whose projection the region skips (behind the camera) must not report
    // the flags that the previously tested body left in the shared region.
    planetHitbox = Hitbox(place - h, place + h);
    planetHitbox.screenSpace = false;
    planetHitbox.shape = 1;
    planetHitbox.update();
    cameraRelative = wasCameraRelative;
    return planetHitbox.hovered;
}

std::vector<Quark> SpaceObject::layerQuarks() {
    std::vector<Quark> prepared;
    for (const Quark& layer : layers) prepared.push_back(preparedLayer(layer, vec3(position)));
    return prepared;
}

bool fartherFromEye(const SpaceObject& a, const SpaceObject& b) {
    const vec3 eye = camera.eye();
    const float da = glm::distance(vec3(a.position * kSceneUnitsPerKm), eye);
    const float db = glm::distance(vec3(b.position * kSceneUnitsPerKm), eye);
    return da > db;
}
