// Test support for the explorer: engine start, scene reset and construction, real frames on a set timer, input
// through the registered GLFW callbacks, and the window's pixels read back (and saved as PNG screenshots on request).
#include "explorertestsupport.h"

#include "explorerstart.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cmath>
#include <cstdlib>

namespace {

// The callback the engine registered with GLFW, the one the event poll calls: asked from GLFW itself, so that
// injected input takes the path of a real event.
template <typename Callback>
Callback registered(Callback (*set)(GLFWwindow*, Callback)) {
    const Callback callback = set(window, nullptr);
    set(window, callback);
    return callback;
}

// The back buffer as renderFrame left it, row 0 at the top; RGB bytes. Read before endFrame swaps it away.
std::vector<unsigned char> readBackBuffer() {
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

}  // namespace

void ExplorerEnvironment::SetUp() {
    printMouseEvents = false;
    startExplorerEngine();
    // The real pointer rests at the window's centre, so that the event poll of the real frames brings no cursor
    // events of its own; the tests move the cursor through the callback.
    glfwSetCursorPos(window, 400, 400);
    glfwPollEvents();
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

void ExplorerTest::beginAndRender(float dt) {
    // The frame clock takes glfwGetTime as a float: the smallest float time at least dt after the last frame start.
    float next = currentFrame + dt;
    while (next - currentFrame < dt) next = std::nextafter(next, 2 * next + 1);
    glfwSetTime(next);
    beginFrame();
    renderFrame();
}

void ExplorerTest::frame(float dt) {
    beginAndRender(dt);
    endFrame();
}

std::vector<unsigned char> ExplorerTest::readNextFrame(float dt) {
    beginAndRender(dt);
    lastImage = readBackBuffer();
    endFrame();
    return lastImage;
}

void ExplorerTest::frames(int n, float dt) {
    for (int i = 0; i < n; ++i) frame(dt);
}

void ExplorerTest::moveCursor(float x, float y) { registered(glfwSetCursorPosCallback)(window, x, y); }
void ExplorerTest::pressMouse(int button) { registered(glfwSetMouseButtonCallback)(window, button, GLFW_PRESS, 0); }
void ExplorerTest::releaseMouse(int button) {
    registered(glfwSetMouseButtonCallback)(window, button, GLFW_RELEASE, 0);
}
void ExplorerTest::pressKey(int key) {
    registered(glfwSetKeyCallback)(window, key, glfwGetKeyScancode(key), GLFW_PRESS, 0);
}
void ExplorerTest::releaseKey(int key) {
    registered(glfwSetKeyCallback)(window, key, glfwGetKeyScancode(key), GLFW_RELEASE, 0);
}
void ExplorerTest::scrollWheel(double dy) { registered(glfwSetScrollCallback)(window, 0.0, dy); }
void ExplorerTest::resizeFramebuffer(int width, int height) {
    registered(glfwSetFramebufferSizeCallback)(window, width, height);
}

void ExplorerTest::click(float x, float y) {
    moveCursor(x, y);
    pressMouse(GLFW_MOUSE_BUTTON_LEFT);
    frame();
    releaseMouse(GLFW_MOUSE_BUTTON_LEFT);
}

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
    cameraRelative = true;   // the body's place as its drawing takes it
    modelMatrix = transform(planets[i].kmFromEye(), vec3(1.0f), vec3(0.0f), mat4(1.0f));
    const vec4 c = projectPoint(vec4(0.0f, 0.0f, 0.0f, 1.0f));
    resetDrawState();
    if (c.w <= 0) return false;
    pixel = vec2((c.x / c.w + 1) * screenWidth / 2, (1 - c.y / c.w) * screenHeight / 2);
    return true;
}

vec4 ExplorerTest::pixelAt(const std::vector<unsigned char>& image, int x, int y) const {
    const unsigned char* p = &image[(static_cast<size_t>(y) * screenWidth + x) * 3];
    return vec4(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f);
}

void ExplorerTest::screenshot(const std::string& name) const {
    const char* dir = std::getenv("LUMETRA_SCREENSHOT_DIR");
    if (dir == nullptr) return;
    const std::vector<unsigned char>& image = lastImage;
    const std::string path = std::string(dir) + "/" + name + ".png";
    stbi_write_png(path.c_str(), screenWidth, screenHeight, 3, image.data(), screenWidth * 3);
}

void ExplorerTest::expectBodyColours(const std::vector<BodyColour>& bodies) {
    const std::vector<unsigned char> image = readNextFrame();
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
