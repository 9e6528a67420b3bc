// Tag files through hexadecimal text: readFile, toHex, fromHex and readTagFile.
// A file's bytes travel as upper-case hexadecimal text between reading the file and decoding its root compound.
#pragma once

#include "compoundtag.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumetra::tags {

// What readFile returns instead of hexadecimal text when the file cannot be read.
inline constexpr const char* kReadFileFailure = "ERROR";

// The error of readTagFile: the file could not be read, or its bytes hold no well-formed root compound.
class TagFileError : public std::runtime_error {
public:
    explicit TagFileError(const std::string& message) : std::runtime_error(message) {}
};

// The whole file as upper-case hexadecimal text, or "ERROR" after writing a line that names the path.
std::string readFile(const char* path);
// Two hexadecimal digits per byte, upper or lower case; ends by writing an empty line.
std::string toHex(std::string_view bytes, bool upper);
// One byte per pair of characters; throws std::invalid_argument on a pair that begins no hexadecimal number.
// Ends by writing an empty line.
std::vector<uint8_t> fromHex(std::string_view text);
// Reads the file through its hexadecimal text and loads the root compound at position 0 (writing its trace).
// Throws TagFileError when the file cannot be read or its content is refused.
CompoundTag readTagFile(const char* path);

}  // namespace lumetra::tags
