// Whole-file binary reading and writing, used by the ".qrk" mesh files.
// Both work byte for byte: nothing is translated, so bytes 13, 10 and 26 pass through unchanged.
#pragma once

#include <vector>

// The file's bytes, all of them. A file that cannot be opened, or that is not a regular file
// (a directory reports an absurd size when seeked), gives no bytes.
std::vector<unsigned char> readBinaryFile(const char* path);

// Writes `length` bytes of `data` to `path`, replacing an existing file; true when every byte was written.
// Prints "FILE: <path> Size: <length>", then one more line on failure: "ERROR! Couldn't load file "<path>"!" when
// the system does not let the path be opened for writing (a file the writer may not write, a link it may not follow,
// a loop, a folder that is missing or may not be entered), "ERROR! Couldn't write file "<path>": <reason>" when the
// bytes did not all arrive.
// The path is opened as the system allows, so links stay links and a link to a missing file has that file made where
// it points. A regular file of one name is then replaced whole or not at all: a failed write, a full disk or quota at
// any step, leaves the old bytes, and a new file that did not arrive whole leaves nothing. The replacement keeps
// owner, group, mode and extended attributes (access lists) exactly, and loses on new bytes what a write in place
// loses (set-id bits the writer may not keep, file capabilities). A file with further names (hard links), one that
// cannot be replaced by an identical file here (an owner, group or access-list entry the writer cannot give or its
// user namespace does not map, a folder that takes no new file, a file system that cannot make, label or rename
// files, a mount point), and a device or pipe are written in place, so every name of it sees the new bytes; a disk
// that runs out during such a write can leave the file with part of them.
bool writeBinaryFile(const char* path, const char* data, int length);
