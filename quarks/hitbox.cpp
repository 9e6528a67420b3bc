// Hitbox: the hit test of a rounded rectangle or an ellipse, the per-button flags, dragging and its clamp.
// World-space regions are projected to the window through the draw state at every update.
#include "hitbox.h"

#include <algorithm>
#include <cmath>

#include "lumetra.h"

Hitbox::Hitbox(vec3 minCorner, vec3 maxCorner) : minCorner(minCorner), maxCorner(maxCorner) {}

//  frame  event during the poll before it        hovered  leftPressed  leftDown  leftReleased
//  N      left button down over the region       true     true         true      false
//  N+1    (none)                                 true     false        true      false
//  N+2    left button up over the region         true     false        false     true
//  N+3    cursor moved off the region            false    false        false     false
// A draggable region held at N starts following the point at N+1 (centred on it, then clamped).
void Hitbox::update(float x, float y) {
    if (disabled) return;
    vec3 lo = minCorner;
    vec3 hi = maxCorner;

    if (!screenSpace) {
        billboard = true;
        ui = false;
        vec3 halfSize(std::fabs(hi.x - lo.x) / 2.0f, std::fabs(hi.y - lo.y) / 2.0f, 0.0f);
        modelMatrix = transform((lo + hi) / 2.0f, halfSize, vec3(0.0f), mat4(1.0f));
        vec4 p1 = projectPoint(vec4(1.0f, 1.0f, 0.0f, 1.0f));
        vec4 p2 = projectPoint(vec4(-1.0f, -1.0f, 0.0f, 1.0f));
        float p1x = (p1.x / p1.w + 1.0f) * screenWidth / 2.0f;
        float p1y = (1.0f - p1.y / p1.w) * screenHeight / 2.0f;
        float p2x = (p2.x / p2.w + 1.0f) * screenWidth / 2.0f;
        float p2y = (1.0f - p2.y / p2.w) * screenHeight / 2.0f;
        if (p1.z < 0.0f || p2.z < 0.0f) return;   // behind the camera: the flags stay as they were
        lo = vec3(std::min(p1x, p2x), std::min(p1y, p2y), p1.z);
        hi = vec3(std::max(p1x, p2x), std::max(p1y, p2y), p2.z);
    }

    const float w = hi.x - lo.x;
    const float h = hi.y - lo.y;

    // Dragging centres the region on the point; this update still tests the position before the move.
    if (draggable && leftDown && screenSpace) {
        minCorner.x = x - w / 2.0f;
        minCorner.y = y - h / 2.0f;
        maxCorner.x = x + w / 2.0f;
        maxCorner.y = y + h / 2.0f;
    }

    if (x < lo.x || y < lo.y || x >= hi.x || y >= hi.y) {
        hovered = false;
    } else if (shape == 0) {
        const double r = cornerRadius;
        const bool left = x < lo.x + r;
        const bool right = !left && x > hi.x - r;
        const bool top = y < lo.y + r;
        const bool bottom = !top && y > hi.y - r;
        if ((left || right) && (top || bottom)) {
            const double u = left ? (x - lo.x - r) / r : (x - hi.x + r) / r;
            const double v = top ? (y - lo.y - r) / r : (y - hi.y + r) / r;
            hovered = u * u + v * v <= 1.0;
        } else {
            hovered = true;
        }
    } else {
        const float u = ((x - lo.x) / (hi.x - lo.x) - 0.5f) * 2.0f;
        const float v = ((y - lo.y) / (hi.y - lo.y) - 0.5f) * 2.0f;
        hovered = u * u + v * v <= 1.0f;
    }

    leftPressed = hovered && mousePressed[0];
    leftDown = hovered && mouseHeld[0];
    leftReleased = hovered && mouseReleased[0];
    rightPressed = hovered && mousePressed[1];
    rightDown = hovered && mouseHeld[1];
    rightReleased = hovered && mouseReleased[1];

    // Keep a draggable region inside its bounds, dragged or not; with bounds narrower than it the lower one wins.
    if (draggable && screenSpace) {
        if (maxCorner.x > dragMax.x) {
            maxCorner.x = dragMax.x;
            minCorner.x = dragMax.x - w;
        }
        if (minCorner.x < dragMin.x) {
            minCorner.x = dragMin.x;
            maxCorner.x = dragMin.x + w;
        }
        if (maxCorner.y > dragMax.y) {
            maxCorner.y = dragMax.y;
            minCorner.y = dragMax.y - h;
        }
        if (minCorner.y < dragMin.y) {
            minCorner.y = dragMin.y;
            maxCorner.y = dragMin.y + h;
        }
    }
}

void Hitbox::update() { update(cursorPos.x, cursorPos.y); }

void Hitbox::setDragBounds(vec3 min, vec3 max) {
    dragMin = min;
    dragMax = max;
}
