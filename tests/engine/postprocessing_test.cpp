// Post-processing tests: frames go through the real frame loop with the chain switched on or off, and the window is
// read back; plus the correction helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <string>
#include <vector>

#include "envelope.h"
#include "gltest.h"
#include "lumetra.h"

namespace post = lumetra::post;

namespace {

constexpr int W = 800, H = 800;   // the window, as startEngine opens it

// The engine starts once per test program; culling goes off as main switches it off.
class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        printMouseEvents = false;
        lumetra::test::startEngine();
        glDisable(GL_CULL_FACE);
    }
};
const auto* const engineEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

// The window as the frame left it, 8-bit RGB addressed from the bottom left; the composite of a frame that has
// ended waits in the back buffer for the next swap.
struct Picture {
    lumetra::test::Pixels pixels;
    glm::ivec3 at(int x, int y) const {
        const lumetra::test::Pixel p = pixels.at(x, y);
        return {p.r, p.g, p.b};
    }
};
Picture readWindow() {
    return {lumetra::test::readWindow()};
}

glm::ivec3 bytes(vec3 c) {
    return glm::ivec3(glm::round(glm::clamp(c, vec3(0.0f), vec3(1.0f)) * 255.0f));
}

int largestDifference(glm::ivec3 a, glm::ivec3 b) {
    glm::ivec3 d = glm::abs(a - b);
    return std::max(d.x, std::max(d.y, d.z));
}

// Rectangles of flat colour in window pixels (origin bottom left), drawn by scissored clears over the frame's own
// clear; records what the frame drew into and, when asked, reads the drawn picture back before the frame ends.
struct Rect {
    int x, y, w, h;
    vec3 colour;
};
class RectScene : public Envelope {
public:
    std::vector<Rect> rects;
    bool captureInDraw = false;
    bool leaveDepthTestOn = false;   // the draw ends with depth testing on
    bool leaveCullingOn = false;     // the draw ends with face culling on
    GLint drawFramebuffer = -1;
    Picture captured;

