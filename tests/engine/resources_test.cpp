// GL resources read back: textures from image files, the path cache, shader programs and their failures,
// the uniform setters, render targets, and the textures drawn texel by texel.
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include "gltest.h"
#include "lumetra.h"
#include "scratchfolder.h"

namespace {

using lumetra::test::lines;
using lumetra::test::Pixel;
using lumetra::test::Pixels;
using lumetra::test::readTexture;

// The value every border texel of a padded texture must hold: all four channels zero, so the
// border is fully transparent.
const Pixel clear{0, 0, 0, 0};

// The engine is started once for the whole suite, so every test shares one GL context and one set
// of engine globals; state left by one test reaches the next unless it is put back.
struct ResourceTest : testing::Test {
    static void SetUpTestSuite() { lumetra::test::startEngine(); }
    // The engine's draw state is reset before each test, so bindings or blend settings changed by
    // an earlier test do not change what a later one reads.
    void SetUp() override { resetDrawState(); }
};

// A pattern whose every texel differs: red = column, green = row, blue and alpha fixed.
std::vector<vec4> pattern(int w, int h, float alpha = 1.0f) {
    // Texels are pushed row by row, row 0 first, so texel (x, y) sits at index y * w + x.
    std::vector<vec4> p;
    for (int y = 0; y < h; ++y) {
        // For example, column 2 gives red (2 * 20 + 10) / 255 = 50 / 255, row 1 gives green (15 +
        // 5) / 255 = 20 / 255, and blue 0.5 reads back as 127 or 128, which the tests accept
        // within 1.
        for (int x = 0; x < w; ++x) p.emplace_back((x * 20 + 10) / 255.0f, (y * 15 + 5) / 255.0f, 0.5f, alpha);
    }
    return p;
}

// ---------------------------------------------------------------------------------------------------------------
// Pixel-drawn textures

TEST_F(ResourceTest, ColorTextureIsOneTexelOfTheColour) {
    // The read-back size of 1 by 1 shows that colorTexture makes a single texel, not a larger
    // block.
    const Pixels white = readTexture(colorTexture(vec4(1)));
    ASSERT_EQ(white.width, 1);
    ASSERT_EQ(white.height, 1);
    EXPECT_EQ(white.at(0, 0), (Pixel{255, 255, 255, 255}));
    // defaultMultTexture must read as opaque white, the same as a colour texture made now, even
    // though it was drawn at start-up under different blend state.
    EXPECT_EQ(readTexture(defaultMultTexture).at(0, 0), (Pixel{255, 255, 255, 255})) << "made before blending was on";
    // 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153; a tolerance of 1 allows for rounding during
    // conversion to 8 bits.
    EXPECT_TRUE(lumetra::test::near(readTexture(colorTexture(vec4(0.2f, 0.4f, 0.6f, 1))).at(0, 0), {51, 102, 153, 255}, 1));
}

// This checks that the colour list is laid out row-major, row 0 first, and that each colour lands
// on exactly one texel under nearest filtering.
TEST_F(ResourceTest, PixelTexturePutsEachColourOnItsTexel) {
    const std::vector<vec4> colours = pattern(3, 2);
    const GLuint tex = pixelTexture(colours, 3, 2, GL_NEAREST);
    const Pixels p = readTexture(tex);
    ASSERT_EQ(p.width, 3);
    ASSERT_EQ(p.height, 2);
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(lumetra::test::near(p.at(i, j), {uint8_t(i * 20 + 10), uint8_t(j * 15 + 5), 128, 255}, 1))
                << "texel " << i << ", " << j << " is " << p.at(i, j);
        }
    }
    // A non-square size checks that width and height are not swapped: 5 by 7 must read back as 5
    // by 7.
    EXPECT_EQ(textureSize(pixelTexture(pattern(5, 7), 5, 7, GL_NEAREST), GL_TEXTURE_2D), ivec2(5, 7));
}

// Zero is the failure result in each case here; a caller has to test for it before using the
// texture.
TEST_F(ResourceTest, PixelTextureOfNothingOrTooFewColoursIsZero) {
    EXPECT_EQ(pixelTexture({}, 0, 4, GL_NEAREST), 0u);
    EXPECT_EQ(pixelTexture(pattern(2, 2), 2, 0, GL_NEAREST), 0u);
    // A 3 by 3 texture needs nine colours, and pattern(2, 2) supplies only four, so the call is
    // refused instead of reading past the list.
    EXPECT_EQ(pixelTexture(pattern(2, 2), 3, 3, GL_NEAREST), 0u) << "4 colours cannot fill 3 by 3";
    // An empty glow with a zero size also gives 0, even though its pads of 6 and 8 alone would
    // make a non-empty texture.
    EXPECT_EQ(glowTexture({}, 0, 0, 6, 8), 0u);
}

