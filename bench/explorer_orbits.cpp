// Orbit measurement of the explorer's simulation: Title::update run as the frame loop calls it, at fixed simulated
// seconds per frame, with the free camera far from Earth; prints Earth's and the Moon's periods and the Moon's range.
// LUMETRA_ORBIT_BODIES_ONLY=1 steps the bodies without their trails (one pass in build order per frame, as the scene
// does for steps up to maxSimulationSubstep): a year at 1.67 s per frame re-uploads the growing trails for hours.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "lumetra.h"
#include "explorerstart.h"
#include "orbitturns.h"
#include "title.h"

namespace {

double setting(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::atof(v) : fallback;
}

const SpaceObject& body(const char* name) {
    for (const SpaceObject& b : planets)
        if (b.name == name) return b;
    std::cerr << "no body " << name << std::endl;
    std::exit(1);
}

}  // namespace

int main() {
    const double days = setting("LUMETRA_ORBIT_DAYS", 372);
    const bool bodiesOnly = setting("LUMETRA_ORBIT_BODIES_ONLY", 0) != 0;
    std::vector<double> steps = {1.67, 16.7, 2000, 8000, 16667};
    if (const char* list = std::getenv("LUMETRA_ORBIT_STEPS")) {
        steps.clear();
        std::stringstream in(list);
        for (double s; in >> s;) steps.push_back(s);
    }

    printMouseEvents = false;
    startExplorerEngine();

    std::cout << "ORBIT s/frame | Earth period (d) | Moon period (d) | Earth-Moon min-max (km) | us per update\n";
    for (double step : steps) {
        planets.clear();
        selectedPlanet = -1;
        camera = Camera(vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 1.0f, 0.0f), -90.0f, 0.0f);
        cursorPos = lastCursorPos = vec2(400.0f, 400.0f);
        Title title;
        // Free flight above the Sun, 15 million km off the plane: from here Earth and the Moon swap places in the
        // far-to-near order twice a lunar month.
        camera.position = vec3(0.0f, 150.0f, 0.0f);
        deltaTime = 1.0f / 60.0f;
        speedSlider = SliderQuark(vec3(400, 120, 0), vec3(680, 50, 0), 0, 100, std::sqrt(step / (100 * deltaTime)), true);
        simulateButton.pressed = true;
        const double perFrame = speedSlider.value * speedSlider.value * 100 * deltaTime;
        if (bodiesOnly && perFrame > maxSimulationSubstep) {
            std::cout << "ORBIT " << perFrame << " | takes sub-steps: run it through the scene" << std::endl;
            continue;
        }

        TurnCounter earthTurns, moonTurns;
        double nearest = 1e300, farthest = 0, t = 0;
        const long frames = static_cast<long>(std::ceil(days * 86400 / perFrame));
        const auto start = std::chrono::steady_clock::now();
        for (long n = 0; n < frames; ++n) {
            if (bodiesOnly) {
                for (SpaceObject& b : planets) {
                    b.attractAll(planets, perFrame);
                    b.move(perFrame);
                }
            } else {
                title.update();
                resetMouseFrameState();
            }
            t += perFrame;
            const SpaceObject &e = body("Earth"), &m = body("moon"), &s = body("sun");
            const double r = glm::length(m.position - e.position);
            nearest = std::min(nearest, r);
            farthest = std::max(farthest, r);
            earthTurns.follow(e.position - s.position, t, perFrame);
            moonTurns.follow(m.position - e.position, t, perFrame);
        }
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        std::cout << "ORBIT " << perFrame << " | " << earthTurns.period() / 86400 << " | " << moonTurns.period() / 86400
                  << " | " << nearest << " - " << farthest << " | " << us / frames << std::endl;
    }
    glfwTerminate();
    return 0;
}
