// Whole-file binary reading and writing, used by the ".qrk" mesh files.
// The size of a file is found by seeking to its end and back; only regular files are read.
#include "fileio.h"

#include "logline.h"

#include <filesystem>
#include <fstream>

std::vector<unsigned char> readBinaryFile(const char* path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
        return {};
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size <= 0)
        return {};
    file.seekg(0, std::ios::beg);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    bytes.resize(static_cast<size_t>(file.gcount()));  // the file may have shrunk since it was measured
    return bytes;
}

void writeBinaryFile(const char* path, const char* data, int length) {
    std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
    logLine("FILE: ", path, " Size: ", length);
    if (file.is_open()) {
        for (int i = 0; i < length; ++i)
            file.put(data[i]);
        file.close();
    } else {
        file.close();
        logLine("ERROR! Couldn't load file \"", path, "\"!");
    }
}