    void update() override {}
    void lateUpdate() override {}
    void draw() override {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
        glEnable(GL_SCISSOR_TEST);
        for (const Rect& r : rects) {
            glScissor(r.x, r.y, r.w, r.h);
            glClearColor(r.colour.r, r.colour.g, r.colour.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        if (captureInDraw) captured = readWindow();
        if (leaveDepthTestOn) glEnable(GL_DEPTH_TEST);
        if (leaveCullingOn) glEnable(GL_CULL_FACE);
    }
};

const glm::ivec3 background = bytes(vec3(0.0f, 0.0f, 0.01f));   // the frame's clear colour

// Fills a target of the chain with one colour.
void fillTarget(GLuint framebuffer, vec3 colour) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    const GLfloat c[4] = {colour.r, colour.g, colour.b, 1.0f};
    glClearBufferfv(GL_COLOR, 0, c);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

glm::ivec3 targetPixel(GLuint framebuffer, int x, int y) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    uint8_t p[3] = {0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return {p[0], p[1], p[2]};
}

// One whole frame of the loop; returns the number of triangles drawn during endFrame. The frame must print nothing
// but the "FPS: " line: no GL error and no incomplete target.
unsigned runFrame(RectScene& scene) {
    currentEnvelope = &scene;
    testing::internal::CaptureStdout();
    beginFrame();
    renderFrame();
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    endFrame();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint triangles = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &triangles);
    glDeleteQueries(1, &query);
    currentEnvelope = nullptr;
    for (const std::string& line : lumetra::test::lines(testing::internal::GetCapturedStdout()))
        if (line.rfind("FPS: ", 0) != 0) ADD_FAILURE() << "the frame printed: " << line;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    return triangles;
}

// Every setting that changes the picture at its neutral value; the bloom target black.
class PostProcessingTest : public ::testing::Test {
protected:
    void SetUp() override {
        post::vignette = 0.0f;
        post::bloomAmount = 0.0f;
        post::blurPasses = 10.0f;
        post::clipAt = 1.0f;
        post::gamma = 1.0f;
        post::rgbMult = vec4(1.0f);
        post::rgbAdd = vec4(0.0f);
        post::hsvMult = vec4(1.0f);
        post::hsvAdd = vec4(0.0f);
        post::vignetteColor = vec4(0.2f, 0.2f, 0.2f, 1.0f);
        post::hsvCorrections.clear();
        post::rgbCorrections.clear();
        fillTarget(bloomFramebuffer, vec3(0.0f));
        postProcessing = true;
    }
    void TearDown() override { postProcessing = false; }
};

// Sixteen flat colours in a 4 by 4 grid of 200-pixel cells, from black and white to mid tones.
RectScene colourGrid() {
    const vec3 colours[16] = {
        {0, 0, 0},          {1, 1, 1},          {1, 0, 0},          {0, 1, 0},
        {0, 0, 1},          {0.5f, 0.5f, 0.5f}, {0.2f, 0.4f, 0.8f}, {0.9f, 0.6f, 0.1f},
        {0.1f, 0.1f, 0.1f}, {0.3f, 0.7f, 0.5f}, {0.8f, 0.2f, 0.6f}, {1, 1, 0},
        {0, 1, 1},          {0.6f, 0.3f, 0.2f}, {0.45f, 0.45f, 0.9f}, {0.02f, 0.5f, 0.98f},
    };
    RectScene scene;
    for (int i = 0; i < 16; ++i) scene.rects.push_back({(i % 4) * 200, (i / 4) * 200, 200, 200, colours[i]});
    return scene;
}

TEST_F(PostProcessingTest, SwitchedOffNothingOfTheChainRunsAndTheFrameIsDrawnIntoTheWindow) {
    postProcessing = false;
    fillTarget(sceneFramebuffer, vec3(1.0f, 0.0f, 1.0f));   // a mark the resolve would overwrite
    RectScene scene = colourGrid();
    scene.captureInDraw = true;

    EXPECT_EQ(runFrame(scene), 0u) << "no pass may draw";
    EXPECT_EQ(scene.drawFramebuffer, 0) << "the frame goes straight into the window";
    EXPECT_EQ(targetPixel(sceneFramebuffer, 400, 400), glm::ivec3(255, 0, 255)) << "no resolve ran";
    for (const Rect& r : scene.rects)
        EXPECT_LE(largestDifference(scene.captured.at(r.x + 100, r.y + 100), bytes(r.colour)), 1);
}

TEST_F(PostProcessingTest, IdentitySettingsGiveTheSceneWithinOneStep) {
    RectScene reference = colourGrid();
    reference.captureInDraw = true;
    postProcessing = false;
    runFrame(reference);

    postProcessing = true;
    RectScene scene = colourGrid();
    EXPECT_EQ(runFrame(scene), 2u) << "resolve and composite only: one draw of the quad";
    EXPECT_EQ(scene.drawFramebuffer, static_cast<GLint>(multisampleFramebuffer));
    const Picture picture = readWindow();

    int worst = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) worst = std::max(worst, largestDifference(picture.at(x, y), reference.captured.at(x, y)));
    EXPECT_LE(worst, 1);
}

TEST_F(PostProcessingTest, CompositeAddsWhatTheBloomTargetHoldsEvenWithoutABloom) {
    fillTarget(bloomFramebuffer, vec3(40.0f / 255.0f));
    RectScene scene;
    scene.rects = {{0, 0, W, H, vec3(0.5f, 0.0f, 0.9f)}};
    runFrame(scene);
    EXPECT_LE(largestDifference(readWindow().at(400, 400), glm::ivec3(128 + 40, 40, 255)), 1);
}

// A white square on the left that blooms and a mid-grey square on the right, below clipAt, that does not.
RectScene spots() {
    RectScene scene;
    scene.rects = {{200, 380, 40, 40, vec3(1.0f)}, {560, 380, 40, 40, vec3(0.5f)}};
    return scene;
}