// The padded image must be the source plus padX columns on the left and right and padY rows on the
// top and bottom. Each padded texel (x, y) maps back to source (x - padX, y - padY); for example,
// with padX 2, padded column 2 is source column 0. Anything that maps outside the source must be
// clear.
void expectPaddedCopy(const Pixels& source, const Pixels& padded, int padX, int padY) {
    ASSERT_EQ(padded.width, source.width + 2 * padX);
    ASSERT_EQ(padded.height, source.height + 2 * padY);
    for (int y = 0; y < padded.height; ++y) {
        for (int x = 0; x < padded.width; ++x) {
            const int sx = x - padX, sy = y - padY;
            if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) {
                EXPECT_EQ(padded.at(x, y), clear) << "border texel " << x << ", " << y;
            } else {
                EXPECT_EQ(padded.at(x, y), source.at(sx, sy)) << "texel " << x << ", " << y;
            }
        }
    }
}

TEST_F(ResourceTest, PadTextureSurroundsAnExactCopyWithTransparentTexels) {
    const GLuint source = pixelTexture(pattern(10, 12), 10, 12, GL_NEAREST);
    const Pixels src = readTexture(source);
    expectPaddedCopy(src, readTexture(padTexture(source, 1, 1)), 1, 1);
    // The second padding must match the first exactly, so padTexture has to set every uniform it
    // depends on rather than rely on what the last colorTexture call left in the shared program.
    colorTexture(vec4(1, 0, 0, 1));   // leaves another "scale" in the program
    expectPaddedCopy(src, readTexture(padTexture(source, 1, 1)), 1, 1);
}

// Unequal pads of 2 and 3 show that the horizontal and vertical offsets are applied separately and
// are not swapped.
TEST_F(ResourceTest, PadTextureWithWiderPadsStillCopiesEveryTexelToItsPlace) {
    const GLuint source = pixelTexture(pattern(5, 4), 5, 4, GL_NEAREST);
    expectPaddedCopy(readTexture(source), readTexture(padTexture(source, 2, 3)), 2, 3);
}

TEST_F(ResourceTest, PadTextureCopiesTranslucentTexelsUnchanged) {
    const GLuint source = pixelTexture(pattern(3, 3, 1.0f), 3, 3, GL_NEAREST);
    // Make the source translucent without blending, so that it holds exactly what was asked.
    GLuint translucent = 0;
    // The texture is uploaded directly with glTexImage2D, so no drawing step can alter its bytes
    // before padding.
    glGenTextures(1, &translucent);
    glBindTexture(GL_TEXTURE_2D, translucent);
    // These are two texels. The first is half transparent with alpha 128, and the second is even
    // more transparent.
    std::vector<uint8_t> bytes = {200, 100, 50, 128, 10, 20, 30, 40};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    expectPaddedCopy(readTexture(translucent), readTexture(padTexture(translucent, 1, 1)), 1, 1);
    // With a pad of 1, padded texel (1, 1) is source texel (0, 0). Its alpha of 128 must survive
    // exactly, so padding must not blend translucent texels against the clear border.
    EXPECT_EQ(readTexture(padTexture(translucent, 1, 1)).at(1, 1), (Pixel{200, 100, 50, 128}));
    (void)source;
}

TEST_F(ResourceTest, PixelDrawingIgnoresFaceCulling) {
    const GLuint source = pixelTexture(pattern(4, 4), 4, 4, GL_NEAREST);
    // Culling is switched on before the pixel drawing. If the drawn quads were culled, the padded
    // copy and the colour texel would come out empty.
    glEnable(GL_CULL_FACE);
    const Pixels padded = readTexture(padTexture(source, 1, 1));
    const Pixels colour = readTexture(colorTexture(vec4(0, 1, 0, 1)));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << "culling comes back as it was";
    // Culling is switched off again here so later tests in the shared context do not draw with it
    // on.
    glDisable(GL_CULL_FACE);
    expectPaddedCopy(readTexture(source), padded, 1, 1);
    EXPECT_EQ(colour.at(0, 0), (Pixel{0, 255, 0, 255}));
}

