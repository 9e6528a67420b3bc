// Tests of quarks built before the engine has started (as globals are): they hold no program and no mesh, load
// nothing, and apply program 0 and vertex array 0 until their owner replaces them.
#include <gtest/gtest.h>

#include "graphquark.h"
#include "lumetra.h"
#include "particlequark.h"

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

}  // namespace
