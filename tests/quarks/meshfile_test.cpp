// Tests of the mesh files without GL: OBJ reading and merging, every refusal, the ".qrk" layout and the file helpers.
// Files are written into a fresh temporary folder per test; the real models are read from the shared test data.
#include "fileio.h"
#include "meshfile.h"

#include <gtest/gtest.h>

#include "scratchfolder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        out.push_back(line);
    return out;
}

// The plain merge: every corner compared with every distinct vertex so far. The reference the
// hash-indexed merge must match exactly.
ObjMesh quadraticMerge(const ObjLists& lists) {
    ObjMesh mesh;
    for (const ObjFace& face : lists.faces) {
        for (const ObjCorner& c : face.corners) {
            float r[9];
            std::memcpy(r, &lists.positions[size_t(c.position - 1) * 4], 16);
            if (lists.normals.size() / 3 >= size_t(c.normal)) {
                std::memcpy(r + 4, &lists.normals[size_t(c.normal - 1) * 3], 12);
            } else {
                r[4] = 0, r[5] = 0, r[6] = -1;
            }
            if (lists.textureCoordinates.size() / 2 >= size_t(c.texture)) {
                std::memcpy(r + 7, &lists.textureCoordinates[size_t(c.texture - 1) * 2], 8);
            } else {
                r[7] = 0, r[8] = 0;
            }
            size_t found = mesh.vertexCount();
            for (size_t v = 0; v < mesh.vertexCount() && found == mesh.vertexCount(); ++v) {
                bool same = true;
                for (int i = 0; i < 9; ++i)
                    same = same && mesh.vertices[v * 9 + i] == r[i];
                if (same)
                    found = v;
            }
            if (found == mesh.vertexCount())
                mesh.vertices.insert(mesh.vertices.end(), r, r + 9);
            mesh.indices.push_back(uint32_t(found));
        }
    }
    return mesh;
}

// Bit-for-bit equality, so that a -0 kept from the first record, or a NaN, is compared exactly.
void expectSameMesh(const ObjMesh& a, const ObjMesh& b) {
    ASSERT_EQ(a.vertices.size(), b.vertices.size());
    if (!a.vertices.empty()) {
        EXPECT_EQ(0, std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(float)));
    }
    EXPECT_EQ(a.indices, b.indices);
}

class MeshFileTest : public ScratchFolderTest {
protected:
    MeshFileTest() : ScratchFolderTest("lumetra-meshfile-") {}
};

}  // namespace

TEST(ParseFaceIndex, ReadsLikeStoiAndGivesOneForEmpty) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"", 1}, {"7", 7}, {"12abc", 12}, {" 3", 3}, {"+4", 4}, {"-2", -2}, {"0", 0}, {"2\r", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(c.value, parseFaceIndex(c.text)) << '"' << c.text << '"';
}

TEST(ParseFaceIndex, RefusesTextThatIsNoIntAsMeshFileError) {
    for (const char* text : {"abc", "-", " ", "99999999999", "-99999999999"})
        EXPECT_THROW(parseFaceIndex(text), MeshFileError) << '"' << text << '"';
}

TEST_F(MeshFileTest, BinaryHelpersKeepEveryByteIncludingLineEndsAndEndOfFile) {
    const char data[] = {13, 10, 26, 0, 'a', char(255), 10, 13};
    const std::string out = path("bytes.bin");
    ::testing::internal::CaptureStdout();
    writeBinaryFile(out.c_str(), data, sizeof data);
    EXPECT_EQ(lines(::testing::internal::GetCapturedStdout()),
              std::vector<std::string>{"FILE: " + out + " Size: 8"});
    const std::vector<unsigned char> back = readBinaryFile(out.c_str());
    ASSERT_EQ(back.size(), sizeof data);
    EXPECT_EQ(0, std::memcmp(back.data(), data, sizeof data));

    // Writing again truncates.
    ::testing::internal::CaptureStdout();
    writeBinaryFile(out.c_str(), data, 2);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(readBinaryFile(out.c_str()), (std::vector<unsigned char>{13, 10}));
}

TEST_F(MeshFileTest, ReadBinaryFileGivesNoBytesForMissingFilesAndFolders) {
    EXPECT_TRUE(readBinaryFile(path("missing.qrk").c_str()).empty());
    EXPECT_TRUE(readBinaryFile(folder.string().c_str()).empty());  // a folder seeks to an absurd size
    EXPECT_TRUE(readBinaryFile(file("empty.bin", std::string()).c_str()).empty());
}

TEST_F(MeshFileTest, WriteBinaryFileReportsAFileThatCannotBeOpened) {
    const std::string out = path("no/such/folder/x.qrk");
    ::testing::internal::CaptureStdout();
    writeBinaryFile(out.c_str(), "abc", 3);
    EXPECT_EQ(lines(::testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"FILE: " + out + " Size: 3", "ERROR! Couldn't load file \"" + out + "\"!"}));
    EXPECT_FALSE(fs::exists(out));
}

// Makes every file this process writes end at `bytes` while it lives, as a full disk would: a write past it fails
// (with EFBIG, SIGXFSZ being ignored meanwhile) instead of growing the file.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_;
    void (*previousHandler_)(int);
};

// A write that does not reach its file says so in one line after the "FILE: " line and returns false; a regular
// file it was to replace stays whole, a link stays a link, no temporary file is left beside either, and a device
// is written where it is (never replaced by a file).
TEST_F(MeshFileTest, FailedWritesAreReportedAndLeaveTheFileThereWas) {
    if (!fs::is_character_file("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    const std::string good(100000, 'g'), next(100000, 'n');
    const std::string kept = file("kept.qrk", good);
    const std::string link = path("full.qrk");
    fs::create_symlink("/dev/full", link);
    const struct {
        const char* what;
        std::string path;
        rlim_t limit;  // 0 for none
        int error;
    } cases[] = {
        {"the full device itself", "/dev/full", 0, ENOSPC},
        {"a link to the full device", link, 0, ENOSPC},
        {"a good file on a disk that fills up", kept, 65536, EFBIG},
        {"a new file on a disk that fills up", path("new.qrk"), 65536, EFBIG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bool written = true;
        ::testing::internal::CaptureStdout();
        {
            std::optional<FileSizeLimit> limit;
            if (c.limit > 0)
                limit.emplace(c.limit);
            written = writeBinaryFile(c.path.c_str(), next.data(), int(next.size()));
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(lines(::testing::internal::GetCapturedStdout()),
                  (std::vector<std::string>{"FILE: " + c.path + " Size: 100000",
                                            "ERROR! Couldn't write file \"" + c.path + "\": " + std::strerror(c.error)}));
        const std::vector<unsigned char> bytes = readBinaryFile(kept.c_str());
        EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == good);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), "/dev/full");
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"full.qrk", "kept.qrk"}));
    }

    // A conversion whose write failed does not end as if it had succeeded.
    const std::string obj = file("full.obj", "v 0 0 0\nf 1//1 1//1 1//1\n");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(convertObjFile(obj));
    const std::vector<std::string> out = lines(::testing::internal::GetCapturedStdout());
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "ERROR! Couldn't write file \"" + link + "\": " + std::strerror(ENOSPC));
}

// A file is replaced through a link to it: the link stays and the file it names gets the bytes, keeping its
// permissions.
TEST_F(MeshFileTest, WritingThroughALinkReplacesTheFileItNames) {
    fs::create_directory(path("store"));
    const std::string stored = file("store/model.qrk", "old contents");
    fs::permissions(stored, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string link = path("model.qrk");
    fs::create_symlink("store/model.qrk", link);
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(writeBinaryFile(link.c_str(), "new", 3));
    EXPECT_EQ(lines(::testing::internal::GetCapturedStdout()), std::vector<std::string>{"FILE: " + link + " Size: 3"});
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readBinaryFile(stored.c_str()), (std::vector<unsigned char>{'n', 'e', 'w'}));
    EXPECT_EQ(fs::status(stored).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(path("store")), fs::directory_iterator()), 1);
}

// ---------------------------------------------------------------------------------------------------------------
// What every name of a written file sees: a table of files as users have them, written by the owner, by root, or by
// another user (the test, when run as root, drops to nobody in a child process for those).

constexpr uid_t nobodyUser = 65534;
constexpr gid_t nobodyGroup = 65534;

enum class Writer {
    Self,           // this process as it is
    Nobody,         // a child that gave up root for nobody:nogroup
    BindMounted,    // a child in a mount namespace of its own, with the file bind-mounted over another
    UserNamespace,  // a child in a user namespace of its own where it is root, and only itself is mapped
    NobodyInside,   // a child that entered the file's folder as root, then became nobody and writes by its name alone
    WithoutProc     // a child in a mount namespace of its own without /proc, as in a bare chroot
};

// The path a writer is given for the file at `path`: the name alone for one that works in the file's folder.
std::string givenPath(Writer writer, const std::string& path) {
    return writer == Writer::NobodyInside ? fs::path(path).filename().string() : path;
}

// Makes the calling process root of a user namespace of its own in which only its own user and group are mapped
// (to root), as a rootless container runs; false where the system allows no such namespace.
bool enterOwnUserNamespace() {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER) != 0)
        return false;
    const auto put = [](const char* file, const std::string& text) {
        std::ofstream out(file);
        out << text;
        out.close();
        return !out.fail();
    };
    return put("/proc/self/setgroups", "deny") && put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") &&
           put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n");
}

// What one write did: its return value and the lines it printed. `skipped` names what the system did not allow.
struct Outcome {
    bool written = false;
    std::vector<std::string> lines;
    std::string skipped;
};

