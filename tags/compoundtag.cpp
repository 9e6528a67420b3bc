// CompoundTag: walking a compound's entries into child tags and their text, encoding, and lookup by name.
// Reading stops at the End byte of the compound's own level; a buffer that ends first is refused.
#include "compoundtag.h"
#include "arraytags.h"
#include "listtag.h"
#include "numerictags.h"
#include "taglog.h"
#include "tagbytes.h"

#include <type_traits>

namespace lumetra::tags {

namespace {

// Value texts of the entries, made from each kind's getValue.
void appendValue(std::string& out, const ByteTag& t) { detail::appendHex(out, t.getValue()); }
// Short, Int and Long print in decimal and Float and Double in general notation, while the Byte
// above prints in hex.
void appendValue(std::string& out, const ShortTag& t) { detail::appendDecimal(out, t.getValue()); }
void appendValue(std::string& out, const IntTag& t) { detail::appendDecimal(out, t.getValue()); }
void appendValue(std::string& out, const LongTag& t) { detail::appendDecimal(out, t.getValue()); }
void appendValue(std::string& out, const FloatTag& t) { detail::appendGeneral(out, t.getValue()); }
void appendValue(std::string& out, const DoubleTag& t) { detail::appendGeneral(out, t.getValue()); }
void appendValue(std::string& out, const StringTag& t) { out += t.getValue(); }
// A list's text is its decodeValues text, which follows every element, the last one included, with
// ", ".
void appendValue(std::string& out, const ListTag& t) { out += t.decodeValues().text; }

// Written straight into the text, which holds at most four characters per byte: byte arrays are the bulk of most files.
void appendValue(std::string& out, const ByteArrayTag& t) {
    static const char digits[] = "0123456789abcdef";
    const auto& v = t.getValue();
    size_t start = out.size();
    // Each byte takes at most ", " plus two digits, so four characters per byte is enough; the
    // first byte needs only two.
    out.resize(start + v.size() * 4);
    char* p = out.data() + start;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i > 0) {
            *p++ = ',';
            *p++ = ' ';
        }
        // The high digit is dropped under 16, so the bytes 0A and FF give "a, ff".
        if (v[i] >= 16) *p++ = digits[v[i] >> 4];
        *p++ = digits[v[i] & 0xF];
    }
    // Trims to what was written: for 0A, FF, 8 characters are made room for and 5 are kept.
    out.resize(static_cast<size_t>(p - out.data()));
}

template <typename Array>
void appendNumbers(std::string& out, const Array& t) {
    const auto& v = t.getValue();
    for (size_t i = 0; i < v.size(); ++i) {
        // Separators go only between numbers, unlike the list text, which also ends with one.
        if (i > 0) out += ", ";
        detail::appendDecimal(out, v[i]);
    }
}
void appendValue(std::string& out, const IntArrayTag& t) { appendNumbers(out, t); }
void appendValue(std::string& out, const LongArrayTag& t) { appendNumbers(out, t); }

// Announcement line and text label of the kinds 1 to 12 (10 has no label: a compound prints its own text).
struct KindText {
    const char* announcement;
    const char* label;
};
// Indexed directly by type id. Row 0 (End) is never read, because parseAt returns on End before it
// announces anything.
constexpr KindText kindTexts[] = {
    {nullptr, nullptr},
    {"Adding Byte...", "\tByteTag("},
    {"Adding Short...", "\tShortTag("},
    {"Adding Int...", "\tIntTag("},
    {"Adding Long...", "\tLongTag("},
    {"Adding Float...", "\tFloatTag("},
    {"Adding Double...", "\tDoubleTag("},
    {"Adding Byte Array...", "\tByteArrayTag("},
    {"Adding String String...", "\tStringTag("},
    {"Adding List...", "\tListTag("},
    {"Adding Compound...", nullptr},
    {"Adding Int Array...", "\tIntArrayTag("},
    {"Adding Long Array...", "\tLongArrayTag("},
};

// Creates a child of kind T, loads it at pos and appends its entry text; returns the child. level is the child's.
template <typename T>
std::shared_ptr<Tag> readChild(const TagBuffer& buffer, int32_t pos, int level, const std::string& indent, std::string& text) {
    auto child = std::make_shared<T>();
    // Only lists take the level, so lists nested inside lists count toward the same depth check.
    if constexpr (std::is_same_v<T, ListTag>) {
        child->load(buffer, pos, level);
    } else {
        (void)level;
        child->load(buffer, pos);
    }
    // The label starts with a tab, so the entry sits one tab deeper than its compound's line: for
    // an IntTag "x" of 5 at top level the text is "\tIntTag(x) {", then "\t\t5", then "\t};".
    text += indent;
    text += kindTexts[child->getType()].label;
    text += child->getName();
    text += ") {\n";
    text += indent;
    text += "\t\t";
    appendValue(text, *child);
    text += "\n";
    text += indent;
    text += "\t};\n";
    return child;
}

}  // namespace

