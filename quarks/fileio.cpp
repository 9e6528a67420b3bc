// Whole-file binary reading and writing, used by the ".qrk" mesh files.
// The size of a file is found by seeking to its end and back; only regular files are read. A file is written through
// a temporary file beside it that takes its place once every byte is on disk, where that replacement is the same file
// to everyone who looks at it; any other file is written where it is.
#include "fileio.h"

#include "logline.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr int maxLinkHops = 40;  // as the kernel allows in one path: more is taken for a loop

// Where a write to `path` lands: the path itself, or the end of the chain of links it starts, each link read
// relative to its own folder. `exists` tells whether a file (of any kind) is there; `info` is its status then.
// False, with errno set, when the chain cannot be followed: a loop, a folder that may not be entered, a component
// that is no folder.
bool resolveTarget(const char* path, std::string& target, bool& exists, struct stat& info) {
    target = path;
    for (int hop = 0; hop <= maxLinkHops; ++hop) {
        if (::lstat(target.c_str(), &info) != 0) {
            if (errno != ENOENT)
                return false;
            exists = false;  // nothing there yet (or its folder is missing, which creating it will report)
            return true;
        }
        if (!S_ISLNK(info.st_mode)) {
            exists = true;
            return true;
        }
        std::string named(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        ssize_t size = 0;
        while ((size = ::readlink(target.c_str(), named.data(), named.size())) >= 0 &&
               static_cast<size_t>(size) == named.size())
            named.resize(named.size() * 2);  // the link grew since it was measured: read it again, whole
        if (size < 0)
            return false;
        named.resize(static_cast<size_t>(size));
        const std::filesystem::path next(named);
        target = next.is_absolute() ? next.string() : (std::filesystem::path(target).parent_path() / next).string();
    }
    errno = ELOOP;
    return false;
}

// Writes every byte to `fd`, through short writes and interrupted calls; the reason of the failure, or empty.
std::string writeAll(int fd, const char* data, int length) {
    size_t done = 0;
    const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    while (done < size) {
        const ssize_t wrote = ::write(fd, data + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return std::strerror(wrote < 0 ? errno : ENOSPC);
        done += static_cast<size_t>(wrote);
    }
    return std::string();
}

// Writes the bytes, waits until they are on disk when `sync`, and closes; the reason of the first failure, or empty.
std::string writeAndClose(int fd, const char* data, int length, bool sync) {
    std::string reason = writeAll(fd, data, length);
    if (reason.empty() && sync && ::fsync(fd) != 0)
        reason = std::strerror(errno);
    if (::close(fd) != 0 && reason.empty())
        reason = std::strerror(errno);
    return reason;
}

// A new file of this process's own beside `target` (in its folder), made exclusively so that nothing already there,
// a link least of all, is written through; -1 when the folder takes none. `mode` as for open().
int openTemporaryBeside(const std::string& target, mode_t mode, std::string& name) {
    static unsigned next = 0;  // temporary files made by this process so far
    const std::filesystem::path at(target);
    const std::filesystem::path folder = at.has_parent_path() ? at.parent_path() : std::filesystem::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = (folder / (".lumetra-" + std::to_string(::getpid()) + "-" + std::to_string(next++) + ".tmp")).string();
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Gives the temporary file `to` what a reader sees of the file `from` besides its bytes: owner and group, mode,
// and extended attributes (access lists among them). False when any of it cannot be given.
bool takeOverIdentity(int from, const struct stat& info, int to) {
    struct stat made;
    if (::fstat(to, &made) != 0)
        return false;
    if ((made.st_uid != info.st_uid || made.st_gid != info.st_gid) && ::fchown(to, info.st_uid, info.st_gid) != 0)
        return false;
    if (::fchmod(to, info.st_mode & 07777) != 0)  // after the owner: a change of owner clears the set-id bits
        return false;
    const ssize_t listed = ::flistxattr(from, nullptr, 0);
    if (listed < 0)
        return errno == ENOTSUP;  // a file system without extended attributes has none to keep
    std::vector<char> names(static_cast<size_t>(listed));
    const ssize_t size = listed > 0 ? ::flistxattr(from, names.data(), names.size()) : 0;
    if (size < 0)
        return false;
    for (size_t at = 0; at < static_cast<size_t>(size); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        const ssize_t length = ::fgetxattr(from, name, nullptr, 0);
        if (length < 0)
            return false;
        std::vector<char> value(static_cast<size_t>(length));
        const ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
        if (got < 0 || ::fsetxattr(to, name, value.data(), static_cast<size_t>(got), 0) != 0)
            return false;
    }
    return true;
}

// Puts the bytes into a temporary file beside `target` and renames it over `target`. `from` is the open file being
// replaced (-1 for a new one). 1 when done, 0 when the replacement would not be the same file to its readers (nothing
// was changed, the caller writes in place), -1 on a failed write (reported in `reason`, the old file kept whole).
int replaceWhole(const std::string& target, int from, const struct stat& info, const char* data, int length,
                 std::string& reason) {
    std::string temporary;
    const int fd = openTemporaryBeside(target, from >= 0 ? 0600 : 0666, temporary);
    if (fd < 0)
        return from >= 0 ? 0 : -1;  // a new file needs a folder that takes files; an existing one is written in place
    if (from >= 0 && !takeOverIdentity(from, info, fd)) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return 0;
    }
    reason = writeAndClose(fd, data, length, true);
    if (reason.empty() && ::rename(temporary.c_str(), target.c_str()) == 0)
        return 1;
    const int renameError = errno;
    ::unlink(temporary.c_str());
    if (!reason.empty())
        return -1;
    if (from >= 0)
        return 0;  // a file that cannot be renamed over (a mount point, a sticky folder) is written in place
    reason = std::strerror(renameError);
    return -1;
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
    const auto notOpened = [path] {
        logLine("ERROR! Couldn't load file \"", path, "\"!");
        return false;
    };
    const auto notWritten = [path](const std::string& reason) {
        logLine("ERROR! Couldn't write file \"", path, "\": ", reason);
        return false;
    };
    std::string target;
    bool exists = false;
    struct stat info;
    if (!resolveTarget(path, target, exists, info))
        return notOpened();

    // A new file: made whole beside its name, so a failed write leaves nothing behind.
    std::string reason;
    if (!exists) {
        if (replaceWhole(target, -1, info, data, length, reason) == 1)
            return true;
        return reason.empty() ? notOpened() : notWritten(reason);
    }

    // Opening the file for writing first leaves the question of who may write it to the system; nothing is changed
    // yet. Anything but a regular file (a device such as /dev/full, a pipe) is written where it is.
    const bool regular = S_ISREG(info.st_mode);
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | (regular ? 0 : O_TRUNC));
    if (fd < 0)
        return notOpened();

    // A regular file of one name is replaced whole, so a failed write leaves its old bytes; one with more names
    // (hard links), or whose owner, group or attributes the replacement cannot carry, or in a folder that takes no
    // new file or cannot rename over it, is rewritten where it is, the only way all its readers see the new bytes.
    if (regular) {
        const int replaced = info.st_nlink == 1 ? replaceWhole(target, fd, info, data, length, reason) : 0;
        if (replaced != 0) {
            ::close(fd);
            return replaced > 0 || notWritten(reason);
        }
        if (::ftruncate(fd, 0) != 0) {
            reason = std::strerror(errno);
            ::close(fd);
            return notWritten(reason);
        }
    }
    reason = writeAndClose(fd, data, length, regular);
    return reason.empty() || notWritten(reason);
}
