/*
 * Drives the building of the game's file systems from XML text against real files in a temporary
 * folder, then checks the result through the process-wide facades and the manager. A typical test
 * writes its files, calls the fixture's Build, and then queries FileSystem::Res(),
 * FileSystem::Script() or FileSystemMgr::Instance(). Because those outlive a test, each fixture
 * test that looks something up builds its own configuration first. Path shortening and the
 * resource root are checked as plain text operations, without the fixture.
 */
#include "engine/game/game_file_systems.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/recording_log.h"
#include "engine/filesystem/zb_discrete_file_loader.h"
#include "engine/filesystem/zb_file_loader.h"
#include "engine/filesystem/zb_file_system.h"
#include "engine/game/file_system.h"
#include "engine/game/file_system_mgr.h"
#include "engine/game/i_file.h"
#include "engine/game/interface_mgr.h"
#include "engine/game/res_file_system.h"
#include "engine/game/res_list_file_reader.h"
#include "engine/utils/default_engine_config.h"
#include "engine/utils/log_front.h"
#include "engine/utils/xml_doc_handle.h"

namespace zubo::game {
namespace {

using LevelledText = zubo::testing::RecordingLog::LevelledText;
using zubo::testing::EngineWideLog;

// A work folder of its own, removed afterwards; paths in engine form.
class GameFileSystemsTest : public ::testing::Test {
protected:
    GameFileSystemsTest() {
        // mkdtemp writes the generated name over the six X's, so the pattern has to be a writable
        // array and not a string literal.
        char pattern[] = "/tmp/zubo_fs_XXXXXX";
        system = mkdtemp(pattern);
        folders.work = Engine(system);
        folders.app = Engine(system + "/app");
    }
    ~GameFileSystemsTest() override {
        // With an error code the removal reports failure instead of throwing; an exception leaving
        // a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(system, ignored);
    }

