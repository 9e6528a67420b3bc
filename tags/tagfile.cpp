// Tag files: the hexadecimal text form of a file's bytes and the reading of its root compound.
// fromHex converts each pair the way a base-16 number conversion does: blanks, an optional sign, then digits.
#include "tagfile.h"
#include "taglog.h"

#include <cctype>
#include <filesystem>
#include <fstream>

namespace lumetra::tags {

namespace {

// Value of a hexadecimal digit of either case, or -1.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string readFile(const char* path) {
    // A folder opens like a file but reports a nonsensical size, so it is refused before opening.
    std::error_code error;
    bool folder = std::filesystem::is_directory(path, error);
    std::ifstream file;
    if (!folder) file.open(path, std::ios::binary | std::ios::ate);
    if (file.is_open()) {
        std::streamoff size = file.tellg();
        if (size >= 0) {
            std::string bytes(static_cast<size_t>(size), '\0');
            file.seekg(0);
            if (file.read(bytes.data(), size)) {
                file.close();
                return toHex(bytes, true);
            }
        }
    }
    // Not opened, or not readable as a whole (a folder, a file that shrank): the failure marker.
    file.close();
    tagLine("ERROR! Couldn't load file \"", path, "\"!");
    return kReadFileFailure;
}

std::string toHex(std::string_view bytes, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text(bytes.size() * 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        text[2 * i] = digits[b >> 4];
        text[2 * i + 1] = digits[b & 0xF];
    }
    tagLine();
    return text;
}

std::vector<uint8_t> fromHex(std::string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 2 + 1);
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = hexDigit(text[i]);
        int low = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        if (high >= 0) {
            // The common case: a digit, then a digit or anything else (which ends the number).
            bytes.push_back(static_cast<uint8_t>(low >= 0 ? high * 16 + low : high));
            continue;
        }
        // Blanks, then an optional sign, then the digits that follow within the pair.
        std::string_view pair = text.substr(i, 2);
        size_t k = 0;
        while (k < pair.size() && std::isspace(static_cast<unsigned char>(pair[k]))) ++k;
        bool negative = false;
        if (k < pair.size() && (pair[k] == '+' || pair[k] == '-')) negative = pair[k++] == '-';
        int value = k < pair.size() ? hexDigit(pair[k]) : -1;
        if (value < 0) {
            throw std::invalid_argument("fromHex: \"" + std::string(pair) + "\" at offset " + std::to_string(i) +
                                        " is not a hexadecimal number");
        }
        bytes.push_back(static_cast<uint8_t>(negative ? -value : value));
    }
    tagLine();
    return bytes;
}

CompoundTag readTagFile(const char* path) {
    CompoundTag root;
    std::vector<uint8_t> bytes;
    {
        std::string text = readFile(path);
        if (text == kReadFileFailure) throw TagFileError("cannot read tag file \"" + std::string(path) + "\"");
        bytes = fromHex(text);
    }
    try {
        root.load(TagBuffer(bytes), 0);
    } catch (const TagFormatError& e) {
        throw TagFileError("tag file \"" + std::string(path) + "\": " + e.what());
    }
    return root;
}

}  // namespace lumetra::tags
