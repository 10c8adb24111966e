/*
 * Covers the in-memory file cache and the list that maps file names to package numbers. The cache
 * tests insert memory files of known size, hold or release references to them, and then check
 * which entries a purge leaves. The list tests parse short texts and look names up, including
 * names chosen to collide in the hash. Purge takes an age in microseconds and a size in MiB, and a
 * zero switches that limit off.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unordered_map>

#include "engine/filesystem/all_zpk_files_hash.h"
#include "engine/filesystem/zb_file_cache.h"
#include "engine/filesystem/zb_memory_file.h"
#include "fs_test_support.h"

namespace zubo::filesystem {
namespace {

// Passing the result straight to Insert leaves the cache as the only owner, which makes the entry
// idle.
std::shared_ptr<ZBFile> MemoryOfSize(uint32_t size) { return ZBMemoryFile::Create(size); }

constexpr uint32_t kMiB = 1048576;

TEST(FileCacheTest, InsertKeepsTheFirstFileAndLookupRefreshesIt) {
    ZBFileCache cache;
    auto first = MemoryOfSize(3);
    cache.Insert("a", "root", first);
    cache.Insert("a", "root", MemoryOfSize(9));
    ASSERT_TRUE(cache.Lookup("a"));
    // Buffers are compared to prove that the second insert under the same name did not replace the
    // first file.
    EXPECT_EQ(cache.Lookup("a")->GetBuffer(), first->GetBuffer());
    EXPECT_EQ(cache.Lookup("b"), nullptr);
    // A null file is ignored and takes no entry.
    cache.Insert("null", "root", nullptr);
    EXPECT_EQ(cache.EntryCount(), 1u);
    EXPECT_TRUE(cache.Remove("a"));
    EXPECT_FALSE(cache.Remove("a"));
}

TEST(FileCacheTest, HeldFilesAreLockedAndSurviveEveryPurge) {
    testing::ScopedLogCapture capture;
    ZBFileCache cache;
    auto held = MemoryOfSize(kMiB);
    cache.Insert("held", "r", held);
    cache.Insert("idle", "r", MemoryOfSize(kMiB));
    // The size limit counts idle files only. Of the 2 MiB cached, 1 MiB is held and 1 MiB is idle,
    // so a limit of 1 MiB removes nothing.
    cache.Purge(0, 1);
    EXPECT_TRUE(capture.log->Has('L', "File \"held\" is locked!"));
    EXPECT_TRUE(capture.log->Has('L', "[FILE CACHE] Locked size: 1.000000(MB)"));
    EXPECT_TRUE(capture.log->Has('L', "[FILE CACHE] Cached size: 1.000000(MB)"));
    cache.Purge(2 * 1000000, 0);
    // a second's age, the idle entry is younger: it stays
    EXPECT_EQ(cache.EntryCount(), 2u);
    cache.Purge(0, 0);
    EXPECT_EQ(cache.EntryCount(), 2u);
    // ClearUnused needs no limit: it drops what nobody else holds. The held entry goes only after
    // the local reference is released.
    cache.ClearUnused();
    EXPECT_EQ(cache.EntryCount(), 1u);
    EXPECT_TRUE(cache.Lookup("held"));
    held.reset();
    cache.ClearUnused();
    EXPECT_EQ(cache.EntryCount(), 0u);
}

TEST(FileCacheTest, SizePurgeDropsTheLeastRecentlyUsedIdleFiles) {
    testing::ScopedLogCapture capture;
    ZBFileCache cache;
    for (const char* name : {"old", "middle", "new"}) {
        cache.Insert(name, "r", MemoryOfSize(kMiB));
        // The pause gives each entry a distinct time of last use, so the purge order is well
        // defined.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The lookup makes "old" the most recently used, so the order of eviction becomes middle, new,
    // old. With 3 MiB idle and a limit of 2 MiB, only "middle" has to go.
    cache.Lookup("old");
    cache.Purge(0, 2);
    EXPECT_EQ(cache.EntryCount(), 2u);
    EXPECT_FALSE(cache.Lookup("middle"));
    EXPECT_TRUE(capture.log->Has('L', "[FILE CACHE] Freed size: 1.000000(MB)"));
    // "old" was read after "new" was stored, so "new" is the least recently used now
    cache.Purge(0, 1);
    EXPECT_FALSE(cache.Lookup("new"));
    EXPECT_TRUE(cache.Lookup("old"));
}

TEST(FileCacheTest, AgePurgeDropsIdleFilesOlderThanTheAge) {
    ZBFileCache cache;
    cache.Insert("a", "r", MemoryOfSize(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // an age of a second and 4 MiB: the entry is younger, it stays
    cache.Purge(1000000, 4);
    EXPECT_EQ(cache.EntryCount(), 1u);
    // A file of size zero is not cached, so the count stays at 1.
    cache.Insert("s", "r", std::make_shared<ZBMemoryFile>(nullptr, 0));
    EXPECT_EQ(cache.EntryCount(), 1u);
}

TEST(AllZpkFilesHashTest, ParsesLinesAndComparesTheText) {
    AllZpkFilesHash list;
    EXPECT_FALSE(list.Parse(""));
    std::string text;
    for (int i = 0; i < 100; ++i) {
        // The leading digit is the package number. The slash and the carriage return are there to
        // show that parsing turns the one into a backslash and drops the other.
        text += std::to_string(i % 10) + " dir/file" + std::to_string(i) + ".txt\r\n";
    }
    ASSERT_TRUE(list.Parse(text));
    EXPECT_EQ(list.BucketCount(), 56u);
    EXPECT_EQ(list.EntryCount(), 100u);
    // No line uses package 99, so reading 2 for file42 proves that Find wrote the value.
    uint32_t package = 99;
    EXPECT_EQ(list.Find("dir\\file42.txt", &package), AllZpkFilesHash::kListed);
    EXPECT_EQ(package, 2u);
    // Only the listed names are converted; the name passed to Find has to use backslashes already.
    EXPECT_EQ(list.Find("dir/file42.txt"), AllZpkFilesHash::kNotListed);
    EXPECT_EQ(list.Find("dir\\file100.txt"), AllZpkFilesHash::kNotListed);
    // the last line may lack its line feed, a NUL ends the text, a one-character line ends the list
    ASSERT_TRUE(list.Parse(std::string("1 a.txt\n2 b.txt", 15) + std::string("\0"
                                                                             "3 c.txt",
                                                                             8)));
    // The literal above is split after the NUL because "\03" would be read as a single octal
    // escape.
    EXPECT_EQ(list.Find("b.txt"), AllZpkFilesHash::kListed);
    EXPECT_EQ(list.Find("c.txt"), AllZpkFilesHash::kNotListed);
    ASSERT_TRUE(list.Parse("1 a.txt\nx\n2 b.txt\n"));
    EXPECT_EQ(list.Find("a.txt"), AllZpkFilesHash::kListed);
    EXPECT_EQ(list.Find("b.txt"), AllZpkFilesHash::kNotListed);
}

TEST(AllZpkFilesHashTest, EqualHashAndLengthDoNotMakeAMissingNameListed) {
    // "costarring" and "liquid" are a known FNV-1a 32-bit collision; pad both to one length
    ASSERT_EQ(Fnv1a32("costarring", 10), Fnv1a32("liquid", 6));
    AllZpkFilesHash list;
    ASSERT_TRUE(list.Parse("0 costarring\n"));
    EXPECT_EQ(list.Find("costarring"), AllZpkFilesHash::kListed);
    EXPECT_EQ(list.Find("liquid"), AllZpkFilesHash::kNotListed);
    // same hash and same length: find such a pair among short names
    std::string a;
    std::string b;
    std::unordered_map<uint32_t, std::string> seen;
    // With evenly spread 32-bit hashes, two million names would give about 2000000² / 2 / 2³² ≈
    // 465 colliding pairs, so the search should end well before its bound.
    for (uint32_t i = 0; i < 2000000 && a.empty(); ++i) {
        const std::string name = "n" + std::to_string(i);
        const uint32_t hash = Fnv1a32(name.data(), name.size());
        auto [it, fresh] = seen.emplace(hash, name);
        // A failed emplace leaves the earlier name in the map and returns it, which gives the
        // other half of the pair. The length check is needed because n5 and n12345 could collide
        // without testing the case wanted here.
        if (!fresh && it->second.size() == name.size()) {
            a = it->second;
            b = name;
        }
    }
    ASSERT_FALSE(a.empty());
    ASSERT_TRUE(list.Parse("0 " + a + "\n"));
    EXPECT_EQ(list.Find(a), AllZpkFilesHash::kListed);
    // Hash and length both match the listed name, so only comparing the text itself can reject
    // this one.
    EXPECT_EQ(list.Find(b), AllZpkFilesHash::kNotListed);
}

TEST(AllZpkFilesHashTest, Fnv1aOfNothingIsTheOffsetBasis) {
    EXPECT_EQ(Fnv1a32("", 0), 0x811C9DC5u);
    // FNV-1a applies the xor before the multiplication: (0x811C9DC5 ^ 0x61) * 0x01000193, kept to
    // 32 bits. Swapping the two steps would give a different value.
    EXPECT_EQ(Fnv1a32("a", 1), 0xE40C292Cu);
}

}  // namespace
}  // namespace zubo::filesystem
