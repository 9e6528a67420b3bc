// Tests of keyframe easing: the guards in front of every curve, and each curve's value at chosen times.
// Expected values come from the textbook easing equations, worked out by hand for segment 0 -> 1 over [0, 1].
#include "keyframe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Builds the start keyframe, value 0 at time 0, carrying the curve under test; the segment takes
// its shape from this start keyframe, as EndKeyframeCurveHasNoEffect shows.
Keyframe zeroAtZero(int type, int mode) { return Keyframe(0, 0, type, mode); }
// The end keyframe, value 1 at time 1. Its own Step/In curve plays no part, so ease(t, oneAtOne)
// is the bare curve value at fraction t of a unit segment.
const Keyframe oneAtOne(1, 1, EaseType::Step, EaseMode::In);

// With start and end both at 4, the result is exactly 4 for every time, even with Elastic, whose
// curve otherwise overshoots.
TEST(Keyframe, EqualValuesGiveTheEndValueAtEveryTime) {
    const Keyframe from(4, 0, EaseType::Elastic, EaseMode::Out);
    const Keyframe to(4, 1, EaseType::Cubic, EaseMode::In);
    // Times before the start, at both ends, inside the segment and long after it.
    for (double t : {-10.0, 0.0, 0.3, 1.0, 5.0}) EXPECT_EQ(from.ease(t, to), 4.0) << "t = " << t;
}

// The end keyframe shares the start time 2, so the segment has zero duration: before 2 the start
// value, from 2 on the end value, and no division by the zero duration.
TEST(Keyframe, SegmentOfNoDurationJumpsAtItsEndTimeWithoutDividing) {
    const Keyframe from(0, 2, EaseType::Cubic, EaseMode::Out);
    const Keyframe sameTime(10, 2, EaseType::Step, EaseMode::In);
    const Keyframe earlier(10, 1, EaseType::Step, EaseMode::In);
    EXPECT_EQ(from.ease(1.999, sameTime), 0.0);
    EXPECT_EQ(from.ease(2.0, sameTime), 10.0);
    EXPECT_EQ(from.ease(3.0, sameTime), 10.0);
    // An end before the start: e >= d already holds at the start time.
    EXPECT_EQ(from.ease(0.5, earlier), 0.0);
    // The start time already gives the end value here, because the end time 1 lies before the
    // start time 2.
    EXPECT_EQ(from.ease(2.0, earlier), 10.0);
}

// Cubic out is 1 - (1 - p)^3: at 0.5 that is 1 - 0.125 = 0.875, and at 0.9 it is 1 - 0.001 =
// 0.999.
TEST(Keyframe, CubicOutFromZeroToOne) {
    const Keyframe from = zeroAtZero(EaseType::Cubic, EaseMode::Out);
    EXPECT_DOUBLE_EQ(from.ease(0.5, oneAtOne), 0.875);
    // The tolerance is needed because neither 0.9 nor 0.999 is exact in binary.
    EXPECT_NEAR(from.ease(0.9, oneAtOne), 0.999, 1e-12);
    EXPECT_EQ(from.ease(0.0, oneAtOne), 0.0);
    // Times before the start are pinned to the start value, and times after the end are pinned to
    // the end value.
    EXPECT_EQ(from.ease(-1.0, oneAtOne), 0.0);
    EXPECT_EQ(from.ease(1.0, oneAtOne), 1.0);
    EXPECT_EQ(from.ease(7.0, oneAtOne), 1.0);
}

TEST(Keyframe, EndKeyframeCurveHasNoEffect) {
    // The control-bar slide of the explorer: cubic out from 0 to 100, ended by a step keyframe.
    const Keyframe from(0, 0, EaseType::Cubic, EaseMode::Out);
    // The end keyframe is value 100 at time 1, so t is also the fraction p of the segment.
    const Keyframe stepEnd(100, 1, EaseType::Step, EaseMode::In);
    const Keyframe linearEnd(100, 1, EaseType::Linear, EaseMode::InOut);
    for (double t : {0.1, 0.25, 0.5, 0.75, 0.99}) {
        // At t = 0.5 this is 100 (1 - 0.125) = 87.5.
        const double expected = 100 * (1 - std::pow(1 - t, 3));
        EXPECT_NEAR(from.ease(t, stepEnd), expected, 1e-9) << "t = " << t;
        // The results must be exactly equal: swapping the end keyframe's curve from Step to Linear
        // changes nothing.
        EXPECT_EQ(from.ease(t, stepEnd), from.ease(t, linearEnd));
    }
}