// What a writing child could not set up, told by its exit code (the first code plus the reason's place here).
enum Unset { noBindMount, notNobody, scratchUnreachable, procStays, noUserNamespace, folderClosed };
const char* const unsetReasons[] = {"no private bind mount here",
                                    "could not become nobody",
                                    "nobody cannot reach the temporary folder",
                                    "/proc cannot be taken away in a mount namespace here",
                                    "no user namespace of a process's own here",
                                    "the file's folder cannot be entered"};
constexpr int firstUnsetCode = 77;

// Writes `bytes` to `path` in a child process as `writer` says (a bind mount puts `mountFrom` over `path` first;
// nobody must be able to reach the folder `scratch`, or the case is skipped).
Outcome writeAs(Writer writer, const std::string& path, const std::string& bytes, const std::string& mountFrom,
                const std::string& scratch) {
    int out[2];
    if (::pipe(out) != 0)
        return {false, {}, "no pipe"};
    std::fflush(nullptr);
    std::cout.flush();
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        ::dup2(out[1], STDOUT_FILENO);
        if (writer == Writer::BindMounted &&
            (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             ::mount(mountFrom.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0))
            ::_exit(firstUnsetCode + noBindMount);
        if (writer == Writer::WithoutProc &&
            (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
             ::umount2("/proc", MNT_DETACH) != 0 || ::access("/proc/self", F_OK) == 0))
            ::_exit(firstUnsetCode + procStays);
        if (writer == Writer::UserNamespace && !enterOwnUserNamespace())
            ::_exit(firstUnsetCode + noUserNamespace);
        if (writer == Writer::NobodyInside && ::chdir(fs::path(path).parent_path().c_str()) != 0)
            ::_exit(firstUnsetCode + folderClosed);
        const bool nobody = writer == Writer::Nobody || writer == Writer::NobodyInside;
        if (nobody && (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGroup) != 0 || ::setuid(nobodyUser) != 0))
            ::_exit(firstUnsetCode + notNobody);
        if (writer == Writer::Nobody && ::access(scratch.c_str(), X_OK) != 0)
            ::_exit(firstUnsetCode + scratchUnreachable);
        const std::string given = givenPath(writer, path);
        const bool written = writeBinaryFile(given.c_str(), bytes.data(), int(bytes.size()));
        std::cout.flush();
        ::_exit(written ? 0 : 1);
    }
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        text.append(buffer, size_t(got));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    Outcome outcome;
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code >= firstUnsetCode && code < firstUnsetCode + int(std::size(unsetReasons)))
        outcome.skipped = unsetReasons[code - firstUnsetCode];
    outcome.written = code == 0;
    outcome.lines = lines(text);
    return outcome;
}

// A file's owner, group and permission bits, through any links.
struct Identity {
    uid_t uid;
    gid_t gid;
    unsigned mode;
    bool operator==(const Identity& o) const { return uid == o.uid && gid == o.gid && mode == o.mode; }
};
std::ostream& operator<<(std::ostream& out, const Identity& id) {
    return out << id.uid << ":" << id.gid << " " << std::oct << id.mode << std::dec;
}
Identity identityOf(const std::string& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return {info.st_uid, info.st_gid, unsigned(info.st_mode & 07777)};
}

std::string contentsOf(const std::string& path) {
    const std::vector<unsigned char> bytes = readBinaryFile(path.c_str());
    return std::string(bytes.begin(), bytes.end());
}

// Expects the file to hold `bytes`; a long content that differs is described by its size and its first bytes.
void expectContents(const std::string& path, const std::string& bytes) {
    const std::string now = contentsOf(path);
    if (now.size() <= 64 && bytes.size() <= 64) {
        EXPECT_EQ(now, bytes) << path;
        return;
    }
    EXPECT_TRUE(now == bytes) << path << " holds " << now.size() << " bytes beginning \"" << now.substr(0, 16)
                              << "\", not " << bytes.size() << " bytes beginning \"" << bytes.substr(0, 16) << "\"";
}

// A new file takes the mode the writer's umask leaves of 0666, as any program's new file does.
TEST_F(MeshFileTest, NewFilesTakeTheModeTheUmaskLeaves) {
    const struct {
        const char* what;
        mode_t umask;
        unsigned mode;
    } cases[] = {{"0022", 0022, 0644}, {"0002", 0002, 0664}, {"0077", 0077, 0600}, {"0000", 0, 0666}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("umask ") + c.what);
        const std::string p = path("new-" + std::string(c.what) + ".qrk");
        const mode_t before = ::umask(c.umask);
        ::testing::internal::CaptureStdout();
        const bool written = writeBinaryFile(p.c_str(), "new bytes", 9);
        ::testing::internal::GetCapturedStdout();
        ::umask(before);
        EXPECT_TRUE(written);
        EXPECT_EQ(contentsOf(p), "new bytes");
        struct stat info {};
        ASSERT_EQ(0, ::stat(p.c_str(), &info));
        EXPECT_EQ(info.st_mode & 07777, c.mode) << std::oct << (info.st_mode & 07777);
    }
}

// A named pipe with a reader gets the bytes through the pipe, which stays a pipe: it is never replaced by a file.
TEST_F(MeshFileTest, APipeWithAReaderGetsTheBytesAndStaysAPipe) {
    const std::string pipe = path("pipe.qrk");
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0644));
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);  // there first, so the writer's open goes ahead
    ASSERT_GE(reader, 0);
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(writeBinaryFile(pipe.c_str(), "new bytes", 9));
    EXPECT_EQ(lines(::testing::internal::GetCapturedStdout()), std::vector<std::string>{"FILE: " + pipe + " Size: 9"});
    std::string got;
    char buffer[64];
    for (ssize_t size; (size = ::read(reader, buffer, sizeof buffer)) > 0;)  // the writer is gone: no read waits
        got.append(buffer, size_t(size));
    ::close(reader);
    EXPECT_EQ(got, "new bytes");
    EXPECT_TRUE(fs::is_fifo(pipe));
}

class FileWriteTest : public MeshFileTest {
protected:
    // A file of `contents` with the given owner, group and mode.
    std::string owned(const std::string& name, const std::string& contents, uid_t uid, gid_t gid, unsigned mode) {
        const std::string p = file(name, contents);
        EXPECT_EQ(0, ::chown(p.c_str(), uid, gid));
        EXPECT_EQ(0, ::chmod(p.c_str(), mode));
        return p;
    }
    std::string folderOf(const std::string& name, uid_t uid, unsigned mode) {
        const std::string p = path(name);
        fs::create_directories(p);
        EXPECT_EQ(0, ::chown(p.c_str(), uid, uid == 0 ? 0 : nobodyGroup));
        EXPECT_EQ(0, ::chmod(p.c_str(), mode));
        return p;
    }
    void link(const std::string& target, const std::string& name) { fs::create_symlink(target, path(name)); }

    struct Case {
        const char* what;
        std::function<void()> setUp;   // makes the files in the scratch folder
        Writer writer;
        const char* written;           // the name written
        bool succeeds;
        const char* error;             // the line after "FILE: ": "" none, "load", else the reason of "Couldn't write"
        std::vector<std::pair<const char*, const char*>> seen;   // name, bytes it shows afterwards (null: no file)
        std::vector<std::pair<const char*, const char*>> links;  // link, the path it still holds
        std::vector<const char*> oneFile;                        // names that are still one file
        std::optional<Identity> identity;                        // of the written file afterwards, through links
        std::function<void()> verify = {};                       // further checks of the files afterwards
        const char* bytes = "new bytes";                         // what is written
        const char* mountedFrom = "";                            // for Writer::BindMounted
    };

    void check(const Case& c) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        skipped_.clear();
        c.setUp();
        const std::string written = path(c.written), given = givenPath(c.writer, written);
        const Outcome outcome = skipped_.empty()
                                    ? writeAs(c.writer, written, c.bytes, path(c.mountedFrom), folder.string())
                                    : Outcome{false, {}, skipped_};
        if (!outcome.skipped.empty()) {
            std::cout << "[  SKIPPED ] " << c.what << ": " << outcome.skipped << std::endl;
            unmountAll();
            return;
        }
        EXPECT_EQ(outcome.written, c.succeeds);
        std::vector<std::string> expected{"FILE: " + given + " Size: " + std::to_string(std::strlen(c.bytes))};
        if (std::string(c.error) == "load")
            expected.push_back("ERROR! Couldn't load file \"" + given + "\"!");
        else if (*c.error != '\0')
            expected.push_back("ERROR! Couldn't write file \"" + given + "\": " + c.error);
        EXPECT_EQ(outcome.lines, expected);
        for (const auto& [name, bytes] : c.seen) {
            if (bytes == nullptr)
                EXPECT_FALSE(fs::exists(fs::symlink_status(path(name)))) << name;
            else
                expectContents(path(name), bytes);
        }
        for (const auto& [name, target] : c.links) {
            EXPECT_TRUE(fs::is_symlink(path(name))) << name;
            std::error_code error;
            EXPECT_EQ(fs::read_symlink(path(name), error).string(), target) << name;
        }
        for (const char* name : c.oneFile)
            EXPECT_TRUE(fs::equivalent(path(c.oneFile.front()), path(name))) << name;
        if (c.identity) {
            EXPECT_EQ(identityOf(written), *c.identity);
        }
        if (c.verify)
            c.verify();
        std::vector<std::string> temporaries;  // nothing of the write is left beside any file
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().filename().string().rfind(".lumetra-", 0) == 0)
                temporaries.push_back(entry.path().string());
        EXPECT_TRUE(temporaries.empty()) << temporaries.front();
        unmountAll();
    }

    void TearDown() override {
        unmountAll();
        MeshFileTest::TearDown();
    }

    // A link owned by `uid`, as another user would plant it.
    void plantedLink(const std::string& target, const std::string& name, uid_t uid) {
        link(target, name);
        EXPECT_EQ(0, ::lchown(path(name).c_str(), uid, uid == 0 ? 0 : nobodyGroup));
    }

    // A tmpfs of its own at the folder `name`, taken down after the case; false (the case skipped) where this
    // process cannot mount one in a mount namespace of its own.
    bool mountTmpfs(const std::string& name, const std::string& options) {
        static const bool privateMounts = ::unshare(CLONE_NEWNS) == 0 &&
                                          ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        const std::string at = path(name);
        fs::create_directories(at);
        if (!privateMounts || ::mount("lumetra-test", at.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            skip("no tmpfs in a private mount namespace here: " + std::string(std::strerror(errno)));
            return false;
        }
        mounts_.push_back(at);
        return true;
    }

    // Makes the case skip with the reason; the first reason given stays.
    void skip(const std::string& why) {
        if (skipped_.empty())
            skipped_ = why;
    }

private:
    void unmountAll() {
        for (const std::string& at : mounts_)
            ::umount2(at.c_str(), MNT_DETACH);
        mounts_.clear();
    }

    std::vector<std::string> mounts_;  // tmpfs mounted by the case
    std::string skipped_;              // why the case's set-up could not make what it needs, or empty
};

