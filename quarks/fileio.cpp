// Whole-file binary reading and writing, used by the ".qrk" mesh files.
// The size of a file is found by seeking to its end and back; only regular files are read. A file is written by
// opening its path as the system allows, then through a temporary file beside what was opened that takes its place
// once every byte is on disk, where that replacement can be the same file to everyone who looks at it; where it
// cannot, the file is written where it is.
#include "fileio.h"

#include "logline.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// How a step of the replacement ended: done, refused (this file cannot be replaced by an identical one here, and is
// written in place instead), or failed (the write is reported and the file left as it was).
enum class Step { Done, Refused, Failed };

// Only running out of something (room, inodes, quota, the size a file may have) or an I/O error fails the write.
// Any other error says that the replacement cannot be the same file here: an owner, group or access-list entry the
// writer cannot give or that is not mapped in its user namespace, a folder that takes no new file, a file system
// that cannot make, label or rename files, a mount point.
Step afterError(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
        case EIO:
            return Step::Failed;
        default:
            return Step::Refused;
    }
}

// An open folder and a name in it.
struct Place {
    int folder = -1;
    std::string name;
};

// Whether two statuses are of one file.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `place` names the file that `info` describes (a link there is not followed).
bool names(const Place& place, const struct stat& info) {
    struct stat there;
    return ::fstatat(place.folder, place.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(there, info);
}

// Makes `place` the open folder `folder` and the name `name` in it, closing the folder it held.
void settle(Place& place, int folder, std::string name) {
    if (place.folder >= 0)
        ::close(place.folder);
    place.folder = folder;
    place.name = std::move(name);
}

// Opens `path` for writing as the system allows, creating it when missing: the system follows the links with its
// own protections and decides who may write. Nothing is truncated. `created` tells whether this open made the file.
int openForWriting(const char* path, bool& created) {
    constexpr int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY;
    int fd = ::open(path, flags | O_EXCL, 0666);
    created = fd >= 0;
    if (fd >= 0 || errno != EEXIST)
        return fd;
    // A name is there, a link perhaps: a link to nothing yet has its file made by the open.
    struct stat seen;
    const bool missing = ::stat(path, &seen) != 0 && errno == ENOENT;
    fd = ::open(path, flags, 0666);
    struct stat opened;
    created = fd >= 0 && missing && ::fstat(fd, &opened) == 0 && opened.st_size == 0;
    return fd;
}

constexpr int maxLinkHops = 40;  // as the kernel allows in one path: more is taken for a loop

// Splits `path` into the folder it names ("." for none, "/" for the root) and its last name.
void split(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes `place` the folder `folder` (read from the folder `from` unless absolute) and the name `name` in it; false,
// with `place` as it was, when the folder cannot be opened.
bool enter(int from, const std::string& folder, const std::string& name, Place& place) {
    const int opened = ::openat(from, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0)
        return false;
    settle(place, opened, name);
    return true;
}

// The text of the link at `place`, whole however long; false when it cannot be read.
bool readLink(const Place& place, std::string& text) {
    text.assign(256, '\0');
    ssize_t size = 0;
    while ((size = ::readlinkat(place.folder, place.name.c_str(), text.data(), text.size())) >= 0 &&
           static_cast<size_t>(size) == text.size())
        text.resize(text.size() * 2);  // the link grew since it was measured: read it again, whole
    if (size <= 0)
        return false;
    text.resize(static_cast<size_t>(size));
    return true;
}

// Makes `place` where the system recorded the open file `fd` (/proc/self/fd), where that still names the file
// `info` describes; false, with `place` as it was, otherwise (no /proc, a folder above the writer may not enter).
bool recorded(int fd, const struct stat& info, Place& place) {
    Place there;
    std::string where, folder, name;
    if (!readLink({AT_FDCWD, "/proc/self/fd/" + std::to_string(fd)}, where) || where[0] != '/')
        return false;
    split(where, folder, name);
    if (!enter(AT_FDCWD, folder, name, there))
        return false;
    if (!names(there, info)) {
        ::close(there.folder);
        return false;
    }
    settle(place, there.folder, there.name);
    return true;
}

// Where the file `fd`, opened as `path`, is: a folder and the name that names it there, checked to be that file.
// Where the path's last name is no link, the path itself says so, whatever folders above the writer may not enter
// and with or without /proc. Where it is a link, the place is the one the system recorded at the open, or where
// that cannot be reached, the end of the chain of links, each read from its own folder. False when the file has no
// such place (deleted or moved since the open); `place` may hold a folder even then, for the caller to close.
bool locate(const char* path, int fd, const struct stat& info, Place& place) {
    std::string folder, name;
    split(path, folder, name);
    if (name.empty() || !enter(AT_FDCWD, folder, name, place))
        return false;
    for (int hop = 0; hop <= maxLinkHops; ++hop) {
        struct stat there;
        if (::fstatat(place.folder, place.name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        if (!S_ISLNK(there.st_mode))
            return sameFile(there, info);
        if (hop == 0 && recorded(fd, info, place))
            return true;
        std::string target;
        if (!readLink(place, target))
            return false;
        split(target, folder, name);
        if (name.empty() || !enter(place.folder, folder, name, place))
            return false;
    }
    return false;
}

// Writes every byte to `fd`, through short writes and interrupted calls; 0, or the error of the failure.
int writeAll(int fd, const char* data, int length) {
    size_t done = 0;
    const size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    while (done < size) {
        const ssize_t wrote = ::write(fd, data + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return wrote < 0 ? errno : ENOSPC;
        done += static_cast<size_t>(wrote);
    }
    return 0;
}

// Writes the bytes, waits until they are on disk when `sync`, and closes; the reason of the first failure, or empty.
std::string writeAndClose(int fd, const char* data, int length, bool sync) {
    int error = writeAll(fd, data, length);
    if (error == 0 && sync && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error == 0 ? std::string() : std::strerror(error);
}

// The names of the extended attributes of `fd`, or the error; a file system without them has none.
int attributeNames(int fd, std::vector<std::string>& names) {
    names.clear();
    std::vector<char> list;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? 0 : errno;
        list.resize(static_cast<size_t>(size));
        const ssize_t got = size > 0 ? ::flistxattr(fd, list.data(), list.size()) : 0;
        if (got >= 0) {
            list.resize(static_cast<size_t>(got));
            break;
        }
        if (errno != ERANGE)  // the list grew since it was measured: measure again
            return errno;
    }
    for (size_t at = 0; at < list.size(); at += std::strlen(list.data() + at) + 1)
        names.emplace_back(list.data() + at);
    return 0;
}

// Gives the temporary file `to` what a reader sees of the file `from` besides its bytes: owner and group, extended
// attributes (access lists among them) and no others, then the mode. 0, or the error of the step that failed.
int takeOverIdentity(int from, const struct stat& info, int to) {
    struct stat made;
    if (::fstat(to, &made) != 0)
        return errno;
    if ((made.st_uid != info.st_uid || made.st_gid != info.st_gid) && ::fchown(to, info.st_uid, info.st_gid) != 0)
        return errno;

    // After the owner, whose change clears file capabilities. An attribute the new file got from its folder that
    // the old one lacks (an inherited default access list) is taken away, so nobody reads it who could not before.
    std::vector<std::string> kept, inherited;
    if (const int error = attributeNames(from, kept))
        return error;
    if (const int error = attributeNames(to, inherited))
        return error;
    for (const std::string& name : inherited)
        if (std::find(kept.begin(), kept.end(), name) == kept.end() && ::fremovexattr(to, name.c_str()) != 0 &&
            errno != ENODATA)
            return errno;
    std::vector<char> value;
    for (const std::string& name : kept) {
        ssize_t got = -1;
        do {
            const ssize_t length = ::fgetxattr(from, name.c_str(), nullptr, 0);
            if (length < 0)
                return errno;
            value.resize(static_cast<size_t>(length));
            got = ::fgetxattr(from, name.c_str(), value.data(), value.size());
        } while (got < 0 && errno == ERANGE);  // the value grew since it was measured
        if (got < 0)
            return errno;
        if (::fsetxattr(to, name.c_str(), value.data(), static_cast<size_t>(got), 0) != 0)
            return errno;
    }

    // Last: a change of owner clears the set-id bits, and the mode sets the access list's mask to the old one's.
    if (::fchmod(to, info.st_mode & 07777) != 0)
        return errno;
    return 0;
}

// A name for a temporary file that no other user can foresee, from the system's random source; false when that
// source gives nothing.
bool temporaryName(std::string& name) {
    unsigned char bits[8];
    ssize_t got = -1;
    while ((got = ::getrandom(bits, sizeof bits, 0)) < 0 && errno == EINTR) {
    }
    if (got != static_cast<ssize_t>(sizeof bits))
        return false;
    static const char digits[] = "0123456789abcdef";
    name = ".lumetra-";
    for (unsigned char b : bits)
        name += {digits[b >> 4], digits[b & 15]};
    name += ".tmp";
    return true;
}

// Puts the bytes into a temporary file beside the open file `from` (at `place`) and renames it over it. The
// temporary file first takes the old file's owner, group, attributes and mode, so a replacement that cannot be the
// same file is known before any byte is written; the bytes then arrive as they would in place, and the system takes
// away on that write what it takes away on any (set-id bits of an unprivileged writer, file capabilities). Refused
// leaves everything as it was, for the caller to write in place; Failed (the reason in `reason`) leaves the old file
// whole; neither leaves the temporary file behind.
Step replaceWhole(const Place& place, int from, const struct stat& info, const char* data, int length,
                  std::string& reason) {
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        if (!temporaryName(temporary))
            return Step::Refused;
        fd = ::openat(place.folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd < 0 && errno != EEXIST) {
            const int error = errno;
            reason = std::strerror(error);
            return afterError(error);
        }
    }
    if (fd < 0)
        return Step::Refused;  // every name tried was taken: never a reason to fail
    // Closes the temporary file if still open and removes it; the step, with the reason of `error`.
    const auto giveUp = [&](int error) {
        reason = std::strerror(error);
        if (fd >= 0)
            ::close(fd);
        ::unlinkat(place.folder, temporary.c_str(), 0);
        return afterError(error);
    };
    if (const int error = takeOverIdentity(from, info, fd))
        return giveUp(error);
    // Truncated as a write in place is first, so even no bytes at all change the file as they would in place.
    if (::ftruncate(fd, 0) != 0)
        return giveUp(errno);
    if (const int error = writeAll(fd, data, length))
        return giveUp(error);
    if (::fsync(fd) != 0)
        return giveUp(errno);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return giveUp(errno);
    if (::renameat(place.folder, temporary.c_str(), place.folder, place.name.c_str()) != 0)
        return giveUp(errno);
    return Step::Done;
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
    bool created = false;
    const int fd = openForWriting(path, created);
    if (fd < 0) {
        logLine("ERROR! Couldn't load file \"", path, "\"!");
        return false;
    }
    std::string reason;
    struct stat info;
    Place place;
    bool located = false;
    if (::fstat(fd, &info) != 0) {
        reason = std::strerror(errno);
        ::close(fd);
    } else if (!S_ISREG(info.st_mode)) {
        // A device such as /dev/full, a pipe: written where it is.
        reason = writeAndClose(fd, data, length, false);
    } else {
        // A regular file of one name is replaced whole, so a failed write leaves its old bytes. One with more names
        // (hard links) is rewritten where it is, the only way all its readers see the new bytes; so is one that
        // cannot be replaced by an identical file here (a folder that takes no new file, an owner or attributes
        // the writer cannot give, a mount point).
        located = locate(path, fd, info, place);
        Step step = Step::Refused;
        if (located && info.st_nlink == 1)
            step = replaceWhole(place, fd, info, data, length, reason);
        if (step == Step::Refused) {
            reason.clear();
            if (::ftruncate(fd, 0) != 0) {
                reason = std::strerror(errno);
                ::close(fd);
            } else {
                reason = writeAndClose(fd, data, length, true);
            }
        } else {
            ::close(fd);
        }
        if (!reason.empty() && created && located && names(place, info))
            ::unlinkat(place.folder, place.name.c_str(), 0);  // a new file that did not arrive whole leaves nothing
    }
    if (place.folder >= 0)
        ::close(place.folder);
    if (!reason.empty()) {
        logLine("ERROR! Couldn't write file \"", path, "\": ", reason);
        return false;
    }
    return true;
}
