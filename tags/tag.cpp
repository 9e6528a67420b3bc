// Tag buffer checks and the shared byte helpers of the tag kinds.
// Every refusal names the field and its offset, so a caller can tell where a buffer went wrong.
#include "tag.h"
#include "tagbytes.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace lumetra::tags {

// The size is checked before it is narrowed, because has and every position work in signed 32-bit
// offsets, and a larger count would wrap.
TagBuffer::TagBuffer(const uint8_t* bytes, size_t size) : bytes_(bytes), size_(0) {
    if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw TagFormatError("buffer of " + std::to_string(size) + " bytes is larger than the 2147483647 a tag buffer can address");
    }
    size_ = static_cast<int32_t>(size);
}

void TagBuffer::pastEnd(const std::string& what, int64_t pos) const {
    // An empty buffer gets its own message whatever field was asked for, since any read at offset
    // 0 of it fails.
    if (size_ == 0) throw TagFormatError("the buffer is empty: no tag at offset 0");
    throw TagFormatError(what + " runs past the end of the buffer at offset " + std::to_string(pos));
}

uint8_t TagBuffer::u8(int64_t pos, const char* what) const {
    // Each checked read tests the range first; pastEnd never returns, so the read after it runs
    // only on bytes that fit.
    if (!has(pos, 1)) pastEnd(what, pos);
    return bytes_[pos];
}

uint16_t TagBuffer::u16(int64_t pos, const char* what) const {
    if (!has(pos, 2)) pastEnd(what, pos);
    // For example, bytes 0x01 0x02 at pos give 0x0102, which is 258.
    return static_cast<uint16_t>(detail::readBigEndian(bytes_ + pos, 2));
}

uint32_t TagBuffer::u32(int64_t pos, const char* what) const {
    if (!has(pos, 4)) pastEnd(what, pos);
    return static_cast<uint32_t>(detail::readBigEndian(bytes_ + pos, 4));
}

namespace detail {

uint16_t nameLength(const TagBuffer& buffer, int32_t pos) {
    // The name length follows the single type byte, so it is read at pos + 1, and the name bytes
    // start at pos + 3.
    return buffer.u16(int64_t{pos} + 1, "name length");
}

std::string readName(const TagBuffer& buffer, int32_t pos) {
    uint16_t length = nameLength(buffer, pos);
    int64_t start = int64_t{pos} + 3;
    // The start is a 64-bit value, so pos + 3 cannot wrap near the 32-bit limit before has checks
    // it.
    if (!buffer.has(start, length)) buffer.pastEnd("name of " + std::to_string(length) + " bytes", start);
    return std::string(reinterpret_cast<const char*>(buffer.bytes()) + start, length);
}

void checkLevel(int level, int64_t pos) {
    // Levels up to kMaxTagDepth pass: 512 is accepted, 513 is refused.
    if (level > kMaxTagDepth) {
        throw TagFormatError("nesting deeper than " + std::to_string(kMaxTagDepth) + " levels at offset " + std::to_string(pos));
    }
}

int32_t toPosition(int64_t pos) {
    // Sums such as pos + 3 + name length + width are made in 64 bits and narrowed only here, so an
    // overflow becomes an error rather than a negative index.
    if (pos < 0 || pos > std::numeric_limits<int32_t>::max()) {
        throw TagFormatError("position " + std::to_string(pos) + " lies outside what a tag buffer can address");
    }
    return static_cast<int32_t>(pos);
}

void checkEncodable(size_t count, size_t limit, const char* what) {
    if (count > limit) {
        throw std::length_error(std::string(what) + " of " + std::to_string(count) + " is more than the " +
                                std::to_string(limit) + " the layout can hold");
    }
}

void appendHeader(std::vector<uint8_t>& out, int32_t type, const std::string& name) {
    // 65535 is the largest length the two-byte field holds, and a longer name is refused before
    // any byte is appended, so out stays unchanged on failure.
    checkEncodable(name.size(), 0xFFFF, "name length");
    out.push_back(static_cast<uint8_t>(type));
    appendBigEndian(out, name.size(), 2);
    out.insert(out.end(), name.begin(), name.end());
}

void appendDecimal(std::string& out, int64_t v) {
    char digits[24];
    // 24 characters hold the 20 of the most negative int64, sign included.
    auto result = std::to_chars(digits, digits + sizeof digits, v);
    out.append(digits, result.ptr);
}

void appendHex(std::string& out, uint8_t v) {
    static const char digits[] = "0123456789abcdef";
    // The high digit is written only when it is nonzero: 0x0A gives "a", 0xAB gives "ab" and 0
    // gives "0".
    if (v >= 16) out.push_back(digits[v >> 4]);
    out.push_back(digits[v & 0xF]);
}

// The default floating-point output of a standard stream: %g with six significant digits.
void appendGeneral(std::string& out, double v) {
    char digits[32];
    // 32 bytes hold any %g result with six significant digits, such as -1.23457e-308; n counts the
    // characters written, without the NUL.
    int n = std::snprintf(digits, sizeof digits, "%g", v);
    out.append(digits, static_cast<size_t>(n));
}

}  // namespace detail
}  // namespace lumetra::tags