// After padTexture returns, blending is on. Colour uses source alpha and one minus source alpha,
// while alpha uses one and one minus source alpha, so drawn alpha builds up instead of being
// scaled down by itself.
TEST_F(ResourceTest, PadTextureLeavesSeparateAlphaBlendingOn) {
    padTexture(colorTexture(vec4(1)), 1, 1);
    GLint srcRgb = 0, dstRgb = 0, srcAlpha = 0, dstAlpha = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(srcRgb, GL_SRC_ALPHA);
    EXPECT_EQ(dstRgb, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(srcAlpha, GL_ONE);
    EXPECT_EQ(dstAlpha, GL_ONE_MINUS_SRC_ALPHA);
}

// Every other binding the padding touches is left as the texel-by-texel drawing left it, and the unpack alignment,
// which later uploads of the process rely on, is left as it was found.
TEST_F(ResourceTest, PadTextureLeavesTheUnpackAlignmentAndItsBindingsAsTheyWere) {
    // A 3 by 5 source with a pad of 1 on every side gives a 5 by 7 target, which is the size the
    // viewport checks below expect.
    const GLuint source = pixelTexture(pattern(3, 5), 3, 5, GL_NEAREST);
    // Both common alignments are tried, so the test catches padTexture forcing the alignment to a
    // fixed value instead of restoring the caller's.
    for (const GLint alignment : {1, 4}) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        const GLuint padded = padTexture(source, 1, 1);
        // The state is read back after padding. The pack alignment must be the default 4, and the
        // framebuffer, vertex array and 2D texture must be unbound on unit 0, with colorsProgram
        // left current.
        GLint unpack = 0, packed = 0, framebuffer = -1, vao = -1, program = 0, unit = 0, bound = -1, viewport[4] = {};
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
        glGetIntegerv(GL_PACK_ALIGNMENT, &packed);
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(unpack, alignment);
        EXPECT_EQ(packed, 4);
        EXPECT_EQ(framebuffer, 0);
        EXPECT_EQ(vao, 0);
        EXPECT_EQ(program, static_cast<GLint>(colorsProgram));
        EXPECT_EQ(unit, GL_TEXTURE0);
        EXPECT_EQ(bound, 0);
        EXPECT_EQ(viewport[2], 5) << "the viewport stays on the padded target";
        EXPECT_EQ(viewport[3], 7);
        EXPECT_EQ(textureSize(padded, GL_TEXTURE_2D), ivec2(5, 7));
    }
    // Only this test's GL errors count, because the draw-state reset before each test starts from
    // a shared context.
    EXPECT_EQ(checkGlErrors(__FILE__, __LINE__), 0u);
}

// The 8-bit RGBA texels of a texture, exactly as stored.
std::vector<uint8_t> storedBytes(GLuint texture) {
    // The buffer holds four bytes per texel. A glyph with no ink can have a size of 0 in width or
    // height, which gives an empty buffer, and then nothing is read.
    const ivec2 size = textureSize(texture, GL_TEXTURE_2D);
    std::vector<uint8_t> bytes(static_cast<size_t>(size.x) * size.y * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (!bytes.empty()) glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    // The 2D binding is put back to 0 so that reading the bytes does not change the binding that
    // later checks read.
    glBindTexture(GL_TEXTURE_2D, 0);
    return bytes;
}

// The glyph textures loadFont keeps, for every code of the program's two fonts, against the glyph padded the slow
// way: FreeType's bitmap uploaded as loadFont uploads it, then every texel of the padded image drawn as a cell of
// its own (pixelTexture, blending off, so each cell is written as it is).
TEST_F(ResourceTest, PaddedGlyphsOfBothFontsAreByteForByteTheTexelByTexelDrawing) {
    // Both sizes of the program's font are checked, because a 12-pixel glyph has very different
    // widths and padding from a 48-pixel one.
    struct Case { const char* font; unsigned pixels; };
    const Case cases[] = {{"arial", 48}, {"arial12", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        testing::internal::CaptureStdout();
        // Fonts live in a global map that persists across tests, so a font is loaded only if it is
        // missing; the load messages are captured and thrown away.
        if (fonts.count(c.font) == 0) loadFont("res/fonts/Arial.ttf", c.font, c.pixels, 255);
        testing::internal::GetCapturedStdout();
        FT_Face face = nullptr;
        // A separate face on the engine's FreeType library renders each code again, independently
        // of what loadFont stored.
        ASSERT_EQ(FT_New_Face(ftLibrary, "res/fonts/Arial.ttf", 0, &face), 0);
        FT_Set_Pixel_Sizes(face, 0, c.pixels);
        int compared = 0, inked = 0;
        // Codes 0 to 254 are tried, and each code FreeType can render must have a glyph in the
        // map; any code it cannot render must have none.
        for (unsigned code = 0; code < 255; ++code) {
            const auto glyph = fonts[c.font].find(static_cast<char>(code));
            if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
                EXPECT_EQ(glyph, fonts[c.font].end()) << "code " << code << " failed to load, so it has no glyph";
                continue;
            }
            ASSERT_NE(glyph, fonts[c.font].end()) << "code " << code;
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
            GLuint source = 0;
            glGenTextures(1, &source);
            glBindTexture(GL_TEXTURE_2D, source);
            // Bitmap rows are w bytes long with no padding between them. Under an alignment of 4,
            // a width such as 7 would make GL skip a byte at the end of each row.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // The coverage is stored in the red channel only. readTexturePixels reports green as 0
            // and alpha as 1 for such a texture, which is why the expected glyph texels below are
            // {coverage, 0, 0, 255}.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.buffer);
            const std::vector<vec4> texels = readTexturePixels(source);
            // This is a 1-texel transparent frame around the glyph. Source texel (x, y) goes to
            // cell (x + 1, y + 1), which is index (y + 1) * (w + 2) + x + 1; for w 3, texel (0, 0)
            // lands at index 6.
            std::vector<vec4> cells(static_cast<size_t>(w + 2) * (h + 2), vec4(0.0f));
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) cells[static_cast<size_t>(y + 1) * (w + 2) + x + 1] = texels[y * w + x];
            }
            // Blending is turned off for this one draw so each cell is written exactly as given,
            // and then turned back on, since blending is the state the other tests expect.
            glDisable(GL_BLEND);
            const GLuint drawn = pixelTexture(cells, w + 2, h + 2, GL_LINEAR);
            glEnable(GL_BLEND);
            const std::vector<uint8_t> expected = storedBytes(drawn), kept = storedBytes(glyph->second.texture);
            // The kept glyph must be exactly 2 wider and 2 taller than FreeType's bitmap, one
            // texel of border on each side.
            ASSERT_EQ(textureSize(glyph->second.texture, GL_TEXTURE_2D), ivec2(w + 2, h + 2)) << "code " << code;
            ASSERT_EQ(kept.size(), expected.size());
            EXPECT_TRUE(kept == expected) << "code " << code << " differs from its texel-by-texel drawing";
            // And both hold FreeType's coverage in red, opaque, inside a transparent border.
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // This is the byte offset of the inner texel: for w 3, texel (0, 0) is at ((1
                    // * 5) + 1) * 4 = 24.
                    const size_t at = (static_cast<size_t>(y + 1) * (w + 2) + x + 1) * 4;
                    // FreeType's rows are pitch bytes apart, so the bitmap is indexed by pitch
                    // rather than by width.
                    const uint8_t coverage = bitmap.buffer[y * bitmap.pitch + x];
                    ASSERT_EQ((Pixel{kept[at], kept[at + 1], kept[at + 2], kept[at + 3]}), (Pixel{coverage, 0, 0, 255}))
                        << "code " << code << " texel " << x << ", " << y;
                    // Inked texels are counted, so that a font made only of blank glyphs cannot
                    // pass the comparisons.
                    inked += coverage > 0;
                }
            }
            // The temporary textures are deleted on every code, because the loop creates two per
            // code for up to 255 codes per font.
            glDeleteTextures(1, &source);
            glDeleteTextures(1, &drawn);
            ++compared;
        }
        FT_Done_Face(face);
        // More than 200 of the 255 codes must load, so a font that fails on most codes cannot pass
        // the test vacuously.
        EXPECT_GT(compared, 200) << "most codes have a glyph";
        EXPECT_GT(inked, 1000) << "the glyphs carry ink";
    }
}