// The segment runs from 2 at time 0 to 8 at time 4, so half time is 2.0.
TEST(Keyframe, StepInOutSwitchesJustAfterHalfTime) {
    const Keyframe from(2, 0, EaseType::Step, EaseMode::InOut);
    const Keyframe to(8, 4, EaseType::Step, EaseMode::In);
    EXPECT_EQ(from.ease(2.0, to), 2.0);
    // The very next double after half time already gives the end value, while half time itself
    // still gives the start value.
    EXPECT_EQ(from.ease(std::nextafter(2.0, 3.0), to), 8.0);
    // Step In jumps to the end value as soon as the segment starts. Step Out holds the start value
    // until the end time.
    EXPECT_EQ(Keyframe(2, 0, EaseType::Step, EaseMode::In).ease(0.1, to), 8.0);
    EXPECT_EQ(Keyframe(2, 0, EaseType::Step, EaseMode::Out).ease(3.9, to), 2.0);
}

// At 0.5 s of a 2 s segment the fraction is 0.25, and 0.25 of 10 is 2.5.
TEST(Keyframe, LinearFromZeroToTenOverTwoSeconds) {
    const Keyframe from(0, 0, EaseType::Linear, EaseMode::Out);
    EXPECT_DOUBLE_EQ(from.ease(0.5, Keyframe(10, 2, EaseType::Step, EaseMode::In)), 2.5);
}

// Curve values on the unit segment at fraction t. In-out cases at 0.25 and 0.75 check both halves,
// each half being the In or Out curve scaled by one half.
TEST(Keyframe, CurvesAtChosenTimes) {
    struct Case {
        const char* what;
        int type, mode;
        double t, expected;
    };
    // cos(pi/4) = sin(pi/4) = sqrt(0.5). The sine cases at a half land on these values.
    const double halfSqrt2 = std::sqrt(0.5);
    const Case cases[] = {
        {"cubic in at a half", EaseType::Cubic, EaseMode::In, 0.5, 0.125},
        {"cubic in-out at a quarter", EaseType::Cubic, EaseMode::InOut, 0.25, 0.0625},
        {"cubic in-out at three quarters", EaseType::Cubic, EaseMode::InOut, 0.75, 0.9375},
        {"circ in at a half", EaseType::Circ, EaseMode::In, 0.5, 1 - std::sqrt(0.75)},
        {"circ out at a half", EaseType::Circ, EaseMode::Out, 0.5, std::sqrt(0.75)},
        {"circ in-out at a quarter", EaseType::Circ, EaseMode::InOut, 0.25, (1 - std::sqrt(0.75)) / 2},
        {"circ in-out at three quarters", EaseType::Circ, EaseMode::InOut, 0.75, (1 + std::sqrt(0.75)) / 2},
        {"sine in at a half", EaseType::Sine, EaseMode::In, 0.5, 1 - halfSqrt2},
        {"sine out at a half", EaseType::Sine, EaseMode::Out, 0.5, halfSqrt2},
        {"sine in-out at a quarter", EaseType::Sine, EaseMode::InOut, 0.25, (1 - halfSqrt2) / 2},
        {"linear in-out at 0.3", EaseType::Linear, EaseMode::InOut, 0.3, 0.3},
        // Bounce: the second parabola of the profile at r = 0.5 is 7.5625 (1/22)^2 + 0.75.
        {"bounce out at a half", EaseType::Bounce, EaseMode::Out, 0.5, 0.765625},
        {"bounce in at a half", EaseType::Bounce, EaseMode::In, 0.5, 1 - 0.765625},
        {"bounce out in the first arc", EaseType::Bounce, EaseMode::Out, 0.2, 7.5625 * 0.04},
        {"bounce in-out at a quarter", EaseType::Bounce, EaseMode::InOut, 0.25, (1 - 0.765625) / 2},
        {"bounce in-out at three quarters", EaseType::Bounce, EaseMode::InOut, 0.75, (1 + 0.765625) / 2},
        // Back: p^2 ((c + 1) p - c) with c = 1.70158 dips below the start.
        {"back in at a half", EaseType::Back, EaseMode::In, 0.5, 0.25 * (2.70158 * 0.5 - 1.70158)},
        {"back out at a half", EaseType::Back, EaseMode::Out, 0.5, 0.25 * (-2.70158 * 0.5 + 1.70158) + 1},
        // Elastic: period 0.3, shift 0.075, so the wave's phase is a multiple of pi/6 at these times.
        {"elastic out at 0.1", EaseType::Elastic, EaseMode::Out, 0.1, 1 + 0.5 * 0.5},
        {"elastic in at 0.9", EaseType::Elastic, EaseMode::In, 0.9, -0.5 * 0.5},
        // Elastic in-out: period 0.45, shift 0.1125, amplitude 2^-5 at u = 0.5 and 1.5; the phases are -130 and
        // 310 degrees.
        {"elastic in-out at a quarter", EaseType::Elastic, EaseMode::InOut, 0.25, 0.5 * 0.03125 * 0.76604444},
        {"elastic in-out at three quarters", EaseType::Elastic, EaseMode::InOut, 0.75, 1 - 0.5 * 0.03125 * 0.76604444},
        // Back in-out: overshoot 1.70158 * 1.525 = 2.5949094.
        {"back in-out at a quarter", EaseType::Back, EaseMode::InOut, 0.25, 0.5 * 0.25 * (3.5949094 * 0.5 - 2.5949094)},
        {"back in-out at three quarters", EaseType::Back, EaseMode::InOut, 0.75,
         0.5 * (0.25 * (-3.5949094 * 0.5 + 2.5949094) + 2)},
    };
    for (const Case& c : cases) {
        // A 2e-6 tolerance absorbs the curves' single-precision constants (c = 1.70158005, not
        // 1.70158) and the rounded literals in the table.
        EXPECT_NEAR(zeroAtZero(c.type, c.mode).ease(c.t, oneAtOne), c.expected, 2e-6) << c.what;
    }
}

