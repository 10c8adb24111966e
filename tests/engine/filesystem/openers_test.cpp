#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "engine/filesystem/mmap_view_table.h"
#include "engine/filesystem/zb_real_file.h"
#include "engine/filesystem/zb_real_file_opener.h"
#include "engine/filesystem/zb_registries.h"
#include "engine/utils/paths.h"
#include "fs_test_support.h"

namespace zubo::filesystem {
namespace {

using testing::Bytes;
using testing::TempDir;

std::string Working() { return common::GetWorkingDirectory(); }

TEST(NormalizePathTest, ResolvesDotsAgainstTheWorkingFolder) {
    auto opener = FindOpener("cfile");
    EXPECT_EQ(opener->NormalizePath("/Game/./res/../data"), "\\Game\\data");
    EXPECT_EQ(opener->NormalizePath("\\Game\\Res\\\\x"), "\\Game\\Res\\x");
    EXPECT_EQ(opener->NormalizePath("a\\b"), Working() + "\\a\\b");
    EXPECT_EQ(opener->NormalizePath("/"), "\\");
}

TEST(NormalizePathTest, TooManyParentsGiveEmptyAndAMessage) {
    testing::ScopedLogCapture capture;
    std::string climb;
    for (int i = 0; i < 64; ++i) {
        climb += "../";
    }
    EXPECT_EQ(FindOpener("sys")->NormalizePath(climb + "x"), "");
    EXPECT_TRUE(capture.log->Has('E', "Invalid path " + climb + "x!"));
}

TEST(OpenerTest, MapsOnePathOnceWhileItIsUsed) {
    TempDir dir;
    dir.Write("m.bin", testing::SampleBytes(5000, 2));
    auto opener = FindOpener("mmap");
    auto first = opener->Open(dir.Engine("m.bin"));
    auto second = opener->Open(dir.Engine("./m.bin"));
    ASSERT_TRUE(first && second);
    // both read the same view: a rewrite of the file through the system shows in both
    Bytes one(10), two(10);
    first->Read(one.data(), 10);
    second->Read(two.data(), 10);
    EXPECT_EQ(one, two);
    const size_t paths = MmapViewTable::Instance().PathCount();
    first.reset();
    second.reset();
    auto third = opener->Open(dir.Engine("m.bin"));
    ASSERT_TRUE(third);
    EXPECT_EQ(MmapViewTable::Instance().PathCount(), paths);
    EXPECT_EQ(third->GetSize(), 5000u);
}

TEST(OpenerTest, TruncatedMappedFileEndsTheReadInsteadOfTheProcess) {
    TempDir dir;
    const Bytes content = testing::SampleBytes(64 * 1024, 4);
    dir.Write("cut.bin", content);
    auto file = FindOpener("mmap")->Open(dir.Engine("cut.bin"));
    ASSERT_TRUE(file);
    ASSERT_EQ(::truncate(dir.SystemPath("cut.bin").c_str(), 4096), 0);
    Bytes out(content.size());
    const uint32_t got = file->Read(out.data(), static_cast<uint32_t>(out.size()));
    EXPECT_EQ(got, 4096u);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + got, content.begin()));
    EXPECT_EQ(file->Read(out.data(), 10), 0u);
}

TEST(OpenerTest, MappedEmptyFileReadsNothing) {
    TempDir dir;
    dir.Write("empty.bin", Bytes());
    auto file = FindOpener("mmap")->Open(dir.Engine("empty.bin"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetSize(), 0u);
    EXPECT_TRUE(file->IsEOF());
}

TEST(OpenerTest, AnswersAboutPathsAndFolders) {
    TempDir dir;
    dir.Write("a/b/c.txt", "c");
    dir.Write("a/top.txt", "t");
    dir.Write("a/.svn/hidden.txt", "h");
    auto opener = FindOpener("os");
    EXPECT_TRUE(opener->Exists(dir.Engine("a/top.txt")));
    EXPECT_FALSE(opener->Exists(dir.Engine("a")));
    EXPECT_TRUE(opener->IsDirectory(dir.Engine("a")));
    EXPECT_GT(opener->GetLastWriteTime(dir.Engine("a/top.txt")), 1500000000);
    EXPECT_EQ(opener->GetLastWriteTime(dir.Engine("a/none.txt")), -1);

    std::vector<std::string> entries;
    opener->ListDirectory(dir.Engine("a"), entries);
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{dir.Engine("a/.svn"), dir.Engine("a/b"), dir.Engine("a/top.txt")}));

    std::vector<std::string> files;
    opener->ListFiles(dir.Engine("a"), true, files);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"b\\c.txt", "top.txt"}));
    files.clear();
    opener->ListFiles(dir.Engine("a"), false, files);
    EXPECT_EQ(files, (std::vector<std::string>{"top.txt"}));
}

TEST(OpenerTest, WritesRemovesAndCreates) {
    TempDir dir;
    auto opener = FindOpener("cfile");
    EXPECT_FALSE(opener->WriteFile(dir.Engine("x/null.txt"), nullptr, 3));
    EXPECT_FALSE(std::filesystem::exists(dir.SystemPath("x/null.txt")));
    ASSERT_TRUE(opener->WriteFile(dir.Engine("x/y/w.txt"), "abc", 3));
    EXPECT_EQ(testing::ReadSystemFile(dir.SystemPath("x/y/w.txt")), testing::ToBytes("abc"));
    EXPECT_TRUE(opener->CreateDirectories(dir.Engine("p/q/r")));
    EXPECT_TRUE(opener->CreateDirectories(dir.Engine("p/q/r")));
    EXPECT_FALSE(opener->Remove(dir.Engine("x")));
    EXPECT_TRUE(opener->Remove(dir.Engine("x/y/w.txt")));
    EXPECT_EQ(opener->RemoveAll(dir.Engine("p")), 3u);
    EXPECT_EQ(opener->RemoveAll(dir.Engine("p")), 0u);
}

TEST(OpenerTest, CreateDirectoriesOverAFileWarns) {
    testing::ScopedLogCapture capture;
    TempDir dir;
    dir.Write("file", "x");
    EXPECT_FALSE(FindOpener("cfile")->CreateDirectories(dir.Engine("file/sub")));
    EXPECT_TRUE(capture.log->Has('W', "Failed to create directories " + dir.Engine("file/sub")));
}

TEST(OpenerTest, SysOpenerReportsWhatItOpened) {
    testing::ScopedLogCapture capture;
    TempDir dir;
    dir.Write("s.bin", testing::SampleBytes(12, 1));
    auto file = FindOpener("sys")->Open(dir.Engine("s.bin"));
    ASSERT_TRUE(file);
    EXPECT_TRUE(capture.log->Has('L', "file_size open real os file " + dir.Engine("s.bin") + ", size 12"));
    intptr_t handle = -1;
    uint64_t offset = 1;
    EXPECT_TRUE(file->GetHandle(handle, offset));
    EXPECT_EQ(offset, 0u);
}

}  // namespace
}  // namespace zubo::filesystem
