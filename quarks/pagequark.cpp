// PageQuark: wheel scrolling within the content's overhang, the children drawn into one reused content target,
// and the visible part of the content shown over the background in the page's style.
#include "pagequark.h"

#include <algorithm>

#include "lumetra.h"

namespace {
constexpr int keyLeftShift = 340;
constexpr int keyLeftControl = 341;
constexpr int keyLeftAlt = 342;

bool keyDown(int key) { return key >= 0 && static_cast<size_t>(key) < keys.size() && keys[key]; }
}  // namespace

PageQuark::PageQuark() : Quark(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f)) {}

PageQuark::PageQuark(vec3 corner, vec3 size, vec3 pageSize) : Quark(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f)) {
    position = corner + size * 0.5f;
    scale = size * 0.5f;
    contentSize = vec2(pageSize.x, pageSize.y);
    setFloat(2, 15.0f);
    setFloat(3, 0.1f);
    style = 0;
    setVec4(0, vec4(0.5f, 0.5f, 0.5f, 1.0f));
    setBool(0, true);
}

void PageQuark::addQuark(std::string name, Quark* quark) { quarks.insert({name, quark}); }

void PageQuark::fitContent() {
    contentSize = vec2(0.0f);
    for (const auto& [name, child] : quarks) {
        contentSize.x = std::max(contentSize.x, child->position.x + child->scale.x);
        contentSize.y = std::max(contentSize.y, child->position.y + child->scale.y);
    }
}

// The wheel scrolls while the cursor is over the page (edges included): vertically when the content overhangs,
// otherwise (or with Left Shift) horizontally; Left Control scrolls 4 times as fast, Left Alt a quarter as fast.
void PageQuark::update() {
    if (cursorPos.x < position.x - scale.x || cursorPos.x > position.x + scale.x ||
        cursorPos.y < position.y - scale.y || cursorPos.y > position.y + scale.y)
        return;
    mouseOwner = this;
    const double factor = keyDown(keyLeftControl) ? 4.0 : keyDown(keyLeftAlt) ? 0.25 : 1.0;
    const bool shift = keyDown(keyLeftShift);
    if (smoothScroll.y != 0.0) {
        if (contentSize.y <= 2.0f * scale.y || shift) scrollX = static_cast<float>(scrollX + smoothScroll.y * factor);
        else scrollY = static_cast<float>(scrollY + smoothScroll.y * factor);
    } else if (smoothScroll.x != 0.0) {
        if (contentSize.x <= 2.0f * scale.x || shift) scrollY = static_cast<float>(scrollY + smoothScroll.x * factor);
        else scrollX = static_cast<float>(scrollX + smoothScroll.x * factor);
    }
    scrollY = std::max(0.0f, std::min(scrollY, contentSize.y - 2.0f * scale.y));
    scrollX = std::max(0.0f, std::min(scrollX, contentSize.x - 2.0f * scale.x));
}

void PageQuark::draw() {
    applyDrawState();
    vec4Uniforms["bounds"] = vec4(scale.x, scale.y, scale.z, 1.0f);
    floatUniforms["rounding"] = getFloat(2);
    floatUniforms["bevel"] = getFloat(3);

    switch (style) {
    case 0:
        currentShader = buttonShader;
        ::draw(0, getVec4(0), layer, 6);
        break;
    case 1:
        currentShader = buttonShader;
        colMult = getVec4(1) * vec4(2.0f, 2.0f, 2.0f, 1.0f);
        ::draw(loadTexture("res/textures/TindrelButton.png", GL_NEAREST, GL_REPEAT), getVec4(0), layer, 6);
        break;
    case 3:
        currentShader = loadShader("res/shaders/buttonOutline.shader");
        ::draw(0, getVec4(0), layer, 6);
        break;
    default:
        break;
    }

    // A content size that is not a number, is negative or is larger than any texture the GL can make has no
    // content to show: the children are not drawn at all.
    const int width = targetSide(contentSize.x);
    const int height = targetSide(contentSize.y);
    if (width < 0 || height < 0) return;

    // Content pass, into the page's own target; the framebuffer and viewport it interrupts are put back after.
    // RGBA, so that the background shows through wherever no child has drawn.
    GLint previousFramebuffer = 0;
    GLint previousViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_VIEWPORT, previousViewport);
    const bool hasTarget = width > 0 && height > 0;
    if (hasTarget) contentTexture = static_cast<int>(content.bindCleared(width, height, GL_LINEAR, GL_RGBA));
    currentShader = standardShader;
    drawMode = 0;
    for (const auto& [name, child] : quarks) child->draw();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);

    applyDrawState();
    drawMode = 0;
    ui = true;
    currentShader = standardShader;
    // Show the part of the content that the scroll offsets reach: at the page's pixel size where the content
    // overhangs, the whole content along an axis where it fits. The quad's v grows down the page, the content's up.
    if (hasTarget) {
        const float shownW = std::min(2.0f * scale.x, contentSize.x);
        const float shownH = std::min(2.0f * scale.y, contentSize.y);
        mat4 window(1.0f);
        window[0][0] = shownW / contentSize.x;
        window[1][1] = -shownH / contentSize.y;
        window[3][0] = scrollX / contentSize.x;
        window[3][1] = 1.0f - scrollY / contentSize.y;
        uvTransform = window;
    }
    // Without a content texture there is nothing to show (texture 0 would draw a plain white quad).
    if (contentTexture != 0) ::draw(static_cast<GLuint>(contentTexture), vec4(1.0f), 0.0f, 0);
}
