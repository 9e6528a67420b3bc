// GraphQuark: the chart element, a list of named slices with values and colours drawn as a pie on the quark's quad
// in one draw call by the pie program, which receives the cumulative shares and the colours as uniforms.
#pragma once

#include <string>
#include <vector>

#include "quark.h"

class GraphQuark : public Quark {
public:
    std::vector<vec3> colors;          // colour of each slice
    std::vector<float> values;         // value of each slice; only the proportions matter
    std::vector<std::string> names;    // name of each slice; need not be unique
    int type = 0;                      // 0 pie; any other value draws nothing
    unsigned shader = 0;               // program of "res/shaders/PIEGraph.shader"; 0 if built before engine start

    explicit GraphQuark(int type);
    GraphQuark(const GraphQuark&) = default;
    GraphQuark& operator=(const GraphQuark&) = default;
    ~GraphQuark();

    void addSlice(std::string name, float value, vec3 colour);
    void setValue(std::string name, float value);   // every slice of that exact name
    float total();

    void update() override;
    void draw() override;
};
