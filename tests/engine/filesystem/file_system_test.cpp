/*
 * Tests the file system as its callers use it: normalising names, looking through an ordered list
 * of loaders, writing and removing, caching, reloading roots and the list that gates zpk members.
 * Most tests fill a temporary folder with loose files or zpk packages, describe them with loader
 * descriptors and compare the text read back through Open. Where a return value says too little,
 * they look for lines in the captured log. The tests that set the process-wide zpk list do so in
 * child processes, so that the other tests never see it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/filesystem/normalize_name.h"
#include "engine/filesystem/zb_file.h"
#include "engine/filesystem/zb_file_cache.h"
#include "engine/filesystem/zb_file_system.h"
#include "engine/filesystem/zb_memory_file.h"
#include "engine/filesystem/zb_package.h"
#include "engine/filesystem/zb_real_file_opener.h"
#include "engine/filesystem/zb_registries.h"
#include "engine/filesystem/zb_real_file_opener_os.h"
#include "engine/filesystem/zpk_file_list.h"
#include "fs_test_support.h"

namespace zubo::filesystem {
namespace {

using testing::Bytes;
using testing::TempDir;

// Reads a file from its start to its end, wherever it stood, and leaves it at the end. The marker
// for a null file keeps a failed open apart from an empty file, and the final resize makes a short
// read show up as shorter text.
std::string Text(const std::shared_ptr<ZBFile>& file) {
    if (!file) {
        return "<null>";
    }
    std::string text(file->GetSize(), '\0');
    file->Seek(0, kSeekSet);
    text.resize(file->Read(text.data(), file->GetSize()));
    return text;
}

std::string OpenText(ZBFileSystem& fs, const std::string& name, bool stream = false) {
    // Open answers through this pointer, which starts null, so a name that is not found comes out
    // of Text as the null marker.
    std::shared_ptr<ZBFile> file;
    fs.Open(file, name, stream);
    return Text(file);
}

// A name and what NormalizeName should make of it. For a refused name, normalized is not looked
// at, since the output is then left unchecked.
struct NameCase {
    const char* name;
    bool valid;
    const char* normalized;
};

class NormalizeNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NormalizeNameTest, FollowsTheResourceNameRules) {
    // The starting text gives the cases with an empty result their meaning: out must really be
    // cleared, not merely left as it was.
    std::string out = "untouched";
    EXPECT_EQ(NormalizeName(GetParam().name, out), GetParam().valid) << GetParam().name;
    if (GetParam().valid) {
        EXPECT_EQ(out, GetParam().normalized);
    }
}

// In the second case b is dropped by the dots after it, and the empty and single-dot parts vanish,
// which leaves a, c and d.txt joined by backslashes. Two dots may climb back to the root, as
// a/b/../.. does, but x/../.. goes one step further and is refused. Letter case is kept.
INSTANTIATE_TEST_SUITE_P(Cases, NormalizeNameTest,
                         ::testing::Values(NameCase{"", true, ""}, NameCase{"a/b/../c//./d.txt", true, "a\\c\\d.txt"},
                                           NameCase{"//a//b/", true, "a\\b"}, NameCase{"a/.", true, "a"},
                                           NameCase{"AB.txt", true, "AB.txt"}, NameCase{"a\\b/c", true, "a\\b\\c"},
                                           NameCase{"../x", false, ""}, NameCase{"x/../..", false, ""},
                                           NameCase{"a b", false, ""}, NameCase{"c:/x", false, ""},
                                           NameCase{"a<b", false, ""}, NameCase{"a>b", false, ""},
                                           NameCase{"a\tb", false, ""}, NameCase{"a\nb", false, ""},
                                           NameCase{"a\rb", false, ""}, NameCase{"it's", false, ""},
                                           NameCase{"\"q\"", false, ""}, NameCase{"a/b/../..", true, ""}));

// Gives each test its own folder and log capture. The capture is a member, so it is in place
// before a test body builds its ZBFileSystem and catches the lines logged during construction.
class FileSystemTest : public ::testing::Test {
protected:
    // Describes one root below the temporary folder, in engine form. The last field is the depth
    // that the loader log lines report.
    ZBFileLoaderDesc Folder(const std::string& rel, const char* loader = "discrete", const char* opener = "os") {
        return ZBFileLoaderDesc{opener, loader, dir.Engine(rel), 0};
    }
    TempDir dir;
    testing::ScopedLogCapture capture;
};

TEST_F(FileSystemTest, LoadersAnswerInTheirOrder) {
    dir.Write("one/shared.txt", "one");
    dir.Write("two/shared.txt", "two");
    dir.Write("two/only.txt", "only two");
    // The name shared.txt exists in all three roots with different text, so the answer tells which
    // loader served it. The package root is given as pack, without the extension of the file
    // pack.zpk.
    testing::WriteZpk(dir.Engine("pack.zpk"), {testing::StoredMember("packed.txt", testing::ToBytes("packed")),
                                               testing::StoredMember("shared.txt", testing::ToBytes("zpk"))});
    ZBFileSystem fs(
        "", {Folder("one"), Folder("two", "discrete", "mmap"), ZBFileLoaderDesc{"sys", "zpk", dir.Engine("pack"), 0}});
    ASSERT_TRUE(fs.IsInitialised());
    EXPECT_EQ(OpenText(fs, "shared.txt"), "one");
    EXPECT_EQ(OpenText(fs, "only.txt"), "only two");
    EXPECT_EQ(OpenText(fs, "packed.txt"), "packed");
    EXPECT_EQ(OpenText(fs, "only.txt", true), "only two");
    EXPECT_EQ(OpenText(fs, "missing.txt"), "<null>");
    EXPECT_TRUE(fs.Exists("packed.txt"));
    // Lookup in the package respects letter case.
    EXPECT_FALSE(fs.Exists("Packed.txt"));
    EXPECT_EQ(fs.GetRealPath("only.txt"), dir.Engine("two/only.txt"));
    // A member of a package has no path of its own, so its real path is the package file, two
    // colons and the member name.
    EXPECT_EQ(fs.GetRealPath("packed.txt"), dir.Engine("pack.zpk") + "::packed.txt");
    EXPECT_EQ(fs.GetRealPath("nothing"), "");
    EXPECT_EQ(fs.GetLastWriteTime("nothing"), -1);
    EXPECT_GT(fs.GetLastWriteTime("only.txt"), 0);
    EXPECT_NE(fs.GetPackage(dir.Engine("pack"), ""), nullptr);
    // A folder root has no package to hand out, so the result is null.
    EXPECT_EQ(fs.GetPackage(dir.Engine("one"), ""), nullptr);
    EXPECT_TRUE(capture.log->Has(
        'L', "Succeeded to create FileLoader, opener sys, loader zpk, root " + dir.Engine("pack") + ", depth 0"));
    EXPECT_TRUE(capture.log->Has('L', "Package " + dir.Engine("pack.zpk") + " under opener sys is loaded."));
}

TEST_F(FileSystemTest, BadDescriptorsAreSkippedAndInitRunsOnce) {
    ZBFileSystem fs;
    // Neither descriptor gives a loader: one names an unknown opener, the other an unknown loader.
    // Init then returns false, yet the object can still be asked for files and finds none.
    EXPECT_FALSE(fs.Init(
        "", {ZBFileLoaderDesc{"nope", "discrete", dir.Engine(), 0}, ZBFileLoaderDesc{"os", "nope", dir.Engine(), 0}}));
    EXPECT_TRUE(capture.log->Has('W', "RealFileOpener nope not found!"));
    EXPECT_TRUE(capture.log->Has('W', "FileLoaderCreator nope not found!"));
    std::shared_ptr<ZBFile> file;
    fs.Open(file, "x", false);
    EXPECT_FALSE(file);
    EXPECT_FALSE(fs.Exists("x"));
    ZBFileSystem second("", {Folder("")});
    // A second Init returns true but adds nothing: it logs an error and the loader count stays at
    // 1.
    EXPECT_TRUE(second.Init("", {Folder("")}));
    EXPECT_TRUE(capture.log->Has('E', "ZBFileSystem has already been initialized!"));
    EXPECT_EQ(second.GetLoaders().size(), 1u);
}

TEST_F(FileSystemTest, OsTagGivesEachDescriptorItsOwnOpener) {
    ZBFileSystem fs("", {Folder("a"), Folder("b")});
    ASSERT_EQ(fs.GetLoaders().size(), 2u);
    EXPECT_NE(fs.GetLoaders()[0]->GetOpener(), fs.GetLoaders()[1]->GetOpener());
    EXPECT_EQ(fs.GetLoaders()[0]->GetOpener()->GetTag(), "cfile");
    // Each lookup of os makes a new opener, while mmap hands back the same one. Both pointers live
    // until the comparison ends, so the two openers cannot share an address by reuse.
    EXPECT_NE(FindOpener("os"), FindOpener("os"));
    EXPECT_EQ(FindOpener("mmap"), FindOpener("mmap"));
}

TEST_F(FileSystemTest, MissingIndexedRootFailsTheLoader) {
    // With a plain file in the way, no folder can exist below it. The indexed loader fails on such
    // a root, while the plain discrete one is accepted and finds nothing, so one loader remains.
    dir.Write("blocker", "a file where a folder should be");
    ZBFileSystem fs("", {Folder("blocker/sub", "indexed_discrete"), Folder("blocker/sub")});
    EXPECT_TRUE(capture.log->Has('W', "Failed to create FileLoader, opener os, loader indexed_discrete, root " +
                                          dir.Engine("blocker/sub") + ", depth 0"));
    ASSERT_EQ(fs.GetLoaders().size(), 1u);
    EXPECT_FALSE(fs.Exists("x"));
}

TEST_F(FileSystemTest, WritesAndRemovesThroughTheLoaders) {
    ZBFileSystem fs("", {Folder("w1"), Folder("w2")});
    // A write goes to the first loader alone, whereas Remove acts on both and returns how many
    // files went.
    EXPECT_TRUE(fs.WriteFile("d\\f.txt", "abc", 3));
    EXPECT_TRUE(std::filesystem::exists(dir.SystemPath("w1/d/f.txt")));
    EXPECT_FALSE(std::filesystem::exists(dir.SystemPath("w2/d/f.txt")));
    dir.Write("w2/d/f.txt", "second");
    EXPECT_EQ(fs.Remove("d\\f.txt"), 2u);
    dir.Write("w1/d/g.txt", "g");
    dir.Write("w2/d/h.txt", "h");
    // The count takes in folders too: g.txt and h.txt plus the folder d in each of the two roots
    // make 4.
    EXPECT_EQ(fs.RemoveAll("d"), 4u);
    EXPECT_FALSE(fs.Register("x"));
    EXPECT_FALSE(fs.IndexDirectory("", true));
}

TEST_F(FileSystemTest, CacheHandsOutFilesThatShareTheCachedBytes) {
    dir.Write("c/a.txt", "cached text");
    ZBFileSystem fs("", {Folder("c")});
    fs.EnableCache(true);
    std::shared_ptr<ZBFile> first;
    fs.Open(first, "a.txt", false);
    ASSERT_TRUE(first);
    std::shared_ptr<ZBFile> second;
    fs.Open(second, "a.txt", false);
    ASSERT_TRUE(second);
    // Equal buffer addresses prove that the second open was served from the cache and not read
    // again from disk.
    EXPECT_EQ(second->GetBuffer(), first->GetBuffer());
    EXPECT_EQ(second->Tell(), 0u);
    // closing the first caller's file leaves the cached copy whole for later opens
    first->Close();
    std::shared_ptr<ZBFile> third;
    fs.Open(third, "a.txt", false);
    EXPECT_EQ(Text(third), "cached text");
    EXPECT_EQ(Text(second), "cached text");
    // With the file gone from disk, Exists can still say yes because of the cached entry. After
    // the eviction it has to ask the loaders and says no.
    std::filesystem::remove(dir.SystemPath("c/a.txt"));
    EXPECT_TRUE(fs.Exists("a.txt"));
    EXPECT_TRUE(fs.EvictFromCache("a.txt"));
    EXPECT_FALSE(fs.EvictFromCache("a.txt"));
    EXPECT_FALSE(fs.Exists("a.txt"));
}

TEST_F(FileSystemTest, StreamsAreNotCached) {
    dir.Write("c/s.txt", "stream");
    ZBFileSystem fs("", {Folder("c")});
    fs.EnableCache(true);
    EXPECT_EQ(OpenText(fs, "s.txt", true), "stream");
    EXPECT_EQ(fs.GetCache()->EntryCount(), 0u);
    EXPECT_EQ(OpenText(fs, "s.txt", false), "stream");
    EXPECT_EQ(fs.GetCache()->EntryCount(), 1u);
    // OpenText has let go of its file by now, so the cache holds the last reference and the entry
    // counts as unused.
    fs.ReleaseUnusedCache();
    EXPECT_EQ(fs.GetCache()->EntryCount(), 0u);
    fs.EnableCache(false);
    EXPECT_EQ(fs.GetCache(), nullptr);
    EXPECT_FALSE(fs.EvictFromCache("s.txt"));
}

TEST_F(FileSystemTest, ReloadAndUnloadActOnMatchingRoots) {
    std::filesystem::create_directories(dir.SystemPath("r"));
    testing::WriteZpk(dir.Engine("r/pack.zpk"), {testing::StoredMember("a.txt", testing::ToBytes("v1"))});
    ZBFileSystem fs("", {ZBFileLoaderDesc{"cfile", "zpk", dir.Engine("r/pack"), 0}});
    fs.EnableCache(true);
    EXPECT_EQ(OpenText(fs, "a.txt"), "v1");
    // The package is replaced on disk behind the file system's back. ReloadRoot has to empty the
    // cache as well as read the package again, or the next open would still give v1.
    testing::WriteZpk(dir.Engine("r/pack.zpk"), {testing::StoredMember("a.txt", testing::ToBytes("v2"))});
    // The extra single-dot part in this spelling must not keep the root from matching.
    fs.ReloadRoot(dir.Engine("r/./pack"));
    EXPECT_EQ(fs.GetCache()->EntryCount(), 0u);
    EXPECT_EQ(OpenText(fs, "a.txt"), "v2");
    fs.UnloadRoot(dir.Engine("r/other"));
    EXPECT_TRUE(fs.Exists("a.txt"));
    // The cached copy goes first, so that the last Exists is answered by the loaders and shows the
    // effect of UnloadRoot.
    fs.EvictFromCache("a.txt");
    fs.UnloadRoot(dir.Engine("r/pack"));
    EXPECT_FALSE(fs.Exists("a.txt"));
}

TEST_F(FileSystemTest, PackageCacheIsSwitchedByPackagePath) {
    testing::WriteZpk(dir.Engine("pc.zpk"), {testing::StoredMember("a", testing::ToBytes("a"))});
    ZBFileSystem fs("", {ZBFileLoaderDesc{"mmap", "zpk", dir.Engine("pc"), 0}});
    // SetPackageCache takes the path of the package file with its extension, GetPackage the
    // loader's root without it.
    fs.SetPackageCache(dir.Engine("pc.zpk"), true);
    EXPECT_TRUE(fs.GetPackage(dir.Engine("pc"), "")->IsCached());
    EXPECT_TRUE(capture.log->Has('L', "Package " + dir.Engine("pc.zpk") + " under opener mmap enable cache."));
    fs.SetPackageCache(dir.Engine("pc.zpk"), false);
    EXPECT_FALSE(fs.GetPackage(dir.Engine("pc"), "")->IsCached());
}

// The list of zpk files is process-wide: each case runs in a child process of its own.
class ZpkListTest : public FileSystemTest {
protected:
    class Reader : public ZBListFileReader {
    public:
        explicit Reader(std::string text) : text(std::move(text)) {}
        // Serves the same text for whatever path is asked. Empty text stands for a list that
        // cannot be read.
        bool ReadAll(const std::string& path, std::string& out) override {
            out = text;
            return !text.empty();
        }
        std::string text;
    };
};

TEST_F(ZpkListTest, PackagesServeOnlyListedNames) {
    testing::WriteZpk(dir.Engine("l.zpk"), {testing::StoredMember("in\\list.txt", testing::ToBytes("listed")),
                                            testing::StoredMember("not_listed.txt", testing::ToBytes("hidden"))});
    dir.Write("loose/not_listed.txt", "loose");
    // In this style the child runs the test binary anew up to the death test, so the zpk list
    // starts out unset there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The list names in/list.txt with a slash and a CRLF ending, and it still matches the member
    // in\list.txt. The package does not serve not_listed.txt although it holds it, so the folder
    // behind it answers with loose. Exists is true for gone.txt because it is listed, though
    // neither root holds it. Expectations that fail in the child would not reach the parent, hence
    // the exit code.
    EXPECT_EXIT(
        {
            ZpkFileList::SetReader(std::make_shared<Reader>("0 in/list.txt\r\n1 gone.txt\n"));
            ZBFileSystem fs("list.txt", {ZBFileLoaderDesc{"cfile", "zpk", dir.Engine("l"), 0}, Folder("loose")});
            const bool ok = OpenText(fs, "in\\list.txt") == "listed" && OpenText(fs, "not_listed.txt") == "loose" &&
                            fs.Exists("gone.txt") && !fs.Exists("in\\List.txt") &&
                            capture.log->Has('L', "AllZpkFilesHash::Load list.txt OK");
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ZpkListTest, UnreadableListMeansNoGate) {
    testing::WriteZpk(dir.Engine("l.zpk"), {testing::StoredMember("a.txt", testing::ToBytes("a"))});
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The reader has to be set before the file system is built, as its constructor loads the list.
    // When that load fails, the package serves a.txt without it being listed.
    EXPECT_EXIT(
        {
            ZpkFileList::SetReader(std::make_shared<Reader>(""));
            ZBFileSystem fs("list.txt", {ZBFileLoaderDesc{"cfile", "zpk", dir.Engine("l"), 0}});
            const bool ok =
                OpenText(fs, "a.txt") == "a" && capture.log->Has('L', "AllZpkFilesHash::Load list.txt error");
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zubo::filesystem