TEST_F(ResourceTest, GlowTextureDrawsASoftDotPerPixelInsideItsPads) {
    // A 1 by 1 glow with pads of 6 and 8 gives 1 + 2 * 6 = 13 columns and 1 + 2 * 8 = 17 rows,
    // with the dot's centre at (6, 8).
    const GLuint glow = glowTexture({vec4(0.5f, 0.1f, 0.5f, 1.0f)}, 1, 1, 6, 8);
    const Pixels p = readTexture(glow);
    ASSERT_EQ(p.width, 13);
    ASSERT_EQ(p.height, 17);
    EXPECT_GT(p.at(6, 8).a, 0) << "the dot's centre";
    EXPECT_EQ(p.at(0, 0), clear);
    EXPECT_EQ(p.at(12, 16), clear);
    // A 2 by 3 source gives 2 + 12 = 14 by 3 + 16 = 19, the same growth as pads of 6 and 8.
    EXPECT_EQ(textureSize(glowFromTexture(pixelTexture(pattern(2, 3), 2, 3, GL_NEAREST)), GL_TEXTURE_2D), ivec2(14, 19));
}

// ---------------------------------------------------------------------------------------------------------------
// Render targets

TEST_F(ResourceTest, FramebufferTextureIsLeftBoundWithItsViewport) {
    GLint before = -1;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLuint texture = 12345;
    // A size of 0 is a no-op: the texture variable keeps its earlier value of 12345, and no
    // framebuffer is bound.
    makeFramebufferTexture(texture, 0, 16, GL_LINEAR, GL_RGBA);
    EXPECT_EQ(texture, 12345u) << "size 0 leaves the variable alone";
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &before);
    EXPECT_EQ(before, 0) << "and binds nothing";

    // With a real size, the new framebuffer is left bound and the viewport is set to the texture
    // size, so the caller can draw into it straight away.
    makeFramebufferTexture(texture, 32, 16, GL_LINEAR, GL_RGBA);
    GLint bound = 0, viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_NE(bound, 0);
    EXPECT_EQ(viewport[2], 32);
    EXPECT_EQ(viewport[3], 16);
    EXPECT_EQ(textureSize(texture, GL_TEXTURE_2D), ivec2(32, 16));
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // The default framebuffer is bound again so later tests in the shared context do not render
    // into this target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(ResourceTest, SquareRenderTargetIsCompleteAndSilent) {
    testing::internal::CaptureStdout();
    // The result is read as three names: the framebuffer, its 64 by 64 colour texture, and a
    // renderbuffer. Nothing may be printed while they are made.
    const std::vector<GLuint> t = makeSquareRenderTarget(64);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_EQ(t.size(), 3u);
    EXPECT_TRUE(glIsFramebuffer(t[0]));
    EXPECT_EQ(textureSize(t[1], GL_TEXTURE_2D), ivec2(64, 64));
    EXPECT_TRUE(glIsRenderbuffer(t[2]));
    const GLuint cube = makeCubeMapTexture(8, 8);
    // An empty first argument with an existing cube texture is still expected to give a valid
    // framebuffer.
    EXPECT_TRUE(glIsFramebuffer(makeCubeMapFramebuffer({}, cube)));
    EXPECT_EQ(checkGlErrors(__FILE__, __LINE__), 0u);
}

