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
    EXPECT_EQ(p.texture, first);   // rendered again into its own target, at the new height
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

// A paragraph that can make no texture for its properties shows nothing at all: no plain quad, and not the text
// it rendered before the change.
TEST(ParagraphQuark, ParagraphWithNoTextureToMakeDrawsNothing) {
    struct Case {
        const char* what;
        float width;
        float spacing;
        bool renderedBefore;   // drawn once with a spacing of 0 first
    };
    const Case cases[] = {
        {"a width below one pixel", 0.9f, 0.0f, false},
        {"a negative spacing that leaves no height", 300.0f, -100.0f, false},
        {"a negative spacing after a rendering", 300.0f, -100.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParagraphQuark p(vec3(100.0f, 100.0f, 0.0f), "MMMM MMMM", c.width, 24, 0, "arial");
        p.setVec4(0, vec4(1.0f));   // white text on the black target
        if (c.renderedBefore) {
            Capture first;
            p.draw();
            ASSERT_NE(p.texture, 0);
            ASSERT_GT(first.region(100, 100, 400, 148).count([](vec4 c) { return c.r > 0.5f; }), 50) << "no text";
        }
        p.setFloat(5, c.spacing);
        Capture target;
        p.draw();
        EXPECT_TRUE(p.upToDate);
        EXPECT_EQ(target.region(0, 0, 500, 300).count([](vec4 c) { return c.r > 0.05f; }), 0);
    }
}

// The runs of window rows [first, last] that hold a lit pixel, top to bottom.
std::vector<ivec2> litRows(const Capture::Region& r) {
    std::vector<ivec2> runs;
    for (int y = r.top; y < r.bottom; ++y) {
        bool lit = false;
        for (int x = r.left; x < r.right && !lit; ++x) lit = r.at(x, y).r > 0.5f;
        if (!lit) continue;
        if (!runs.empty() && runs.back().y == y - 1) runs.back().y = y;
        else runs.push_back(ivec2(y, y));
    }
    return runs;
}

// Float 5 adds its pixels between lines: the texture grows by it per line, the first line stays where it was and
// each later line moves down by it once per line above it.
TEST(ParagraphQuark, ExtraLineSpacingMovesEachLaterLineDown) {
    const float spacings[] = {0.0f, 12.0f, 30.0f, -6.0f};
    std::vector<ivec2> unspaced;
    for (const float spacing : spacings) {
        SCOPED_TRACE(spacing);
        ParagraphQuark p(vec3(100.0f, 100.0f, 0.0f), "MMMM\nMMMM\nMMMM", 300, 24, 0, "arial");
        p.setVec4(0, vec4(1.0f));
        p.setFloat(5, spacing);
        Capture target;
        p.draw();
        EXPECT_EQ(textureSize(p.texture, GL_TEXTURE_2D), ivec2(300, static_cast<int>(3 * (36 + spacing) + 12)));
        const std::vector<ivec2> rows = litRows(target.region(100, 60, 400, 400));
        ASSERT_EQ(rows.size(), 3u) << "three lines apart";
        if (spacing == 0.0f) {
            unspaced = rows;
            continue;
        }
        for (size_t line = 0; line < 3; ++line) {
            const float shift = spacing * static_cast<float>(line);
            EXPECT_NEAR(rows[line].x, unspaced[line].x + shift, 1.0f) << "line " << line << " top";
            EXPECT_NEAR(rows[line].y, unspaced[line].y + shift, 1.0f) << "line " << line << " bottom";
        }
    }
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

// Where a short line stands across its box, by alignment and indent: the dark columns of its row.
TEST(ParagraphQuark, AlignmentPlacesEachLineAcrossTheBox) {
    struct Case {
        const char* what;
        int alignment;
        float indent;
        int left, right;   // the span of the text is expected within these window columns
    };
    // Box from x 100 to 500; "abc" at 24 px is some 35 pixels wide.
    const Case cases[] = {
        {"left", 1, 0, 100, 150},
        {"left after the indent", 1, 100, 200, 250},
        {"right", 2, 0, 450, 500},
        {"right ignores the indent", 2, 100, 450, 500},
        {"centred", 0, 0, 270, 330},
        {"centred, shifted right by the indent", 0, 100, 370, 430},
    };
    for (const Case& c : cases) {
        Capture target;
        target.clear(vec4(1, 1, 1, 1));
        ParagraphQuark p(vec3(100.0f, 200.0f, 0.0f), "abc", 400, 24, c.indent, "arial");
        p.setInt(7, c.alignment);
        p.draw();
        int first = -1, last = -1;
        for (int x = 80; x < 520; ++x) {
            bool dark = false;
            for (int y = 200; y < 248 && !dark; ++y) dark = target.at(x, y).r < 0.5f;
            if (dark) {
                if (first < 0) first = x;
                last = x;
            }
        }
        ASSERT_GE(first, 0) << c.what << ": no text drawn";
        EXPECT_GE(first, c.left) << c.what;
        EXPECT_LE(last, c.right) << c.what;
        EXPECT_GT(last - first, 20) << c.what;
    }
}

// The lines are drawn in the text colour alone: int property 0 does not texture them.
TEST(ParagraphQuark, TextColourIsNotTexturedByIntPropertyZero) {
    Capture target;
    target.clear(vec4(1, 1, 1, 1));
    GLuint black = 0;
    const unsigned char texel[4] = {0, 0, 0, 255};
    glGenTextures(1, &black);
    glBindTexture(GL_TEXTURE_2D, black);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    ParagraphQuark p(vec3(100.0f, 200.0f, 0.0f), "MMMM", 300, 24, 0, "arial");
    p.setVec4(0, vec4(1.0f, 0.0f, 0.0f, 1.0f));
    p.setInt(0, static_cast<int>(black));
    p.draw();
    int red = 0, dark = 0;
    for (int y = 200; y < 248; ++y)
        for (int x = 100; x < 400; x += 2) {
            const vec4 c = target.at(x, y);
            red += c.r > 0.8f && c.g < 0.2f;
            dark += c.r < 0.2f && c.g < 0.2f;
        }
    EXPECT_GT(red, 50);
    EXPECT_EQ(dark, 0);
    glDeleteTextures(1, &black);
}
