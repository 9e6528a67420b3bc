// Tests of the array and string tags: counted payloads, the byte array's trace line, negative counts, refusals.
// One table per kind; every fixture carries a comment per field.
#include "arraytags.h"
#include "tagtestsupport.h"

#include <limits>

using namespace lumetra::tags;
using tagtest::Bytes;
using tagtest::CapturedOutput;

namespace {

// One row of a kind's table, V being the type getValue returns for that kind; the field comments
// give each column.
template <typename V>
struct Case {
    const char* what;
    Bytes bytes;          // the whole named tag at position 0
    V value;              // what load gives
    int32_t next;         // nextIndex at position 0
    bool sameBytes;       // encode gives the bytes back (not for negative counts, which encode as 0)
    const char* console;  // everything load writes
};

// Each row is loaded at position 0 under a capture, then its console text, value and nextIndex are
// checked. Its encoding is compared with the bytes only when sameBytes is set, and the encoding is
// always read back as a second check. Kind needs load, getValue, nextIndex, encode and a name
// member.
template <typename Kind, typename V>
void checkCases(const std::vector<Case<V>>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Kind tag;
        // The text is read straight after load, so only load's own lines are compared.
        CapturedOutput out;
        tag.load(TagBuffer(c.bytes), 0);
        EXPECT_EQ(out.text(), c.console);
        EXPECT_EQ(tag.getValue(), c.value);
        // For "one and minus one" the end is 1 type byte + 2 name-length bytes + 1 name byte + 4
        // count bytes + 2 × 4 element bytes = 16.
        EXPECT_EQ(tag.nextIndex(TagBuffer(c.bytes), 0), c.next);
        if (c.sameBytes) {
            EXPECT_EQ(tag.encode(), c.bytes);
        }
        // Reading the encoding back gives the same members.
        Kind again;
        // Done for every row, also those whose bytes differ: a negative count comes back as count
        // 0, which must read back to the same name and empty value and end exactly at the
        // encoding's size.
        Bytes encoded = tag.encode();
        again.load(TagBuffer(encoded), 0);
        EXPECT_EQ(again.name, tag.name);
        EXPECT_EQ(again.getValue(), tag.getValue());
        EXPECT_EQ(again.nextIndex(TagBuffer(encoded), 0), static_cast<int32_t>(encoded.size()));
    }
}

}  // namespace

