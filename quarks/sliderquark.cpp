// SliderQuark: knob drag, jump and glide from the two hit regions once per frame; the value read from the knob;
// the track and the knob drawn by the button program in the state's colours.
#include "sliderquark.h"

#include <cmath>

#include "lumetra.h"

unsigned SliderQuark::shader = 0;
unsigned SliderQuark::texture = 0;

SliderQuark::SliderQuark()
    : Quark(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f)), track(vec3(0.0f), vec3(0.0f)), knob(vec3(0.0f), vec3(0.0f)) {}

SliderQuark::SliderQuark(vec3 corner, vec3 size, double min, double max, double value, bool horizontal)
    : Quark(corner + size * 0.5f, 0.0f, size * 0.5f, vec3(0.0f)),
      style(2),
      horizontal(horizontal),
      value(value),
      max(max),
      min(min),
      track(corner, corner + size),
      knob(vec3(0.0f), vec3(0.0f)),
      glideFrames(0) {
    position.z = corner.z;
    const float k = std::fmin(size.x, size.y);   // the knob's side: the track's thickness
    const float t = remap(static_cast<float>(value), static_cast<float>(max), static_cast<float>(min), 2.0f, 0.0f);
    vec3 d(0.0f);
    if (horizontal) d.x = t * (scale.x - k / 2.0f);
    else d.y = t * (scale.y - k / 2.0f);
    knob = Hitbox(corner + d, corner + d + vec3(k, k, 1.0f));
    knob.draggable = true;
    placedMin = knob.minCorner;
    placedMax = knob.maxCorner;
    updateKnobDragBounds();
    setBool(0, true);
    setColours(vec4(0.5f, 0.5f, 0.5f, 1.0f));
    setFloat(2, horizontal ? scale.y : scale.x);
    knob.cornerRadius = getFloat(2);   // a disc
    setFloat(3, 0.15f);
    // Before start-up (a global of a scene) no GL function is loaded: the first full construction after it makes
    // the shared program and texture.
    if (shader == 0 && isEngineInitialized()) {
        ShaderSource source = parseShaderFile("res/shaders/button.shader");
        shader = createShaderProgram(source.vertex, source.fragment);
        texture = loadTexture("res/textures/TindrelRect.png", GL_NEAREST, GL_REPEAT);
    }
}

void SliderQuark::setColours(vec4 colour) {
    for (unsigned i = 3; i <= 7; ++i) setVec4(i, colour);
}

void SliderQuark::updateKnobDragBounds() {
    if (horizontal) {
        knob.setDragBounds(vec3(position.x - scale.x, knob.minCorner.y, 0.0f),
                           vec3(position.x + scale.x, knob.maxCorner.y, 0.0f));
    } else {
        knob.setDragBounds(vec3(knob.minCorner.x, position.y - scale.y, 0.0f),
                           vec3(knob.maxCorner.x, position.y + scale.y, 0.0f));
    }
}

// The distance of the knob's near edge from the track's near edge over the free length of the track.
double SliderQuark::knobValue() {
    const int axis = horizontal ? 0 : 1;
    const float lo = knob.minCorner[axis];
    const float hi = knob.maxCorner[axis];
    const float c = (lo + hi) / 2.0f;
    const float hk = (hi - lo) / 2.0f;
    const float f = (c - position[axis] - hk + scale[axis]) / (scale[axis] * 2.0f - hk * 2.0f);
    return f * (max - min) + min;
}

float SliderQuark::freeLength() const {
    const int axis = horizontal ? 0 : 1;
    return scale[axis] * 2.0f - (knob.maxCorner[axis] - knob.minCorner[axis]);
}

// The value follows the knob only once the knob has left the place where the value last stood for it, and only on
// a track with room for the knob to move. A knob still standing there keeps the value exactly (its place read back
// in single precision would round it a little at every resize). A track as long as the knob or shorter stands for
// no value: 0 / 0 when as long, and when shorter the drag bounds push the knob to the near end, which would read as
// the minimum and be kept when the track grows again.
void SliderQuark::followKnob() {
    const bool moved = knob.minCorner != placedMin || knob.maxCorner != placedMax;
    if (moved && freeLength() > 0.0f) value = knobValue();
    placedMin = knob.minCorner;
    placedMax = knob.maxCorner;
}