void CompoundTag::load(const TagBuffer& buffer, int32_t pos) {
    // Parses from level 1 with no indent and prints the whole text in one tagLine call.
    tagLine(parse(buffer, pos, ""));
}

int32_t CompoundTag::nextIndex(const TagBuffer&, int32_t) const {
    // This is only meaningful after a parse, since endIndex is the End byte found by the last
    // parseAt.
    return endIndex + 1;
}

std::vector<uint8_t> CompoundTag::payload() const {
    return {0};
}

std::string CompoundTag::parse(const TagBuffer& buffer, int32_t pos, const std::string& indent) {
    std::string text;
    parseAt(buffer, pos, indent, 1, text);
    return text;
}

void CompoundTag::parseAt(const TagBuffer& buffer, int32_t pos, const std::string& indent, int level, std::string& text) {
    // The nesting level is checked first, before the name or any entry is read.
    detail::checkLevel(level, pos);
    name = detail::readName(buffer, pos);
    // pos moves past the type byte, the 2-byte name length and the name, to the first entry's id
    // byte.
    pos = detail::toPosition(int64_t{pos} + 3 + name.size());
    tagLine("Loading compound: ", name, " (", name, ")");
    text += indent;
    text += "CompoundTag(";
    text += name;
    text += "): {\n";
    for (;;) {
        // Every entry's id byte is checked against the buffer, so a compound cut short reaches
        // pastEnd instead of reading beyond the end.
        if (!buffer.has(pos, 1)) buffer.pastEnd("compound \"" + name + "\" without its End byte", pos);
        int id = buffer.bytes()[pos];
        tagLine("ID: ", id);
        // Only the End byte leaves the loop, and endIndex records it so that nextIndex gives the
        // position just after it.
        if (id == TagType::End) {
            endIndex = pos;
            text += indent;
            text += "};\n";
            tagLine("Ending... Index:", endIndex);
            return;
        }
        // Ids 13 to 255 are skipped one byte at a time with no child, in the same way the list
        // measurer walks compound elements.
        if (id > TagType::LongArray) {
            pos += 1;
            continue;
        }
        tagLine(kindTexts[id].announcement);
        std::shared_ptr<Tag> child;
        // The cases cover every id from 1 to 12, so child is always set when the switch ends.
        switch (id) {
            case TagType::Compound: {
                auto compound = std::make_shared<CompoundTag>();
                // A nested compound appends to the same text one tab deeper and one level down,
                // and its parse sets the endIndex used by the nextIndex call below.
                compound->parseAt(buffer, pos, indent + "\t", level + 1, text);
                child = compound;
                break;
            }
            case TagType::Byte: child = readChild<ByteTag>(buffer, pos, level + 1, indent, text); break;
            case TagType::Short: child = readChild<ShortTag>(buffer, pos, level + 1, indent, text); break;
            case TagType::Int: child = readChild<IntTag>(buffer, pos, level + 1, indent, text); break;
            case TagType::Long: child = readChild<LongTag>(buffer, pos, level + 1, indent, text); break;
            case TagType::Float: child = readChild<FloatTag>(buffer, pos, level + 1, indent, text); break;
            case TagType::Double: child = readChild<DoubleTag>(buffer, pos, level + 1, indent, text); break;
            case TagType::ByteArray: child = readChild<ByteArrayTag>(buffer, pos, level + 1, indent, text); break;
            case TagType::String: child = readChild<StringTag>(buffer, pos, level + 1, indent, text); break;
            case TagType::List: child = readChild<ListTag>(buffer, pos, level + 1, indent, text); break;
            case TagType::IntArray: child = readChild<IntArrayTag>(buffer, pos, level + 1, indent, text); break;
            case TagType::LongArray: child = readChild<LongArrayTag>(buffer, pos, level + 1, indent, text); break;
        }
        // The next entry starts where this child ends, which is worked out from the child's fields
        // and its name length in the buffer.
        pos = child->nextIndex(buffer, pos);
        tags.push_back(std::move(child));
    }
}

std::vector<uint8_t> CompoundTag::encode() const {
    std::vector<uint8_t> out;
    detail::appendHeader(out, TagType::Compound, name);
    // Each child encodes its own header and name, and the compound closes with the End byte 0.
    for (size_t i = 0; i < tags.size(); ++i) {
        tagLine("tag: ", i, " ", tags[i]->getName());
        std::vector<uint8_t> bytes = tags[i]->encode();
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    out.push_back(0);
    return out;
}

Tag* CompoundTag::get(const std::string& childName) const {
    // This is a linear search in buffer order, so with duplicate names the first wins. The pointer
    // stays valid only while tags holds the child.
    for (const auto& child : tags) {
        if (childName == child->getName()) return child.get();
    }
    return nullptr;
}

}  // namespace lumetra::tags
