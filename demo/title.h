// The explorer scene. For now a scene that draws nothing, so that the program runs its frame loop.
// Constructed once by main after the engine has started.
#pragma once

#include "envelope.h"

class Title : public Envelope {
public:
    Title();
    void update() override;
    void lateUpdate() override;
    void draw() override;
};
