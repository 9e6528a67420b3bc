// PageQuark: a scrollable panel of the interface holding named child quarks, drawn in name order into a content
// texture of the content size and shown over the page's rounded background; the wheel scrolls the content.
#pragma once

#include <map>
#include <string>

#include "quark.h"
#include "rendertarget.h"

// Properties: bool 0 ui, float 2 rounding, float 3 bevel, vec4 0 background colour, vec4 1 colour multiplier,
// string 0 text kept for the page's owner (not drawn).
class PageQuark : public Quark {
public:
    int style = 0;                          // background: 0 plain, 1 textured, 3 outline; any other value none
    vec2 contentSize{0.0f};                 // size in pixels of the content texture
    float scrollY = 0.0f;                   // vertical scroll offset, within 0 and the content's overhang
    float scrollX = 0.0f;                   // horizontal scroll offset, likewise
    int contentTexture = 0;                 // colour texture of the content target; 0 before the first draw
    std::map<std::string, Quark*> quarks;   // children by name, drawn in name order; not owned

    PageQuark();
    PageQuark(vec3 corner, vec3 size, vec3 pageSize);   // covers corner to corner + size

    void addQuark(std::string name, Quark* quark);   // an existing name keeps its child
    void fitContent();                               // content size = the children's largest far edges

    void update() override;
    void draw() override;

private:
    RenderTarget content;   // holds `contentTexture`: one per page, re-specified when the content size changes
};