// ---------------------------------------------------------------------------------------------------------------
// Textures from files

struct ImageFiles : ResourceTest {
    // Each test gets its own scratch folder, so file paths, and with them the texture cache keys,
    // differ between tests.
    lumetra::test::ScratchFolder scratch{"lumetra-resources-"};

    // A 3 by 2 image, top row red green blue, bottom row white black grey, written in the format of the extension.
    std::string write(const std::string& name, bool png) const {
        const std::string path = scratch.path(name);
        const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 128,
                                255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 255};
        const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
        // The PNG is written with four channels and a row stride of 3 * 4 = 12 bytes. The blue
        // texel has alpha 128 so the alpha channel can be seen.
        if (png) stbi_write_png(path.c_str(), 3, 2, 4, rgba, 12);
        else stbi_write_bmp(path.c_str(), 3, 2, 3, rgb);
        return path;
    }
    // A texture whose internal format has an alpha channel reports more than zero alpha bits. This
    // is how the tests tell 4-channel loads from 3-channel ones without reading texels.
    static GLint alphaBits(GLuint texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        GLint bits = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &bits);
        return bits;
    }
};

// The channel count follows the lowercase text png anywhere in the path, not the file's real
// format. PNG data named .PNG loads without alpha, and BMP data named .png.bmp loads with it.
TEST_F(ImageFiles, ChannelsFollowPngInThePathCaseSensitively) {
    struct Case { const char* name; bool pngData; bool rgba; };
    const Case cases[] = {
        {"img_rgba.png", true, true},
        {"img_rgb.bmp", false, false},
        {"img_caps.PNG", true, false},
        {"img_middle.png.bmp", false, true},
    };
    for (const Case& c : cases) {
        const std::string path = write(c.name, c.pngData);
        testing::internal::CaptureStdout();
        const GLuint tex = loadTexture(path.c_str(), GL_NEAREST, GL_CLAMP_TO_EDGE);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(alphaBits(tex) > 0, c.rgba) << c.name;
        EXPECT_EQ(textureSize(tex, GL_TEXTURE_2D), ivec2(3, 2)) << c.name;
    }
}

TEST_F(ImageFiles, RowsAreFlippedSoTheFirstRowIsTheBottom) {
    // In both files the top row is red, green and blue, and the bottom row is white, black and
    // grey.
    const std::string png = write("rows.png", true), bmp = write("rows.bmp", false);
    testing::internal::CaptureStdout();
    const Pixels p = readTexture(loadTexture(png.c_str(), GL_NEAREST, GL_REPEAT));
    const Pixels b = readTexture(loadTexture(bmp.c_str(), GL_NEAREST, GL_REPEAT));
    testing::internal::GetCapturedStdout();
    // After the flip, the file's bottom row is texture row 0, so (0, 0) is white and row 1 holds
    // red through blue, with blue's alpha of 128.
    EXPECT_EQ(p.at(0, 0), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(p.at(2, 1), (Pixel{0, 0, 255, 128}));
    EXPECT_EQ(p.at(0, 1), (Pixel{255, 0, 0, 255}));
    // Rows of 9 bytes upload correctly, whatever unpack alignment is in force.
    EXPECT_EQ(b.at(2, 0), (Pixel{128, 128, 128, 255}));
    EXPECT_EQ(b.at(1, 1), (Pixel{0, 255, 0, 255}));
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // Whatever loadTexture does to the alignment, it must leave one of the two values the other
    // tests expect.
    EXPECT_TRUE(alignment == 4 || alignment == 1);
}

TEST_F(ImageFiles, TheCacheLoadsAPathOnceAndKeepsFailuresToo) {
    const std::string path = write("cached.png", true);
    testing::internal::CaptureStdout();
    // The second call asks for other filter and wrap settings but still gets the cached texture:
    // one Loaded line, the same name, and the first call's GL_LINEAR filter.
    const GLuint first = loadTexture(path.c_str(), GL_LINEAR, GL_REPEAT);
    const GLuint second = loadTexture(path.c_str(), GL_NEAREST, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(lines(testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"Loaded texture " + path + " " + std::to_string(first)}));
    EXPECT_EQ(first, second);
    GLint filter = 0;
    glBindTexture(GL_TEXTURE_2D, first);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
    EXPECT_EQ(filter, GL_LINEAR) << "the first call's filter stays";

    const std::string absent = scratch.path("missing.png");
    testing::internal::CaptureStdout();
    // A missing file prints its failure and is then still recorded as a loaded texture with a
    // name. The repeat call returns that name and prints nothing, and the cache key is the path
    // prefixed with IMG.
    const GLuint missing = loadTexture(absent.c_str(), GL_LINEAR, GL_REPEAT);
    const GLuint again = loadTexture(absent.c_str(), GL_LINEAR, GL_REPEAT);
    EXPECT_EQ(lines(testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"Failed to load texture " + absent,
                                        "Loaded texture " + absent + " " + std::to_string(missing)}));
    EXPECT_EQ(again, missing);
    EXPECT_EQ(resourceCache.at("IMG" + absent), missing);
}

