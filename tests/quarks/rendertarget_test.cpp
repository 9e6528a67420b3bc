// Tests of the targets that pages and paragraphs draw into: GL names that stay bounded however often an element
// draws again, copies that keep their picture, and sizes for which no target can exist, which draw nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "pagequark.h"
#include "paragraphquark.h"
#include "quarktestsupport.h"
#include "rendertarget.h"

namespace {

// Live GL names: every name from 1 up to a freshly generated one that the GL still knows.
struct LiveNames {
    int textures = 0;
    int framebuffers = 0;
    bool operator==(const LiveNames& o) const { return textures == o.textures && framebuffers == o.framebuffers; }
};
std::ostream& operator<<(std::ostream& out, const LiveNames& n) {
    return out << n.textures << " textures, " << n.framebuffers << " framebuffers";
}
LiveNames liveNames() {
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glGenFramebuffers(1, &framebuffer);
    LiveNames live;
    for (GLuint n = 1; n < texture; ++n) live.textures += glIsTexture(n) ? 1 : 0;
    for (GLuint n = 1; n < framebuffer; ++n) live.framebuffers += glIsFramebuffer(n) ? 1 : 0;
    glDeleteTextures(1, &texture);
    glDeleteFramebuffers(1, &framebuffer);
    return live;
}

int lit(const Capture::Region& r) {
    return r.count([](vec4 c) { return c.r > 0.05f || c.g > 0.05f || c.b > 0.05f; });
}

// White text on the black capture, so that every lit pixel is the paragraph's.
ParagraphQuark whiteParagraph(const std::string& text, float width = 400.0f) {
    ParagraphQuark p(vec3(100.0f, 100.0f, 0.0f), text, width, 24, 0, "arial");
    p.setVec4(0, vec4(1.0f));
    return p;
}

// A 100 by 100 page at (100, 100) with no background and one white box as its content, at content (25..75) and so
// at window (125..175) in both axes: every lit pixel is the content's.
struct BoxPage {
    Quark box{vec3(50.0f, 50.0f, 0.0f), 0.0f, vec3(25.0f, 25.0f, 0.0f), vec3(0.0f)};
    PageQuark page{vec3(100.0f, 100.0f, 0.0f), vec3(100.0f, 100.0f, 0.0f), vec3(100.0f, 100.0f, 0.0f)};
    BoxPage() {
        box.setBool(0, true);
        page.style = 2;
        page.addQuark("box", &box);
    }
};

TEST(RenderTarget, ParagraphRenderedAgainAndAgainKeepsOneTarget) {
    input::releaseAll();
    Capture target;
    ParagraphQuark p = whiteParagraph("Frame 0");
    p.draw();
    const int texture = p.texture;
    const LiveNames before = liveNames();
    for (int i = 1; i <= 2000; ++i) {
        p.setString(0, "Frame " + std::to_string(i));
        p.draw();
    }
    EXPECT_EQ(liveNames(), before);
    EXPECT_EQ(p.texture, texture);

    // A new height re-specifies the same texture, and the latest text is what shows.
    p.setString(0, "Frame\nlast");
    target.clear(vec4(0, 0, 0, 1));
    p.draw();
    EXPECT_EQ(p.texture, texture);
    EXPECT_EQ(textureSize(texture, GL_TEXTURE_2D), ivec2(400, 2 * 36 + 12));
    EXPECT_GT(lit(target.region(100, 136, 500, 184)), 50) << "second line drawn";
    EXPECT_EQ(liveNames(), before);
}

// A copy shows the picture it was copied with, whatever the paragraph it came from does next.
TEST(RenderTarget, ParagraphCopyKeepsItsPicture) {
    input::releaseAll();
    struct Case {
        const char* what;
        void (*next)(std::unique_ptr<ParagraphQuark>& original);
    };
    const Case cases[] = {
        {"the original renders a new text",
         [](std::unique_ptr<ParagraphQuark>& o) {
             o->setString(0, "WWWWWWWW\nWWWWWWWW\nWWWWWWWW");
             o->draw();
         }},
        {"the original renders at a new width",
         [](std::unique_ptr<ParagraphQuark>& o) {
             o->setFloat(2, 120.0f);
             o->draw();
         }},
        {"the original is destroyed", [](std::unique_ptr<ParagraphQuark>& o) { o.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto original = std::make_unique<ParagraphQuark>(whiteParagraph("MMMM MMMM"));
        Capture picture;
        original->draw();
        const Capture::Region shown = picture.region(100, 100, 500, 148);
        ASSERT_GT(lit(shown), 50);

        ParagraphQuark copied(*original);
        ParagraphQuark assigned;
        assigned = *original;
        c.next(original);
        // Another paragraph renders, so that a target given back in between is really deleted.
        {
            ParagraphQuark other = whiteParagraph("other");
            other.draw();
        }
        for (ParagraphQuark* copy : {&copied, &assigned}) {
            Capture again;
            EXPECT_TRUE(glIsTexture(static_cast<GLuint>(copy->texture)));
            EXPECT_EQ(textureSize(copy->texture, GL_TEXTURE_2D), ivec2(400, 48));
            copy->draw();
            EXPECT_EQ(again.region(100, 100, 500, 148).bytes, shown.bytes);
        }
    }
}

// A copy made before each rendering, gone after it: the copies' targets are given back, not kept.
TEST(RenderTarget, ParagraphCopiesGiveTheirTargetsBack) {
    input::releaseAll();
    Capture target;
    ParagraphQuark p = whiteParagraph("Frame 0");
    p.draw();
    const LiveNames before = liveNames();
    for (int i = 1; i <= 200; ++i) {
        ParagraphQuark copy = p;
        p.setString(0, "Frame " + std::to_string(i));
        p.draw();
        ASSERT_NE(copy.texture, p.texture);
    }
    p.setString(0, "Frame last");
    p.draw();
    EXPECT_EQ(liveNames(), before);
}

TEST(RenderTarget, PageWhoseContentSizeChangesKeepsOneTarget) {
    input::releaseAll();
    Capture target;
    BoxPage p;
    p.page.draw();
    const int texture = p.page.contentTexture;
    const LiveNames before = liveNames();
    for (int i = 1; i <= 2000; ++i) {
        p.page.contentSize = vec2(100.0f + static_cast<float>(i % 2));
        p.page.draw();
    }
    EXPECT_EQ(liveNames(), before);
    EXPECT_EQ(p.page.contentTexture, texture);
    EXPECT_EQ(textureSize(texture, GL_TEXTURE_2D), ivec2(100, 100));

    // The re-specified target still shows the content.
    target.clear(vec4(0, 0, 0, 1));
    p.page.draw();
    EXPECT_TRUE(colourNear(target.at(150, 150), vec4(1.0f)));
    EXPECT_TRUE(colourNear(target.at(190, 190), vec4(0, 0, 0, 1)));
}

// A copy of a page and the page each end up with a target of their own, of their own size, and keep it.
TEST(RenderTarget, PageCopyKeepsATargetOfItsOwn) {
    input::releaseAll();
    Capture target;
    BoxPage p;
    p.page.draw();
    PageQuark copy = p.page;
    const int shared = copy.contentTexture;
    p.page.contentSize = vec2(100.0f, 300.0f);
    p.page.draw();
    EXPECT_NE(p.page.contentTexture, shared);
    EXPECT_TRUE(glIsTexture(static_cast<GLuint>(shared)));
    EXPECT_EQ(textureSize(shared, GL_TEXTURE_2D), ivec2(100, 100));

    copy.draw();
    const LiveNames settled = liveNames();
    for (int i = 0; i < 50; ++i) {
        copy.contentSize = vec2(100.0f + static_cast<float>(i % 2), 100.0f);
        p.page.draw();
        copy.draw();
    }
    EXPECT_EQ(liveNames(), settled);
    EXPECT_EQ(copy.contentTexture, shared);
    EXPECT_EQ(textureSize(p.page.contentTexture, GL_TEXTURE_2D), ivec2(100, 300));

    // The copy draws the same content as the page it came from, from its own target.
    target.clear(vec4(0, 0, 0, 1));
    copy.draw();
    EXPECT_TRUE(colourNear(target.at(150, 150), vec4(1.0f)));
    EXPECT_TRUE(colourNear(target.at(190, 190), vec4(0, 0, 0, 1)));
}

// Sizes that are not finite, are negative or exceed the largest texture make no target and draw nothing, with no
// GL error (and, under the sanitizer build, no report of a float-to-int conversion out of range).
TEST(RenderTarget, SizesWithNoPossibleTargetDrawNothing) {
    input::releaseAll();
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const vec2 unloaded = measureText("abc", "a font never loaded", 0.0f, 0.0f);
    const float measuredNan = 24.0f / unloaded.y * unloaded.x;   // 0 / 0
    const float beyond = static_cast<float>(largest) + 1.0f;
    while (glGetError() != GL_NO_ERROR) {
    }

    struct ParagraphCase {
        const char* what;
        float width, fontSize, spacing;
    };
    const ParagraphCase paragraphs[] = {
        {"width measured with a font never loaded", measuredNan, 24, 0},
        {"width infinite", inf, 24, 0},
        {"width 3e9", 3e9f, 24, 0},
        {"width -3e9", -3e9f, 24, 0},
        {"width one past the largest texture", beyond, 24, 0},
        {"font size not a number", 400, nan, 0},
        {"font size 3e9", 400, 3e9f, 0},
        {"line spacing infinite", 400, 24, inf},
    };
    for (const ParagraphCase& c : paragraphs) {
        SCOPED_TRACE(c.what);
        ParagraphQuark p = whiteParagraph("MMMM MMMM", c.width);
        p.setFloat(3, c.fontSize);
        p.setFloat(5, c.spacing);
        Capture target;
        p.draw();
        EXPECT_EQ(p.texture, 0);
        EXPECT_EQ(lit(target.region(0, 0, 800, 800)), 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    const vec2 pages[] = {vec2(3e9f, 100), vec2(100, nan), vec2(inf, inf), vec2(-3e9f, 100), vec2(100, beyond)};
    for (const vec2& size : pages) {
        SCOPED_TRACE(testing::Message() << "content size (" << size.x << ", " << size.y << ")");
        BoxPage p;
        p.page.contentSize = size;
        Capture target;
        p.page.draw();
        EXPECT_EQ(p.page.contentTexture, 0);
        EXPECT_EQ(lit(target.region(0, 0, 800, 800)), 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// The GL's largest texture side is the last side a target can have: a size up to one past it (excluded) truncates
// to it, one past it has no target. A target one pixel thick at that side is real and cheap: a page's content of it
// and a paragraph of that width draw into a texture of that size with no GL error.
TEST(RenderTarget, LargestTextureSideIsTheLargestTargetSide) {
    input::releaseAll();
    GLint largestInt = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largestInt);
    ASSERT_GT(largestInt, 1);
    const double largest = largestInt;
    struct Case {
        const char* what;
        double pixels;
        int side;
    };
    const Case cases[] = {
        {"one below the largest", largest - 1.0, largestInt - 1},
        {"half a pixel below the largest", largest - 0.5, largestInt - 1},
        {"the largest", largest, largestInt},
        {"half a pixel past the largest", largest + 0.5, largestInt},
        {"just below one past the largest", std::nextafter(largest + 1.0, 0.0), largestInt},
        {"one past the largest", largest + 1.0, -1},
        {"two past the largest", largest + 2.0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(targetSide(c.pixels), c.side) << c.what;

    while (glGetError() != GL_NO_ERROR) {
    }
    const float side = static_cast<float>(largestInt);
    const vec2 pages[] = {vec2(side, 1.0f), vec2(1.0f, side)};
    for (const vec2& size : pages) {
        SCOPED_TRACE(testing::Message() << "content size (" << size.x << ", " << size.y << ")");
        BoxPage p;
        p.page.contentSize = size;
        Capture target;
        p.page.draw();
        ASSERT_NE(p.page.contentTexture, 0);
        EXPECT_EQ(textureSize(p.page.contentTexture, GL_TEXTURE_2D), ivec2(size));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    {
        ParagraphQuark p = whiteParagraph("MMMM MMMM", side);
        Capture target;
        p.draw();
        ASSERT_NE(p.texture, 0);
        EXPECT_EQ(textureSize(p.texture, GL_TEXTURE_2D), ivec2(largestInt, 48));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_GT(lit(target.region(100, 100, 800, 148)), 50) << "the text shows";
    }
}

}  // namespace