// Files any user has: a rewrite replaces the file whole, a second name of it sees the new bytes too, a link is
// followed through its chain from each link's own folder (the file it names is made when missing), and a link that
// leads nowhere is refused, left as it was.
TEST_F(FileWriteTest, EveryNameOfTheFileSeesTheNewBytesAndLinksStayLinks) {
    const uid_t me = ::geteuid();
    const gid_t group = ::getegid();
    const Case cases[] = {
        {"a plain file", [&] { owned("a.qrk", "old", me, group, 0640); }, Writer::Self, "a.qrk", true, "",
         {{"a.qrk", "new bytes"}}, {}, {}, Identity{me, group, 0640}},
        {"a file hard-linked into another folder",
         [&] {
             owned("a.qrk", "old bytes, more of them than the new ones", me, group, 0604);
             fs::create_directory(path("assets"));
             fs::create_hard_link(path("a.qrk"), path("assets/b.qrk"));
         },
         Writer::Self, "a.qrk", true, "", {{"a.qrk", "new bytes"}, {"assets/b.qrk", "new bytes"}}, {},
         {"a.qrk", "assets/b.qrk"}, Identity{me, group, 0604}},
        {"a link to a file not made yet",
         [&] { fs::create_directory(path("real")), link("real/x.qrk", "link.qrk"); }, Writer::Self, "link.qrk",
         true, "", {{"real/x.qrk", "new bytes"}}, {{"link.qrk", "real/x.qrk"}}, {}, std::nullopt},
        {"a chain of relative links, each read from its own folder",
         [&] {
             fs::create_directories(path("store")), fs::create_directories(path("sub"));
             owned("store/x.qrk", "old", me, group, 0600);
             link("../store/x.qrk", "sub/second.qrk"), link("sub/second.qrk", "first.qrk");
         },
         Writer::Self, "first.qrk", true, "", {{"store/x.qrk", "new bytes"}},
         {{"first.qrk", "sub/second.qrk"}, {"sub/second.qrk", "../store/x.qrk"}}, {}, Identity{me, group, 0600}},
        {"a link to itself", [&] { link("self.qrk", "self.qrk"); }, Writer::Self, "self.qrk", false, "load", {},
         {{"self.qrk", "self.qrk"}}, {}, std::nullopt},
        {"a loop of two links", [&] { link("b.qrk", "a.qrk"), link("a.qrk", "b.qrk"); }, Writer::Self, "a.qrk", false,
         "load", {}, {{"a.qrk", "b.qrk"}, {"b.qrk", "a.qrk"}}, {}, std::nullopt},
        {"a link into a folder that is missing", [&] { link("nowhere/x.qrk", "link.qrk"); }, Writer::Self,
         "link.qrk", false, "load", {{"nowhere", nullptr}}, {{"link.qrk", "nowhere/x.qrk"}}, {}, std::nullopt},
    };
    for (const Case& c : cases)
        check(c);
}

// A file's extended attributes (access lists are kept in them) stay with it.
TEST_F(FileWriteTest, ExtendedAttributesStayWithTheFile) {
    const std::string p = file("a.qrk", "old");
    if (::setxattr(p.c_str(), "user.origin", "blender", 7, 0) != 0)
        GTEST_SKIP() << "no extended attributes here: " << std::strerror(errno);
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(writeBinaryFile(p.c_str(), "new", 3));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(contentsOf(p), "new");
    char value[16] = {};
    EXPECT_EQ(::getxattr(p.c_str(), "user.origin", value, sizeof value), 7);
    EXPECT_STREQ(value, "blender");
}

// Files of other users: root rewriting them keeps their owner; another user writes what the system lets them write
// (a writable file in a folder closed to them, a file open to all in a sticky folder, a bind-mounted file), and
// neither a read-only file nor a link into a folder they may not enter is written.
TEST_F(FileWriteTest, OwnersStayAndWhatTheSystemAllowsIsWritten) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the cases of other users need root, to make their files and to become nobody";
    const Case cases[] = {
        {"another user's file rewritten by root", [&] { owned("a.qrk", "old", nobodyUser, nobodyGroup, 0640); },
         Writer::Self, "a.qrk", true, "", {{"a.qrk", "new bytes"}}, {}, {},
         Identity{nobodyUser, nobodyGroup, 0640}},
        {"root's file of another group rewritten by root",
         [&] { owned("a.qrk", "old", 0, nobodyGroup, 0640); }, Writer::Self, "a.qrk", true, "",
         {{"a.qrk", "new bytes"}}, {}, {}, Identity{0, nobodyGroup, 0640}},
        {"a writable file in a folder the writer may not make files in",
         [&] {
             folderOf("closed", 0, 0755);
             owned("closed/a.qrk", "old bytes, more of them than the new ones", nobodyUser, nobodyGroup, 0644);
         },
         Writer::Nobody, "closed/a.qrk", true, "", {{"closed/a.qrk", "new bytes"}}, {}, {},
         Identity{nobodyUser, nobodyGroup, 0644}},
        {"root's file open to all in a sticky folder",
         [&] {
             folderOf("shared", 0, 01777);
             owned("shared/a.qrk", "old bytes, more of them than the new ones", 0, 0, 0666);
         },
         Writer::Nobody, "shared/a.qrk", true, "", {{"shared/a.qrk", "new bytes"}}, {}, {}, Identity{0, 0, 0666}},
        {"a read-only file in the writer's own folder",
         [&] {
             folderOf("mine", nobodyUser, 0755);
             owned("mine/a.qrk", "old", nobodyUser, nobodyGroup, 0444);
         },
         Writer::Nobody, "mine/a.qrk", false, "load", {{"mine/a.qrk", "old"}}, {}, {},
         Identity{nobodyUser, nobodyGroup, 0444}},
        {"a link into a folder the writer may not enter",
         [&] {
             folderOf("locked", 0, 0700);
             owned("locked/x.qrk", "old", 0, 0, 0666);
             folderOf("mine", nobodyUser, 0755);
             link("../locked/x.qrk", "mine/link.qrk");
         },
         Writer::Nobody, "mine/link.qrk", false, "load", {{"locked/x.qrk", "old"}},
         {{"mine/link.qrk", "../locked/x.qrk"}}, {}, std::nullopt},
        {"a file bind-mounted over another",
         [&] {
             owned("source.qrk", "old bytes, more of them than the new ones", 0, 0, 0644);
             owned("mounted.qrk", "covered", 0, 0, 0644);
         },
         Writer::BindMounted, "mounted.qrk", true, "", {{"source.qrk", "new bytes"}, {"mounted.qrk", "covered"}}, {},
         {}, std::nullopt, {}, "new bytes", "source.qrk"},
    };
    for (const Case& c : cases)
        check(c);
}

// ---------------------------------------------------------------------------------------------------------------
// Full disks, access lists and the system's protections of shared folders.

// Makes empty files in `dir` until the file system has no room for another; the reason it could not, or empty.
std::string fillWithFiles(const std::string& dir, std::vector<std::string>& made) {
    for (int i = 0; i < 100000; ++i) {
        const std::string name = dir + "/fill-" + std::to_string(i);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return errno == ENOSPC ? "" : "filling the disk: " + std::string(std::strerror(errno));
        ::close(fd);
        made.push_back(name);
    }
    return "the disk never filled up";
}