TEST_F(ImageFiles, CubemapLoadsEveryReadableFace) {
    const std::string face = scratch.path("face.bmp");
    const uint8_t rgb[2 * 2 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    // 2 by 2 faces give rows of 6 bytes, which is also not a multiple of 4.
    stbi_write_bmp(face.c_str(), 2, 2, 3, rgb);   // faces are square
    testing::internal::CaptureStdout();
    // The fifth entry lands on GL_TEXTURE_CUBE_MAP_POSITIVE_Z, the fifth of the consecutive face
    // targets. That face fails with one line while the other five still load.
    const GLuint cube = loadCubemap({face, face, face, face, "nowhere.jpg", face});
    EXPECT_EQ(lines(testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"Cubemap texture failed to load at path: nowhere.jpg"}));
    EXPECT_TRUE(glIsTexture(cube));
    GLint w = 0;
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, GL_TEXTURE_WIDTH, &w);
    EXPECT_EQ(w, 2);
    glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z, 0, GL_TEXTURE_WIDTH, &w);
    EXPECT_EQ(w, 2);
    glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_Z, 0, GL_TEXTURE_WIDTH, &w);
    EXPECT_EQ(w, 0) << "the unreadable face stays empty";
    // The cube map binding is released so later tests see no cube texture bound.
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    EXPECT_EQ(checkGlErrors(__FILE__, __LINE__), 0u);
}

// ---------------------------------------------------------------------------------------------------------------
// Shader programs

TEST_F(ResourceTest, LoadShaderCachesByTheExactPathText) {
    // Start-up already loaded this exact path text, so the call returns the engine's textShader
    // without compiling again.
    const GLuint a = loadShader("res/shaders/text.shader");
    EXPECT_EQ(a, textShader);
    // The path is not normalised: a doubled slash names the same file but makes a new cache entry
    // and a new program.
    const GLuint b = loadShader("res/shaders//text.shader");
    EXPECT_NE(a, b) << "another path text is another entry";
    EXPECT_EQ(loadShader("res/shaders//text.shader"), b);
}

TEST_F(ResourceTest, CompileFailureListsTheSourceAndStillCachesAProgram) {
    const lumetra::test::ScratchFolder scratch("lumetra-resources-");
    const std::string path = scratch.file(
        "broken.shader",
        "#shader vertex\n#version 330 core\nvoid main() { gl_Position = nonsense; }\n"
        "#shader fragment\n#version 330 core\nout vec4 c;\nvoid main() { c = vec4(1); }\n");
    testing::internal::CaptureStdout();
    const GLuint program = loadShader(path);
    const std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
    // The listing is numbered from 1 and starts after the #shader vertex marker, so the marker
    // line itself is not printed.
    ASSERT_EQ(out.size(), 4u) << "the listing, the failure line and the log as one line, nothing after it";
    EXPECT_EQ(out[0], "1: #version 330 core");
    EXPECT_EQ(out[1], "2: void main() { gl_Position = nonsense; }");
    EXPECT_EQ(out[2], "Failed to compile vertex shader!");
    EXPECT_NE(out[3].find("nonsense"), std::string::npos) << "the info log: " << out[3];
    // A failed stage still gives a nonzero program, and that program is cached, so the broken file
    // is never compiled again.
    EXPECT_NE(program, 0u);
    testing::internal::CaptureStdout();
    // The GL error raised by attaching the failed stage is drained here, so the next test's error
    // check does not pick it up.
    checkGlErrors(__FILE__, __LINE__);   // attaching the failed stage's 0
    testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    EXPECT_EQ(loadShader(path), program);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no second attempt";
}

