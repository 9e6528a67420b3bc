// Keyframe easing: a value at a time with the easing curve of the segment that starts at it.
// The explorer's interface slides evaluate their cubic-out segments through Keyframe::ease.
#pragma once

// Curve codes of a segment (Keyframe::type); 6 to 8 have no curve.
struct EaseType {
    enum : int {
        Step = 0,     // jump
        Linear = 1,   // straight line
        Sine = 2,     // quarter or half cosine wave
        Cubic = 3,    // cubic
        Circ = 4,     // circular arc
        Elastic = 5,  // decaying oscillation
        Back = 9,     // overshooting cubic
        Bounce = 10,  // bouncing parabolas
    };
};

// Direction codes of a segment (Keyframe::mode); every code other than In and Out eases both ways.
struct EaseMode {
    enum : int {
        In = 0,
        Out = 1,
        InOut = 2,
    };
};

class Keyframe {
public:
    double value;  // the value at this keyframe
    double time;   // the time of this keyframe, in the caller's unit
    int type;      // EaseType of the segment that starts here
    int mode;      // EaseMode of that segment

    Keyframe(double value, double time, int type, int mode);

    double getValue() const;
    double getTime() const;

    // The eased value at time t between this keyframe and `to`; only this keyframe's curve is used.
    double ease(double t, const Keyframe& to) const;

    // fmax(fmin(x, 1), 0): a NaN operand is ignored, so clamp01(NaN) is 1.
    static double clamp01(double x);
};
