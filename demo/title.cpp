// The explorer scene: its module-level state, the constructor, the hold-key actions, the per-frame update
// (controls, simulation, camera, far-to-near order, picking) and the drawing of bodies, controls and statistics.
#include "title.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "lumetra.h"

std::vector<SpaceObject> planets;            // filled by the constructor, kept in its order
std::vector<int> drawOrder;                  // indices into planets, re-sorted far to near every frame
int selectedPlanet = -1;                     // -1: free flight
ButtonQuark simulateButton;                  // built for real by the constructor
ButtonQuark easyViewButton;
ButtonQuark infoButton;
SliderQuark speedSlider;
Quark speedLabel(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f));
Quark modeIcon(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f));
Quark fpsLabel(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f));
Quark frameRateLabel(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f));
GraphQuark frameTimeGraph(0);
vec3 moveVelocity(0.0f);                     // written by the hold-key actions, applied and damped by update
vec2 lookOffset(0.0f);
float iconAnim = 1.0f;
float iconDir = -1.0f;
float infoAnim = 1.0f;                       // the slide starts open and closes during the first second
float barAnim = 0.0f;
bool arriving = false;
const Keyframe infoSlideFrom(0, 0, EaseType::Cubic, EaseMode::Out), infoSlideTo(1, 1, EaseType::Cubic, EaseMode::In);
const Keyframe iconPopFrom(0, 0, EaseType::Cubic, EaseMode::Out), iconPopTo(1, 1, EaseType::Cubic, EaseMode::In);
const Keyframe barSlideFrom(0, 0, EaseType::Cubic, EaseMode::Out), barSlideTo(100, 1, EaseType::Step, EaseMode::In);
PageQuark infoPage;                          // built for real by the constructor; holds infoParagraph
ParagraphQuark infoParagraph;

namespace {

constexpr double kWorldScale = 1e-5;   // scene units per kilometre: one unit is 100,000 km
constexpr int kLeftShift = 340, kLeftControl = 341, kLeftAlt = 342, kF3 = 292;

bool selected() { return selectedPlanet != -1; }

// The orbit distance in scene units per kilometre of the picked body's diameter: with Easy View the bodies are drawn
// 30 times their size and the orbit keeps a hundred times the distance.
double orbitShare(bool easyView) { return easyView ? 0.001 : 0.00001; }

// The nearest the orbit camera's eye may come to a body's centre, in scene units: the radius of its widest layer as
// drawn plus the near plane. Each layer program draws the body's disc at most half as wide as the layer's quad, so its
// radius is at most half the layer's x scale as the draw enlarges it. Read from the stored layers, since this runs
// every frame of an orbit.
float orbitFloor(const SpaceObject& body) {
    float widest = 0;
    for (const Quark& layer : body.layers) widest = std::max(widest, std::abs(layer.scale.x));
    return static_cast<float>(widest * body.layerEnlargement() * 0.5 * kWorldScale) + nearPlane;
}

// The share of the remaining way that a frame of dt seconds leaves to the fly-in: 0.75 + 1/60 at 60 frames per second,
// and the same share per second at every other frame rate, so the camera arrives in the same time. It stays within
// 0 and 1: no frame, however long, takes the camera past its target or the field of view past 90 degrees.
double arrivalBlend(double dt) { return std::pow(0.75 + 1.0 / 60.0, 60.0 * std::max(dt, 0.0)); }

// The movement step of a hold-key action; it grows with the field of view.
float moveStep() { return deltaTime * camera.speed * (camera.fov / 360); }

vec3 flatten(vec3 v) { return glm::normalize(v * (vec3(1.0f) - camera.worldUp)); }

// Settings shared by the speed label and the two statistics labels: interface text in the 48-pixel font.
void makeLabel(Quark& label) {
    label.setBool(0, true);
    label.setBool(1, false);
    label.setInt(6, 1);
    label.setString(1, "arial");
}

mat4 worldScale() { return transform(vec3(0.0f), vec3(static_cast<float>(kWorldScale)), vec3(0.0f), mat4(1.0f)); }

// The speed label: value^2 (the simulation runs value^2 * 100 simulated seconds per second), rounded to
// hundredths and then cut to a whole number, so 1.99999 shows 2 and 1.96 shows 1.
std::string speedText(double v) {
    const long long hundredths = std::llround(v * v * 100);
    return std::to_string(static_cast<int>(hundredths / 100));
}

}  // namespace

