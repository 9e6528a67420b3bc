// SliderQuark: the slider of the interface, a track with a square knob, each a hit region. The knob is dragged along
// the track; a short click on the track makes it jump under the cursor, a long hold lets it glide toward the cursor.
#pragma once

#include "hitbox.h"
#include "quark.h"

// Properties: bool 0 ui (and screen-space hit regions), float 2 track rounding and corner radius, float 3 bevel,
// vec4 3-6 knob colours (idle, disabled, hovered, held), vec4 7 track colour.
class SliderQuark : public Quark {
public:
    unsigned char style = 0;   // 2 flat, 3 textured; any other value draws nothing
    bool horizontal = true;    // the knob moves along x (true) or y
    double value = 0.0;        // min at the near end of the track (smallest x or y), max at the far end
    double max = 0.0;          // value at the far end
    double min = 0.0;          // value at the near end
    Hitbox track;              // the whole slider
    Hitbox knob;               // draggable along the axis, bounded by the track
    int glideFrames = 0;       // frames of the current glide toward a held click on the track; 0 when not gliding

    static unsigned shader;    // program of "res/shaders/button.shader", shared by all sliders (0 until made)
    static unsigned texture;   // "res/textures/TindrelRect.png", shared by all sliders (0 until made)

    SliderQuark();
    SliderQuark(vec3 corner, vec3 size, double min, double max, double value, bool horizontal);

    void setPosition(vec3 minCorner, vec3 maxCorner);   // moves and resizes the track, keeping value and knob size
    void setColours(vec4 colour);
    void updateKnobDragBounds();

    void update() override;   // the owner reads value after it
    void draw() override;

private:
    vec3 placedMin{0.0f};   // the knob's corners where the value last stood for it: a knob still there keeps
    vec3 placedMax{0.0f};   // the value, one moved since (drag, jump, glide, its owner) gives it a new one

    double knobValue();              // the value that the knob's present place stands for
    float freeLength() const;        // the track's length along the axis less the knob's
    void followKnob();               // the value from a knob that has moved, on a track with room for it
};