// Counts and elements are big-endian signed 32-bit, so FF FF FF FF is -1. A negative count gives
// an empty array, and nextIndex stops just after the count, at 1 + 2 + 1 + 4 = 8.
TEST(ArrayTags, IntArrayReadsCountedSignedElements) {
    checkCases<IntArrayTag, std::vector<int32_t>>({
        {"one and minus one",
         {0x0B, /*name length*/ 0x00, 0x01, /*name*/ 'i', /*count*/ 0x00, 0x00, 0x00, 0x02,
          /*1*/ 0x00, 0x00, 0x00, 0x01, /*-1*/ 0xFF, 0xFF, 0xFF, 0xFF},
         {1, -1}, 16, true, ""},
        {"empty", {0x0B, 0x00, 0x00, /*count*/ 0x00, 0x00, 0x00, 0x00}, {}, 7, true, ""},
        {"negative count is empty", {0x0B, 0x00, 0x01, 'i', /*count -1*/ 0xFF, 0xFF, 0xFF, 0xFF}, {}, 8, false, ""},
    });
    // Seven bytes: the type, a zero name length and a zero count.
    IntArrayTag empty;
    Bytes bytes = {0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    empty.load(TagBuffer(bytes), 0);
    EXPECT_EQ(empty.encode(), bytes) << "count encoded as four 0 bytes";
}

// Elements take eight bytes each, so two longs end at 8 + 16 = 24, and 80 followed by seven zero
// bytes is the smallest int64_t. The count 80 00 00 00 is the most negative int32_t and, with an
// empty name, ends at 7.
TEST(ArrayTags, LongArrayReadsEightByteElements) {
    checkCases<LongArrayTag, std::vector<int64_t>>({
        {"count zero", {0x0C, /*name length*/ 0x00, 0x01, /*name*/ 'l', /*count*/ 0x00, 0x00, 0x00, 0x00}, {}, 8, true, ""},
        {"two longs",
         {0x0C, 0x00, 0x01, 'l', /*count*/ 0x00, 0x00, 0x00, 0x02,
          /*5*/ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, /*min*/ 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         {5, std::numeric_limits<int64_t>::min()}, 24, true, ""},
        {"negative count is empty", {0x0C, 0x00, 0x01, 'l', /*count -2*/ 0xFF, 0xFF, 0xFF, 0xFE}, {}, 8, false, ""},
        {"most negative count is empty", {0x0C, 0x00, 0x00, /*count*/ 0x80, 0x00, 0x00, 0x00}, {}, 7, false, ""},
    });
    // A negative count encodes as the count of what the array holds: none.
    LongArrayTag negative;
    // The count -2 loads as an empty array and is written back as count 0.
    negative.load(TagBuffer(Bytes{0x0C, 0x00, 0x01, 'l', 0xFF, 0xFF, 0xFF, 0xFE}), 0);
    EXPECT_EQ(negative.encode(), (Bytes{0x0C, 0x00, 0x01, 'l', /*count*/ 0x00, 0x00, 0x00, 0x00}));
    LongArrayTag l;
    Bytes bytes = {0x0C, 0x00, 0x01, 'l', 0x00, 0x00, 0x00, 0x00};
    l.load(TagBuffer(bytes), 0);
    EXPECT_TRUE(l.payload().empty());
}

// Only the byte array writes a trace line while loading. The name length and the name run
// together, then come ": ", the name again, the count with "b" in parentheses, and the four count
// bytes in decimal joined by " : ". The count FF FF FF FF shows as -1 and each of its bytes as
// 255.
TEST(ArrayTags, ByteArrayTracesItsCountBytes) {
    checkCases<ByteArrayTag, std::vector<uint8_t>>({
        {"three bytes named ba",
         {0x07, /*name length*/ 0x00, 0x02, /*name*/ 'b', 'a', /*count*/ 0x00, 0x00, 0x00, 0x03, /*bytes*/ 0x01, 0x80, 0xFF},
         {0x01, 0x80, 0xFF}, 12, true, "Loading byte array: 2ba: ba (3b) 0 : 0 : 0 : 3\n"},
        {"count FF FF FF FF",
         {0x07, 0x00, 0x00, /*count -1*/ 0xFF, 0xFF, 0xFF, 0xFF}, {}, 7, false,
         "Loading byte array: 0:  (-1b) 255 : 255 : 255 : 255\n"},
    });
}

// The length is two big-endian bytes and the bytes are kept as read, so C3 85 stays two bytes. "ab
// named s" ends at 1 + 2 + 1 + 2 + 2 = 8.
TEST(ArrayTags, StringHoldsItsBytes) {
    checkCases<StringTag, std::string>({
        {"ab named s", {0x08, /*name length*/ 0x00, 0x01, /*name*/ 's', /*length*/ 0x00, 0x02, /*bytes*/ 'a', 'b'}, "ab", 8, true, ""},
        {"empty value", {0x08, 0x00, 0x00, /*length*/ 0x00, 0x00}, "", 5, true, ""},
        {"bytes above 127 unchanged", {0x08, 0x00, 0x00, 0x00, 0x02, 0xC3, 0x85}, "\xC3\x85", 7, true, ""},
    });
}

// The buffer holds one element, 9. Loading it twice leaves {9} rather than {9, 9}, and encode
// gives the buffer back.
TEST(ArrayTags, ASecondLoadStartsFromAnEmptyArray) {
    const Bytes a = {0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x09};
    IntArrayTag tag;
    tag.load(TagBuffer(a), 0);
    tag.load(TagBuffer(a), 0);
    EXPECT_EQ(tag.getValue(), std::vector<int32_t>{9});
    EXPECT_EQ(tag.encode(), a);
}

// Each refusal is a TagFormatError naming what ran past the end and the offset where that part
// starts.
TEST(ArrayTags, PayloadsRunningPastTheEndAreRefused) {
    struct Refusal {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    // With count 2 the elements start at offset 8 and need 8 bytes, but only 4 remain; the huge
    // count is reported with its value.
    const Refusal intArrays[] = {
        {"count missing", {0x0B, 0x00, 0x01, 'i', 0x00, 0x00}, "array count runs past the end of the buffer at offset 4"},
        {"more elements than bytes", {0x0B, 0x00, 0x01, 'i', /*count 2*/ 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01},
         "int array \"i\" of 2 elements runs past the end of the buffer at offset 8"},
        {"huge count", {0x0B, 0x00, 0x00, /*count*/ 0x7F, 0xFF, 0xFF, 0xFF},
         "int array \"\" of 2147483647 elements runs past the end of the buffer at offset 7"},
    };
    for (const auto& r : intArrays) {
        SCOPED_TRACE(r.what);
        IntArrayTag tag;
        // try and catch are used rather than EXPECT_THROW so the message can be compared;
        // ADD_FAILURE is reached only when load returns.
        try {
            tag.load(TagBuffer(r.bytes), 0);
            ADD_FAILURE() << "not refused";
        } catch (const TagFormatError& e) {
            EXPECT_STREQ(e.what(), r.message);
        }
    }
    // The length 01 2C is 300, and the string bytes would start at offset 6, where one byte
    // remains.
    const Refusal strings[] = {
        {"length missing", {0x08, 0x00, 0x01, 's', 0x00}, "string length runs past the end of the buffer at offset 4"},
        {"string longer than the buffer", {0x08, 0x00, 0x01, 's', /*length 300*/ 0x01, 0x2C, 'a'},
         "string \"s\" of 300 bytes runs past the end of the buffer at offset 6"},
    };
    for (const auto& r : strings) {
        SCOPED_TRACE(r.what);
        StringTag tag;
        try {
            tag.load(TagBuffer(r.bytes), 0);
            ADD_FAILURE() << "not refused";
        } catch (const TagFormatError& e) {
            EXPECT_STREQ(e.what(), r.message);
        }
    }
    // A byte array cut short writes no trace line before it is refused.
    const Bytes cut = {0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x01};
    // The count is 5 with one byte behind it; the empty capture shows the bounds are checked
    // before the trace line is written.
    ByteArrayTag b;
    CapturedOutput out;
    EXPECT_THROW(b.load(TagBuffer(cut), 0), TagFormatError);
    EXPECT_EQ(out.text(), "");
}

// Both the value and the name have two-byte length fields, so 65536 bytes throws std::length_error
// while 65535 fits: 1 type byte + 2 name-length bytes + 2 value-length bytes + 65535 = 65540.
TEST(ArrayTags, EncodeRefusesWhatTheLengthFieldsCannotHold) {
    StringTag s;
    s.value.assign(65536, 'x');
    EXPECT_THROW(s.encode(), std::length_error);
    s.value.resize(65535);
    EXPECT_EQ(s.encode().size(), 5u + 65535u);
    s.name.assign(65536, 'n');
    EXPECT_THROW(s.encode(), std::length_error);
}

// 300 is 01 2C (1 × 256 + 44). Each tag is driven through a Tag reference, with getType giving its
// type byte, and each whole tag runs 3 + 300 + payload bytes, which nextIndex must reach.
TEST(ArrayTags, NameOf300BytesEncodesItsLengthAs012C) {
    const std::string name(300, 'n');
    struct Case {
        const char* what;
        Tag& tag;
        Bytes payload;  // length field and payload after the name
    };
    ByteArrayTag b;
    IntArrayTag i;
    LongArrayTag l;
    StringTag s;
    const Case cases[] = {
        {"byte array", b, {/*count*/ 0, 0, 0, 1, 0x09}},
        {"int array", i, {/*count*/ 0, 0, 0, 1, 0, 0, 0, 9}},
        {"long array", l, {/*count*/ 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 9}},
        {"string", s, {/*length*/ 0, 1, 'x'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = tagtest::cat({{static_cast<uint8_t>(c.tag.getType()), /*name length*/ 0x01, 0x2C}, tagtest::bytesOf(name),
                                    c.payload});
        CapturedOutput out;
        c.tag.load(TagBuffer(bytes), 0);
        EXPECT_EQ(c.tag.getName(), name);
        EXPECT_EQ(c.tag.encode(), bytes);
        EXPECT_EQ(c.tag.nextIndex(TagBuffer(bytes), 0), static_cast<int32_t>(bytes.size()));
    }
}
