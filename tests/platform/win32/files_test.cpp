#include "platform/win32/win32_files.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/win32/win32_errors.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace winapi {
namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

TEST(FilesTest, AttributesFoldersAndDeletionTakeEitherSeparator) {
    const zubo::testing::ScratchFolder scratch("win32-files");
    const std::string folder = Backslashed((scratch.Path() / "made").string());
    EXPECT_EQ(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(CreateDirectoryA(folder.c_str(), nullptr), 1);
    EXPECT_EQ(GetFileAttributesA(folder.c_str()), FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(CreateDirectoryA(folder.c_str(), nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    const std::string orphan = Backslashed((scratch.Path() / "none" / "child").string());
    EXPECT_EQ(CreateDirectoryA(orphan.c_str(), nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    const std::string file = folder + "\\file.txt";
    std::ofstream(scratch.Path() / "made" / "file.txt") << "text";
    EXPECT_EQ(GetFileAttributesA(file.c_str()), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(DeleteFileA(folder.c_str()), 0) << "a folder is no file";
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DeleteFileA(file.c_str()), 1);
    EXPECT_EQ(DeleteFileA(file.c_str()), 0);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetFileAttributesA(""), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
}

TEST(FilesTest, ACopyKeepsContentPermissionsAndModificationTime) {
    const zubo::testing::ScratchFolder scratch("win32-copy");
    const std::filesystem::path source = scratch.Path() / "source.bin";
    {
        std::ofstream out(source, std::ios::binary);
        for (int i = 0; i < 200000; ++i) {
            out.put(static_cast<char>(i * 7));
        }
    }
    chmod(source.c_str(), 0750);
    const auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(source, stamp);
    const std::filesystem::path target = scratch.Path() / "target.bin";
    std::ofstream(target) << "older content";

    ASSERT_EQ(CopyFileA(Backslashed(source.string()).c_str(), target.c_str(), 0), 1);
    zubo::testing::CommandOutput("cmp '" + source.string() + "' '" + target.string() + "'");
    struct stat status {};
    ASSERT_EQ(stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0750u);
    EXPECT_EQ(std::filesystem::last_write_time(target), stamp);
    EXPECT_EQ(CopyFileA(source.c_str(), target.c_str(), 1), 0);
    EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
    EXPECT_EQ(CopyFileA((scratch.Path() / "missing").c_str(), target.c_str(), 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(CopyFileA(source.c_str(), (scratch.Path() / "no" / "folder").c_str(), 0), 0);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(CopyFileA(scratch.Path().c_str(), target.c_str(), 0), 0) << "a folder is not copied";
    // Nothing half-written is left beside the target.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch.Path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 2u);
}

// A library in use keeps the pages it was loaded from: the copy goes to a new file.
TEST(FilesTest, ACopyOverAMappedFileLeavesTheMappingWhole) {
    const zubo::testing::ScratchFolder scratch("win32-mapped");
    const std::filesystem::path target = scratch.Path() / "mapped.bin";
    const std::filesystem::path source = scratch.Path() / "new.bin";
    std::ofstream(target, std::ios::binary) << std::string(8192, 'o');
    std::ofstream(source, std::ios::binary) << std::string(16, 'n');
    const int file = open(target.c_str(), O_RDONLY);
    ASSERT_GE(file, 0);
    void* mapped = mmap(nullptr, 8192, PROT_READ, MAP_PRIVATE, file, 0);
    close(file);
    ASSERT_NE(mapped, MAP_FAILED);
    ASSERT_EQ(CopyFileA(source.c_str(), target.c_str(), 0), 1);
    EXPECT_EQ(static_cast<const char*>(mapped)[8191], 'o');
    munmap(mapped, 8192);
    EXPECT_EQ(Read(target), std::string(16, 'n'));
}

}  // namespace
}  // namespace winapi
