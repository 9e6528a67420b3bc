// Tests of ButtonQuark: geometry of the constructor and setPosition, the momentary and toggle state machines driven
// frame by frame through the input callbacks, the state colours, and its background drawn into a target.
#include <gtest/gtest.h>

#include "buttonquark.h"
#include "quarktestsupport.h"

namespace {

int clicks = 0;
void countClick() { ++clicks; }

// One frame of the owner: update, then draw.
void frame(ButtonQuark& b) {
    b.update();
    b.draw();
    input::endFrame();
}

TEST(ButtonQuark, CornerAndSizePlaceTheButtonAndItsHitRegion) {
    ButtonQuark b(vec3(10.0f, 20.0f, 0.0f), vec3(100.0f, 40.0f, 0.0f), vec3(0.0f));
    EXPECT_EQ(b.position, vec3(60.0f, 40.0f, 0.0f));
    EXPECT_EQ(b.scale, vec3(50.0f, 20.0f, 0.0f));
    EXPECT_EQ(b.hitbox.minCorner, vec3(10.0f, 20.0f, 0.0f));
    EXPECT_EQ(b.hitbox.maxCorner, vec3(110.0f, 60.0f, 0.0f));
    EXPECT_EQ(b.style, 2);
    EXPECT_FLOAT_EQ(b.getFloat(2), 15.0f);
    EXPECT_EQ(b.getString(0), "Sample Text");
    EXPECT_NE(ButtonQuark::shader, 0u);
    EXPECT_NE(ButtonQuark::texture, 0u);

    b.setPosition(vec3(200.0f, 200.0f, 0.0f));
    EXPECT_EQ(b.hitbox.minCorner, vec3(150.0f, 180.0f, 0.0f));
    EXPECT_EQ(b.hitbox.maxCorner, vec3(250.0f, 220.0f, 0.0f));

    ButtonQuark deep(vec3(0.0f, 0.0f, 5.0f), vec3(10.0f, 10.0f, 2.0f), vec3(0.0f));
    EXPECT_FLOAT_EQ(deep.position.z, 5.0f);

    ButtonQuark empty;
    EXPECT_EQ(empty.style, 0);
    EXPECT_EQ(empty.getString(0), "");
    EXPECT_EQ(empty.hitbox.maxCorner, vec3(0.0f));
}

TEST(ButtonQuark, RoundedCornerIsOutsideTheHitRegion) {
    input::releaseAll();
    ButtonQuark b(vec3(10.0f, 20.0f, 0.0f), vec3(100.0f, 40.0f, 0.0f), vec3(0.0f));
    input::moveTo(10.0f, 20.0f);
    b.update();
    EXPECT_FALSE(b.hitbox.hovered);   // radius 15
    b.setFloat(2, 0.0f);
    b.update();
    EXPECT_TRUE(b.hitbox.hovered);
    EXPECT_EQ(mouseOwner, &b);
    input::releaseAll();
}

TEST(ButtonQuark, MomentaryPressClicksOnceAndFlashesForTenDraws) {
    input::releaseAll();
    clicks = 0;
    ButtonQuark b(vec3(100.0f, 100.0f, 0.0f), vec3(100.0f, 40.0f, 0.0f), vec3(0.0f));
    b.setBackgroundColours(vec4(0.5f, 0.5f, 0.5f, 1.0f));
    b.setVec4(6, vec4(0.0f, 1.0f, 0.0f, 1.0f));   // flashing
    b.setVec4(7, vec4(1.0f, 0.0f, 0.0f, 1.0f));   // pressed and hovered
    b.setVec4(11, vec4(0.0f, 0.0f, 1.0f, 1.0f));  // label while flashing
    b.setVec4(12, vec4(1.0f, 1.0f, 0.0f, 1.0f));  // label while flashing and hovered
    b.onClick = countClick;
    Capture target;

    input::moveTo(150.0f, 120.0f);
    input::leftDown();
    b.update();
    EXPECT_TRUE(b.pressed);
    EXPECT_EQ(b.flash, 10);
    EXPECT_EQ(clicks, 1);
    b.draw();
    EXPECT_EQ(b.vec4s[0], vec4(1.0f, 1.0f, 0.0f, 1.0f));   // after a draw vec4 0 holds the label colour
    EXPECT_EQ(b.getVec4(1), vec4(0.9f, 0.9f, 0.9f, 1.0f));
    EXPECT_EQ(b.flash, 9);
    input::endFrame();

    // Held: no new click, pressed only in the frame of the press; the flash runs down over nine draws.
    for (int i = 0; i < 9; ++i) {
        if (i == 4) input::moveTo(500.0f, 500.0f);   // off the button: flashing colours without hover
        b.update();
        EXPECT_FALSE(b.pressed) << i;
        b.draw();
        EXPECT_EQ(b.getVec4(2), vec4(-0.05f, -0.05f, -0.05f, 0.0f)) << i;
        EXPECT_EQ(b.getVec4(0), i < 4 ? vec4(1.0f, 1.0f, 0.0f, 1.0f) : vec4(0.0f, 0.0f, 1.0f, 1.0f)) << i;
        input::endFrame();
    }
    EXPECT_EQ(b.flash, 0);
    EXPECT_EQ(clicks, 1);
    frame(b);
    EXPECT_EQ(b.getVec4(2), vec4(0.0f));
    EXPECT_EQ(b.getVec4(0), vec4(0.0f, 0.0f, 0.0f, 1.0f));   // idle label colour
    input::releaseAll();
}

TEST(ButtonQuark, ToggleFlipsOncePerPress) {
    input::releaseAll();
    ButtonQuark b(vec3(100.0f, 100.0f, 0.0f), vec3(100.0f, 40.0f, 0.0f), vec3(0.0f));
    b.toggle = 1;
    Capture target;
    input::moveTo(150.0f, 120.0f);
    input::leftDown();
    frame(b);
    EXPECT_TRUE(b.pressed);
    for (int i = 0; i < 20; ++i) frame(b);   // held down: still on, the highlight kept up
    EXPECT_TRUE(b.pressed);
    EXPECT_EQ(b.flash, 9);
    input::leftUp();
    frame(b);
    input::leftDown();
    frame(b);
    EXPECT_FALSE(b.pressed);   // pressed twice: off again
    input::leftUp();
    for (int i = 0; i < 9; ++i) frame(b);
    EXPECT_EQ(b.flash, 0);
    input::releaseAll();
}

// Disabled while pressed, its hit region keeps leftPressed true; the button must not act on it. Ten frames with
// the button released, then the cursor away: no click, no flip, no claim of the mouse; enabled again, the next
// press clicks once more.
TEST(ButtonQuark, DisabledButtonActsOnNoFlagItKeptFromBefore) {
    struct Case {
        const char* what;
        unsigned char toggle;
        bool pressedWhileDisabled;   // momentary: not pressed; toggle: stays on
    };
    const Case cases[] = {{"momentary", 0, false}, {"toggle", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input::releaseAll();
        clicks = 0;
        ButtonQuark b(vec3(100.0f, 100.0f, 0.0f), vec3(100.0f, 40.0f, 0.0f), vec3(0.0f));
        b.toggle = c.toggle;
        b.onClick = countClick;
        Capture target;
        input::moveTo(150.0f, 120.0f);
        input::leftDown();
        frame(b);
        ASSERT_EQ(clicks, 1);
        ASSERT_TRUE(b.pressed);

        b.hitbox.disabled = true;
        input::leftUp();
        for (int i = 0; i < 10; ++i) {
            if (i == 5) input::moveTo(600.0f, 600.0f);
            mouseOwner = nullptr;
            frame(b);
            EXPECT_EQ(b.pressed, c.pressedWhileDisabled) << "frame " << i;
            if (i >= 5) {
                EXPECT_EQ(mouseOwner, nullptr) << "frame " << i;
            }
        }
        EXPECT_EQ(clicks, 1);
        EXPECT_TRUE(b.hitbox.leftPressed);   // the region itself keeps its flags while disabled

        b.hitbox.disabled = false;
        input::moveTo(150.0f, 120.0f);
        frame(b);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(b.pressed, c.pressedWhileDisabled);
        input::leftDown();
        frame(b);
        EXPECT_EQ(clicks, 2);
        EXPECT_EQ(b.pressed, c.toggle != 1);   // momentary: pressed this frame; toggle: flipped off
        input::releaseAll();
    }
}

TEST(ButtonQuark, StateColourTable) {
    input::releaseAll();
    struct Case {
        const char* what;
        bool disabled, pressed, hovered;
        int flash;
        vec4 addend, multiplier;
        unsigned background, label;   // the vec4 properties the state picks
    };
    const Case cases[] = {
        {"disabled wins", true, true, true, 5, vec4(0.1f, 0.1f, 0.1f, 0), vec4(0.5f, 0.5f, 0.5f, 1), 4, 9},
        {"pressed and hovered", false, true, true, 5, vec4(-0.2f, -0.2f, -0.2f, 0), vec4(0.9f, 0.9f, 0.9f, 1), 7, 12},
        {"flashing", false, false, false, 5, vec4(-0.05f, -0.05f, -0.05f, 0), vec4(0.5f, 0.5f, 0.5f, 1), 6, 11},
        {"flashing and hovered", false, false, true, 5, vec4(-0.05f, -0.05f, -0.05f, 0), vec4(0.5f, 0.5f, 0.5f, 1), 6,
         12},
        {"hovered", false, false, true, 0, vec4(0.075f, 0.075f, 0.075f, 0), vec4(1), 5, 10},
        {"idle", false, false, false, 0, vec4(0), vec4(1), 3, 8},
    };
    Capture target;
    for (const Case& c : cases) {
        ButtonQuark b(vec3(100.0f, 100.0f, 0.0f), vec3(100.0f, 40.0f, 0.0f), vec3(0.0f));
        for (unsigned i = 3; i <= 12; ++i) b.setVec4(i, vec4(i / 20.0f, 0.0f, 0.0f, 1.0f));
        b.setString(0, "");   // no label over the probed centre
        b.hitbox.disabled = c.disabled;
        b.hitbox.hovered = c.hovered;
        b.pressed = c.pressed;
        b.flash = c.flash;
        b.toggle = 1;
        b.draw();
        EXPECT_EQ(b.getVec4(2), c.addend) << c.what;
        EXPECT_EQ(b.getVec4(1), c.multiplier) << c.what;
        EXPECT_EQ(b.getVec4(0), b.getVec4(c.label)) << c.what << ": label colour after the draw";
        EXPECT_EQ(b.flash, c.flash == 0 ? 0 : c.flash - 1) << c.what;
        // The background colour went to the draw: read it back at the centre of the plain button.
        const vec4 expected = b.getVec4(c.background) * c.multiplier + c.addend;
        EXPECT_NEAR(target.at(150, 120).r, std::max(0.0f, expected.r), 0.02f) << c.what;
    }
}

TEST(ButtonQuark, BackgroundFillsTheRoundedBoxOnly) {
    input::releaseAll();
    Capture target;
    target.clear(vec4(0.0f, 0.0f, 1.0f, 1.0f));
    ButtonQuark b(vec3(100.0f, 100.0f, 0.0f), vec3(200.0f, 100.0f, 0.0f), vec3(0.0f));
    b.setBackgroundColours(vec4(1.0f, 0.5f, 0.0f, 1.0f));
    b.setString(0, "");
    b.draw();
    EXPECT_TRUE(colourNear(target.at(200, 150), vec4(1.0f, 0.5f, 0.0f, 1.0f)));   // the centre is flat
    EXPECT_TRUE(colourNear(target.at(101, 101), vec4(0.0f, 0.0f, 1.0f, 1.0f)));   // outside the 15 px corner
    EXPECT_TRUE(colourNear(target.at(298, 198), vec4(0.0f, 0.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(colourNear(target.at(90, 150), vec4(0.0f, 0.0f, 1.0f, 1.0f)));    // outside the box
    // Just inside the corner's circle the background is drawn, as the hit region says.
    EXPECT_GT(target.at(106, 106).r, 0.5f);
    b.hitbox.cornerRadius = 15.0f;
    b.hitbox.update(106, 106);
    EXPECT_TRUE(b.hitbox.hovered);
    b.hitbox.update(101, 101);
    EXPECT_FALSE(b.hitbox.hovered);
}

TEST(ButtonQuark, StylesChooseTheBackground) {
    input::releaseAll();
    struct Case {
        const char* what;
        unsigned char style;
        bool centreFilled;   // the background covers the centre
        bool edgeDrawn;      // something is drawn 1 px inside the straight edge
    };
    const Case cases[] = {
        {"plain", 2, true, true},
        {"textured", 3, true, true},
        {"outline", 5, false, true},
        {"none", 4, false, false},
    };
    for (const Case& c : cases) {
        Capture target;
        ButtonQuark b(vec3(100.0f, 100.0f, 0.0f), vec3(200.0f, 100.0f, 0.0f), vec3(0.0f));
        b.style = c.style;
        b.setBackgroundColours(vec4(1.0f, 1.0f, 1.0f, 1.0f));
        b.setString(0, "");
        b.draw();
        EXPECT_EQ(target.at(200, 150).r > 0.3f, c.centreFilled) << c.what;
        EXPECT_EQ(target.at(200, 100).r > 0.3f, c.edgeDrawn) << c.what;
        if (c.style == 3) {
            EXPECT_EQ(colMult, vec4(2.0f, 2.0f, 2.0f, 1.0f)) << "the multiplier doubled in rgb";
        }
    }
}

TEST(ButtonQuark, LabelIsDrawnInTheLabelColour) {
    input::releaseAll();
    Capture target;
    ButtonQuark b(vec3(100.0f, 100.0f, 0.0f), vec3(300.0f, 100.0f, 0.0f), vec3(0.0f));
    b.style = 4;   // label only
    b.setTextColours(vec4(1.0f, 1.0f, 1.0f, 1.0f));
    b.setString(0, "MMMM");
    b.draw();
    int lit = 0;
    for (int y = 100; y < 200; y += 2)
        for (int x = 100; x < 400; x += 2) lit += target.at(x, y).r > 0.5f;
    EXPECT_GT(lit, 100);

    // Int property 0 does not texture the label: a black texture there leaves the label white.
    GLuint black = 0;
    const unsigned char texel[4] = {0, 0, 0, 255};
    glGenTextures(1, &black);
    glBindTexture(GL_TEXTURE_2D, black);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    b.setInt(0, static_cast<int>(black));
    target.clear(vec4(0.0f, 0.0f, 0.0f, 1.0f));
    b.draw();
    int litOverTexture = 0;
    for (int y = 100; y < 200; y += 2)
        for (int x = 100; x < 400; x += 2) litOverTexture += target.at(x, y).r > 0.5f;
    EXPECT_EQ(litOverTexture, lit);
    glDeleteTextures(1, &black);
}

// The label box is the button's box moved up by a quarter of its half height. The lit pixels of the label are
// compared with the same text drawn by a plain quark whose box is placed there, for buttons of several shapes.
TEST(ButtonQuark, LabelSitsAQuarterOfTheHalfHeightAboveTheCentre) {
    input::releaseAll();
    struct Case {
        const char* what;
        vec3 corner, size;
    };
    const Case cases[] = {
        {"wide: the text fits the height", vec3(200, 300, 0), vec3(400, 100, 0)},
        {"low", vec3(100, 100, 0), vec3(300, 60, 0)},
        {"square: the text fits the width", vec3(300, 400, 0), vec3(200, 200, 0)},
    };
    auto lit = [](vec4 c) { return c.r > 0.5f; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonQuark b(c.corner, c.size, vec3(0.0f));
        b.style = 4;   // the label alone
        b.setTextColours(vec4(1.0f));
        b.setString(0, "Label");
        glm::ivec4 label;
        {
            Capture target;
            b.draw();
            label = target.region(0, 0, 800, 800).bounds(lit);
        }
        Quark reference(b.position - vec3(0.0f, b.scale.y * 0.25f, 0.0f), 0.0f, b.scale, vec3(0.0f));
        reference.setBool(0, true);
        reference.setInt(6, 1);   // glyph mode, as the label
        Capture target;
        reference.applyDrawState();
        drawText("Label", "arial", 0, vec4(1.0f), 0.0f, 6, 0.0f, 0.0f);
        const glm::ivec4 expected = target.region(0, 0, 800, 800).bounds(lit);
        ASSERT_LT(expected.x, expected.z) << "the reference text is drawn";
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(label[i], expected[i], 1) << "bound " << i;
    }
}

}  // namespace
