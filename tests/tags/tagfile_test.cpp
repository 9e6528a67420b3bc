// Tests of the tag-file helpers: hexadecimal text both ways, reading files, and the real tag files read and re-encoded.
// The real files come from the shared test data; tests that need them skip when it is absent.
#include "tagfile.h"
#include "listtag.h"
#include "tagtestsupport.h"

#include <cstdio>
#include <filesystem>

using namespace lumetra::tags;
using tagtest::Bytes;
using tagtest::CapturedOutput;

// Covers both letter cases and the empty string, and also checks the console: every toHex call
// prints one empty line, so three calls give exactly three line feeds.
TEST(TagFile, ToHexWritesTwoDigitsPerByte) {
    const std::string bytes("\x00\x7F\xFF\x05", 4);
    CapturedOutput out;
    EXPECT_EQ(toHex(bytes, true), "007FFF05");
    EXPECT_EQ(toHex(bytes, false), "007fff05");
    EXPECT_EQ(toHex("", true), "");
    EXPECT_EQ(out.text(), "\n\n\n") << "one empty line per call";
}

// fromHex takes the text two characters at a time and reads each pair as a base-16 number. For
// example, "ABC" splits into "AB" and "C", giving 0xAB and then 0x0C.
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
        // Each fromHex call prints a single line feed, even when the input is empty.
        EXPECT_EQ(out.text(), "\n");
    }
}

// A pair is refused only when no digit starts it. In "ERROR", "ER" reads as 0x0E because the R is
// ignored, so the error names "RO" at offset 2. In "0  ", "0 " reads as 0, and the lone blank left
// at offset 2 is refused.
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

// All 256 byte values go through toHex and back, once in upper case and once in lower case, and
// must come back unchanged.
TEST(TagFile, HexRoundTripGivesEveryByteBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    CapturedOutput out;
    EXPECT_EQ(fromHex(toHex(all, true)), Bytes(all.begin(), all.end()));
    EXPECT_EQ(fromHex(toHex(all, false)), Bytes(all.begin(), all.end()));
}

// readFile returns the file's bytes as upper-case hex. When it cannot read the path it returns the
// marker "ERROR" and prints a line naming the path.
TEST(TagFile, ReadFileGivesUpperCaseHexOrTheFailureMarker) {
    tagtest::ScratchDir dir;
    std::string path = dir.write("three.dat", {0x00, 0xAB, 0x7F});
    CapturedOutput out;
    EXPECT_EQ(readFile(path.c_str()), "00AB7F");

    std::string missing = dir.pathOf("x.dat");
    // This is a fresh capture, so the compared text holds only the failure line.
    CapturedOutput failure;
    EXPECT_EQ(readFile(missing.c_str()), "ERROR");
    EXPECT_EQ(failure.text(), "ERROR! Couldn't load file \"" + missing + "\"!\n");

    std::string folder = dir.pathOf("");
    CapturedOutput folderOut;
    EXPECT_EQ(readFile(folder.c_str()), "ERROR") << "a folder is not a readable file";
}

// The root is an unnamed, empty compound: type, a name length of 0, then End at offset 3, which
// the trace reports as "Index:3". The two bytes after the root are never read.
TEST(TagFile, ReadTagFileLoadsTheRootAndIgnoresWhatFollowsIt) {
    tagtest::ScratchDir dir;
    std::string path = dir.write("empty.nbt", {0x0A, 0x00, 0x00, 0x00, /*after the root*/ 0x01, 0x02});
    CapturedOutput out;
    CompoundTag root = readTagFile(path.c_str());
    EXPECT_EQ(out.text(), "\n\nLoading compound:  ()\nID: 0\nEnding... Index:3\nCompoundTag(): {\n};\n\n");
    EXPECT_TRUE(root.getTags().empty());
    EXPECT_EQ(root.name, "");
}

// Every failure arrives as a TagFileError. A missing file gives its own message. A format failure
// is wrapped as "tag file \"path\": " followed by the inner message. In "cut.nbt", byte 0x01 at
// offset 4 starts a ByteTag whose 2-byte name length would need offsets 5 and 6, but offset 5 is
// the last byte.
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

namespace {

// Reads a real tag file, or skips the test when the shared test data is absent.
bool haveTestdata(const std::string& name) {
    // This only checks that the file exists in the shared data folder; reading it is left to the
    // test.
    return std::filesystem::exists(tagtest::testdataFile(name));
}

}  // namespace

