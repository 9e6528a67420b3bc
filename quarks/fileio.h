// Whole-file binary reading and writing, used by the ".qrk" mesh files.
// Both work byte for byte: nothing is translated, so bytes 13, 10 and 26 pass through unchanged.
#pragma once

#include <vector>

// The file's bytes, all of them. A file that cannot be opened, or that is not a regular file
// (a directory reports an absurd size when seeked), gives no bytes.
std::vector<unsigned char> readBinaryFile(const char* path);

// Writes `length` bytes of `data` to `path`, replacing an existing file; true when every byte was written.
// Prints "FILE: <path> Size: <length>", then one more line on failure: "ERROR! Couldn't load file "<path>"!" when
// the file could not be opened or made, or a link on the way could not be followed (a loop, a folder that may not be
// entered), "ERROR! Couldn't write file "<path>": <reason>" when the bytes did not all arrive.
// A link is followed to the file it names (made there when missing), and stays a link. A regular file of one name
// whose owner, group, mode and attributes the writer can give a new file is replaced whole or not at all (a failed
// write leaves the old bytes); any other file (hard-linked, another user's, in a folder that takes no new file, a
// mount point, a device) is written in place, so every name of it sees the new bytes.
bool writeBinaryFile(const char* path, const char* data, int length);
