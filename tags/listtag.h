// ListTag: a named list of unnamed elements of one kind, kept as the raw element bytes of the buffer.
// decodeValues turns the bytes into typed vectors and the one-line text that the compound printer shows.
#pragma once

#include "tag.h"

#include <string>
#include <vector>

namespace lumetra::tags {

// The decoded elements of a list: only the vector of the list's element type is filled.
struct ListValues {
    std::vector<uint8_t> bytes;         // element type 1
    std::vector<int16_t> shorts;        // 2
    std::vector<int32_t> ints;          // 3
    std::vector<int64_t> longs;         // 4
    std::vector<float> floats;          // 5
    std::vector<double> doubles;        // 6
    std::vector<std::string> strings;   // 8
    std::string text;                   // every element followed by ", "
};

class ListTag final : public virtual Tag {
public:
    int32_t elementType = TagType::End;  // TagType id of the elements, from the list header
    int32_t elementSize = 1;             // bytes per element in data for the fixed-size kinds 2 to 6, else 1
    int32_t count = 0;                   // element count from the list header
    std::string name;                    // the tag's name
    std::vector<uint8_t> data;           // the elements' bytes in buffer order

    // Reads the list at pos as a tag at nesting level 1.
    void load(const TagBuffer& buffer, int32_t pos) override;
    // Reads the list at pos as a tag at the given nesting level (the compound reader passes its own plus one).
    void load(const TagBuffer& buffer, int32_t pos, int level);
    int32_t nextIndex(const TagBuffer& buffer, int32_t pos) const override;
    std::vector<uint8_t> payload() const override { return data; }
    std::vector<uint8_t> encode() const override;
    const char* getName() const override { return name.c_str(); }
    int32_t getType() const override { return TagType::List; }

    ListValues decodeValues() const;
};

}  // namespace lumetra::tags