TEST_F(PostProcessingTest, BloomSpreadsLightAroundABrightSpot) {
    post::bloomAmount = 1.2f;
    RectScene scene = spots();
    runFrame(scene);
    const Picture picture = readWindow();

    EXPECT_EQ(picture.at(220, 400), glm::ivec3(255, 255, 255));
    for (int d : {3, 6}) {   // beside each edge of the white square
        EXPECT_GT(picture.at(200 - 1 - d, 400).x, 40) << d;
        EXPECT_GT(picture.at(240 + d, 400).x, 40) << d;
        EXPECT_GT(picture.at(220, 380 - 1 - d).x, 40) << d;
        EXPECT_GT(picture.at(220, 420 + d).x, 40) << d;
    }
    EXPECT_GT(picture.at(200 - 4, 400).x, picture.at(200 - 12, 400).x) << "the glow fades with the distance";
    EXPECT_LE(largestDifference(picture.at(220, 200), background), 1) << "far from the spot";
    EXPECT_LE(largestDifference(picture.at(580, 400), bytes(vec3(0.5f))), 1) << "below clipAt";
    EXPECT_LE(largestDifference(picture.at(560 - 4, 400), background), 1) << "below clipAt";
}

TEST_F(PostProcessingTest, BlurDrawsThePassCountRoundedUpInEachDirection) {
    struct Case {
        float passes;
        unsigned blurDraws;   // per direction
    };
    const Case cases[] = {{0.0f, 0}, {1.0f, 1}, {2.5f, 3}, {10.0f, 10}, {-1.0f, 0}};
    post::bloomAmount = 1.2f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passes);
        post::blurPasses = c.passes;
        RectScene scene = spots();
        EXPECT_EQ(runFrame(scene), 2u * (1 + 2 * c.blurDraws + 1)) << "clip, blur, composite";
        // Whatever the count, the last blur draw lands in the bloom target that the composite reads.
        const Picture picture = readWindow();
        if (c.blurDraws == 0) EXPECT_LE(largestDifference(picture.at(200 - 4, 400), background), 1);
        else EXPECT_GT(picture.at(200 - 2, 400).x, 20);
    }
}

TEST_F(PostProcessingTest, VignetteDarkensTheCornersAndLeavesTheCentre) {
    post::vignette = 0.5f;
    RectScene scene;
    scene.rects = {{0, 0, W, H, vec3(0.6f)}};
    runFrame(scene);
    const Picture picture = readWindow();

    const int centre = picture.at(400, 400).x, side = picture.at(0, 400).x;
    EXPECT_LE(std::abs(centre - 153), 1);
    EXPECT_LT(side, centre - 10);
    for (auto corner : {glm::ivec2(0, 0), glm::ivec2(W - 1, 0), glm::ivec2(0, H - 1), glm::ivec2(W - 1, H - 1)}) {
        // 0.6 times (1 - 0.5 * (1 - 0.2)) in the corners
        EXPECT_LE(std::abs(picture.at(corner.x, corner.y).x - 92), 2);
        EXPECT_LT(picture.at(corner.x, corner.y).x, side - 10);
    }
}

TEST_F(PostProcessingTest, CompositeFactorsAndGammaChangeTheColours) {
    post::rgbMult = vec4(0.5f, 1.0f, 1.0f, 1.0f);
    post::rgbAdd = vec4(0.0f, 0.2f, 0.0f, 0.0f);
    post::gamma = 2.0f;
    RectScene scene;
    scene.rects = {{0, 0, W, H, vec3(0.8f, 0.2f, 0.25f)}};
    runFrame(scene);
    EXPECT_LE(largestDifference(readWindow().at(400, 400), bytes(glm::sqrt(vec3(0.4f, 0.4f, 0.25f)))), 1);

    post::rgbMult = vec4(1.0f);
    post::rgbAdd = vec4(0.0f);
    post::gamma = 1.0f;
    post::hsvMult = vec4(1.0f, 0.0f, 1.0f, 1.0f);   // no saturation: grey at the value
    runFrame(scene);
    EXPECT_LE(largestDifference(readWindow().at(400, 400), bytes(vec3(0.8f))), 1);
}

mat4x3 everywhere(vec3 mult, vec3 add) {
    return colorCorrection(vec3(0.0f), vec3(1.0f), mult, add);
}

