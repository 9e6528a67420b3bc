// Whole-file binary reading and writing, used by the ".qrk" mesh files.
// The size of a file is found by seeking to its end and back; only regular files are read. A regular file is
// written through a temporary file beside it that replaces it only once every byte is on disk.
#include "fileio.h"

#include "logline.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The file a write lands in: a link is followed to the file it names, so that replacing that file keeps the link.
fs::path writeTarget(const char* path) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error)))
        return path;
    fs::path target = fs::weakly_canonical(path, error);
    return error ? fs::path(path) : target;
}

// A new file of this process's own beside `target` (in its folder), opened for writing; null when the folder
// takes none. Made exclusively, so that nothing already there, a link least of all, is written through.
std::FILE* openTemporaryBeside(const fs::path& target, std::string& name) {
    static unsigned next = 0;  // temporary files made by this process so far
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = (folder / (".lumetra-" + std::to_string(::getpid()) + "-" + std::to_string(next++) + ".tmp")).string();
        if (std::FILE* file = std::fopen(name.c_str(), "wbx"))
            return file;
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

// Writes every byte, then (when `sync`) waits until they are on disk, then closes. Empty when all of it worked,
// else the reason of the first failure.
std::string writeAndClose(std::FILE* file, const char* data, int length, bool sync) {
    std::string reason;
    const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    if (std::fwrite(data, 1, size, file) != size || std::fflush(file) != 0 || (sync && ::fsync(::fileno(file)) != 0))
        reason = std::strerror(errno);
    if (std::fclose(file) != 0 && reason.empty())
        reason = std::strerror(errno);
    return reason;
}

}  // namespace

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

bool writeBinaryFile(const char* path, const char* data, int length) {
    logLine("FILE: ", path, " Size: ", length);
    const fs::path target = writeTarget(path);
    struct stat existing;
    const bool exists = ::stat(target.c_str(), &existing) == 0;

    // Anything but a regular file (a device such as /dev/full, a pipe) is written where it is: there are no
    // contents to keep, and renaming over it would replace the device itself.
    if (exists && !S_ISREG(existing.st_mode)) {
        std::FILE* file = std::fopen(target.c_str(), "wb");
        if (!file) {
            logLine("ERROR! Couldn't load file \"", path, "\"!");
            return false;
        }
        const std::string reason = writeAndClose(file, data, length, false);
        if (!reason.empty()) {
            logLine("ERROR! Couldn't write file \"", path, "\": ", reason);
            return false;
        }
        return true;
    }

    // A regular file: a file that may not be written stays refused as before, and the new bytes go to a temporary
    // file that takes the old one's place only when all of them were written. A failure leaves the old file whole.
    std::string temporary;
    std::FILE* file = exists && ::access(target.c_str(), W_OK) != 0 ? nullptr : openTemporaryBeside(target, temporary);
    if (!file) {
        logLine("ERROR! Couldn't load file \"", path, "\"!");
        return false;
    }
    if (exists)
        ::fchmod(::fileno(file), existing.st_mode & 07777);  // the replacement keeps the file's permissions
    std::string reason = writeAndClose(file, data, length, true);
    if (reason.empty() && std::rename(temporary.c_str(), target.c_str()) != 0)
        reason = std::strerror(errno);
    if (!reason.empty()) {
        std::remove(temporary.c_str());
        logLine("ERROR! Couldn't write file \"", path, "\": ", reason);
        return false;
    }
    return true;
}
