// Byte helpers shared by the tag kinds: the named-tag header, big-endian numbers and the value texts.
// Internal to the tag library; the readers check every range against the TagBuffer before using the unchecked parts.
#pragma once

#include "tag.h"

#include <string>
#include <vector>

namespace lumetra::tags::detail {

// Name length L of the named tag at pos (bytes pos + 1 and pos + 2), checked.
uint16_t nameLength(const TagBuffer& buffer, int32_t pos);
// The L name bytes from pos + 3, checked.
std::string readName(const TagBuffer& buffer, int32_t pos);

// Refuses a list or compound at a nesting level deeper than kMaxTagDepth; pos is where it starts.
void checkLevel(int level, int64_t pos);

// A position computed from a checked read as the signed 32-bit index the interface uses.
int32_t toPosition(int64_t pos);

// The width bytes at p, most significant first; the caller has checked the range.
inline uint64_t readBigEndian(const uint8_t* p, int width) {
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) v = (v << 8) | p[i];
    return v;
}

// Appends the width low bytes of v, most significant first.
inline void appendBigEndian(std::vector<uint8_t>& out, uint64_t v, int width) {
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Type id, two-byte name length and name bytes; refuses names longer than 65535 bytes.
void appendHeader(std::vector<uint8_t>& out, int32_t type, const std::string& name);
// Refuses a count that does not fit the layout's field (what names it).
void checkEncodable(size_t count, size_t limit, const char* what);

// Value texts of the printer: decimal, lower-case hexadecimal without leading zeros, general float notation.
void appendDecimal(std::string& out, int64_t v);
void appendHex(std::string& out, uint8_t v);
void appendGeneral(std::string& out, double v);

}  // namespace lumetra::tags::detail