TEST_F(PostProcessingTest, CorrectionsChangeColoursAsTheySay) {
    struct Case {
        const char* what;
        std::vector<mat4x3> hsv, rgb;
        vec3 left, right;                  // the scene's two halves
        vec3 expectLeft, expectRight;
    };
    std::vector<mat4x3> fortyCorrections(40, everywhere(vec3(1.0f), vec3(0.0f)));
    fortyCorrections[31] = everywhere(vec3(1.0f), vec3(0.1f));
    for (int i = 32; i < 40; ++i) fortyCorrections[i] = everywhere(vec3(1.0f), vec3(0.5f));
    const Case cases[] = {
        {"RGB: column 2 multiplies, column 3 adds, the result is kept in 0..1",
         {}, {everywhere(vec3(2.0f, 1.0f, 0.5f), vec3(0.0f, 0.2f, 0.0f))},
         {0.2f, 0.4f, 0.8f}, {0.6f, 0.1f, 0.2f}, {0.4f, 0.6f, 0.4f}, {1.0f, 0.3f, 0.1f}},
        {"HSV: saturation times 0 leaves the grey of the value",
         {everywhere(vec3(1.0f, 0.0f, 1.0f), vec3(0.0f))}, {},
         {0.2f, 0.4f, 0.8f}, {1.0f, 0.0f, 0.0f}, {0.8f, 0.8f, 0.8f}, {1.0f, 1.0f, 1.0f}},
        {"HSV: a third added to the hue turns red green and blue red",
         {everywhere(vec3(1.0f), vec3(1.0f / 3.0f, 0.0f, 0.0f))}, {},
         {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {"columns 0 and 1 select the blue hues only",
         {colorCorrection(vec3(0.55f, 0.0f, 0.0f), vec3(0.75f, 1.0f, 1.0f), vec3(1.0f, 1.0f, 0.5f), vec3(0.0f))}, {},
         {0.2f, 0.3f, 0.8f}, {0.8f, 0.2f, 0.2f}, {0.1f, 0.15f, 0.4f}, {0.8f, 0.2f, 0.2f}},
        {"a lower bound above the upper one wraps the hue range across red",
         {colorCorrection(vec3(0.9f, 0.0f, 0.0f), vec3(0.1f, 1.0f, 1.0f), vec3(1.0f, 1.0f, 0.5f), vec3(0.0f))}, {},
         {0.8f, 0.2f, 0.2f}, {0.2f, 0.8f, 0.2f}, {0.4f, 0.1f, 0.1f}, {0.2f, 0.8f, 0.2f}},
        {"a range selects by the colour the earlier corrections left",
         {}, {everywhere(vec3(1.0f), vec3(0.3f)),
              colorCorrection(vec3(0.6f, 0.0f, 0.0f), vec3(1.0f), vec3(0.0f, 1.0f, 1.0f), vec3(0.0f))},
         {0.4f, 0.4f, 0.4f}, {0.2f, 0.2f, 0.2f}, {0.0f, 0.7f, 0.7f}, {0.5f, 0.5f, 0.5f}},
        {"corrections apply in list order",
         {}, {everywhere(vec3(1.0f), vec3(0.1f)), everywhere(vec3(2.0f), vec3(0.0f))},
         {0.2f, 0.2f, 0.2f}, {0.0f, 0.0f, 0.0f}, {0.6f, 0.6f, 0.6f}, {0.2f, 0.2f, 0.2f}},
        {"of 40 corrections the first 32 apply",
         {}, fortyCorrections,
         {0.2f, 0.2f, 0.2f}, {0.5f, 0.5f, 0.5f}, {0.3f, 0.3f, 0.3f}, {0.6f, 0.6f, 0.6f}},
        {"the RGB list follows the HSV list",
         {everywhere(vec3(1.0f, 0.0f, 1.0f), vec3(0.0f))}, {everywhere(vec3(1.0f, 0.0f, 0.5f), vec3(0.0f))},
         {0.2f, 0.4f, 0.8f}, {0.0f, 0.5f, 0.0f}, {0.8f, 0.0f, 0.4f}, {0.5f, 0.0f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        post::hsvCorrections = c.hsv;
        post::rgbCorrections = c.rgb;
        RectScene scene;
        scene.rects = {{0, 0, W / 2, H, c.left}, {W / 2, 0, W / 2, H, c.right}};
        runFrame(scene);
        const Picture picture = readWindow();
        EXPECT_LE(largestDifference(picture.at(200, 400), bytes(c.expectLeft)), 1);
        EXPECT_LE(largestDifference(picture.at(600, 400), bytes(c.expectRight)), 1);
    }
}

// The bloom is clipped from the scene as the colour corrections left it: a grey square brightened to white blooms,
// a white one darkened to grey does not.
TEST_F(PostProcessingTest, BloomIsTakenFromTheCorrectedScene) {
    struct Case {
        const char* what;
        std::vector<mat4x3> hsv, rgb;
        vec3 square;
        vec3 corrected;   // the square's colour after the corrections
        bool blooms;
    };
    const Case cases[] = {
        {"grey doubled to white", {}, {everywhere(vec3(2.0f), vec3(0.0f))}, vec3(0.5f), vec3(1.0f), true},
        {"white at half its value",
         {everywhere(vec3(1.0f, 1.0f, 0.5f), vec3(0.0f))}, {}, vec3(1.0f), vec3(0.5f), false},
    };
    post::bloomAmount = 1.2f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        post::hsvCorrections = c.hsv;
        post::rgbCorrections = c.rgb;
        fillTarget(bloomFramebuffer, vec3(0.0f));
        RectScene scene;
        scene.rects = {{200, 380, 40, 40, c.square}};
        runFrame(scene);
        const Picture picture = readWindow();
        EXPECT_LE(largestDifference(picture.at(220, 400), bytes(c.corrected)), 1);
        for (int d : {3, 6}) {   // beside the square's left edge
            if (c.blooms) EXPECT_GT(picture.at(200 - 1 - d, 400).x, 40) << d;
            else EXPECT_LE(picture.at(200 - 1 - d, 400).x, 1) << d;
        }
    }
}

TEST_F(PostProcessingTest, FortyCorrectionsSendThirtyTwoMatricesAndLength32) {
    for (int i = 0; i < 40; ++i) post::rgbCorrections.push_back(everywhere(vec3(1.0f), vec3(0.001f * i)));
    RectScene scene = colourGrid();
    runFrame(scene);

    const GLuint program = colorCorrectionShader;
    GLint length = 0;
    glGetUniformiv(program, glGetUniformLocation(program, "length"), &length);
    EXPECT_EQ(length, 32);
    GLfloat last[12] = {};
    glGetUniformfv(program, glGetUniformLocation(program, "corrections[31]"), last);
    EXPECT_FLOAT_EQ(last[9], 0.031f) << "column 3 of entry 31";
    EXPECT_EQ(glGetUniformLocation(program, "corrections[32]"), -1) << "the shader holds 32";
}

TEST_F(PostProcessingTest, ResizeRespecifiesEveryTargetAndKeepsThemComplete) {
    struct Case {
        int width, height;
        glm::ivec2 expect;
    };
    const Case cases[] = {{320, 200, {320, 200}}, {0, 0, {1, 1}}, {W, H, {W, H}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " by " << c.height);
        resizePostBuffers(c.width, c.height);
        EXPECT_EQ(textureSize(sceneTexture, GL_TEXTURE_2D), c.expect);
        EXPECT_EQ(textureSize(bloomTexture, GL_TEXTURE_2D), c.expect);
        EXPECT_EQ(textureSize(swapTexture, GL_TEXTURE_2D), c.expect);
        EXPECT_EQ(textureSize(multisampleTexture, GL_TEXTURE_2D_MULTISAMPLE), c.expect);
        GLint rw = 0, rh = 0;
        glBindRenderbuffer(GL_RENDERBUFFER, multisampleRenderbuffer);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &rw);
        glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &rh);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        EXPECT_EQ(glm::ivec2(rw, rh), c.expect);
        for (GLuint fb : {multisampleFramebuffer, sceneFramebuffer, bloomFramebuffer, swapFramebuffer}) {
            glBindFramebuffer(GL_FRAMEBUFFER, fb);
            EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE)) << fb;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        EXPECT_EQ(targetPixel(bloomFramebuffer, 0, 0), glm::ivec3(0)) << "the new bloom image starts black";
    }
    // Back at the window's size a frame passes through the chain again.
    RectScene scene = colourGrid();
    runFrame(scene);
    EXPECT_LE(largestDifference(readWindow().at(700, 700), bytes(vec3(0.02f, 0.5f, 0.98f))), 1);
}

