/*
 * Checks that ZIP, QVT and PPK packages return the bytes packed into them and refuse or report
 * damaged input. Archives come either from fixture files or from in-memory builders whose headers
 * can be made to disagree with the data. Each is written to a temporary directory, loaded through
 * a named opener or a ZBFileSystem, and read back through a ZBFile for comparison. Log lines
 * captured during a test tell apart failures that look the same to the caller, so the capture has
 * to exist before the package is loaded.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "engine/utils/byte_cursor.h"
#include "engine/filesystem/ppk_format.h"
#include "engine/filesystem/qvt_format.h"
#include "engine/filesystem/zb_file.h"
#include "engine/filesystem/zb_file_system.h"
#include "engine/filesystem/zb_ppk.h"
#include "engine/filesystem/zb_qvt.h"
#include "engine/filesystem/zb_real_file_opener.h"
#include "engine/filesystem/zb_registries.h"
#include "engine/filesystem/zb_zip.h"
#include "engine/filesystem/zip_format.h"
#include "engine/utils/hashing.h"
#include "fs_test_support.h"

namespace zubo::filesystem {
namespace {

using testing::Bytes;
using testing::TempDir;

// Turns a missing file into a marker text instead of crashing, so a comparison fails readably and
// a missing file can't pass for an empty one. The seek makes the result independent of earlier
// reads, and the resize to the count read lets a short read show up as a length mismatch.
Bytes Contents(const std::shared_ptr<ZBFile>& file) {
    if (!file) {
        return testing::ToBytes("<null>");
    }
    Bytes bytes(file->GetSize());
    file->Seek(0, kSeekSet);
    bytes.resize(file->Read(bytes.data(), file->GetSize()));
    return bytes;
}

// Returns null when Load fails, so a test can check refusal and success through the same pointer.
// The opener name has to be registered, because the lookup result is used at once.
template <typename Package>
std::shared_ptr<Package> LoadFrom(const std::string& enginePath, const char* opener = "cfile") {
    auto package = std::make_shared<Package>();
    return package->Load(FindOpener(opener)->Open(enginePath)) ? package : nullptr;
}

// GoogleTest builds a new fixture object for each test, so files and log lines don't carry over
// from one test to another. Members are destroyed in reverse order, so the directory outlives the
// log capture.
class ZipTest : public ::testing::Test {
protected:
    TempDir dir;
    testing::ScopedLogCapture capture;
    Bytes original = testing::Fixture("original.bin");
};

// Archives made by Info-ZIP: stored members come back as windows, deflated ones inflated.
TEST_F(ZipTest, InfoZipStoredAndDeflatedArchives) {
    for (const char* fixture : {"stored.zip", "deflate.zip"}) {
        for (const char* opener : {"cfile", "mmap", "sys"}) {
            auto zip = LoadFrom<ZBZip>(testing::FixturePath(fixture), opener);
            ASSERT_TRUE(zip) << fixture;
            // Either slash finds the member, but letter case has to match.
            EXPECT_TRUE(zip->Exists("a\\b.txt"));
            EXPECT_TRUE(zip->Exists("a/b.txt"));
            EXPECT_FALSE(zip->Exists("A\\b.txt"));
            std::shared_ptr<ZBFile> file;
            zip->Open(file, "a\\b.txt", false);
            EXPECT_EQ(Contents(file), original) << fixture << opener;
            ASSERT_TRUE(file);
            EXPECT_EQ(file->GetName(), "a\\b.txt");
            // A stored member can be read in place and stays a stream. A deflated one has to be
            // inflated first, so the stream request yields a file that is not a stream, with the
            // same size and bytes.
            zip->Open(file, "a\\b.txt", true);
            ASSERT_TRUE(file);
            EXPECT_EQ(file->IsStream(), std::string(fixture) == "stored.zip");
            EXPECT_EQ(file->GetSize(), original.size());
            EXPECT_EQ(Contents(file), original);
            zip->Open(file, "a\\empty.txt", false);
            ASSERT_TRUE(file);
            EXPECT_EQ(file->GetSize(), 0u);
            zip->Open(file, "top.txt", true);
            EXPECT_EQ(Contents(file), testing::ToBytes("top level\n"));
            // Switching the cache on after members were already opened must not change what a
            // later open returns.
            zip->SetCache(true);
            EXPECT_TRUE(zip->IsCached());
            zip->Open(file, "a/b.txt", false);
            EXPECT_EQ(Contents(file), original);
        }
    }
    // The log gives the name with the slash used in the archive, not the backslash of the request.
    // Method 8 is deflate, so this line comes from the deflated fixture.
    EXPECT_TRUE(capture.log->Has('L', "Find zipped file a/b.txt, compress_method 8"));
}

TEST_F(ZipTest, Bzip2MembersAreNotAvailable) {
    // Method 12 is bzip2. An unsupported method doesn't stop the archive from loading: the failure
    // appears only when that member is opened, and another member of the archive is still served.
    auto zip = LoadFrom<ZBZip>(testing::FixturePath("bzip2.zip"));
    ASSERT_TRUE(zip);
    std::shared_ptr<ZBFile> file;
    zip->Open(file, "a\\b.txt", false);
    EXPECT_FALSE(file);
    EXPECT_TRUE(capture.log->Has('E', "Compress method 12 is not available for file a/b.txt"));
    zip->Open(file, "top.txt", false);
    EXPECT_EQ(Contents(file), testing::ToBytes("top level\n"));
}

// Archives written to a stream carry their sizes only behind the data and in the central directory:
// Python's zipfile through a pipe (deflated and stored entries) and Info-ZIP with -fd. Every entry
// comes back as the bytes the tools were given, through a file system as through the package.
TEST_F(ZipTest, ArchivesWithDataDescriptorsServeEveryEntry) {
    const std::vector<std::pair<std::string, Bytes>> expected = {
        {"a\\b.txt", original}, {"a\\empty.txt", Bytes()}, {"top.txt", testing::ToBytes("top level\n")}};
    for (const char* fixture : {"streamed.zip", "descriptors.zip"}) {
        dir.Write("z.zip", testing::Fixture(fixture));
        // The loader gets the path without its extension, and the kind "zip" leads it to z.zip.
        // The file system is built after the write and destroyed before the next round replaces
        // the archive.
        ZBFileSystem fs("", {ZBFileLoaderDesc{"cfile", "zip", dir.Engine("z"), 0}});
        for (const auto& [name, bytes] : expected) {
            for (bool stream : {false, true}) {
                // Declared inside the loop so that a file left from the previous open can't
                // satisfy the comparison.
                std::shared_ptr<ZBFile> file;
                fs.Open(file, name, stream);
                EXPECT_EQ(Contents(file), bytes) << fixture << " " << name << " " << stream;
            }
        }
    }
    EXPECT_FALSE(capture.log->Has('E', ""));
}

TEST_F(ZipTest, AStreamedArchiveWithoutAWholeCentralDirectoryIsRefused) {
    const Bytes whole = testing::Fixture("streamed.zip");
    // cuts into the end record, into the last central entry and just past the data
    for (size_t cut : {1u, 21u, 30u, 120u}) {
        dir.Write("cut.zip", Bytes(whole.begin(), whole.end() - static_cast<long>(cut)));
        EXPECT_FALSE(LoadFrom<ZBZip>(dir.Engine("cut.zip"))) << cut;
    }
    EXPECT_TRUE(capture.log->Has('E', "Zip file " + dir.Engine("cut.zip") +
                                          " has entries sized only in its central directory, which cannot be read"));
    // a central directory that points at the wrong local header
    Bytes moved = whole;
    // The end record is the last thing in this fixture, so its start is found by subtracting its
    // fixed size. Offset 16 in it holds the position of the central directory, and offset 42 in a
    // central entry holds the position of that member's local header. Storing 1 there points the
    // first entry one byte into the archive, where no local header starts.
    const size_t end = moved.size() - zip::kEndOfCentralSize;
    const size_t central = common::LoadU32LE(moved.data() + end + 16);
    common::StoreU32LE(moved.data() + central + 42, 1);
    dir.Write("moved.zip", moved);
    EXPECT_FALSE(LoadFrom<ZBZip>(dir.Engine("moved.zip")));
    EXPECT_TRUE(capture.log->Has(
        'E', "Zip file " + dir.Engine("moved.zip") + ": entry a/b.txt of the central directory has no matching data"));
}

// Builds an archive from local headers and data alone, with no central directory or end record, so
// loading it depends on walking the local headers. The tuple holds name, method, flags, packed
// bytes and claimed uncompressed size. That last value is written unchecked, which lets a test
// state a wrong one.
Bytes MakeZip(const std::vector<std::tuple<std::string, uint16_t, uint16_t, Bytes, uint32_t>>& members) {
    Bytes out;
    for (const auto& [name, method, flags, data, uncompressed] : members) {
        zip::LocalHeader header;
        header.method = method;
        header.flags = flags;
        header.compressedSize = static_cast<uint32_t>(data.size());
        header.uncompressedSize = uncompressed;
        header.nameLength = static_cast<uint16_t>(name.size());
        zip::WriteLocalHeader(out, header);
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}

// Window bits of -15 make zlib emit a bare deflate stream without its header and checksum, the
// form ZIP uses for method 8. The output buffer is sized by deflateBound, so one call with
// Z_FINISH can take the whole input, and total_out then trims the buffer to what was written.
Bytes RawDeflate(const Bytes& bytes) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&stream, static_cast<uLong>(bytes.size())));
    stream.next_in = const_cast<uint8_t*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

TEST_F(ZipTest, FirstOfTwoNamesServesAndBadMembersFail) {
    const Bytes text = testing::SampleBytes(300000, 4);
    const Bytes deflated = RawDeflate(text);
    Bytes cut(deflated.begin(), deflated.begin() + static_cast<long>(deflated.size() / 2));
    // Each bad member breaks one rule. cut.txt holds a full stream of 300000 bytes but claims
    // 300010, and half.txt claims the right size but has only half the stream. secret.txt sets
    // flag bit 0, which marks encryption. liar.txt is stored with 2 bytes but claims 3, and
    // huge.txt claims almost 4 GiB from two bytes.
    dir.Write("m.zip", MakeZip({{"dup.txt", 0, 0, testing::ToBytes("first"), 5},
                                {"dup.txt", 0, 0, testing::ToBytes("second"), 6},
                                {"big.txt", 8, 0, deflated, static_cast<uint32_t>(text.size())},
                                {"cut.txt", 8, 0, deflated, static_cast<uint32_t>(text.size() + 10)},
                                {"secret.txt", 0, 1, testing::ToBytes("s"), 1},
                                {"liar.txt", 0, 0, testing::ToBytes("ab"), 3},
                                {"huge.txt", 8, 0, testing::ToBytes("xx"), 0xFFFFFF00u},
                                {"half.txt", 8, 0, cut, static_cast<uint32_t>(text.size())}}));
    auto zip = LoadFrom<ZBZip>(dir.Engine("m.zip"));
    ASSERT_TRUE(zip);
    std::shared_ptr<ZBFile> file;
    zip->Open(file, "dup.txt", false);
    EXPECT_EQ(Contents(file), testing::ToBytes("first"));
    zip->Open(file, "big.txt", false);
    EXPECT_EQ(Contents(file), text);
    // On entry the pointer still holds big.txt, so the first round also shows that a failed open
    // clears it rather than leaving the earlier file in place.
    for (const char* name : {"cut.txt", "secret.txt", "liar.txt", "huge.txt", "half.txt"}) {
        zip->Open(file, name, false);
        EXPECT_FALSE(file) << name;
    }
    EXPECT_TRUE(
        capture.log->Has('E', "File secret.txt in package " + dir.Engine("m.zip") + " opener cfile is encrypted!"));
    EXPECT_TRUE(capture.log->Has('E', "Failed to inflate file cut.txt"));
    EXPECT_TRUE(capture.log->Has('E', "Failed to inflate file half.txt"));
}

TEST_F(ZipTest, AnArchiveWithoutALocalHeaderIsRefused) {
    dir.Write("none.zip", "this is not an archive at all, not even a little");
    EXPECT_FALSE(LoadFrom<ZBZip>(dir.Engine("none.zip")));
    // a member whose data would run past the end is not indexed
    Bytes data = MakeZip({{"a.txt", 0, 0, testing::ToBytes("abcdef"), 6}});
    // The header still claims 6 bytes while only 4 are left. As this is the sole member, nothing
    // remains to index and the load fails.
    data.resize(data.size() - 2);
    dir.Write("short.zip", data);
    EXPECT_FALSE(LoadFrom<ZBZip>(dir.Engine("short.zip")));
}

// Lays out a reserved header, then the data, then the index. Offsets come from the current output
// size, so the header space has to be there first, and the header is copied over it last because
// the index position is known only after all data is written. The count is a separate argument so
// that a test can contradict the real number of members.
Bytes MakeQvt(const std::vector<std::pair<std::string, Bytes>>& members, int32_t count) {
    std::vector<qvt::IndexEntry> index;
    Bytes out(qvt::kHeaderSize, 0);
    for (const auto& [name, data] : members) {
        index.push_back(qvt::IndexEntry{common::HashString(name.c_str()), static_cast<uint32_t>(out.size()),
                                        static_cast<uint32_t>(data.size()), 0});
        out.insert(out.end(), data.begin(), data.end());
    }
    // Entries are written in ascending id order, whatever order the members were given in, while
    // each keeps the offset of its own data.
    std::sort(index.begin(), index.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    qvt::Header header;
    header.count = count;
    header.indexOffset = static_cast<uint32_t>(out.size());
    for (const auto& entry : index) {
        qvt::WriteIndexEntry(out, entry);
    }
    Bytes head;
    qvt::WriteHeader(head, header);
    std::copy(head.begin(), head.end(), out.begin());
    return out;
}

TEST(QvtTest, ServesStoredMembers) {
    TempDir dir;
    testing::ScopedLogCapture capture;
    const Bytes big = testing::SampleBytes(2000, 3);
    dir.Write("q.qvt", MakeQvt({{"a\\big.bin", big}, {"small.txt", testing::ToBytes("small")}, {"empty", Bytes()}}, 3));
    auto qvt = LoadFrom<ZBQvt>(dir.Engine("q.qvt"), "mmap");
    ASSERT_TRUE(qvt);
    EXPECT_TRUE(qvt->Exists("a\\big.bin"));
    // The index holds a hash of the name and not the name itself, so the slash has to be the one
    // used when packing. ZIP packages accept both.
    EXPECT_FALSE(qvt->Exists("a/big.bin"));
    std::shared_ptr<ZBFile> file;
    qvt->Open(file, "a\\big.bin", false);
    EXPECT_EQ(Contents(file), big);
    qvt->Open(file, "a\\big.bin", true);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->IsStream());
    EXPECT_EQ(file->GetName(), "a\\big.bin");
    EXPECT_EQ(Contents(file), big);
    qvt->Open(file, "empty", true);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetSize(), 0u);
    qvt->SetCache(true);
    qvt->Open(file, "small.txt", false);
    EXPECT_EQ(Contents(file), testing::ToBytes("small"));
    qvt->SetCache(false);
    EXPECT_FALSE(qvt->IsCached());
    qvt->Open(file, "none", false);
    EXPECT_FALSE(file);
    // The count must be positive and the index it implies must fit in the file: 0, -1 and 1000
    // with a single entry present are all refused.
    dir.Write("zero.qvt", MakeQvt({{"a", testing::ToBytes("a")}}, 0));
    EXPECT_FALSE(LoadFrom<ZBQvt>(dir.Engine("zero.qvt")));
    dir.Write("negative.qvt", MakeQvt({{"a", testing::ToBytes("a")}}, -1));
    EXPECT_FALSE(LoadFrom<ZBQvt>(dir.Engine("negative.qvt")));
    dir.Write("many.qvt", MakeQvt({{"a", testing::ToBytes("a")}}, 1000));
    EXPECT_FALSE(LoadFrom<ZBQvt>(dir.Engine("many.qvt")));
}

class PpkTest : public ::testing::Test {
protected:
    // A failed ASSERT returns from this helper only, and the calling test goes on. The file name
    // comes from the value with its lowest byte first: 0x03 becomes 03000000.
    void WriteData(uint32_t value, const std::vector<ppk::Member>& members) {
        Bytes bytes;
        ASSERT_TRUE(ppk::WriteDataFile(members, bytes));
        dir.Write("p/" + ppk::DataFileName(value), bytes);
    }
    // The order of the values matters, since a later data file overrides an earlier one for the
    // same name.
    void WriteMain(const std::string& name, const std::vector<uint32_t>& values) {
        Bytes bytes;
        ASSERT_TRUE(ppk::WriteMainFile(values, bytes));
        dir.Write("p/" + name + ".ppk", bytes);
    }
    TempDir dir;
    testing::ScopedLogCapture capture;
};

TEST_F(PpkTest, LaterDataFileWinsAndEveryEntryIsInflated) {
    // a member whose zlib stream is exactly as long as itself
    const Bytes even = testing::EvenZlibBytes();
    WriteData(0xA1, {{"x.txt", testing::ToBytes("x old")}, {"y.txt", testing::ToBytes("y")}});
    WriteData(0xA2, {{"x.txt", testing::ToBytes("x new")}, {"even.bin", even}});
    WriteMain("game", {0xA1, 0xA2});
    auto ppk = LoadFrom<ZBPpk>(dir.Engine("p/game.ppk"), "sys");
    ASSERT_TRUE(ppk);
    // The two data files hold 2 + 2 = 4 members, and x.txt occurs in both, which leaves 3 distinct
    // names.
    EXPECT_TRUE(capture.log->Has('L', "GetPPK indice: 4:3"));
    std::shared_ptr<ZBFile> file;
    ppk->Open(file, "x.txt", false);
    EXPECT_EQ(Contents(file), testing::ToBytes("x new"));
    ppk->Open(file, "y.txt", true);
    EXPECT_EQ(Contents(file), testing::ToBytes("y"));
    // Equal packed and unpacked sizes must not be read as a sign that the member is stored. It is
    // inflated like the others, which is why a stream request gives a file that is not a stream.
    ppk->Open(file, "even.bin", true);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->IsStream());
    EXPECT_EQ(Contents(file), even);
    EXPECT_GT(ppk->GetTotalSize(), ppk->GetRealSize());
    // The request is answered with a warning and changes nothing: the package stays uncached.
    ppk->SetCache(true);
    EXPECT_TRUE(capture.log->Has('W', "PPK package do not support cache"));
    EXPECT_FALSE(ppk->IsCached());
    EXPECT_FALSE(ppk->Exists("z.txt"));
}

TEST_F(PpkTest, AMissingDataFileFailsTheWholePackage) {
    WriteData(0x01, {{"a", testing::ToBytes("a")}});
    WriteData(0x02, {{"b", testing::ToBytes("b")}});
    // The main file lists 0x03, for which no data file was written. The two present ones are not
    // served on their own; the whole load fails.
    WriteMain("three", {0x01, 0x02, 0x03});
    EXPECT_FALSE(LoadFrom<ZBPpk>(dir.Engine("p/three.ppk")));
    EXPECT_TRUE(capture.log->Has('E', "PPK Sub real file " + dir.Engine("p/03000000") + " open failed"));
    Bytes main = testing::ReadSystemFile(dir.SystemPath("p/three.ppk"));
    // One flipped bit is enough to fail verification. The copy still lists the absent data file,
    // so the log line is what shows that verification was the cause.
    main[30] ^= 1;
    dir.Write("p/bad.ppk", main);
    EXPECT_FALSE(LoadFrom<ZBPpk>(dir.Engine("p/bad.ppk")));
    EXPECT_TRUE(capture.log->Has('E', "PPK file " + dir.Engine("p/bad.ppk") + " verify failed!"));
    // a data file that claims more entries than it holds
    Bytes liar(8, 0);
    // The first four bytes are the entry count. Here they claim 268435456 entries in a file of 8
    // bytes, which has to end in a read error.
    common::StoreU32LE(liar.data(), 0x10000000u);
    dir.Write("p/04000000", liar);
    WriteMain("liar", {0x04});
    EXPECT_FALSE(LoadFrom<ZBPpk>(dir.Engine("p/liar.ppk")));
    EXPECT_TRUE(capture.log->Has('E', "Read ppk subfile " + dir.Engine("p/04000000") + " error"));
}

TEST_F(PpkTest, LoadersOfEveryArchiveKindServeThroughAFileSystem) {
    WriteData(0x01, {{"from\\ppk.txt", testing::ToBytes("ppk")}});
    WriteMain("game", {0x01});
    dir.Write("q.qvt", MakeQvt({{"from\\qvt.txt", testing::ToBytes("qvt")}}, 1));
    // This name is packed with a forward slash, the other two with a backslash, yet all three are
    // requested with a backslash below.
    dir.Write("z.zip", MakeZip({{"from/zip.txt", 0, 0, testing::ToBytes("zip"), 3}}));
    ZBFileSystem fs(
        "", {ZBFileLoaderDesc{"cfile", "ppk", dir.Engine("p/game"), 0},
             ZBFileLoaderDesc{"mmap", "qvt", dir.Engine("q"), 0}, ZBFileLoaderDesc{"sys", "zip", dir.Engine("z"), 0}});
    for (const char* kind : {"ppk", "qvt", "zip"}) {
        std::shared_ptr<ZBFile> file;
        fs.Open(file, std::string("from\\") + kind + ".txt", false);
        EXPECT_EQ(Contents(file), testing::ToBytes(kind));
        ASSERT_TRUE(file);
        EXPECT_EQ(file->GetName(), std::string("from\\") + kind + ".txt");
    }
    // The real path of a packed file joins the archive path, now with its extension, and the
    // requested name with "::".
    EXPECT_EQ(fs.GetRealPath("from\\zip.txt"), dir.Engine("z.zip") + "::from\\zip.txt");
}

}  // namespace
}  // namespace zubo::filesystem
