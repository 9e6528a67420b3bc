// ButtonQuark: hit testing and click handling once per frame, then the background in the state's colours and the
// label above it. The button program and texture are made by the first full construction and shared.
#include "buttonquark.h"

#include "lumetra.h"

unsigned ButtonQuark::shader = 0;
unsigned ButtonQuark::texture = 0;

ButtonQuark::ButtonQuark() : Quark(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f)), hitbox(vec3(0.0f), vec3(0.0f)) {}

ButtonQuark::ButtonQuark(vec3 corner, vec3 size, vec3 rotation)
    : Quark(corner + size * 0.5f, 0.0f, size * 0.5f, rotation), hitbox(corner, corner + size) {
    position.z = corner.z;   // the centre lies in the corner's plane
    style = 2;
    toggle = 0;
    setBool(0, true);
    setBackgroundColours(vec4(0.5f, 0.5f, 0.5f, 1.0f));
    setTextColours(vec4(0.0f, 0.0f, 0.0f, 1.0f));
    setFloat(2, 15.0f);
    setFloat(3, 0.1f);
    setString(0, "Sample Text");
    setString(1, "arial");
    // Before start-up (a global of a scene) no GL function is loaded: the first full construction after it makes
    // the shared program and texture.
    if (shader == 0 && isEngineInitialized()) {
        ShaderSource source = parseShaderFile("res/shaders/button.shader");
        shader = createShaderProgram(source.vertex, source.fragment);
        texture = loadTexture("res/textures/TindrelButton.png", GL_NEAREST, GL_REPEAT);
    }
}

void ButtonQuark::setBounds(vec3 minCorner, vec3 maxCorner) {
    hitbox.minCorner = minCorner;
    hitbox.maxCorner = maxCorner;
    position = (minCorner + maxCorner) / 2.0f;
    scale = (maxCorner - minCorner) / 2.0f;
}

void ButtonQuark::setPosition(vec3 centre) { setBounds(centre - scale, centre + scale); }

void ButtonQuark::setShape(int shape) { hitbox.shape = shape; }

void ButtonQuark::setBackgroundColours(vec4 colour) {
    for (unsigned i = 3; i <= 7; ++i) setVec4(i, colour);
}

void ButtonQuark::setTextColours(vec4 colour) {
    for (unsigned i = 8; i <= 12; ++i) setVec4(i, colour);
}

//  frame  event during the poll before it      hovered  pressed (momentary)  pressed (toggle)  flash after draw
//  N      left button down over the button     true     true                 flipped           9
//  N+1    (none, button still held)            true     false                unchanged         8 (toggle on: 9)
//  N+9    (none)                               true     false                unchanged         0 (toggle on: 9)
// A disabled hit region keeps the flags of its last update, so a disabled button acts on none of them: it claims
// no mouse, calls no click function, and a momentary button is not pressed (a toggle keeps its on or off).
void ButtonQuark::update() {
    hitbox.cornerRadius = getFloat(2);
    hitbox.screenSpace = getBool(0);
    hitbox.update();
    if (hitbox.disabled) {
        if (toggle != 1) pressed = false;
        return;
    }
    if (hitbox.hovered) mouseOwner = this;
    if (toggle == 1) {
        if (hitbox.leftPressed) pressed = !pressed;
    } else {
        pressed = hitbox.leftPressed;
    }
    if (pressed) flash = 10;
    if (hitbox.leftPressed && onClick != nullptr) onClick();
}

void ButtonQuark::draw() {
    applyDrawState();
    const bool hovered = hitbox.hovered;

    // Background state colours: addend, multiplier, colour (first matching row).
    if (hitbox.disabled) {
        setVec4(2, vec4(0.1f, 0.1f, 0.1f, 0.0f));
        setVec4(1, vec4(0.5f, 0.5f, 0.5f, 1.0f));
        setVec4(0, getVec4(4));
    } else if (pressed && hovered) {
        setVec4(2, vec4(-0.2f, -0.2f, -0.2f, 0.0f));
        setVec4(1, vec4(0.9f, 0.9f, 0.9f, 1.0f));
        setVec4(0, getVec4(7));
    } else if (flash != 0) {
        setVec4(2, vec4(-0.05f, -0.05f, -0.05f, 0.0f));
        setVec4(1, vec4(0.5f, 0.5f, 0.5f, 1.0f));
        setVec4(0, getVec4(6));
    } else if (hovered) {
        setVec4(2, vec4(0.075f, 0.075f, 0.075f, 0.0f));
        setVec4(1, vec4(1.0f));
        setVec4(0, getVec4(5));
    } else {
        setVec4(2, vec4(0.0f));
        setVec4(1, vec4(1.0f));
        setVec4(0, getVec4(3));
    }
    applyDrawState();

    vec4Uniforms["bounds"] = vec4(scale.x, scale.y, scale.z, 1.0f);
    floatUniforms["rounding"] = getFloat(2);
    floatUniforms["bevel"] = getFloat(3);

    switch (style) {
    case 2:
        currentShader = shader;
        ::draw(0, getVec4(0), layer, 6);
        break;
    case 3:
        currentShader = shader;
        colMult = getVec4(1) * vec4(2.0f, 2.0f, 2.0f, 1.0f);
        ::draw(texture, getVec4(0), layer, 6);
        break;
    case 5:
        currentShader = loadShader("res/shaders/buttonOutline.shader");
        ::draw(0, getVec4(0), layer, 6);
        break;
    default:
        break;
    }

    // Label colour, first match.
    if (hitbox.disabled) setVec4(0, getVec4(9));
    else if (flash != 0 && hovered) setVec4(0, getVec4(12));
    else if (flash != 0) setVec4(0, getVec4(11));
    else if (hovered) setVec4(0, getVec4(10));
    else setVec4(0, getVec4(8));

    // The label box is the button's box moved up by a quarter of its half height.
    currentShader = standardShader;
    drawMode = 1;
    modelMatrix = transform(position - vec3(0.0f, scale.y * 0.25f, 0.0f), scale, rotation, mat4(1.0f));
    std::string label = getString(0);
    std::string font = getString(1);
    // The label is plain colour: int 0 textures no part of a button.
    drawText(label, font.c_str(), 0, getVec4(0), layer, 6, 0.0f, 0.0f);

    if (flash != 0) --flash;
}