TEST_F(PostProcessingTest, FramebufferSizeEventsResizeTheTargetsOnlyWhileSwitchedOn) {
    postProcessing = false;
    onFramebufferSize(nullptr, 320, 200);
    EXPECT_EQ(textureSize(sceneTexture, GL_TEXTURE_2D), glm::ivec2(W, H)) << "switched off: the targets stay";
    postProcessing = true;
    onFramebufferSize(nullptr, 320, 200);
    EXPECT_EQ(glm::ivec2(screenWidth, screenHeight), glm::ivec2(320, 200));
    EXPECT_EQ(textureSize(sceneTexture, GL_TEXTURE_2D), glm::ivec2(320, 200));
    EXPECT_EQ(textureSize(multisampleTexture, GL_TEXTURE_2D_MULTISAMPLE), glm::ivec2(320, 200));
    onFramebufferSize(nullptr, W, H);
    EXPECT_EQ(textureSize(bloomTexture, GL_TEXTURE_2D), glm::ivec2(W, H));
}

// The screen quad is wound clockwise and the window's depth buffer is never cleared while the chain runs: a scene
// that leaves depth testing or culling on, either alone or both, must still see its composite, frame after frame,
// and get back exactly what it left on.
TEST_F(PostProcessingTest, CompositeIgnoresDepthTestAndCullingLeftOnByTheScene) {
    const struct {
        bool depthTest, culling;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("depth test ") + (c.depthTest ? "on" : "off") + ", culling " +
                     (c.culling ? "on" : "off"));
        RectScene scene = colourGrid();
        scene.leaveDepthTestOn = c.depthTest;
        scene.leaveCullingOn = c.culling;
        for (int frame = 0; frame < 3; ++frame) {
            SCOPED_TRACE(frame);
            scene.rects[5].colour = vec3(0.25f * frame);
            runFrame(scene);
            EXPECT_LE(largestDifference(readWindow().at(300, 300), bytes(vec3(0.25f * frame))), 1);
            EXPECT_EQ(bool(glIsEnabled(GL_DEPTH_TEST)), c.depthTest);
            EXPECT_EQ(bool(glIsEnabled(GL_CULL_FACE)), c.culling);
        }
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }
}

