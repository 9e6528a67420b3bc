// GraphQuark: slices kept in order of addition, handed to the pie program as cumulative shares ("values[i]") and
// colours ("colors[i]") through the extra-uniform maps, with the slice count set on the pie program itself.
#include "graphquark.h"

#include "lumetra.h"

GraphQuark::GraphQuark(int type) : Quark(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f)), type(type) {
    if (isEngineInitialized()) shader = loadShader("res/shaders/PIEGraph.shader");
    Quark::setBool(0, true);
}

GraphQuark::~GraphQuark() {}

void GraphQuark::addSlice(std::string name, float value, vec3 colour) {
    names.push_back(name);
    values.push_back(value);
    colors.push_back(colour);
}

void GraphQuark::setValue(std::string name, float value) {
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) values[i] = value;
}

float GraphQuark::total() {
    float sum = 0.0f;
    for (float v : values) sum += v;
    return sum;
}

void GraphQuark::update() {}

void GraphQuark::draw() {
    if (type != 0) return;
    setInt(5, static_cast<int>(shader));
    applyDrawState();
    const float t = total();

    // The extra-uniform maps hold no integers, and a uniform set before the draw goes to the program in use:
    // make the pie program current first, so the count stays on it when the draw makes it current again.
    if (shader != 0) {
        glUseProgram(shader);
        setUniform(shader, "slices", static_cast<int>(values.size()));
    }

    float c = 0.0f;
    for (size_t i = 0; i < values.size(); ++i) {
        const float f = values[i] / t + c;
        floatUniforms["values[" + std::to_string(i) + "]"] = f;
        c = values[i] / t + c;
        vec3Uniforms["colors[" + std::to_string(i) + "]"] = colors[i];
    }
    checkGlErrors(__FILE__, __LINE__);
    ::draw(0, vec4(1.0f), 0.0f, 0);
    checkGlErrors(__FILE__, __LINE__);
}
