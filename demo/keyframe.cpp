// Keyframe easing: the step, linear, sine, cubic, circular, elastic, back and bounce curves between two keyframes.
// Some constants and intermediate results are single precision on purpose: the interface animations rely on them.
#include "keyframe.h"

#include <cmath>

Keyframe::Keyframe(double value, double time, int type, int mode) : value(value), time(time), type(type), mode(mode) {}

double Keyframe::getValue() const { return value; }

double Keyframe::getTime() const { return time; }

double Keyframe::clamp01(double x) { return std::fmax(std::fmin(x, 1.0), 0.0); }

namespace {

// Curve values for 0 < e < d. S start value, F end value, D = F - S, e elapsed time, d duration.
struct Segment {
    double S, F, D, e, d;
    double p() const { return e / d; }          // fraction of the segment, in (0, 1)
    double u() const { return e / (d / 2); }    // fraction of each half, in (0, 2)
};

// In jumps to F as soon as the segment starts and Out holds S to its end. The both-ways case
// switches only after the midpoint, so d = 2 and e = 1 still give S.
double easeStep(const Segment& s, int mode) {
    if (mode == EaseMode::In) return s.F;
    if (mode == EaseMode::Out) return s.S;
    return s.e > s.d / 2 ? s.F : s.S;
}

// In gives F - D·cos(fπ/2), which is S at f = 0 and F at f = 1. The both-ways case reaches S + D/2
// at f = 0.5.
double easeSine(const Segment& s, int mode) {
    const double f = Keyframe::clamp01(s.p());
    if (mode == EaseMode::In) return s.F - s.D * std::cos(f * 1.570796325);
    if (mode == EaseMode::Out) return s.S + s.D * std::sin(f * 1.570796325);
    return s.S - s.D / 2 * (std::cos(f * 3.14159265) - 1);
}

// For Out, q = p - 1 runs from -1 to 0; p = 0.5 gives S + 0.875·D. The both-ways case runs one
// cubic per half, and the halves meet at S + D/2.
double easeCubic(const Segment& s, int mode) {
    if (mode == EaseMode::In) {
        const double p = s.p();
        return s.S + s.D * p * p * p;
    }
    if (mode == EaseMode::Out) {
        const double q = s.p() - 1;
        return s.S + s.D * (q * q * q + 1);
    }
    const double u = s.u();
    if (u < 1) return s.S + s.D / 2 * u * u * u;
    const double w = u - 2;
    return s.S + s.D / 2 * (w * w * w + 2);
}

// In at p = 0.5 gives S + (1 - √0.75)·D, about S + 0.134·D.
double easeCirc(const Segment& s, int mode) {
    if (mode == EaseMode::In) {
        const double p = s.p();
        return s.S - s.D * (std::sqrt(1 - p * p) - 1);
    }
    if (mode == EaseMode::Out) {
        const double q = s.p() - 1;
        return s.S + s.D * std::sqrt(1 - q * q);
    }
    const double u = s.u();
    if (u < 1) return s.S - s.D / 2 * (std::sqrt(1 - u * u) - 1);
    const double w = u - 2;
    return s.S + s.D / 2 * (std::sqrt(1 - w * w) + 1);
}

// The period is 0.3·d one way and 0.45·d both ways. The phase σ = P/4 makes wave(0) = sin(-π/2) =
// -1, so In ends at S + A = F and Out starts at F - A = S.
double easeElastic(const Segment& s, int mode) {
    const bool oneWay = mode == EaseMode::In || mode == EaseMode::Out;
    const float periodFactor = oneWay ? 0.3f : 0.3f * 1.5f;
    const float P = static_cast<float>(s.d * periodFactor);
    const float A = static_cast<float>(s.D);
    const float sigma = P / 4;
    auto wave = [&](double q) { return std::sin((q * s.d - sigma) * 6.2831853 / P); };

    if (mode == EaseMode::In) {
        const double q = s.p() - 1;
        const float a = static_cast<float>(A * std::pow(2, 10 * q));
        return s.S - a * wave(q);
    }
    if (mode == EaseMode::Out) {
        const double p = s.p();
        return s.F + A * std::pow(2, -10 * p) * wave(p);
    }
    // q = u - 1 lies in (-1, 1); both halves give S + A/2 at u = 1, so the curve is continuous at
    // the midpoint.
    const double u = s.u();
    const double q = u - 1;
    if (u < 1) {
        const float a = static_cast<float>(A * std::pow(2, 10 * q));
        return s.S - 0.5 * a * wave(q);
    }
    const float a = static_cast<float>(A * std::pow(2, -10 * q));
    return s.F + 0.5 * a * wave(q);
}

// Here c1 = 2.70158, and p²(c1·p - c) is negative while p < c / c1 (about 0.63), so In first dips
// below S. Out mirrors this by overshooting F.
double easeBack(const Segment& s, int mode) {
    const float c = 1.70158f;
    const float c1 = c + 1;
    if (mode == EaseMode::In) {
        const double p = s.p();
        const float ps = static_cast<float>(p);
        return s.S + s.D * ps * p * (c1 * p - c);
    }
    if (mode == EaseMode::Out) {
        const double q = s.p() - 1;
        return s.S + s.D * (q * q * (c1 * q + c) + 1);
    }
    // The both-ways overshoot constant is c·1.525, about 2.595.
    const float c2 = c * 1.525f;
    const float c21 = c2 + 1;
    const double u = s.u();
    if (u < 1) return s.S + s.D / 2 * u * u * (c21 * u - c2);
    const double w = u - 2;
    const float ws = static_cast<float>(w);
    return s.S + s.D / 2 * (ws * w * (c21 * w + c2) + 2);
}

// The bounce profile B(r) for r in [0, 1]: 0 at r = 0, 1 at r = 1.
double bounceProfile(double r) {
    auto parabola = [r](float centre, double top) {
        const double q = r - centre;
        const float qs = static_cast<float>(q);
        const float k = 7.5625f * qs;
        return k * q + top;
    };
    if (r < 1.0f / 2.75f) return 7.5625 * r * r;
    if (r < 2.0f / 2.75f) return parabola(1.5f / 2.75f, 0.75);
    if (r < 2.5 / 2.75) return parabola(2.25f / 2.75f, 0.9375);
    return parabola(2.625f / 2.75f, 0.984375);
}

double easeBounce(const Segment& s, int mode) {
    // In mirrors time as d - e. The both-ways case uses |2e - d|, so at e → 0 it gives (F+S)/2 -
    // D/2 = S.
    const bool secondHalf = 2 * s.e >= s.d;
    double e2;
    if (mode == EaseMode::In) e2 = s.d - s.e;
    else if (mode == EaseMode::Out) e2 = s.e;
    else e2 = secondHalf ? 2 * s.e - s.d : s.d - 2 * s.e;
    const double v = s.D * bounceProfile(e2 / s.d);
    if (mode == EaseMode::In) return s.F - v;
    if (mode == EaseMode::Out) return s.S + v;
    return secondHalf ? (s.F + s.S) / 2 + v / 2 : (s.F + s.S) / 2 - v / 2;
}

}  // namespace

// F == S is tested first, and e >= d before e <= 0. A segment whose end time is not after its
// start therefore returns F or S, and a Segment is only built when 0 < e < d, so d is never 0
// inside the curves.
double Keyframe::ease(double t, const Keyframe& to) const {
    const double S = value;
    const double F = to.getValue();
    const double e = t - time;
    const double d = to.getTime() - time;
    if (F == S) return F;
    if (e >= d) return F;
    if (e <= 0) return S;

    const Segment s{S, F, F - S, e, d};
    switch (type) {
        case EaseType::Step: return easeStep(s, mode);
        case EaseType::Sine: return easeSine(s, mode);
        case EaseType::Cubic: return easeCubic(s, mode);
        case EaseType::Circ: return easeCirc(s, mode);
        case EaseType::Elastic: return easeElastic(s, mode);
        case EaseType::Back: return easeBack(s, mode);
        case EaseType::Bounce: return easeBounce(s, mode);
        case EaseType::Linear:
        default:
            // Codes without a curve of their own fall back to the straight line.
            return S + s.D * clamp01(s.p());
    }
}
