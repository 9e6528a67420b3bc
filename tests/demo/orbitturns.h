// Orbit measurement: whole turns of one body around another in the x-z plane, timed between frames, and the
// least and greatest distance in each year. Shared by the explorer's simulation tests and the orbit benchmark, so
// that both measure an orbit the same way.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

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

// The least and greatest of a distance in each whole year of 365.25 days, followed frame by frame.
struct YearlyRange {
    static constexpr double kYear = 365.25 * 86400;
    std::vector<double> least, greatest;   // by year from the start; the last entry may be a year still running
    double until = 0;                      // simulated time of the last frame followed
    void follow(double distance, double now) {
        until = now;
        if (least.empty() || now > kYear * static_cast<double>(least.size())) {
            least.push_back(distance);
            greatest.push_back(distance);
        }
        least.back() = std::min(least.back(), distance);
        greatest.back() = std::max(greatest.back(), distance);
    }
    size_t wholeYears() const { return std::min(least.size(), static_cast<size_t>(until / kYear + 1e-9)); }
    // The largest relative departure of a whole year's least (or greatest) distance from the first year's.
    double leastDrift() const { return drift(least); }
    double greatestDrift() const { return drift(greatest); }

private:
    double drift(const std::vector<double>& of) const {
        double most = 0;
        for (size_t y = 1; y < wholeYears(); ++y) most = std::max(most, std::abs(of[y] / of[0] - 1));
        return most;
    }
};
