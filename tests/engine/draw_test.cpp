// Drawing through the draw state, read back as pixels: coloured, textured and glyph quads, the colour and texture
// modifiers, the alpha test, default index counts, text, and one whole frame of the frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "envelope.h"
#include "gltest.h"
#include "scratchfolder.h"
#include "lumetra.h"

namespace {

using lumetra::test::Pixel;
using lumetra::test::Pixels;
using lumetra::test::Target;

const Pixel clear{0, 0, 0, 0};

// Keeps a picture for a person to look at: <name>.png in LUMETRA_SCREENSHOT_DIR when that variable is set.
void screenshot(const std::string& name, const Pixels& pixels) {
    if (const char* dir = std::getenv("LUMETRA_SCREENSHOT_DIR"))
        lumetra::test::savePng(std::string(dir) + "/" + name + ".png", pixels);
}

struct DrawTest : testing::Test {
    static void SetUpTestSuite() { lumetra::test::startEngine(); }
    void SetUp() override {
        resetDrawState();
        glDisable(GL_DEPTH_TEST);
        target = lumetra::test::makeTarget(64, 64);
        ui = true;
    }
    void TearDown() override {
        resetDrawState();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.texture);
    }
    // Draws the quad over the rectangle (window-pixel style: x from the left, y from the top) of the target.
    void drawRect(float x, float y, float w, float h, GLuint texture, vec4 colour) {
        target.bind();
        modelMatrix = rectTransform(x, y, w, h, vec3(0.0f), mat4(1.0f));
        draw(texture, colour, 0.0f, 0);
    }
    Target target;
};

TEST_F(DrawTest, StartUpLeavesTheGlStateAndPrintsNoFailure) {
    EXPECT_TRUE(isEngineInitialized());
    const lumetra::test::StartState& s = lumetra::test::stateAfterStart();
    EXPECT_TRUE(s.depthTest);
    EXPECT_TRUE(s.cullFace);
    EXPECT_EQ(s.cullFaceMode, GL_BACK);
    EXPECT_TRUE(s.blend);
    EXPECT_TRUE(s.multisample);
    EXPECT_EQ(s.blendSrcRgb, GL_SRC_ALPHA);
    EXPECT_EQ(s.blendDstRgb, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(s.blendSrcAlpha, GL_SRC_ALPHA) << "the separate alpha factors come only with the first padded glyph";
    for (const std::string& line : lumetra::test::startupLines()) {
        EXPECT_EQ(line.find("Failed"), std::string::npos) << line;
        EXPECT_EQ(line.find(" | "), std::string::npos) << "GL error at start-up: " << line;
    }
    EXPECT_EQ(currentShader, standardShader);
    EXPECT_EQ(currentVao, quadVao);
    EXPECT_NE(multTexture, 0u);
}

TEST_F(DrawTest, EveryBuiltInProgramLinks) {
    const GLuint programs[] = {textShader, postShader, standardShader, buttonShader, instancingShader,
                               colorCorrectionShader};
    for (GLuint p : programs) {
        GLint linked = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE) << "program " << p;
    }
    EXPECT_EQ(loadShader("res/shaders/shader.shader"), standardShader) << "a cache hit";
}

TEST_F(DrawTest, ColouredQuadCoversExactlyItsRectangle) {
    drawRect(16, 8, 32, 16, 0, vec4(1, 0, 0, 1));
    const Pixels p = target.read();
    const Pixel red{255, 0, 0, 255};
    EXPECT_EQ(p.atTop(16, 8), red);
    EXPECT_EQ(p.atTop(47, 23), red);
    EXPECT_EQ(p.atTop(15, 8), clear);
    EXPECT_EQ(p.atTop(48, 8), clear);
    EXPECT_EQ(p.atTop(16, 7), clear);
    EXPECT_EQ(p.atTop(16, 24), clear);
}

TEST_F(DrawTest, UiProjectionFollowsTheViewportNotTheWindow) {
    Target wide = lumetra::test::makeTarget(256, 128);
    modelMatrix = rectTransform(0, 0, 256, 128, vec3(0.0f), mat4(1.0f));
    draw(0, vec4(0, 1, 0, 1), 0.0f, 0);
    const Pixels p = wide.read();
    for (auto [x, y] : {std::pair{0, 0}, {255, 0}, {0, 127}, {255, 127}, {128, 64}}) {
        EXPECT_EQ(p.at(x, y), (Pixel{0, 255, 0, 255})) << x << ", " << y;
    }
    EXPECT_EQ(screenWidth, 800);
    glDeleteFramebuffers(1, &wide.framebuffer);
}

