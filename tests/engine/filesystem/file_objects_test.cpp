/*
 * Checks three kinds of file object through the same Read, Seek and Tell calls: bytes held in
 * memory, real files from four opener tags, and a stream file that shows a window of a real file.
 * Tables of cases and opener tags feed the parameterised tests, so one body covers many cases. The
 * real file tests read known sample bytes from a temporary folder and compare what comes back with
 * the original. A refused seek is expected to return -1, and a read at the end or after Close to
 * give 0 bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/filesystem/zb_memory_file.h"
#include "engine/filesystem/zb_real_file.h"
#include "engine/filesystem/zb_real_file_opener.h"
#include "engine/filesystem/zb_registries.h"
#include "engine/filesystem/zb_stream_file.h"
#include "fs_test_support.h"

namespace zubo::filesystem {
namespace {

using testing::Bytes;
using testing::TempDir;

std::shared_ptr<ZBMemoryFile> MemoryOf(const Bytes& bytes) {
    auto file = ZBMemoryFile::Create(static_cast<uint32_t>(bytes.size()));
    // data() of an empty vector may be null, and memcpy must not get a null pointer even for zero
    // bytes.
    if (!bytes.empty()) {
        std::memcpy(file->GetBuffer(), bytes.data(), bytes.size());
    }
    return file;
}

// One seek on a fresh file of size bytes. The test first moves to start, then seeks by offset from
// origin, and expects result from Seek and position from Tell. A refused seek must leave the
// position at start.
struct SeekCase {
    uint32_t size;
    int32_t start;
    int32_t offset;
    int32_t origin;
    int32_t result;
    uint32_t position;
};

class MemorySeekTest : public ::testing::TestWithParam<SeekCase> {};

TEST_P(MemorySeekTest, FollowsTheBoundsOfTheFile) {
    const SeekCase& c = GetParam();
    auto file = ZBMemoryFile::Create(c.size);
    ASSERT_EQ(file->Seek(c.start, kSeekSet), 0);
    EXPECT_EQ(file->Seek(c.offset, c.origin), c.result);
    EXPECT_EQ(file->Tell(), c.position);
}

// The end itself is a legal position and one past it is not: with size 10, offset 0 from the end
// lands on 10, while offset 1 returns -1 and the file stays at 3. Going back from 4 by 4 reaches
// 0, by 5 is refused. Origin 7 is none of the three known ones.
INSTANTIATE_TEST_SUITE_P(Cases, MemorySeekTest,
                         ::testing::Values(SeekCase{0, 0, 0, kSeekSet, 0, 0}, SeekCase{0, 0, 1, kSeekSet, -1, 0},
                                           SeekCase{10, 4, -4, kSeekCur, 0, 0}, SeekCase{10, 4, -5, kSeekCur, -1, 4},
                                           SeekCase{10, 0, -10, kSeekEnd, 0, 0}, SeekCase{10, 3, 1, kSeekEnd, -1, 3},
                                           SeekCase{10, 3, 0, kSeekEnd, 0, 10}, SeekCase{10, 3, 2, 7, -1, 3},
                                           SeekCase{10, 0, -1, kSeekSet, -1, 0}));

TEST(MemoryFileTest, ReadsWhatIsLeftThenNothing) {
    auto file = MemoryOf(testing::ToBytes("0123456789"));
    ASSERT_EQ(file->Seek(7, kSeekSet), 0);
    char out[10];
    // From position 7 of 10 only 3 bytes are left, so a request for 10 is cut short rather than
    // refused.
    EXPECT_EQ(file->Read(out, 10), 3u);
    EXPECT_EQ(std::string(out, 3), "789");
    EXPECT_EQ(file->Read(out, 10), 0u);
    EXPECT_TRUE(file->IsEOF());
}

TEST(MemoryFileTest, CloneSharesBytesAndNameButNotPosition) {
    auto file = MemoryOf(testing::ToBytes("abcdef"));
    file->SetName("a\\b.txt");
    file->Seek(4, kSeekSet);
    auto clone = file->Clone();
    EXPECT_EQ(clone->Tell(), 0u);
    EXPECT_EQ(clone->GetBuffer(), file->GetBuffer());
    EXPECT_EQ(clone->GetName(), "a\\b.txt");
    // Closing one file must not take the shared bytes away from its clone, which still reads all
    // 6.
    file->Close();
    EXPECT_TRUE(file->IsClosed());
    EXPECT_FALSE(clone->IsClosed());
    char out[6];
    EXPECT_EQ(file->Read(out, 6), 0u);
    EXPECT_EQ(clone->Read(out, 6), 6u);
    EXPECT_FALSE(file->IsStream());
    intptr_t handle;
    uint64_t offset;
    EXPECT_FALSE(clone->GetHandle(handle, offset));
}

TEST(MemoryFileTest, UnnamedFileHasEmptyName) { EXPECT_EQ(ZBMemoryFile::Create(1)->GetName(), ""); }

class RealFileTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        content = testing::SampleBytes(1000, 3);
        dir.Write("data.bin", content);
        opener = FindOpener(GetParam());
        // A fatal failure in SetUp keeps the test body from running, so the bodies use opener
        // without checking it.
        ASSERT_TRUE(opener);
    }
    TempDir dir;
    Bytes content;
    std::shared_ptr<ZBRealFileOpener> opener;
};

TEST_P(RealFileTest, ReadsSeeksAndTells) {
    auto file = opener->Open(dir.Engine("data.bin"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetSize(), 1000u);
    // Files opened through the os tag report cfile, the tag of the opener that really serves them.
    EXPECT_EQ(file->GetOpenerTag(), std::string(GetParam()) == "os" ? "cfile" : GetParam());
    EXPECT_EQ(file->GetPath(), dir.Engine("data.bin"));
    Bytes out(2000);
    ASSERT_EQ(file->Seek(990, kSeekSet), 0);
    EXPECT_EQ(file->Tell(), 990u);
    EXPECT_EQ(file->Read(out.data(), 2000), 10u);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 10, content.begin() + 990));
    EXPECT_EQ(file->Read(out.data(), 1), 0u);
    EXPECT_TRUE(file->IsEOF());
    // The file stands at its end here, so this also shows that a seek makes it readable again:
    // 1000 - 1000 = 0.
    ASSERT_EQ(file->Seek(-1000, kSeekEnd), 0);
    EXPECT_EQ(file->Read(out.data(), 1000), 1000u);
    EXPECT_TRUE(std::equal(content.begin(), content.end(), out.begin()));
    EXPECT_EQ(file->Seek(-1, kSeekSet), -1);
    file->Close();
    EXPECT_TRUE(file->IsClosed());
    EXPECT_EQ(file->Read(out.data(), 1), 0u);
}

TEST_P(RealFileTest, ReopenGivesAnIndependentFile) {
    auto file = opener->Open(dir.Engine("data.bin"));
    ASSERT_TRUE(file);
    file->Seek(500, kSeekSet);
    auto again = file->Reopen();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Tell(), 0u);
    EXPECT_EQ(file->Tell(), 500u);
    uint8_t byte = 0;
    ASSERT_EQ(again->Read(&byte, 1), 1u);
    EXPECT_EQ(byte, content[0]);
}

TEST_P(RealFileTest, MissingFileGivesNull) { EXPECT_FALSE(opener->Open(dir.Engine("missing.bin"))); }

TEST_P(RealFileTest, StreamWindowReadsOnlyItsBytes) {
    auto stream = std::make_shared<ZBStreamFile>();
    // The window covers bytes 100 to 149 of the file. Positions count from the window's start, and
    // a read of 80 is cut to its 50 bytes although the real file goes on.
    stream->Init(opener->Open(dir.Engine("data.bin")), 100, 50);
    EXPECT_EQ(stream->Tell(), 0u);
    EXPECT_EQ(stream->GetSize(), 50u);
    Bytes out(80);
    EXPECT_EQ(stream->Read(out.data(), 80), 50u);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 50, content.begin() + 100));
    EXPECT_TRUE(stream->IsEOF());
    ASSERT_EQ(stream->Seek(10, kSeekSet), 0);
    EXPECT_EQ(stream->Tell(), 10u);
    ASSERT_EQ(stream->Seek(0, kSeekEnd), 0);
    EXPECT_EQ(stream->Tell(), 50u);
    EXPECT_EQ(stream->Read(out.data(), 1), 0u);
    EXPECT_TRUE(stream->IsStream());
    EXPECT_EQ(stream->GetBuffer(), nullptr);
    stream->Close();
    EXPECT_TRUE(stream->IsClosed());
    EXPECT_EQ(stream->Seek(0, kSeekSet), -1);
}

INSTANTIATE_TEST_SUITE_P(Openers, RealFileTest, ::testing::Values("cfile", "mmap", "sys", "os"));

TEST(StreamFileTest, PutsTheRealFileAtTheWindowEnd) {
    TempDir dir;
    dir.Write("big.bin", testing::SampleBytes(1000, 1));
    auto real = FindOpener("cfile")->Open(dir.Engine("big.bin"));
    auto stream = std::make_shared<ZBStreamFile>();
    stream->Init(real, 100, 50);
    ASSERT_EQ(stream->Seek(0, kSeekEnd), 0);
    // The stream moves the real file itself: window start 100 plus length 50 gives 150.
    EXPECT_EQ(real->Tell(), 150u);
}

TEST(StreamFileTest, WholeFileWhenLengthIsZeroAndEmptyWithoutFile) {
    TempDir dir;
    dir.Write("f.bin", testing::SampleBytes(77, 1));
    auto stream = std::make_shared<ZBStreamFile>();
    stream->Init(FindOpener("sys")->Open(dir.Engine("f.bin")), 0, 0);
    EXPECT_EQ(stream->GetSize(), 77u);
    // Both start with values that would fail the checks below, so GetHandle has to write them.
    intptr_t handle = -1;
    uint64_t offset = 9;
    EXPECT_TRUE(stream->GetHandle(handle, offset));
    EXPECT_GE(handle, 0);
    EXPECT_EQ(offset, 0u);
    auto none = std::make_shared<ZBStreamFile>();
    // Without a real file the given start and length count for nothing: the stream is empty,
    // closed and at its end.
    none->Init(nullptr, 5, 5);
    EXPECT_EQ(none->GetSize(), 0u);
    EXPECT_TRUE(none->IsEOF());
    EXPECT_TRUE(none->IsClosed());
    char byte;
    EXPECT_EQ(none->Read(&byte, 1), 0u);
}

}  // namespace
}  // namespace zubo::filesystem
