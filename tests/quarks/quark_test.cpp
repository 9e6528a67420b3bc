// Tests of Quark: defaults and growing property lists, the refusal of int property 4, value semantics, and the
// copy of the properties into the draw state; then a plain quark drawn into a target.
#include <gtest/gtest.h>

#include <sstream>

#include "quark.h"
#include "quarktestsupport.h"

namespace {

Quark plainQuark() { return Quark(vec3(0.0f), 0.0f, vec3(1.0f), vec3(0.0f)); }

TEST(Quark, NewQuarkReadsTheDefaults) {
    Quark q = plainQuark();
    EXPECT_EQ(q.getInt(4), static_cast<int>(quadVao));
    EXPECT_EQ(q.getInt(5), static_cast<int>(standardShader));
    EXPECT_EQ(q.getInt(7), 0);
    EXPECT_FALSE(q.getBool(0));
    EXPECT_TRUE(q.getBool(1));
    EXPECT_FALSE(q.getBool(2));
    EXPECT_FLOAT_EQ(q.getFloat(0), 0.5f);
    EXPECT_FLOAT_EQ(q.getFloat(1), 0.1f);
    EXPECT_FLOAT_EQ(q.getFloat(2), 0.0f);
    EXPECT_EQ(q.getString(0), "");
    EXPECT_EQ(q.getMat4(0), mat4(1.0f));
    EXPECT_EQ(q.getMat4(1), mat4(0.0f));   // beyond the list: the all-zero matrix, not the identity
    EXPECT_EQ(q.getVec4(0), vec4(1.0f));
    EXPECT_EQ(q.getVec4(2), vec4(0.0f));
    EXPECT_EQ(q.getIndexCount(), 6);
    EXPECT_EQ(q.ints, (std::vector<int>{0, 0, 0, 0, static_cast<int>(quadVao), static_cast<int>(standardShader), 0}));
    EXPECT_EQ(q.floats.size(), 2u);
    EXPECT_EQ(q.bools, (std::vector<bool>{false, true}));
    EXPECT_EQ(q.vec4s.size(), 3u);
    EXPECT_EQ(q.mat4s.size(), 1u);
    EXPECT_TRUE(q.strings.empty());
}

TEST(Quark, SettersGrowTheListsWithZeroValues) {
    Quark q = plainQuark();
    q.setFloat(9, 2.5f);
    ASSERT_EQ(q.floats.size(), 10u);
    for (unsigned i = 2; i <= 8; ++i) EXPECT_FLOAT_EQ(q.getFloat(i), 0.0f) << i;
    EXPECT_FLOAT_EQ(q.getFloat(9), 2.5f);

    q.setInt(9, 1);
    EXPECT_EQ(q.ints.size(), 10u);
    EXPECT_EQ(q.getInt(4), static_cast<int>(quadVao));
    EXPECT_EQ(q.getInt(5), static_cast<int>(standardShader));
    EXPECT_EQ(q.getInt(8), 0);

    q.setMat4(3, mat4(2.0f));
    EXPECT_EQ(q.getMat4(2), mat4(0.0f));   // grown with the all-zero matrix
    q.setString(2, "x");
    EXPECT_EQ(q.getString(1), "");
    q.setVec4(5, vec4(1.0f));
    EXPECT_EQ(q.getVec4(4), vec4(0.0f));
    q.setBool(4, true);
    EXPECT_FALSE(q.getBool(3));

    // Setting an earlier index never shrinks a list.
    q.setFloat(0, 1.0f);
    EXPECT_EQ(q.floats.size(), 10u);
}

TEST(Quark, IntPropertyFourIsOnlySetThroughSetVAO) {
    Quark q = plainQuark();
    std::ostringstream captured;
    std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
    bool threw = false;
    try {
        q.setInt(4, 77);
    } catch (unsigned long value) {
        threw = value == 0xC0000008UL;
    }
    std::cout.rdbuf(old);
    EXPECT_TRUE(threw);
    EXPECT_EQ(captured.str(), "SET VAO THROUGH SETVAO\n");
    EXPECT_EQ(q.getInt(4), static_cast<int>(quadVao));

    // The list is grown before the refusal.
    Quark shortList = plainQuark();
    shortList.ints.resize(2);
    std::cout.rdbuf(captured.rdbuf());
    EXPECT_THROW(shortList.setInt(4, 1), unsigned long);
    std::cout.rdbuf(old);
    EXPECT_EQ(shortList.ints.size(), 5u);
    EXPECT_EQ(shortList.getInt(4), 0);

    q.setVAO(cubeVao, 36);
    EXPECT_EQ(q.getInt(4), static_cast<int>(cubeVao));
    EXPECT_EQ(q.getIndexCount(), 36);
}

TEST(Quark, CopiesOwnTheirLists) {
    Quark original = plainQuark();
    original.setString(0, "first");
    Quark copy = original;
    copy.setString(0, "second");
    copy.setFloat(6, 3.0f);
    copy.position = vec3(5.0f);
    EXPECT_EQ(original.getString(0), "first");
    EXPECT_EQ(original.floats.size(), 2u);
    EXPECT_EQ(original.position, vec3(0.0f));

    Quark assigned = plainQuark();
    assigned = copy;
    EXPECT_EQ(assigned.getString(0), "second");

    std::string text = original.getString(0);
    text += " changed";
    EXPECT_EQ(original.getString(0), "first");
}

TEST(Quark, ApplyDrawStateCopiesTheProperties) {
    resetDrawState();
    Quark q(vec3(10.0f, 20.0f, 0.0f), 0.0f, vec3(2.0f, 3.0f, 1.0f), vec3(0.0f));
    q.setInt(0, 99);   // the draw call's texture: not part of the draw state
    q.setInt(1, 11);
    q.setInt(2, 12);
    q.setInt(3, 13);
    q.setInt(6, 1);
    q.setVec4(1, vec4(0.5f));
    q.setVec4(2, vec4(0.25f));
    q.setFloat(0, 0.3f);
    q.setFloat(1, 0.2f);
    q.setBool(0, true);
    q.setBool(1, false);
    q.setBool(2, true);
    q.setMat4(0, mat4(2.0f));
    q.applyDrawState();
    EXPECT_EQ(multTexture, 11u);
    EXPECT_EQ(addTexture, 12u);
    EXPECT_EQ(distanceTexture, 13u);
    EXPECT_EQ(currentVao, quadVao);
    EXPECT_EQ(currentShader, standardShader);
    EXPECT_EQ(drawMode, 1);
    EXPECT_EQ(colMult, vec4(0.5f));
    EXPECT_EQ(colAdd, vec4(0.25f));
    EXPECT_FLOAT_EQ(glyphClip, 0.3f);
    EXPECT_FLOAT_EQ(softEdge, 0.2f);
    EXPECT_TRUE(ui);
    EXPECT_FALSE(alphaTest);
    EXPECT_TRUE(billboard);
    EXPECT_EQ(modelMatrix, transform(vec3(10.0f, 20.0f, 0.0f), vec3(2.0f, 3.0f, 1.0f), vec3(0.0f), mat4(1.0f)));
    EXPECT_EQ(uvTransform, mat4(2.0f));
    billboard = false;

    // saveDrawState is its inverse for the first part.
    Quark other = plainQuark();
    other.saveDrawState();
    EXPECT_EQ(other.getInt(1), 11);
    EXPECT_EQ(other.getInt(6), 1);
    EXPECT_EQ(other.getVec4(2), vec4(0.25f));
    EXPECT_TRUE(other.getBool(0));
    EXPECT_EQ(other.getInt(4), static_cast<int>(quadVao));
    EXPECT_EQ(other.getIndexCount(), 6);
    resetDrawState();
}

TEST(Quark, PlainQuarkDrawsItsColourOverItsQuad) {
    Capture target;
    Quark q(vec3(200.0f, 300.0f, 0.0f), 0.0f, vec3(50.0f, 20.0f, 0.0f), vec3(0.0f));
    q.setBool(0, true);
    q.setVec4(0, vec4(1.0f, 0.0f, 0.0f, 1.0f));
    q.draw();
    EXPECT_TRUE(colourNear(target.at(200, 300), vec4(1.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(colourNear(target.at(240, 315), vec4(1.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(colourNear(target.at(260, 300), vec4(0.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(colourNear(target.at(200, 330), vec4(0.0f, 0.0f, 0.0f, 1.0f)));

    // The draw takes the quark's index count: 3 of the quad's 6 indices give its first triangle only, the one
    // with the corner (-1, 1), at the bottom left in window pixels.
    target.clear(vec4(0.0f, 0.0f, 0.0f, 1.0f));
    q.setVAO(quadVao, 3);
    q.draw();
    EXPECT_TRUE(colourNear(target.at(160, 316), vec4(1.0f, 0.0f, 0.0f, 1.0f)));
    EXPECT_TRUE(colourNear(target.at(240, 284), vec4(0.0f, 0.0f, 0.0f, 1.0f)));
}

// The text goes over the mesh. Both take int 0 as their texture: a left half red, right half green. The quad shows
// red left of its centre; each glyph box shows both halves, so green inside the red half is text drawn on top.
TEST(Quark, TextIsDrawnOverTheMesh) {
    Capture target;
    const unsigned char texels[8] = {255, 0, 0, 255, 0, 255, 0, 255};
    const GLuint halves = nearestTexture(2, 1, texels);

    Quark q(vec3(400.0f, 300.0f, 0.0f), 0.0f, vec3(200.0f, 50.0f, 0.0f), vec3(0.0f));
    q.setBool(0, true);
    q.setInt(0, static_cast<int>(halves));
    q.setString(0, "MMMM");
    q.setString(1, "arial");
    q.draw();
    const Capture::Region left = target.region(205, 255, 395, 345);
    const Capture::Region right = target.region(405, 255, 595, 345);
    auto red = [](vec4 c) { return c.r > 0.9f && c.g < 0.1f; };
    auto green = [](vec4 c) { return c.g > 0.9f && c.r < 0.1f; };
    EXPECT_GT(left.count(red), 1000) << "the mesh";
    EXPECT_GT(right.count(green), 1000) << "the mesh";
    EXPECT_GT(left.count(green), 100) << "glyph boxes over the red half";
    EXPECT_GT(right.count(red), 100) << "glyph boxes over the green half";
    glDeleteTextures(1, &halves);
}

}  // namespace