// The driver writes one log line per error; the console gets the whole log as one line that still names each error.
TEST_F(ResourceTest, AnInfoLogOfSeveralLinesIsPrintedAsOneLine) {
    const std::string source =
        "#version 330 core\nout vec4 c;\nvoid main() {\n    float a = firstUnknown;\n"
        "    float b = secondUnknown;\n    c = vec4(a, b, 0.0, 1.0);\n}\n";
    // The compile here is run directly to confirm that this driver writes a multi-line log;
    // otherwise the joining below would have nothing to prove.
    GLuint probe = glCreateShader(GL_FRAGMENT_SHADER);
    const char* text = source.c_str();
    glShaderSource(probe, 1, &text, nullptr);
    glCompileShader(probe);
    GLint length = 0;
    glGetShaderiv(probe, GL_INFO_LOG_LENGTH, &length);
    // The buffer is at least one byte, so a log length of 0 still gives a valid buffer to write
    // into.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(probe, length, nullptr, log.data());
    glDeleteShader(probe);
    ASSERT_GE(lines(log.c_str()).size(), 2u) << "this driver's log should hold a line per error: " << log;

    testing::internal::CaptureStdout();
    EXPECT_EQ(compileShaderStage(GL_FRAGMENT_SHADER, source), 0u);
    const std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
    // The source has seven lines: the version line, the output, main's opening line, two
    // declarations, the assignment and the closing brace.
    ASSERT_EQ(out.size(), 9u) << "seven listed lines, the failure line, the log";
    EXPECT_EQ(out[7], "Failed to compile fragment shader!");
    const std::string& joined = out[8];
    EXPECT_NE(joined.find("firstUnknown"), std::string::npos) << joined;
    EXPECT_NE(joined.find("secondUnknown"), std::string::npos) << joined;
    // The errors must appear in the driver's order, joined by "; ". Carriage returns and embedded
    // nulls from the log must not reach the console line.
    EXPECT_LT(joined.find("firstUnknown"), joined.find("; ")) << "the first error, the separator, the second";
    EXPECT_LT(joined.find("; "), joined.find("secondUnknown")) << joined;
    EXPECT_EQ(joined.find('\r'), std::string::npos);
    EXPECT_EQ(joined.find('\0'), std::string::npos);
}

TEST_F(ResourceTest, MissingShaderFileIsReportedAsEmptyStages) {
    const lumetra::test::ScratchFolder scratch("lumetra-resources-");   // a new path each time: the cache never has it
    testing::internal::CaptureStdout();
    // A missing file reads as empty text, so both stages compile empty and each prints its own
    // failure line.
    loadShader(scratch.path("missing.shader"));
    const std::vector<std::string> out = lines(testing::internal::GetCapturedStdout());
    int failures = 0;
    for (const std::string& l : out) failures += l.rfind("Failed to compile ", 0) == 0;
    EXPECT_EQ(failures, 2) << "both empty stages fail to compile";
    testing::internal::CaptureStdout();
    // Errors from linking the failed program are drained, and the printed output is discarded.
    checkGlErrors(__FILE__, __LINE__);
    testing::internal::GetCapturedStdout();
}

TEST_F(ResourceTest, SetTextureSetsTheSamplerItsMaterialFlagAndTheBinding) {
    const GLuint program = createShaderProgram(
        "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n",
        "#version 330 core\nstruct Material { sampler2D diffuse; bool usediffuse; };\n"
        "uniform Material material;\nuniform sampler2D albedo;\nuniform bool materialuse_probe;\nout vec4 c;\n"
        "void main() { c = material.usediffuse ? texture(material.diffuse, vec2(0.5)) : texture(albedo, vec2(0.5)); }\n");
    // The program is made current again after colorTexture, so the uniform calls below act on this
    // program whatever colorTexture left current.
    glUseProgram(program);
    const GLuint tex = colorTexture(vec4(1));
    glUseProgram(program);
    setUniform(program, "material.usediffuse", true);
    // With texture 0, the sampler still gets unit 3 and that unit is left active, but the flag is
    // cleared, even though it was set true just before.
    setTexture(program, "material.diffuse", 0, 3);
    GLint unit = -1, flag = -1, active = 0, bound = -1;
    glGetUniformiv(program, glGetUniformLocation(program, "material.diffuse"), &unit);
    glGetUniformiv(program, glGetUniformLocation(program, "material.usediffuse"), &flag);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(unit, 3);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(active, GL_TEXTURE3);
    EXPECT_EQ(bound, 0);

    // Any nonzero texture sets the flag to true.
    setTexture(program, "material.diffuse", tex, 2);
    glGetUniformiv(program, glGetUniformLocation(program, "material.usediffuse"), &flag);
    EXPECT_EQ(flag, 1);
    setTexture(program, "albedo", tex, 4);   // six letters: the flag "material.use" is not in the program
    glGetUniformiv(program, glGetUniformLocation(program, "albedo"), &unit);
    EXPECT_EQ(unit, 4);
    EXPECT_EQ(checkGlErrors(__FILE__, __LINE__), 0u);
}

