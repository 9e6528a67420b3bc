// Array and string tags: ByteArrayTag, IntArrayTag, LongArrayTag and StringTag, each a named sequence.
// The arrays carry a 4-byte element count in front of their payload, the string a 2-byte length.
#pragma once

#include "tag.h"

#include <string>
#include <vector>

namespace lumetra::tags {

// A named array of elements of type T (sizeof(T) bytes each, big-endian); ByteArray writes a trace line on load.
template <typename T, int32_t Type>
class ArrayTag final : public virtual Tag {
public:
    std::string name;      // the tag's name
    std::vector<T> value;  // the elements in buffer order

    void load(const TagBuffer& buffer, int32_t pos) override;
    int32_t nextIndex(const TagBuffer& buffer, int32_t pos) const override;
    std::vector<uint8_t> payload() const override;
    std::vector<uint8_t> encode() const override;
    const char* getName() const override { return name.c_str(); }
    int32_t getType() const override { return Type; }

    std::vector<T>& getValue() { return value; }
    const std::vector<T>& getValue() const { return value; }
};

using ByteArrayTag = ArrayTag<uint8_t, TagType::ByteArray>;
using IntArrayTag = ArrayTag<int32_t, TagType::IntArray>;
using LongArrayTag = ArrayTag<int64_t, TagType::LongArray>;

extern template class ArrayTag<uint8_t, TagType::ByteArray>;
extern template class ArrayTag<int32_t, TagType::IntArray>;
extern template class ArrayTag<int64_t, TagType::LongArray>;

// A named byte string of at most 65535 bytes, held without character-set conversion.
class StringTag final : public virtual Tag {
public:
    std::string name;   // the tag's name
    std::string value;  // the string's bytes

    void load(const TagBuffer& buffer, int32_t pos) override;
    int32_t nextIndex(const TagBuffer& buffer, int32_t pos) const override;
    std::vector<uint8_t> payload() const override;
    std::vector<uint8_t> encode() const override;
    const char* getName() const override { return name.c_str(); }
    int32_t getType() const override { return TagType::String; }

    std::string& getValue() { return value; }
    const std::string& getValue() const { return value; }
};

}  // namespace lumetra::tags
