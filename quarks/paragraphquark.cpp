// ParagraphQuark: the wrapping of the text into lines, their rendering into a texture (laid out from its bottom
// edge upward with flipY on), and the one quad that shows it, re-rendered only after a property changes.
#include "paragraphquark.h"

#include "lumetra.h"

namespace {
// The rendered texture's size for n lines: the width and the height truncated toward zero. Either may be 0 or
// less (a width below one pixel, a negative line spacing, a size that is not a number or too large for a texture),
// and then there is no texture to make or to show.
ivec2 textureSizeFor(size_t lines, float width, float fontSize, float spacing) {
    const double lineHeight = static_cast<double>(fontSize) * 1.5 + spacing;
    return ivec2(targetSide(width), targetSide(static_cast<double>(lines) * lineHeight + fontSize / 2.0));
}
}  // namespace

ParagraphQuark::ParagraphQuark() : Quark(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f)) {
    setString(0, "");
    setString(1, "arial");
}

ParagraphQuark::ParagraphQuark(vec3 position, std::string text, float width, float fontSize, float indent,
                               std::string font)
    : Quark(position, 0.0f, vec3(0.0f), vec3(0.0f)) {
    setString(0, text);
    setFloat(2, width);
    setFloat(3, fontSize);
    setFloat(4, indent);
    setString(1, font);
    wrapLines();
    setBool(0, true);
    setFloat(0, 0.4f);
    setVec4(0, vec4(0.0f, 0.0f, 0.0f, 1.0f));
    setBool(1, false);
    setInt(5, static_cast<int>(standardShader));
    setInt(7, 1);
}

ParagraphQuark::~ParagraphQuark() {}

// breakAt is where the next cut falls: just after the latest space, or, until a space arrives after a cut or a
// newline, just after the first character since. The test runs on the pending text before the next character,
// so a line may reach past the width by one character. Cut lines start at 0, lines after a newline at the indent.
void ParagraphQuark::wrapLines() {
    const std::string text = getString(0);
    const std::string font = getString(1);
    const float width = getFloat(2);
    const float fontSize = getFloat(3);
    const float indent = getFloat(4);

    float x = indent;
    std::string pending;
    size_t breakAt = 0;
    lines.clear();
    for (char c : text) {
        const vec2 measured = measureText(pending, font.c_str(), 0.0f, 0.0f);
        // A font never loaded measures (0, 0): the test is then not a number and never true.
        if (fontSize / measured.y * measured.x + x >= width) {
            lines.push_back(pending.substr(0, breakAt));
            pending = pending.substr(breakAt);
            breakAt = 0;
            x = 0.0f;
        }
        pending += c;
        if (c == '\n') {
            lines.push_back(pending);
            pending.clear();
            breakAt = 0;
            x = indent;
        }
        if (breakAt == 0 || c == ' ') breakAt = pending.size();
    }
    lines.push_back(pending);
    scale = vec3(width, static_cast<float>(lines.size()) * fontSize, 0.0f);
}

void ParagraphQuark::render() {
    wrapLines();
    const size_t n = lines.size();
    const float fontSize = getFloat(3);
    const float spacing = getFloat(5);
    const float width = getFloat(2);
    const std::string font = getString(1);
    const double lineHeight = static_cast<double>(fontSize) * 1.5 + spacing;
    const ivec2 size = textureSizeFor(n, width, fontSize, spacing);

    // The texture pass interrupts whatever target is bound (the window, or a page's content): put it back after.
    GLint previousFramebuffer = 0;
    GLint previousViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_VIEWPORT, previousViewport);
    const bool previousFlipY = flipY;

    // With no pixels to draw into no target is bound and `texture` keeps its value; the lines are then not drawn
    // anywhere else either.
    const bool hasTarget = size.x > 0 && size.y > 0;
    if (hasTarget) texture = static_cast<int>(target.bindCleared(size.x, size.y, GL_LINEAR, GL_RGBA));

    applyDrawState();
    flipY = true;   // lines laid out from the texture's bottom edge upward
    float x = getFloat(4);
    drawMode = 1;
    ui = true;
    alphaTest = false;
    const int alignment = getInt(7);
    for (size_t i = 0; hasTarget && i < n; ++i) {
        const vec2 measured = measureText(lines[i], font.c_str(), 0.0f, 0.0f);
        const float tw = fontSize / measured.y * measured.x;
        if (alignment == 1) x = tw / 2.0f - width / 2.0f + x;
        else if (alignment == 2) x = width / 2.0f - tw / 2.0f;
        const double y = -fontSize / 2.0 + static_cast<double>(i) * lineHeight;
        modelMatrix = rectTransform(x, static_cast<float>(y), width, fontSize * 1.5f, rotation, mat4(1.0f));
        drawText(lines[i], font.c_str(), 0, getVec4(0), 0.0f, 6, 0.0f, 0.0f);   // plain text colour, no texture
        x = lines[i].find('\n') != std::string::npos ? getFloat(4) : 0.0f;
    }
    upToDate = true;

    // The flip belongs to the texture pass only: later interface draws and their hit regions use the default one.
    flipY = previousFlipY;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
}

void ParagraphQuark::draw() {
    if (!upToDate) render();
    // No texture could be made for the present properties: show nothing (neither a plain quad nor an older text).
    const ivec2 size = textureSizeFor(lines.size(), getFloat(2), getFloat(3), getFloat(5));
    if (size.x <= 0 || size.y <= 0) return;
    applyDrawState();
    drawMode = 0;
    const float fontSize = getFloat(3);
    const double height = static_cast<double>(lines.size()) * (static_cast<double>(fontSize) * 1.5 + getFloat(5)) +
                          fontSize / 2.0;
    modelMatrix = rectTransform(position.x, position.y, getFloat(2), static_cast<float>(height), rotation, mat4(1.0f));
    ui = true;
    // White, so the rendered texture shows as it is (the draw multiplies the texture by the colour).
    ::draw(static_cast<GLuint>(texture), vec4(1.0f), layer, 6);
}

void ParagraphQuark::setVAO(unsigned vao, int count) {
    Quark::setVAO(vao, count);
    upToDate = false;
}

void ParagraphQuark::setInt(unsigned index, int value) {
    Quark::setInt(index, value);
    upToDate = false;
}

void ParagraphQuark::setFloat(unsigned index, float value) {
    Quark::setFloat(index, value);
    upToDate = false;
}

void ParagraphQuark::setVec4(unsigned index, vec4 value) {
    Quark::setVec4(index, value);
    upToDate = false;
}

void ParagraphQuark::setBool(unsigned index, bool value) {
    Quark::setBool(index, value);
    upToDate = false;
}

void ParagraphQuark::setMat4(unsigned index, mat4 value) {
    Quark::setMat4(index, value);
    upToDate = false;
}

void ParagraphQuark::setString(unsigned index, const std::string& value) {
    Quark::setString(index, value);
    upToDate = false;
}
