// Tests of PageQuark: geometry, wheel scrolling with its limits and key factors, children by name, and the page
// drawn into a target: background, children at their content places, scrolled content, a paragraph inside it.
#include <gtest/gtest.h>

#include "pagequark.h"
#include "paragraphquark.h"
#include "quarktestsupport.h"

namespace {

PageQuark infoPage() { return PageQuark(vec3(-200.0f, 85.0f, 0.0f), vec3(400.0f, 640.0f, 0.0f), vec3(400, 640, 0)); }

void setKey(int key, bool down) {
    if (keys.size() <= static_cast<size_t>(key)) keys.resize(key + 1, false);
    keys[key] = down;
}

// One wheel notch, then enough frames for the smoothed offset to decay; returns how far scrollY moved.
float scrollNotch(PageQuark& page, double notch, bool vertical = true) {
    const float before = vertical ? page.scrollY : page.scrollX;
    if (vertical) smoothScroll.y += notch;
    else smoothScroll.x += notch;
    for (int i = 0; i < 200; ++i) {
        page.update();
        input::endFrame();
    }
    return (vertical ? page.scrollY : page.scrollX) - before;
}

Quark colourBox(vec3 centre, vec3 half, vec4 colour) {
    Quark q(centre, 0.0f, half, vec3(0.0f));
    q.setBool(0, true);
    q.setVec4(0, colour);
    return q;
}

TEST(PageQuark, CornerSizeAndContentSize) {
    PageQuark page = infoPage();
    EXPECT_EQ(page.position, vec3(0.0f, 405.0f, 0.0f));
    EXPECT_EQ(page.scale, vec3(200.0f, 320.0f, 0.0f));
    EXPECT_EQ(page.contentSize, vec2(400.0f, 640.0f));
    EXPECT_FLOAT_EQ(page.getFloat(2), 15.0f);
    EXPECT_FLOAT_EQ(page.getFloat(3), 0.1f);
    EXPECT_TRUE(page.getBool(0));
    EXPECT_EQ(page.contentTexture, 0);

    Quark a = colourBox(vec3(50, 60, 0), vec3(50, 10, 0), vec4(1));
    Quark b = colourBox(vec3(10, 300, 0), vec3(10, 20, 0), vec4(1));
    page.addQuark("a", &a);
    page.addQuark("b", &b);
    page.addQuark("a", &b);   // the first child under a name stays
    EXPECT_EQ(page.quarks.at("a"), &a);
    page.fitContent();
    EXPECT_EQ(page.contentSize, vec2(100.0f, 320.0f));
}

TEST(PageQuark, WheelScrollsWithinTheOverhang) {
    input::releaseAll();
    PageQuark page = infoPage();
    input::moveTo(100.0f, 400.0f);

    // Content that fits: the offsets stay 0 whatever the wheel does.
    EXPECT_FLOAT_EQ(scrollNotch(page, 5.0), 0.0f);
    EXPECT_FLOAT_EQ(scrollNotch(page, 5.0, false), 0.0f);
    EXPECT_EQ(page.scrollX, 0.0f);

    page.contentSize = vec2(400.0f, 1000.0f);
    struct Case {
        const char* what;
        int key;   // -1 none
        double notch;
        float moved;
    };
    const Case cases[] = {
        {"one notch", -1, 1.0, 4.0f},
        {"Left Control: four times", 341, 1.0, 16.0f},
        {"Left Alt: a quarter", 342, 1.0, 1.0f},
        {"back down", -1, -1.0, -4.0f},
    };
    for (const Case& c : cases) {
        if (c.key >= 0) setKey(c.key, true);
        EXPECT_NEAR(scrollNotch(page, c.notch), c.moved, 0.01f) << c.what;
        if (c.key >= 0) setKey(c.key, false);
    }
    EXPECT_NEAR(scrollNotch(page, -100.0), -17.0f, 0.01f);   // stops at 0
    EXPECT_FLOAT_EQ(page.scrollY, 0.0f);
    scrollNotch(page, 1000.0);
    EXPECT_FLOAT_EQ(page.scrollY, 360.0f);   // 1000 - 640

    // Left Shift turns the vertical wheel horizontal; the content fits horizontally, so scrollX stays 0.
    setKey(340, true);
    EXPECT_FLOAT_EQ(scrollNotch(page, -3.0), 0.0f);
    EXPECT_FLOAT_EQ(page.scrollX, 0.0f);
    setKey(340, false);

    // Away from the page the wheel does nothing.
    input::moveTo(600.0f, 400.0f);
    EXPECT_FLOAT_EQ(scrollNotch(page, -3.0), 0.0f);
    input::releaseAll();
}

// Which offset each wheel moves, by where the content overhangs the 400 by 640 page and by Left Shift: a wheel
// moves its own axis's offset where the content overhangs that axis, the other one where it fits or with Shift.
// One notch of 1 moves an offset by 4 in all; an offset whose content fits stays 0.
TEST(PageQuark, EachWheelScrollsTheAxisTheContentOverhangs) {
    struct Case {
        const char* what;
        vec2 content;
        bool vertical;   // the wheel's axis: smoothScroll.y, else smoothScroll.x
        bool shift;
        vec2 moved;      // (scrollX, scrollY)
    };
    const Case cases[] = {
        {"horizontal wheel, content overhangs in x", vec2(1000, 640), false, false, vec2(4, 0)},
        {"horizontal wheel, content overhangs both ways", vec2(1000, 1000), false, false, vec2(4, 0)},
        {"horizontal wheel with Shift, content overhangs both ways", vec2(1000, 1000), false, true, vec2(0, 4)},
        {"horizontal wheel, content fits in x", vec2(400, 1000), false, false, vec2(0, 4)},
        {"vertical wheel, content overhangs both ways", vec2(1000, 1000), true, false, vec2(0, 4)},
        {"vertical wheel with Shift, content overhangs both ways", vec2(1000, 1000), true, true, vec2(4, 0)},
        {"vertical wheel, content fits in y", vec2(1000, 640), true, false, vec2(4, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input::releaseAll();
        PageQuark page = infoPage();
        page.contentSize = c.content;
        page.scrollX = 100.0f;
        page.scrollY = 100.0f;
        if (c.content.x <= 400.0f) page.scrollX = 0.0f;
        if (c.content.y <= 640.0f) page.scrollY = 0.0f;
        const vec2 start(page.scrollX, page.scrollY);
        input::moveTo(100.0f, 400.0f);
        setKey(340, c.shift);
        scrollNotch(page, 1.0, c.vertical);
        setKey(340, false);
        EXPECT_NEAR(page.scrollX - start.x, c.moved.x, 0.01f);
        EXPECT_NEAR(page.scrollY - start.y, c.moved.y, 0.01f);
    }

    // Both wheels in one frame: the vertical one alone counts.
    input::releaseAll();
    PageQuark page = infoPage();
    page.contentSize = vec2(1000.0f, 1000.0f);
    input::moveTo(100.0f, 400.0f);
    smoothScroll = dvec2(3.0, 1.0);
    page.update();
    EXPECT_FLOAT_EQ(page.scrollX, 0.0f);
    EXPECT_FLOAT_EQ(page.scrollY, 1.0f);
    input::releaseAll();
}

TEST(PageQuark, CursorOnTheEdgeClaimsTheMouse) {
    input::releaseAll();
    PageQuark page = infoPage();
    input::moveTo(200.0f, 405.0f);   // position.x + scale.x
    page.update();
    EXPECT_EQ(mouseOwner, &page);
    input::releaseAll();
    input::moveTo(200.5f, 405.0f);
    page.update();
    EXPECT_EQ(mouseOwner, nullptr);
}

TEST(PageQuark, ChildrenAreDrawnInNameOrderAtTheirContentPlaces) {
    input::releaseAll();
    Capture target;
    target.clear(vec4(0.0f, 0.0f, 1.0f, 1.0f));
    PageQuark page(vec3(100.0f, 100.0f, 0.0f), vec3(400.0f, 300.0f, 0.0f), vec3(400.0f, 300.0f, 0.0f));
    page.setVec4(0, vec4(0.5f, 0.5f, 0.5f, 1.0f));
    Quark red = colourBox(vec3(100, 100, 0), vec3(40, 40, 0), vec4(1, 0, 0, 1));
    Quark green = colourBox(vec3(120, 100, 0), vec3(40, 40, 0), vec4(0, 1, 0, 1));
    page.addQuark("b", &green);
    page.addQuark("a", &red);   // drawn first, so green covers their overlap
    page.draw();
    EXPECT_TRUE(colourNear(target.at(170, 200), vec4(1, 0, 0, 1)));     // red alone, at content (70, 100)
    EXPECT_TRUE(colourNear(target.at(210, 200), vec4(0, 1, 0, 1)));     // the overlap
    EXPECT_TRUE(colourNear(target.at(400, 300), vec4(0.5, 0.5, 0.5, 1)));   // the background shows through
    EXPECT_TRUE(colourNear(target.at(101, 101), vec4(0, 0, 1, 1)));     // outside the rounded corner
    EXPECT_TRUE(colourNear(target.at(50, 50), vec4(0, 0, 1, 1)));       // nothing drawn outside the page

    // The window's viewport is back, and the next draw reuses the same content target, at a new content size too.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 800);
    const int first = page.contentTexture;
    EXPECT_NE(first, 0);
    page.draw();
    EXPECT_EQ(page.contentTexture, first);
    page.contentSize = vec2(400.0f, 600.0f);
    page.draw();
    EXPECT_EQ(page.contentTexture, first);
    EXPECT_EQ(textureSize(first, GL_TEXTURE_2D), ivec2(400, 600));
}

TEST(PageQuark, ScrollingMovesTheContentThatThePageShows) {
    input::releaseAll();
    Capture target;
    PageQuark page(vec3(100.0f, 100.0f, 0.0f), vec3(400.0f, 300.0f, 0.0f), vec3(400.0f, 900.0f, 0.0f));
    page.style = 7;   // no background
    Quark marker = colourBox(vec3(200, 450, 0), vec3(30, 30, 0), vec4(1, 1, 0, 1));   // below the first screenful
    page.addQuark("marker", &marker);
    page.draw();
    EXPECT_TRUE(colourNear(target.at(300, 350), vec4(0, 0, 0, 1)));   // content y 250: empty
    page.scrollY = 300.0f;
    target.clear(vec4(0, 0, 0, 1));
    page.draw();
    EXPECT_TRUE(colourNear(target.at(300, 250), vec4(1, 1, 0, 1)));   // content (200, 450) at page (200, 150)
    EXPECT_TRUE(colourNear(target.at(300, 320), vec4(0, 0, 0, 1)));
}

TEST(PageQuark, StylesChooseTheBackground) {
    input::releaseAll();
    struct Case {
        const char* what;
        int style;
        bool centreFilled;   // the background covers the centre
        bool edgeDrawn;      // something is drawn 1 px inside the straight top edge
    };
    const Case cases[] = {
        {"plain", 0, true, true},
        {"textured", 1, true, true},
        {"outline", 3, false, true},
        {"none", 2, false, false},
    };
    for (const Case& c : cases) {
        Capture target;
        PageQuark page(vec3(100.0f, 100.0f, 0.0f), vec3(400.0f, 300.0f, 0.0f), vec3(400.0f, 300.0f, 0.0f));
        page.style = c.style;
        page.setVec4(0, vec4(1.0f));
        page.draw();
        EXPECT_EQ(target.at(300, 250).r > 0.3f, c.centreFilled) << c.what;
        EXPECT_EQ(target.at(300, 100).r > 0.3f, c.edgeDrawn) << c.what;
    }
}

// Style 1 draws the button texture with the page's multiplier doubled in red, green and blue; style 0 the plain
// colour with the multiplier as it is. A texture of known colour stands in for the cached one, so the background
// is exact: texture x colour x multiplier.
TEST(PageQuark, TexturedStyleDoublesTheMultiplier) {
    input::releaseAll();
    const std::string key = "IMGres/textures/TindrelButton.png";
    const auto cached = resourceCache.find(key);
    const bool wasCached = cached != resourceCache.end();
    const unsigned shared = wasCached ? cached->second : 0;
    const GLuint known = solidTexture(vec4(0.25f, 0.5f, 1.0f, 1.0f));
    resourceCache[key] = known;
    struct Case {
        const char* what;
        int style;
        vec3 background;
    };
    // Colour (1, 1, 0.5), multiplier (1, 0.8, 0.6).
    const Case cases[] = {
        {"textured", 1, vec3(0.5f, 0.8f, 0.6f)},
        {"plain", 0, vec3(1.0f, 0.8f, 0.3f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Capture target;
        PageQuark page(vec3(100.0f, 100.0f, 0.0f), vec3(400.0f, 300.0f, 0.0f), vec3(0.0f));
        page.style = c.style;
        page.setVec4(0, vec4(1.0f, 1.0f, 0.5f, 1.0f));
        page.setVec4(1, vec4(1.0f, 0.8f, 0.6f, 1.0f));
        page.draw();
        EXPECT_TRUE(colourNear(target.at(300, 250), vec4(c.background, 1.0f)));
    }
    if (wasCached) resourceCache[key] = shared;
    else resourceCache.erase(key);
    glDeleteTextures(1, &known);
}

TEST(PageQuark, EmptyContentShowsNoQuadOverTheBackground) {
    input::releaseAll();
    Capture target;
    PageQuark page(vec3(100.0f, 100.0f, 0.0f), vec3(400.0f, 300.0f, 0.0f), vec3(0.0f));
    page.setVec4(0, vec4(0.5f, 0.5f, 0.5f, 1.0f));
    page.draw();
    EXPECT_EQ(page.contentTexture, 0);
    EXPECT_TRUE(colourNear(target.at(300, 250), vec4(0.5f, 0.5f, 0.5f, 1.0f)));
}

TEST(PageQuark, ParagraphInsideThePageRendersIntoItsContent) {
    input::releaseAll();
    Capture target;
    target.clear(vec4(1, 1, 1, 1));
    PageQuark page(vec3(200.0f, 100.0f, 0.0f), vec3(400.0f, 640.0f, 0.0f), vec3(400.0f, 640.0f, 0.0f));
    page.setVec4(0, vec4(0.8f, 0.8f, 0.8f, 1.0f));
    ParagraphQuark text(vec3(0.0f, 5.0f, 0.0f), "This is the Info panel, click on a planet and open this up.", 380,
                        24, 25, "arial");
    page.addQuark("info", &text);
    page.draw();   // the paragraph is stale: it renders in the middle of the page's content pass
    EXPECT_TRUE(text.upToDate);
    EXPECT_FALSE(flipY);
    int dark = 0;
    for (int y = 100; y < 240; y += 2)
        for (int x = 200; x < 600; x += 2) dark += target.at(x, y).r < 0.3f;
    EXPECT_GT(dark, 100) << "text inside the page";
    int strayDark = 0;
    for (int y = 0; y < 800; y += 4)
        for (int x = 0; x < 200; x += 4) strayDark += target.at(x, y).r < 0.9f;
    EXPECT_EQ(strayDark, 0) << "nothing drawn outside the page";
}

}  // namespace
