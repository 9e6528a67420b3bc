// Numeric tags: ByteTag, ShortTag, IntTag, LongTag, FloatTag and DoubleTag, each one named number.
// One implementation serves the six kinds; Short and Float write a trace line while they load.
#pragma once

#include "tag.h"

#include <string>

namespace lumetra::tags {

// A named number of type T whose payload is sizeof(T) bytes, big-endian; floats keep their bit pattern unchanged.
template <typename T, int32_t Type>
class NumericTag final : public virtual Tag {
public:
    std::string name;  // the tag's name, bytes as they stand in the buffer
    T value{};         // the number; zero until load sets it

    void load(const TagBuffer& buffer, int32_t pos) override;
    int32_t nextIndex(const TagBuffer& buffer, int32_t pos) const override;
    std::vector<uint8_t> payload() const override;
    std::vector<uint8_t> encode() const override;
    const char* getName() const override { return name.c_str(); }
    int32_t getType() const override { return Type; }

    T& getValue() { return value; }
    const T& getValue() const { return value; }
};

using ByteTag = NumericTag<uint8_t, TagType::Byte>;
using ShortTag = NumericTag<int16_t, TagType::Short>;
using IntTag = NumericTag<int32_t, TagType::Int>;
using LongTag = NumericTag<int64_t, TagType::Long>;
using FloatTag = NumericTag<float, TagType::Float>;
using DoubleTag = NumericTag<double, TagType::Double>;

extern template class NumericTag<uint8_t, TagType::Byte>;
extern template class NumericTag<int16_t, TagType::Short>;
extern template class NumericTag<int32_t, TagType::Int>;
extern template class NumericTag<int64_t, TagType::Long>;
extern template class NumericTag<float, TagType::Float>;
extern template class NumericTag<double, TagType::Double>;

}  // namespace lumetra::tags
