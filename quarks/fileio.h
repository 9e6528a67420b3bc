// Whole-file binary reading and writing, used by the ".qrk" mesh files.
// Both work byte for byte: nothing is translated, so bytes 13, 10 and 26 pass through unchanged.
#pragma once

#include <vector>

// The file's bytes, all of them. A file that cannot be opened, or that is not a regular file
// (a directory reports an absurd size when seeked), gives no bytes.
std::vector<unsigned char> readBinaryFile(const char* path);

// Writes `length` bytes of `data` to `path`, truncating an existing file. Prints "FILE: <path> Size: <length>",
// then, if the file could not be opened, "ERROR! Couldn't load file "<path>"!".
void writeBinaryFile(const char* path, const char* data, int length);
