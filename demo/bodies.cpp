// The solar system's bodies: real sizes, masses, distances from the Sun and orbital speeds, with each body's name,
// glow colour and sprite layers. All start on the positive x axis moving towards -z, so the orbits lie in x-z.
#include <string>

#include "lumetra.h"
#include "title.h"

namespace {

const char* const kEarthDescription =
    "Earth is the third planet away from the sun. It is the only planet in our solar system that currently has "
    "water on it's surface, and so far, the only planet to hold life.\n"
    "Earth's surface is split up into 7 continents, and 4 oceans. The oceans and continents are life to various "
    "families of Mammals, Birds, Reptiles, Amphibians, Fish, and Invertebrates. The Earth uses an Atmostphere of 5 "
    "different layers each with their own composition and \"job\", to protect most life forms from types of "
    "radiation, and extreme temperatures.";

// The working layer every builder starts from: a billboard in glyph mode, its disc cut at 0.2 with a hard edge.
Quark workingLayer(GLuint shader) {
    Quark q(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f));
    // Slot 2 is what SpaceObject's layerPixels reads as the billboard flag, so the layer's quad
    // faces the camera.
    q.setBool(2, true);
    loadShader("res/shaders/planet.shader");
    // With the standard program, layerPixels takes slot 6 equal to 1 as glyph mode, the one case
    // in which it narrows the draw using the distance texture.
    q.setInt(6, 1);
    // Slot 0 is the clip level and slot 1 the soft edge that layerPixels uses as clip and
    // softEdge; a soft edge of 0 still counts as at least 1e-4 there.
    q.setFloat(0, 0.2f);
    q.setFloat(1, 0.0f);
    q.setBool(1, false);
    // Slot 5 holds the program; layerPixels compares it with the planet program and with
    // standardShader to choose how far it can narrow the draw.
    q.setInt(5, static_cast<int>(shader));
    return q;
}

// layerPixels recognises the body layer program by comparing a layer's program with its own
// loadShader of this same path.
GLuint planetProgram() { return loadShader("res/shaders/planet.shader"); }

// Slot 3 is the distance texture. preparedLayer later multiplies the scale by the body's diameter
// (30 times that in easy view) and the layer value by 30 in easy view.
void setLayer(Quark& q, GLuint distance, vec4 colour, vec3 scale, float layer) {
    q.setInt(3, static_cast<int>(distance));
    q.setVec4(0, colour);
    q.scale = scale;
    q.layer = layer;
}

// A body drawn as one disc of one colour.
void addPlainBody(const char* name, double x, double diameter, double mass, double vz, vec3 glow, vec4 colour) {
    // Positions are in km and velocities in km/s, as attract and move use them; zero rotation and
    // angular velocity leave plain bodies unspun.
    SpaceObject body(dvec3(x, 0, 0), diameter, mass, dvec3(0, 0, vz), vec3(0.0f), vec3(0.0f));
    body.name = name;
    body.glowColour = glow;
    Quark q = workingLayer(planetProgram());
    // A white colour texture as the distance map; with the scale (1, 0.476, 1) the planet
    // program's growth in layerPixels is max(1, 0.5 / 0.476), about 1.05.
    setLayer(q, colorTexture(vec4(1.0f)), colour, vec3(1.0f, 0.476f, 1.0f), -0.3f);
    body.layers.push_back(q);
    planets.push_back(body);
}

// Repeat wrapping matches layerPixels, whose distance profile treats the texture's last texel as
// the first one's neighbour.
GLuint textureFile(const char* path) { return loadTexture(path, GL_LINEAR, GL_REPEAT); }

}  // namespace

void addEarth() {
    // 1.496e8 km from the Sun, moving at 29.9 km/s towards -z.
    SpaceObject body(dvec3(1.496e8, 0, 0), 12756, 5.97e24, dvec3(0, 0, -29.9), vec3(0.0f), vec3(0.0f));
    body.glowColour = vec3(0.5f, 0.53f, 0.9f);
    // rotationRate takes the period in hours, and the result goes only into the x component.
    body.addAngularVelocity(vec3(static_cast<float>(body.rotationRate(23.9)), 0.0f, 0.0f));
    body.name = "Earth";
    body.description = kEarthDescription;

    // Four atmosphere shells through the standard program, shaped by the disc of the default "planet" texture.
    Quark q = workingLayer(standardShader);
    // The "planet" entry is stored by startExplorerEngine, so that must run before addEarth.
    q.setInt(3, static_cast<int>(defaultTextureUniforms["planet"]));
    struct Shell { vec4 colour; vec3 scale; float layer; };
    const Shell shells[] = {
        {{0.125f, 0.2f, 0.5f, 0.2f}, {1.4f, 0.6664f, 1.4f}, -0.3f},
        {{0.15f, 0.25f, 0.55f, 0.4f}, {1.23f, 0.58548f, 1.23f}, -0.2f},
        {{0.2f, 0.3f, 0.6f, 0.8f}, {1.1f, 0.5236f, 1.1f}, -0.1f},
        {{0.125f, 0.2f, 0.5f, 1.0f}, {1.02f, 0.48552f, 1.02f}, -0.075f},
    };
    // push_back stores a copy of q, so the four shells share texture and program and differ only
    // in colour, scale and layer. Each y scale is 0.476 of its x, for example 1.4 × 0.476 =
    // 0.6664.
    for (const Shell& s : shells) {
        q.setVec4(0, s.colour);
        q.scale = s.scale;
        q.layer = s.layer;
        body.layers.push_back(q);
    }

    // Ocean, land and clouds through the layer program.
    q.setInt(5, static_cast<int>(planetProgram()));
    const vec3 surface(1.0f, 0.476f, 1.0f);
    setLayer(q, colorTexture(vec4(1.0f, 0.0f, 0.0f, 1.0f)), vec4(0.2f, 0.5f, 1.0f, 1.0f), surface, -0.05f);
    body.layers.push_back(q);
    setLayer(q, textureFile("res/textures/Vector Testing/Earth Dist.png"), vec4(0.55f, 0.85f, 0.4f, 1.0f), surface,
             0.0f);
    body.layers.push_back(q);
    setLayer(q, textureFile("res/textures/Vector Testing/Ball - copy.png"), vec4(1.0f), surface, 0.1f);
    body.layers.push_back(q);
    planets.push_back(body);
}

