// Tests of CompoundTag: the reader's console lines and indented text, encoding, lookup, shared children, refusals.
// The worked example is compared whole, console lines and text together, byte for byte.
#include "compoundtag.h"
#include "arraytags.h"
#include "listtag.h"
#include "numerictags.h"
#include "tagtestsupport.h"

using namespace lumetra::tags;
using tagtest::Bytes;
using tagtest::cat;
using tagtest::CapturedOutput;

namespace {

// Compound r holding the Byte b = 0x2A and the compound c, which holds the Int i = 7.
const Bytes kWorkedExample = {
    0x0A, /*name length*/ 0x00, 0x01, /*name*/ 'r',
    0x01, 0x00, 0x01, 'b', /*value*/ 0x2A,
    0x0A, 0x00, 0x01, 'c',
    0x03, 0x00, 0x01, 'i', /*value*/ 0x00, 0x00, 0x00, 0x07,
    /*End of c*/ 0x00,
    /*End of r*/ 0x00,
};

// The compound with an empty name holding the given entries.
Bytes unnamed(const Bytes& entries) {
    // Wraps the entries as a compound of type 0A with name length 00 00 and a closing End byte 00,
    // so the first entry starts at offset 3.
    return cat({{0x0A, 0x00, 0x00}, entries, {0x00}});
}

}  // namespace

// load writes a trace line per step, then the indented text followed by an empty line. Each id
// gets an "ID:" line, and each End gets an "Ending... Index:" line with that End byte's offset.
// Here r's header is 0–3, b is 4–8, c's header is 9–12 and i is 13–20, so c's End sits at 21 and
// r's at 22. Bytes print in hexadecimal (0x2A as 2a) and ints in decimal.
TEST(CompoundTag, WorkedExampleWritesItsLinesAndText) {
    CompoundTag r;
    CapturedOutput out;
    r.load(TagBuffer(kWorkedExample), 0);
    EXPECT_EQ(out.text(),
              "Loading compound: r (r)\n"
              "ID: 1\n"
              "Adding Byte...\n"
              "ID: 10\n"
              "Adding Compound...\n"
              "Loading compound: c (c)\n"
              "ID: 3\n"
              "Adding Int...\n"
              "ID: 0\n"
              "Ending... Index:21\n"
              "ID: 0\n"
              "Ending... Index:22\n"
              "CompoundTag(r): {\n"
              "\tByteTag(b) {\n"
              "\t\t2a\n"
              "\t};\n"
              "\tCompoundTag(c): {\n"
              "\t\tIntTag(i) {\n"
              "\t\t\t7\n"
              "\t\t};\n"
              "\t};\n"
              "};\n"
              "\n");
    ASSERT_EQ(r.getTags().size(), 2u);
    EXPECT_STREQ(r.getTags()[0]->getName(), "b");
    auto* c = dynamic_cast<CompoundTag*>(r.get("c"));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->getTags().size(), 1u);
    EXPECT_EQ(dynamic_cast<IntTag*>(c->get("i"))->getValue(), 7);
    // r ends just past its End byte, at 23, the buffer's size.
    EXPECT_EQ(r.nextIndex(TagBuffer(kWorkedExample), 0), 23);
    // c answers 22, the offset just past its own End byte in r's buffer, although it is asked at
    // position 0, where a fresh read of these bytes would give 23.
    EXPECT_EQ(c->nextIndex(TagBuffer(kWorkedExample), 0), 22);
}

