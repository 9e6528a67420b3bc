// Orbit period measurement: whole turns of one body around another in the x-z plane, timed between frames.
// Shared by the explorer's simulation tests and the orbit benchmark, so that both measure a period the same way.
#pragma once

#include <cmath>

#include <glm/glm.hpp>

// Follows the offset of a body from the one it circles, frame by frame, and times each whole turn by interpolating
// within the frame that completes it. Both bodies start on the x axis, so the first turn ends where the angle has
// swept 2 pi.
struct TurnCounter {
    double angle = 0, swept = 0, lastTurnAt = 0;
    int turns = 0;
    void follow(glm::dvec3 offset, double now, double step) {
        const double a = std::atan2(-offset.z, offset.x);
        const double d = std::remainder(a - angle, 2 * M_PI);
        angle = a;
        const double next = 2 * M_PI * (turns + 1);
        if (swept < next && swept + d >= next) {
            lastTurnAt = now - step + step * (next - swept) / d;
            ++turns;
        }
        swept += d;
    }
    // Mean period in simulated seconds over the whole turns so far; 0 before the first.
    double period() const { return turns > 0 ? lastTurnAt / turns : 0; }
};
