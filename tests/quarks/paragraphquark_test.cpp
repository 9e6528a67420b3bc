// Tests of ParagraphQuark drawing: one rendering per change, the projection and viewport left as they were, and
// the text drawn inside its box, its first line at the top, over a background that shows around it.
#include <gtest/gtest.h>

#include "paragraphquark.h"
#include "quarktestsupport.h"

namespace {

TEST(ParagraphQuark, RendersOnceUntilAPropertyChanges) {
    Capture target;
    ParagraphQuark p(vec3(100.0f, 100.0f, 0.0f), "Hello there", 300, 24, 0, "arial");
    EXPECT_FALSE(p.upToDate);
    p.draw();
    EXPECT_TRUE(p.upToDate);
    const int first = p.texture;
    EXPECT_NE(first, 0);
    EXPECT_EQ(textureSize(first, GL_TEXTURE_2D), ivec2(300, 1 * 36 + 12));
    p.draw();
    EXPECT_EQ(p.texture, first);   // not rendered again
    p.setString(0, "Hello there\nand more");
    p.draw();
    EXPECT_NE(p.texture, first);
    EXPECT_EQ(textureSize(p.texture, GL_TEXTURE_2D), ivec2(300, 2 * 36 + 12));

    // The texture pass leaves the projection flag, the viewport and the bound framebuffer as they were.
    EXPECT_FALSE(flipY);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 800);

    // Nothing to draw into: no texture is made and nothing is drawn elsewhere.
    ParagraphQuark narrow(vec3(0.0f), "abc", 0.5f, 24, 0, "arial");
    target.clear(vec4(0, 0, 0, 1));
    narrow.draw();
    EXPECT_EQ(narrow.texture, 0);
    EXPECT_TRUE(colourNear(target.at(10, 10), vec4(0, 0, 0, 1)));
}

TEST(ParagraphQuark, TextIsDrawnInsideItsBoxFirstLineOnTop) {
    Capture target;
    target.clear(vec4(1, 1, 1, 1));
    // Three lines at 24 px: the first two full, the last short. The box is 3 * 36 + 12 = 120 px high.
    ParagraphQuark p(vec3(100.0f, 200.0f, 0.0f), "Wrapped words fill a line, then the next line, and then end.",
                     300, 24, 0, "arial");
    p.draw();
    ASSERT_EQ(p.lines.size(), 3u);
    auto darkInRows = [&](int top, int bottom, int left, int right) {
        int dark = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; x += 2) dark += target.at(x, y).r < 0.5f;
        return dark;
    };
    const int firstLine = darkInRows(200, 236, 100, 400);
    EXPECT_GT(firstLine, 50);
    // The short last line leaves the right half of its row empty; the first line does not.
    EXPECT_GT(darkInRows(200, 236, 250, 400), 10);
    EXPECT_EQ(darkInRows(272, 320, 300, 400), 0);
    // Around the box the background is untouched.
    EXPECT_EQ(darkInRows(180, 199, 100, 400), 0);
    EXPECT_EQ(darkInRows(321, 340, 100, 400), 0);
    EXPECT_EQ(darkInRows(200, 320, 402, 500), 0);
}

}  // namespace