// The track's size never changes the value: the knob is placed anew from it.
void SliderQuark::setPosition(vec3 minCorner, vec3 maxCorner) {
    followKnob();
    const vec3 knobSize = knob.maxCorner - knob.minCorner;
    track.minCorner = minCorner;
    track.maxCorner = maxCorner;
    position = (minCorner + maxCorner) / 2.0f;
    scale = (maxCorner - minCorner) / 2.0f;
    const float s = remap(static_cast<float>(value), static_cast<float>(max), static_cast<float>(min), 1.0f, -1.0f);
    const vec3 dir = horizontal ? vec3(s, 0.0f, 0.0f) : vec3(0.0f, s, 0.0f);
    const vec3 centre = position + dir * (scale - knobSize / 2.0f);
    knob.maxCorner = centre + knobSize / 2.0f;
    knob.minCorner = centre - knobSize / 2.0f;
    placedMin = knob.minCorner;
    placedMax = knob.maxCorner;
    updateKnobDragBounds();
}

//  frame  event during the poll before it            track.leftDown  knob.leftDown  glideFrames  knob
//  N      left button down on the track, off knob    true            false          1            glides 0.5 %
//  N+1    (held)                                     true            false          2            glides 0.5 %
//  N+2    left button up (fewer than 8 frames held)  false           false          0            jumps under cursor
// A press on the knob itself drags it from the next frame on; value is read before this frame's jump or glide.
// A disabled track keeps the flags of its last update, so a disabled slider acts on none of them: it claims no
// mouse, lets go of the knob (no drag now or when enabled again), and neither jumps nor glides.
void SliderQuark::update() {
    track.cornerRadius = getFloat(2);
    track.screenSpace = getBool(0);
    knob.screenSpace = getBool(0);
    track.update();
    if (track.disabled) {
        knob.leftDown = false;
        glideFrames = 0;
        followKnob();
        return;
    }
    knob.update();
    if (glideFrames != 0) knob.leftDown = false;
    if (track.hovered) mouseOwner = this;
    followKnob();

    const int axis = horizontal ? 0 : 1;
    const float cursor = cursorPos[axis];
    const float length = knob.maxCorner[axis] - knob.minCorner[axis];

    if (track.leftReleased && glideFrames < 8) {
        knob.minCorner[axis] = cursor - length / 2.0f;
        knob.maxCorner[axis] = knob.minCorner[axis] + length;
        knob.update();
    }

    if (track.leftDown && !knob.leftDown) {
        ++glideFrames;
        const float centre = (knob.minCorner[axis] + knob.maxCorner[axis]) / 2.0f;
        knob.minCorner[axis] = static_cast<float>(knob.minCorner[axis] + (cursor - centre) * 0.005);
        knob.maxCorner[axis] = knob.minCorner[axis] + length;
        knob.update();
        if (std::fabs(cursor - knob.minCorner[axis]) < 5.0f) glideFrames = 0;
    } else {
        glideFrames = 0;
    }
}

void SliderQuark::draw() {
    // Knob state colours: addend, multiplier, colour (first matching row).
    if (track.disabled) {
        setVec4(2, vec4(0.1f, 0.1f, 0.1f, 0.0f));
        setVec4(1, vec4(0.5f, 0.5f, 0.5f, 1.0f));
        setVec4(0, getVec4(4));
    } else if (track.leftDown || knob.leftDown) {
        setVec4(2, vec4(0.075f, 0.075f, 0.075f, 0.0f));
        setVec4(1, vec4(1.1f));
        setVec4(0, getVec4(6));
    } else if (track.hovered || knob.hovered) {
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
    floatUniforms["bevel"] = horizontal ? getFloat(3) * scale.y / scale.x : getFloat(3);

    if (style == 2 || style == 3) {
        const bool textured = style == 3;
        const GLuint surface = textured ? texture : 0;
        currentShader = shader;
        colAdd = vec4(-0.2f, -0.2f, -0.2f, 0.0f);
        colMult = textured ? vec4(1.8f, 1.8f, 1.8f, 1.0f) : vec4(0.9f, 0.9f, 0.9f, 1.0f);
        ::draw(surface, getVec4(7), layer, 6);

        const float knobWidth = knob.maxCorner.x - knob.minCorner.x;
        const float knobHeight = knob.maxCorner.y - knob.minCorner.y;
        modelMatrix = rectTransform(knob.minCorner.x, knob.minCorner.y, knobWidth, knobHeight, vec3(0.0f), mat4(1.0f));
        vec4Uniforms["bounds"] = vec4(knobWidth, knobHeight, 0.0f, 1.0f);
        floatUniforms["bevel"] = getFloat(3);
        floatUniforms["rounding"] = knob.cornerRadius * 2.0f;
        colAdd = getVec4(2);
        colMult = textured ? getVec4(1) * vec4(2.0f, 2.0f, 2.0f, 1.0f) : getVec4(1);
        ::draw(surface, getVec4(0), layer, 6);
    }
    currentShader = standardShader;
}
