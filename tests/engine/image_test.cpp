// Image tests: decoding files written here with stb_image_write, pictures from colours, and regions cut out of them,
// including regions that reach past the picture.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "gltest.h"
#include "image.h"
#include "lumetra.h"
#include "scratchfolder.h"

namespace {

class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        printMouseEvents = false;
        lumetra::test::startEngine();
        glDisable(GL_CULL_FACE);
    }
};
const auto* const engineEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

// A folder of its own for the files a test writes, removed afterwards.
class ImageFiles : public ScratchFolderTest {
protected:
    ImageFiles() : ScratchFolderTest("lumetra-image-") {}
};

// Byte of channel k of pixel (x, y) in the test pictures: every pixel and channel differs.
unsigned char sample(int x, int y, int k) {
    // Worked number: sample(1, 1, 0) is 40 + 60 + 0 + 5 = 105, and channels 1 and 2 of that pixel
    // are 115 and 125.
    return static_cast<unsigned char>(x * 40 + y * 60 + k * 10 + 5);
}

// Builds the bytes in the layout stbi_write_png and stbi_write_bmp read: rows top first, pixels
// left to right, channels interleaved. A row is w * channels bytes long, which is why the tests
// pass that value as the stride.
std::vector<unsigned char> picture(int w, int h, int channels) {
    std::vector<unsigned char> bytes;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int k = 0; k < channels; ++k) bytes.push_back(k == 3 ? static_cast<unsigned char>(200 + x) : sample(x, y, k));
    return bytes;
}

vec4 expected(int x, int y, int channels) {
    // Gives the colour a decode should produce, with each byte divided by 255. For example,
    // expected(1, 1, 4) is (105, 115, 125, 201) / 255, and with 3 channels the alpha is 255 / 255
    // = 1.
    return vec4(sample(x, y, 0), sample(x, y, 1), sample(x, y, 2), channels == 4 ? 200 + x : 255) / 255.0f;
}

// A w by h image (4 by 4 unless told) whose entry i holds (i, 0, 0, 1), so that entries name where they came from.
Image numbered(int w = 4, int h = 4) {
    std::vector<vec4> pixels;
    // Entry i sits at row i / w and column i % w. In the default 4 by 4 image, entry 5 is
    // therefore column 1 of row 1.
    for (int i = 0; i < w * h; ++i) pixels.push_back(vec4(static_cast<float>(i), 0.0f, 0.0f, 1.0f));
    // The last argument is the channel count, so every numbered image reports 4 channels.
    return Image(pixels, w, h, 4);
}

std::vector<int> entries(const Image& image) {
    std::vector<int> out;
    // Reads back the red channel that numbered stored, which gives the source index of each kept
    // pixel in row-major order.
    for (const vec4& p : image.pixels) out.push_back(static_cast<int>(p.r));
    return out;
}

TEST_F(ImageFiles, PngOfFourByThreeGivesTwelvePixelsRowByRow) {
    const std::string file = path("rgba.png");
    // Writes a 4 by 3 RGBA file with a stride of 4 * 4 = 16 bytes per row.
    ASSERT_TRUE(stbi_write_png(file.c_str(), 4, 3, 4, picture(4, 3, 4).data(), 4 * 4));
    // The second argument is false, so rows keep the file's order: entry y * width + x holds pixel
    // (x, y).
    const Image image(file.c_str(), false);

    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 3);
    EXPECT_EQ(image.channels, 4);
    ASSERT_EQ(image.pixels.size(), 12u);
    EXPECT_EQ(image.pixels[5], expected(1, 1, 4)) << "entry 5 is column 1 of row 1";
    EXPECT_EQ(image.pixels[11], expected(3, 2, 4));
    // The texture is checked against the decoded width and height as well as the CPU-side pixel
    // list.
    EXPECT_EQ(textureSize(image.texture, GL_TEXTURE_2D), ivec2(4, 3));
}