// Whether one more empty file fits in `dir`; it is made and removed again.
bool roomForAFile(const std::string& dir) {
    const std::string probe = dir + "/probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// Fills the file system at `dir` until one more empty file fits but not an attribute of `attributeSize` bytes on
// it, as a disk whose last blocks are taken does; the reason it could not, or empty. Files and attributes share
// one pool of space on a tmpfs with nr_inodes: the files fill it, one is taken back, and small attributes on a
// filler then take what lies beyond the room of one file.
std::string fillLeavingRoomForOneFile(const std::string& dir, size_t attributeSize) {
    std::vector<std::string> fillers;
    if (std::string problem = fillWithFiles(dir, fillers); !problem.empty())
        return problem;
    if (fillers.size() < 2)
        return "the disk holds too few files";
    ::unlink(fillers.back().c_str());
    fillers.pop_back();
    const std::string pad = fillers.front(), bits(16, 'p');
    for (int i = 0; i < 10000; ++i) {
        const std::string name = "user.pad" + std::to_string(i);
        if (::setxattr(pad.c_str(), name.c_str(), bits.data(), bits.size(), XATTR_CREATE) != 0)
            break;
        if (!roomForAFile(dir)) {
            ::removexattr(pad.c_str(), name.c_str());  // one pad too many: the room of one file is left
            break;
        }
    }
    const std::string probe = dir + "/probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return "no room left for one more file";
    const std::string value(attributeSize, 'a');
    const bool attributeFits = ::fsetxattr(fd, "user.note", value.data(), value.size(), 0) == 0;
    const int error = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (attributeFits || error != ENOSPC)
        return "this file system keeps attributes apart from files";
    return "";
}

// A disk that runs out of space at any step of the replacement, making the temporary file, carrying the attributes
// over or taking the bytes, fails the write: one line, the old bytes whole, nothing left beside, and a new file not
// there at all. That holds as well where the system's record of the open cannot lead back to the file: a writer
// whose working folder lies below a folder it may not enter, and a system without /proc. The disks are tmpfs
// mounts in a mount namespace of the test's own.
TEST_F(FileWriteTest, ADiskThatRunsOutAtAnyStepKeepsTheOldBytes) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small disk needs root";
    const uid_t me = ::geteuid();
    const gid_t group = ::getegid();
    const char* old = "old bytes, more of them than the new ones";
    // A disk of 64 KiB holding 40,000 old bytes has room neither for 100,000 new ones nor for a copy of them.
    const std::string older(40000, 'o'), bigger(100000, 'n');
    const auto smallDisk = [&](const std::string& at, const std::string& options) {
        return mountTmpfs(at, "size=64k" + options);
    };
    // The writer's working folder top/work, on a small disk of nobody's, lies below top, which only root may enter.
    const auto belowClosedFolder = [&] {
        folderOf("top", 0, 0700);
        return smallDisk("top/work", ",mode=0755,uid=" + std::to_string(nobodyUser) + ",gid=" +
                                         std::to_string(nobodyGroup));
    };
    const Case cases[] = {
        {"a file with attributes on a disk with room for one more file but not for its attributes",
         [&] {
             if (!mountTmpfs("disk", "size=1m,nr_inodes=32"))
                 return;
             const std::string p = owned("disk/a.qrk", old, me, group, 0644);
             const std::string note(512, 'n');
             if (::setxattr(p.c_str(), "user.note", note.data(), note.size(), 0) != 0)
                 return skip("no user attributes on a tmpfs here: " + std::string(std::strerror(errno)));
             skip(fillLeavingRoomForOneFile(path("disk"), note.size()));
         },
         Writer::Self, "disk/a.qrk", false, "No space left on device", {{"disk/a.qrk", old}}, {}, {},
         Identity{me, group, 0644}},
        {"a file on a disk without a free inode",
         [&] {
             if (!mountTmpfs("disk", "size=1m,nr_inodes=16"))
                 return;
             owned("disk/a.qrk", old, me, group, 0644);
             std::vector<std::string> fillers;
             skip(fillWithFiles(path("disk"), fillers));
         },
         Writer::Self, "disk/a.qrk", false, "No space left on device", {{"disk/a.qrk", old}}, {}, {},
         Identity{me, group, 0644}},
        {"a file below a folder the writer may not enter, written by its name from that folder",
         [&] {
             if (belowClosedFolder())
                 owned("top/work/a.qrk", older, nobodyUser, nobodyGroup, 0644);
         },
         Writer::NobodyInside, "top/work/a.qrk", false, "No space left on device", {{"top/work/a.qrk", older.c_str()}},
         {}, {}, Identity{nobodyUser, nobodyGroup, 0644}, {}, bigger.c_str()},
        {"a link below a folder the writer may not enter, written by its name from that folder",
         [&] {
             if (belowClosedFolder())
                 owned("top/work/a.qrk", older, nobodyUser, nobodyGroup, 0644), link("a.qrk", "top/work/link.qrk");
         },
         Writer::NobodyInside, "top/work/link.qrk", false, "No space left on device",
         {{"top/work/a.qrk", older.c_str()}}, {{"top/work/link.qrk", "a.qrk"}}, {},
         Identity{nobodyUser, nobodyGroup, 0644}, {}, bigger.c_str()},
        {"a new file below a folder the writer may not enter", [&] { belowClosedFolder(); }, Writer::NobodyInside,
         "top/work/new.qrk", false, "No space left on device", {{"top/work/new.qrk", nullptr}}, {}, {}, std::nullopt,
         {}, bigger.c_str()},
        {"a file written where there is no /proc",
         [&] {
             if (smallDisk("disk", ""))
                 owned("disk/a.qrk", older, me, group, 0644);
         },
         Writer::WithoutProc, "disk/a.qrk", false, "No space left on device", {{"disk/a.qrk", older.c_str()}}, {}, {},
         Identity{me, group, 0644}, {}, bigger.c_str()},
        {"a chain of links written where there is no /proc",
         [&] {
             if (smallDisk("disk", ""))
                 owned("disk/a.qrk", older, me, group, 0644), fs::create_directory(path("disk/sub")),
                     link("../a.qrk", "disk/sub/second.qrk"), link("sub/second.qrk", "disk/first.qrk");
         },
         Writer::WithoutProc, "disk/first.qrk", false, "No space left on device", {{"disk/a.qrk", older.c_str()}},
         {{"disk/first.qrk", "sub/second.qrk"}, {"disk/sub/second.qrk", "../a.qrk"}}, {}, Identity{me, group, 0644},
         {}, bigger.c_str()},
        {"a new file written where there is no /proc", [&] { smallDisk("disk", ""); }, Writer::WithoutProc,
         "disk/new.qrk", false, "No space left on device", {{"disk/new.qrk", nullptr}}, {}, {}, std::nullopt, {},
         bigger.c_str()},
    };
    for (const Case& c : cases)
        check(c);
}

// An access list as the system keeps it in "system.posix_acl_access" and "system.posix_acl_default": a version
// (2), then per entry its tag, its permissions (read 4, write 2, execute 1) and the user or group it names, all
// little-endian.
enum AclTag : uint16_t { aclOwner = 0x01, aclUser = 0x02, aclOwningGroup = 0x04, aclMask = 0x10, aclOthers = 0x20 };
struct AclEntry {
    AclTag tag;
    uint16_t permissions;
    uint32_t id = 0xFFFFFFFF;  // none, for the owner, the owning group, the mask and the others
};
std::string accessList(std::initializer_list<AclEntry> entries) {
    std::string bytes;
    const auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes.push_back(char((value >> (8 * i)) & 0xFF));
    };
    put(2, 4);
    for (const AclEntry& e : entries)
        put(e.tag, 2), put(e.permissions, 2), put(e.id, 4);
    return bytes;
}

// The access list of a file, or empty when it has none.
std::string accessListOf(const std::string& path) {
    char value[1024];
    const ssize_t size = ::getxattr(path.c_str(), "system.posix_acl_access", value, sizeof value);
    return size > 0 ? std::string(value, size_t(size)) : std::string();
}

