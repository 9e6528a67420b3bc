// Console output of the tag library: every trace line is written through tagLine.
// A line is its parts with the stream's default formatting, then a newline, then a flush of standard output.
#pragma once

#include <iostream>

namespace lumetra::tags {

// Writes one whole line to standard output: tagLine("ID: ", id).
template <typename... Parts>
void tagLine(const Parts&... parts) {
    (std::cout << ... << parts) << '\n' << std::flush;
}

}  // namespace lumetra::tags
