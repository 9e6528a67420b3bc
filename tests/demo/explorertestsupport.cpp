// Test support for the explorer: engine start, scene reset and construction, fixed-time frames, input through the
// input globals, and the window's pixels read back (and saved as PNG screenshots on request).
#include "explorertestsupport.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdlib>

void ExplorerEnvironment::SetUp() {
    printMouseEvents = false;
    initEngine("Lumetra", 800, 800);
    glDisable(GL_CULL_FACE);
    loadShader("res/shaders/planet.shader");
    defaultTextureUniforms["planet"] = loadTexture("res/textures/Vector Testing/Ball.png", GL_LINEAR, GL_REPEAT);
    loadFont("res/fonts/Arial.ttf", "arial", 48, 255);
    postProcessing = false;
}

void ExplorerTest::SetUp() {
    planets.clear();
    selectedPlanet = -1;
    moveVelocity = vec3(0.0f);
    lookOffset = vec2(0.0f);
    iconAnim = 1.0f;
    iconDir = -1.0f;
    infoAnim = 1.0f;
    barAnim = 0.0f;
    arriving = false;
    camera = Camera(vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 1.0f, 0.0f), -90.0f, 0.0f);
    releaseCursor();
    for (int b = 0; b < 3; ++b) mouseHeld[b] = mousePressed[b] = mouseReleased[b] = false;
    keys.assign(keys.size(), false);
    cursorPos = lastCursorPos = vec2(400.0f, 400.0f);
    smoothScroll = dvec2(0.0);
    mouseOwner = nullptr;
    resetDrawState();
    title = std::make_unique<Title>();
    currentEnvelope = title.get();
}

void ExplorerTest::TearDown() {
    currentEnvelope = nullptr;
    title.reset();
    releaseCursor();
}

void ExplorerTest::frame(float dt) {
    deltaTime = dt;
    frameRate = 1.0f / dt;
    runKeyHoldActions();
    mouseOwner = nullptr;
    glViewport(0, 0, screenWidth, screenHeight);
    glClearColor(0.0f, 0.0f, 0.01f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    title->update();
    title->lateUpdate();
    glDisable(GL_DEPTH_TEST);
    title->draw();
    resetMouseFrameState();
    resetDrawState();
}

void ExplorerTest::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) frame(dt);
}

void ExplorerTest::click(float x, float y) {
    cursorPos = lastCursorPos = vec2(x, y);
    mousePressed[0] = true;
    mouseHeld[0] = true;
    frame();
    mouseHeld[0] = false;
    mouseReleased[0] = true;
}

void ExplorerTest::moveCursor(float x, float y) { cursorPos = lastCursorPos = vec2(x, y); }

int ExplorerTest::indexOf(const std::string& name) const {
    for (size_t i = 0; i < planets.size(); ++i)
        if (planets[i].name == name) return static_cast<int>(i);
    return -1;
}

bool ExplorerTest::screenPosition(const std::string& name, vec2& pixel) const {
    const int i = indexOf(name);
    if (i < 0) return false;
    ui = false;
    parentMatrix = transform(vec3(0.0f), vec3(1e-5f), vec3(0.0f), mat4(1.0f));
    modelMatrix = transform(vec3(planets[i].position), vec3(1.0f), vec3(0.0f), mat4(1.0f));
    const vec4 c = projectPoint(vec4(0.0f, 0.0f, 0.0f, 1.0f));
    resetDrawState();
    if (c.w <= 0) return false;
    pixel = vec2((c.x / c.w + 1) * screenWidth / 2, (1 - c.y / c.w) * screenHeight / 2);
    return true;
}

std::vector<unsigned char> ExplorerTest::readWindow() const {
    const int w = screenWidth, h = screenHeight;
    std::vector<unsigned char> bottomUp(static_cast<size_t>(w) * h * 3);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    for (int y = 0; y < h; ++y)
        std::copy_n(&bottomUp[static_cast<size_t>(h - 1 - y) * w * 3], w * 3, &topDown[static_cast<size_t>(y) * w * 3]);
    return topDown;
}

vec4 ExplorerTest::pixelAt(const std::vector<unsigned char>& image, int x, int y) const {
    const unsigned char* p = &image[(static_cast<size_t>(y) * screenWidth + x) * 3];
    return vec4(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f);
}

void ExplorerTest::screenshot(const std::string& name) const {
    const char* dir = std::getenv("LUMETRA_SCREENSHOT_DIR");
    if (dir == nullptr) return;
    const std::vector<unsigned char> image = readWindow();
    const std::string path = std::string(dir) + "/" + name + ".png";
    stbi_write_png(path.c_str(), screenWidth, screenHeight, 3, image.data(), screenWidth * 3);
}

void ExplorerTest::expectBodyColours(const std::vector<BodyColour>& bodies) const {
    const std::vector<unsigned char> image = readWindow();
    for (const BodyColour& e : bodies) {
        vec2 p;
        ASSERT_TRUE(screenPosition(e.name, p)) << e.name << " behind the camera";
        ASSERT_TRUE(p.x >= 0 && p.x < screenWidth && p.y >= 0 && p.y < screenHeight) << e.name << " out of view";
        const vec4 c = pixelAt(image, static_cast<int>(p.x), static_cast<int>(p.y));
        EXPECT_NEAR(c.r, e.colour.r, 0.15f) << e.name;
        EXPECT_NEAR(c.g, e.colour.g, 0.15f) << e.name;
        EXPECT_NEAR(c.b, e.colour.b, 0.15f) << e.name;
    }
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new ExplorerEnvironment);
    return RUN_ALL_TESTS();
}