TEST_F(ImageFiles, FlipPutsTheFilesLastRowFirst) {
    const std::string file = path("flip.png");
    ASSERT_TRUE(stbi_write_png(file.c_str(), 4, 3, 4, picture(4, 3, 4).data(), 4 * 4));
    const Image image(file.c_str(), true);
    // stb_image keeps its vertical-flip setting as process-wide state. Turning it off here means
    // later decodes in this test program are not flipped, whatever the constructor left set.
    stbi_set_flip_vertically_on_load(false);
    ASSERT_EQ(image.pixels.size(), 12u);
    // After the flip the file's last row (row 2) comes first, so entry 0 is column 0 of file row
    // 2.
    EXPECT_EQ(image.pixels[0], expected(0, 2, 4));
    // Entry 9 is column 1 of row 2 of the flipped image, since 2 * 4 + 1 = 9. Flipped row 2 is
    // file row 3 - 1 - 2 = 0.
    EXPECT_EQ(image.pixels[9], expected(1, 0, 4));
}

TEST_F(ImageFiles, ThreeChannelFilesKeepTheirCountAndGetOpaqueAlpha) {
    const std::string png = path("rgb.png"), bmp = path("rgb.bmp");
    ASSERT_TRUE(stbi_write_png(png.c_str(), 3, 2, 3, picture(3, 2, 3).data(), 3 * 3));
    // stbi_write_bmp takes no stride, so the same 3 by 2 RGB bytes go out unchanged.
    ASSERT_TRUE(stbi_write_bmp(bmp.c_str(), 3, 2, 3, picture(3, 2, 3).data()));
    for (const std::string& file : {png, bmp}) {
        SCOPED_TRACE(file);
        const Image image(file.c_str(), false);
        EXPECT_EQ(image.channels, 3);
        ASSERT_EQ(image.pixels.size(), 6u);
        // Entry 4 of a 3-wide image is column 1 of row 1 (1 * 3 + 1). expected with 3 channels
        // supplies alpha 1 for it.
        EXPECT_EQ(image.pixels[4], expected(1, 1, 3));
    }
}

TEST_F(ImageFiles, TextureHoldsThePixels) {
    const std::string file = path("texture.png");
    std::vector<unsigned char> bytes = picture(3, 2, 4);
    for (size_t i = 3; i < bytes.size(); i += 4) bytes[i] = 255;   // opaque, so blending leaves the colours alone
    ASSERT_TRUE(stbi_write_png(file.c_str(), 3, 2, 4, bytes.data(), 3 * 4));
    const Image image(file.c_str(), false);
    // Reads the GL texture back as floats so it can be compared entry by entry with the CPU-side
    // pixel list.
    const std::vector<vec4> texels = readTexturePixels(image.texture);
    ASSERT_EQ(texels.size(), image.pixels.size());
    for (size_t i = 0; i < texels.size(); ++i)
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(texels[i][k], image.pixels[i][k], 0.5f / 255.0f) << i << " " << k;
}

TEST_F(ImageFiles, UndecodableFileGivesAnEmptyImageAndOneLine) {
    const std::string missing = path("missing.png"), garbage = path("garbage.jpg");
    // Only the garbage file is written; missing.png is never created. This gives one failure from
    // a missing file and one from undecodable content.
    if (FILE* f = std::fopen(garbage.c_str(), "wb")) {
        std::fputs("not an image", f);
        std::fclose(f);
    }
    for (const std::string& file : {missing, garbage}) {
        SCOPED_TRACE(file);
        testing::internal::CaptureStdout();
        const Image image(file.c_str(), false);
        // Expects exactly one line on stdout, naming the path as it was given.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Failed to load image " + file + "\n");
        EXPECT_EQ(image.width, 0);
        EXPECT_EQ(image.height, 0);
        EXPECT_EQ(image.channels, 0);
        EXPECT_TRUE(image.pixels.empty());
        // Texture 0 means no GL texture was made for the failed decode.
        EXPECT_EQ(image.texture, 0u);
    }
}

