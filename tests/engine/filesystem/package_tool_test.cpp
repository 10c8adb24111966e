#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "engine/utils/byte_cursor.h"
#include "engine/filesystem/entry_codecs.h"
#include "engine/filesystem/io_proc.h"
#include "engine/filesystem/patch_package.h"
#include "engine/filesystem/ppk_format.h"
#include "engine/filesystem/zubo_package.h"
#include "engine/utils/byte_buffer.h"
#include "engine/utils/hashing.h"
#include "fs_test_support.h"

namespace zubo::package {
namespace {

using filesystem::testing::Bytes;
using filesystem::testing::TempDir;
namespace testing = filesystem::testing;

Bytes FromBuffer(const common::ByteBuffer& buffer) { return Bytes(buffer.data(), buffer.data() + buffer.size()); }

// Counts what passes through the process's own callbacks.
class CountingIOProc : public IOProc {
public:
    int32_t Open(const char* path, int32_t flags, int32_t mode) override {
        ++opens;
        return BaseIOProc::Instance()->Open(path, flags, mode);
    }
    int32_t Read(int32_t handle, void* buffer, uint32_t count) override {
        ++reads;
        return BaseIOProc::Instance()->Read(handle, buffer, count);
    }
    void Close(int32_t handle) override {
        ++closes;
        BaseIOProc::Instance()->Close(handle);
    }
    int64_t Seek(int32_t handle, int64_t offset, int32_t origin) override {
        return BaseIOProc::Instance()->Seek(handle, offset, origin);
    }
    int64_t GetSize(int32_t handle) override { return BaseIOProc::Instance()->GetSize(handle); }
    int opens = 0;
    int reads = 0;
    int closes = 0;
};

TEST(ZuboPackageTest, ReadsEntriesByTheirKind) {
    TempDir dir;
    const Bytes text = testing::SampleBytes(5000, 1);
    const Bytes zlib = testing::ZlibCompress(text);
    const Bytes lz4 = testing::Lz4Compress(text);
    testing::WriteZpk(
        dir.Engine("t.zpk"),
        {testing::StoredMember("stored.bin", text), testing::ZlibMember("zlib.bin", text),
         testing::ZpkMember{"lz4.bin", lz4, static_cast<uint32_t>(text.size()), filesystem::kKindLz4},
         // compressed, and its two lengths happen to agree: still decoded
         testing::ZpkMember{"even.bin", testing::ZlibCompress(testing::ToBytes(std::string(30, 'q'))), 30, 1}});
    ZuboPackage package;
    ASSERT_TRUE(package.Open(dir.Engine("t")));
    EXPECT_EQ(package.GetPath(), dir.Engine("t"));
    common::ByteBuffer out;
    for (const char* name : {"stored.bin", "zlib.bin", "lz4.bin"}) {
        ASSERT_TRUE(package.ReadFile(name, out)) << name;
        EXPECT_EQ(FromBuffer(out), text) << name;
    }
    ASSERT_TRUE(package.ReadRawFile("zlib.bin", out));
    EXPECT_EQ(FromBuffer(out), zlib);
    uint32_t offset = 0;
    uint32_t length = 0;
    bool stored = true;
    ASSERT_TRUE(package.GetFileInfo("zlib.bin", offset, length, stored));
    EXPECT_EQ(length, text.size());
    EXPECT_FALSE(stored);
    ASSERT_TRUE(package.GetFileInfo("stored.bin", offset, length, stored));
    EXPECT_TRUE(stored);
    EXPECT_FALSE(package.GetFileInfo("absent", offset, length, stored));
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(length, 0u);
    std::vector<filesystem::zpk::IndexEntry> indices;
    package.GetAllIndices(indices);
    EXPECT_EQ(indices.size(), 4u);
    EXPECT_TRUE(package.Exists("lz4.bin"));
    EXPECT_FALSE(package.ReadFile("absent", out));
}

TEST(ZuboPackageTest, EvenLengthEntryIsDecodedNotServedRaw) {
    TempDir dir;
    const Bytes original = testing::EvenZlibBytes();
    const Bytes even = testing::ZlibCompress(original);
    ASSERT_EQ(even.size(), original.size());
    testing::WriteZpk(dir.Engine("e.zpk"),
                      {testing::ZpkMember{"e", even, static_cast<uint32_t>(original.size()), filesystem::kKindZlib}});
    ZuboPackage package;
    ASSERT_TRUE(package.Open(dir.Engine("e")));
    common::ByteBuffer out;
    ASSERT_TRUE(package.ReadFile("e", out));
    EXPECT_EQ(FromBuffer(out), original);
}

TEST(ZuboPackageTest, MemoryCopyHasASizeLimit) {
    TempDir dir;
    const Bytes text = testing::SampleBytes(1000, 3);
    testing::WriteZpk(dir.Engine("m.zpk"), {testing::ZlibMember("a", text)});
    ZuboPackage package;
    EXPECT_FALSE(package.LoadToMemory());
    ASSERT_TRUE(package.Open(dir.Engine("m")));
    ASSERT_TRUE(package.LoadToMemory());
    ASSERT_TRUE(package.LoadToMemory());
    common::ByteBuffer out;
    ASSERT_TRUE(package.ReadFile("a", out));
    EXPECT_EQ(FromBuffer(out), text);
    package.ReleaseMemory();

    // one byte over the limit: no copy, reads come from the disk
    Bytes raw = testing::ReadSystemFile(dir.SystemPath("m.zpk"));
    raw.resize(ZuboPackage::kMaxMemorySize + 1, 0);
    dir.Write("big.zpk", raw);
    ZuboPackage big;
    ASSERT_TRUE(big.Open(dir.Engine("big")));
    EXPECT_FALSE(big.LoadToMemory());
    ASSERT_TRUE(big.ReadFile("a", out));
    raw.resize(ZuboPackage::kMaxMemorySize);
    dir.Write("limit.zpk", raw);
    ZuboPackage limit;
    ASSERT_TRUE(limit.Open(dir.Engine("limit")));
    EXPECT_TRUE(limit.LoadToMemory());
}

TEST(ZuboPackageTest, OpenWithIndexUsesTheGivenIndex) {
    TempDir dir;
    testing::WriteZpk(dir.Engine("i.zpk"), {testing::StoredMember("a", testing::ToBytes("aaaa"))});
    ZuboPackage package;
    Bytes index(28, 0);
    EXPECT_TRUE(package.OpenWithIndex(dir.Engine("i"), index.data(), 28));
    EXPECT_FALSE(package.Exists("a"));
    EXPECT_TRUE(package.OpenWithIndex(dir.Engine("i"), index.data(), 27));
    dir.Write("x.zpk", "XXXX and more bytes for a header");
    EXPECT_FALSE(package.OpenWithIndex(dir.Engine("x"), index.data(), 28));
}

TEST(ZuboPackageTest, SwitchingCallbacksClosesTheOpenFile) {
    TempDir dir;
    testing::WriteZpk(dir.Engine("c.zpk"), {testing::StoredMember("a", testing::ToBytes("a"))});
    CountingIOProc counting;
    ZuboPackage package;
    package.SetIOProc(&counting);
    ASSERT_TRUE(package.Open(dir.Engine("c")));
    EXPECT_EQ(counting.opens, 1);
    package.SetIOProc(&counting);
    EXPECT_EQ(counting.closes, 0);
    common::ByteBuffer out;
    EXPECT_TRUE(package.ReadFile("a", out));
    package.SetIOProc(BaseIOProc::Instance());
    EXPECT_EQ(counting.closes, 1);
    EXPECT_FALSE(package.ReadFile("a", out));
    EXPECT_EQ(package.GetIOProc(), BaseIOProc::Instance());
}

class PatchPackageTest : public ::testing::Test {
protected:
    void WriteData(uint32_t value, const std::vector<filesystem::ppk::Member>& members) {
        Bytes bytes;
        ASSERT_TRUE(filesystem::ppk::WriteDataFile(members, bytes));
        dir.Write(filesystem::ppk::DataFileName(value), bytes);
    }
    void WriteMain(const std::string& name, const std::vector<uint32_t>& values) {
        Bytes bytes;
        ASSERT_TRUE(filesystem::ppk::WriteMainFile(values, bytes));
        dir.Write(name + ".ppk", bytes);
    }
    TempDir dir;
};

TEST_F(PatchPackageTest, LaterDataFilesWin) {
    EXPECT_EQ(filesystem::ppk::DataFileName(0x12345678), "78563412");
    WriteData(0x01, {{"a.txt", testing::ToBytes("a v1")}, {"b.txt", testing::ToBytes("b v1")}});
    WriteData(0x02, {{"a.txt", testing::ToBytes("a patched")}, {"c.txt", testing::ToBytes("c new")}});
    WriteMain("base", {0x01});
    WriteMain("patched", {0x01, 0x02});
    PatchPackage base;
    ASSERT_TRUE(base.Open(dir.Engine("base")));
    common::ByteBuffer out;
    ASSERT_TRUE(base.ReadFile("a.txt", out));
    EXPECT_EQ(FromBuffer(out), testing::ToBytes("a v1"));
    EXPECT_FALSE(base.Exists("c.txt"));

    PatchPackage patched;
    ASSERT_TRUE(patched.Open(dir.Engine("patched")));
    ASSERT_TRUE(patched.ReadFile("a.txt", out));
    EXPECT_EQ(FromBuffer(out), testing::ToBytes("a patched"));
    ASSERT_TRUE(patched.ReadFile("b.txt", out));
    EXPECT_EQ(FromBuffer(out), testing::ToBytes("b v1"));
    ASSERT_TRUE(patched.ReadFile("c.txt", out));
    EXPECT_EQ(FromBuffer(out), testing::ToBytes("c new"));
    std::vector<PatchPackage::Entry> entries;
    patched.GetAllIndices(entries);
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), [](const auto& x, const auto& y) {
        return static_cast<int32_t>(x.id) < static_cast<int32_t>(y.id);
    }));
    EXPECT_GT(patched.GetTotalSize(), patched.GetRealSize());
    std::vector<std::string> names;
    patched.GetSubFileNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{dir.Engine("01000000"), dir.Engine("02000000")}));
    std::vector<int32_t> handles;
    patched.GetSubFileHandles(handles);
    EXPECT_EQ(handles.size(), 2u);
    EXPECT_TRUE(patched.IsPatchPackage());
    uint32_t offset;
    uint32_t length;
    bool stored;
    EXPECT_FALSE(patched.GetFileInfo("a.txt", offset, length, stored));
    EXPECT_FALSE(patched.ReadRawFile("a.txt", out));
    EXPECT_FALSE(patched.LoadToMemory());
}

