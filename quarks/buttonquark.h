// ButtonQuark: the push button of the interface, momentary or toggle, with a rounded bevelled background in one of
// three styles, a text label, per-state colours, an optional click function and a ten-frame highlight after a click.
#pragma once

#include "hitbox.h"
#include "quark.h"

// Properties: bool 0 ui (and a screen-space hit region), float 2 rounding (also the hit region's corner radius),
// float 3 bevel, vec4 3-7 background colours (idle, disabled, hovered, flashing, pressed and hovered),
// vec4 8-12 label colours (idle, disabled, hovered, flashing, flashing and hovered), string 0 label, string 1 font.
class ButtonQuark : public Quark {
public:
    bool pressed = false;          // momentary: true in the frame of a click; toggle: on or off
    unsigned char style = 0;       // background: 2 plain, 3 textured, 5 outline; any other value none
    unsigned char toggle = 0;      // 1: each click flips pressed; any other value: momentary
    Hitbox hitbox;                 // the hit region in window pixels
    void (*onClick)() = nullptr;   // called once per click when set
    int flash = 0;                 // frames of click highlight left; counted down by each draw

    static unsigned shader;    // program of "res/shaders/button.shader", shared by all buttons (0 until made)
    static unsigned texture;   // "res/textures/TindrelButton.png", shared by all buttons (0 until made)

    ButtonQuark();
    ButtonQuark(vec3 corner, vec3 size, vec3 rotation);   // covers corner to corner + size

    void setBounds(vec3 minCorner, vec3 maxCorner);
    void setPosition(vec3 centre);   // moves the button, keeping its size
    void setShape(int shape);        // hit shape: 0 rounded rectangle, 1 ellipse
    void setBackgroundColours(vec4 colour);
    void setTextColours(vec4 colour);

    void update() override;
    void draw() override;
};
