#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/filesystem/ccz_support.h"
#include "engine/filesystem/zb_discrete_file_loader.h"
#include "engine/filesystem/zb_file.h"
#include "engine/filesystem/zb_file_system.h"
#include "engine/filesystem/zb_indexed_discrete_file_loader.h"
#include "engine/filesystem/zb_package_loaders.h"
#include "engine/filesystem/zb_registries.h"
#include "fs_test_support.h"

namespace zubo::filesystem {
namespace {

using testing::Bytes;
using testing::TempDir;

Bytes LoadedContents(const std::shared_ptr<ZBFile>& file) {
    if (!file) {
        return testing::ToBytes("<null>");
    }
    Bytes bytes(file->GetSize());
    file->Seek(0, kSeekSet);
    bytes.resize(file->Read(bytes.data(), file->GetSize()));
    return bytes;
}

Bytes Open(ZBFileLoader& loader, const std::string& name, bool stream = false) {
    std::shared_ptr<ZBFile> file;
    loader.Open(file, name, stream);
    return LoadedContents(file);
}

TEST(PackageLoaderTest, FindsPackagesByFolderPrefixUpToItsDepth) {
    testing::ScopedLogCapture capture;
    TempDir dir;
    std::filesystem::create_directories(dir.SystemPath("R/a/b/c"));
    testing::WriteZpk(dir.Engine("R.zpk"), {testing::StoredMember("a\\b\\c.txt", testing::ToBytes("root"))});
    testing::WriteZpk(dir.Engine("R/a.zpk"), {testing::StoredMember("b\\c.txt", testing::ToBytes("a")),
                                              testing::StoredMember("b\\d.txt", testing::ToBytes("a-d"))});
    testing::WriteZpk(dir.Engine("R/a/b.zpk"), {testing::StoredMember("c.txt", testing::ToBytes("ab")),
                                                testing::StoredMember("e.txt", testing::ToBytes("ab-e"))});
    testing::WriteZpk(dir.Engine("R/a/b/c.zpk"), {testing::StoredMember("f.txt", testing::ToBytes("abc"))});
    testing::WriteZpk(dir.Engine("R/a/x.zpk.bak"), {testing::StoredMember("g.txt", testing::ToBytes("bak"))});

    ZBZpkLoader loader;
    ASSERT_TRUE(loader.Setup(FindOpener("cfile"), dir.Engine("R"), 2));
    EXPECT_NE(loader.FindPackage(""), nullptr);
    EXPECT_NE(loader.FindPackage("a"), nullptr);
    EXPECT_NE(loader.FindPackage("a\\b"), nullptr);
    // c.zpk lies three levels down, one more than the depth
    EXPECT_EQ(loader.FindPackage("a\\b\\c"), nullptr);
    EXPECT_EQ(loader.FindPackage("a\\x"), nullptr);
    EXPECT_EQ(Open(loader, "a\\b\\c.txt"), testing::ToBytes("root"));
    EXPECT_EQ(Open(loader, "a\\b\\d.txt"), testing::ToBytes("a-d"));
    EXPECT_EQ(Open(loader, "a\\b\\e.txt"), testing::ToBytes("ab-e"));
    EXPECT_EQ(Open(loader, "a\\b\\c\\f.txt"), testing::ToBytes("<null>"));
    std::string real;
    ASSERT_TRUE(loader.GetRealPath("a\\b\\e.txt", &real));
    EXPECT_EQ(real, dir.Engine("R/a/b.zpk") + "::e.txt");
    std::shared_ptr<ZBFile> file;
    loader.Open(file, "a\\b\\e.txt", true);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetName(), "a\\b\\e.txt");

    ZBZpkLoader shallow;
    shallow.Setup(FindOpener("mmap"), dir.Engine("R"), 0);
    EXPECT_EQ(shallow.FindPackage("a"), nullptr);
    EXPECT_FALSE(shallow.Exists("a\\b\\e.txt"));
    EXPECT_TRUE(shallow.Exists("a\\b\\c.txt"));

