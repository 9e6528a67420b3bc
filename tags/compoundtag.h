// CompoundTag: a named container of further named tags, closed by the End byte, and the reader of whole buffers.
// parse reports every step on standard output and builds the indented text of everything it read.
#pragma once

#include "tag.h"

#include <memory>
#include <string>
#include <vector>

namespace lumetra::tags {

class CompoundTag final : public virtual Tag {
public:
    std::vector<std::shared_ptr<Tag>> tags;  // the children in buffer order; copies of a compound share them
    std::string name;                        // the compound's name
    int32_t endIndex = 0;                    // position of the End byte that closed the last parse

    // Reads the compound at pos (parse with an empty indent) and writes its text to standard output.
    void load(const TagBuffer& buffer, int32_t pos) override;
    // endIndex + 1: the position just after the End byte; both arguments are ignored.
    int32_t nextIndex(const TagBuffer& buffer, int32_t pos) const override;
    // The single byte 0.
    std::vector<uint8_t> payload() const override;
    // The compound with all its children; writes one "tag: " line per child.
    std::vector<uint8_t> encode() const override;
    const char* getName() const override { return name.c_str(); }
    int32_t getType() const override { return TagType::Compound; }

    // Reads the compound whose type byte is at pos into this object and returns its text; indent is a run of tabs.
    std::string parse(const TagBuffer& buffer, int32_t pos, const std::string& indent);
    // The first direct child whose getName() equals name, or null. The compound keeps ownership.
    Tag* get(const std::string& name) const;
    std::vector<std::shared_ptr<Tag>>& getTags() { return tags; }

private:
    // parse for a compound at the given nesting level (the root of a read is level 1), appending its text to text.
    // Nested compounds append to their parent's text, so no level copies the text of the levels below it.
    void parseAt(const TagBuffer& buffer, int32_t pos, const std::string& indent, int level, std::string& text);
};

}  // namespace lumetra::tags
