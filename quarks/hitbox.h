// Hitbox: a mouse hit region, a rounded rectangle or the ellipse inscribed in it, in window pixels or projected from
// two world-space corners; turns the mouse-button state into per-button pressed, held and released flags.
#pragma once

#include "glheaders.h"

class Hitbox {
public:
    int shape = 0;              // 0 rectangle with rounded corners; any other value the inscribed ellipse
    vec3 minCorner;             // smallest x and y (window pixels when screen-space, else a world position)
    vec3 maxCorner;             // largest x and y
    float cornerRadius = 0.0f;  // radius of the rounded corners in the units of the tested point (shape 0)
    bool hovered = false;       // the point was inside at the last completed test
    bool leftPressed = false;   // hovered and the left button went down this frame
    bool leftDown = false;      // hovered and the left button is held
    bool leftReleased = false;  // hovered and the left button went up this frame
    bool rightPressed = false;  // likewise for the right button
    bool rightDown = false;
    bool rightReleased = false;
    bool draggable = false;     // follows the point while the left button holds it (screen-space only)
    bool screenSpace = true;    // false: the corners are world positions, projected at every update
    bool disabled = false;      // updates do nothing and the flags keep their values
    vec3 dragMin{0.0f};         // lower bound of a dragged region (x and y)
    vec3 dragMax{0.0f};         // upper bound of a dragged region (x and y)

    Hitbox(vec3 minCorner, vec3 maxCorner);

    // Tests the point (window pixels, y downward), sets the flags, moves and clamps a dragged region.
    // A world-space region leaves billboard on and ui off in the draw state, with its square as modelMatrix.
    void update(float x, float y);
    void update();   // against cursorPos
    void setDragBounds(vec3 min, vec3 max);
};