// Whether a process of user `uid` and group `gid` (and no other) may open `path` for reading.
bool canRead(const std::string& path, uid_t uid, gid_t gid) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        ::_exit(::open(path.c_str(), O_RDONLY) >= 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// In a folder whose default access list gives the file's group nothing and the user bin read access, the
// replacement has exactly the access of the file it replaces: no access list where it had none, its own where it
// had one, and the same readers.
TEST_F(FileWriteTest, TheReplacementHasExactlyTheAccessOfTheFileItReplaces) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the files of other groups and the readers of other users need root";
    constexpr uid_t binUser = 2, daemonUser = 1;
    constexpr gid_t binGroup = 2, daemonGroup = 1;
    // What `setfacl -d -m g::---,u:bin:r` gives a 0755 folder.
    const std::string folderDefault = accessList({{aclOwner, 7}, {aclUser, 4, binUser}, {aclOwningGroup, 0},
                                                  {aclMask, 4}, {aclOthers, 5}});
    const struct Reader {
        const char* who;
        uid_t uid;
        gid_t gid;
    } readers[] = {{"bin", binUser, binGroup}, {"daemon", daemonUser, daemonGroup}, {"nobody", nobodyUser, nobodyGroup}};
    const struct {
        const char* what;
        std::string list;                 // the file's own access list, empty for none
        std::vector<bool> readersBefore;  // bin, daemon, nobody
    } cases[] = {
        {"a file of the group daemon, mode 0640, without an access list", "", {false, true, false}},
        {"a file with an access list of its own that lets nobody read",
         accessList({{aclOwner, 6}, {aclUser, 4, nobodyUser}, {aclOwningGroup, 0}, {aclMask, 4}, {aclOthers, 0}}),
         {false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(path("shared"));
        ::chmod(path("shared").c_str(), 0755);
        if (::setxattr(path("shared").c_str(), "system.posix_acl_default", folderDefault.data(), folderDefault.size(),
                       0) != 0)
            GTEST_SKIP() << "no access lists here: " << std::strerror(errno);
        const std::string p = file("shared/a.qrk", "old");
        ::removexattr(p.c_str(), "system.posix_acl_access");  // the one it took from the folder
        ASSERT_EQ(0, ::chown(p.c_str(), 0, daemonGroup));
        ASSERT_EQ(0, ::chmod(p.c_str(), 0640));
        if (!c.list.empty()) {
            ASSERT_EQ(0, ::setxattr(p.c_str(), "system.posix_acl_access", c.list.data(), c.list.size(), 0));
        }
        const std::string listBefore = accessListOf(p);
        const Identity identityBefore = identityOf(p);
        for (size_t r = 0; r < std::size(readers); ++r)
            ASSERT_EQ(canRead(p, readers[r].uid, readers[r].gid), c.readersBefore[r]) << readers[r].who;

        ::testing::internal::CaptureStdout();
        EXPECT_TRUE(writeBinaryFile(p.c_str(), "new bytes", 9));
        EXPECT_EQ(lines(::testing::internal::GetCapturedStdout()), std::vector<std::string>{"FILE: " + p + " Size: 9"});
        EXPECT_EQ(contentsOf(p), "new bytes");
        EXPECT_EQ(accessListOf(p), listBefore);
        EXPECT_EQ(identityOf(p), identityBefore);
        for (size_t r = 0; r < std::size(readers); ++r)
            EXPECT_EQ(canRead(p, readers[r].uid, readers[r].gid), c.readersBefore[r]) << readers[r].who;
        EXPECT_EQ(std::distance(fs::directory_iterator(path("shared")), fs::directory_iterator()), 1);
    }
}

// A file that cannot be replaced by one identical to it here is written in place, and that is known before any
// copy of the new bytes is made: a writer in a user namespace where the file's owner, or a user its access list
// names, is not mapped; another user's file on a disk with room for the new bytes but not for a second copy of them.
TEST_F(FileWriteTest, AFileThatCannotBeReplacedByAnIdenticalOneIsWrittenInPlaceWithoutACopy) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the files of other users and the small disks need root";
    constexpr uid_t binUser = 2;
    const std::string listNamingBin =
        accessList({{aclOwner, 6}, {aclUser, 4, binUser}, {aclOwningGroup, 4}, {aclMask, 4}, {aclOthers, 4}});
    const char* old = "old bytes, more of them than the new ones";
    // A disk of 156 KiB holding 100,000 old bytes has 56 KiB left: room for 100,000 new bytes only in their place.
    const std::string older(100000, 'o'), newer(100000, 'n');
    const auto nearlyFull = [&](const std::string& name, uid_t uid, gid_t gid, unsigned mode) {
        if (!mountTmpfs("disk", "size=156k"))
            return;
        fs::create_directories(fs::path(path(name)).parent_path());
        owned(name, older, uid, gid, mode);
        struct statvfs disk {};
        if (::statvfs(path("disk").c_str(), &disk) != 0 || disk.f_bavail * disk.f_frsize >= newer.size())
            skip("the small disk has room for a copy of the new bytes");
    };
    const Case cases[] = {
        {"another user's file open to all, its owner not mapped in the writer's user namespace",
         [&] { owned("a.qrk", old, nobodyUser, nobodyGroup, 0666); }, Writer::UserNamespace, "a.qrk", true, "",
         {{"a.qrk", "new bytes"}}, {}, {}, Identity{nobodyUser, nobodyGroup, 0666}},
        {"root's file whose access list names a user not mapped in the writer's user namespace",
         [&] {
             const std::string p = owned("a.qrk", old, 0, 0, 0644);
             if (::setxattr(p.c_str(), "system.posix_acl_access", listNamingBin.data(), listNamingBin.size(), 0) != 0)
                 skip("no access lists here: " + std::string(std::strerror(errno)));
         },
         Writer::UserNamespace, "a.qrk", true, "", {{"a.qrk", "new bytes"}}, {}, {}, Identity{0, 0, 0644},
         [&] { EXPECT_EQ(accessListOf(path("a.qrk")), listNamingBin); }},
        {"root's file open to all in a shared folder on a nearly full disk, written by another user",
         [&] { nearlyFull("disk/a.qrk", 0, 0, 0666); }, Writer::Nobody, "disk/a.qrk", true, "",
         {{"disk/a.qrk", newer.c_str()}}, {}, {}, Identity{0, 0, 0666}, {}, newer.c_str()},
        {"a colleague's group-writable file in a team folder on a nearly full disk",
         [&] {
             nearlyFull("disk/team/a.qrk", 0, nobodyGroup, 0664);
             ::chown(path("disk/team").c_str(), 0, nobodyGroup);
             ::chmod(path("disk/team").c_str(), 02775);
         },
         Writer::Nobody, "disk/team/a.qrk", true, "", {{"disk/team/a.qrk", newer.c_str()}}, {}, {},
         Identity{0, nobodyGroup, 0664}, {}, newer.c_str()},
    };
    for (const Case& c : cases)
        check(c);
}

// A write of new bytes takes away what the system takes away on any write of new bytes, and keeps what it keeps: a
// file capability on root's rewrite (even of no bytes, which in place is a truncation), the set-user-id bit on its
// unprivileged owner's rewrite (root, who may keep it, keeps it).
TEST_F(FileWriteTest, ANewWriteTakesAwayWhatTheSystemTakesAwayOnAnyWrite) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "file capabilities and the files of other users need root";
    // "security.capability" as the system keeps cap_net_raw+ep: revision 2 with the effective flag, then the
    // permitted and inheritable sets of capabilities 0 to 31 and 32 to 63, little-endian.
    const std::string netRaw("\x01\x00\x00\x02"
                             "\x00\x20\x00\x00\x00\x00\x00\x00"
                             "\x00\x00\x00\x00\x00\x00\x00\x00",
                             20);
    const auto hasCapability = [&] {
        char value[64];
        return ::getxattr(path("tool").c_str(), "security.capability", value, sizeof value) >= 0;
    };
    const char* old = "old bytes, more of them than the new ones";
    const auto programWithCapability = [&] {
        const std::string p = owned("tool", old, 0, 0, 0755);
        if (::setxattr(p.c_str(), "security.capability", netRaw.data(), netRaw.size(), 0) != 0)
            skip("no file capabilities here: " + std::string(std::strerror(errno)));
    };
    const Case cases[] = {
        {"root's program with a file capability, rewritten by root",
         programWithCapability, Writer::Self, "tool", true, "", {{"tool", "new bytes"}}, {}, {}, Identity{0, 0, 0755},
         [&] { EXPECT_FALSE(hasCapability()); }},
        {"the same program rewritten by root with no bytes at all, as a truncation in place would",
         programWithCapability, Writer::Self, "tool", true, "", {{"tool", ""}}, {}, {}, Identity{0, 0, 0755},
         [&] { EXPECT_FALSE(hasCapability()); }, ""},
        {"a set-user-id program rewritten by its owner",
         [&] { folderOf("mine", nobodyUser, 0755), owned("mine/tool", old, nobodyUser, nobodyGroup, 04755); },
         Writer::Nobody, "mine/tool", true, "", {{"mine/tool", "new bytes"}}, {}, {},
         Identity{nobodyUser, nobodyGroup, 0755}},
        {"root's set-user-id program rewritten by root", [&] { owned("tool", old, 0, 0, 04755); }, Writer::Self, "tool",
         true, "", {{"tool", "new bytes"}}, {}, {}, Identity{0, 0, 04755}},
    };
    for (const Case& c : cases)
        check(c);
}

// Sets a setting of the running system under /proc/sys while it lives, and puts the old value back.
class SystemSetting {
public:
    SystemSetting(std::string path, const std::string& value) : path_(std::move(path)) {
        std::ifstream(path_) >> previous_;
        if (previous_.empty())
            return;
        std::ofstream(path_) << value << '\n';
        std::string now;
        std::ifstream(path_) >> now;
        set_ = now == value;
    }
    ~SystemSetting() {
        if (!previous_.empty())
            std::ofstream(path_) << previous_ << '\n';
    }
    SystemSetting(const SystemSetting&) = delete;
    SystemSetting& operator=(const SystemSetting&) = delete;
    bool set() const { return set_; }

private:
    std::string path_;
    std::string previous_;  // the value before, empty when it could not be read
    bool set_ = false;
};

// The system's protections of shared sticky folders, as a default Debian system sets them, are the system's own
// decision: root does not follow a link another user planted there, nor write a file another user planted there;
// its own link and file there, and another user's write to root's file open to all there, are written as ever.
// The settings are the whole machine's, so this test runs alone.
class ProtectedFileWriteTest : public FileWriteTest {};