// What the chain held at each buffer swap while a test watches: the centre of the resolved scene. The chain's own
// targets are read, not the window, whose buffers the display may drop while other windows come and go on it.
bool watchingSwaps = false;
std::vector<glm::ivec3> resolvedAtSwap;

// While a test watches the end of a frame: its buffer swap and the pass's resolve, each noted with whether the draw
// state then held its defaults or what the scene left in it.
std::vector<std::string>* endFrameSteps = nullptr;
void noteEndFrameStep(const char* step) {
    const bool atDefaults =
        colMult == defaultColMult && ui == defaultUi && textureUniforms == defaultTextureUniforms;
    endFrameSteps->push_back(std::string(step) + (atDefaults ? " with the default draw state" : " with the scene's"));
}

PFNGLBLITFRAMEBUFFERPROC realBlit = nullptr;
void GLAD_API_PTR notingBlit(GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1, GLint dy1,
                             GLbitfield mask, GLenum filter) {
    if (endFrameSteps != nullptr) noteEndFrameStep("resolve");
    realBlit(sx0, sy0, sx1, sy1, dx0, dy0, dx1, dy1, mask, filter);
}

}  // namespace

// The engine's buffer swap reaches this definition before GLFW's own (a program's definition comes first), which
// notes the chain's state and then swaps as GLFW does.
extern "C" void glfwSwapBuffers(GLFWwindow* w) {
    static const auto swap = reinterpret_cast<void (*)(GLFWwindow*)>(dlsym(RTLD_NEXT, "glfwSwapBuffers"));
    if (watchingSwaps) resolvedAtSwap.push_back(targetPixel(sceneFramebuffer, W / 2, H / 2));
    if (endFrameSteps != nullptr) noteEndFrameStep("swap");
    swap(w);
}