// The flag's name is built from the sampler's: names that fit in a string's own buffer and names that need the heap
// must come out alike, and a name of nine characters or fewer gives the bare "material.use".
TEST_F(ResourceTest, TheMaterialFlagFollowsTheTextureForShortAndLongNames) {
    // Each flag's name is "material.use" followed by whatever comes after the sampler name's first
    // nine characters, the length of "material.". So "material.diffuse" gives
    // "material.usediffuse".
    const GLuint program = createShaderProgram(
        "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n",
        "#version 330 core\n"
        "struct Material { bool use; sampler2D a; bool usea; sampler2D diffuse; bool usediffuse;\n"
        "    sampler2D normalMapOfTheSurface; bool usenormalMapOfTheSurface; };\n"
        "uniform Material material;\nuniform sampler2D albedo;\nout vec4 c;\n"
        "void main() {\n"
        "    vec2 p = vec2(0.5);\n"
        "    c = texture(albedo, p) + texture(material.a, p) + texture(material.diffuse, p)\n"
        "        + texture(material.normalMapOfTheSurface, p) + vec4(float(material.use), float(material.usea),\n"
        "        float(material.usediffuse), float(material.usenormalMapOfTheSurface));\n"
        "}\n");
    glUseProgram(program);
    const GLuint tex = colorTexture(vec4(1));
    glUseProgram(program);
    struct Case {
        const char* sampler;
        const char* flag;
    };
    const Case cases[] = {
        {"albedo", "material.use"},                                              // six characters
        {"material.", "material.use"},                                           // nine: nothing follows the prefix
        {"material.a", "material.usea"},                                         // short names stay in the string
        {"material.diffuse", "material.usediffuse"},                             // sixteen: on the heap
        {"material.normalMapOfTheSurface", "material.usenormalMapOfTheSurface"},
    };
    int unit = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sampler);
        // Every flag must exist in the program, or the checks below would pass on location -1.
        const GLint flagAt = glGetUniformLocation(program, c.flag);
        ASSERT_NE(flagAt, -1) << c.flag;
        for (GLuint texture : {tex, 0u}) {
            // The flag is set to the opposite first, so a setTexture call that never touches the
            // flag fails the test.
            setUniform(program, c.flag, texture == 0);   // the opposite of what setTexture must leave
            setTexture(program, c.sampler, texture, unit);
            GLint flag = -1, sampler = -1, bound = -1;
            glGetUniformiv(program, flagAt, &flag);
            EXPECT_EQ(flag, texture != 0 ? 1 : 0) << c.flag;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            // The texture is bound on the unit setTexture made active, including 0 for the empty
            // case.
            EXPECT_EQ(bound, static_cast<GLint>(texture));
            const GLint samplerAt = glGetUniformLocation(program, c.sampler);
            // A sampler name with no location in the program skips the unit check; for "material."
            // only the flag is tested.
            if (samplerAt != -1) {
                glGetUniformiv(program, samplerAt, &sampler);
                EXPECT_EQ(sampler, unit);
            }
        }
        // Each case uses its own unit, 1 to 5, so a unit left over from an earlier case cannot
        // pass for the current one.
        ++unit;
    }
    EXPECT_EQ(checkGlErrors(__FILE__, __LINE__), 0u);
}

TEST_F(ResourceTest, ReadTexturePixelsListsRowZeroFirst) {
    const std::vector<vec4> texels = readTexturePixels(pixelTexture(pattern(3, 2), 3, 2, GL_NEAREST));
    ASSERT_EQ(texels.size(), 6u);
    // Index 2 is row 0, column 2, with red 50 / 255; index 3 starts row 1, column 0, with green 20
    // / 255.
    EXPECT_NEAR(texels[2].r, 50 / 255.0f, 0.01f);   // row 0, column 2
    EXPECT_NEAR(texels[3].g, 20 / 255.0f, 0.01f);   // row 1, column 0
    GLuint red = 0;
    glGenTextures(1, &red);
    glBindTexture(GL_TEXTURE_2D, red);
    const uint8_t value = 51;
    // A 1-byte row needs an alignment of 1 for the upload to read exactly one byte.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &value);
    const std::vector<vec4> r = readTexturePixels(red);
    ASSERT_EQ(r.size(), 1u);
    // 51 / 255 is 0.2. A red-only texture reads back with green 0 and alpha 1, not with its red
    // copied to every channel.
    EXPECT_NEAR(r[0].r, 0.2f, 0.01f);
    EXPECT_EQ(r[0].g, 0.0f);
    EXPECT_EQ(r[0].a, 1.0f);
}

}  // namespace