void addMoon() {
    // 149996756 km is 396756 km beyond Earth's x. The Moon starts at rest, and the added 30.8 km/s
    // puts it 0.9 km/s ahead of Earth towards -z.
    SpaceObject body(dvec3(149996756, 0, 0), 3475, 7.3e22, dvec3(0.0), vec3(0.0f), vec3(0.0f));
    body.addVelocity(dvec3(0, 0, -30.8));
    body.addAngularVelocity(vec3(static_cast<float>(body.rotationRate(655.7)), 0.0f, 0.0f));
    body.name = "moon";
    Quark q = workingLayer(planetProgram());
    const vec3 surface(1.0f, 0.476f, 1.0f);
    setLayer(q, colorTexture(vec4(1.0f, 0.0f, 0.0f, 1.0f)), vec4(1.0f), surface, -0.1f);
    body.layers.push_back(q);
    setLayer(q, textureFile("res/textures/Vector Testing/Moon Dist.png"), vec4(0.6f, 0.6f, 0.7f, 1.0f), surface,
             0.0f);
    body.layers.push_back(q);
    planets.push_back(body);
}

void addSun() {
    SpaceObject body(dvec3(0.0), 1391000, 1.9891e30, dvec3(0.0), vec3(0.0f), vec3(0.0f));
    body.glowColour = vec3(1.0f, 0.9f, 0.4f);
    body.name = "sun";
    Quark q = workingLayer(planetProgram());
    // A scale of (1, 1, 1) gives a growth of max(1, 0.5) = 1 in layerPixels.
    setLayer(q, textureFile("res/textures/circleDist.png"), vec4(1.0f, 0.9f, 0.4f, 1.0f), vec3(1.0f), -0.3f);
    body.layers.push_back(q);
    planets.push_back(body);
}

void addMercury() {
    // Arguments in order: name, distance on x in km, diameter in km, mass in kg, speed along z in
    // km/s, glow colour, disc colour.
    addPlainBody("mercury", 5.79e7, 4879, 3.3e23, -47.4, {0.5f, 0.5f, 0.5f}, {0.65f, 0.65f, 0.65f, 1.0f});
}

void addVenus() { addPlainBody("venus", 1.082e8, 12104, 4.87e24, -35, {0.5f, 0.3f, 0.0f}, {0.7f, 0.5f, 0.25f, 1.0f}); }

void addMars() { addPlainBody("mars", 2.279e8, 6792, 6.42e23, -24.1, {1.0f, 0.4f, 0.0f}, {1.0f, 0.4f, 0.1f, 1.0f}); }

void addJupiter() {
    addPlainBody("jupiter", 7.786e8, 142984, 1.898e27, -13.1, {0.9f, 0.6f, 0.4f}, {1.0f, 0.7f, 0.4f, 1.0f});
}

void addSaturn() {
    addPlainBody("saturn", 1.4335e9, 120536, 5.68e26, -9.7, {0.6f, 0.6f, 0.4f}, {0.6f, 0.6f, 0.4f, 1.0f});
}

void addUranus() {
    addPlainBody("uranus", 2.8725e9, 51118, 8.68e25, -6.8, {0.9f, 0.9f, 1.0f}, {0.8f, 0.8f, 1.0f, 1.0f});
}

void addNeptune() {
    addPlainBody("neptune", 4.4951e9, 49528, 1.02e26, -5.4, {0.0f, 0.0f, 1.0f}, {0.1f, 0.1f, 1.0f, 1.0f});
}

void addPluto() {
    addPlainBody("pluto", 5.9064e9, 2370, 1.46e22, -4.7, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 1.0f});
}
