// Tests of the numeric tags: the bytes each kind reads and writes, its trace line and its round trip.
// One table per kind; every fixture carries a comment per field.
#include "numerictags.h"
#include "tagtestsupport.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

using namespace lumetra::tags;
using tagtest::Bytes;
using tagtest::CapturedOutput;

namespace {

template <typename T>
struct Case {
    const char* what;
    Bytes bytes;          // the whole named tag at position 0
    T value;              // what load gives
    int32_t next;         // what nextIndex gives at position 0
    const char* console;  // everything load writes
};

// Loads the case, checks value, name, nextIndex and console, then that encode gives the bytes back.
template <typename Kind, typename T>
void checkCases(const std::vector<Case<T>>& cases, const char* name) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Kind tag;
        CapturedOutput out;
        tag.load(TagBuffer(c.bytes), 0);
        EXPECT_EQ(out.text(), c.console);
        EXPECT_EQ(tag.getValue(), c.value);
        EXPECT_STREQ(tag.getName(), name);
        EXPECT_EQ(tag.nextIndex(TagBuffer(c.bytes), 0), c.next);
        EXPECT_EQ(tag.encode(), c.bytes);
        EXPECT_EQ(tag.payload(), Bytes(c.bytes.begin() + 3 + std::strlen(name), c.bytes.end()));
    }
}

}  // namespace

TEST(NumericTags, ShortReadsSignedValuesAndTracesItsName) {
    checkCases<ShortTag, int16_t>({
        {"minus two", {0x02, /*name length*/ 0x00, 0x01, /*name*/ 's', /*value*/ 0xFF, 0xFE}, -2, 6,
         "Loading short: 1s: s (s)\n"},
        {"largest", {0x02, 0x00, 0x01, 's', 0x7F, 0xFF}, 32767, 6, "Loading short: 1s: s (s)\n"},
    }, "s");
    checkCases<ShortTag, int16_t>({
        {"empty name", {0x02, /*name length*/ 0x00, 0x00, /*value*/ 0x00, 0x07}, 7, 5, "Loading short: 0:  ()\n"},
    }, "");
}