TEST(ImageFromColours, KeepsTheListAndDrawsItsTexture) {
    const std::vector<vec4> pixels = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 1}, {1, 1, 0, 1}};
    // The channel count is passed separately from the vec4 list; the image reports 3 even though
    // each entry carries an alpha.
    const Image image(pixels, 3, 2, 3);
    EXPECT_EQ(image.channels, 3);
    // The list is kept exactly as given, alpha included.
    EXPECT_EQ(image.pixels, pixels);
    EXPECT_EQ(textureSize(image.texture, GL_TEXTURE_2D), ivec2(3, 2));
    // Texel 5 of a 3-wide texture is (2, 1), because 1 * 3 + 2 = 5.
    EXPECT_EQ(readTexturePixels(image.texture)[5], vec4(1, 1, 0, 1)) << "texel (2, 1)";
}

TEST(ImageFromColours, ShortListIsFilledUpWithTransparentBlack) {
    // One colour is given for a 2 by 2 image. Entries 1 to 3 must be supplied by the constructor,
    // and the test expects all-zero vec4s there.
    const Image image(std::vector<vec4>{{1, 1, 1, 1}}, 2, 2, 4);
    ASSERT_EQ(image.pixels.size(), 4u);
    EXPECT_EQ(image.pixels[0], vec4(1.0f));
    EXPECT_EQ(image.pixels[3], vec4(0.0f));
}

TEST(ImageRegions, CropKeepsTheRegionRowByRow) {
    Image image = numbered();
    // Records the texture name so the test can confirm crop replaces it with a new one.
    const GLuint before = image.texture;
    image.crop(1, 1, 2, 2);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    // The region starts at (1, 1) and is 2 by 2, so it keeps rows 1 and 2, columns 1 and 2:
    // entries 1 * 4 + 1 = 5, 6, 9 and 10.
    EXPECT_EQ(entries(image), (std::vector<int>{5, 6, 9, 10}));
    EXPECT_NE(image.texture, before);
    EXPECT_EQ(textureSize(image.texture, GL_TEXTURE_2D), ivec2(2, 2));
}

TEST(ImageRegions, SubImageLeavesTheSourceAsItWas) {
    const Image image = numbered();
    const std::vector<vec4> pixels = image.pixels;
    const GLuint texture = image.texture;
    // Takes columns 2 to 3 of rows 1 to 3, which gives entries 6, 7, 10, 11, 14 and 15 in a 2 by 3
    // result.
    const Image part = image.subImage(2, 1, 2, 3);
    EXPECT_EQ(part.width, 2);
    EXPECT_EQ(part.height, 3);
    EXPECT_EQ(part.channels, 4);
    EXPECT_EQ(entries(part), (std::vector<int>{6, 7, 10, 11, 14, 15}));
    EXPECT_EQ(image.width, 4);
    EXPECT_EQ(image.height, 4);
    // The copies taken before the call must still match, so subImage changes neither the source's
    // pixels nor its texture.
    EXPECT_EQ(image.pixels, pixels);
    EXPECT_EQ(image.texture, texture);
}

