// Orbit measurement of the explorer's simulation: Title::update run as the frame loop calls it, at fixed simulated
// seconds per frame, with the free camera far from Earth; prints Earth's and the Moon's periods, the Moon's range and
// Earth's yearly range from the Sun. LUMETRA_ORBIT_BODIES_ONLY=1 steps the bodies as the scene does (simulate) but
// without their trails: a year at 1.67 s per frame re-uploads the growing trails for hours.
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

        TurnCounter earthTurns, moonTurns;
        YearlyRange earthYears;
        double nearest = 1e300, farthest = 0, t = 0, moonLeftAt = -1;
        const long frames = static_cast<long>(std::ceil(days * 86400 / perFrame));
        const auto start = std::chrono::steady_clock::now();
        for (long n = 0; n < frames; ++n) {
            if (bodiesOnly) {
                simulate(perFrame, false);
            } else {
                title.update();
                resetMouseFrameState();
            }
            t += perFrame;
            const SpaceObject &e = body("Earth"), &m = body("moon"), &s = body("sun");
            const double r = glm::length(m.position - e.position);
            nearest = std::min(nearest, r);
            farthest = std::max(farthest, r);
            if (moonLeftAt < 0 && (r < 150e3 || r > 500e3)) moonLeftAt = t;
            earthYears.follow(glm::length(e.position - s.position), t);
            earthTurns.follow(e.position - s.position, t, perFrame);
            moonTurns.follow(m.position - e.position, t, perFrame);
        }
        const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        std::cout << "ORBIT " << perFrame << " | " << earthTurns.period() / 86400 << " | " << moonTurns.period() / 86400
                  << " | " << nearest << " - " << farthest << " | " << us / frames << std::endl;
        const size_t years = earthYears.wholeYears();
        if (years > 0) {
            std::cout << "ORBIT   Earth-Sun, year 1: " << earthYears.least[0] << " - " << earthYears.greatest[0]
                      << " km; year " << years << ": " << earthYears.least[years - 1] << " - "
                      << earthYears.greatest[years - 1] << " km; over " << years << " years the least departs up to "
                      << earthYears.leastDrift() * 100 << " %, the greatest " << earthYears.greatestDrift() * 100
                      << " % from year 1's" << std::endl;
        }
        if (moonLeftAt >= 0)
            std::cout << "ORBIT   the Moon left 150,000-500,000 km from Earth in year "
                      << static_cast<int>(moonLeftAt / YearlyRange::kYear) + 1 << std::endl;
    }
    glfwTerminate();
    return 0;
}
