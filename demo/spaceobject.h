// SpaceObject: one simulated body of the explorer, a point mass under the Newtonian pull of the others, with the
// sprite layers, glow and hit region through which it is drawn and picked. Kilometres, km/s, kg, simulated seconds.
#pragma once

#include <string>
#include <vector>

#include "glheaders.h"
#include "hitbox.h"
#include "particlequark.h"
#include "quark.h"

using glm::dvec3;

class SpaceObject {
public:
    // Positions and velocities are double precision: at Earth's distance a single-precision position only resolves
    // 16 km, which rounds the sideways motion of a short step away and straightens the orbits.
    dvec3 position;              // centre of the body, km
    dvec3 velocity;              // km/s
    vec3 rotation;               // offset of the layers' texture coordinates (a translation of their uv transform)
    vec3 angularVelocity;        // change of rotation per simulated second
    double diameter;             // km: drawn size, glow size, hit region and orbit distance are based on it
    double mass;                 // kg, positive
    std::vector<Quark> layers;   // billboard sprites drawn at the body's position, first to last
    vec3 glowColour{1.0f};       // colour of the glow sprite
    float glowSize = 4.0f;       // glow size in diameters
    ParticleQuark trail;         // the body's path: one particle per 21 updates; never drawn
    bool easyView = false;       // draw and pick the body enlarged
    std::string name;            // the body's own name, one per body
    std::string description = "This is a planet";   // text shown for the picked body
    int trailCounter = 0;        // updates since the last trail particle, 0 to 20

    // Must run after engine start-up: loads the glow program and the glow sprite's texture.
    SpaceObject(dvec3 position, double diameter, double mass, dvec3 velocity, vec3 rotation, vec3 angularVelocity);
    SpaceObject(const SpaceObject&) = default;
    SpaceObject& operator=(const SpaceObject&) = default;
    // Moves hand the trail's particles over instead of copying them, so that sorting the bodies costs the same
    // however long the simulation has run.
    SpaceObject(SpaceObject&& other) noexcept;
    SpaceObject& operator=(SpaceObject&& other) noexcept;
    ~SpaceObject() = default;

    // Adds the pull of `other` over dt seconds to the velocity; a body at zero distance (this one itself) pulls not.
    void attract(const SpaceObject& other, double dt);
    void attractAll(const std::vector<SpaceObject>& bodies, double dt);
    // Moves and turns the body by dt seconds and feeds the trail.
    void update(double dt);
    // Moves and turns the body like update, without feeding the trail: every drift of a frame's step but the last,
    // so that the trail keeps its cadence of one particle per 21 frames at every speed.
    void move(double dt);
    void addVelocity(dvec3 v);
    void addAngularVelocity(vec3 v);
    void setEasyView(bool on);
    // The angular velocity's x component for a rotation period of `hours`.
    double rotationRate(double hours) const;

    // Drawing and picking, through the scene's parentMatrix (kilometres to scene units). All three place the body
    // at kmFromEye with cameraRelative set; makeGlow leaves it set for the draw of the sprite it returns.
    void draw();                        // the layers as camera-facing sprites; nothing when the centre is not in front
    Quark makeGlow();                   // a copy of the shared glow sprite, placed and coloured for this body
    bool hitTest();                     // the cursor is over the body's projected disc
    std::vector<Quark> layerQuarks();   // the layers as draw prepares them, without drawing, at the world position
    double layerEnlargement() const;    // what draw multiplies a layer's scale by: the diameter, 30 times with Easy View

    // Where the body is drawn and picked, in kilometres from the camera's eye: its centre in scene units, rounded
    // once to single precision as the orbit camera's target is, less the eye. An orbited body thus lies exactly
    // where the camera looks, however far out, and no draw adds two large single-precision translations (the
    // view's and the model's) that would move it by their rounding.
    vec3 kmFromEye() const;

private:
    Quark preparedLayer(const Quark& layer, vec3 place) const;
};

// Shared by all bodies
extern unsigned glowShader;    // program of "res/shaders/planetglow.shader"; loaded by the first body
extern Quark glowSprite;       // the one glow sprite every body places, colours and copies out; rebuilt by each body
extern Hitbox planetHitbox;    // the one hit region every hit test fills in

// Whether a glow sprite as makeGlow returns it can colour a pixel: false when its alpha leaves every fragment to the
// glow program's discard, or when its square lies wholly outside the view. Sprites of other programs always show.
bool glowShows(Quark& glow);

// The order of the scene's far-to-near sort: a lies farther from the camera's eye than b.
bool fartherFromEye(const SpaceObject& a, const SpaceObject& b);
