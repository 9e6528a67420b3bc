// Console output: the one helper through which every diagnostic line of the system is written.
// Each call writes its parts with the stream's default formatting, then a newline, then flushes standard output.
#pragma once

#include <iostream>

// Writes one whole line to standard output: logLine("Loaded texture ", path, " ", name).
template <typename... Parts>
void logLine(const Parts&... parts) {
    (std::cout << ... << parts) << '\n' << std::flush;
}