namespace {

// The pass runs at the end of its frame after the swap: at each swap the chain still holds the previous frame, whose
// composite that swap shows, and the frame's own composite waits in the back buffer for the next swap.
TEST_F(PostProcessingTest, AFramesPassRunsAfterItsSwapSoTheNextSwapShowsIt) {
    const vec3 colours[] = {{0.8f, 0.1f, 0.1f}, {0.1f, 0.7f, 0.2f}, {0.2f, 0.3f, 0.9f}};
    resolvedAtSwap.clear();
    watchingSwaps = true;
    for (const vec3& colour : colours) {
        RectScene scene;
        scene.rects = {{0, 0, W, H, colour}};
        runFrame(scene);
    }
    watchingSwaps = false;
    ASSERT_EQ(resolvedAtSwap.size(), std::size(colours));
    for (size_t i = 1; i < std::size(colours); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(largestDifference(resolvedAtSwap[i], bytes(colours[i - 1])), 1) << "frame i swaps frame i - 1";
    }
    EXPECT_LE(largestDifference(readWindow().at(W / 2, H / 2), bytes(colours[2])), 1) << "the last one waits";
}

// The end of a frame swaps with the frame's draw state, resets it, and only then runs the pass: a scene that leaves
// a colour multiplier, ui mode and an extra texture in the state hands none of them to the pass.
TEST_F(PostProcessingTest, EndFrameResetsTheDrawStateBetweenTheSwapAndThePass) {
    struct LeavingScene : RectScene {
        void draw() override {
            RectScene::draw();
            colMult = vec4(0.25f, 0.5f, 0.75f, 1.0f);
            ui = !defaultUi;
            textureUniforms["left by the scene"] = 1;
        }
    };
    LeavingScene scene;
    scene.rects = {{0, 0, W, H, vec3(0.3f)}};
    std::vector<std::string> steps;
    realBlit = glad_glBlitFramebuffer;
    glad_glBlitFramebuffer = notingBlit;
    endFrameSteps = &steps;
    runFrame(scene);
    endFrameSteps = nullptr;
    glad_glBlitFramebuffer = realBlit;

    const std::vector<std::string> expected = {"swap with the scene's", "resolve with the default draw state"};
    EXPECT_EQ(steps, expected);
    EXPECT_LE(largestDifference(readWindow().at(400, 400), bytes(vec3(0.3f))), 1);
}

TEST_F(PostProcessingTest, StartUpBuildsCompleteTargetsAndLinkedShaders) {
    for (const std::string& line : lumetra::test::startupLines()) {
        EXPECT_EQ(line.find("not complete"), std::string::npos) << line;
        EXPECT_EQ(line.find("Failed to compile"), std::string::npos) << line;
    }
    for (GLuint fb : {multisampleFramebuffer, sceneFramebuffer, bloomFramebuffer, swapFramebuffer}) {
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE)) << fb;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    for (GLuint program : {postShader, colorCorrectionShader, blurShader, bloomClipShader}) {
        ASSERT_NE(program, 0u);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << program;
    }
}

TEST(CorrectionHelpers, ColorCorrectionTakesTheFourColumnsInOrder) {
    const mat4x3 c = colorCorrection(vec3(1, 2, 3), vec3(4, 5, 6), vec3(7, 8, 9), vec3(10, 11, 12));
    EXPECT_EQ(c[0], vec3(1, 2, 3));
    EXPECT_EQ(c[1], vec3(4, 5, 6));
    EXPECT_EQ(c[2], vec3(7, 8, 9));
    EXPECT_EQ(c[3], vec3(10, 11, 12));
}

TEST(CorrectionHelpers, SetAndAdjustChangeColumnsTwoAndThree) {
    struct Case {
        const char* what;
        void (*apply)(mat4x3&, float, float, bool);
        bool thirdOnly;
        vec3 column2, column3;
    };
    const Case cases[] = {
        {"set, third only", setCorrection, true, {2, 3, 9}, {5, 6, 1}},
        {"adjust, third only", adjustCorrection, true, {2, 3, 36}, {5, 6, 8}},
        {"set, all three", setCorrection, false, {9, 9, 9}, {1, 1, 1}},
        {"adjust, all three", adjustCorrection, false, {18, 27, 36}, {6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mat4x3 m = colorCorrection(vec3(0.1f), vec3(0.9f), vec3(2, 3, 4), vec3(5, 6, 7));
        c.apply(m, 1.0f, 9.0f, c.thirdOnly);
        EXPECT_EQ(m[2], c.column2);
        EXPECT_EQ(m[3], c.column3);
        EXPECT_EQ(m[0], vec3(0.1f)) << "columns 0 and 1 are left alone";
        EXPECT_EQ(m[1], vec3(0.9f));
    }
}

}  // namespace