// The segment runs from -10 at time 0 to 10 at time 2.
TEST(Keyframe, ElasticAndBackOvershootButTheGuardsPinTheEnds) {
    struct Curve { int type, mode; };
    const Curve curves[] = {{EaseType::Elastic, EaseMode::In}, {EaseType::Elastic, EaseMode::Out},
                            {EaseType::Elastic, EaseMode::InOut}, {EaseType::Back, EaseMode::In},
                            {EaseType::Back, EaseMode::Out}, {EaseType::Back, EaseMode::InOut}};
    const Keyframe to(10, 2, EaseType::Step, EaseMode::In);
    for (const Curve& c : curves) {
        const Keyframe from(-10, 0, c.type, c.mode);
        // Both extremes start at 0, the segment's middle value. That is enough, because the check
        // below only asks whether some value passed -10 or 10.
        double lowest = 0, highest = 0;
        // 199 samples at t = 0.01 ... 1.99, strictly inside the segment.
        for (int i = 1; i < 200; ++i) {
            const double v = from.ease(i * 0.01, to);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        EXPECT_TRUE(lowest < -10 || highest > 10) << "type " << c.type << " mode " << c.mode;
        // The ends are exact despite the overshoot inside.
        EXPECT_EQ(from.ease(0, to), -10.0);
        EXPECT_EQ(from.ease(2, to), 10.0);
    }
}

// Each of the 8 types in each of the 3 modes on a segment from 3 at time 1 to 5 at time 3.
TEST(Keyframe, EveryCurveRunsFromStartToEnd) {
    const int types[] = {EaseType::Step, EaseType::Linear, EaseType::Sine, EaseType::Cubic, EaseType::Circ,
                         EaseType::Elastic, EaseType::Back, EaseType::Bounce};
    for (int type : types) {
        for (int mode : {EaseMode::In, EaseMode::Out, EaseMode::InOut}) {
            const Keyframe from(3, 1, type, mode);
            const Keyframe to(5, 3, EaseType::Step, EaseMode::In);
            // Just 1e-9 after the start, every curve is within 1e-3 of the start value 3, except
            // Step In, which has already jumped to 5.
            EXPECT_NEAR(from.ease(1 + 1e-9, to), type == EaseType::Step && mode == EaseMode::In ? 5 : 3, 1e-3)
                << type << "/" << mode;
            // Just before the end, every curve is within 1e-3 of 5, except Step Out, which still
            // holds 3.
            EXPECT_NEAR(from.ease(3 - 1e-9, to), type == EaseType::Step && mode == EaseMode::Out ? 3 : 5, 1e-3)
                << type << "/" << mode;
        }
    }
}

TEST(Keyframe, Clamp01IgnoresNaN) {
    EXPECT_EQ(Keyframe::clamp01(-0.5), 0.0);
    EXPECT_EQ(Keyframe::clamp01(0.25), 0.25);
    EXPECT_EQ(Keyframe::clamp01(3.0), 1.0);
    // A NaN is not passed through: it comes out as 1.
    EXPECT_EQ(Keyframe::clamp01(std::numeric_limits<double>::quiet_NaN()), 1.0);
}

}  // namespace

