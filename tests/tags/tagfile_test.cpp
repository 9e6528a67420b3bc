// Tests of the tag-file helpers: hexadecimal text both ways, reading files, and the real tag files read and re-encoded.
// The real files come from the shared test data; tests that need them skip when it is absent.
#include "tagfile.h"
#include "tagtestsupport.h"

#include <filesystem>

using namespace lumetra::tags;
using tagtest::Bytes;
using tagtest::CapturedOutput;

TEST(TagFile, ToHexWritesTwoDigitsPerByte) {
    const std::string bytes("\x00\x7F\xFF\x05", 4);
    CapturedOutput out;
    EXPECT_EQ(toHex(bytes, true), "007FFF05");
    EXPECT_EQ(toHex(bytes, false), "007fff05");
    EXPECT_EQ(toHex("", true), "");
    EXPECT_EQ(out.text(), "\n\n\n") << "one empty line per call";
}

TEST(TagFile, FromHexReadsEachPairAsABaseSixteenNumber) {
    struct Case {
        const char* text;
        Bytes bytes;
    };
    const Case cases[] = {
        {"0aFF", {0x0A, 0xFF}},
        {"ABC", {0xAB, 0x0C}},   // odd length: the last pair has one character
        {"5Z", {0x05}},          // the rest of the pair is ignored
        {"-1", {0xFF}},          // a sign gives a negative number, of which bits 0 to 7 are kept
        {"+F", {0x0F}},
        {" 7", {0x07}},          // leading blanks are skipped
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CapturedOutput out;
        EXPECT_EQ(fromHex(c.text), c.bytes);
        EXPECT_EQ(out.text(), "\n");
    }
}

TEST(TagFile, FromHexRefusesPairsThatBeginNoNumber) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"ERROR", "fromHex: \"RO\" at offset 2 is not a hexadecimal number"},
        {"zz", "fromHex: \"zz\" at offset 0 is not a hexadecimal number"},
        {"00- ", "fromHex: \"- \" at offset 2 is not a hexadecimal number"},
        {"0  ", "fromHex: \" \" at offset 2 is not a hexadecimal number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CapturedOutput out;
        try {
            fromHex(c.text);
            ADD_FAILURE() << "not refused";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(TagFile, HexRoundTripGivesEveryByteBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    CapturedOutput out;
    EXPECT_EQ(fromHex(toHex(all, true)), Bytes(all.begin(), all.end()));
    EXPECT_EQ(fromHex(toHex(all, false)), Bytes(all.begin(), all.end()));
}

TEST(TagFile, ReadFileGivesUpperCaseHexOrTheFailureMarker) {
    tagtest::ScratchDir dir;
    std::string path = dir.write("three.dat", {0x00, 0xAB, 0x7F});
    CapturedOutput out;
    EXPECT_EQ(readFile(path.c_str()), "00AB7F");

    std::string missing = dir.pathOf("x.dat");
    CapturedOutput failure;
    EXPECT_EQ(readFile(missing.c_str()), "ERROR");
    EXPECT_EQ(failure.text(), "ERROR! Couldn't load file \"" + missing + "\"!\n");

    std::string folder = dir.pathOf("");
    CapturedOutput folderOut;
    EXPECT_EQ(readFile(folder.c_str()), "ERROR") << "a folder is not a readable file";
}

TEST(TagFile, ReadTagFileLoadsTheRootAndIgnoresWhatFollowsIt) {
    tagtest::ScratchDir dir;
    std::string path = dir.write("empty.nbt", {0x0A, 0x00, 0x00, 0x00, /*after the root*/ 0x01, 0x02});
    CapturedOutput out;
    CompoundTag root = readTagFile(path.c_str());
    EXPECT_EQ(out.text(), "\n\nLoading compound:  ()\nID: 0\nEnding... Index:3\nCompoundTag(): {\n};\n\n");
    EXPECT_TRUE(root.getTags().empty());
    EXPECT_EQ(root.name, "");
}

TEST(TagFile, ReadTagFileRefusesMissingEmptyAndTruncatedFiles) {
    tagtest::ScratchDir dir;
    struct Case {
        const char* what;
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {"missing file", dir.pathOf("x.dat"), "cannot read tag file \"" + dir.pathOf("x.dat") + "\""},
        {"empty file", dir.write("empty.nbt", {}),
         "tag file \"" + dir.pathOf("empty.nbt") + "\": the buffer is empty: no tag at offset 0"},
        {"truncated file", dir.write("cut.nbt", {0x0A, 0x00, 0x01, 'r', 0x01, 0x00}),
         "tag file \"" + dir.pathOf("cut.nbt") + "\": name length runs past the end of the buffer at offset 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CapturedOutput out;
        try {
            readTagFile(c.path.c_str());
            ADD_FAILURE() << "not refused";
        } catch (const TagFileError& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}