// One frame's step: equal sub-steps of at most maxSimulationSubstep seconds, each a leapfrog pass over the bodies:
// every body drifts half the sub-step, every body takes the sub-step's pull of the others, every body drifts the
// other half. All the pulls of a sub-step are taken at the same positions, so the pass conserves momentum and keeps
// the energy of the orbits, whatever the order of the bodies. (A pass in which each body is pulled by the bodies
// before it already moved, and by those after it not yet, drains a little energy every turn: over decades at top
// speed Earth falls toward the Sun and the Moon is thrown out.) Only the last drift feeds the trails: they keep one
// particle per 21 frames, and the cost of uploading them stays that of one update per frame at every speed.
void simulate(double step, bool feedTrails) {
    // The comparison is false for NaN too, and the sub-step count is converted only once it is known to fit.
    if (!(step >= 0) || std::isinf(step)) return;
    const double longest = maxSimulationSubstep * maxSimulationSubsteps;
    step = std::min(step, longest);
    const int substeps = std::max(1, static_cast<int>(std::ceil(step / maxSimulationSubstep)));
    const double dt = step / substeps;
    for (int n = 0; n < substeps; ++n) {
        for (SpaceObject& body : planets) body.move(dt / 2);
        for (SpaceObject& body : planets) body.attractAll(planets, dt);
        const bool feed = feedTrails && n + 1 == substeps;
        for (SpaceObject& body : planets) {
            if (feed) body.update(dt / 2);
            else body.move(dt / 2);
        }
    }
}

namespace {

// The text of the information panel: the page keeps it for its owner, the paragraph shows it.
void showInfo(const std::string& text) {
    infoPage.setString(0, text);
    infoParagraph.setString(0, text);
}

void showFreeFlightIcon() { modeIcon.setInt(0, static_cast<int>(loadTexture("res/textures/free move.png", GL_LINEAR, GL_REPEAT))); }

void showOrbitIcon() { modeIcon.setInt(0, static_cast<int>(loadTexture("res/textures/orbit.png", GL_LINEAR, GL_REPEAT))); }

}  // namespace

void moveForward() {
    if (selected()) return;
    moveVelocity += flatten(camera.front) * moveStep();
}

void moveBackward() {
    if (selected()) return;
    moveVelocity -= flatten(camera.front) * moveStep();
}

void moveRight() {
    if (selected()) return;
    moveVelocity += flatten(camera.right) * moveStep();
}

void moveLeft() {
    if (selected()) return;
    moveVelocity -= flatten(camera.right) * moveStep();
}

void moveUp() {
    if (selected()) return;
    moveVelocity += camera.worldUp * moveStep();
}

void moveDown() {
    if (selected()) return;
    moveVelocity -= camera.worldUp * moveStep();
}

