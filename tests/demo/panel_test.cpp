// Tests of the information panel in a window shorter than the panel and the bars: the bottom row stays visible
// over the open panel and takes its clicks. The window is resized through GLFW and put back after each test.
#include "explorertestsupport.h"

#include <chrono>

// An 800 by 690 window, in which the open panel (y = 85 to 725) reaches over the bottom row (y = 630 to 680).
class ShortWindowTest : public ExplorerTest {
protected:
    void SetUp() override {
        ExplorerTest::SetUp();
        ASSERT_TRUE(resizeWindow(800, 690)) << "the window is still " << screenWidth << " by " << screenHeight;
    }

    void TearDown() override {
        EXPECT_TRUE(resizeWindow(800, 800)) << "the window was not put back";
        ExplorerTest::TearDown();
    }

    // Asks for the window size and runs frames until the framebuffer has it, for at most two minutes.
    bool resizeWindow(int width, int height) {
        glfwSetWindowSize(window, width, height);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (screenWidth != width || screenHeight != height) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
        }
        return true;
    }

    // Lets the start's slide close with the bars held out by the cursor near the bottom edge, reads back the bottom
    // row as it shows without the panel, clicks the information button where it then rests, and runs frames until
    // the slide is open. Returns the image read before the panel opened.
    std::vector<unsigned char> openPanel() {
        moveCursor(150, screenHeight - 110.0f);   // near the bottom edge, over no control
        for (int n = 0; n < 600 && (infoAnim > 0 || barAnim < 1); ++n) frame();
        EXPECT_EQ(infoAnim, 0.0f);
        const std::vector<unsigned char> closed = readNextFrame();
        click(infoButton.position.x, infoButton.position.y);
        frame();
        EXPECT_TRUE(infoButton.pressed) << "the information button took the click";
        for (int n = 0; n < 600 && infoAnim < 1; ++n) frame();
        EXPECT_EQ(infoAnim, 1.0f);
        moveCursor(150, screenHeight - 110.0f);
        frame();
        return closed;
    }

    // The left button held down over the Simulate button for half a second, then released.
    void holdClickOnSimulate() {
        moveCursor(simulateButton.position.x, simulateButton.position.y);
        pressMouse(GLFW_MOUSE_BUTTON_LEFT);
        frames(30);
        releaseMouse(GLFW_MOUSE_BUTTON_LEFT);
        frame();
    }

    // Mean difference per channel between two images over the rectangle from (x0, y0) to (x1, y1).
    float meanDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int x0, int y0,
                         int x1, int y1) const {
        float sum = 0;
        int n = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const vec4 d = glm::abs(pixelAt(a, x, y) - pixelAt(b, x, y));
                sum += d.r + d.g + d.b;
                n += 3;
            }
        }
        return sum / n;
    }
};

TEST_F(ShortWindowTest, OpenPanelLeavesTheBottomRowVisible) {
    const std::vector<unsigned char> closed = openPanel();
    const std::vector<unsigned char> open = readNextFrame();
    screenshot("panel_short_window");
    // The open panel spans x = 10 to 410 and y = 85 to 725: over the Simulate button and the slider's left part.
    ASSERT_LT(infoPage.position.x - infoPage.scale.x, simulateButton.position.x - simulateButton.scale.x + 1);
    ASSERT_GT(infoPage.position.y + infoPage.scale.y, speedSlider.position.y + speedSlider.scale.y);
    // Inside their rounded ends, the Simulate button (x 10 to 110, y 630 to 680) and the slider (from x 220) look
    // as they did before the panel opened.
    EXPECT_LT(meanDifference(closed, open, 25, 635, 95, 675), 0.02f) << "the Simulate button";
    EXPECT_LT(meanDifference(closed, open, 250, 635, 400, 675), 0.02f) << "the slider";
}

TEST_F(ShortWindowTest, HeldClickOnSimulateUnderThePanelTogglesTheSimulation) {
    openPanel();
    ASSERT_FALSE(simulateButton.pressed);
    ASSERT_LT(infoPage.position.x - infoPage.scale.x, simulateButton.position.x);
    ASSERT_GT(infoPage.position.y + infoPage.scale.y, simulateButton.position.y) << "the panel lies over the button";
    const dvec3 earthBefore = planets[indexOf("Earth")].position;

    holdClickOnSimulate();
    EXPECT_TRUE(simulateButton.pressed) << "the held click reached the button";
    EXPECT_GT(glm::distance(planets[indexOf("Earth")].position, earthBefore), 0.0) << "the bodies move";

    holdClickOnSimulate();
    EXPECT_FALSE(simulateButton.pressed) << "a second held click stops the simulation";
    const dvec3 earthStopped = planets[indexOf("Earth")].position;
    frames(5);
    EXPECT_EQ(planets[indexOf("Earth")].position, earthStopped);
}