// The trace's "Index:32" is the root's End byte. The root header takes 1+2+11 = 14 bytes, the
// String header 1+2+4 = 7, and the value 2+9 = 11, so 14+7+11 = 32.
TEST(TagFile, HelloWorldFileReadsPrintsAndEncodesUnchanged) {
    if (!haveTestdata("hello_world.nbt")) GTEST_SKIP() << "no shared test data at " << LUMETRA_TESTDATA_DIR;
    std::string path = tagtest::testdataFile("hello_world.nbt");
    CapturedOutput out;
    CompoundTag root = readTagFile(path.c_str());
    EXPECT_EQ(out.text(),
              "\n\n"
              "Loading compound: hello world (hello world)\n"
              "ID: 8\n"
              "Adding String String...\n"
              "ID: 0\n"
              "Ending... Index:32\n"
              "CompoundTag(hello world): {\n"
              "\tStringTag(name) {\n"
              "\t\tBananrama\n"
              "\t};\n"
              "};\n"
              "\n");
    // The encoded tree must match the file byte for byte.
    EXPECT_EQ(root.encode(), tagtest::readBytes(path));
}

TEST(TagFile, BigTestFileShowsEveryValueAndEncodesUnchanged) {
    if (!haveTestdata("bigtest.nbt")) GTEST_SKIP() << "no shared test data at " << LUMETRA_TESTDATA_DIR;
    std::string path = tagtest::testdataFile("bigtest.nbt");
    Bytes file = tagtest::readBytes(path);
    CapturedOutput out;
    CompoundTag root = readTagFile(path.c_str());
    std::string text = out.text();
    // nextIndex over the whole file lands exactly on its end, so the root spans the entire file.
    EXPECT_EQ(root.nextIndex(TagBuffer(file), 0), static_cast<int32_t>(file.size()));
    EXPECT_EQ(root.getTags().size(), 11u);
    {
        // encode gets a capture of its own so that anything it prints stays out of text, which was
        // taken earlier.
        CapturedOutput quiet;
        EXPECT_EQ(root.encode(), file);
    }

    // Every entry as the printer shows it; the names and values are those the file holds.
    std::string byteArray;
    for (int n = 0; n < 1000; ++n) {
        char digits[4];
        // Values below 100 need at most two hex digits plus the terminating zero, so 4 chars is
        // enough. The printer writes them without padding: n=1 gives 262 % 100 = 62, printed as
        // "3e".
        std::snprintf(digits, sizeof digits, "%x", (n * n * 255 + n * 7) % 100);
        byteArray += (n > 0 ? ", " : "") + std::string(digits);
    }
    const std::string entries[] = {
        "\tLongTag(longTest) {\n\t\t9223372036854775807\n\t};\n",
        "\tShortTag(shortTest) {\n\t\t32767\n\t};\n",
        "\tStringTag(stringTest) {\n\t\tHELLO WORLD THIS IS A TEST STRING \xC3\x85\xC3\x84\xC3\x96!\n\t};\n",
        "\tFloatTag(floatTest) {\n\t\t0.498231\n\t};\n",
        "\tIntTag(intTest) {\n\t\t2147483647\n\t};\n",
        "\tCompoundTag(nested compound test): {\n"
        "\t\tCompoundTag(ham): {\n\t\t\tStringTag(name) {\n\t\t\t\tHampus\n\t\t\t};\n"
        "\t\t\tFloatTag(value) {\n\t\t\t\t0.75\n\t\t\t};\n\t\t};\n"
        "\t\tCompoundTag(egg): {\n\t\t\tStringTag(name) {\n\t\t\t\tEggbert\n\t\t\t};\n"
        "\t\t\tFloatTag(value) {\n\t\t\t\t0.5\n\t\t\t};\n\t\t};\n"
        "\t};\n",
        "\tListTag(listTest (long)) {\n\t\t11, 12, 13, 14, 15, \n\t};\n",
        "\tByteTag(byteTest) {\n\t\t7f\n\t};\n",
        "(the first 1000 values of (n*n*255+n*7)%100, starting with n=0 (0, 62, 34, 16, 8, ...))) {\n\t\t" + byteArray +
            "\n\t};\n",
        "\tDoubleTag(doubleTest) {\n\t\t0.493129\n\t};\n",
    };
    // Entries are matched as substrings of the trace, so their order in the file does not matter.
    for (const auto& entry : entries) {
        EXPECT_NE(text.find(entry), std::string::npos) << entry;
    }
    // The list of compounds keeps its elements' bytes and writes ", " once per stored byte.
    auto* compounds = dynamic_cast<ListTag*>(root.get("listTest (compound)"));
    ASSERT_NE(compounds, nullptr);
    EXPECT_EQ(compounds->elementType, TagType::Compound);
    EXPECT_EQ(compounds->count, 2);
    std::string separators;
    for (size_t i = 0; i < compounds->data.size(); ++i) separators += ", ";
    EXPECT_NE(text.find("\tListTag(listTest (compound)) {\n\t\t" + separators + "\n\t};\n"), std::string::npos);
}