TEST_F(PatchPackageTest, BrokenPackagesAreNotOpened) {
    WriteData(0x01, {{"a.txt", testing::ToBytes("a")}});
    WriteMain("missing", {0x01, 0x09});
    WriteMain("good", {0x01});
    Bytes main = testing::ReadSystemFile(dir.SystemPath("good.ppk"));
    Bytes badTrailer = main;
    badTrailer.back() ^= 1;
    dir.Write("trailer.ppk", badTrailer);
    Bytes badMagic = main;
    badMagic[0] = 'X';
    // the trailer covers the magic too, so recompute it
    common::StoreU32LE(badMagic.data() + badMagic.size() - 4, common::HashBuffer(badMagic.data(), badMagic.size() - 4));
    dir.Write("magic.ppk", badMagic);
    dir.Write("tiny.ppk", "ZID");
    for (const char* name : {"missing", "trailer", "magic", "tiny", "absent"}) {
        PatchPackage package;
        EXPECT_FALSE(package.Open(dir.Engine(name))) << name;
        EXPECT_FALSE(package.Exists("a.txt")) << name;
    }
    PatchPackage noFolder;
    EXPECT_FALSE(noFolder.Open("good"));
}

TEST_F(PatchPackageTest, TrailerSitsInTheFirst2048Bytes) {
    Bytes main;
    ASSERT_TRUE(filesystem::ppk::WriteMainFile({}, main));
    main.pop_back(), main.pop_back(), main.pop_back(), main.pop_back();
    main.resize(3000, 0x5A);
    common::StoreU32LE(main.data() + 2044, common::HashBuffer(main.data(), 2044));
    dir.Write("long.ppk", main);
    PatchPackage package;
    EXPECT_TRUE(package.Open(dir.Engine("long")));
    main[2044] ^= 1;
    dir.Write("long.ppk", main);
    EXPECT_FALSE(package.Open(dir.Engine("long")));
}

}  // namespace
}  // namespace zubo::package
