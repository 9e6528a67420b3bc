// The explorer scene: the Sun, the planets, Pluto and the Moon under gravity, the free and orbit camera, the
// on-screen controls, picking and the frame statistics. All of its state is module-level, declared here.
#pragma once

#include <string>
#include <vector>

#include "buttonquark.h"
#include "engine/envelope.h"
#include "graphquark.h"
#include "keyframe.h"
#include "pagequark.h"
#include "paragraphquark.h"
#include "quark.h"
#include "sliderquark.h"
#include "spaceobject.h"

class Title : public Envelope {
public:
    Title();                      // binds the keys, places the camera, builds the controls and the bodies
    void update() override;       // animations, controls, simulation, camera, far-to-near order, picking
    void lateUpdate() override;   // nothing
    void draw() override;         // bodies and glows, controls and panel, and the statistics while F3 is held
};

// Explorer state, written by Title and the hold-key actions
extern std::vector<SpaceObject> planets;     // the bodies, by value, in the order they were built
extern std::vector<int> drawOrder;           // indices into planets, far to near after every update
extern int selectedPlanet;                   // index into planets of the picked body; -1 = none
extern ButtonQuark simulateButton;           // toggle: the simulation runs while it is on
extern ButtonQuark easyViewButton;           // toggle: bodies drawn and picked 30 times their size
extern ButtonQuark infoButton;               // toggle: opens and closes the information slide
extern SliderQuark speedSlider;              // simulation speed: value^2 * 100 simulated seconds per second
extern Quark speedLabel;                     // value^2 of the slider as a whole number (x100 s per second)
extern Quark modeIcon;                       // free flight or orbit icon, top right
extern Quark fpsLabel;                       // frames counted in the last second (F3)
extern Quark frameRateLabel;                 // reciprocal of the last frame time (F3)
extern GraphQuark frameTimeGraph;            // pie of the draw times of bodies, controls and overlay (F3)
extern vec3 moveVelocity;                    // free-camera momentum, scene units per frame
extern vec2 lookOffset;                      // mouse-look input handed to Camera::mouseLook
extern float iconAnim;                       // time of the mode-icon pop; never below 0 after an update
extern float iconDir;                        // +1 or -1: the direction in which iconAnim runs
extern float infoAnim;                       // time of the information slide, in [0, 1]
extern float barAnim;                        // time of the control-bar slide
extern bool arriving;                        // the camera is still flying to the picked body
extern const Keyframe infoSlideFrom, infoSlideTo;   // information slide, 0 to 1 over one second
extern const Keyframe iconPopFrom, iconPopTo;       // mode-icon pop, 0 to 1 over one second
extern const Keyframe barSlideFrom, barSlideTo;     // control-bar slide, 0 to 100 over one second
extern PageQuark infoPage;                   // the information panel, sliding in from the left edge
extern ParagraphQuark infoParagraph;         // the panel's text, the page's child "info"

// Longest simulated time that one pass over the bodies may cover; a frame's step is split into equal sub-steps no
// longer than this, so that the Moon keeps its orbit at every speed.
constexpr double maxSimulationSubstep = 1000.0;
// Most sub-steps of one frame: 5,000,000 simulated seconds, a frame of 5 s at top speed. A longer step (a stalled
// frame) simulates only that much: the orbits keep their accuracy and the frame's work stays bounded.
constexpr int maxSimulationSubsteps = 5000;

// Steps the bodies in planets by `step` simulated seconds, the simulation of one frame; the trails are fed unless
// feedTrails is false (for measurements over long spans, whose trails would be uploaded again and again). A step
// that is negative or not finite moves nothing.
void simulate(double step, bool feedTrails = true);

// Hold-key actions of the free camera, bound by the constructor
void moveForward();
void moveBackward();
void moveRight();
void moveLeft();
void moveUp();
void moveDown();

// The bodies' builders; each appends one body to planets
void addEarth();
void addMoon();
void addSun();
void addMercury();
void addVenus();
void addMars();
void addJupiter();
void addSaturn();
void addUranus();
void addNeptune();
void addPluto();
