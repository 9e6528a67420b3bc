// Fuzz target of the tag data model: every input is read as a tag buffer (the compound reader and the kind its
// first byte names) and as hexadecimal text. Refusals are expected; crashes, reads outside and unstable encodings are not.
#include "arraytags.h"
#include "compoundtag.h"
#include "listtag.h"
#include "numerictags.h"
#include "tagfile.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <streambuf>

using namespace lumetra::tags;

namespace {

// Swallows the trace lines, which would otherwise dominate the run time.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c == EOF ? 0 : c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

std::unique_ptr<Tag> makeKind(int type) {
    switch (type) {
        case TagType::Byte: return std::make_unique<ByteTag>();
        case TagType::Short: return std::make_unique<ShortTag>();
        case TagType::Int: return std::make_unique<IntTag>();
        case TagType::Long: return std::make_unique<LongTag>();
        case TagType::Float: return std::make_unique<FloatTag>();
        case TagType::Double: return std::make_unique<DoubleTag>();
        case TagType::ByteArray: return std::make_unique<ByteArrayTag>();
        case TagType::String: return std::make_unique<StringTag>();
        case TagType::List: return std::make_unique<ListTag>();
        case TagType::IntArray: return std::make_unique<IntArrayTag>();
        case TagType::LongArray: return std::make_unique<LongArrayTag>();
        default: return std::make_unique<CompoundTag>();
    }
}

// Reads a tag from buffer at 0, checks that it ends inside the buffer and that its encoding reads back to itself.
void readAndReencode(const TagBuffer& buffer, int type) {
    std::unique_ptr<Tag> tag = makeKind(type);
    try {
        tag->load(buffer, 0);
    } catch (const TagFormatError&) {
        return;
    }
    if (tag->nextIndex(buffer, 0) > buffer.size()) std::abort();
    std::vector<uint8_t> once = tag->encode();
    std::unique_ptr<Tag> again = makeKind(type);
    TagBuffer encoded(once);
    again->load(encoded, 0);  // an encoding is always well formed: a refusal here is a finding
    if (again->nextIndex(encoded, 0) != encoded.size()) std::abort();
    if (again->encode() != once) std::abort();
    if (auto* list = dynamic_cast<ListTag*>(tag.get())) (void)list->decodeValues();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static NullBuffer sink;
    std::cout.rdbuf(&sink);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TagBuffer buffer(data, size);
    readAndReencode(buffer, TagType::Compound);
    if (size > 0 && data[0] >= TagType::Byte && data[0] <= TagType::LongArray && data[0] != TagType::Compound) {
        readAndReencode(buffer, data[0]);
    }

    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        std::vector<uint8_t> bytes = fromHex(text);
        std::string hex = toHex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), size % 2 == 0);
        if (fromHex(hex) != bytes) std::abort();
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