TEST_F(DrawTest, TexturedQuadShowsEachTexelInItsQuarter) {
    // Row 0 of the texture is at v = 0, which ui mode puts at the top of the rectangle.
    const GLuint tex = pixelTexture({vec4(1, 0, 0, 1), vec4(0, 1, 0, 1), vec4(0, 0, 1, 1), vec4(1, 1, 1, 1)}, 2, 2,
                                    GL_NEAREST);
    drawRect(0, 0, 64, 64, tex, vec4(1));
    const Pixels p = target.read();
    EXPECT_EQ(p.atTop(10, 10), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(p.atTop(50, 10), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(p.atTop(10, 50), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(p.atTop(50, 50), (Pixel{255, 255, 255, 255}));
}

TEST_F(DrawTest, UvTransformSelectsPartOfTheTexture) {
    const GLuint tex = pixelTexture({vec4(1, 0, 0, 1), vec4(0, 1, 0, 1), vec4(0, 0, 1, 1), vec4(1, 1, 1, 1)}, 2, 2,
                                    GL_NEAREST);
    uvTransform = transform(vec3(0.5f, 0.5f, 0.0f), vec3(0.5f), vec3(0.0f), mat4(1.0f));
    drawRect(0, 0, 64, 64, tex, vec4(1));
    const Pixels p = target.read();
    EXPECT_EQ(p.atTop(10, 10), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(p.atTop(50, 50), (Pixel{255, 255, 255, 255}));
}

TEST_F(DrawTest, ColourMultiplierAddendAndTheirTextures) {
    struct Case {
        const char* what;
        vec4 colour, mult, add;
        vec4 multTex, addTex;   // colours of 1x1 textures; an addTex of alpha 0 means no add texture
        Pixel expected;
    };
    const Case cases[] = {
        {"plain colour", vec4(0.2f, 0.4f, 0.6f, 1), vec4(1), vec4(0), vec4(1), vec4(0), {51, 102, 153, 255}},
        {"multiplier", vec4(1), vec4(1, 0.5f, 0, 1), vec4(0), vec4(1), vec4(0), {255, 128, 0, 255}},
        {"addend", vec4(0, 0, 0, 1), vec4(1), vec4(0, 0, 0.5f, 0), vec4(1), vec4(0), {0, 0, 128, 255}},
        {"multiply texture", vec4(1), vec4(1), vec4(0), vec4(0, 1, 0, 1), vec4(0), {0, 255, 0, 255}},
        {"add texture", vec4(0, 0, 0, 1), vec4(1), vec4(0), vec4(1), vec4(1, 0, 0, 1), {255, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetDrawState();
        ui = true;
        colMult = c.mult;
        colAdd = c.add;
        multTexture = colorTexture(c.multTex);
        if (c.addTex.a > 0.0f) addTexture = colorTexture(c.addTex);
        glClearColor(0, 0, 0, 0);
        target.bind();
        glClear(GL_COLOR_BUFFER_BIT);
        drawRect(0, 0, 64, 64, 0, c.colour);
        EXPECT_TRUE(lumetra::test::near(target.read().atTop(32, 32), c.expected, 1))
            << target.read().atTop(32, 32) << " expected " << c.expected;
    }
}

TEST_F(DrawTest, AlphaTestDiscardsTransparentFragments) {
    glDisable(GL_BLEND);   // without blending a kept fragment overwrites, so a discarded one shows
    for (bool test : {true, false}) {
        target.bind();
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        alphaTest = test;
        drawRect(0, 0, 64, 64, 0, vec4(1, 0, 0, 0));
        EXPECT_EQ(target.read().atTop(32, 32), test ? (Pixel{0, 0, 255, 255}) : (Pixel{255, 0, 0, 0}));
    }
    glEnable(GL_BLEND);
    glClearColor(0, 0, 0, 0);
}

TEST_F(DrawTest, GlyphModeCutsTheDistanceTextureAtTheClip) {
    // Red 0.2 on the left half, 0.8 on the right: only the right half is above glyphClip 0.5.
    distanceTexture = pixelTexture({vec4(0.2f, 0, 0, 1), vec4(0.8f, 0, 0, 1)}, 2, 1, GL_NEAREST);
    drawMode = 1;
    drawRect(0, 0, 64, 64, 0, vec4(0, 1, 0, 1));
    Pixels p = target.read();
    EXPECT_EQ(p.atTop(10, 32), clear);
    EXPECT_EQ(p.atTop(54, 32), (Pixel{0, 255, 0, 255}));

    glyphClip = 0.1f;   // now both halves are inside the glyph
    target.bind();
    glClear(GL_COLOR_BUFFER_BIT);
    drawRect(0, 0, 64, 64, 0, vec4(0, 1, 0, 1));
    p = target.read();
    EXPECT_EQ(p.atTop(10, 32), (Pixel{0, 255, 0, 255}));
}

GLuint primitivesDrawn(const std::function<void()>& drawCall) {
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    drawCall();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint n = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &n);
    glDeleteQueries(1, &query);
    return n;
}

TEST_F(DrawTest, CountZeroDrawsTheBuiltInMeshWhole) {
    target.bind();
    ui = false;
    GLuint otherVao = makeVertexArray();
    struct Case { GLuint vao; GLuint triangles; };
    const Case cases[] = {{quadVao, 2}, {cubeVao, 12}, {icosahedronVao, 20}, {otherVao, 0}};
    EXPECT_NE(quadVao, cubeVao);
    EXPECT_NE(cubeVao, icosahedronVao);
    for (const Case& c : cases) {
        currentVao = c.vao;
        EXPECT_EQ(primitivesDrawn([] { draw(0, vec4(1), 0.0f, 0); }), c.triangles) << "vao " << c.vao;
    }
    currentVao = quadVao;
    EXPECT_EQ(primitivesDrawn([] { drawInstanced({mat4(1.0f), mat4(1.0f)}, 0, vec4(1), 0.0f, 0); }), 0u)
        << "instanced draws have no default count";
    EXPECT_EQ(primitivesDrawn([] { drawInstanced({mat4(1.0f), mat4(1.0f), mat4(1.0f)}, 0, vec4(1), 0.0f, 6); }), 6u);
    glDeleteVertexArrays(1, &otherVao);
}

GLint boundTexture(int unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

TEST_F(DrawTest, ExtraTexturesTakeUnitsFromSixAndAreUnboundAfterTheDraw) {
    const GLuint planet = colorTexture(vec4(1));
    const GLuint zebra = colorTexture(vec4(1));
    defaultTextureUniforms["planet"] = planet;
    resetDrawState();
    textureUniforms["zebra"] = zebra;
    EXPECT_EQ(prepareDraw(0, vec4(1), 0.0f), 8);
    EXPECT_EQ(boundTexture(6), static_cast<GLint>(planet)) << "keys in ascending order";
    EXPECT_EQ(boundTexture(7), static_cast<GLint>(zebra));
    GLint sampler = -1;
    glGetUniformiv(standardShader, glGetUniformLocation(standardShader, "multTex"), &sampler);
    EXPECT_EQ(sampler, 5);
    unbindTextureUnits(8);
    for (int u = 0; u < 8; ++u) EXPECT_EQ(boundTexture(u), 0) << "unit " << u;
    defaultTextureUniforms.clear();
}

TEST_F(DrawTest, PixelUniformMeasuresOnePixelInUnitsOfTheQuad) {
    const GLuint probe = createShaderProgram(
        "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n",
        "#version 330 core\nuniform vec2 pixel;\nout vec4 c;\nvoid main() { c = vec4(pixel, 0.0, 1.0); }\n");
    currentShader = probe;
    glViewport(0, 0, 800, 800);
    modelMatrix = rectTransform(0, 0, 200, 100, vec3(0.0f), mat4(1.0f));
    prepareDraw(0, vec4(1), 0.0f);
    vec2 pixel(0.0f);
    glGetUniformfv(probe, glGetUniformLocation(probe, "pixel"), &pixel.x);
    EXPECT_FLOAT_EQ(pixel.x, 1.0f / 200.0f);
    EXPECT_FLOAT_EQ(pixel.y, 1.0f / 100.0f);

    pixelScale = 2.0f;
    antiAlias = false;   // "pixel" keeps what the program last received
    prepareDraw(0, vec4(1), 0.0f);
    glGetUniformfv(probe, glGetUniformLocation(probe, "pixel"), &pixel.x);
    EXPECT_FLOAT_EQ(pixel.x, 1.0f / 200.0f);
    antiAlias = true;
    prepareDraw(0, vec4(1), 0.0f);
    glGetUniformfv(probe, glGetUniformLocation(probe, "pixel"), &pixel.x);
    EXPECT_FLOAT_EQ(pixel.x, 2.0f / 200.0f);
    glDeleteProgram(probe);
}

TEST_F(DrawTest, PixelUniformInPerspectiveIsOnePixelOfTheQuadOnScreen) {
    const GLuint probe = createShaderProgram(
        "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n",
        "#version 330 core\nuniform vec2 pixel;\nout vec4 c;\nvoid main() { c = vec4(pixel, 0.0, 1.0); }\n");
    currentShader = probe;
    ui = false;
    // The start pose looks down -z from (0, 0, 1): a quad of half size 0.5 at z 0 is one unit wide at distance 1,
    // which the 116-degree view shows f = 1 / tan(58 degrees) of the way across the 800-pixel window.
    modelMatrix = transform(vec3(0.0f), vec3(0.5f, 0.25f, 1.0f), vec3(0.0f), mat4(1.0f));
    prepareDraw(0, vec4(1), 0.0f);
    vec2 pixel(0.0f);
    glGetUniformfv(probe, glGetUniformLocation(probe, "pixel"), &pixel.x);
    const float f = 1.0f / std::tan(glm::radians(camera.fov / 2.0f));
    EXPECT_NEAR(pixel.x, 1.0f / (f * 400.0f), 1e-6f) << "one pixel of the quad's on-screen width";
    EXPECT_NEAR(pixel.y, 1.0f / (0.5f * f * 400.0f), 1e-6f) << "and of its half as tall height";
    glDeleteProgram(probe);
}

mat4 drawnModel() {
    mat4 m(0.0f);
    glGetUniformfv(standardShader, glGetUniformLocation(standardShader, "model"), &m[0][0]);
    return m;
}

TEST_F(DrawTest, BillboardTurnsTheDrawnModelToTheCameraOutsideUiOnly) {
    const Camera saved = camera;
    camera.yaw = 0.0f;   // looking along +x: right is (0, 0, 1)
    camera.updateVectors();
    modelMatrix = transform(vec3(3, 0, 0), vec3(2), vec3(0), mat4(1.0f));
    billboard = true;
    ui = false;
    prepareDraw(0, vec4(1), 0.0f);
    mat4 m = drawnModel();
    auto expectPoint = [](vec4 got, vec4 want, const char* what) {
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5f) << what << " component " << i;
    };
    expectPoint(m * vec4(0, 0, 0, 1), vec4(3, 0, 0, 1), "the centre stays in place");
    expectPoint(m * vec4(1, 0, 0, 1), vec4(3, 0, 2, 1), "x runs along the camera's right, scaled");
    expectPoint(m * vec4(0, 1, 0, 1), vec4(3, 2, 0, 1), "y along its up");
    expectPoint(m * vec4(0, 0, 1, 1), vec4(5, 0, 0, 1), "z along its front");

    ui = true;   // interface quads are never turned
    prepareDraw(0, vec4(1), 0.0f);
    m = drawnModel();
    expectPoint(m * vec4(1, 0, 0, 1), vec4(5, 0, 0, 1), "ui: the model as it is");
    billboard = false;
    camera = saved;
}

// A minimised window: a framebuffer of 0 by 0, and the frame's viewport set from it. The draw clamps the sizes in
// place, and hands its program a finite projection, perspective or in window pixels.
TEST_F(DrawTest, ZeroScreenSizeIsClampedInPlace) {
    for (bool inUi : {false, true}) {
        SCOPED_TRACE(inUi ? "ui" : "perspective");
        screenWidth = 0;
        screenHeight = 0;
        glViewport(0, 0, 0, 0);
        ui = inUi;
        prepareDraw(0, vec4(1), 0.0f);
        EXPECT_EQ(screenWidth, 1);
        EXPECT_EQ(screenHeight, 1);
        mat4 projection(0.0f);
        glGetUniformfv(standardShader, glGetUniformLocation(standardShader, "ortho"), &projection[0][0]);
        for (int i = 0; i < 16; ++i) EXPECT_TRUE(std::isfinite(projection[i / 4][i % 4])) << "element " << i;
    }
    screenWidth = screenHeight = 800;
}

TEST_F(DrawTest, ResetAfterDrawRestoresTheState) {
    resetAfterDraw = true;
    colMult = vec4(0.5f);
    drawRect(0, 0, 8, 8, 0, vec4(1));
    EXPECT_EQ(colMult, defaultColMult);
    resetAfterDraw = false;
    colMult = vec4(0.5f);
    drawRect(0, 0, 8, 8, 0, vec4(1));
    EXPECT_EQ(colMult, vec4(0.5f));
}

TEST_F(DrawTest, GlErrorsPrintTheirNameFileAndLine) {
    checkGlErrors("drain", 0);
    struct Case { std::function<void()> cause; const char* line; };
    const Case cases[] = {
        {[] { glEnable(0x1234); }, "INVALID_ENUM | draw_test.cpp (42)"},
        {[] { glViewport(0, 0, -1, -1); }, "INVALID_VALUE | draw_test.cpp (42)"},
        {[] { glUseProgram(0x7fffffff); }, "INVALID_VALUE | draw_test.cpp (42)"},
        {[] { glBindFramebuffer(GL_FRAMEBUFFER, 0x7ffffff0); }, "INVALID_OPERATION | draw_test.cpp (42)"},
    };
    for (const Case& c : cases) {
        c.cause();
        testing::internal::CaptureStdout();
        EXPECT_EQ(checkGlErrors("draw_test.cpp", 42), 0u);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(c.line) + "\n");
    }
    testing::internal::CaptureStdout();
    checkGlErrors("draw_test.cpp", 42);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A program from a shader file with a stage that does not compile draws nothing: not with the undefined colour of a
// program linked without a fragment stage, and not with the program that was in use before it (GL keeps that one
// when it refuses to make an unlinked program current). Each case first draws the left half with a good program,
// then the whole target with the failed one, through the mesh draw and through the instanced draw that particle
// sprites use (two instances of the quad, each of which would show).
TEST_F(DrawTest, AProgramWithAStageThatFailedToCompileDrawsNothing) {
    const std::string vertex =
        "#shader vertex\n#version 330 core\nlayout(location = 0) in vec4 p;\nvoid main() { gl_Position = p; }\n";
    struct Case { const char* what; std::string file; };
    const Case cases[] = {
        {"a fragment section with a syntax error",
         vertex + "#shader fragment\n#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1.0) }\n"},
        {"no fragment section", vertex},
    };
    struct Call { const char* what; void (*call)(vec4 colour); };
    const Call calls[] = {
        {"draw", [](vec4 colour) { draw(0, colour, 0.0f, 0); }},
        {"drawInstanced", [](vec4 colour) { drawInstanced({mat4(1.0f), mat4(1.0f)}, 0, colour, 0.0f, 6); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder of its own each time: loadShader keeps a program per path for the process.
        const lumetra::test::ScratchFolder scratch("lumetra-draw-");
        const std::string path = scratch.file("broken.shader", c.file);
        testing::internal::CaptureStdout();
        const GLuint program = loadShader(path);
        const std::vector<std::string> out = lumetra::test::lines(testing::internal::GetCapturedStdout());
        EXPECT_NE(std::find(out.begin(), out.end(), "Failed to compile fragment shader!"), out.end());
        GLint linked = GL_TRUE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_FALSE);

        for (const Call& call : calls) {
            SCOPED_TRACE(call.what);
            target.bind();
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            // Translucent and blended, so that drawing it a second time would show.
            currentShader = standardShader;
            drawRect(0, 0, 32, 64, 0, vec4(0, 1, 0, 0.5f));
            const Pixels before = target.read();
            ASSERT_FALSE(before.atTop(8, 32) == clear) << "the good draw";
            ASSERT_EQ(before.atTop(40, 32), clear);
            currentShader = program;
            target.bind();
            modelMatrix = rectTransform(0, 0, 64, 64, vec3(0.0f), mat4(1.0f));
            call.call(vec4(1, 0, 0, 1));
            const Pixels after = target.read();
            EXPECT_EQ(after.atTop(40, 32), clear) << "the failed program's draw leaves the target as it was";
            EXPECT_EQ(after.atTop(8, 32), before.atTop(8, 32)) << "and does not draw with the program before it";
            EXPECT_TRUE(after.rgba == before.rgba);
            testing::internal::CaptureStdout();
            checkGlErrors(__FILE__, __LINE__);   // the failed stage's 0 attached, the refused program
            testing::internal::GetCapturedStdout();
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Text

struct Ink {
    int count = 0, minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;   // y from the top
};
// The pixels of a read-back that `inked` takes (by default those at least half opaque), counted and boxed.
Ink inkOf(const Pixels& p, bool (*inked)(const Pixel&) = [](const Pixel& q) { return q.a >= 128; }) {
    Ink ink;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (!inked(p.atTop(x, y))) continue;
            ++ink.count;
            ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
        }
    }
    return ink;
}

struct TextTest : DrawTest {
    static void SetUpTestSuite() {
        DrawTest::SetUpTestSuite();
        if (fonts.count("arial") == 0) loadFont("res/fonts/Arial.ttf", "arial", 48, 255);
    }
    Pixels drawString(const std::string& text, int w = 256, int h = 96) {
        Target t = lumetra::test::makeTarget(w, h);
        resetDrawState();
        ui = true;
        drawMode = 1;
        modelMatrix = rectTransform(0, 0, static_cast<float>(w), static_cast<float>(h), vec3(0.0f), mat4(1.0f));
        drawText(text, "arial", 0, vec4(1), 0.0f, 0, 0.0f, 0.0f);
        Pixels p = t.read();
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.texture);
        return p;
    }
};

TEST_F(TextTest, GlyphsArePaddedCopiesOfTheirBitmaps) {
    const lumetra::world::Character& a = fonts["arial"]['A'];
    const Pixels p = lumetra::test::readTexture(a.texture);
    ASSERT_EQ(p.width, a.size.x);
    ASSERT_EQ(p.height, a.size.y);
    EXPECT_GT(a.size.x, 20);
    EXPECT_EQ(fontSizes["arial"], 48);
    int inked = 0;
    for (int x = 0; x < p.width; ++x) {
        for (int y = 0; y < p.height; ++y) {
            const Pixel t = p.at(x, y);
            if (x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1) {
                EXPECT_EQ(t, clear) << "ring texel " << x << ", " << y;
            } else {
                EXPECT_EQ(t.a, 255);
                EXPECT_EQ(t.g, 0);
                inked += t.r > 128;
            }
        }
    }
    EXPECT_GT(inked, 50);
}

TEST_F(TextTest, TextIsDrawnUprightAndLeftToRight) {
    const Pixels tee = drawString("T");
    screenshot("text_T", tee);
    const Ink t = inkOf(tee);
    ASSERT_GT(t.count, 50);
    int topRow = 0, bottomRow = 0;
    for (int x = 0; x < tee.width; ++x) {
        topRow += tee.atTop(x, t.minY + 1).a >= 128;
        bottomRow += tee.atTop(x, t.maxY - 1).a >= 128;
    }
    EXPECT_GT(topRow, 3 * bottomRow) << "the bar of the T is at the top";

    const Ink l = inkOf(drawString("l"));
    EXPECT_GT(l.maxY - l.minY, 3 * (l.maxX - l.minX + 1)) << "an l is tall and narrow";
    const Ink dash = inkOf(drawString("-"));
    EXPECT_GT(dash.maxX - dash.minX, 2 * (dash.maxY - dash.minY + 1)) << "a dash is wide and flat";

    const Ink dotDash = inkOf(drawString(".-"));
    const Ink dot = inkOf(drawString("."));
    EXPECT_LT(dot.maxX, dotDash.maxX) << "the second character is drawn to the right of the first";
}

TEST_F(TextTest, TheTextBoxFitsTheModelByWidthOrByHeight) {
    // A square box is wider than the text's aspect needs: the text spans its whole width.
    const Ink square = inkOf(drawString("Hello", 256, 256));
    EXPECT_LT(square.minX, 24);
    EXPECT_GT(square.maxX, 232);
    // A flat box is too low for that: the text's height fits it and it is centred, much narrower than the box.
    const Ink flat = inkOf(drawString("Hello", 512, 64));
    EXPECT_GT(flat.minX, 180);
    EXPECT_LT(flat.maxX, 332);
    EXPECT_LE(flat.maxY, 63);
}

TEST_F(TextTest, ANewlineDrawsLikeASpace) {
    const Pixels a = drawString("a\nb");
    const Pixels b = drawString("a b");
    EXPECT_EQ(a.rgba, b.rgba);
}

TEST_F(TextTest, MeasureFollowsFreeTypeAdvances) {
    const vec2 size = measureText("Hello", "arial", 0.0f, 0.0f);
    float sum = 0.0f;
    for (char c : std::string("Hello")) sum += static_cast<float>(fonts["arial"][c].advance.x) / 64.0f;
    EXPECT_EQ(size.x, sum);
    EXPECT_GT(size.x, 80.0f);   // Liberation Sans at 48 pixels
    EXPECT_LT(size.x, 140.0f);
    EXPECT_EQ(size.y, 48.0f);
}

TEST_F(TextTest, ReloadingANameChangesNothingAndAMissingFileIsReported) {
    const unsigned before = fonts["arial"]['A'].texture;
    testing::internal::CaptureStdout();
    loadFont("res/fonts/Arial.ttf", "arial", 12, 66);
    EXPECT_EQ(lumetra::test::lines(testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"Loaded font res/fonts/Arial.ttf(arial) with 66 glyphs"}));
    EXPECT_EQ(fontSizes["arial"], 48);
    EXPECT_EQ(fonts["arial"]['A'].texture, before);

    testing::internal::CaptureStdout();
    loadFont("res/fonts/none.ttf", "none", 20, 10);
    EXPECT_EQ(lumetra::test::lines(testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"Failed to load font none", "ERROR::FREETYPE: Failed to load 10 GLyph(s)",
                                        "Loaded font res/fonts/none.ttf(none) with 10 glyphs"}));
    EXPECT_TRUE(fonts["none"].empty());
    EXPECT_EQ(fontSizes["none"], 20);
    EXPECT_EQ(inkOf(drawString("abc")).count > 0, true);
}

// A bitmap font of one glyph, 'A', 10 pixels wide and 5 rows high, at 1, 2, 4 or 8 bits a pixel: its rows are
// 2, 3, 5 or 10 bytes, and only the 8-bit one has the width as its pitch. Pixel (x, y), y from the top, holds
// the level (3x + 5y) mod the number of levels, so every row differs from the one above it.
constexpr int bdfWidth = 10, bdfRows = 5;
int bdfLevel(int x, int y, int bits) { return (3 * x + 5 * y) % (1 << bits); }
std::string bdfFont(int bits) {
    std::ostringstream bdf;
    bdf << "STARTFONT 2.1\nFONT -lumetra-test-medium-r-normal--10-100-75-75-c-110-iso10646-1\n"
        << "SIZE 10 75 75 " << bits << "\nFONTBOUNDINGBOX " << bdfWidth << " " << bdfRows << " 0 0\n"
        << "STARTPROPERTIES 3\nPIXEL_SIZE 10\nFONT_ASCENT 8\nFONT_DESCENT 2\nENDPROPERTIES\nCHARS 1\n"
        << "STARTCHAR A\nENCODING 65\nSWIDTH 1100 0\nDWIDTH 11 0\nBBX " << bdfWidth << " " << bdfRows
        << " 0 0\nBITMAP\n";
    const int bytes = (bdfWidth * bits + 7) / 8;
    for (int y = 0; y < bdfRows; ++y) {
        std::vector<int> row(static_cast<size_t>(bytes), 0);   // pixels packed from the high bit down
        for (int x = 0; x < bdfWidth; ++x) {
            const int bit = x * bits;
            row[static_cast<size_t>(bit / 8)] |= bdfLevel(x, y, bits) << (8 - bits - bit % 8);
        }
        for (int b : row) bdf << "0123456789ABCDEF"[b >> 4] << "0123456789ABCDEF"[b & 15];
        bdf << "\n";
    }
    bdf << "ENDCHAR\nENDFONT\n";
    return bdf.str();
}

TEST_F(TextTest, BitmapFontGlyphsHoldTheirCoverageAtEveryBitDepth) {
    for (const int bits : {1, 2, 4, 8}) {
        SCOPED_TRACE(std::to_string(bits) + " bits a pixel");
        const std::string name = "bdf" + std::to_string(bits);
        const lumetra::test::ScratchFolder scratch("lumetra-draw-");
        const std::string path = scratch.file(name + ".bdf", bdfFont(bits));
        fonts.erase(name);
        fontSizes.erase(name);
        testing::internal::CaptureStdout();
        loadFont(path.c_str(), name, 10, 'A' + 1);
        EXPECT_EQ(lumetra::test::lines(testing::internal::GetCapturedStdout()),
                  (std::vector<std::string>{"Loaded font " + path + "(" + name + ") with 66 glyphs"}));

        const lumetra::world::Character& a = fonts[name]['A'];
        EXPECT_EQ(a.size, ivec2(bdfWidth + 2, bdfRows + 2));
        EXPECT_EQ(a.bearing, ivec2(-1, bdfRows - 1));
        EXPECT_EQ(a.advance, ivec2(11 * 64, 0));
        const Pixels p = lumetra::test::readTexture(a.texture);
        ASSERT_EQ(p.width, bdfWidth + 2);
        ASSERT_EQ(p.height, bdfRows + 2);
        const int top = (1 << bits) - 1;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                // The texture's rows run as FreeType's do, so bitmap row y is texture row y + 1.
                const bool border = x == 0 || y == 0 || x == p.width - 1 || y == p.height - 1;
                const Pixel expected = border ? clear
                                              : Pixel{uint8_t(bdfLevel(x - 1, y - 1, bits) * 255 / top), 0, 0, 255};
                EXPECT_EQ(p.at(x, y), expected) << "texel " << x << ", " << y;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// One frame of the loop

struct RecordingScene : Envelope {
    std::vector<bool> depthSeen;
    void update() override { depthSeen.push_back(glIsEnabled(GL_DEPTH_TEST)); }
    void lateUpdate() override { depthSeen.push_back(glIsEnabled(GL_DEPTH_TEST)); }
    void draw() override {
        depthSeen.push_back(glIsEnabled(GL_DEPTH_TEST));
        ui = true;
        colMult = vec4(1, 1, 0, 1);
        modelMatrix = rectTransform(100, 200, 50, 50, vec3(0.0f), mat4(1.0f));
        ::draw(0, vec4(1), 0.0f, 0);
    }
};

TEST_F(DrawTest, AFrameUpdatesWithDepthTestDrawsWithoutAndResetsAfter) {
    RecordingScene scene;
    currentEnvelope = &scene;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    beginFrame();
    renderFrame();
    EXPECT_EQ(scene.depthSeen, (std::vector<bool>{true, true, false}));
    const Pixels window = lumetra::test::readWindow();   // before the swap, the back buffer holds the frame
    screenshot("frame", window);
    EXPECT_EQ(window.atTop(125, 225), (Pixel{255, 255, 0, 255}));
    EXPECT_EQ(window.atTop(10, 10), (Pixel{0, 0, 3, 255})) << "the clear colour (0, 0, 0.01)";
    EXPECT_EQ(window.atTop(99, 225), (Pixel{0, 0, 3, 255}));

    testing::internal::CaptureStdout();
    endFrame();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(colMult, defaultColMult) << "endFrame resets the draw state";
    EXPECT_FALSE(ui);
    for (const std::string& line : lumetra::test::lines(out)) EXPECT_EQ(line.rfind("FPS: ", 0), 0u) << line;
    currentEnvelope = nullptr;
}

// Closes the window during the update of its third frame, as Escape does through closeWindow.
struct ClosingScene : Envelope {
    int updates = 0, draws = 0;
    void update() override {
        if (++updates == 3) closeWindow();
    }
    void lateUpdate() override {}
    void draw() override {
        ++draws;
        colMult = vec4(0.25f);
    }
};

TEST_F(DrawTest, TheLoopFinishesTheFrameThatClosedTheWindowAndStartsNoOther) {
    ClosingScene scene;
    currentEnvelope = &scene;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    testing::internal::CaptureStdout();
    int frames = 0;
    while (windowIsOpen() && frames < 10) {
        beginFrame();
        renderFrame();
        endFrame();
        ++frames;
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(scene.draws, 3) << "the closing frame is drawn";
    EXPECT_EQ(colMult, defaultColMult) << "and its end resets the draw state";
    glfwSetWindowShouldClose(window, GLFW_FALSE);
    currentEnvelope = nullptr;
}

// The frame clock runs on GLFW's timer, which a test may set: frames at chosen times show when the "FPS: " line
// comes and what it counts. The timer only moves forward here, so later frames keep a positive deltaTime.
TEST_F(DrawTest, TheFpsLineComesOncePerWholeSecondAndCountsTheFramesSinceTheLast) {
    const double base = std::floor(glfwGetTime()) + 10.0;
    struct Frame { double time; const char* line; };   // nullptr: no line in that frame
    const Frame frames[] = {
        {base + 0.10, nullptr},   // the first frame of a new second prints what came before; checked below
        {base + 0.30, nullptr}, {base + 0.50, nullptr}, {base + 0.90, nullptr},
        {base + 1.05, "FPS: 4"},   // the three above and this one
        {base + 1.50, nullptr},
        {base + 3.20, "FPS: 2"},   // a skipped second changes nothing but the count
        {base + 3.40, nullptr},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(frames[i].time - base);
        glfwSetTime(frames[i].time);
        testing::internal::CaptureStdout();
        presentFrame();
        const std::vector<std::string> out = lumetra::test::lines(testing::internal::GetCapturedStdout());
        if (i == 0) {
            ASSERT_EQ(out.size(), 1u);
            EXPECT_EQ(out[0].rfind("FPS: ", 0), 0u);
        } else if (frames[i].line == nullptr) {
            EXPECT_TRUE(out.empty()) << out.front();
        } else {
            EXPECT_EQ(out, (std::vector<std::string>{frames[i].line}));
        }
    }
    EXPECT_EQ(fps, 2.0f);
    EXPECT_EQ(lastSecond, static_cast<int>(base) + 3);
    EXPECT_EQ(frameCount, 1);
}

// GLFW's timer may be set past the seconds an int counts (up to about 1.8e10 s): the whole second then stays at the
// largest int instead of being converted out of range. The timer and the second are put back for the other tests.
TEST_F(DrawTest, ATimerPastTheRangeOfAnIntKeepsTheLargestWholeSecond) {
    const double before = glfwGetTime();
    const int second = lastSecond;
    glfwSetTime(1.0e10);
    testing::internal::CaptureStdout();
    presentFrame();
    const std::vector<std::string> out = lumetra::test::lines(testing::internal::GetCapturedStdout());
    EXPECT_EQ(lastSecond, std::numeric_limits<int>::max());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].rfind("FPS: ", 0), 0u);
    testing::internal::CaptureStdout();
    presentFrame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the same second: no second line";
    glfwSetTime(before);
    lastSecond = second;
}

TEST_F(DrawTest, FrameTimeIsTheStepBetweenFrameStartsAndClearsTheMouseClaim) {
    const double base = std::floor(glfwGetTime()) + 10.0;
    glfwSetTime(base);
    updateFrameTime();
    int owner = 0;
    mouseOwner = &owner;
    glfwSetTime(base + 0.25);
    updateFrameTime();
    EXPECT_NEAR(deltaTime, 0.25f, 1e-3f);
    EXPECT_NEAR(frameRate, 4.0f, 0.02f);
    EXPECT_NEAR(currentFrame - lastFrame, deltaTime, 1e-6f);
    EXPECT_EQ(mouseOwner, nullptr);
}

TEST_F(DrawTest, ClosingTheWindowEndsTheLoopCondition) {
    EXPECT_TRUE(windowIsOpen());
    closeWindow();
    EXPECT_FALSE(windowIsOpen());
    glfwSetWindowShouldClose(window, GLFW_FALSE);
    EXPECT_TRUE(windowIsOpen());
}

// ---------------------------------------------------------------------------------------------------------------
// A window that is not square

// One body, drawn in the frame's draw the way the explorer draws a plain body: the layer program on a quad 0.476 as
// high as wide, cut from the "planet" disc, turned to the camera in the world; or the same disc as an interface
// element placed in window pixels.
struct BodyScene : Envelope {
    bool inUi = false;
    mat4 model{1.0f};
    GLuint disc = 0;
    void update() override {}
    void lateUpdate() override {}
    void draw() override {
        currentShader = loadShader("res/shaders/planet.shader");
        textureUniforms["planet"] = disc;
        ui = inUi;
        billboard = !inUi;
        modelMatrix = model;
        ::draw(0, vec4(1.0f), 0.0f, 0);
    }
};

// A body of the explorer's quad shape: its disc is `diameter` across, in world units or in pixels.
mat4 bodyModel(vec3 centre, float diameter) {
    return transform(centre, vec3(diameter, 0.476f * diameter, 1.0f), vec3(0.0f), mat4(1.0f));
}

// The window is resized through GLFW to 1000 by 500, so that its size reaches the engine as a user's resize does,
// through the framebuffer-size callback; it is put back to 800 by 800 after each test. The camera is at its start
// pose: at (0, 0, 1) looking down -z.
struct WideWindowTest : testing::Test {
    static constexpr int width = 1000, height = 500;
    static constexpr Pixel frameClear{0, 0, 3, 255};   // the frame's clear colour (0, 0, 0.01)
    static void SetUpTestSuite() { lumetra::test::startEngine(); }
    void SetUp() override {
        camera = Camera(vec3(0.0f, 0.0f, 1.0f), vec3(0.0f, 1.0f, 0.0f), -90.0f, 0.0f);
        postProcessing = false;
        currentEnvelope = nullptr;
        resetDrawState();
        scene.disc = loadTexture("res/textures/Vector Testing/Ball.png", GL_LINEAR, GL_REPEAT);
        ASSERT_TRUE(resizeWindow(width, height)) << "the window is still " << screenWidth << " by " << screenHeight;
    }
    void TearDown() override {
        currentEnvelope = nullptr;
        resetDrawState();
        camera = savedCamera;
        EXPECT_TRUE(resizeWindow(800, 800)) << "the window was not put back";
    }
    // Asks for the window size and handles events until the framebuffer-size callback has given it to the engine,
    // then runs empty frames until the window's buffer has it too (the driver may take the new size only at a
    // frame's end): its far corner shows the frame's clear colour. At most two minutes.
    static bool resizeWindow(int w, int h) {
        glfwSetWindowSize(window, w, h);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (screenWidth != w || screenHeight != h) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            glfwWaitEventsTimeout(0.05);
        }
        while (!(emptyFrame().atTop(w - 1, 0) == frameClear)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
        }
        return true;
    }
    static Pixels emptyFrame() {
        currentEnvelope = nullptr;
        return frame();
    }
    // One frame of the loop with the current scene, read back before the swap.
    static Pixels frame() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        beginFrame();
        renderFrame();
        Pixels p = lumetra::test::readWindow();
        testing::internal::CaptureStdout();   // the frame may end a second with its "FPS: " line
        endFrame();
        testing::internal::GetCapturedStdout();
        currentEnvelope = nullptr;
        return p;
    }
    Pixels drawFrame() {
        currentEnvelope = &scene;
        return frame();
    }
    // Sets the draw state as the scene's draw does, for projecting points outside a frame.
    void applySceneState() {
        resetDrawState();
        ui = scene.inUi;
        billboard = !scene.inUi;
        modelMatrix = scene.model;
    }
    Camera savedCamera = camera;   // put back after the test
    BodyScene scene;
};

// The lit disc in a read-back: pixels more than half as bright as its rim (the clear colour is nearly black).
Ink discOf(const Pixels& p) {
    return inkOf(p, [](const Pixel& q) { return q.r >= 90; });
}

// Where a clip-space position lands, in window pixels from the top left.
vec2 windowPixel(vec4 clip) {
    const vec2 ndc = vec2(clip) / clip.w;
    return vec2((ndc.x + 1.0f) / 2.0f * WideWindowTest::width, (1.0f - ndc.y) / 2.0f * WideWindowTest::height);
}

// A world body 2 units in front of the eye, off the view's centre, and an interface disc away from the window's
// centre: with the width and height of the window mixed up either would come out stretched and moved.
struct WideCase {
    const char* what;
    bool inUi;
    vec3 centre;
    float diameter;        // world units or pixels
    float pixelDiameter;   // how many pixels across the window shows it
};
std::vector<WideCase> wideCases() {
    // Half the window's height shows 1 / f world units per unit of depth, f = 1 / tan(fov / 2), whatever the width:
    // a disc d across at depth 2 is f * d / 2 half heights tall.
    const float f = 1.0f / std::tan(glm::radians(camera.fov) / 2.0f);
    return {
        {"perspective", false, vec3(0.6f, -0.3f, -1.0f), 1.2f, f * 1.2f / 2.0f * WideWindowTest::height / 2.0f},
        {"interface", true, vec3(300.0f, 200.0f, 0.0f), 160.0f, 160.0f},
    };
}

TEST_F(WideWindowTest, ABodyInAWideWindowIsDrawnRound) {
    for (const WideCase& c : wideCases()) {
        SCOPED_TRACE(c.what);
        scene.inUi = c.inUi;
        scene.model = bodyModel(c.centre, c.diameter);
        const Pixels p = drawFrame();
        ASSERT_EQ(p.width, width);
        ASSERT_EQ(p.height, height);
        screenshot(std::string("wide_window_") + c.what, p);
        const Ink disc = discOf(p);
        ASSERT_GT(disc.count, 100) << "the body is in view";
        const int across = disc.maxX - disc.minX + 1, tall = disc.maxY - disc.minY + 1;
        EXPECT_NEAR(across, tall, 1) << "as wide as it is high";
        EXPECT_NEAR(tall, c.pixelDiameter, 1.5f) << "and of the size its projection gives";
        EXPECT_GT(disc.minX, 0) << "not cut at the window's edge";
        EXPECT_LT(disc.maxX, width - 1);
    }
}

TEST_F(WideWindowTest, ProjectPointInAWideWindowLandsWhereTheBodyIsDrawn) {
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    for (const WideCase& c : wideCases()) {
        SCOPED_TRACE(c.what);
        scene.inUi = c.inUi;
        scene.model = bodyModel(c.centre, c.diameter);
        applySceneState();
        const vec4 got = projectPoint(vec4(0.0f, 0.0f, 0.0f, 1.0f));
        const mat4 P = c.inUi ? glm::ortho(0.0f, float(width), float(height), 0.0f, -1.0f, 1.0f)
                              : glm::perspective(glm::radians(camera.fov), aspect, nearPlane, farPlane);
        const vec4 want = P * camera.viewMatrix() * vec4(c.centre, 1.0f);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-4f) << "component " << i;
        const vec2 pixel = windowPixel(got);
        if (c.inUi) {
            EXPECT_NEAR(glm::distance(pixel, vec2(c.centre)), 0.0f, 1e-3f) << "the element's own pixel";
        }

        const Ink disc = discOf(drawFrame());
        ASSERT_GT(disc.count, 100) << "the body is in view";
        const vec2 drawn(float(disc.minX + disc.maxX + 1) / 2.0f, float(disc.minY + disc.maxY + 1) / 2.0f);
        EXPECT_NEAR(drawn.x, pixel.x, 1.0f) << "the drawn disc is centred where the point projects";
        EXPECT_NEAR(drawn.y, pixel.y, 1.0f);
    }
}

}  // namespace