Title::Title() {
    bindKeyHold(87, moveForward);    // W
    bindKeyHold(83, moveBackward);   // S
    bindKeyHold(68, moveRight);      // D
    bindKeyHold(65, moveLeft);       // A
    bindKeyHold(69, moveUp);         // E
    bindKeyHold(81, moveDown);       // Q
    bindKeyHold(256, closeWindow);   // Escape

    camera.flat = true;
    camera.distance = 0.0001f;
    nearPlane = 0.025f;
    camera.position = vec3(1496.0f, 0.0f, 0.13f);   // 13,000 km from Earth's centre
    defaultPixelScale = 2.0f;

    simulateButton = ButtonQuark(vec3(800, 0, 0), vec3(100, 50, 0), vec3(0.0f));
    simulateButton.toggle = 1;
    simulateButton.setBool(1, false);
    simulateButton.setString(0, "Simulate");

    infoButton = ButtonQuark(vec3(10, 700, 0), vec3(40, 40, 0), vec3(0.0f));
    infoButton.style = 5;
    infoButton.toggle = 1;
    infoButton.setShape(1);
    infoButton.setFloat(2, 20);
    infoButton.setBool(1, false);
    infoButton.setString(0, "i");
    infoButton.setBackgroundColours(vec4(0.3f, 0.3f, 1.0f, 1.0f));
    infoButton.setTextColours(vec4(0.3f, 0.3f, 1.0f, 1.0f));

    easyViewButton = ButtonQuark(vec3(800, 60, 0), vec3(100, 50, 0), vec3(0.0f));
    easyViewButton.setString(0, "Easy View");
    easyViewButton.toggle = 1;
    easyViewButton.setBool(1, false);

    speedSlider = SliderQuark(vec3(400, 120, 0), vec3(680, 50, 0), 0, 100, 1, true);
    speedSlider.setBool(1, false);

    speedLabel = Quark(vec3(260, 35, 0), 0.0f, vec3(50, 25, 0), vec3(0.0f));
    makeLabel(speedLabel);

    modeIcon = Quark(vec3(740, 60, 0), 0.0f, vec3(60, 60, 0), vec3(0.0f));
    modeIcon.setBool(0, true);
    modeIcon.setBool(1, false);
    showFreeFlightIcon();

    fpsLabel = Quark(vec3(80, 35, 0), 0.0f, vec3(80, 25, 0), vec3(0.0f));
    frameRateLabel = Quark(vec3(80, 70, 0), 0.0f, vec3(80, 25, 0), vec3(0.0f));
    makeLabel(fpsLabel);
    makeLabel(frameRateLabel);

    frameTimeGraph = GraphQuark(0);
    frameTimeGraph.position = vec3(100, 400, 0);
    frameTimeGraph.scale = vec3(100, 100, 100);
    frameTimeGraph.addSlice("1", 0, vec3(1, 0, 0));
    frameTimeGraph.addSlice("2", 0, vec3(0, 1, 0));
    frameTimeGraph.addSlice("3", 0, vec3(0, 0, 1));

    loadFont("res/fonts/Arial.ttf", "arial12", 12, 255);

    // The information panel: off-screen to the left while closed, x = 10 to 410 when open.
    infoPage = PageQuark(vec3(-200, 85, 0), vec3(400, 640, 0), vec3(400, 640, 0));
    infoParagraph = ParagraphQuark(vec3(0, 5, 0),
                                   "This is the Info panel, click on a planet and open this up to get information "
                                   "about the planet.",
                                   380, 24, 25, "arial");
    infoPage.addQuark("info", &infoParagraph);

    addEarth();
    addMoon();
    addSun();
    addMercury();
    addVenus();
    addMars();
    addJupiter();
    addSaturn();
    addUranus();
    addNeptune();
    addPluto();
    drawOrder.resize(planets.size());
    std::iota(drawOrder.begin(), drawOrder.end(), 0);
}