namespace {

// A segment from 2 at time 1 to -6 at time 3, against the curves as written with their single-precision constants
// and roundings: a double pi, a double period or an unrounded amplitude moves these values by far more than the
// four units in the last place that EXPECT_DOUBLE_EQ allows.
TEST(Keyframe, CurvesOnAFallingSegmentKeepTheirExactConstants) {
    // Start value S = 2, end value F = -6, change D = -8, duration d = 2.
    const double S = 2, F = -6, D = F - S, d = 2;
    // p is the fraction of the whole segment. u is measured in half-durations (d / 2 = 1), so it
    // runs from 0 to 2 and is below 1 in the first half. For example, t = 1.5 gives p = 0.25 and u
    // = 0.5, and t = 2.6 gives p = 0.8 and u = 1.6.
    auto p = [](double t) { return (t - 1) / 2; };   // fraction of the segment
    auto u = [](double t) { return (t - 1) / 1; };   // fraction of each half
    // Back's overshoot constants are held in float, and c2 is the float product c * 1.525f.
    const float c = 1.70158f, c1 = c + 1, c2 = c * 1.525f, c21 = c2 + 1;
    // A sine with phase shift sigma = P / 4, using the float period and the rounded 2 pi literal
    // 6.2831853.
    auto elasticWave = [&](double q, float P) {
        const float sigma = P / 4;
        return std::sin((q * d - sigma) * 6.2831853 / P);
    };
    // The periods are the float products 0.3f * d and (0.3f * 1.5f) * d, that is 0.6 and 0.9
    // rounded to float.
    const float P1 = static_cast<float>(d * 0.3f), P2 = static_cast<float>(d * (0.3f * 1.5f));
    // The elastic amplitude is the change D rounded to float, and -8 is exact.
    const float A = static_cast<float>(D);
    // The bounce profile at fraction r. The first two thresholds are float quotients and the third
    // is a double quotient. Each parabola scales the float-rounded offset by 7.5625f before
    // multiplying by the double offset.
    auto bounce = [](double r) {
        auto parabola = [r](float centre, double top) {
            const float qs = static_cast<float>(r - centre);
            return static_cast<float>(7.5625f * qs) * (r - centre) + top;
        };
        if (r < 1.0f / 2.75f) return 7.5625 * r * r;
        if (r < 2.0f / 2.75f) return parabola(1.5f / 2.75f, 0.75);
        if (r < 2.5 / 2.75) return parabola(2.25f / 2.75f, 0.9375);
        return parabola(2.625f / 2.75f, 0.984375);
    };
    struct Case {
        const char* what;
        int type, mode;
        double t, expected;
    };
    // Bounce times map to r = 0.8, 0.75, 0.5 and 0.99, each on a different arc. Step in-out at 2.6
    // is past half time 2, so it gives F.
    const Case cases[] = {
        {"step in-out after half time", EaseType::Step, EaseMode::InOut, 2.6, F},
        {"linear", EaseType::Linear, EaseMode::In, 1.5, S + D * 0.25},
        {"sine in", EaseType::Sine, EaseMode::In, 1.5, F - D * std::cos(p(1.5) * 1.570796325)},
        {"sine out", EaseType::Sine, EaseMode::Out, 2.6, S + D * std::sin(p(2.6) * 1.570796325)},
        {"sine in-out", EaseType::Sine, EaseMode::InOut, 1.5, S - D / 2 * (std::cos(p(1.5) * 3.14159265) - 1)},
        {"cubic in", EaseType::Cubic, EaseMode::In, 1.5, S + D * p(1.5) * p(1.5) * p(1.5)},
        {"cubic out", EaseType::Cubic, EaseMode::Out, 2.6, S + D * (std::pow(p(2.6) - 1, 3) + 1)},
        {"circ in-out, second half", EaseType::Circ, EaseMode::InOut, 2.6,
         S + D / 2 * (std::sqrt(1 - (u(2.6) - 2) * (u(2.6) - 2)) + 1)},
        {"elastic in", EaseType::Elastic, EaseMode::In, 2.6,
         S - static_cast<float>(A * std::pow(2, 10 * (p(2.6) - 1))) * elasticWave(p(2.6) - 1, P1)},
        {"elastic out", EaseType::Elastic, EaseMode::Out, 1.5,
         F + A * std::pow(2, -10 * p(1.5)) * elasticWave(p(1.5), P1)},
        {"elastic in-out, first half", EaseType::Elastic, EaseMode::InOut, 1.5,
         S - 0.5 * static_cast<float>(A * std::pow(2, 10 * (u(1.5) - 1))) * elasticWave(u(1.5) - 1, P2)},
        {"elastic in-out, second half", EaseType::Elastic, EaseMode::InOut, 2.6,
         F + 0.5 * static_cast<float>(A * std::pow(2, -10 * (u(2.6) - 1))) * elasticWave(u(2.6) - 1, P2)},
        {"back in", EaseType::Back, EaseMode::In, 1.5,
         S + D * static_cast<float>(p(1.5)) * p(1.5) * (c1 * p(1.5) - c)},
        {"back out", EaseType::Back, EaseMode::Out, 2.6,
         S + D * ((p(2.6) - 1) * (p(2.6) - 1) * (c1 * (p(2.6) - 1) + c) + 1)},
        {"back in-out, first half", EaseType::Back, EaseMode::InOut, 1.5,
         S + D / 2 * u(1.5) * u(1.5) * (c21 * u(1.5) - c2)},
        {"back in-out, second half", EaseType::Back, EaseMode::InOut, 2.6,
         S + D / 2 * (static_cast<float>(u(2.6) - 2) * (u(2.6) - 2) * (c21 * (u(2.6) - 2) + c2) + 2)},
        {"bounce out, third arc", EaseType::Bounce, EaseMode::Out, 2.6, S + D * bounce(1.6 / d)},
        {"bounce in, third arc", EaseType::Bounce, EaseMode::In, 1.5, F - D * bounce((d - 0.5) / d)},
        {"bounce in-out, first half", EaseType::Bounce, EaseMode::InOut, 1.5,
         (F + S) / 2 - D * bounce((d - 1.0) / d) / 2},
        {"bounce in-out, last arc", EaseType::Bounce, EaseMode::InOut, 2.99,
         (F + S) / 2 + D * bounce((2 * 1.99 - d) / d) / 2},
    };
    for (const Case& k : cases) {
        const Keyframe from(S, 1, k.type, k.mode);
        // Each case runs a segment from S at time 1 to F at time 3. EXPECT_DOUBLE_EQ allows four
        // units in the last place.
        EXPECT_DOUBLE_EQ(from.ease(k.t, Keyframe(F, 3, EaseType::Step, EaseMode::In)), k.expected) << k.what;
    }
}

// The single-precision constants themselves, as the explorer's curves see them.
TEST(Keyframe, SinglePrecisionConstantsOfBackElasticAndBounce) {
    // The float product rounds exactly to 2.59490943f, the c2 used above.
    EXPECT_EQ(1.70158f * 1.525f, 2.59490943f);
    const Keyframe back(0, 0, EaseType::Back, EaseMode::In);
    const Keyframe one(1, 1, EaseType::Step, EaseMode::In);
    // At p = 0.5: 0.25 ((c + 1) 0.5 - c) with c = 1.70158005, not 1.70158.
    EXPECT_DOUBLE_EQ(back.ease(0.5, one), 0.25 * (static_cast<double>(2.70158005f) * 0.5 - 1.70158005f));
    // Using the double constants 1.70158 and 2.70158 does not reproduce the curve's value.
    EXPECT_NE(back.ease(0.5, one), 0.25 * (2.70158 * 0.5 - 1.70158));
    // r just below the single-precision 1 / 2.75 (0.363636374) is still on the first arc.
    const Keyframe bounce(0, 0, EaseType::Bounce, EaseMode::Out);
    // 0.36363637 is above the double 1/2.75 (0.363636363...) but below the float one. A double
    // threshold would put r on the second arc.
    const double r = 0.36363637;
    // The first arc is 7.5625 r^2.
    EXPECT_DOUBLE_EQ(bounce.ease(r, one), 7.5625 * r * r);
}

}  // namespace
