// Helpers for the tag tests: capturing standard output, byte strings, and scratch files.
// Console lines are compared whole, so a test captures everything the tag code writes while it runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "scratchfolder.h"

namespace tagtest {

using Bytes = std::vector<uint8_t>;

// Captures std::cout for as long as it lives.
class CapturedOutput {
public:
    CapturedOutput() : previous_(std::cout.rdbuf(captured_.rdbuf())) {}
    ~CapturedOutput() { std::cout.rdbuf(previous_); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
    std::string text() const { return captured_.str(); }

private:
    std::ostringstream captured_;
    std::streambuf* previous_;
};

// Bytes of a text, for names and string values inside fixtures.
inline Bytes bytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Joins byte fixtures: cat({0x0A, 0x00}, bytesOf("r"), {...}).
inline Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A scratch folder for files that a test writes, removed with the object.
class ScratchDir {
public:
    ScratchDir() : path_(lumetra::test::makeScratchFolder("lumetra-tags-")) {}
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Writes bytes to a file in the folder and returns its path.
    std::string write(const std::string& name, const Bytes& bytes) const {
        std::string file = (path_ / name).string();
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    std::string pathOf(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// The real tag files shared beside the repository.
inline std::string testdataFile(const std::string& name) {
    return std::string(LUMETRA_TESTDATA_DIR) + "/nbt/" + name;
}

inline Bytes readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tagtest