    // Swaps separators and nothing else: "/tmp/a/app" becomes "\tmp\a\app". The member system
    // keeps the forward slashes, since the standard library calls need them here, while folders
    // holds the swapped form.
    static std::string Engine(std::string path) {
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }

    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be read at once. No line end is added, which keeps file sizes equal to the text's
    // length.
    void Write(const std::string& relative, const std::string& text) {
        std::filesystem::path path = system + "/" + relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // Hands back the script root that the builder chose; scriptRoot is the one known beforehand.
    // The file systems themselves are reached through the facades and the manager.
    std::string Build(const std::string& xml, const std::string& scriptRoot = "") {
        config.LoadBuffer(xml.data(), xml.size());
        return GameFileSystems::Build(config, folders, scriptRoot);
    }

    bool Logged(const LevelledText& line) const { return log.Has(line.first, line.second); }

    EngineWideLog log;
    std::string system;
    GameFileSystems::Folders folders;
    utils::XmlDocHandle config;
};

TEST_F(GameFileSystemsTest, TheBuiltInConfigurationMakesElevenResAndThreeScriptLoaders) {
    std::string root = Build(std::string(utils::kDefaultEngineConfig, utils::kDefaultEngineConfigLength));
    EXPECT_EQ(FileSystem::Res().Get()->GetLoaders().size(), 11u);
    EXPECT_EQ(FileSystem::Script().Get()->GetLoaders().size(), 3u);
    // No script loader has an init.py: the root is "script".
    EXPECT_EQ(root, "script");
    // Nothing in the test creates this folder, so it must come from the build.
    EXPECT_TRUE(std::filesystem::is_directory(system + "/Documents/res"));
    // The roots in document order, with the placeholders replaced.
    ResFileSystem res(FileSystem::Res());
    EXPECT_EQ(res.GetLoaderRoot(0), folders.work + "\\Documents\\res");
    EXPECT_EQ(res.GetLoaderRoot(2), folders.work + "\\res");
    EXPECT_EQ(res.GetLoaderRoot(10), folders.work + "\\res8");
    // Index 10 is the last of the eleven loaders; one past the end gives an empty string.
    EXPECT_EQ(res.GetLoaderRoot(11), "");
    EXPECT_EQ(FileSystemMgr::Instance().Find("res"), FileSystem::Res().Get());
    EXPECT_EQ(FileSystemMgr::Instance().Find("script"), FileSystem::Script().Get());
}

// Both scripts_b and scripts_c hold an init.py, so document order decides. The folder scripts_a is
// never created, and a loader on it is passed over. The root comes back with forward slashes
// although the folders went in with backslashes.
TEST_F(GameFileSystemsTest, TheFirstScriptLoaderWithAnInitPyGivesTheScriptRoot) {
    Write("scripts_b/init.py", "print 1\n");
    Write("scripts_c/init.py", "print 2\n");
    std::string root = Build(
        "<lmq3d><filesystems>"
        "<filesystem name='res'><loader root='%WORK_DIR%\\res'/></filesystem>"
        "<filesystem name='script'><loader root='%WORK_DIR%\\scripts_a'/><loader root='%WORK_DIR%\\scripts_b'/>"
        "<loader root='%WORK_DIR%\\scripts_c'/></filesystem>"
        "</filesystems></lmq3d>");
    EXPECT_EQ(root, system + "/scripts_b");
    EXPECT_TRUE(FileSystem::Script().Exists("init.py"));
}

// The loader without a root looks in the empty work folder and finds no init.py, so the root
// passed in wins over the "script" fallback.
TEST_F(GameFileSystemsTest, AScriptRootKnownBeforeStaysWhenNoLoaderHasAnInitPy) {
    EXPECT_EQ(
        Build("<lmq3d><filesystems><filesystem name='script'><loader/></filesystem></filesystems></lmq3d>", "known"),
        "known");
}

TEST_F(GameFileSystemsTest, AThirdFileSystemIsReachableOnlyThroughTheManager) {
    Write("packroot/x.txt", "in the pack");
    Build(
        "<lmq3d><filesystems>"
        "<filesystem name='res'><loader root='%WORK_DIR%\\res'/></filesystem>"
        "<filesystem name='pack'><loader root='%WORK_DIR%\\packroot'/></filesystem>"
        "</filesystems></lmq3d>");
    FileSystemMgr& manager = FileSystemMgr::Instance();
    EXPECT_TRUE(manager.Exists("pack", "x.txt"));
    EXPECT_FALSE(manager.Exists("nothere", "x.txt"));
    EXPECT_FALSE(FileSystem::Res().Exists("x.txt"));
    IFile* file = manager.Open("pack", "x.txt", false);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 11u);
    // A file obtained from Open is given back by the caller with Release.
    file->Release();
}

// A bare loader element gives a discrete loader on the work folder with depth 0. The documents
// folder follows from the work folder, as the fixture sets only work and app.
TEST_F(GameFileSystemsTest, LoaderAttributesDefaultAndPlaceholdersAreReplaced) {
    Build(
        "<lmq3d><filesystems><filesystem name='plain'><loader/>"
        "<loader root='%DOC_DIR%\\save'/><loader root='%APP_DIR%'/></filesystem></filesystems></lmq3d>");
    auto plain = FileSystemMgr::Instance().Find("plain");
    ASSERT_TRUE(plain);
    const auto& loaders = plain->GetLoaders();
    ASSERT_EQ(loaders.size(), 3u);
    EXPECT_NE(dynamic_cast<filesystem::ZBDiscreteFileLoader*>(loaders[0].get()), nullptr);
    EXPECT_EQ(loaders[0]->GetRoot(), folders.work);
    EXPECT_EQ(loaders[0]->GetDepth(), 0);
    EXPECT_EQ(loaders[1]->GetRoot(), folders.work + "\\Documents\\save");
    EXPECT_EQ(loaders[2]->GetRoot(), folders.app);
}

// With no script file system the root stays as passed in, here empty, and does not fall back to
// "script". The facades must still answer, with false and null, even if an earlier test in the
// same process had filled them.
TEST_F(GameFileSystemsTest, WithoutFileSystemsBothChecksAreLogged) {
    EXPECT_EQ(Build("<lmq3d/>"), "");
    EXPECT_TRUE(Logged({common::kLogLevelError, "[ERROR] Res FileSystem is not initialized!"}));
    EXPECT_TRUE(Logged({common::kLogLevelError, "[ERROR] Script FileSystem is not initialized!"}));
    EXPECT_FALSE(FileSystem::Res().Exists("anything"));
    EXPECT_EQ(FileSystem::Res().Open("anything", false), nullptr);
}

TEST_F(GameFileSystemsTest, TheFacadeNormalisesNamesAndFilesSeekFromTheStartForUnknownOrigins) {
    Write("res/sub/x.txt", "abcdef");
    Build(
        "<lmq3d><filesystems><filesystem name='res'><loader root='%WORK_DIR%\\res'/></filesystem>"
        "</filesystems></lmq3d>");
    FileSystem& res = FileSystem::Res();
    // The "." is dropped and "y/.." cancels out in the text, so the lookup succeeds although no
    // folder y exists.
    EXPECT_TRUE(res.Exists("sub/./y/../x.txt"));
    EXPECT_FALSE(res.Exists("sub/x y.txt"));
    std::string normalized;
    res.NormalizePath(normalized, "sub//x.txt");
    EXPECT_EQ(normalized, "sub\\x.txt");
    res.NormalizePath(normalized, "a b");
    EXPECT_EQ(normalized, "a b");

    IFile* file = res.Open("sub\\x.txt", false);
    ASSERT_NE(file, nullptr);
    char bytes[3] = {};
    EXPECT_EQ(file->Read(bytes, 3), 3u);
    // Origin 7 is no known origin. After reading 3 bytes, an offset of 1 leads to position 1, not
    // 4, so it counted from the start.
    EXPECT_EQ(file->Seek(1, 7), 0);
    EXPECT_EQ(file->Tell(), 1u);
    // Origin 2 counts from the end: 6 bytes less 1 is position 5.
    EXPECT_EQ(file->Seek(-1, 2), 0);
    EXPECT_EQ(file->Tell(), 5u);
    file->Release();

    ResFileSystem facade(res);
    std::string real;
    facade.GetRealPath(real, "sub/x.txt");
    EXPECT_EQ(real, system + "/res/sub/x.txt");
    // Since -1 marks a missing file, any value from 0 up means the file was found.
    EXPECT_GE(res.GetLastWriteTime("sub/x.txt"), 0);
    EXPECT_EQ(res.GetLastWriteTime("missing"), -1);
}

TEST_F(GameFileSystemsTest, TheListFileIsReadThroughTheResourceFileSystem) {
    Write("res/all_zpk.txt", "0 a/b.txt\n");
    Build(
        "<lmq3d><filesystems><filesystem name='res'><loader root='%WORK_DIR%\\res'/></filesystem>"
        "</filesystems></lmq3d>");
    ResFileSystem res(FileSystem::Res());
    ResListFileReader reader(res);
    std::string text;
    EXPECT_TRUE(reader.ReadAll("all_zpk.txt", text));
    EXPECT_EQ(text, "0 a/b.txt\n");
    EXPECT_FALSE(reader.ReadAll("missing.txt", text));
}

struct ShortenCase {
    const char* path;
    const char* handedOn;
};

class ShortenPackagePathTest : public ::testing::TestWithParam<ShortenCase> {};

// Only a dot after the last separator starts an extension: "a\bc.zpk" loses ".zpk", while "a.b\c"
// stays whole because its dot belongs to a folder name. A lone dot at the end goes too.
TEST_P(ShortenPackagePathTest, APathWithAnExtensionStandsForItsFolder) {
    EXPECT_EQ(FileSystem::ShortenPackagePath(GetParam().path), GetParam().handedOn);
}

INSTANTIATE_TEST_SUITE_P(Table, ShortenPackagePathTest,
                         ::testing::Values(ShortenCase{"a\\bc.zpk", "a\\bc"}, ShortenCase{"a/bc.zpk", "a/bc"},
                                           ShortenCase{"a.b\\c", "a.b\\c"}, ShortenCase{"res", "res"},
                                           ShortenCase{"x.", "x"}));

// No res.zpk exists on disk; the path is shortened to the work folder's "\res", which is the
// loader's root. The order matters: late.txt is written after the build and the package reload, so
// it stays unseen until RefreshLoaders runs.
TEST_F(GameFileSystemsTest, RefreshLoadersReloadsTheLoaderOfTheFolderAPackagePathNames) {
    Build(
        "<lmq3d><filesystems><filesystem name='res'><loader root='%WORK_DIR%\\res'/></filesystem>"
        "</filesystems></lmq3d>");
    FileSystem& res = FileSystem::Res();
    res.ReloadPackages((folders.work + "\\res.zpk").c_str());
    Write("res/late.txt", "x");
    EXPECT_FALSE(res.Exists("late.txt"));
    res.RefreshLoaders((folders.work + "\\res.zpk").c_str());
    EXPECT_TRUE(res.Exists("late.txt"));
}

// The casts compare addresses as the registered interface type, since a base part may lie at
// another address than the whole object.
TEST_F(GameFileSystemsTest, PublishingRegistersTheThreeFileSystemInterfaces) {
    InterfaceMgr registry;
    GameFileSystems::Publish(registry);
    EXPECT_EQ(registry.GetInterface("IFileSystemMgr"), static_cast<IFileSystemMgr*>(&FileSystemMgr::Instance()));
    EXPECT_EQ(registry.GetInterface("IFileSystem_1.8"), static_cast<IFileSystem*>(&FileSystem::Res()));
    EXPECT_EQ(registry.GetInterface("IScriptFileSystem_1.3"), static_cast<IFileSystem*>(&FileSystem::Script()));
}

// Uses a file system of its own with no loaders, so the paths need not exist on disk.
TEST(ResFileSystemTest, TheResourceRootIsMadeAbsoluteAndRelativePathsJoinIt) {
    EngineWideLog log;
    FileSystem fileSystem;
    ResFileSystem res(fileSystem);
    EXPECT_STREQ(res.GetResourceRoot(), "res");
    res.SetResourceRoot("/data/game/./res");
    EXPECT_STREQ(res.GetResourceRoot(), "\\data\\game\\res");
    EXPECT_EQ(log.Lines().back().level, common::kLogLevelDeprecation);
    EXPECT_TRUE(log.Lines().back().text.ends_with("FileSystem::SetSearchRoot is deprecated!"))
        << log.Lines().back().text;
    std::string out;
    res.MakeAbsolute(out, "a\\b.txt");
    EXPECT_EQ(out, "\\data\\game\\res\\a\\b.txt");
    // A path that is already absolute passes through untouched, slashes included.
    res.MakeAbsolute(out, "/etc/x");
    EXPECT_EQ(out, "/etc/x");
    // The preset value shows that a path outside the resource root leaves the output unwritten.
    out = "kept";
    res.MakeFullPath(out, "/elsewhere/x");
    EXPECT_EQ(out, "kept");
    // The ".." is resolved before the path is held against the root, so this detour still counts
    // as inside.
    res.MakeFullPath(out, "/data/game/res/../res/x");
    EXPECT_EQ(out, "\\data\\game\\res\\x");
    EXPECT_TRUE(res.IsRootLengthReached("/data/game/res/x"));
    EXPECT_TRUE(res.IsRelativePath("a\\b"));
    EXPECT_FALSE(res.IsRelativePath("/a"));
}

}  // namespace
}  // namespace zubo::game