// encode writes one "tag:" line per child, depth first, with the child's index among its own
// compound's children: b is 0 and c is 1 in r, and i is 0 again in c. The loads run under a
// capture that is dropped, so only encode's lines are checked.
TEST(CompoundTag, EncodeGivesTheBytesBackAndNamesEachChild) {
    CompoundTag r;
    {
        CapturedOutput quiet;
        r.load(TagBuffer(kWorkedExample), 0);
    }
    CapturedOutput out;
    EXPECT_EQ(r.encode(), kWorkedExample);
    EXPECT_EQ(out.text(), "tag: 0 b\ntag: 1 c\ntag: 0 i\n");

    const Bytes justB = {0x0A, 0x00, 0x01, 'r', 0x01, 0x00, 0x01, 'b', 0x2A, 0x00};
    CompoundTag small;
    {
        CapturedOutput quiet;
        small.load(TagBuffer(justB), 0);
    }
    CapturedOutput encodeOut;
    EXPECT_EQ(small.encode(), justB);
    EXPECT_EQ(encodeOut.text(), "tag: 0 b\n");
}

// The End byte of an empty compound sits at 3, and nextIndex answers 4 even when handed an empty
// buffer.
TEST(CompoundTag, EmptyCompoundAndUnknownIds) {
    CompoundTag empty;
    CapturedOutput out;
    empty.load(TagBuffer(Bytes{0x0A, 0x00, 0x00, 0x00}), 0);
    EXPECT_EQ(out.text(), "Loading compound:  ()\nID: 0\nEnding... Index:3\nCompoundTag(): {\n};\n\n");
    EXPECT_EQ(empty.nextIndex(TagBuffer(Bytes{}), 0), 4);

    // An id above 12 leaves only its ID line; reading goes on with the next byte.
    CompoundTag skipping;
    CapturedOutput skipOut;
    Bytes withUnknown = unnamed({/*id 13*/ 0x0D, 0x01, 0x00, 0x00, 0x05});
    // parse returns the text rather than writing it, so the capture holds only the trace lines,
    // with no text and no empty line. The byte 0D gets its ID line and is passed over, the Byte
    // entry follows at 4, and the End lands at 8.
    std::string text = skipping.parse(TagBuffer(withUnknown), 0, "");
    EXPECT_EQ(skipOut.text(), "Loading compound:  ()\nID: 13\nID: 1\nAdding Byte...\nID: 0\nEnding... Index:8\n");
    EXPECT_EQ(text, "CompoundTag(): {\n\tByteTag() {\n\t\t5\n\t};\n};\n");
    EXPECT_EQ(skipping.getTags().size(), 1u);
}

