// Tests of quarks built before the engine has started (as globals are): they hold no program and no mesh, load
// nothing, and apply program 0 and vertex array 0 until their owner replaces them.
#include <gtest/gtest.h>

#include "buttonquark.h"
#include "graphquark.h"
#include "lumetra.h"
#include "particlequark.h"
#include "sliderquark.h"

namespace {

TEST(BeforeStartUp, QuarksHoldNoGlObjects) {
    ASSERT_FALSE(isEngineInitialized());
    Quark q(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f));
    EXPECT_EQ(q.getInt(4), 0);
    EXPECT_EQ(q.getInt(5), 0);
    currentVao = 77;
    currentShader = 78;
    q.applyDrawState();
    EXPECT_EQ(currentVao, 0u);
    EXPECT_EQ(currentShader, 0u);

    GraphQuark graph(0);
    EXPECT_EQ(graph.shader, 0u);
    EXPECT_TRUE(graph.getBool(0));

    ParticleQuark particles;
    EXPECT_EQ(particleShader, 0u);
    EXPECT_EQ(particles.getInt(5), 0);
    EXPECT_EQ(particles.getInt(6), 0);
    EXPECT_EQ(particles.getInt(3), 0);
    EXPECT_FALSE(particles.getBool(0));
    particles.draw();   // empty: nothing is drawn, no GL call is made
}

// A button or a slider built in full before start-up (a global of a scene) takes every property its constructor
// gives, but makes no program and loads no texture: the first full construction after start-up does that.
TEST(BeforeStartUp, FullyBuiltButtonAndSliderLoadNothing) {
    ASSERT_FALSE(isEngineInitialized());
    ButtonQuark button(vec3(10.0f, 20.0f, 0.0f), vec3(100.0f, 40.0f, 0.0f), vec3(0.0f));
    EXPECT_EQ(ButtonQuark::shader, 0u);
    EXPECT_EQ(ButtonQuark::texture, 0u);
    EXPECT_EQ(button.position, vec3(60.0f, 40.0f, 0.0f));
    EXPECT_EQ(button.style, 2);
    EXPECT_EQ(button.getString(0), "Sample Text");
    EXPECT_EQ(button.getFloat(2), 15.0f);

    SliderQuark slider(vec3(0.0f), vec3(200.0f, 20.0f, 0.0f), 0.0, 100.0, 50.0, true);
    EXPECT_EQ(SliderQuark::shader, 0u);
    EXPECT_EQ(SliderQuark::texture, 0u);
    EXPECT_EQ(slider.value, 50.0);
    EXPECT_EQ(slider.knob.minCorner, vec3(90.0f, 0.0f, 0.0f));
    EXPECT_EQ(slider.getFloat(2), 10.0f);
    EXPECT_TRUE(slider.getBool(0));
}

}  // namespace
