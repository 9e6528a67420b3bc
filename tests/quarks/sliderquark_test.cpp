// Tests of SliderQuark: knob placement from the value, the value from the knob, setPosition, and the drag, jump and
// glide behaviours driven frame by frame through the input callbacks; then the knob drawn where its value puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "quarktestsupport.h"
#include "sliderquark.h"

namespace {

SliderQuark horizontalSlider(double value) {
    return SliderQuark(vec3(0.0f), vec3(200.0f, 20.0f, 0.0f), 0.0, 100.0, value, true);
}

TEST(SliderQuark, KnobStandsWhereTheValuePutsIt) {
    input::releaseAll();
    struct Case {
        double min, max, value;
        float knobMin, knobMax;
    };
    // Ranges that do not start at 0 place the knob by the value's distance from the minimum, and read it back so.
    const Case cases[] = {{0.0, 100.0, 50.0, 90.0f, 110.0f},     {0.0, 100.0, 0.0, 0.0f, 20.0f},
                          {0.0, 100.0, 100.0, 180.0f, 200.0f},   {0.0, 100.0, 25.0, 45.0f, 65.0f},
                          {20.0, 120.0, 45.0, 45.0f, 65.0f},     {-50.0, 50.0, 0.0, 90.0f, 110.0f},
                          {-300.0, -100.0, -100.0, 180.0f, 200.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.min << " to " << c.max << ", value " << c.value);
        SliderQuark s(vec3(0.0f), vec3(200.0f, 20.0f, 0.0f), c.min, c.max, c.value, true);
        EXPECT_EQ(s.scale, vec3(100.0f, 10.0f, 0.0f));
        EXPECT_FLOAT_EQ(s.knob.minCorner.x, c.knobMin);
        EXPECT_FLOAT_EQ(s.knob.maxCorner.x, c.knobMax);
        EXPECT_FLOAT_EQ(s.knob.minCorner.y, 0.0f);
        EXPECT_FLOAT_EQ(s.knob.maxCorner.y, 20.0f);
        EXPECT_FLOAT_EQ(s.knob.maxCorner.z, 1.0f);
        input::moveTo(700.0f, 700.0f);
        s.update();
        EXPECT_NEAR(s.value, c.value, 1e-4) << "value after an update without input";
    }
    SliderQuark s = horizontalSlider(0.0);
    EXPECT_FLOAT_EQ(s.getFloat(2), 10.0f);
    EXPECT_FLOAT_EQ(s.knob.cornerRadius, 10.0f);
    EXPECT_FLOAT_EQ(s.getFloat(3), 0.15f);
    EXPECT_EQ(s.knob.dragMin, vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(s.knob.dragMax, vec3(200.0f, 20.0f, 0.0f));

    // Vertical: the knob moves along y and the maximum is at the bottom.
    SliderQuark v(vec3(10.0f, 0.0f, 0.0f), vec3(20.0f, 200.0f, 0.0f), 0.0, 100.0, 100.0, false);
    EXPECT_FLOAT_EQ(v.knob.minCorner.y, 180.0f);
    EXPECT_FLOAT_EQ(v.knob.maxCorner.y, 200.0f);
    EXPECT_FLOAT_EQ(v.knob.minCorner.x, 10.0f);
    v.update();
    EXPECT_NEAR(v.value, 100.0, 1e-4);
}

TEST(SliderQuark, SetPositionKeepsTheValue) {
    input::releaseAll();
    // A range that does not start at 0: -50 lies a quarter of the way from -100 to 100.
    SliderQuark s(vec3(0.0f), vec3(200.0f, 20.0f, 0.0f), -100.0, 100.0, -50.0, true);
    s.setPosition(vec3(100.0f, 50.0f, 0.0f), vec3(500.0f, 70.0f, 0.0f));
    EXPECT_EQ(s.position, vec3(300.0f, 60.0f, 0.0f));
    EXPECT_NEAR(s.value, -50.0, 1e-4);
    // A quarter of the free length 380 from the near end, centred across the track, same size.
    EXPECT_FLOAT_EQ(s.knob.minCorner.x, 195.0f);
    EXPECT_FLOAT_EQ(s.knob.maxCorner.x, 215.0f);
    EXPECT_FLOAT_EQ(s.knob.minCorner.y, 50.0f);
    EXPECT_FLOAT_EQ(s.knob.maxCorner.y, 70.0f);
    EXPECT_EQ(s.knob.dragMin.x, 100.0f);
    EXPECT_EQ(s.knob.dragMax.x, 500.0f);
    input::moveTo(700.0f, 700.0f);
    s.update();
    EXPECT_NEAR(s.value, -50.0, 1e-4);
}

// The track's length cannot change the value. Resized, as the explorer resizes its speed slider every frame,
// through lengths that hold the knob with pixels to spare, exactly, not at all, or that are turned inside out (a
// window of no pixels), and back: the value is exactly the one given after every setPosition and every update, the
// knob ends where the value puts it, and a click on the track still sets the value.
TEST(SliderQuark, ResizedTrackKeepsTheValueExactly) {
    struct Case {
        const char* what;
        double value;
        std::vector<float> lengths;   // the track from x = 220, 50 pixels thick; the last one is 570
    };
    const Case cases[] = {
        {"as long as the knob", 1.0, {50, 570}},
        {"shorter than the knob", 1.0, {20, 570}},
        {"of no length, then inside out", 37.3, {0, -230, 570}},
        {"a few pixels longer than the knob", 1.0, {80, 61, 51, 570}},
        {"many widths in turn", 1.0, {500, 300, 123.5f, 71, 570}},
        {"at the near end", 0.0, {20, 333, 570}},
        {"at the far end", 100.0, {20, 333, 570}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input::releaseAll();
        input::moveTo(-500.0f, -500.0f);   // away from the slider at every length
        SliderQuark s(vec3(400.0f, 120.0f, 0.0f), vec3(680.0f, 50.0f, 0.0f), 0.0, 100.0, c.value, true);
        for (float length : c.lengths) {
            s.setPosition(vec3(220.0f, 785.0f, 0.0f), vec3(220.0f + length, 835.0f, 0.0f));
            EXPECT_EQ(s.value, c.value) << "set to the length " << length;
            s.update();
            EXPECT_EQ(s.value, c.value) << "updated at the length " << length;
            input::endFrame();
        }
        // The knob's near edge at the value's share of the free length, 570 - 50 pixels.
        EXPECT_NEAR(s.knob.minCorner.x, 220.0 + c.value / 100.0 * 520.0, 1e-3);
        EXPECT_NEAR(s.knob.maxCorner.x - s.knob.minCorner.x, 50.0f, 1e-3f);

        input::moveTo(220.0f + 25.0f + 260.0f, 810.0f);   // the middle of the free length
        input::leftDown();
        s.update();
        input::endFrame();
        input::leftUp();
        s.update();   // the jump under the cursor
        input::endFrame();
        s.setPosition(vec3(220.0f, 785.0f, 0.0f), vec3(790.0f, 835.0f, 0.0f));
        EXPECT_NEAR(s.value, 50.0, 1e-3) << "a click after the resizing";
        input::releaseAll();
    }
}

TEST(SliderQuark, DraggedKnobFollowsTheCursorWithinTheTrack) {
    input::releaseAll();
    SliderQuark s = horizontalSlider(50.0);
    input::moveTo(100.0f, 10.0f);
    input::leftDown();
    s.update();   // the press on the knob
    EXPECT_EQ(mouseOwner, &s);
    EXPECT_TRUE(s.knob.leftDown);
    EXPECT_EQ(s.glideFrames, 0);
    input::endFrame();
    input::moveTo(105.0f, 12.0f);
    s.update();   // centred on the cursor along x only
    EXPECT_FLOAT_EQ(s.knob.minCorner.x, 95.0f);
    EXPECT_FLOAT_EQ(s.knob.minCorner.y, 0.0f);
    input::endFrame();
    s.update();
    EXPECT_NEAR(s.value, 50.0 + 5.0 / 180.0 * 100.0, 1e-3);
    // Steps small enough to keep the cursor over the knob, toward and past the far end: clamped to the track.
    for (float x = 110.0f; x <= 260.0f; x += 8.0f) {
        input::endFrame();
        input::moveTo(x, 10.0f);
        s.update();
    }
    EXPECT_FLOAT_EQ(s.knob.maxCorner.x, 200.0f);
    input::endFrame();
    s.update();
    EXPECT_NEAR(s.value, 100.0, 1e-4);
    input::releaseAll();
}

// On a range that does not start at 0 the value a moved knob stands for is its share of the free length of the
// track times the range, plus the minimum. A slider 200 by 20 (free length 180) starts in the middle of its range;
// a drag of the knob leaves it at 54 to 74 (share 0.3), a short click on the track at 140 to 160 (share 7 / 9).
TEST(SliderQuark, DragAndClickSetTheValueOnRangesNotStartingAtZero) {
    struct Case {
        double min, max;
    };
    const Case cases[] = {{0.0, 1.0}, {20.0, 120.0}, {-100.0, 100.0}, {-300.0, -100.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "range " << c.min << " to " << c.max);
        const double middle = (c.min + c.max) / 2.0;
        auto valueAt = [&](float knobMin) { return c.min + (c.max - c.min) * (knobMin / 180.0); };

        // Drag: press on the knob (90 to 110), then steps smaller than half the knob, then release.
        input::releaseAll();
        SliderQuark s(vec3(0.0f), vec3(200.0f, 20.0f, 0.0f), c.min, c.max, middle, true);
        input::moveTo(100.0f, 10.0f);
        input::leftDown();
        s.update();
        ASSERT_TRUE(s.knob.leftDown);
        input::endFrame();
        for (float x : {91.0f, 82.0f, 73.0f, 64.0f}) {
            input::moveTo(x, 10.0f);
            s.update();
            input::endFrame();
        }
        input::leftUp();
        s.update();
        input::endFrame();
        s.update();
        EXPECT_FLOAT_EQ(s.knob.minCorner.x, 54.0f) << "dragged";
        EXPECT_FLOAT_EQ(s.knob.maxCorner.x, 74.0f) << "dragged";
        EXPECT_NEAR(s.value, valueAt(54.0f), 1e-5 * (c.max - c.min)) << "dragged";

        // Short click on the track, off the knob: the knob jumps under the cursor on release.
        input::releaseAll();
        SliderQuark t(vec3(0.0f), vec3(200.0f, 20.0f, 0.0f), c.min, c.max, middle, true);
        input::moveTo(150.0f, 10.0f);
        input::leftDown();
        t.update();
        input::endFrame();
        input::leftUp();
        t.update();   // the jump
        input::endFrame();
        t.update();   // the value follows at the next update
        EXPECT_FLOAT_EQ(t.knob.minCorner.x, 140.0f) << "clicked";
        EXPECT_NEAR(t.value, valueAt(140.0f), 1e-5 * (c.max - c.min)) << "clicked";
    }
    input::releaseAll();
}

TEST(SliderQuark, ShortClickOnTheTrackJumpsTheKnobOnRelease) {
    input::releaseAll();
    SliderQuark s = horizontalSlider(50.0);
    input::moveTo(30.0f, 10.0f);
    input::leftDown();
    for (int i = 0; i < 3; ++i) {
        s.update();
        input::endFrame();
    }
    EXPECT_EQ(s.glideFrames, 3);
    EXPECT_GT(s.knob.minCorner.x, 88.0f);   // only a small glide so far
    input::leftUp();
    s.update();
    EXPECT_FLOAT_EQ(s.knob.minCorner.x, 20.0f);   // centred under the cursor
    EXPECT_FLOAT_EQ(s.knob.maxCorner.x, 40.0f);
    EXPECT_EQ(s.glideFrames, 0);
    input::endFrame();
    s.update();   // the value follows at the next update
    EXPECT_NEAR(s.value, 20.0 / 180.0 * 100.0, 1e-3);

    // Near the end of the track the jump is clamped by the knob's drag bounds.
    input::moveTo(199.0f, 10.0f);
    input::leftDown();
    s.update();
    input::endFrame();
    input::leftUp();
    s.update();
    EXPECT_FLOAT_EQ(s.knob.maxCorner.x, 200.0f);
    input::releaseAll();
}

TEST(SliderQuark, VerticalSliderJumpsAlongY) {
    input::releaseAll();
    SliderQuark s(vec3(10.0f, 0.0f, 0.0f), vec3(20.0f, 200.0f, 0.0f), 0.0, 100.0, 0.0, false);
    EXPECT_FLOAT_EQ(s.getFloat(2), 10.0f);   // the half thickness across a vertical track is scale.x
    input::moveTo(20.0f, 150.0f);
    input::leftDown();
    for (int i = 0; i < 2; ++i) {
        s.update();
        input::endFrame();
    }
    input::leftUp();
    s.update();
    EXPECT_FLOAT_EQ(s.knob.minCorner.y, 140.0f);
    EXPECT_FLOAT_EQ(s.knob.maxCorner.y, 160.0f);
    EXPECT_FLOAT_EQ(s.knob.minCorner.x, 10.0f);   // nothing moves across the track
    EXPECT_FLOAT_EQ(s.knob.maxCorner.x, 30.0f);
    input::endFrame();
    s.update();
    EXPECT_NEAR(s.value, 140.0 / 180.0 * 100.0, 1e-3);
    input::releaseAll();
}

TEST(SliderQuark, LongHoldOnTheTrackGlidesTowardTheCursor) {
    input::releaseAll();
    SliderQuark s(vec3(0.0f), vec3(1000.0f, 20.0f, 0.0f), 0.0, 100.0, 100.0, true);
    input::moveTo(10.0f, 10.0f);   // knob centre at 990: 980 pixels away
    input::leftDown();
    for (int i = 0; i < 100; ++i) {
        s.update();
        input::endFrame();
    }
    const float centre = (s.knob.minCorner.x + s.knob.maxCorner.x) / 2.0f;
    const float moved = (990.0f - centre) / 980.0f;
    EXPECT_NEAR(moved, 1.0 - std::pow(0.995, 100), 0.01);   // about 39 % of the way
    EXPECT_EQ(s.glideFrames, 100);
    // A release after a long hold does not jump.
    input::leftUp();
    const float before = s.knob.minCorner.x;
    s.update();
    EXPECT_FLOAT_EQ(s.knob.minCorner.x, before);
    EXPECT_EQ(s.glideFrames, 0);
    input::releaseAll();
}

// A disabled track keeps the flags of its last update (held, released); the slider must not act on them. Each
// case starts an action, disables the slider, then moves the cursor: the knob stays, the value with it, and the
// mouse is not claimed away from the slider. Enabled again with the button up, nothing moves either.
TEST(SliderQuark, DisabledSliderNeitherDragsNorJumpsNorGlides) {
    enum Start { dragKnob, shortClickOnTrack, holdOnTrack };
    struct Case {
        const char* what;
        Start start;
    };
    const Case cases[] = {
        {"a drag of the knob", dragKnob},
        {"a short click on the track, released", shortClickOnTrack},
        {"a glide toward a hold on the track", holdOnTrack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input::releaseAll();
        SliderQuark s(vec3(0.0f), vec3(1000.0f, 20.0f, 0.0f), 0.0, 100.0, 50.0, true);   // knob 490 to 510
        input::moveTo(c.start == dragKnob ? 500.0f : 100.0f, 10.0f);
        input::leftDown();
        s.update();
        input::endFrame();
        s.update();   // a held knob is dragged from this frame; a hold on the track glides
        input::endFrame();
        if (c.start == shortClickOnTrack) {
            input::leftUp();
            s.update();   // the jump under the cursor on release
            input::endFrame();
        }
        const float knobAt = s.knob.minCorner.x;
        double valueAt = 0.0;   // the value of the knob where it stands, read by the first disabled update

        s.track.disabled = true;
        for (int i = 0; i < 20; ++i) {
            // Steps over the knob small enough to keep a drag going, then away from the slider.
            if (i < 10) input::moveTo(knobAt + 10.0f + 4.0f * static_cast<float>(i + 1), 10.0f);
            else input::moveTo(300.0f, 300.0f);
            mouseOwner = nullptr;
            s.update();
            EXPECT_FLOAT_EQ(s.knob.minCorner.x, knobAt) << "frame " << i;
            EXPECT_EQ(s.glideFrames, 0) << "frame " << i;
            if (i == 0) valueAt = s.value;
            if (i >= 10) {
                EXPECT_EQ(mouseOwner, nullptr) << "frame " << i;
            }
            input::endFrame();
        }
        EXPECT_NEAR(s.value, valueAt, 1e-9);

        input::leftUp();
        input::endFrame();
        s.track.disabled = false;
        input::moveTo(150.0f, 10.0f);
        for (int i = 0; i < 3; ++i) {
            s.update();
            input::endFrame();
        }
        EXPECT_FLOAT_EQ(s.knob.minCorner.x, knobAt) << "enabled again";
        input::releaseAll();
    }
}

TEST(SliderQuark, HeldTrackShowsTheHeldColour) {
    input::releaseAll();
    SliderQuark s = horizontalSlider(50.0);
    s.setVec4(6, vec4(0.0f, 1.0f, 0.0f, 1.0f));
    Capture target;
    input::moveTo(30.0f, 10.0f);
    input::leftDown();
    s.update();
    s.draw();
    EXPECT_EQ(s.getVec4(0), vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(s.getVec4(1), vec4(1.1f, 1.1f, 1.1f, 1.1f));
    EXPECT_EQ(s.getVec4(2), vec4(0.075f, 0.075f, 0.075f, 0.0f));
    EXPECT_EQ(currentShader, standardShader);
    input::releaseAll();
}

TEST(SliderQuark, KnobIsDrawnWhereItsValuePutsIt) {
    input::releaseAll();
    struct Case {
        double value;
        int knobCentreX;
    };
    const Case cases[] = {{0.0, 125}, {50.0, 400}, {100.0, 675}};
    for (const Case& c : cases) {
        Capture target;
        SliderQuark s(vec3(100.0f, 100.0f, 0.0f), vec3(600.0f, 50.0f, 0.0f), 0.0, 100.0, c.value, true);
        s.setVec4(7, vec4(0.0f, 0.0f, 1.0f, 1.0f));   // track blue
        s.setVec4(3, vec4(1.0f, 0.0f, 0.0f, 1.0f));   // knob red
        s.draw();
        const vec4 knob = target.at(c.knobCentreX, 125);
        EXPECT_GT(knob.r, 0.6f) << c.value;
        EXPECT_LT(knob.b, 0.2f) << c.value;
        // Away from the knob the track shows, darkened by the track's colour multiplier and addend.
        const int away = c.value < 50.0 ? 600 : 200;
        EXPECT_TRUE(colourNear(target.at(away, 125), vec4(0.0f, 0.0f, 0.9f - 0.2f, 1.0f), 0.03f)) << c.value;
        EXPECT_TRUE(colourNear(target.at(c.knobCentreX, 95), vec4(0.0f, 0.0f, 0.0f, 1.0f))) << c.value;
    }
}

// A hold on the track glides the knob toward the cursor until the cursor is within 5 pixels of the knob's near
// edge. Gliding toward the near end the edge passes the cursor and the glide ends in that frame; toward the far
// end the edge stays some half knob short of the cursor, so the glide goes on while the knob centres on it.
TEST(SliderQuark, GlideEndsWhenTheCursorIsWithinFivePixelsOfTheNearEdge) {
    struct Case {
        const char* what;
        bool horizontal;
        double value;
        float cursor;   // along the axis; across it the cursor is on the track's middle
        bool ends;
    };
    const Case cases[] = {
        {"toward the near end", true, 100.0, 100.0f, true},
        {"toward the near end of a vertical slider", false, 100.0, 100.0f, true},
        {"toward the far end", true, 0.0, 900.0f, false},
    };
    constexpr int bound = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input::releaseAll();
        const vec3 size = c.horizontal ? vec3(1000.0f, 20.0f, 0.0f) : vec3(20.0f, 1000.0f, 0.0f);
        SliderQuark s(vec3(0.0f), size, 0.0, 100.0, c.value, c.horizontal);
        const int axis = c.horizontal ? 0 : 1;
        if (c.horizontal) input::moveTo(c.cursor, 10.0f);
        else input::moveTo(10.0f, c.cursor);
        auto edgeDistance = [&] { return std::fabs(c.cursor - s.knob.minCorner[axis]); };
        input::leftDown();
        int frame = 0;
        float before = edgeDistance();
        while (frame < bound) {
            before = edgeDistance();
            s.update();
            input::endFrame();
            ++frame;
            if (s.glideFrames == 0) break;
            ASSERT_EQ(s.glideFrames, frame);
        }
        if (c.ends) {
            ASSERT_LT(frame, bound) << "the glide never ended";
            EXPECT_GT(frame, 100) << "a glide of 0.5 % a frame takes its time";
            EXPECT_LT(edgeDistance(), 5.0f) << "ended in frame " << frame;
            EXPECT_GE(before, 5.0f) << "ended in frame " << frame;
        } else {
            EXPECT_EQ(s.glideFrames, bound);
            const float centre = (s.knob.minCorner[axis] + s.knob.maxCorner[axis]) / 2.0f;
            EXPECT_NEAR(centre, c.cursor, 1.0f);
        }
        input::releaseAll();
    }
}

// Style 3 draws both parts with the slider texture: the track with a multiplier of 1.8, the knob with its state's
// multiplier doubled in red, green and blue. A texture of known colour stands in for the shared one, so each part's
// colour is exact: texture x colour x multiplier + addend (track addend -0.2, knob addend by state).
TEST(SliderQuark, TexturedStyleScalesTrackAndKnobColours) {
    input::releaseAll();
    const GLuint shared = SliderQuark::texture;
    const GLuint known = solidTexture(vec4(0.25f, 0.5f, 1.0f, 1.0f));
    struct Case {
        const char* what;
        unsigned char style;
        bool held;
        vec3 track, knob;
    };
    // Track colour (1, 1, 0.5), knob colour (1, 0.8, 0.4).
    const Case cases[] = {
        {"textured", 3, false, vec3(0.25f, 0.7f, 0.7f), vec3(0.5f, 0.8f, 0.8f)},
        {"textured and held", 3, true, vec3(0.25f, 0.7f, 0.7f), vec3(0.625f, 0.955f, 0.955f)},
        {"flat", 2, false, vec3(0.7f, 0.7f, 0.25f), vec3(1.0f, 0.8f, 0.4f)},
        {"flat and held", 2, true, vec3(0.7f, 0.7f, 0.25f), vec3(1.0f, 0.955f, 0.515f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SliderQuark s(vec3(100.0f, 100.0f, 0.0f), vec3(600.0f, 50.0f, 0.0f), 0.0, 100.0, 0.0, true);
        SliderQuark::texture = known;
        s.style = c.style;
        s.setColours(vec4(1.0f, 0.8f, 0.4f, 1.0f));
        s.setVec4(7, vec4(1.0f, 1.0f, 0.5f, 1.0f));
        s.track.leftDown = c.held;
        Capture target;
        s.draw();
        EXPECT_TRUE(colourNear(target.at(500, 125), vec4(c.track, 1.0f))) << "track";
        EXPECT_TRUE(colourNear(target.at(125, 125), vec4(c.knob, 1.0f))) << "knob";
    }
    SliderQuark::texture = shared;
    glDeleteTextures(1, &known);
}

}  // namespace
