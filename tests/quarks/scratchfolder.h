// Test fixture base for the mesh-file tests: a scratch folder of the test's own, made before and removed after it.
// Files are written in binary, so fixtures keep every byte (line ends included) as given.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

class ScratchFolderTest : public ::testing::Test {
protected:
    explicit ScratchFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 (prefix_ + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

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
