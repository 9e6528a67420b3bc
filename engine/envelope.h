// Scene interface: what the frame loop drives once per frame through currentEnvelope.
// update and lateUpdate run with depth testing on; draw runs after it is switched off and is the one meant to draw.
#pragma once

class Envelope {
public:
    virtual void update() = 0;       // per-frame logic, first
    virtual void lateUpdate() = 0;   // per-frame logic that must follow every update
    virtual void draw() = 0;         // drawing, depth testing off unless the scene turns it on
};
