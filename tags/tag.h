// Tag interface: the type ids, the abstract Tag that every kind implements, and the checked byte buffer tags read from.
// Every read of a tag goes through TagBuffer, which refuses anything past the buffer's end with a TagFormatError.
#pragma once

#include <cstdint>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumetra::tags {

// Type ids of the named-tag layout, stored and returned as plain signed 32-bit numbers.
namespace TagType {
constexpr int32_t End = 0;
constexpr int32_t Byte = 1;
constexpr int32_t Short = 2;
constexpr int32_t Int = 3;
constexpr int32_t Long = 4;
constexpr int32_t Float = 5;
constexpr int32_t Double = 6;
constexpr int32_t ByteArray = 7;
constexpr int32_t String = 8;
constexpr int32_t List = 9;
constexpr int32_t Compound = 10;
constexpr int32_t IntArray = 11;
constexpr int32_t LongArray = 12;
}  // namespace TagType

// Deepest nesting of compounds and lists that reading accepts; the root compound is level 1.
constexpr int kMaxTagDepth = 512;

// The one error of the tag reader: what was wrong and at which buffer offset.
class TagFormatError : public std::runtime_error {
public:
    explicit TagFormatError(const std::string& message) : std::runtime_error(message) {}
};

// Read-only view of a whole tag buffer together with its length. It does not own the bytes.
class TagBuffer {
public:
    TagBuffer(const uint8_t* bytes, size_t size);  // refuses buffers of more than 2147483647 bytes
    explicit TagBuffer(const std::vector<uint8_t>& bytes) : TagBuffer(bytes.data(), bytes.size()) {}

    const uint8_t* bytes() const { return bytes_; }
    int32_t size() const { return size_; }

    // True when the count bytes from pos lie inside the buffer.
    bool has(int64_t pos, int64_t count) const { return pos >= 0 && count >= 0 && pos <= size_ && count <= size_ - pos; }
    // Refuses a field named what that starts at pos and does not fit.
    [[noreturn]] void pastEnd(const std::string& what, int64_t pos) const;

    // Checked big-endian reads; what names the field in the error.
    uint8_t u8(int64_t pos, const char* what) const;
    uint16_t u16(int64_t pos, const char* what) const;
    uint32_t u32(int64_t pos, const char* what) const;

private:
    const uint8_t* bytes_;  // first byte of the buffer
    int32_t size_;          // number of bytes in it
};

// What every tag kind offers. Kinds derive from it as a virtual base and are created with their default constructor.
class Tag {
public:
    // Reads the named tag whose type byte is at pos (the caller has chosen the kind from that byte).
    virtual void load(const TagBuffer& buffer, int32_t pos) = 0;
    // Buffer position just after the tag that load read at pos.
    virtual int32_t nextIndex(const TagBuffer& buffer, int32_t pos) const = 0;
    // The payload bytes, big-endian, without type byte, name or count field.
    virtual std::vector<uint8_t> payload() const = 0;
    // The whole named tag, ready to be placed in a buffer.
    virtual std::vector<uint8_t> encode() const = 0;
    // The name as a NUL-terminated string, valid while the tag and its name are unchanged.
    virtual const char* getName() const = 0;
    virtual int32_t getType() const = 0;
    // Compounds release their children through Tag pointers.
    virtual ~Tag() = default;
};

}  // namespace lumetra::tags
