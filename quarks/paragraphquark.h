// ParagraphQuark: a block of word-wrapped text for the interface, broken into lines that fit a width at a font size,
// rendered once into a texture of its own and drawn as one quad until a property changes.
#pragma once

#include <string>
#include <vector>

#include "quark.h"
#include "rendertarget.h"

// Properties: string 0 text, string 1 font, float 2 width, float 3 font size, float 4 indent of the first line and
// of every line after a newline, float 5 extra line spacing, int 7 alignment (1 left, 2 right, else centred),
// vec4 0 text colour. Position is the top-left corner of the paragraph's box in window pixels.
class ParagraphQuark : public Quark {
public:
    std::vector<std::string> lines;   // the wrapped lines, trailing spaces and newlines kept
    int texture = 0;                  // colour texture of the rendered paragraph; 0 until the first rendering
    bool upToDate = false;            // texture shows the current properties

    ParagraphQuark();
    ParagraphQuark(vec3 position, std::string text, float width, float fontSize, float indent, std::string font);
    ParagraphQuark(const ParagraphQuark&) = default;
    ParagraphQuark& operator=(const ParagraphQuark&) = default;
    ~ParagraphQuark();

    void wrapLines();   // lines and scale from the current properties
    void render();      // wraps, then draws the lines into the paragraph's target
    void draw() override;

    // Quark's setters, each then marking the rendering stale.
    void setVAO(unsigned vao, int count) override;
    void setInt(unsigned index, int value) override;
    void setFloat(unsigned index, float value) override;
    void setVec4(unsigned index, vec4 value) override;
    void setBool(unsigned index, bool value) override;
    void setMat4(unsigned index, mat4 value) override;
    void setString(unsigned index, const std::string& value) override;

private:
    RenderTarget target;   // holds `texture`; a copy shares it and keeps its picture when this paragraph renders again
};