void Title::update() {
    const float W = static_cast<float>(screenWidth);
    const float H = static_cast<float>(screenHeight);

    // 1. Mode icon, and whether the bars come out.
    const bool nearEdge = cursorPos.y < 120 || cursorPos.y > H - 120;
    if ((nearEdge && !isCursorCaptured()) || camera.mode == 0 || infoAnim != 0) iconDir = 1;
    if (iconAnim > 1.5f) iconDir = -1;
    iconAnim += deltaTime * iconDir;
    barAnim = iconAnim;
    iconAnim = std::max(iconAnim, 0.0f);
    const float b = static_cast<float>(iconPopFrom.ease(iconAnim, iconPopTo));
    modeIcon.setVec4(1, vec4(1, 1, 1, 0.85f * b + 0.15f));
    modeIcon.scale = vec3((b / 4 + 0.75f) * 60);
    modeIcon.position = vec3((W - 45) - 15 * b, 15 * b + 45, 0);

    // 2. Control bars, sliding 0.75 px per unit of the bar offset s.
    barAnim = static_cast<float>(std::max(std::min(static_cast<double>(barAnim), barSlideTo.getTime() + 0.4), 0.0));
    const double s = barSlideFrom.ease(barAnim, barSlideTo);
    const float slide = static_cast<float>(0.75 * s);
    simulateButton.setPosition(vec3(60, H - slide + 40, 0));
    simulateButton.update();
    easyViewButton.setPosition(vec3(60, slide - 40, 0));
    easyViewButton.update();
    speedSlider.setPosition(vec3(220, H - slide + 15, 0), vec3(W - 10, H - slide + 65, 0));
    speedSlider.update();
    speedLabel.position = vec3(165, H - slide + 40, 0);
    speedLabel.setString(0, speedText(speedSlider.value));

    // 3. Information slide.
    // The slide's eased value, evaluated afresh wherever it is used (infoAnim changes in between).
    auto infoEased = [] { return infoSlideFrom.ease(infoAnim, infoSlideTo); };
    const double E = infoEased();
    if (infoAnim == 0) infoButton.setPosition(vec3(static_cast<float>(s / 2 - 20), H - 100, 0));
    else infoButton.setPosition(vec3(static_cast<float>(E * 410 + 30), H - 100, 0));
    infoButton.update();
    infoAnim += infoButton.pressed ? deltaTime : -deltaTime;
    infoAnim = std::max(std::min(infoAnim, 1.0f), 0.0f);
    infoPage.position.x = static_cast<float>(infoEased() * 410 - 200);
    infoPage.update();

    // 4. Simulation. A change of Easy View while a body is picked scales the orbit distance as the arrival sets it,
    // so that the camera stays outside the body drawn 30 times larger, or comes back in as it shrinks.
    if (selected() && planets[selectedPlanet].easyView != easyViewButton.pressed) {
        const bool wasEasy = planets[selectedPlanet].easyView;
        camera.distance = static_cast<float>(camera.distance * orbitShare(easyViewButton.pressed) / orbitShare(wasEasy));
    }
    // Where the picked body was before this frame's step: the fly-in moves with it.
    const dvec3 selectedBefore = selected() ? planets[selectedPlanet].position : dvec3(0.0);
    for (SpaceObject& body : planets) body.setEasyView(easyViewButton.pressed);
    if (simulateButton.pressed) {
        const double v = speedSlider.value;
        simulate(v * v * 100 * deltaTime);
    }

    // 5. Look input and free-flight momentum.
    if (selected()) {
        if (mouseHeld[2]) {
            lookOffset += vec2((cursorPos.x - lastCursorPos.x) / 2, (lastCursorPos.y - cursorPos.y) / 2);
        }
        lookOffset *= 0.75f;
    } else {
        lookOffset = vec2(cursorPos.x - lastCursorPos.x, lastCursorPos.y - cursorPos.y);
        moveVelocity *= 0.75f;
        camera.position += moveVelocity;
    }

    // 6. Camera speed from Easy View and the left-hand modifier keys.
    const bool shift = keys[kLeftShift], control = keys[kLeftControl], alt = keys[kLeftAlt];
    float m = 1;
    if (!control) m = shift ? 0.1f : 1.0f;
    else if (alt) m = 10;
    else m = shift ? 0.05f : 2.0f;
    camera.speed = (easyViewButton.pressed ? 100.0f : 1.0f) * m;

    // 7. Wheel and mouse look. Orbiting, the wheel stops where the eye would reach the body: the sideways shift of the
    // target for the information panel only takes the eye farther, since it is at right angles to the view. The
    // fly-in starts at the free camera's eye, whose orbit distance lies far below the camera's floor of 0.1: raising
    // it to that floor would throw the eye back from where it stood at the first frame, so there the wheel may only
    // take the distance farther, and the fly-in blends it to the orbit's.
    const float wheel = static_cast<float>(smoothScroll.y);
    const float heldDistance = camera.distance;
    camera.scroll(wheel);
    if (selected() && arriving && heldDistance < 0.1f)
        camera.distance = std::max(heldDistance, heldDistance - deltaTime * wheel);
    if (selected() && !arriving) camera.distance = std::max(camera.distance, orbitFloor(planets[selectedPlanet]));
    if (isCursorCaptured() || selected()) camera.mouseLook(lookOffset.x, lookOffset.y, true);

    // 8. Orbit around the picked body.
    if (selected()) {
        const SpaceObject& P = planets[selectedPlanet];
        moveVelocity = vec3(0.0f);
        if (mouseHeld[2] && !isCursorCaptured()) captureCursor();
        else if (!mouseHeld[2] && isCursorCaptured()) releaseCursor();
        const double f = orbitShare(easyViewButton.pressed);
        const double shift = infoEased();
        auto target = [&](float d) {
            return vec3(P.position * kWorldScale) + camera.left * static_cast<float>(shift * d * 0.5);
        };
        if (arriving) {
            // The camera first moves with the body by its displacement of this frame, then blends the rest of the
            // way, so the fly-in closes in on a moving body as fast as on one at rest.
            camera.position += vec3((P.position - selectedBefore) * kWorldScale);
            // Position, distance and field of view blend by the same factor; moveTowards adds the frame time to it.
            const double k = arrivalBlend(deltaTime);
            camera.moveTowards(target(camera.distance), static_cast<float>(k - deltaTime));
            camera.distance = static_cast<float>(camera.distance * k + P.diameter * f * (1 - k));
            camera.fov = static_cast<float>(camera.fov * k + (1 - k) * 90);
            if (glm::distance(camera.position, target(camera.distance)) < 0.01f) {
                arriving = false;
                camera.distance = static_cast<float>(P.diameter * f);
                // The eye lands at the orbit's now: with the distance set and the position left up to 0.01 short,
                // it would stand back by that much for this frame.
                camera.position = target(camera.distance);
                camera.fov = 90;
            }
        } else {
            camera.position = target(camera.distance);
        }
    }

    // 9. A middle click in free flight toggles mouse look.
    if (mousePressed[2] && !selected()) {
        if (isCursorCaptured()) releaseCursor();
        else captureCursor();
    }

    // 10. Far-to-near order of the drawing and the picking, as indices: the bodies stay where they are, and
    // selectedPlanet keeps naming the same body.
    parentMatrix = worldScale();
    drawOrder.resize(planets.size());
    std::iota(drawOrder.begin(), drawOrder.end(), 0);
    std::sort(drawOrder.begin(), drawOrder.end(), [](int a, int b) { return fartherFromEye(planets[a], planets[b]); });

    // 11. Picking: only a left click that no control took and that is not mouse look.
    if (mousePressed[0] && !isCursorCaptured() && mouseOwner == nullptr) {
        if (selected() && !planets[selectedPlanet].hitTest()) {
            selectedPlanet = -1;
            camera.flat = true;
            camera.mode = 1;
            camera.position -= camera.front * camera.distance;
            camera.distance = 0.001f;
            showFreeFlightIcon();
            iconDir = 1;
            showInfo("Click on another planet to learn about it!");
        }
        if (!selected()) {
            for (auto near = drawOrder.rbegin(); near != drawOrder.rend(); ++near) {
                const int i = *near;
                if (!planets[i].hitTest()) continue;
                selectedPlanet = i;
                camera.flat = false;
                camera.mode = 0;
                arriving = true;
                showOrbitIcon();
                iconDir = 1;
                showInfo(planets[i].description);
                break;
            }
        }
    }
}

