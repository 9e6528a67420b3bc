// Scratch folders for the files a test writes. Each one is new: named by the process, a count of the folders the
// process made and the test, so runs side by side, repeated runs and path-keyed caches never meet an old path.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace lumetra::test {

// A new, empty folder under the system's temporary folder.
inline std::filesystem::path makeScratchFolder(const std::string& prefix) {
    static int made = 0;   // folders made by this process so far
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "no-test";
    std::replace(test.begin(), test.end(), '/', '_');   // parameterised names hold slashes
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (prefix + std::to_string(::getpid()) + "-" + std::to_string(++made) + "-" + test);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A scratch folder that lives as long as the object; files are written in binary, every byte as given.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix) : folder(makeScratchFolder(prefix)) {}
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Writes the file and returns its path.
    std::string file(const std::string& name, const std::string& contents) const {
        const std::string p = path(name);
        std::ofstream(p, std::ios::binary) << contents;
        return p;
    }
    std::string file(const std::string& name, const std::vector<unsigned char>& bytes) const {
        return file(name, std::string(bytes.begin(), bytes.end()));
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    const std::filesystem::path folder;
};

}  // namespace lumetra::test

// Test fixture base: a scratch folder of the test's own, made before and removed after it.
class ScratchFolderTest : public ::testing::Test {
protected:
    explicit ScratchFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override { folder = lumetra::test::makeScratchFolder(prefix_); }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string file(const std::string& name, const std::string& contents) {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
    std::string file(const std::string& name, const std::vector<unsigned char>& bytes) {
        return file(name, std::string(bytes.begin(), bytes.end()));
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    std::filesystem::path folder;

private:
    std::string prefix_;
};
