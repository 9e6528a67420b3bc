// Tests of GraphicsFile: the pixels of "Graphics"/"Image" unpacked into colours, and the files that hold no image.
// Each fixture is a small tag file written to a scratch folder.
#include "graphicsfile.h"
#include "tagfile.h"
#include "tagtestsupport.h"

using namespace lumetra::tags;
using tagtest::Bytes;
using tagtest::cat;
using tagtest::CapturedOutput;

namespace {

// A root compound "img" holding the given entries.
Bytes root(const Bytes& entries) {
    return cat({{0x0A, 0x00, 0x03, 'i', 'm', 'g'}, entries, {0x00}});
}

// The compound "Graphics" holding the given entries.
Bytes graphics(const Bytes& entries) {
    return cat({{0x0A, 0x00, 0x08, 'G', 'r', 'a', 'p', 'h', 'i', 'c', 's'}, entries, {0x00}});
}

// The IntArray "Image" with the given pixel bytes (4 per pixel).
Bytes image(const Bytes& pixels) {
    uint8_t n = static_cast<uint8_t>(pixels.size() / 4);
    return cat({{0x0B, 0x00, 0x05, 'I', 'm', 'a', 'g', 'e', /*count*/ 0x00, 0x00, 0x00, n}, pixels});
}

std::vector<glm::vec4> colorsOf(const Bytes& file) {
    tagtest::ScratchDir dir;
    std::string path = dir.write("image.nbt", file);
    CapturedOutput out;
    return GraphicsFile(path.c_str()).getColors();
}

}  // namespace

TEST(GraphicsFile, PixelsBecomeColoursInPixelOrder) {
    // File order of a pixel: alpha, blue, green, red.
    auto colors = colorsOf(root(graphics(image({/*opaque red*/ 0xFF, 0x00, 0x00, 0xFF,
                                                /*negative element*/ 0x80, 0xFF, 0x80, 0x00}))));
    ASSERT_EQ(colors.size(), 2u);
    EXPECT_EQ(colors[0], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(colors[1], glm::vec4(0, static_cast<float>(128 / 255.0), 1, static_cast<float>(128 / 255.0)));
}

TEST(GraphicsFile, FilesWithoutTheImageGiveNoColours) {
    const Bytes byteArrayImage = {0x07, 0x00, 0x05, 'I', 'm', 'a', 'g', 'e', 0x00, 0x00, 0x00, 0x04, 1, 2, 3, 4};
    const Bytes graphicsAsIntArray = {0x0B, 0x00, 0x08, 'G', 'r', 'a', 'p', 'h', 'i', 'c', 's', 0x00, 0x00, 0x00, 0x00};
    struct Case {
        const char* what;
        Bytes file;
    };
    const Case cases[] = {
        {"empty image", root(graphics(image({})))},
        {"Graphics is an IntArray", root(graphicsAsIntArray)},
        {"Image is a ByteArray", root(graphics(byteArrayImage))},
        {"Image directly in the root", root(image({1, 2, 3, 4}))},
        {"only the first Graphics counts", root(cat({graphicsAsIntArray, graphics(image({1, 2, 3, 4}))}))},
        {"no Graphics at all", root({})},
        {"Graphics without Image while the root holds one", root(cat({graphics({}), image({1, 2, 3, 4})}))},
        {"Image before a Graphics without one", root(cat({image({1, 2, 3, 4}), graphics({0x01, 0x00, 0x01, 'b', 0x07})}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(colorsOf(c.file).empty());
    }
}

TEST(GraphicsFile, UnreadableFilesReachTheCaller) {
    tagtest::ScratchDir dir;
    std::string missing = dir.pathOf("none.nbt");
    CapturedOutput out;
    EXPECT_THROW(GraphicsFile(missing.c_str()), TagFileError);
    EXPECT_TRUE(GraphicsFile().getColors().empty());
}