    loader.Unload();
    EXPECT_FALSE(loader.Exists("a\\b\\c.txt"));
    loader.Reload();
    EXPECT_TRUE(loader.Exists("a\\b\\c.txt"));
}

TEST(PackageLoaderTest, EmptyOrBrokenRootStillGivesALoader) {
    TempDir dir;
    dir.Write("junk.zpk", "not a package at all");
    ZBZpkLoader loader;
    EXPECT_TRUE(loader.Setup(FindOpener("cfile"), dir.Engine("junk"), 3));
    EXPECT_EQ(loader.FindPackage(""), nullptr);
    EXPECT_FALSE(loader.Exists("x"));
}

class DiscreteLoaderTest : public ::testing::Test {
protected:
    TempDir dir;
    testing::ScopedLogCapture capture;
};

TEST_F(DiscreteLoaderTest, ServesFilesUnderItsRoot) {
    dir.Write("root/sub/file.txt", "discrete");
    ZBDiscreteFileLoader loader;
    ASSERT_TRUE(loader.Setup(FindOpener("sys"), dir.Engine("root/./"), 0));
    EXPECT_EQ(loader.GetRoot(), dir.Engine("root"));
    EXPECT_EQ(Open(loader, "sub\\file.txt"), testing::ToBytes("discrete"));
    std::shared_ptr<ZBFile> stream;
    loader.Open(stream, "sub\\file.txt", true);
    ASSERT_TRUE(stream);
    EXPECT_TRUE(stream->IsStream());
    EXPECT_EQ(stream->GetName(), "sub\\file.txt");
    EXPECT_EQ(LoadedContents(stream), testing::ToBytes("discrete"));
    EXPECT_EQ(Open(loader, ""), testing::ToBytes("<null>"));
    std::string real;
    EXPECT_TRUE(loader.GetRealPath("sub\\file.txt", &real));
    EXPECT_EQ(real, dir.Engine("root/sub/file.txt"));
    EXPECT_FALSE(loader.GetRealPath("sub\\none.txt", &real));
    loader.Unload();
    EXPECT_FALSE(loader.Exists("sub\\file.txt"));
    EXPECT_EQ(loader.GetLastWriteTime("sub\\file.txt"), 0);
    loader.Reload();
    EXPECT_TRUE(loader.Exists("sub\\file.txt"));
}

TEST_F(DiscreteLoaderTest, CreatesAMissingRootAndReportsOneItCannotHave) {
    ZBDiscreteFileLoader made;
    ASSERT_TRUE(made.Setup(FindOpener("cfile"), dir.Engine("new/deep"), 0));
    EXPECT_TRUE(std::filesystem::is_directory(dir.SystemPath("new/deep")));
    dir.Write("blocker", "x");
    ZBDiscreteFileLoader blocked;
    EXPECT_TRUE(blocked.Setup(FindOpener("cfile"), dir.Engine("blocker/sub"), 0));
    EXPECT_TRUE(capture.log->Has('L', "ZBDiscreteFileLoader opener cfile, root " + dir.Engine("blocker/sub") +
                                          " is not existence or directory."));
    EXPECT_FALSE(blocked.Exists("x"));
    EXPECT_FALSE(blocked.WriteFile("x", "x", 1));
}

TEST_F(DiscreteLoaderTest, IndexedLoaderAnswersOnlyForKnownNames) {
    dir.Write("docs/a.txt", "a");
    dir.Write("docs/save/s1.dat", "s1");
    dir.Write("docs/save/deep/s2.dat", "s2");
    dir.Write("docs/saved.txt", "other");
    ZBIndexedDiscreteFileLoader loader;
    ASSERT_TRUE(loader.Setup(FindOpener("cfile"), dir.Engine("docs"), 0));
    EXPECT_FALSE(loader.Exists("a.txt"));
    EXPECT_EQ(Open(loader, "a.txt"), testing::ToBytes("<null>"));
    EXPECT_TRUE(loader.Register("a.txt"));
    EXPECT_TRUE(loader.Register("a.txt"));
    EXPECT_FALSE(loader.Register("missing.txt"));
    EXPECT_TRUE(loader.Exists("a.txt"));
    EXPECT_TRUE(loader.IndexDirectory("save", true));
    EXPECT_FALSE(loader.IndexDirectory("nothing", true));
    // names of an indexed folder are names under the root, like every other name
    EXPECT_TRUE(loader.Exists("save\\s1.dat"));
    EXPECT_TRUE(loader.Exists("save\\deep\\s2.dat"));
    EXPECT_FALSE(loader.Exists("s1.dat"));
    EXPECT_TRUE(loader.Unregister("save\\s1.dat"));
    EXPECT_FALSE(loader.Unregister("save\\s1.dat"));

    // a file removed behind the engine's back leaves the index on the first failed lookup
    std::filesystem::remove(dir.SystemPath("docs/a.txt"));
    EXPECT_EQ(Open(loader, "a.txt"), testing::ToBytes("<null>"));
    dir.Write("docs/a.txt", "back");
    EXPECT_FALSE(loader.Exists("a.txt"));

    ASSERT_TRUE(loader.WriteFile("save\\w.dat", "w", 1));
    EXPECT_TRUE(loader.Exists("save\\w.dat"));
    ASSERT_TRUE(loader.Register("saved.txt"));
    ASSERT_TRUE(loader.Register("save\\s1.dat"));
    // removal by path: save\... goes, saved.txt (same first letters) stays
    EXPECT_EQ(loader.RemoveAll("save"), 5u);
    EXPECT_FALSE(loader.Exists("save\\w.dat"));
    EXPECT_FALSE(loader.Exists("save\\s1.dat"));
    EXPECT_TRUE(loader.Exists("saved.txt"));
    EXPECT_TRUE(loader.Remove("saved.txt"));
    EXPECT_FALSE(loader.Exists("saved.txt"));
    EXPECT_TRUE(loader.IndexDirectory("", false));
    EXPECT_TRUE(loader.Exists("a.txt"));
    loader.Reload();
    EXPECT_FALSE(loader.Exists("a.txt"));
}

TEST_F(DiscreteLoaderTest, IndexedLoaderWithoutRootRefusesEverything) {
    dir.Write("blocker", "x");
    ZBIndexedDiscreteFileLoader loader;
    EXPECT_FALSE(loader.Setup(FindOpener("cfile"), dir.Engine("blocker/sub"), 0));
    EXPECT_TRUE(capture.log->Has('L', "ZBIndexedDiscreteFileLoader opener cfile, root " + dir.Engine("blocker/sub") +
                                          " does not exist or is not a directory."));
}

class CczTest : public DiscreteLoaderTest {
protected:
    void SetUp() override {
        const uint32_t key[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
        ZBFileSystem::SetCczDecryptKey(key);
        dir.Write("ui/plain.ccz", testing::Fixture("plain.ccz"));
        dir.Write("ui/cipher.ccz", testing::Fixture("cipher.ccz"));
        dir.Write("ui/small.ccz", testing::Fixture("small.ccz"));
        loader.Setup(FindOpener("cfile"), dir.Engine("ui"), 0);
    }
    ZBDiscreteFileLoader loader;
};

TEST_F(CczTest, PlainAndCipheredContainersUnpack) {
    const Bytes original = testing::Fixture("original.bin");
    for (const bool stream : {false, true}) {
        EXPECT_EQ(Open(loader, "plain.ccz", stream), original);
        EXPECT_EQ(Open(loader, "cipher.ccz", stream), original);
    }
    EXPECT_EQ(Open(loader, "small.ccz"), testing::ToBytes("0123456789abcdefghijklmnopqrstuvw"));
    std::shared_ptr<ZBFile> file;
    loader.Open(file, "cipher.ccz", true);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetName(), "cipher.ccz");
    EXPECT_FALSE(file->IsStream());
}

TEST_F(CczTest, BadChecksumOrDataYieldsNullAndOtherHeadersPassUnchanged) {
    Bytes cipher = testing::Fixture("cipher.ccz");
    cipher[20] ^= 1;
    dir.Write("ui/badsum.ccz", cipher);
    Bytes plain = testing::Fixture("plain.ccz");
    plain[40] ^= 0xFF;
    dir.Write("ui/baddata.ccz", plain);
    Bytes version = testing::Fixture("plain.ccz");
    version[7] = 3;
    dir.Write("ui/version.ccz", version);
    dir.Write("ui/tiny.ccz", "CCZ!");
    EXPECT_EQ(Open(loader, "badsum.ccz"), testing::ToBytes("<null>"));
    EXPECT_EQ(Open(loader, "baddata.ccz"), testing::ToBytes("<null>"));
    EXPECT_EQ(Open(loader, "version.ccz"), version);
    EXPECT_EQ(Open(loader, "tiny.ccz"), testing::ToBytes("CCZ!"));
}

TEST_F(CczTest, LargeLengthWarnsAndAnImpossibleOneIsRefused) {
    Bytes big(0x1000000, 'z');
    Bytes packed = testing::ZlibCompress(big);
    Bytes file = testing::ToBytes("CCZ!");
    for (const uint8_t b : {0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0}) {
        file.push_back(b);
    }
    file.insert(file.end(), packed.begin(), packed.end());
    dir.Write("ui/big.ccz", file);
    EXPECT_EQ(Open(loader, "big.ccz").size(), 0x1000000u);
    EXPECT_TRUE(
        capture.log->Has('W', "ZBDiscreteFileLoader file big.ccz, uncompressed_length 16777216 may be too large?"));
    Bytes lie = testing::Fixture("plain.ccz");
    lie[12] = 0x7F;
    dir.Write("ui/lie.ccz", lie);
    EXPECT_EQ(Open(loader, "lie.ccz"), testing::ToBytes("<null>"));
}

TEST(CczOffTest, ContainersAreHandedOutPackedWhileNoKeyWasSet) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    dir.Write("ui/plain.ccz", testing::Fixture("plain.ccz"));
    EXPECT_EXIT(
        {
            ZBDiscreteFileLoader loader;
            loader.Setup(FindOpener("cfile"), dir.Engine("ui"), 0);
            std::exit(!CczSupport::IsEnabled() && Open(loader, "plain.ccz") == testing::Fixture("plain.ccz") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zubo::filesystem