TEST(NumericTags, ByteIntAndLongReadSilently) {
    checkCases<ByteTag, uint8_t>({
        {"byte FF is 255", {0x01, /*name length*/ 0x00, 0x01, /*name*/ 'b', /*value*/ 0xFF}, 255, 5, ""},
    }, "b");
    checkCases<IntTag, int32_t>({
        {"most negative int", {0x03, 0x00, 0x01, 'i', /*value*/ 0x80, 0x00, 0x00, 0x00},
         std::numeric_limits<int32_t>::min(), 8, ""},
        {"seven", {0x03, 0x00, 0x01, 'i', 0x00, 0x00, 0x00, 0x07}, 7, 8, ""},
    }, "i");
    checkCases<LongTag, int64_t>({
        {"eight FF bytes are -1", {0x04, 0x00, 0x01, 'l', /*value*/ 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -1, 12, ""},
        {"byte order", {0x04, 0x00, 0x01, 'l', 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}, 0x0102030405060708, 12, ""},
    }, "l");
}

TEST(NumericTags, FloatAndDoubleKeepTheirBitPatterns) {
    checkCases<FloatTag, float>({
        {"one and a half", {0x05, /*name length*/ 0x00, 0x01, /*name*/ 'f', /*value*/ 0x3F, 0xC0, 0x00, 0x00}, 1.5f, 8,
         "Loading float: 1f: f (f)\n"},
    }, "f");
    checkCases<DoubleTag, double>({
        {"one and a half", {0x06, 0x00, 0x01, 'd', /*value*/ 0x3F, 0xF8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 1.5, 12, ""},
    }, "d");

    // A NaN with a payload is not equal to itself, so the bytes are what must survive.
    const Bytes nan = {0x05, 0x00, 0x00, /*signalling NaN*/ 0x7F, 0x80, 0x00, 0x01};
    FloatTag f;
    CapturedOutput out;
    f.load(TagBuffer(nan), 0);
    EXPECT_TRUE(std::isnan(f.getValue()));
    EXPECT_EQ(f.encode(), nan);
}

namespace {

// The bit pattern of a float or double, for comparing values that == cannot tell apart (-0 and 0, NaNs).
template <typename T>
uint64_t bitsOf(T v) {
    std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t> raw;
    std::memcpy(&raw, &v, sizeof v);
    return raw;
}

// Loads each pattern (an unnamed tag) and checks that the value holds it and that encode writes it back, then that a
// value set directly encodes to the same bytes.
template <typename Kind>
void checkPatterns(const std::vector<std::pair<const char*, Bytes>>& patterns) {
    for (const auto& [what, payload] : patterns) {
        SCOPED_TRACE(what);
        Bytes bytes = tagtest::cat({{static_cast<uint8_t>(Kind().getType()), /*name length*/ 0x00, 0x00}, payload});
        Kind tag;
        CapturedOutput out;
        tag.load(TagBuffer(bytes), 0);
        uint64_t expected = 0;
        for (uint8_t b : payload) expected = (expected << 8) | b;
        EXPECT_EQ(bitsOf(tag.getValue()), expected);
        EXPECT_EQ(tag.payload(), payload);
        EXPECT_EQ(tag.encode(), bytes);

        Kind set;
        set.value = tag.getValue();
        EXPECT_EQ(set.encode(), bytes);
    }
}

}  // namespace

TEST(NumericTags, NegativeZeroAndNaNsKeepTheirBitsThroughLoadAndEncode) {
    checkPatterns<FloatTag>({
        {"minus zero", {0x80, 0x00, 0x00, 0x00}},
        {"signalling NaN", {0x7F, 0x80, 0x00, 0x01}},
        {"negative quiet NaN with a payload", {0xFF, 0xC1, 0x23, 0x45}},
    });
    checkPatterns<DoubleTag>({
        {"minus zero", {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"signalling NaN", {0x7F, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}},
        {"negative quiet NaN with a payload", {0xFF, 0xF8, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}},
        {"smallest subnormal", {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}},
    });
}

TEST(NumericTags, NameOf300BytesEncodesItsLengthAs012C) {
    const std::string name(300, 'n');
    auto check = [&](Tag& tag, const Bytes& value) {
        Bytes bytes = tagtest::cat({{static_cast<uint8_t>(tag.getType()), /*name length*/ 0x01, 0x2C}, tagtest::bytesOf(name), value});
        CapturedOutput out;
        tag.load(TagBuffer(bytes), 0);
        EXPECT_EQ(tag.encode(), bytes) << "kind " << tag.getType();
        EXPECT_EQ(tag.nextIndex(TagBuffer(bytes), 0), static_cast<int32_t>(bytes.size()));
    };
    ByteTag b;
    ShortTag s;
    IntTag i;
    LongTag l;
    FloatTag f;
    DoubleTag d;
    check(b, {1});
    check(s, {1, 2});
    check(i, {1, 2, 3, 4});
    check(l, {1, 2, 3, 4, 5, 6, 7, 8});
    check(f, {1, 2, 3, 4});
    check(d, {1, 2, 3, 4, 5, 6, 7, 8});
}

TEST(NumericTags, NameBytesAreHeldWholeAndWrittenAsTheyAre) {
    // Name "a\nb": the line feed breaks the trace line; name "x\0y": held whole, getName stops at the 0.
    const Bytes lineFeed = {0x02, 0x00, 0x03, 'a', '\n', 'b', 0x00, 0x01};
    ShortTag s;
    CapturedOutput out;
    s.load(TagBuffer(lineFeed), 0);
    EXPECT_EQ(out.text(), "Loading short: 3a\nb: a\nb (a\nb)\n");

    const Bytes zero = {0x03, 0x00, 0x03, 'x', 0x00, 'y', 0x00, 0x00, 0x00, 0x01};
    IntTag i;
    i.load(TagBuffer(zero), 0);
    EXPECT_EQ(i.name, std::string("x\0y", 3));
    EXPECT_STREQ(i.getName(), "x");
    EXPECT_EQ(i.encode(), zero);
}

TEST(NumericTags, LoadReadsAtItsPositionAndASecondLoadReplaces) {
    // Two Ints one after another; loading the second at position 8 reads nothing of the first.
    const Bytes two = {0x03, 0x00, 0x01, 'a', 0x00, 0x00, 0x00, 0x01,
                       0x03, 0x00, 0x02, 'b', 'c', 0x00, 0x00, 0x00, 0x02};
    IntTag i;
    i.load(TagBuffer(two), 0);
    i.load(TagBuffer(two), 8);
    EXPECT_EQ(i.name, "bc");
    EXPECT_EQ(i.getValue(), 2);
    EXPECT_EQ(i.nextIndex(TagBuffer(two), 8), 17);
}

TEST(NumericTags, TagsRunningPastTheEndAreRefused) {
    struct Refusal {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    const Refusal refusals[] = {
        {"no name length", {0x02, 0x00}, "name length runs past the end of the buffer at offset 1"},
        {"name longer than the buffer", {0x02, 0x00, 0x05, 's'}, "name of 5 bytes runs past the end of the buffer at offset 3"},
        {"value cut short", {0x02, 0x00, 0x01, 's', 0xFF}, "2-byte value of \"s\" runs past the end of the buffer at offset 4"},
        {"empty buffer", {}, "the buffer is empty: no tag at offset 0"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        ShortTag s;
        CapturedOutput out;
        try {
            s.load(TagBuffer(r.bytes), 0);
            ADD_FAILURE() << "not refused";
        } catch (const TagFormatError& e) {
            EXPECT_STREQ(e.what(), r.message);
        }
        EXPECT_EQ(out.text(), "") << "a refused tag writes no trace";
    }
}
