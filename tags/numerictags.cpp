// Numeric tags: reading, measuring and encoding the six fixed-width kinds.
// The number is moved between its bytes and its type through an unsigned integer of the same width.
#include "numerictags.h"
#include "taglog.h"
#include "tagbytes.h"

#include <cstring>
#include <type_traits>

namespace lumetra::tags {

namespace {

// Head of the trace line that a kind writes while it loads, or null for the silent kinds.
constexpr const char* traceHead(int32_t type) {
    return type == TagType::Short ? "Loading short" : type == TagType::Float ? "Loading float" : nullptr;
}

// The unsigned integer with the width of T, through which a value and its bytes are exchanged.
template <typename T>
using Unsigned = std::conditional_t<sizeof(T) == 1, uint8_t,
                 std::conditional_t<sizeof(T) == 2, uint16_t, std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>;

}  // namespace

template <typename T, int32_t Type>
void NumericTag<T, Type>::load(const TagBuffer& buffer, int32_t pos) {
    constexpr int width = sizeof(T);
    std::string newName = detail::readName(buffer, pos);
    int64_t p = int64_t{pos} + 3 + newName.size();
    if (!buffer.has(p, width)) buffer.pastEnd(std::to_string(width) + "-byte value of \"" + newName + "\"", p);

    if constexpr (traceHead(Type) != nullptr) {
        tagLine(traceHead(Type), ": ", newName.size(), newName, ": ", newName, " (", newName, ")");
    }
    Unsigned<T> raw = static_cast<Unsigned<T>>(detail::readBigEndian(buffer.bytes() + p, width));
    std::memcpy(&value, &raw, width);
    name = std::move(newName);
}

template <typename T, int32_t Type>
int32_t NumericTag<T, Type>::nextIndex(const TagBuffer& buffer, int32_t pos) const {
    return detail::toPosition(int64_t{pos} + 3 + detail::nameLength(buffer, pos) + int64_t{sizeof(T)});
}

template <typename T, int32_t Type>
std::vector<uint8_t> NumericTag<T, Type>::payload() const {
    constexpr int width = sizeof(T);
    Unsigned<T> raw;
    std::memcpy(&raw, &value, width);
    std::vector<uint8_t> out;
    out.reserve(width);
    detail::appendBigEndian(out, raw, width);
    return out;
}

template <typename T, int32_t Type>
std::vector<uint8_t> NumericTag<T, Type>::encode() const {
    std::vector<uint8_t> out;
    out.reserve(3 + name.size() + sizeof(T));
    detail::appendHeader(out, Type, name);
    std::vector<uint8_t> bytes = payload();
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

template class NumericTag<uint8_t, TagType::Byte>;
template class NumericTag<int16_t, TagType::Short>;
template class NumericTag<int32_t, TagType::Int>;
template class NumericTag<int64_t, TagType::Long>;
template class NumericTag<float, TagType::Float>;
template class NumericTag<double, TagType::Double>;

}  // namespace lumetra::tags