void Title::lateUpdate() {}

void Title::draw() {
    float t0 = static_cast<float>(glfwGetTime());
    auto elapsed = [&t0]() { return static_cast<float>(glfwGetTime() - t0); };

    parentMatrix = worldScale();
    for (int i : drawOrder) {
        SpaceObject& body = planets[i];
        body.draw();
        Quark glow = body.makeGlow();
        if (glowShows(glow)) glow.draw();
    }
    cameraRelative = false;
    frameTimeGraph.setValue("1", elapsed());

    t0 = static_cast<float>(glfwGetTime());
    parentMatrix = transform(vec3(0.0f), vec3(1.0f), vec3(0.0f), mat4(1.0f));
    // The panel, wherever part of it is on screen, under the controls: in windows shorter than its 640 pixels plus
    // the bars it reaches the bottom row, which stays visible over it (and takes its clicks, updated before it).
    if (infoSlideFrom.ease(infoAnim, infoSlideTo) > 0) infoPage.draw();
    simulateButton.draw();
    speedLabel.draw();
    speedSlider.draw();
    easyViewButton.draw();
    modeIcon.draw();
    infoButton.draw();
    frameTimeGraph.setValue("2", elapsed());

    t0 = static_cast<float>(glfwGetTime());
    if (keys[kF3]) {
        fpsLabel.setString(0, std::to_string(fps));
        frameRateLabel.setString(0, std::to_string(frameRate));
        fpsLabel.draw();
        frameRateLabel.draw();
        frameTimeGraph.draw();
    }
    frameTimeGraph.setValue("3", elapsed());
}