// Regions that reach past the 4 by 4 image keep the part inside it; a region with nothing inside is empty.
TEST(ImageRegions, RegionsAreClippedToTheImage) {
    // Describes one region (x, y, w, h), the size expected after clipping, and the kept entries
    // listed row by row.
    struct Case {
        const char* what;
        int x, y, w, h;
        int width, height;
        std::vector<int> kept;
    };
    // Worked cases: "past the bottom right" at (3, 2) with size 5 keeps column 3 of rows 2 and 3,
    // which are entries 11 and 15. "far left, huge width" ends at INT_MIN + INT_MAX = -1, left of
    // column 0, so nothing is kept. The INT_MAX sizes would overflow if added to x or y, yet the
    // expected result is still 3 by 2.
    const Case cases[] = {
        {"past the top left", -1, -1, 3, 3, 2, 2, {0, 1, 4, 5}},
        {"past the bottom right", 3, 2, 5, 5, 1, 2, {11, 15}},
        {"huge sizes", 1, 2, INT_MAX, INT_MAX, 3, 2, {9, 10, 11, 13, 14, 15}},
        {"right of the image", 4, 0, 2, 2, 0, 0, {}},
        {"above the image", 0, -5, 4, 5, 0, 0, {}},
        {"no width", 1, 1, 0, 3, 0, 0, {}},
        {"negative height", 1, 1, 2, -2, 0, 0, {}},
        {"far left, huge width", INT_MIN, 0, INT_MAX, 1, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets fresh images, so a crop in one case cannot affect the next.
        const Image source = numbered();
        const Image part = source.subImage(c.x, c.y, c.w, c.h);
        Image cropped = numbered();
        cropped.crop(c.x, c.y, c.w, c.h);
        // subImage and crop are held to the same expectations for every region.
        for (const Image* image : std::vector<const Image*>{&part, &cropped}) {
            EXPECT_EQ(image->width, c.width);
            EXPECT_EQ(image->height, c.height);
            EXPECT_EQ(entries(*image), c.kept);
            // An empty result is expected to have no texture (name 0) rather than a 0 by 0 one.
            if (c.kept.empty()) EXPECT_EQ(image->texture, 0u);
            else EXPECT_EQ(textureSize(image->texture, GL_TEXTURE_2D), ivec2(c.width, c.height));
        }
    }
}

// Regions of a wide (6 by 3) and a tall (3 by 6) image: the columns are clipped by the width and the rows by the
// height, also where a region reaches past the right or the bottom edge.
//   wide:  0  1  2  3  4  5      tall:  0  1  2
//          6  7  8  9 10 11             3  4  5
//         12 13 14 15 16 17             6  7  8
//                                       9 10 11
//                                      12 13 14
//                                      15 16 17
TEST(ImageRegions, RegionsOfImagesThatAreNotSquareAreClippedByTheirOwnWidthAndHeight) {
    struct Case {
        const char* what;
        int imageWidth, imageHeight;
        int x, y, w, h;
        int width, height;
        std::vector<int> kept;
    };
    // Worked cases: "wide, past the right and the bottom" at (4, 2) on 6 by 3 keeps columns 4 and
    // 5 of row 2, which are 16 and 17. "tall, past the right and the bottom" at (2, 4) on 3 by 6
    // keeps column 2 of rows 4 and 5, which are 14 and 17.
    const Case cases[] = {
        {"wide, inside", 6, 3, 1, 0, 4, 2, 4, 2, {1, 2, 3, 4, 7, 8, 9, 10}},
        {"wide, past the right edge", 6, 3, 3, 1, 5, 2, 3, 2, {9, 10, 11, 15, 16, 17}},
        {"wide, past the bottom edge", 6, 3, 0, 1, 2, 5, 2, 2, {6, 7, 12, 13}},
        {"wide, past the right and the bottom", 6, 3, 4, 2, 9, 9, 2, 1, {16, 17}},
        {"wide, all of it and more", 6, 3, -1, -1, 8, 5, 6, 3,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
        {"tall, inside", 3, 6, 1, 2, 2, 3, 2, 3, {7, 8, 10, 11, 13, 14}},
        {"tall, past the right edge", 3, 6, 1, 1, 5, 2, 2, 2, {4, 5, 7, 8}},
        {"tall, past the bottom edge", 3, 6, 0, 3, 2, 7, 2, 3, {9, 10, 12, 13, 15, 16}},
        {"tall, past the right and the bottom", 3, 6, 2, 4, 4, 4, 1, 2, {14, 17}},
        {"tall, all of it and more", 3, 6, -1, -1, 5, 8, 3, 6,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image source = numbered(c.imageWidth, c.imageHeight);
        const Image part = source.subImage(c.x, c.y, c.w, c.h);
        Image cropped = numbered(c.imageWidth, c.imageHeight);
        cropped.crop(c.x, c.y, c.w, c.h);
        for (const Image* image : std::vector<const Image*>{&part, &cropped}) {
            EXPECT_EQ(image->width, c.width);
            EXPECT_EQ(image->height, c.height);
            EXPECT_EQ(entries(*image), c.kept);
            // No case here is empty, so the texture size is checked every time.
            EXPECT_EQ(textureSize(image->texture, GL_TEXTURE_2D), ivec2(c.width, c.height));
        }
    }
}

}  // namespace
