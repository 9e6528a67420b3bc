// Array and string tags: reading the counted payloads, measuring and encoding them.
// A count that reads as negative gives an empty array; one larger than what is left of the buffer is refused.
#include "arraytags.h"
#include "taglog.h"
#include "tagbytes.h"

#include <limits>

namespace lumetra::tags {

namespace {

// Name of an array kind in error messages.
constexpr const char* arrayKind(int32_t type) {
    // Only the three instantiated kinds reach this, so any Type other than ByteArray and IntArray
    // is named a long array.
    return type == TagType::ByteArray ? "byte array" : type == TagType::IntArray ? "int array" : "long array";
}

}  // namespace

template <typename T, int32_t Type>
void ArrayTag<T, Type>::load(const TagBuffer& buffer, int32_t pos) {
    constexpr int width = sizeof(T);
    std::string newName = detail::readName(buffer, pos);
    // The type byte and the 2-byte name length come before the name, so the count starts 3 bytes
    // plus the name's length after pos.
    int64_t p = int64_t{pos} + 3 + newName.size();
    uint32_t countBits = buffer.u32(p, "array count");
    // The count's bits are read as signed: 0xFFFFFFFF is -1 and gives an empty array, and in 64
    // bits elements times width cannot overflow.
    int32_t n = static_cast<int32_t>(countBits);
    int64_t elements = n < 0 ? 0 : n;
    if (!buffer.has(p + 4, elements * width)) {
        buffer.pastEnd(std::string(arrayKind(Type)) + " \"" + newName + "\" of " + std::to_string(n) + " elements", p + 4);
    }

    if constexpr (Type == TagType::ByteArray) {
        // c points at the count field, so the four numbers traced are the count's bytes, not
        // elements.
        const uint8_t* c = buffer.bytes() + p;
        tagLine("Loading byte array: ", newName.size(), newName, ": ", newName, " (", n, "b) ", int{c[0]}, " : ",
                int{c[1]}, " : ", int{c[2]}, " : ", int{c[3]});
    }
    const uint8_t* first = buffer.bytes() + p + 4;
    value.clear();
    // Single bytes are copied as they stand, and wider elements are decoded big-endian, so the int
    // bytes FF FF FF FE give -2.
    if constexpr (width == 1) {
        value.assign(first, first + elements);
    } else {
        value.reserve(static_cast<size_t>(elements));
        for (int64_t j = 0; j < elements; ++j) {
            value.push_back(static_cast<T>(detail::readBigEndian(first + j * width, width)));
        }
    }
    name = std::move(newName);
}

template <typename T, int32_t Type>
int32_t ArrayTag<T, Type>::nextIndex(const TagBuffer& buffer, int32_t pos) const {
    // 7 counts the type byte, the name length field and the count field. The elements come from
    // value, so the result matches the buffer only after a load at the same pos: name "ab" with 3
    // ints gives pos + 7 + 2 + 12 = pos + 21.
    return detail::toPosition(int64_t{pos} + 7 + detail::nameLength(buffer, pos) +
                              static_cast<int64_t>(value.size()) * int64_t{sizeof(T)});
}

template <typename T, int32_t Type>
std::vector<uint8_t> ArrayTag<T, Type>::payload() const {
    std::vector<uint8_t> out;
    out.reserve(value.size() * sizeof(T));
    // Only the elements are written, without the count. Each element is written as its sizeof(T)
    // low bytes, so -2 as an int gives FF FF FF FE.
    for (T element : value) detail::appendBigEndian(out, static_cast<uint64_t>(element), sizeof(T));
    return out;
}

template <typename T, int32_t Type>
std::vector<uint8_t> ArrayTag<T, Type>::encode() const {
    // The count is written in 4 bytes and read back as signed, so only counts up to the int32
    // maximum come back unchanged.
    detail::checkEncodable(value.size(), std::numeric_limits<int32_t>::max(), "element count");
    std::vector<uint8_t> out;
    out.reserve(7 + name.size() + value.size() * sizeof(T));
    detail::appendHeader(out, Type, name);
    detail::appendBigEndian(out, value.size(), 4);
    std::vector<uint8_t> bytes = payload();
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

template class ArrayTag<uint8_t, TagType::ByteArray>;
template class ArrayTag<int32_t, TagType::IntArray>;
template class ArrayTag<int64_t, TagType::LongArray>;

void StringTag::load(const TagBuffer& buffer, int32_t pos) {
    std::string newName = detail::readName(buffer, pos);
    int64_t p = int64_t{pos} + 3 + newName.size();
    // The length is unsigned 16-bit, from 0 to 65535, so there is no negative case as there is for
    // the arrays.
    uint16_t length = buffer.u16(p, "string length");
    if (!buffer.has(p + 2, length)) {
        buffer.pastEnd("string \"" + newName + "\" of " + std::to_string(length) + " bytes", p + 2);
    }
    value.assign(reinterpret_cast<const char*>(buffer.bytes()) + p + 2, length);
    name = std::move(newName);
}

int32_t StringTag::nextIndex(const TagBuffer& buffer, int32_t pos) const {
    // 5 counts the type byte, the name length field and the 2-byte string length.
    return detail::toPosition(int64_t{pos} + 5 + detail::nameLength(buffer, pos) + static_cast<int64_t>(value.size()));
}

std::vector<uint8_t> StringTag::payload() const {
    return std::vector<uint8_t>(value.begin(), value.end());
}

std::vector<uint8_t> StringTag::encode() const {
    detail::checkEncodable(value.size(), 0xFFFF, "string length");
    std::vector<uint8_t> out;
    out.reserve(5 + name.size() + value.size());
    detail::appendHeader(out, TagType::String, name);
    detail::appendBigEndian(out, value.size(), 2);
    out.insert(out.end(), value.begin(), value.end());
    return out;
}

}  // namespace lumetra::tags
