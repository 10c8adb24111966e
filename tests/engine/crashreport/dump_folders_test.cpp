#include "engine/crashreport/dump_folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_path.h"

namespace zubo::crashreport {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(std::vector<std::string> paths, const fs::path& folder) {
    for (std::string& path : paths) {
        path = fs::path(path).lexically_relative(folder).string();
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

TEST(DumpFoldersTest, ListingsWalkSubFoldersAndTellArchivesByTheirName) {
    const testing::ScratchFolder scratch("dump-folders");
    const fs::path folder = scratch.Path();
    fs::create_directories(folder / "sub" / "deeper");
    for (const char* file : {"mymaindump.dmp", "a_crash.zip.tmp", "SCRIPT_ERROR_1_crash.zip", "sub/pytrace.log",
                             "sub/deeper/OTHER_2_crash.zip", "sub/deeper/x_CRASH.ZIP"}) {
        std::ofstream(folder / file) << "x";
    }
    std::vector<std::string> leftovers;
    listLeftoverFiles(folder.string(), leftovers);
    EXPECT_EQ(Names(leftovers, folder),
              (std::vector<std::string>{"mymaindump.dmp", "sub/deeper/x_CRASH.ZIP", "sub/pytrace.log"}));
    std::vector<std::string> archives;
    listCrashArchives(folder.string(), archives);
    EXPECT_EQ(Names(archives, folder), (std::vector<std::string>{"SCRIPT_ERROR_1_crash.zip", "a_crash.zip.tmp",
                                                                 "sub/deeper/OTHER_2_crash.zip"}));
    std::vector<std::string> none;
    listCrashArchives((folder / "missing").string(), none);
    EXPECT_TRUE(none.empty());
}

TEST(DumpFoldersTest, TheProjectNamesTheLastLevel) {
    const struct {
        const char* project;
        const char* folder;
    } cases[] = {{"", "unkown"}, {"unkown", "unkown"}, {"t62", "t62"}, {"..", "unkown"}, {"a/../..", "unkown"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ProjectFolderName(c.project), c.folder) << c.project;
    }
    EXPECT_EQ(CrashDumpFolderOf("/data", "t62"), "/data/Pluvex/CrashDump/t62");
    EXPECT_EQ(FullDumpFolderOf("/data", ""), "/data/Pluvex/FullCrashDump/unkown");
    EXPECT_EQ(CrashDumpFolderOf("", "t62"), "");
}

TEST(DumpFoldersTest, FoldersAreMadeLevelByLevelForTheOwnerAlone) {
    const testing::ScratchFolder scratch("dump-folders");
    const fs::path path = scratch.Path() / "a" / "b" / "c";
    EXPECT_TRUE(MakeFolders(path.c_str()));
    EXPECT_TRUE(MakeFolders(path.c_str())) << "an existing folder counts as made";
    struct stat info {};
    ASSERT_EQ(stat((scratch.Path() / "a").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_FALSE(MakeFolders((std::string("/") + std::string(5000, 'x')).c_str()));
}

// Runs with the process's environment changed, then puts it back.
TEST(DumpFoldersTest, LocalDataFollowsTheXdgRules) {
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const std::string data = savedData != nullptr ? savedData : "";
    const char* savedHome = std::getenv("HOME");
    const std::string home = savedHome != nullptr ? savedHome : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/srv/data/", 1);
    EXPECT_EQ(LocalAppDataFolder(), "/srv/data");
    setenv("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ(LocalAppDataFolder(), "/home/player/.local/share") << "a relative folder is ignored";
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(LocalAppDataFolder(), "/home/player/.local/share");
    unsetenv("HOME");
    EXPECT_EQ(LocalAppDataFolder(), "");
    savedHome != nullptr ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
    savedData != nullptr ? setenv("XDG_DATA_HOME", data.c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace zubo::crashreport
