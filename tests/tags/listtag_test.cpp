// Tests of ListTag: measuring elements of every kind, encoding them back, and the decoded values and text.
// Lists of arrays, lists and compounds must land just after themselves and encode byte for byte.
#include "listtag.h"
#include "tagtestsupport.h"

using namespace lumetra::tags;
using tagtest::Bytes;
using tagtest::cat;
using tagtest::CapturedOutput;

namespace {

struct Case {
    const char* what;
    Bytes bytes;       // the whole named list at position 0, followed by one byte that is not part of it
    int32_t next;      // nextIndex at position 0
    size_t dataSize;   // bytes kept in ListTag::data
    std::string text;  // ListValues::text
};

const Bytes kAfter = {0xEE};  // stands after every list, so that reading one byte too far would show

// The list named "l" with the given element type, count and element bytes.
Bytes list(uint8_t type, Bytes count, Bytes elements) {
    return cat({{0x09, /*name length*/ 0x00, 0x01, /*name*/ 'l', /*element type*/ type}, count, elements});
}

}  // namespace

TEST(ListTag, FixedSizeAndStringElementsDecodeIntoText) {
    const Case cases[] = {
        {"three ints", list(3, {0, 0, 0, 3}, {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}), 21, 12, "1, 2, 3, "},
        {"two bytes", list(1, {0, 0, 0, 2}, {0x41, 0x42}), 11, 2, "A, B, "},
        {"strings ab and c", list(8, {0, 0, 0, 2}, {/*length*/ 0, 2, 'a', 'b', /*length*/ 0, 1, 'c'}), 16, 7, "ab, c, "},
        {"short FF FF", list(2, {0, 0, 0, 1}, {0xFF, 0xFF}), 11, 2, "-1, "},
        {"long five", list(4, {0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0, 5}), 17, 8, "5, "},
        {"float 1.5", list(5, {0, 0, 0, 1}, {0x3F, 0xC0, 0x00, 0x00}), 13, 4, "1.5, "},
        {"double a million", list(6, {0, 0, 0, 1}, {0x41, 0x2E, 0x84, 0x80, 0, 0, 0, 0}), 17, 8, "1e+06, "},
        {"empty list", list(0, {0, 0, 0, 0}, {}), 9, 0, ""},
        {"negative count", list(3, {0xFF, 0xFF, 0xFF, 0xFE}, {}), 9, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes buffer = cat({c.bytes, kAfter});
        ListTag l;
        CapturedOutput out;
        l.load(TagBuffer(buffer), 0);
        EXPECT_EQ(out.text(), "") << "a list loads silently";
        EXPECT_EQ(l.nextIndex(TagBuffer(buffer), 0), c.next);
        EXPECT_EQ(l.data.size(), c.dataSize);
        EXPECT_EQ(l.decodeValues().text, c.text);
        EXPECT_EQ(l.encode(), c.bytes);
        EXPECT_EQ(l.payload(), l.data);
    }
}

TEST(ListTag, DecodeValuesFillsOnlyTheVectorOfTheElementType) {
    Bytes ints = list(3, {0, 0, 0, 2}, {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 7});
    ListTag l;
    l.load(TagBuffer(ints), 0);
    ListValues v = l.decodeValues();
    EXPECT_EQ(v.ints, (std::vector<int32_t>{-1, 7}));
    EXPECT_TRUE(v.bytes.empty() && v.shorts.empty() && v.longs.empty() && v.floats.empty() && v.doubles.empty() &&
                v.strings.empty());
    EXPECT_EQ(l.elementSize, 4);
    EXPECT_EQ(l.count, 2);

    Bytes strings = list(8, {0, 0, 0, 2}, {0, 2, 'a', 'b', 0, 0});
    ListTag s;
    s.load(TagBuffer(strings), 0);
    EXPECT_EQ(s.decodeValues().strings, (std::vector<std::string>{"ab", ""}));
    EXPECT_EQ(s.decodeValues().text, "ab, , ");
}

TEST(ListTag, ArraysListsAndCompoundsAsElementsAreMeasuredByTheLayout) {
    const Bytes compounds = {/*first*/ 0x01, 0x00, 0x01, 'b', 0x2A, /*End*/ 0x00, /*second, empty*/ 0x00};
    const Case cases[] = {
        {"byte arrays", list(7, {0, 0, 0, 2}, {/*count*/ 0, 0, 0, 2, 0xAA, 0xBB, /*count*/ 0, 0, 0, 0}), 19, 10, ""},
        {"int arrays", list(11, {0, 0, 0, 1}, {/*count*/ 0, 0, 0, 1, 0, 0, 0, 9}), 17, 8, ""},
        {"long arrays", list(12, {0, 0, 0, 1}, {/*count*/ 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 9}), 21, 12, ""},
        {"array with negative count", list(11, {0, 0, 0, 1}, {/*count*/ 0xFF, 0xFF, 0xFF, 0xFF}), 13, 4, ""},
        {"lists of shorts and strings",
         list(9, {0, 0, 0, 2}, {/*type*/ 2, /*count*/ 0, 0, 0, 1, 0x00, 0x05, /*type*/ 8, /*count*/ 0, 0, 0, 1, 0, 1, 'x'}),
         24, 15, ""},
        {"compounds", list(10, {0, 0, 0, 2}, compounds), 16, 7, ""},
        {"compound holding a list of compounds",
         list(10, {0, 0, 0, 1}, {/*list*/ 0x09, 0x00, 0x00, /*type*/ 10, /*count*/ 0, 0, 0, 1, /*empty compound*/ 0x00,
                                 /*End*/ 0x00}),
         19, 10, ""},
        {"compound with an unknown id skipped", list(10, {0, 0, 0, 1}, {/*id 13*/ 0x0D, /*End*/ 0x00}), 11, 2, ""},
        {"End elements occupy no bytes", list(0, {0, 0, 0, 3}, {}), 9, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes buffer = cat({c.bytes, kAfter});
        ListTag l;
        CapturedOutput out;
        l.load(TagBuffer(buffer), 0);
        EXPECT_EQ(out.text(), "") << "a list loads silently";
        EXPECT_EQ(l.nextIndex(TagBuffer(buffer), 0), c.next);
        EXPECT_EQ(l.data.size(), c.dataSize);
        EXPECT_EQ(l.encode(), c.bytes);
        EXPECT_EQ(l.elementSize, 1);
        // Each stored byte stands for one element in the text.
        std::string text;
        for (size_t i = 0; i < c.dataSize; ++i) text += ", ";
        EXPECT_EQ(l.decodeValues().text, text);
    }
}

TEST(ListTag, DecodeValuesStaysInsideHandBuiltData) {
    // Members are public: an element cut short at the end of data ends the walk instead of being read past it.
    ListTag ints;
    ints.elementType = TagType::Int;
    ints.elementSize = 4;
    ints.data = {0, 0, 0, 1, /*half an element*/ 0, 0};
    EXPECT_EQ(ints.decodeValues().text, "1, ");
    ListTag strings;
    strings.elementType = TagType::String;
    strings.data = {/*length 5*/ 0, 5, 'a', 'b'};
    EXPECT_EQ(strings.decodeValues().strings, std::vector<std::string>{"ab"});
}

TEST(ListTag, NameOf300BytesEncodesItsLengthAs012C) {
    Bytes bytes = cat({{0x09, /*name length*/ 0x01, 0x2C}, Bytes(300, 'n'), {/*element type*/ 1, /*count*/ 0, 0, 0, 1, 0x41}});
    ListTag l;
    l.load(TagBuffer(bytes), 0);
    EXPECT_EQ(l.name, std::string(300, 'n'));
    EXPECT_EQ(l.encode(), bytes);
    EXPECT_EQ(l.nextIndex(TagBuffer(bytes), 0), 309);
}

TEST(ListTag, ASecondLoadReplacesTheElements) {
    Bytes three = list(3, {0, 0, 0, 3}, {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3});
    Bytes one = list(1, {0, 0, 0, 1}, {0x41});
    ListTag l;
    l.load(TagBuffer(three), 0);
    l.load(TagBuffer(one), 0);
    EXPECT_EQ(l.nextIndex(TagBuffer(one), 0), 10);
    EXPECT_EQ(l.encode(), one);
    EXPECT_EQ(l.decodeValues().text, "A, ");
}

TEST(ListTag, ElementsRunningPastTheEndAreRefused) {
    struct Refusal {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    const Refusal refusals[] = {
        {"header cut short", {0x09, 0x00, 0x01, 'l', 0x03, 0x00}, "list count runs past the end of the buffer at offset 5"},
        {"more ints than bytes", list(3, {0, 0, 0, 5}, {0, 0, 0, 1, 0, 0, 0, 2}),
         "list of 5 elements of type 3 runs past the end of the buffer at offset 9"},
        {"huge count", list(4, {0x7F, 0xFF, 0xFF, 0xFF}, {}),
         "list of 2147483647 elements of type 4 runs past the end of the buffer at offset 9"},
        {"string element longer than the buffer", list(8, {0, 0, 0, 1}, {0, 9, 'a'}),
         "string of 9 bytes runs past the end of the buffer at offset 11"},
        {"more strings than bytes", list(8, {0x7F, 0xFF, 0xFF, 0xFF}, {0, 0}),
         "string length runs past the end of the buffer at offset 11"},
        {"compound element without its End byte", list(10, {0, 0, 0, 1}, {0x01, 0x00, 0x01, 'b', 0x2A}),
         "compound element without its End byte runs past the end of the buffer at offset 14"},
        {"array element cut short", list(11, {0, 0, 0, 1}, {0, 0, 0, 2, 0, 0, 0, 1}),
         "array of 2 elements runs past the end of the buffer at offset 13"},
        {"unknown element type", list(13, {0, 0, 0, 1}, {0x00}), "list element type 13 is unknown at offset 4"},
        {"unknown type in a nested list", list(9, {0, 0, 0, 1}, {/*type*/ 200, /*count*/ 0, 0, 0, 1}),
         "list element type 200 is unknown at offset 9"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        ListTag l;
        try {
            l.load(TagBuffer(r.bytes), 0);
            ADD_FAILURE() << "not refused";
        } catch (const TagFormatError& e) {
            EXPECT_STREQ(e.what(), r.message);
        }
    }
}

TEST(ListTag, NestingDeeperThan512LevelsIsRefused) {
    // A list of one list of one list ... ending in an empty list; levels counts the lists.
    auto nested = [](int levels) {
        Bytes bytes = {0x09, 0x00, 0x00};
        for (int i = 1; i < levels; ++i) bytes.insert(bytes.end(), {/*type*/ 9, /*count*/ 0, 0, 0, 1});
        bytes.insert(bytes.end(), {/*type*/ 0, /*count*/ 0, 0, 0, 0});
        return bytes;
    };
    Bytes deepest = nested(512);
    ListTag ok;
    ok.load(TagBuffer(deepest), 0);
    EXPECT_EQ(ok.encode(), deepest);

    Bytes tooDeep = nested(513);
    ListTag refused;
    try {
        refused.load(TagBuffer(tooDeep), 0);
        ADD_FAILURE() << "not refused";
    } catch (const TagFormatError& e) {
        EXPECT_STREQ(e.what(), "nesting deeper than 512 levels at offset 2563");
    }
}