TEST_F(ProtectedFileWriteTest, LinksAndFilesAnotherUserPlantedInASharedFolderAreRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "setting the system's protections and planting other users' files need root";
    SystemSetting symlinks("/proc/sys/fs/protected_symlinks", "1");
    SystemSetting regular("/proc/sys/fs/protected_regular", "2");
    if (!symlinks.set() || !regular.set())
        GTEST_SKIP() << "the protections of shared folders cannot be set here";
    const char* old = "old bytes, more of them than the new ones";
    const auto shared = [&] { folderOf("shared", 0, 01777); };
    const Case cases[] = {
        {"a link another user planted, to root's file",
         [&] {
             shared(), folderOf("sec", 0, 0700), owned("sec/conf", "secret", 0, 0, 0600);
             plantedLink("../sec/conf", "shared/a.qrk", nobodyUser);
         },
         Writer::Self, "shared/a.qrk", false, "load", {{"sec/conf", "secret"}}, {{"shared/a.qrk", "../sec/conf"}}, {},
         std::nullopt},
        {"a link another user planted, to nothing yet",
         [&] { shared(), plantedLink("../made.qrk", "shared/a.qrk", nobodyUser); }, Writer::Self, "shared/a.qrk",
         false, "load", {{"made.qrk", nullptr}}, {{"shared/a.qrk", "../made.qrk"}}, {}, std::nullopt},
        {"a file another user planted",
         [&] { shared(), owned("shared/a.qrk", "planted", nobodyUser, nobodyGroup, 0666); }, Writer::Self,
         "shared/a.qrk", false, "load", {{"shared/a.qrk", "planted"}}, {}, {},
         Identity{nobodyUser, nobodyGroup, 0666}},
        {"root's own link, to root's file",
         [&] { shared(), owned("mine.qrk", old, 0, 0, 0640), link("../mine.qrk", "shared/a.qrk"); }, Writer::Self,
         "shared/a.qrk", true, "", {{"mine.qrk", "new bytes"}}, {{"shared/a.qrk", "../mine.qrk"}}, {},
         Identity{0, 0, 0640}},
        {"root's own file", [&] { shared(), owned("shared/a.qrk", old, 0, 0, 0640); }, Writer::Self, "shared/a.qrk",
         true, "", {{"shared/a.qrk", "new bytes"}}, {}, {}, Identity{0, 0, 0640}},
        {"root's file open to all, written by another user",
         [&] { shared(), owned("shared/a.qrk", old, 0, 0, 0666); }, Writer::Nobody, "shared/a.qrk", true, "",
         {{"shared/a.qrk", "new bytes"}}, {}, {}, Identity{0, 0, 0666}},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(PrintFloats, PrintsSizeThenValuesOnOneLine) {
    const float values[] = {1.5f, 2.0f, 0.1f};
    ::testing::internal::CaptureStdout();
    printFloats(values, 2);
    printFloats(values + 2, 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "{Size: 2, 1.5, 2}\n{Size: 1, 0.1}\n");
}

// Merging: what a set of lines gives, as vertex count, indices and (where it matters) particular floats.
TEST(ObjMerge, CornersMergeAsTheSubsetSays) {
    const char* const triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\n";
    struct Case {
        const char* what;
        std::string text;
        size_t vertices;
        std::vector<uint32_t> indices;
        int vertex;                 // a vertex whose record is checked, -1 for none
        std::vector<float> record;  // its nine floats
    };
    const Case cases[] = {
        {"one triangle", std::string(triangle) + "f 1/1/1 2/2/2 3/3/3\n", 3, {0, 1, 2}, 1,
         {1, 0, 0, 1, 0, 0, 1, 1, 0}},
        {"two faces sharing an edge share its two vertices",
         "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\nf 1/1/1 3/1/1 4/1/1\n", 4,
         {0, 1, 2, 0, 2, 3}, -1, {}},
        {"the same position with other texture coordinates is another vertex",
         std::string(triangle) + "f 1/1/1 2/2/2 3/3/3\nf 1/2/1 2/2/2 3/3/3\n", 4, {0, 1, 2, 3, 1, 2}, 3,
         {0, 0, 0, 1, 0, 0, 1, 1, 0}},
        {"no texture indices select the first texture coordinate", "v 0 0 0\nvt 0.25 0.75\nvt 9 9\nf 1//1 1//1 1//1\n",
         1, {0, 0, 0}, 0, {0, 0, 0, 1, 0, 0, -1, 0.25f, 0.75f}},
        {"no texture indices and no texture coordinates give (0, 0)", "v 0 0 0\nvn 1 0 0\nf 1//1 1//1 1//1\n", 1,
         {0, 0, 0}, 0, {0, 0, 0, 1, 1, 0, 0, 0, 0}},
        {"a fourth corner is dropped", std::string(triangle) + "v 5 5 5\nf 1/1/1 2/2/2 3/3/3 4/1/1\n", 3, {0, 1, 2}, -1,
         {}},
        {"0 and -0 share one vertex", "v 0 0 0\nv -0 0 -0\nf 1/1/1 2/1/1 1/1/1\n", 1, {0, 0, 0}, 0,
         {0, 0, 0, 1, 0, 0, -1, 0, 0}},
        {"indices past the texture and normal lists take the defaults", "v 1 2 3\nvt 0.5 0.5\nvn 1 0 0\nf 1/2/2 1/2/2 1/2/2\n",
         1, {0, 0, 0}, 0, {1, 2, 3, 1, 0, 0, -1, 0, 0}},
        {"faces may refer to later lines", "f 2/1/1 1/1/1 2/1/1\nv 0 0 0\nv 7 8 9\n", 2, {0, 1, 0}, 0,
         {7, 8, 9, 1, 0, 0, -1, 0, 0}},
        {"an empty position field is index 1", "v 4 4 4\nv 5 5 5\nf /1/1 2/1/1 /1/1\n", 2, {0, 1, 0}, 0,
         {4, 4, 4, 1, 0, 0, -1, 0, 0}},
        {"a NaN equals nothing, not even itself", "v nan 0 0\nf 1/1/1 1/1/1 1/1/1\n", 3, {0, 1, 2}, -1, {}},
        {"CR line ends, comments, blank lines and other statements", "# header\r\no thing\r\nusemtl x\r\n\r\n"
         "v 1 0 0\r\nv 0 1 0\r\nv 0 0 1\r\ns off\r\nf 1//1 2//1 3//1\r\n", 3, {0, 1, 2}, 2, {0, 0, 1, 1, 0, 0, -1, 0, 0}},
        {"text after a number is ignored and a fourth position component dropped", "v 1x 2 3 4\nf 1//1 1//1 1//1\n", 1,
         {0, 0, 0}, 0, {1, 2, 3, 1, 0, 0, -1, 0, 0}},
        {"last line without a line end", "v 1 1 1\nf 1//1 1//1 1//1", 1, {0, 0, 0}, -1, {}},
        {"no faces", "v 1 1 1\n", 0, {}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ObjLists lists = parseObjText(c.text);
        const ObjMesh mesh = mergeCorners(lists);
        EXPECT_EQ(mesh.vertexCount(), c.vertices);
        EXPECT_EQ(mesh.indices, c.indices);
        if (c.vertex >= 0) {
            ASSERT_LT(size_t(c.vertex), mesh.vertexCount());
            const std::vector<float> got(mesh.vertices.begin() + c.vertex * 9, mesh.vertices.begin() + c.vertex * 9 + 9);
            EXPECT_EQ(got, c.record);
        }
        expectSameMesh(mesh, quadraticMerge(lists));
    }
}

// The hash index must give exactly the linear search's result, the first equal record winning, on lists full of
// repeats, signed zeros and NaNs.
TEST(ObjMerge, HashedMergeEqualsLinearSearchOnRandomMeshes) {
    std::mt19937 random(7);
    const float values[] = {0.0f, -0.0f, 1.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(), -1.0f};
    auto pick = [&] { return values[random() % 6]; };
    for (int round = 0; round < 50; ++round) {
        ObjLists lists;
        const int positions = 1 + int(random() % 6), textures = int(random() % 4), normals = int(random() % 4);
        for (int i = 0; i < positions; ++i)
            lists.positions.insert(lists.positions.end(), {pick(), pick(), pick(), 1.0f});
        for (int i = 0; i < textures; ++i)
            lists.textureCoordinates.insert(lists.textureCoordinates.end(), {pick(), pick()});
        for (int i = 0; i < normals; ++i)
            lists.normals.insert(lists.normals.end(), {pick(), pick(), pick()});
        const int faces = int(random() % 300);
        for (int f = 0; f < faces; ++f) {
            ObjFace face{};
            for (ObjCorner& c : face.corners)
                c = {1 + int(random() % positions), 1 + int(random() % 5), 1 + int(random() % 5)};
            lists.faces.push_back(face);
        }
        SCOPED_TRACE(round);
        expectSameMesh(mergeCorners(lists), quadraticMerge(lists));
    }
}

// Every refusal: one line naming the file, the line and the fault, after "Loading object     " (and, for an index
// found wrong only once the whole file is read, after "Optimizing indices "). The mesh passed in is left alone.
TEST_F(MeshFileTest, ObjFilesOutsideTheSubsetAreRefusedWithOneLine) {
    struct Case {
        const char* what;
        const char* text;
        int line;
        const char* fault;  // the end of the error line
        bool merged;        // refused only when the corners are resolved
    };
    const Case cases[] = {
        {"a field that is not a number", "v 0 0 0\nv 1 x 3\n", 2, "position field 2 \"x\" is not a number", false},
        {"a comment that contains \"v \"", "# move v here\n", 1, "position field 1 \"move\" is not a number", false},
        {"a doubled blank gives an empty field", "v 1  2 3\n", 1, "position field 2 \"\" is not a number", false},
        {"a number out of range", "vn 1e999 0 0\n", 1, "normal field 1 \"1e999\" is out of range", false},
        {"too few position numbers", "v 1 2\n", 1, "position needs 3 numbers, the line has 2", false},
        {"too few texture numbers", "vt 1 \n", 1, "texture coordinate needs 2 numbers, the line has 1", false},
        {"too few normal numbers", "v 0 0 0\nvn 0 1\n", 2, "normal needs 3 numbers, the line has 2", false},
        {"too few corners", "v 0 0 0\nf 1//1 1//1\n", 2, "face needs 3 corners, the line has 2", false},
        {"a corner without slashes", "f 1 2 3\n", 1, "corner \"1\" needs two slashes (p/t/n)", false},
        {"a corner with one slash", "f 1/1/1 2/2 3/3/3\n", 1, "corner \"2/2\" needs two slashes (p/t/n)", false},
        {"an empty last field", "f 1/1/ 2/2/2 3/3/3\n", 1, "corner \"1/1/\" has an empty normal index", false},
        {"an empty normal field before a trailing slash", "f 1/1/1 2/2/2 1/1//\n", 1,
         "corner \"1/1//\" has an empty normal index", false},
        {"three slashes and nothing after them", "f 1/1/1 1/// 3/3/3\n", 1, "corner \"1///\" has an empty normal index",
         false},
        {"many slashes before the last number", "f 1////1 2/2/2 3/3/3\n", 1,
         "corner \"1////1\" has an empty normal index", false},
        {"an index that is not a number", "f 1/1/1 2/x/2 3/3/3\n", 1,
         "corner \"2/x/2\": texture index \"x\" is not a number", false},
        {"an index out of int range", "f 1/1/1 2/2/2 3/3/99999999999\n", 1,
         "corner \"3/3/99999999999\": normal index \"99999999999\" is out of range", false},
        {"position index zero", "v 0 0 0\nf 0/1/1 1/1/1 1/1/1\n", 2, "corner \"0/1/1\": position index 0 is below 1",
         false},
        {"negative position index", "v 0 0 0\nf -1//1 1//1 1//1\n", 2,
         "corner \"-1//1\": position index -1 is below 1", false},
        {"texture index zero", "v 0 0 0\nf 1/0/1 1/1/1 1/1/1\n", 2, "corner \"1/0/1\": texture index 0 is below 1", false},
        {"negative normal index", "v 0 0 0\nf 1/1/-3 1/1/1 1/1/1\n", 2,
         "corner \"1/1/-3\": normal index -3 is below 1", false},
        {"a control byte is shown escaped", "f 1\r 2 3\n", 1, "corner \"1\\x0d\" needs two slashes (p/t/n)", false},
        {"a position index past the positions", "v 0 0 0\nv 1 1 1\n# face\nf 1//1 2//1 3//1\n", 4,
         "position index 3 is past the 2 positions of the file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string obj = file("bad.obj", c.text);
        ObjMesh mesh;
        mesh.vertices.assign(9, 4.0f);
        mesh.indices = {0, 0, 0};
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(readObjFile(obj, mesh));
        std::vector<std::string> expected = {"Loading object     " + obj};
        if (c.merged)
            expected.push_back("Optimizing indices " + obj);
        expected.push_back("ERROR! OBJ file \"" + obj + "\" line " + std::to_string(c.line) + ": " + c.fault);
        EXPECT_EQ(lines(::testing::internal::GetCapturedStdout()), expected);
        EXPECT_EQ(mesh.vertices, std::vector<float>(9, 4.0f));
        EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 0, 0}));
    }
}

// A file that gives no text is refused before it is loaded: the one line names it and says why; the mesh passed in
// is left alone.
TEST_F(MeshFileTest, ObjFilesThatCannotBeReadAreRefusedWithOneLine) {
    fs::create_directory(path("folder.obj"));
    struct Case {
        const char* what;
        std::string path;
        const char* fault;
    };
    std::vector<Case> cases = {
        {"a missing file", path("missing.obj"), "the file does not exist"},
        {"a path that runs through a file", file("plain", "v 0 0 0\n") + "/x.obj", "the file does not exist"},
        {"a folder", path("folder.obj"), "the path is a folder"},
        {"a file that opens but cannot be read", "/proc/self/mem", "the file could not be read"},  // reads at 0 fail
    };
    if (::geteuid() != 0) {  // root reads whatever the permissions say
        const std::string locked = file("locked.obj", "v 0 0 0\n");
        fs::permissions(locked, fs::perms::none);
        cases.push_back({"a file without read permission", locked, "the file cannot be opened"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ObjMesh mesh;
        mesh.vertices.assign(9, 4.0f);
        mesh.indices = {0, 0, 0};
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(readObjFile(c.path, mesh));
        EXPECT_EQ(lines(::testing::internal::GetCapturedStdout()),
                  std::vector<std::string>{"ERROR! OBJ file \"" + c.path + "\": " + c.fault});
        EXPECT_EQ(mesh.vertices, std::vector<float>(9, 4.0f));
        EXPECT_EQ(mesh.indices, (std::vector<uint32_t>{0, 0, 0}));
    }
}

// The 135-byte file of one triangle, field by field.
TEST_F(MeshFileTest, ConvertingOneTriangleWritesThe135ByteLayout) {
    const std::string obj = file("tri.obj", "v 1 2 3\nv -1 0 0\nv 0 0.5 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                                            "vn 0 0 1\nvn 0 1 0\nvn 1 0 0\nf 1/1/1 2/2/2 3/3/3\n");
    const std::string qrk = path("tri.qrk");
    ::testing::internal::CaptureStdout();
    convertObjFile(obj);
    EXPECT_EQ(lines(::testing::internal::GetCapturedStdout()),
              (std::vector<std::string>{"Loading object     " + obj, "Optimizing indices " + obj, "0, ", "1, ", "2",
                                        "FILE: " + qrk + " Size: 135"}));
    const std::vector<unsigned char> bytes = readBinaryFile(qrk.c_str());
    ASSERT_EQ(bytes.size(), 135u);
    const std::vector<unsigned char> head = {
        0, 0, 0, 3,              // vertex count n = 3
        3,                       // attribute count A = 3
        4, 0, 3, 2, 2, 1,        // (components, location): position, normal, texture coordinate
        0x3F, 0x80, 0, 0,        // vertex 0: x = 1
        0x40, 0, 0, 0,           // y = 2
        0x40, 0x40, 0, 0,        // z = 3
        0x3F, 0x80, 0, 0,        // w = 1
        0, 0, 0, 0, 0, 0, 0, 0,  // normal x, y = 0
        0x3F, 0x80, 0, 0,        // normal z = 1
        0, 0, 0, 0, 0, 0, 0, 0,  // u, v = 0
        0xBF, 0x80, 0, 0,        // vertex 1: x = -1
    };
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + head.size()), head);
    const std::vector<unsigned char> tail = {
        0, 0, 0, 1,                                // triangle count t = 1, at 11 + 36n = 119
        0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2,        // indices 0, 1, 2
    };
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 119, bytes.end()), tail);

    ObjMesh mesh;
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(readObjFile(obj, mesh));
    ::testing::internal::GetCapturedStdout();
    QrkFile back;
    ASSERT_TRUE(readQrkFile(qrk, back));
    EXPECT_EQ(back.vertexCount, 3u);
    EXPECT_EQ(back.stride(), 9u);
    EXPECT_EQ(back.vertexData, mesh.vertices);
    EXPECT_EQ(back.indices, (std::vector<uint32_t>{0, 1, 2}));
}

