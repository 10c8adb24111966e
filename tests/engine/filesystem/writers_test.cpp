/*
 * Builds zpk packages with two different writers, inspects the raw bytes they leave on disk and
 * reads the files back through the package readers. ZpkRawWriter takes numeric ids with ready-made
 * lengths and hashes, and writes its index in call order. package::ZpkRawWriter takes names and
 * holds them against an index handed to Open. Both are driven as Open, Write, Flush, and the tests
 * examine the package only after Flush. HeaderOf and IndexOf decode the bytes without ZBZpk, so
 * the layout is checked apart from that reader.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/utils/byte_cursor.h"
#include "engine/filesystem/package_zpk_raw_writer.h"
#include "engine/filesystem/zb_file.h"
#include "engine/filesystem/zb_real_file_opener.h"
#include "engine/filesystem/zb_registries.h"
#include "engine/filesystem/zb_zpk.h"
#include "engine/filesystem/zpk_format.h"
#include "engine/filesystem/zpk_raw_writer.h"
#include "engine/filesystem/zubo_package.h"
#include "engine/utils/byte_buffer.h"
#include "engine/utils/hashing.h"
#include "fs_test_support.h"

namespace zubo::filesystem {
namespace {

using testing::Bytes;
using testing::TempDir;

zpk::Header HeaderOf(const Bytes& raw) {
    common::ByteCursor cursor(raw.data(), raw.size());
    zpk::Header header;
    zpk::ReadHeader(cursor, header);
    return header;
}

// Needs a whole package whose indexOffset lies inside raw, because the index is taken to run from
// there to the end of the bytes.
std::vector<zpk::IndexEntry> IndexOf(const Bytes& raw) {
    const zpk::Header header = HeaderOf(raw);
    std::vector<zpk::IndexEntry> index;
    zpk::ReadIndex(raw.data() + header.indexOffset, raw.size() - header.indexOffset, header.count, index);
    return index;
}

// Data starts at 24, right after the header. The 5 bytes of "12345" are padded to 8, so "abcd"
// lands at 32; its 4 bytes need no padding, so the empty file and the index both start at 36.
TEST(FileSystemWriterTest, PadsEachFileAndWritesTheIndexInWrittenOrder) {
    TempDir dir;
    ZpkRawWriter writer;
    ASSERT_TRUE(writer.Open(dir.Engine("w.zpk"), 3));
    // A writer that is already open refuses a second Open and goes on with the first package.
    EXPECT_FALSE(writer.Open(dir.Engine("w.zpk"), 3));
    writer.SetVersion(7, 8, 1);
    EXPECT_TRUE(writer.Write(30, "12345", 5, 5, 5, common::HashBuffer("12345", 5), 0, 0));
    // The 9 passed here must come back unchanged as the entry's reserved field.
    EXPECT_TRUE(writer.Write(20, "abcd", 4, 4, 4, common::HashBuffer("abcd", 4), 9, 0));
    EXPECT_TRUE(writer.Write(10, "", 0, 0, 0, 0, 0, 0));
    uint32_t offset = 0;
    uint32_t stored = 0;
    ASSERT_TRUE(writer.Flush());
    // The first Flush ends the writer's work: a second one fails, and so does a late Write.
    EXPECT_FALSE(writer.Flush());
    EXPECT_FALSE(writer.Write(1, "x", 1, 1, 1, 0, 0, 0));
    const Bytes raw = testing::ReadSystemFile(dir.SystemPath("w.zpk"));
    const zpk::Header header = HeaderOf(raw);
    EXPECT_TRUE(zpk::HasMagic(header));
    EXPECT_EQ(header.count, 3u);
    EXPECT_EQ(header.version0, 7u);
    EXPECT_EQ(header.indexOffset, 24u + 8u + 4u);
    const std::vector<zpk::IndexEntry> index = IndexOf(raw);
    ASSERT_EQ(index.size(), 3u);
    EXPECT_EQ(index[0].id, 30u);
    EXPECT_EQ(index[0].offset, 24u);
    EXPECT_EQ(index[1].offset, 32u);
    EXPECT_EQ(index[1].reserved, 9u);
    EXPECT_EQ(index[2].offset, 36u);
    // Bytes 24 to 28 hold "12345", so 29 to 31 are padding and must be zero.
    EXPECT_EQ(raw[29], 0);
    EXPECT_EQ(raw[31], 0);
    EXPECT_FALSE(writer.Find("x", offset, stored));
}

// Flush succeeds with nothing written and leaves a bare 24-byte header whose index would start at
// its own end. A count of zero is what makes the reader turn the package down.
TEST(FileSystemWriterTest, FlushWithoutFilesMakesAPackageTheReaderRefuses) {
    TempDir dir;
    ZpkRawWriter writer;
    ASSERT_TRUE(writer.Open(dir.Engine("e.zpk"), 0));
    ASSERT_TRUE(writer.Flush());
    const Bytes raw = testing::ReadSystemFile(dir.SystemPath("e.zpk"));
    EXPECT_EQ(raw.size(), 24u);
    EXPECT_EQ(HeaderOf(raw).count, 0u);
    EXPECT_EQ(HeaderOf(raw).indexOffset, 24u);
    ZBZpk package;
    EXPECT_FALSE(package.Load(FindOpener("cfile")->Open(dir.Engine("e.zpk"))));
}

// Even members are stored and odd ones zlib-packed, so both ways of reading are covered. The sizes
// run from 100 to 1543 bytes, and SampleBytes gives the same content again for the same size and
// seed, so nothing has to be kept for the comparison.
TEST(FileSystemWriterTest, WrittenPackageIsReadBackAndFound) {
    TempDir dir;
    std::vector<testing::ZpkMember> members;
    for (int i = 0; i < 40; ++i) {
        const Bytes bytes = testing::SampleBytes(100 + i * 37, i);
        members.push_back(i % 2 ? testing::ZlibMember("dir\\file" + std::to_string(i), bytes)
                                : testing::StoredMember("dir\\file" + std::to_string(i), bytes));
    }
    testing::WriteZpk(dir.Engine("rt.zpk"), members);
    ZBZpk package;
    ASSERT_TRUE(package.Load(FindOpener("mmap")->Open(dir.Engine("rt.zpk"))));
    for (int i = 0; i < 40; ++i) {
        std::shared_ptr<ZBFile> file;
        package.Open(file, "dir\\file" + std::to_string(i), false);
        ASSERT_TRUE(file) << i;
        const Bytes expected = testing::SampleBytes(100 + i * 37, i);
        ASSERT_EQ(file->GetSize(), expected.size());
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file->GetBuffer())) << i;
    }
}

// Gives each test six small files and the index that declares them. googletest builds a new
// fixture object for every test, so the directory and the index are never shared between them.
class PackageWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 6; ++i) {
            names.push_back("f" + std::to_string(i) + ".bin");
            contents.push_back(testing::SampleBytes(10 + i * 3, i));
        }
        // the declared index: what a package with these files in id order would hold
        uint32_t offset = zpk::kHeaderSize;
        // Sorts positions rather than the names themselves, so that names[i] and contents[i] stay
        // paired.
        std::vector<size_t> order(names.size());
        for (size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return common::HashString(names[a].c_str()) < common::HashString(names[b].c_str());
        });
        common::ByteWriter writer(declared);
        for (const size_t i : order) {
            const uint32_t size = static_cast<uint32_t>(contents[i].size());
            zpk::WriteIndexEntry(writer, zpk::IndexEntry{common::HashString(names[i].c_str()), offset, size, size,
                                                         common::HashBuffer(contents[i].data(), size), 0, 0});
            // Offsets must step over the padding as well: a 10-byte file takes 12 bytes, so if it
            // comes first at 24 the next one is declared at 36.
            offset += size + zpk::PaddingFor(size);
        }
    }
    TempDir dir;
    std::vector<std::string> names;
    std::vector<Bytes> contents;
    // Serialized index entries only, with no package header before them.
    Bytes declared;
};

// With true as the last argument, files are appended as they arrive. The index must still come out
// in ascending id order, since the reader looks entries up by binary search.
TEST_F(PackageWriterTest, FilesAppendedInAnyOrderGiveASortedIndex) {
    package::ZpkRawWriter writer;
    // A refused index leaves the writer closed, so the same object can be opened properly on the
    // next line.
    EXPECT_FALSE(writer.Open(dir.Engine("bad.zpk"), declared.data(), 27));
    ASSERT_TRUE(writer.Open(dir.Engine("p.zpk"), declared.data(), static_cast<uint32_t>(declared.size())));
    for (const size_t i : {4, 1, 5, 0, 3, 2}) {
        ASSERT_TRUE(writer.Write(names[i], contents[i].data(), static_cast<uint32_t>(contents[i].size()), true));
    }
    uint32_t offset = 0;
    uint32_t stored = 0;
    // A written file can be found before Flush, while the package is still being built.
    EXPECT_TRUE(writer.Find(names[0], offset, stored));
    EXPECT_EQ(stored, contents[0].size());
    ASSERT_TRUE(writer.Flush());
    const Bytes raw = testing::ReadSystemFile(dir.SystemPath("p.zpk"));
    EXPECT_EQ(HeaderOf(raw).version2, 1u);
    const std::vector<zpk::IndexEntry> index = IndexOf(raw);
    ASSERT_EQ(index.size(), 6u);
    EXPECT_TRUE(std::is_sorted(index.begin(), index.end(),
                               [](const zpk::IndexEntry& a, const zpk::IndexEntry& b) { return a.id < b.id; }));
    ZBZpk reader;
    ASSERT_TRUE(reader.Load(FindOpener("cfile")->Open(dir.Engine("p.zpk"))));
    for (size_t i = 0; i < names.size(); ++i) {
        std::shared_ptr<ZBFile> file;
        reader.Open(file, names[i], false);
        ASSERT_TRUE(file);
        EXPECT_TRUE(std::equal(contents[i].begin(), contents[i].end(), file->GetBuffer()));
    }
}

// With false as the last argument, each file goes to the offset its index entry declares, whatever
// the call order. A file put anywhere else would read back as other bytes here.
TEST_F(PackageWriterTest, FilesRewrittenInPlaceLandAtTheirDeclaredOffsets) {
    package::ZpkRawWriter writer;
    ASSERT_TRUE(writer.Open(dir.Engine("q.zpk"), declared.data(), static_cast<uint32_t>(declared.size())));
    for (const size_t i : {2, 0, 5, 1, 4, 3}) {
        ASSERT_TRUE(writer.Write(names[i], contents[i].data(), static_cast<uint32_t>(contents[i].size()), false));
    }
    ASSERT_TRUE(writer.Flush());
    package::ZuboPackage reader;
    // ZuboPackage takes the path without the .zpk extension.
    ASSERT_TRUE(reader.Open(dir.Engine("q")));
    for (size_t i = 0; i < names.size(); ++i) {
        common::ByteBuffer out;
        ASSERT_TRUE(reader.ReadFile(names[i], out)) << i;
        EXPECT_TRUE(std::equal(contents[i].begin(), contents[i].end(), out.data()));
    }
}

// Each refusal breaks one condition: the writer is not open, the name is not declared, the size is
// one byte short, or the content does not match the declared hash.
TEST_F(PackageWriterTest, RefusesFilesTheIndexDoesNotDeclare) {
    package::ZpkRawWriter writer;
    EXPECT_FALSE(writer.Write(names[0], contents[0].data(), 1, true));
    ASSERT_TRUE(writer.Open(dir.Engine("r.zpk"), declared.data(), static_cast<uint32_t>(declared.size())));
    EXPECT_FALSE(writer.Write("unknown.bin", "x", 1, true));
    EXPECT_FALSE(writer.Write(names[0], contents[0].data(), static_cast<uint32_t>(contents[0].size() - 1), true));
    Bytes changed = contents[0];
    // Flipping one bit keeps the name and size valid, so only the hash can tell the difference.
    changed[0] ^= 1;
    EXPECT_FALSE(writer.Write(names[0], changed.data(), static_cast<uint32_t>(changed.size()), true));
    ASSERT_TRUE(writer.Flush());
    const Bytes raw = testing::ReadSystemFile(dir.SystemPath("r.zpk"));
    // Refused files must leave no trace: neither data nor index entries follow the header.
    EXPECT_EQ(raw.size(), 24u);
    EXPECT_EQ(HeaderOf(raw).count, 0u);
}

}  // namespace
}  // namespace zubo::filesystem
