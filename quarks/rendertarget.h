// Render targets of the elements that draw into a texture of their own (pages, paragraphs): a framebuffer with one
// colour texture, shared by the copies of an element and given back once no copy holds it any more.
#pragma once

#include <memory>

#include "lumetra.h"

// The side in pixels of a target for a size given as a number: the size truncated toward zero, or -1 when no target
// of that side can exist (not finite, negative, or beyond the GL's largest texture). Nothing out of the int range is
// ever converted.
int targetSide(double pixels);

// An element's target. Copies of the element share it (the picture of a copy is the one it was copied with). A new
// picture is drawn into the element's own target while no copy holds it, re-specified in place when the size
// changes; while a copy holds it, the copy keeps it and the element takes a new one. A target nobody holds is
// deleted at the next bind of any target (destructors make no GL call: an element may outlive the GL context).
class RenderTarget {
public:
    // Binds a target of width by height pixels (each from 1 to the GL's largest texture side) for a new picture:
    // cleared to (0, 0, 0, 0), the viewport on it. Returns its colour texture.
    GLuint bindCleared(int width, int height, GLint filter, GLint format);

private:
    struct Names;                  // framebuffer, texture and the image they were made with
    std::shared_ptr<Names> held;   // shared by the copies of the element
};