TEST(QrkLayout, CountsAreWrittenMostSignificantByteFirst) {
    QrkFile file;
    file.vertexCount = 258;
    file.attributes = {{1, 0}};
    file.vertexData.assign(258, -0.0f);
    for (uint32_t i = 0; i < 3 * 0x10203; ++i)
        file.indices.push_back(i % 258);
    const std::vector<unsigned char> bytes = encodeQrk(file);
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 4), (std::vector<unsigned char>{0, 0, 1, 2}));
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + 7, bytes.begin() + 11),
              (std::vector<unsigned char>{0x80, 0, 0, 0}));  // -0 keeps its sign bit
    const size_t countAt = 7 + 4 * 258;
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin() + countAt, bytes.begin() + countAt + 4),
              (std::vector<unsigned char>{0, 1, 2, 3}));
    const QrkFile back = decodeQrk(bytes);
    EXPECT_EQ(back.vertexCount, 258u);
    EXPECT_TRUE(std::signbit(back.vertexData[0]));
    EXPECT_EQ(back.indices, file.indices);
}

TEST(QrkLayout, DecodesAnyAttributeTable) {
    const std::vector<unsigned char> bytes = {
        0, 0, 0, 1,              // n = 1
        3,                       // A = 3
        2, 1, 1, 3, 4, 15,       // 2 floats at location 1, 1 float at location 3, 4 floats at the last location
        0x3F, 0x80, 0, 0,        // 1
        0x40, 0, 0, 0,           // 2
        0xC0, 0x40, 0, 0,        // -3
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 0, 0, 0, 0
        0, 0, 0, 1,              // t = 1
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0xAA,                    // a byte after the last index is ignored
    };
    const QrkFile file = decodeQrk(bytes);
    ASSERT_EQ(file.attributes.size(), 3u);
    EXPECT_EQ(file.attributes[1].components, 1);
    EXPECT_EQ(file.attributes[1].location, 3);
    EXPECT_EQ(file.attributes[2].components, 4);
    EXPECT_EQ(file.attributes[2].location, 15);
    EXPECT_EQ(file.stride(), 7u);
    EXPECT_EQ(file.vertexData, (std::vector<float>{1, 2, -3, 0, 0, 0, 0}));
    EXPECT_EQ(file.indices, (std::vector<uint32_t>{0, 0, 0}));
}