// Announcement lines differ per kind, and only the short, the float and the byte array write a
// trace of their own while loading. Bytes print in hexadecimal, other integers in decimal, and
// floats and doubles as in 1e+06, 1e-05 and -0.
TEST(CompoundTag, EveryKindPrintsItsLinesAndValueText) {
    struct Case {
        const char* what;
        Bytes entry;               // one named entry inside an unnamed compound
        std::string lines;         // its entry text
        const char* announcement;  // the line after its "ID: " line
        const char* trace;         // what the kind itself writes while it loads
    };
    // For the kinds measured by their layout, the stored bytes set the count of ", ". A byte array
    // of one byte is 4 count bytes + 1 = 5, an empty list is 1 type byte + 4 count bytes = 5, and
    // an empty int or long array is 4.
    const Case cases[] = {
        {"byte 7", {0x01, /*name length*/ 0x00, 0x01, /*name*/ 'b', /*value*/ 0x07}, "\tByteTag(b) {\n\t\t7\n\t};\n",
         "Adding Byte...", ""},
        {"byte 255 in hexadecimal", {0x01, 0x00, 0x01, 'b', 0xFF}, "\tByteTag(b) {\n\t\tff\n\t};\n", "Adding Byte...", ""},
        {"short -2", {0x02, 0x00, 0x01, 's', /*value*/ 0xFF, 0xFE}, "\tShortTag(s) {\n\t\t-2\n\t};\n", "Adding Short...",
         "Loading short: 1s: s (s)\n"},
        {"int", {0x03, 0x00, 0x00, /*value*/ 0x80, 0x00, 0x00, 0x00}, "\tIntTag() {\n\t\t-2147483648\n\t};\n", "Adding Int...",
         ""},
        {"long", {0x04, 0x00, 0x00, /*value*/ 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         "\tLongTag() {\n\t\t9223372036854775807\n\t};\n", "Adding Long...", ""},
        {"float a million", {0x05, 0x00, 0x01, 'f', /*value*/ 0x49, 0x74, 0x24, 0x00}, "\tFloatTag(f) {\n\t\t1e+06\n\t};\n",
         "Adding Float...", "Loading float: 1f: f (f)\n"},
        {"double 0.00001", {0x06, 0x00, 0x00, /*value*/ 0x3E, 0xE4, 0xF8, 0xB5, 0x88, 0xE3, 0x68, 0xF1},
         "\tDoubleTag() {\n\t\t1e-05\n\t};\n", "Adding Double...", ""},
        {"double minus zero", {0x06, 0x00, 0x00, /*value*/ 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
         "\tDoubleTag() {\n\t\t-0\n\t};\n", "Adding Double...", ""},
        {"byte array 0A FF 00", {0x07, 0x00, 0x00, /*count*/ 0x00, 0x00, 0x00, 0x03, /*bytes*/ 0x0A, 0xFF, 0x00},
         "\tByteArrayTag() {\n\t\ta, ff, 0\n\t};\n", "Adding Byte Array...", "Loading byte array: 0:  (3b) 0 : 0 : 0 : 3\n"},
        {"empty byte array", {0x07, 0x00, 0x00, /*count*/ 0x00, 0x00, 0x00, 0x00}, "\tByteArrayTag() {\n\t\t\n\t};\n",
         "Adding Byte Array...", "Loading byte array: 0:  (0b) 0 : 0 : 0 : 0\n"},
        {"string", {0x08, 0x00, 0x01, 's', /*length*/ 0x00, 0x02, 'h', 'i'}, "\tStringTag(s) {\n\t\thi\n\t};\n",
         "Adding String String...", ""},
        {"int array 1 and -1", {0x0B, 0x00, 0x00, /*count*/ 0x00, 0x00, 0x00, 0x02, 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF},
         "\tIntArrayTag() {\n\t\t1, -1\n\t};\n", "Adding Int Array...", ""},
        {"long array of one", {0x0C, 0x00, 0x00, /*count*/ 0x00, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 3},
         "\tLongArrayTag() {\n\t\t3\n\t};\n", "Adding Long Array...", ""},
        // Lists of every element kind: each element followed by ", ", and for the kinds measured by the layout
        // one ", " per stored byte.
        {"list of ints", {0x09, 0x00, 0x00, /*type*/ 0x03, /*count*/ 0x00, 0x00, 0x00, 0x02, 0, 0, 0, 1, 0, 0, 0, 2},
         "\tListTag() {\n\t\t1, 2, \n\t};\n", "Adding List...", ""},
        {"list of bytes", {0x09, 0x00, 0x01, 'l', /*type*/ 0x01, /*count*/ 0, 0, 0, 2, 'A', 'B'},
         "\tListTag(l) {\n\t\tA, B, \n\t};\n", "Adding List...", ""},
        {"list of shorts", {0x09, 0x00, 0x00, /*type*/ 0x02, /*count*/ 0, 0, 0, 2, 0xFF, 0xFE, 0x00, 0x07},
         "\tListTag() {\n\t\t-2, 7, \n\t};\n", "Adding List...", ""},
        {"list of longs", {0x09, 0x00, 0x00, /*type*/ 0x04, /*count*/ 0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFB},
         "\tListTag() {\n\t\t-5, \n\t};\n", "Adding List...", ""},
        {"list of floats", {0x09, 0x00, 0x00, /*type*/ 0x05, /*count*/ 0, 0, 0, 2, 0x3F, 0xC0, 0, 0, 0x49, 0x74, 0x24, 0x00},
         "\tListTag() {\n\t\t1.5, 1e+06, \n\t};\n", "Adding List...", ""},
        {"list of doubles", {0x09, 0x00, 0x00, /*type*/ 0x06, /*count*/ 0, 0, 0, 1, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0},
         "\tListTag() {\n\t\t1.5, \n\t};\n", "Adding List...", ""},
        {"list of strings", {0x09, 0x00, 0x00, /*type*/ 0x08, /*count*/ 0, 0, 0, 2, /*length*/ 0, 2, 'a', 'b', /*length*/ 0, 1, 'c'},
         "\tListTag() {\n\t\tab, c, \n\t};\n", "Adding List...", ""},
        {"empty list", {0x09, 0x00, 0x00, /*type*/ 0x00, /*count*/ 0, 0, 0, 0}, "\tListTag() {\n\t\t\n\t};\n", "Adding List...",
         ""},
        {"list of byte arrays", {0x09, 0x00, 0x00, /*type*/ 0x07, /*count*/ 0, 0, 0, 1, /*count*/ 0, 0, 0, 1, 0x05},
         "\tListTag() {\n\t\t, , , , , \n\t};\n", "Adding List...", ""},
        {"list of lists", {0x09, 0x00, 0x00, /*type*/ 0x09, /*count*/ 0, 0, 0, 1, /*empty list*/ 0, 0, 0, 0, 0},
         "\tListTag() {\n\t\t, , , , , \n\t};\n", "Adding List...", ""},
        {"list of compounds", {0x09, 0x00, 0x00, /*type*/ 0x0A, /*count*/ 0, 0, 0, 2, /*End*/ 0x00, /*End*/ 0x00},
         "\tListTag() {\n\t\t, , \n\t};\n", "Adding List...", ""},
        {"list of int arrays", {0x09, 0x00, 0x00, /*type*/ 0x0B, /*count*/ 0, 0, 0, 1, /*count*/ 0, 0, 0, 0},
         "\tListTag() {\n\t\t, , , , \n\t};\n", "Adding List...", ""},
        {"list of long arrays", {0x09, 0x00, 0x00, /*type*/ 0x0C, /*count*/ 0, 0, 0, 1, /*count*/ 0, 0, 0, 0},
         "\tListTag() {\n\t\t, , , , \n\t};\n", "Adding List...", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = unnamed(c.entry);
        CompoundTag compound;
        CapturedOutput out;
        std::string text = compound.parse(TagBuffer(bytes), 0, "");
        EXPECT_EQ(text, "CompoundTag(): {\n" + c.lines + "};\n");
        // The expected trace is built from the row: an ID line with the entry's type byte in
        // decimal, the announcement, and the kind's own trace. Then comes the End's ID line with
        // the End byte's index, which is the buffer's last byte, so size - 1.
        EXPECT_EQ(out.text(), "Loading compound:  ()\nID: " + std::to_string(c.entry[0]) + "\n" + c.announcement + "\n" +
                                  c.trace + "ID: 0\nEnding... Index:" + std::to_string(bytes.size() - 1) + "\n");
        EXPECT_EQ(compound.nextIndex(TagBuffer(bytes), 0), static_cast<int32_t>(bytes.size()));
        // encode writes its "tag:" lines, so it runs under a capture of its own.
        CapturedOutput quiet;
        EXPECT_EQ(compound.encode(), bytes);
    }
}

// The indent passed to parse goes before every line, and each level inside adds one tab.
TEST(CompoundTag, IndentOfTheCallerPrefixesEveryLine) {
    Bytes bytes = unnamed({0x01, 0x00, 0x01, 'b', 0x01});
    CompoundTag compound;
    CapturedOutput out;
    EXPECT_EQ(compound.parse(TagBuffer(bytes), 0, "\t\t"), "\t\tCompoundTag(): {\n\t\t\tByteTag(b) {\n\t\t\t\t1\n\t\t\t};\n\t\t};\n");
}

// A compound never read encodes as its type, a zero name length and an End byte. It writes no
// "tag:" line because it has no children, answers nextIndex 1 and has the End byte alone as its
// payload. A 300-byte name is written with the length 01 2C and makes 1 + 2 + 300 + 1 = 304 bytes.
TEST(CompoundTag, EncodeOfNamesAndOfAnUnreadCompound) {
    CompoundTag never;
    CapturedOutput out;
    EXPECT_EQ(never.encode(), (Bytes{0x0A, 0x00, 0x00, 0x00}));
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(never.nextIndex(TagBuffer(Bytes{}), 0), 1);
    EXPECT_EQ(never.payload(), Bytes{0}) << "a compound's payload is its End byte alone";
    EXPECT_EQ(never.getType(), TagType::Compound);

    CompoundTag longName;
    longName.name.assign(300, 'n');
    Bytes bytes = longName.encode();
    EXPECT_EQ(bytes[1], 0x01);
    EXPECT_EQ(bytes[2], 0x2C);
    EXPECT_EQ(bytes.size(), 304u);
}

// Two direct children are named x, with values 1 and 2, and g lives only inside c. get gives the
// first x and does not look into grandchildren.
TEST(CompoundTag, GetFindsTheFirstDirectChildOfAName) {
    Bytes bytes = unnamed({0x01, 0x00, 0x01, 'x', 0x01,
                           0x01, 0x00, 0x01, 'x', 0x02,
                           0x0A, 0x00, 0x01, 'c', /*grandchild*/ 0x01, 0x00, 0x01, 'g', 0x03, 0x00});
    CompoundTag compound;
    CapturedOutput out;
    compound.load(TagBuffer(bytes), 0);
    auto* first = dynamic_cast<ByteTag*>(compound.get("x"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getValue(), 1);
    EXPECT_EQ(compound.get("g"), nullptr);
    EXPECT_EQ(compound.get("nothing"), nullptr);
}

// Children are held through shared pointers, so a copy shares them. The copy's b is the same
// object as the original's and outlives the original's reset; the child is released only when the
// copy leaves the scope.
TEST(CompoundTag, CopiesShareChildrenAndTheLastOneReleasesThem) {
    std::weak_ptr<Tag> child;
    {
        auto original = std::make_unique<CompoundTag>();
        CapturedOutput out;
        original->load(TagBuffer(kWorkedExample), 0);
        child = original->getTags()[0];
        CompoundTag copy(*original);
        original.reset();
        ASSERT_EQ(copy.getTags().size(), 2u);
        EXPECT_EQ(copy.get("b"), child.lock().get());
        EXPECT_EQ(dynamic_cast<ByteTag*>(copy.get("b"))->getValue(), 0x2A);
        EXPECT_FALSE(child.expired());
    }
    EXPECT_TRUE(child.expired());
}

// A second load appends its children after those already held and takes the new name, so a appears
// twice and get still gives the first one, value 1. nextIndex follows the second buffer's 17
// bytes, and encode writes all four children under r2 with tag indices 0 to 3.
TEST(CompoundTag, ReadingTwiceKeepsTheFirstChildrenAheadAndTakesTheSecondName) {
    const Bytes first = unnamed({0x01, /*name length*/ 0x00, 0x01, /*name*/ 'a', /*value*/ 0x01,
                                 0x03, 0x00, 0x01, 'b', /*value*/ 0x00, 0x00, 0x00, 0x02});
    const Bytes second = {0x0A, /*name length*/ 0x00, 0x02, /*name*/ 'r', '2',
                          0x02, 0x00, 0x01, 'c', /*value*/ 0x00, 0x03,
                          0x01, 0x00, 0x01, 'a', /*value*/ 0x04,
                          /*End*/ 0x00};
    CompoundTag compound;
    CapturedOutput out;
    compound.load(TagBuffer(first), 0);
    compound.load(TagBuffer(second), 0);

    std::vector<std::string> names;
    for (const auto& child : compound.getTags()) names.push_back(child->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "a"}));
    EXPECT_EQ(compound.name, "r2");
    EXPECT_EQ(compound.nextIndex(TagBuffer(second), 0), static_cast<int32_t>(second.size()));
    auto* a = dynamic_cast<ByteTag*>(compound.get("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getValue(), 1) << "the first read's a comes first";

    CapturedOutput encodeOut;
    EXPECT_EQ(compound.encode(), cat({{0x0A, 0x00, 0x02, 'r', '2'},
                                      {0x01, 0x00, 0x01, 'a', 0x01},
                                      {0x03, 0x00, 0x01, 'b', 0x00, 0x00, 0x00, 0x02},
                                      {0x02, 0x00, 0x01, 'c', 0x00, 0x03},
                                      {0x01, 0x00, 0x01, 'a', 0x04},
                                      {0x00}}));
    EXPECT_EQ(encodeOut.text(), "tag: 0 a\ntag: 1 b\ntag: 2 c\ntag: 3 a\n");
}

// name keeps all three bytes of a name with a zero in it, and compound trace and header lines
// print it whole. getName stops at the zero, so the Byte's header and the "tag:" lines show x and
// c, and getName gives "r". The offsets are: r's header 0–5, the Byte 6–12, c's header 13–18, c's
// End 19 and r's End 20.
TEST(CompoundTag, NamesWithAZeroByteAreWholeInCompoundLinesAndCutInEntryHeaders) {
    // The compound "r\0s" holding the Byte "x\0y" = 5 and the empty compound "c\0d".
    const Bytes bytes = {0x0A, /*name length*/ 0x00, 0x03, /*name*/ 'r', 0x00, 's',
                         0x01, 0x00, 0x03, 'x', 0x00, 'y', /*value*/ 0x05,
                         0x0A, 0x00, 0x03, 'c', 0x00, 'd', /*End of c*/ 0x00,
                         /*End*/ 0x00};
    const std::string r("r\0s", 3), x("x\0y", 3), c("c\0d", 3);
    CompoundTag compound;
    CapturedOutput out;
    std::string text = compound.parse(TagBuffer(bytes), 0, "");
    EXPECT_EQ(text, "CompoundTag(" + r + "): {\n"
                    "\tByteTag(x) {\n"
                    "\t\t5\n"
                    "\t};\n"
                    "\tCompoundTag(" + c + "): {\n"
                    "\t};\n"
                    "};\n");
    EXPECT_EQ(out.text(), "Loading compound: " + r + " (" + r + ")\n"
                          "ID: 1\nAdding Byte...\n"
                          "ID: 10\nAdding Compound...\n"
                          "Loading compound: " + c + " (" + c + ")\n"
                          "ID: 0\nEnding... Index:19\n"
                          "ID: 0\nEnding... Index:20\n");
    EXPECT_EQ(compound.name, r);
    EXPECT_STREQ(compound.getName(), "r");
    ASSERT_EQ(compound.getTags().size(), 2u);
    EXPECT_EQ(dynamic_cast<ByteTag&>(*compound.getTags()[0]).name, x);
    EXPECT_STREQ(compound.getTags()[1]->getName(), "c");

    CapturedOutput encodeOut;
    EXPECT_EQ(compound.encode(), bytes) << "the names are encoded whole";
    EXPECT_EQ(encodeOut.text(), "tag: 0 x\ntag: 1 c\n");
}

// Each message names the part that runs past the end and the offset where that part starts. That
// is the name length at 1 with one byte left, and the next id at 9 where the buffer ends. It is
// also the outer End at 8 after c took its own, the next id at 5 after the unknown ids 0D and 0E,
// and the int's value at 7. The string bytes start at 9 after the length 01 2C (300), and the
// list's elements at 11 after its type 3 and count 2.
TEST(CompoundTag, BuffersThatEndTooSoonAreRefused) {
    struct Refusal {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    const Refusal refusals[] = {
        {"empty buffer", {}, "the buffer is empty: no tag at offset 0"},
        {"header cut short", {0x0A, 0x00}, "name length runs past the end of the buffer at offset 1"},
        {"name longer than the buffer", {0x0A, 0x00, 0x05, 'r'}, "name of 5 bytes runs past the end of the buffer at offset 3"},
        {"no End byte", {0x0A, 0x00, 0x01, 'r', 0x01, 0x00, 0x01, 'b', 0x2A},
         "compound \"r\" without its End byte runs past the end of the buffer at offset 9"},
        {"nested compound without its End byte", {0x0A, 0x00, 0x00, 0x0A, 0x00, 0x01, 'c', 0x00},
         "compound \"\" without its End byte runs past the end of the buffer at offset 8"},
        {"only unknown ids", {0x0A, 0x00, 0x00, 0x0D, 0x0E},
         "compound \"\" without its End byte runs past the end of the buffer at offset 5"},
        {"child value cut short", {0x0A, 0x00, 0x00, 0x03, 0x00, 0x01, 'i', 0x00, 0x00},
         "4-byte value of \"i\" runs past the end of the buffer at offset 7"},
        {"string child longer than the buffer", {0x0A, 0x00, 0x00, 0x08, 0x00, 0x01, 's', /*length 300*/ 0x01, 0x2C, 'a', 0x00},
         "string \"s\" of 300 bytes runs past the end of the buffer at offset 9"},
        {"list child longer than the buffer", {0x0A, 0x00, 0x00, 0x09, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x00},
         "list of 2 elements of type 3 runs past the end of the buffer at offset 11"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        CompoundTag compound;
        CapturedOutput out;
        try {
            compound.load(TagBuffer(r.bytes), 0);
            ADD_FAILURE() << "not refused";
        } catch (const TagFormatError& e) {
            EXPECT_STREQ(e.what(), r.message);
        }
    }
}

TEST(CompoundTag, NestingDeeperThan512LevelsIsRefused) {
    // levels compounds, each the only entry of the one around it.
    auto nested = [](int levels) {
        Bytes bytes;
        // Each level adds a 0A 00 00 header, and all the End bytes follow at once, so every
        // compound closes inside the one around it.
        for (int i = 0; i < levels; ++i) bytes.insert(bytes.end(), {0x0A, 0x00, 0x00});
        bytes.insert(bytes.end(), static_cast<size_t>(levels), 0x00);
        return bytes;
    };
    // 512 levels load, end at the buffer's size and encode back unchanged.
    Bytes deepest = nested(512);
    CompoundTag ok;
    {
        CapturedOutput out;
        ok.load(TagBuffer(deepest), 0);
        EXPECT_EQ(ok.nextIndex(TagBuffer(deepest), 0), static_cast<int32_t>(deepest.size()));
        EXPECT_EQ(ok.encode(), deepest);
    }
    // A list inside the 512th compound is one level too deep.
    Bytes listInside = nested(512);
    // An empty list of element type 0 and count 0 goes in right after the 512th header, at 3 × 512
    // = 1536. That is the same offset where tooDeep's 513th header starts, and both give the same
    // message, so a list counts as a level.
    listInside.insert(listInside.begin() + 3 * 512, {0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    Bytes tooDeep = nested(513);
    for (const Bytes* bytes : {&tooDeep, &listInside}) {
        CompoundTag refused;
        CapturedOutput out;
        try {
            refused.load(TagBuffer(*bytes), 0);
            ADD_FAILURE() << "not refused";
        } catch (const TagFormatError& e) {
            EXPECT_STREQ(e.what(), "nesting deeper than 512 levels at offset 1536");
        }
    }
}
