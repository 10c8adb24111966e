// The installed application's folder from the registry's key store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/qllib/qllib.h"
#include "tests/engine/qllib/ql_folders.h"

namespace zubo::qllib {
namespace {

using testing::QlFolders;

// Builds an installation with the four files that the search looks for. No install key is written
// here, so each test decides what the key store says.
class QlInstallDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(install);
        for (const char* name : {"Start.exe", "QL.exe", "UpdateExec.exe", "qlipc.so"}) {
            std::ofstream(install / name) << "file";
        }
    }

    QlFolders folders{FAKE_QLIPC_FULL_FOLDER};
    std::filesystem::path install = folders.scratch.Path() / "ql";
};

TEST_F(QlInstallDirTest, TheValueGivesTheFolderWithOneTrailingBackslash) {
    const std::string folder = install.string();
    // The result ends in exactly one backslash, whether the value had one or not. A lone opening
    // quote is not stripped and becomes part of the path, so no files are found there. The value's
    // name matches in any letter case, but the type must be REG_SZ.
    const struct {
        std::string line;
        int result;
        std::string expected;
    } kCases[] = {
        {"InstallLocation=REG_SZ:\"" + folder + "\"", 0, folder + "\\"},
        // Quotes go only in pairs: a path without them keeps its first and last characters.
        {"InstallLocation=REG_SZ:" + folder, 0, folder + "\\"},
        {"InstallLocation=REG_SZ:\"" + folder + "\\\"", 0, folder + "\\"},
        {"installlocation=REG_SZ:" + folder + "\\", 0, folder + "\\"},
        {"InstallLocation=REG_SZ:\"" + folder, kNotInstalled, ""},
        {"InstallLocation=REG_EXPAND_SZ:" + folder, kNotInstalled, ""},
        {"InstallLocation=REG_SZ:ab", kNotInstalled, ""},
        {"OtherValue=REG_SZ:" + folder, kNotInstalled, ""},
        {"InstallLocation=REG_SZ:" + std::string(1100, 'p'), kNotInstalled, ""},
    };
    for (const auto& c : kCases) {
        // The comment line before the value and the \r\n after it must not disturb the reading.
        folders.WriteInstallKey("# written by the test\n" + c.line + "\r\n");
        // The text "before" shows that a failed search leaves the caller's string as it was.
        std::string out = "before";
        EXPECT_EQ(QLLibFindInstallDir(&out, 4096), c.result) << c.line;
        EXPECT_EQ(out, c.result == 0 ? c.expected : "before") << c.line;
    }
}

TEST_F(QlInstallDirTest, EveryOneOfTheFourFilesMustBeThere) {
    folders.WriteInstallKey("InstallLocation=REG_SZ:" + install.string() + "\n");
    for (const char* name : {"Start.exe", "QL.exe", "UpdateExec.exe", "qlipc.so"}) {
        // Moves one file away and back in each round, so exactly one is missing at a time. The
        // check after the loop proves that the complete set is found again.
        std::filesystem::rename(install / name, install / "away");
        std::string out;
        EXPECT_EQ(QLLibFindInstallDir(&out, 4096), kNotInstalled) << name;
        std::filesystem::rename(install / "away", install / name);
    }
    std::string out;
    EXPECT_EQ(QLLibFindInstallDir(&out, 4096), 0);
}

TEST_F(QlInstallDirTest, NoKeyIsNoInstallationAndATooSmallBufferIsRefused) {
    std::string out;
    EXPECT_EQ(QLLibFindInstallDir(&out, 4096), kNotInstalled);
    folders.WriteInstallKey("InstallLocation=REG_SZ:" + install.string() + "\n");
    // Counts the path plus its added backslash. The buffer also needs room for the closing zero: a
    // size equal to length is refused, and length + 1 is just enough.
    const size_t length = install.string().size() + 1;
    EXPECT_EQ(QLLibFindInstallDir(&out, length), kDirectoryTooLong);
    EXPECT_EQ(QLLibFindInstallDir(&out, length + 1), 0);
    EXPECT_EQ(out.size(), length);
}

TEST_F(QlInstallDirTest, WithoutTheMiniFolderAndWithoutAnInstallationTheStartFails) {
    // The path is empty and no key was written, so there is no folder to load the library from.
    EXPECT_FALSE(QLLibLoadIpc(""));
    EXPECT_EQ(QLLibControlMini("{}", 0), kGateClosed);
}

}  // namespace
}  // namespace zubo::qllib