TEST_F(MeshFileTest, QrkFilesThatDisagreeWithTheirCountsAreRefusedWithOneLine) {
    // A valid file: one vertex of one float, one triangle.
    const std::vector<unsigned char> good = {0, 0, 0, 1, 1, 1, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 1,
                                             0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto cut = [&](size_t size) { return std::vector<unsigned char>(good.begin(), good.begin() + size); };
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* fault;
    };
    const Case cases[] = {
        {"an empty file", {}, "the file is missing or empty"},
        {"no attribute count", cut(4), "the file has 4 bytes, too few for its vertex and attribute counts (5)"},
        {"a cut attribute table", cut(6), "the attribute table of 1 entries ends at byte 7, the file has 6"},
        {"an attribute of zero components", {0, 0, 0, 0, 2, 1, 0, 0, 1, 0, 0, 0, 0},
         "attribute 1 (location 1) has zero components"},
        {"an attribute of five components", {0, 0, 0, 0, 2, 4, 0, 5, 1, 0, 0, 0, 0},
         "attribute 1 (location 1) has 5 components, more than 4"},
        {"an attribute at location 16", {0, 0, 0, 0, 2, 4, 0, 1, 16, 0, 0, 0, 0},
         "attribute 1 (location 16) is past the 16 locations 0 to 15"},
        {"cut vertex data", cut(10), "1 vertices of 1 floats need 15 bytes up to the triangle count, the file has 10"},
        {"no triangle count", cut(12), "1 vertices of 1 floats need 15 bytes up to the triangle count, the file has 12"},
        {"cut indices", cut(26), "1 triangles need 27 bytes, the file has 26"},
        {"a huge vertex count", {0xFF, 0xFF, 0xFF, 0xFF, 1, 4, 0, 0, 0, 0, 0},
         "4294967295 vertices of 4 floats need 68719476731 bytes up to the triangle count, the file has 11"},
        {"a huge triangle count", {0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF},
         "4294967295 triangles need 51539607549 bytes, the file has 9"},
        {"an index past the vertices", {0, 0, 0, 1, 1, 1, 0, 0x3F, 0x80, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0,
                                        0, 0},
         "index 1 is 1, past the 1 vertices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string qrk = file("bad.qrk", c.bytes);
        QrkFile kept;
        kept.vertexCount = 7;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(readQrkFile(qrk, kept));
        EXPECT_EQ(lines(::testing::internal::GetCapturedStdout()),
                  std::vector<std::string>{"ERROR! Mesh file \"" + qrk + "\": " + c.fault});
        EXPECT_EQ(kept.vertexCount, 7u);
    }
    QrkFile decoded;
    EXPECT_TRUE(readQrkFile(file("good.qrk", good), decoded));

    const std::string missing = path("missing.qrk");
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(readQrkFile(missing, decoded));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERROR! Mesh file \"" + missing + "\": the file is missing or empty\n");
}

TEST_F(MeshFileTest, ConversionOfAShortPathOrABadFileWritesNothing) {
    ::testing::internal::CaptureStdout();
    convertObjFile("obj");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "ERROR! Can't convert \"obj\": the path is shorter than four characters\n");

    const std::string obj = file("bad.obj", "f 1 2 3\n");
    ::testing::internal::CaptureStdout();
    convertObjFile(obj);
    EXPECT_EQ(lines(::testing::internal::GetCapturedStdout()).size(), 2u);
    EXPECT_FALSE(fs::exists(path("bad.qrk")));
}

// A conversion whose input is gone, or whose output would be its own input, writes nothing: the ".qrk" file made
// before stays byte for byte, and the refusal is the conversion's one line.
TEST_F(MeshFileTest, ConversionsThatWouldLoseTheStoredMeshAreRefusedWithOneLine) {
    const std::string obj = path("model.obj"), qrk = path("model.qrk");
    const std::string isInput = "\": the output \"" + qrk + "\" is the input file";
    struct Case {
        const char* what;
        std::function<void()> afterFirstConversion;
        std::string convert;
        std::string line;
    };
    const Case cases[] = {
        {"the OBJ file was deleted", [&] { fs::remove(obj); }, obj,
         "ERROR! OBJ file \"" + obj + "\": the file does not exist"},
        {"a folder took the OBJ file's name", [&] { fs::remove(obj), fs::create_directory(obj); }, obj,
         "ERROR! OBJ file \"" + obj + "\": the path is a folder"},
        {"the .qrk file converted to itself", [] {}, qrk, "ERROR! Can't convert \"" + qrk + isInput},
        {"the OBJ name links to its own output", [&] { fs::remove(obj), fs::create_symlink("model.qrk", obj); }, obj,
         "ERROR! Can't convert \"" + obj + isInput},
        {"the .qrk name links to the OBJ", [&] { fs::remove(qrk), fs::create_symlink("model.obj", qrk); }, obj,
         "ERROR! Can't convert \"" + obj + isInput},
        {"the .qrk name links to the OBJ through a link in another folder",
         [&] {
             fs::remove(qrk), fs::create_directory(path("assets"));
             fs::create_symlink("../model.obj", path("assets/source")), fs::create_symlink("assets/source", qrk);
         },
         obj, "ERROR! Can't convert \"" + obj + isInput},
        {"the .qrk name is a hard link of the OBJ", [&] { fs::remove(qrk), fs::create_hard_link(obj, qrk); }, obj,
         "ERROR! Can't convert \"" + obj + isInput},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        file("model.obj", "v 1 2 3\nv -1 0 0\nv 0 0.5 0\nvt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\n");
        ::testing::internal::CaptureStdout();
        ASSERT_TRUE(convertObjFile(obj));
        ::testing::internal::GetCapturedStdout();
        const std::vector<unsigned char> stored = readBinaryFile(qrk.c_str());
        ASSERT_EQ(stored.size(), 135u);

        c.afterFirstConversion();
        const std::vector<unsigned char> objBefore = readBinaryFile(obj.c_str()), qrkBefore = readBinaryFile(qrk.c_str());
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(convertObjFile(c.convert));
        EXPECT_EQ(lines(::testing::internal::GetCapturedStdout()), std::vector<std::string>{c.line});
        EXPECT_EQ(readBinaryFile(obj.c_str()), objBefore);  // neither name shows other bytes than before
        EXPECT_EQ(readBinaryFile(qrk.c_str()), qrkBefore);
    }
}

// A model converted again after its ".qrk" was hard-linked and linked into an assets folder: every name shows the new
// mesh, and the names stay one file and a link.
TEST_F(MeshFileTest, ConvertingAgainReachesEveryNameOfTheStoredMesh) {
    const std::string obj = file("model.obj", "v 1 2 3\nv -1 0 0\nv 0 0.5 0\nf 1//1 2//1 3//1\n");
    const std::string qrk = path("model.qrk");
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(convertObjFile(obj));
    ::testing::internal::GetCapturedStdout();
    fs::create_directory(path("assets"));
    fs::create_hard_link(qrk, path("assets/model.qrk"));
    fs::create_symlink("../model.qrk", path("assets/linked.qrk"));

    file("model.obj", "v 1 2 3\nv -1 0 0\nv 0 0.5 0\nv 4 4 4\nf 1//1 2//1 3//1\nf 1//1 3//1 4//1\n");
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(convertObjFile(obj));
    ::testing::internal::GetCapturedStdout();
    const std::vector<unsigned char> converted = readBinaryFile(qrk.c_str());
    EXPECT_EQ(converted.size(), 15u + 36u * 4u + 12u * 2u);
    EXPECT_EQ(readBinaryFile(path("assets/model.qrk").c_str()), converted);
    EXPECT_EQ(readBinaryFile(path("assets/linked.qrk").c_str()), converted);
    EXPECT_TRUE(fs::equivalent(qrk, path("assets/model.qrk")));
    EXPECT_TRUE(fs::is_symlink(path("assets/linked.qrk")));
}

// The shared models: the one inside the subset converts and loads back the same; the two outside it are refused
// at their first line outside it.
TEST_F(MeshFileTest, RealModelsConvertAndLoadBackOrAreRefusedWhereTheyLeaveTheSubset) {
    const fs::path models = fs::path(LUMETRA_TESTDATA_DIR) / "obj";
    if (!fs::exists(models / "suzanne-monkey.obj"))
        GTEST_SKIP() << "no test models in " << models;

    const std::string obj = path("suzanne.obj");
    fs::copy_file(models / "suzanne-monkey.obj", obj);  // the .qrk is written beside its source
    ObjMesh mesh;
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(readObjFile(obj, mesh));
    convertObjFile(obj);
    const std::vector<std::string> out = lines(::testing::internal::GetCapturedStdout());
    EXPECT_EQ(mesh.indices.size(), 3u * 3936u);
    EXPECT_EQ(out.back(), "FILE: " + path("suzanne.qrk") + " Size: " +
                              std::to_string(15 + 36 * mesh.vertexCount() + 4 * mesh.indices.size()));
    std::ifstream text(obj);
    std::stringstream all;
    all << text.rdbuf();
    expectSameMesh(mesh, quadraticMerge(parseObjText(all.str())));

    QrkFile back;
    ASSERT_TRUE(readQrkFile(path("suzanne.qrk"), back));
    EXPECT_EQ(back.vertexCount, mesh.vertexCount());
    EXPECT_EQ(back.vertexData, mesh.vertices);
    EXPECT_EQ(back.indices, mesh.indices);

    const struct {
        const char* name;
        const char* error;
    } outside[] = {
        {"box_without_lineending.obj", "line 23: corner \"4\" needs two slashes (p/t/n)"},
        {"cornell_box-negidx-quads.obj", "line 12: position field 3 \"\" is not a number"},
    };
    for (const auto& o : outside) {
        SCOPED_TRACE(o.name);
        const std::string source = (models / o.name).string();
        ObjMesh none;
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(readObjFile(source, none));
        EXPECT_EQ(lines(::testing::internal::GetCapturedStdout()).back(),
                  "ERROR! OBJ file \"" + source + "\" " + o.error);
    }
}
