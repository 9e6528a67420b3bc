// Tests of GraphQuark: the slices, the cumulative shares and colours it sends through the extra-uniform maps, the
// slice count on the pie program, and the pie drawn into a target with each slice's colour at its angle.
#include <gtest/gtest.h>

#include <cmath>

#include "graphquark.h"
#include "quarktestsupport.h"

namespace {

TEST(GraphQuark, SlicesAreKeptInOrderAndSetByName) {
    GraphQuark g(0);
    EXPECT_NE(g.shader, 0u);
    EXPECT_EQ(g.shader, loadShader("res/shaders/PIEGraph.shader"));
    EXPECT_TRUE(g.getBool(0));
    EXPECT_FLOAT_EQ(g.total(), 0.0f);
    g.addSlice("a", 1.0f, vec3(1.0f, 0.0f, 0.0f));
    g.addSlice("b", 2.0f, vec3(0.0f, 1.0f, 0.0f));
    g.addSlice("a", 3.0f, vec3(0.0f, 0.0f, 1.0f));   // a second slice of that name
    EXPECT_EQ(g.names.size(), 3u);
    g.setValue("a", 5.0f);   // both slices named "a"
    g.setValue("A", 9.0f);   // no such slice: nothing changes, nothing is added
    EXPECT_EQ(g.values, (std::vector<float>{5.0f, 2.0f, 5.0f}));
    EXPECT_FLOAT_EQ(g.total(), 12.0f);

    GraphQuark copy = g;
    copy.setValue("b", 0.0f);
    EXPECT_FLOAT_EQ(g.values[1], 2.0f);
    EXPECT_EQ(copy.shader, g.shader);
}

TEST(GraphQuark, DrawSendsCumulativeSharesAndTheSliceCount) {
    Capture target;
    struct Case {
        const char* what;
        std::vector<float> values;
        std::vector<float> shares;
    };
    const Case cases[] = {
        {"positive", {1.0f, 1.0f, 2.0f}, {0.25f, 0.5f, 1.0f}},
        {"one slice", {7.0f}, {1.0f}},
        {"negative value", {2.0f, -1.0f, 1.0f}, {1.0f, 0.5f, 1.0f}},
        {"no slices", {}, {}},
    };
    for (const Case& c : cases) {
        resetDrawState();
        GraphQuark g(0);
        for (size_t i = 0; i < c.values.size(); ++i) g.addSlice(std::to_string(i), c.values[i], vec3(float(i), 0.5f, 0.0f));
        g.draw();
        EXPECT_EQ(floatUniforms.size(), c.shares.size()) << c.what;
        for (size_t i = 0; i < c.shares.size(); ++i) {
            const std::string index = std::to_string(i);
            EXPECT_FLOAT_EQ(floatUniforms["values[" + index + "]"], c.shares[i]) << c.what << " " << i;
            EXPECT_EQ(vec3Uniforms["colors[" + index + "]"], vec3(float(i), 0.5f, 0.0f)) << c.what;
        }
        GLint slices = -1;
        glGetUniformiv(g.shader, glGetUniformLocation(g.shader, "slices"), &slices);
        EXPECT_EQ(slices, static_cast<int>(c.values.size())) << c.what;
        EXPECT_EQ(currentShader, g.shader) << c.what;
    }

    // All values zero: every share is 0 / 0, sent as it is.
    resetDrawState();
    GraphQuark zero(0);
    zero.addSlice("x", 0.0f, vec3(1.0f));
    zero.draw();
    EXPECT_TRUE(std::isnan(floatUniforms["values[0]"]));
    resetDrawState();
}

TEST(GraphQuark, OtherChartKindsDrawNothing) {
    resetDrawState();
    Capture target;
    GraphQuark g(1);
    g.addSlice("a", 1.0f, vec3(1.0f));
    g.position = vec3(400.0f, 400.0f, 0.0f);
    g.scale = vec3(100.0f, 100.0f, 0.0f);
    const GLuint shaderBefore = currentShader;
    g.draw();
    EXPECT_EQ(currentShader, shaderBefore);
    EXPECT_TRUE(floatUniforms.empty());
    EXPECT_TRUE(colourNear(target.at(400, 400), vec4(0.0f, 0.0f, 0.0f, 1.0f)));
}

TEST(GraphQuark, PieShowsEachSliceAtItsAngle) {
    resetDrawState();
    Capture target;
    GraphQuark g(0);
    g.position = vec3(400.0f, 400.0f, 0.0f);
    g.scale = vec3(100.0f, 100.0f, 100.0f);
    g.layer = 5.0f;   // not used by the draw
    g.addSlice("1", 1.0f, vec3(1.0f, 0.0f, 0.0f));   // first quarter, clockwise from the top
    g.addSlice("2", 1.0f, vec3(0.0f, 1.0f, 0.0f));   // second quarter
    g.addSlice("3", 2.0f, vec3(0.0f, 0.0f, 1.0f));   // the other half
    g.draw();
    struct Probe {
        const char* where;
        int x, y;
        vec4 colour;
    };
    const Probe probes[] = {
        {"upper right", 450, 350, vec4(1, 0, 0, 1)},
        {"lower right", 450, 450, vec4(0, 1, 0, 1)},
        {"lower left", 350, 450, vec4(0, 0, 1, 1)},
        {"upper left", 350, 350, vec4(0, 0, 1, 1)},
        {"outside the disc, inside the quad", 495, 305, vec4(0, 0, 0, 1)},
        {"outside the quad", 550, 400, vec4(0, 0, 0, 1)},
    };
    for (const Probe& p : probes) EXPECT_TRUE(colourNear(target.at(p.x, p.y), p.colour)) << p.where;
    resetDrawState();
}

}  // namespace
