/*
 * Checks how zpk packages are loaded, looked up and decoded, mostly through ZBZpk. A typical test
 * writes a package into a TempDir with testing::WriteZpk, loads it with LoadZpk through a named
 * opener, and compares what OpenBytes or ReadAll returns with the source bytes. Damaged packages
 * are made either by declaring wrong lengths and kinds for a member or by patching the finished
 * file. A bad header or index must fail the load as a whole, while a bad entry must only make its
 * own Open yield null. Tests that expect log messages create their ScopedLogCapture before the
 * package is loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "engine/utils/byte_cursor.h"
#include "engine/filesystem/zb_file.h"
#include "engine/filesystem/zb_real_file.h"
#include "engine/filesystem/zb_real_file_opener.h"
#include "engine/filesystem/zb_registries.h"
#include "engine/filesystem/zb_zpk.h"
#include "engine/filesystem/zpk_format.h"
#include "engine/filesystem/zubo_package.h"
#include "engine/utils/byte_buffer.h"
#include "engine/utils/hashing.h"
#include "fs_test_support.h"

namespace zubo::filesystem {
namespace {

using testing::Bytes;
using testing::TempDir;
using testing::ZpkMember;

// Turns a refused load into a null pointer, so callers can assert on the result. The opener tag
// must be a registered one, because the result of FindOpener is used at once.
std::shared_ptr<ZBZpk> LoadZpk(const std::string& enginePath, const char* opener = "cfile") {
    auto package = std::make_shared<ZBZpk>();
    if (!package->Load(FindOpener(opener)->Open(enginePath))) {
        return nullptr;
    }
    return package;
}

// Rewinds first, so the result does not depend on where the file was left. The buffer is cut to
// the count Read returns, which makes a short read show up as a mismatch in the comparison.
Bytes ReadAll(ZBFile& file) {
    Bytes bytes(file.GetSize());
    file.Seek(0, kSeekSet);
    bytes.resize(file.Read(bytes.data(), file.GetSize()));
    return bytes;
}

Bytes OpenBytes(ZBZpk& package, const std::string& name, bool stream = false) {
    std::shared_ptr<ZBFile> file;
    package.Open(file, name, stream);
    // The two marker bytes stand for a failed open, which an empty result could not do because an
    // empty entry also reads as no bytes.
    return file ? ReadAll(*file) : Bytes{0xDE, 0xAD};
}

// Pairs a fixture holding compressed bytes with the compression kind written into its index entry.
struct OutsideCase {
    const char* fixture;
    uint32_t kind;
};

class OutsideCompressorTest : public ::testing::TestWithParam<OutsideCase> {};

// The stored bytes come from Python's zlib, python3-lz4 and the liblzo2 compressors.
TEST_P(OutsideCompressorTest, DecodesByteExactly) {
    const Bytes original = testing::Fixture("original.bin");
    const Bytes packed = testing::Fixture(GetParam().fixture);
    TempDir dir;
    // The bytes go in already compressed, so the member has to carry the original length itself;
    // the decoder relies on it for the size of its output.
    testing::WriteZpk(dir.Engine("p.zpk"),
                      {ZpkMember{"res\\data.bin", packed, static_cast<uint32_t>(original.size()), GetParam().kind},
                       testing::StoredMember("plain.txt", testing::ToBytes("plain"))});
    // The result must not depend on how the package file is accessed, so every kind is decoded
    // through all three openers.
    for (const char* opener : {"cfile", "mmap", "sys"}) {
        auto package = LoadZpk(dir.Engine("p.zpk"), opener);
        ASSERT_TRUE(package) << opener;
        EXPECT_EQ(OpenBytes(*package, "res\\data.bin"), original) << opener;
        // a compressed entry asked as a stream is decoded into memory all the same
        std::shared_ptr<ZBFile> file;
        package->Open(file, "res\\data.bin", true);
        ASSERT_TRUE(file);
        // A compressed entry has no plain bytes in the package to serve as a window, so the stream
        // request is not honoured.
        EXPECT_FALSE(file->IsStream());
        EXPECT_EQ(file->GetName(), "res\\data.bin");
        package->SetCache(true);
        EXPECT_TRUE(package->IsCached());
        // Opens the entry again with caching on, which must not change the bytes.
        EXPECT_EQ(OpenBytes(*package, "res\\data.bin"), original) << opener;
    }
}

// Kind 1 is zlib, 2 is LZ4 and 3 to 11 are LZO methods. The number must match the compressor that
// made the fixture, or the entry is handed to the wrong decoder.
INSTANTIATE_TEST_SUITE_P(Kinds, OutsideCompressorTest,
                         ::testing::Values(OutsideCase{"kind1.zlib", 1}, OutsideCase{"kind2.lz4", 2},
                                           OutsideCase{"kind3.lzo", 3}, OutsideCase{"kind4.lzo", 4},
                                           OutsideCase{"kind5.lzo", 5}, OutsideCase{"kind6.lzo", 6},
                                           OutsideCase{"kind7.lzo", 7}, OutsideCase{"kind8.lzo", 8},
                                           OutsideCase{"kind9.lzo", 9}, OutsideCase{"kind10.lzo", 10},
                                           OutsideCase{"kind11.lzo", 11}));

class CorruptLzoTest : public ::testing::TestWithParam<uint32_t> {};

// Every method, the two without a checking decoder too, fails cleanly on damaged input.
TEST_P(CorruptLzoTest, DamagedDataYieldsNullAndAMessage) {
    testing::ScopedLogCapture capture;
    const uint32_t kind = GetParam();
    const Bytes original = testing::Fixture("original.bin");
    Bytes packed = testing::Fixture("kind" + std::to_string(kind) + ".lzo");
    // Half of the compressed data: the decoder runs out of input before the output is complete.
    Bytes cut(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
    Bytes noisy = packed;
    for (size_t i = 0; i < noisy.size(); i += 97) {
        // XOR with a nonzero value is sure to change the byte, and starting at 0 damages the very
        // first one as well.
        noisy[i] ^= 0xA5;
    }
    TempDir dir;
    // The "short" member has intact data but declares 100 bytes less than it unpacks to, so
    // decoding has to stop at the declared size and report failure instead of writing past it.
    testing::WriteZpk(dir.Engine("bad.zpk"),
                      {ZpkMember{"cut", cut, static_cast<uint32_t>(original.size()), kind},
                       ZpkMember{"noisy", noisy, static_cast<uint32_t>(original.size()), kind},
                       ZpkMember{"short", packed, static_cast<uint32_t>(original.size() - 100), kind}});
    auto package = LoadZpk(dir.Engine("bad.zpk"));
    ASSERT_TRUE(package);
    for (const char* name : {"cut", "noisy", "short"}) {
        std::shared_ptr<ZBFile> file;
        package->Open(file, name, false);
        EXPECT_FALSE(file) << name;
    }
    EXPECT_TRUE(capture.log->Has('E', "Failed to uncompress zpk file(LZO " + std::to_string(kind) + ")"));
}

// The end of Range is exclusive, so this runs kinds 3 to 11.
INSTANTIATE_TEST_SUITE_P(Kinds, CorruptLzoTest, ::testing::Range(3u, 12u));

// A stored entry can be served straight from the package file. Size and position must then be
// those of the entry: Tell starts at 0 and the size is 333, wherever the data lies in the package.
TEST(ZpkTest, StoredEntryAsStreamIsAWindowOnThePackage) {
    TempDir dir;
    const Bytes content = testing::SampleBytes(333, 5);
    testing::WriteZpk(dir.Engine("s.zpk"), {testing::StoredMember("a\\s.bin", content),
                                            testing::StoredMember("a\\pad.bin", testing::SampleBytes(5, 6)),
                                            testing::StoredMember("empty", Bytes())});
    for (const char* opener : {"cfile", "mmap", "sys"}) {
        auto package = LoadZpk(dir.Engine("s.zpk"), opener);
        ASSERT_TRUE(package);
        std::shared_ptr<ZBFile> file;
        package->Open(file, "a\\s.bin", true);
        ASSERT_TRUE(file);
        EXPECT_TRUE(file->IsStream());
        EXPECT_EQ(file->GetSize(), 333u);
        EXPECT_EQ(file->Tell(), 0u);
        EXPECT_EQ(ReadAll(*file), content);
        EXPECT_EQ(file->GetName(), "a\\s.bin");
        // an empty entry must not become a window on the whole package
        package->Open(file, "empty", true);
        ASSERT_TRUE(file);
        EXPECT_EQ(file->GetSize(), 0u);
        // Another entry must still read correctly after windows were opened on the same package.
        EXPECT_EQ(OpenBytes(*package, "a\\pad.bin"), testing::SampleBytes(5, 6));
    }
}

// Five bytes padded to 8 and four bytes without padding put the index at 36, whichever of the two
// comes first.
TEST(ZpkTest, PaddedLayoutAndHeaderFields) {
    TempDir dir;
    testing::WriteZpk(dir.Engine("l.zpk"), {testing::StoredMember("five", testing::ToBytes("12345")),
                                            testing::StoredMember("four", testing::ToBytes("abcd"))});
    const Bytes raw = testing::ReadSystemFile(dir.SystemPath("l.zpk"));
    common::ByteCursor cursor(raw.data(), raw.size());
    zpk::Header header;
    ASSERT_TRUE(zpk::ReadHeader(cursor, header));
    EXPECT_EQ(header.count, 2u);
    EXPECT_EQ(header.indexOffset, 24u + 8u + 4u);
    std::vector<zpk::IndexEntry> index;
    ASSERT_TRUE(zpk::ReadIndex(raw.data() + header.indexOffset, raw.size() - header.indexOffset, 2, index));
    for (const zpk::IndexEntry& entry : index) {
        EXPECT_EQ(entry.offset % 4, 0u);
        // The stored hash covers storedLength bytes only; the padding after "12345" is left out.
        EXPECT_EQ(entry.storedHash, common::HashBuffer(raw.data() + entry.offset, entry.storedLength));
    }
    auto package = LoadZpk(dir.Engine("l.zpk"));
    std::vector<uint32_t> versions;
    package->GetVersion(versions);
    EXPECT_EQ(versions, (std::vector<uint32_t>{0, 0, 1}));
    std::vector<uint32_t> ids;
    package->GetIds(ids);
    ASSERT_EQ(ids.size(), 2u);
    // Ids come back in ascending order, not in the order the members were given.
    EXPECT_LT(ids[0], ids[1]);
    EXPECT_NE(package->FindEntry(common::HashString("five")), nullptr);
    // An id that is not in the index gives null, not the nearest entry of the binary search.
    EXPECT_EQ(package->FindEntry(12345), nullptr);
    char five[5];
    // ReadRaw takes an offset from the start of the package. The buffer has no terminating zero,
    // so the string below is built with an explicit length.
    ASSERT_TRUE(package->ReadRaw(five, package->FindEntry(common::HashString("five"))->offset, 5));
    EXPECT_EQ(std::string(five, 5), "12345");
}

// In a version 0 package the kind field is ignored. Entry "z" says 99 but unpacks as zlib because
// its two lengths differ; "same" says 1 but is returned as it lies because they are equal.
TEST(ZpkTest, VersionZeroTakesTheKindFromTheLengths) {
    TempDir dir;
    const Bytes text = testing::SampleBytes(4000, 7);
    const Bytes packed = testing::ZlibCompress(text);
    // equal lengths read as stored even though the bytes are compressed
    testing::WriteZpk(dir.Engine("v0.zpk"),
                      {ZpkMember{"z", packed, static_cast<uint32_t>(text.size()), 99},
                       ZpkMember{"same", packed, static_cast<uint32_t>(packed.size()), 1}},
                      0);
    auto package = LoadZpk(dir.Engine("v0.zpk"));
    ASSERT_TRUE(package);
    EXPECT_EQ(OpenBytes(*package, "z"), text);
    EXPECT_EQ(OpenBytes(*package, "same"), packed);
}

// Each member fails at a different point, and "absent" is not in the index at all. One bad entry
// must not stop the package from loading or spoil the others.
TEST(ZpkTest, RefusedEntriesYieldNullWithTheirMessages) {
    testing::ScopedLogCapture capture;
    TempDir dir;
    const Bytes text = testing::SampleBytes(4000, 8);
    // Valid zlib data for 3000 bytes, stored below with a declared length of 4000, so it ends too
    // early.
    Bytes packed = testing::ZlibCompress(Bytes(text.begin(), text.begin() + 3000));
    testing::WriteZpk(dir.Engine("r.zpk"),
                      {ZpkMember{"kind12", testing::ToBytes("xxxx"), 4, 12}, ZpkMember{"shortzlib", packed, 4000, 1},
                       ZpkMember{"lz4bad", testing::ToBytes("\xff\xff\xff\xff"), 100, 2},
                       ZpkMember{"huge", testing::ToBytes("tiny"), 0xFFFFFFF0u, 1},
                       ZpkMember{"storedmismatch", testing::ToBytes("abcdefgh"), 100, 0}});
    auto package = LoadZpk(dir.Engine("r.zpk"));
    ASSERT_TRUE(package);
    for (const char* name : {"kind12", "shortzlib", "lz4bad", "huge", "storedmismatch", "absent"}) {
        std::shared_ptr<ZBFile> file;
        package->Open(file, name, false);
        EXPECT_FALSE(file) << name;
    }
    EXPECT_TRUE(capture.log->Has('E', "Unsupported compress type 12"));
    // The log prints ids as signed numbers, hence the cast: an id of 0xFFFFFFFF would appear as
    // -1.
    EXPECT_TRUE(capture.log->Has('E', "Failed to uncompress zpk file(ZLIB) " +
                                          std::to_string(static_cast<int>(common::HashString("shortzlib"))) +
                                          " in real file " + dir.Engine("r.zpk") + " opener tag cfile, error code"));
    EXPECT_TRUE(capture.log->Has('E', "Failed to uncompress zpk file(LZ4)"));
    EXPECT_TRUE(
        capture.log->Has('E', "Invalid zpk file " + std::to_string(static_cast<int>(common::HashString("huge")))));
    // Exists asks only the index, so it is true even for an entry that cannot be opened.
    EXPECT_TRUE(package->Exists("kind12"));
}

// Ids are hashes of names, so using one name twice gives the same result as two names that
// collide.
TEST(ZpkTest, HashCollisionIsShadowedByTheFirstSortedEntry) {
    TempDir dir;
    // two index entries with one id: the lower bound finds the first
    testing::WriteZpk(dir.Engine("c.zpk"), {testing::StoredMember("same", testing::ToBytes("first")),
                                            testing::StoredMember("same", testing::ToBytes("second"))});
    auto package = LoadZpk(dir.Engine("c.zpk"));
    EXPECT_EQ(OpenBytes(*package, "same"), testing::ToBytes("first"));
}

// An index written out of order by hand: every lookup still finds every name, and the first of two
// entries with one id in file order is the one all of them serve.
TEST(ZpkTest, AnUnsortedIndexIsSortedOnLoad) {
    testing::ScopedLogCapture capture;
    TempDir dir;
    const std::vector<std::string> names = {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta"};
    std::vector<ZpkMember> members;
    for (const std::string& name : names) {
        members.push_back(testing::StoredMember(name, testing::ToBytes(name + " bytes")));
    }
    // A second "eta" gives two entries with one id, which checks that sorting on load keeps equal
    // ids in file order.
    members.push_back(testing::StoredMember("eta", testing::ToBytes("later eta")));
    testing::WriteZpk(dir.Engine("sorted.zpk"), members);
    Bytes raw = testing::ReadSystemFile(dir.SystemPath("sorted.zpk"));
    common::ByteCursor cursor(raw.data(), raw.size());
    zpk::Header header;
    ASSERT_TRUE(zpk::ReadHeader(cursor, header));
    std::vector<zpk::IndexEntry> index;
    ASSERT_TRUE(zpk::ReadIndex(raw.data() + header.indexOffset, raw.size() - header.indexOffset, header.count, index));
    std::reverse(index.begin(), index.end());
    // Keeps the header and data as they are and appends the reversed index at the same offset, so
    // the header and every entry's offset stay valid.
    Bytes reversed(raw.begin(), raw.begin() + header.indexOffset);
    common::ByteWriter writer(reversed);
    for (const zpk::IndexEntry& entry : index) {
        zpk::WriteIndexEntry(writer, entry);
    }
    dir.Write("unsorted.zpk", reversed);
    // Works out the expected bytes with a linear scan over the index as written, so it does not
    // depend on the sorting under test. The name must be in the index, since the result is used
    // without a check.
    const auto firstInFile = [&](const std::string& name) {
        const uint32_t id = common::HashString(name.c_str());
        const auto found =
            std::find_if(index.begin(), index.end(), [&](const zpk::IndexEntry& entry) { return entry.id == id; });
        return Bytes(raw.begin() + found->offset, raw.begin() + found->offset + found->storedLength);
    };

    auto package = LoadZpk(dir.Engine("unsorted.zpk"));
    ASSERT_TRUE(package);
    // The package is accepted, and the warning is the only sign that its index had to be sorted.
    EXPECT_TRUE(capture.log->Has('W', "Index of package " + dir.Engine("unsorted.zpk") + " is not sorted"));
    for (const std::string& name : names) {
        std::shared_ptr<ZBFile> file;
        package->Open(file, name, false);
        EXPECT_TRUE(package->Exists(name)) << name;
        ASSERT_TRUE(file) << name;
        const Bytes expected = firstInFile(name);
        EXPECT_EQ(ReadAll(*file), expected) << name;
        const zpk::IndexEntry* entry = package->FindEntry(common::HashString(name.c_str()));
        ASSERT_NE(entry, nullptr);
        // FindEntry must pick the same entry as Open; for "eta" a different choice would give
        // other bytes.
        EXPECT_EQ(Bytes(raw.begin() + entry->offset, raw.begin() + entry->offset + entry->storedLength), expected);
    }
    std::vector<uint32_t> ids;
    package->GetIds(ids);
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_FALSE(package->Exists("theta"));

    // The package tool's reader finds the same entries and still lists the index as stored.
    package::ZuboPackage tool;
    ASSERT_TRUE(tool.Open(dir.Engine("unsorted")));
    for (const std::string& name : names) {
        common::ByteBuffer out;
        EXPECT_TRUE(tool.Exists(name)) << name;
        ASSERT_TRUE(tool.ReadRawFile(name, out)) << name;
        EXPECT_EQ(Bytes(out.data(), out.data() + out.size()), firstInFile(name)) << name;
    }
    // The listing must match the file's order, so sorting for lookups may not disturb it.
    std::vector<zpk::IndexEntry> listed;
    tool.GetAllIndices(listed);
    ASSERT_EQ(listed.size(), index.size());
    EXPECT_TRUE(std::equal(listed.begin(), listed.end(), index.begin(),
                           [](const auto& a, const auto& b) { return a.id == b.id && a.offset == b.offset; }));
    EXPECT_FALSE(tool.Exists("theta"));
}

// One damaged package, with a label that names it when the check fails.
struct BadHeaderCase {
    const char* label;
    Bytes bytes;
};

// Each case changes one thing in a good one-file package. The count sits at byte 4 and the index
// offset at byte 20, both little-endian.
TEST(ZpkTest, BadHeadersAndIndexesAreRefused) {
    TempDir dir;
    testing::WriteZpk(dir.Engine("good.zpk"), {testing::StoredMember("x", testing::ToBytes("x"))});
    const Bytes good = testing::ReadSystemFile(dir.SystemPath("good.zpk"));
    Bytes badMagic = good;
    badMagic[0] = 'X';
    Bytes zeroCount = good;
    std::memset(zeroCount.data() + 4, 0, 4);
    Bytes hugeCount = good;
    common::StoreU32LE(hugeCount.data() + 4, 0x10000000u);
    Bytes farIndex = good;
    common::StoreU32LE(farIndex.data() + 20, 0xFFFFFFF0u);
    // 20 bytes cannot hold the 24-byte header, and dropping the last byte leaves the final index
    // entry incomplete. The huge count and the far offset both point beyond the end of the file.
    const std::vector<BadHeaderCase> cases = {{"short", Bytes(good.begin(), good.begin() + 20)},
                                              {"magic", badMagic},
                                              {"zero", zeroCount},
                                              {"count", hugeCount},
                                              {"index", farIndex},
                                              {"cut", Bytes(good.begin(), good.end() - 1)}};
    for (const BadHeaderCase& c : cases) {
        dir.Write("bad.zpk", c.bytes);
        EXPECT_FALSE(LoadZpk(dir.Engine("bad.zpk"))) << c.label;
    }
}

}  // namespace
}  // namespace zubo::filesystem

namespace zubo::filesystem {
namespace {

// Loading threads read one package at once: every seek-and-read pair holds the package's lock.
TEST(ZpkTest, ThreadsReadOnePackageTogether) {
    TempDir dir;
    std::vector<testing::ZpkMember> members;
    for (int i = 0; i < 16; ++i) {
        const Bytes bytes = testing::SampleBytes(2000 + i * 100, i);
        members.push_back(i % 2 ? testing::ZlibMember("f" + std::to_string(i), bytes)
                                : testing::StoredMember("f" + std::to_string(i), bytes));
    }
    testing::WriteZpk(dir.Engine("t.zpk"), members);
    // The cfile opener reads through a file position shared by all threads, so a seek by one
    // thread between another's seek and read would return the wrong bytes.
    auto package = LoadZpk(dir.Engine("t.zpk"), "cfile");
    ASSERT_TRUE(package);
    // Threads only count mismatches here; the check itself runs on the main thread once they are
    // done.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value because the loop changes it while earlier threads are still
        // running.
        threads.emplace_back([&, t] {
            for (int n = 0; n < 100; ++n) {
                // Threads start at different files and each goes through all 16. With t = 2 and n
                // = 6 this gives 20 % 16 = 4, a stored file opened as a stream, so its reads go
                // through the package while other threads use it.
                const int i = (t * 7 + n) % 16;
                const bool stream = n % 3 == 0;
                std::shared_ptr<ZBFile> file;
                package->Open(file, "f" + std::to_string(i), stream);
                if (!file || ReadAll(*file) != testing::SampleBytes(2000 + i * 100, i)) {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        // Every thread must end before the counter is read and before the package and directory
        // they use are destroyed.
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace zubo::filesystem
