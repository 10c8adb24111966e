// The mini calls over the fake IPC library: the gate, the loads and copies, and what the log
// says. Each test is a process of its own: the binding, once made, lasts for the process.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/qllib/qllib.h"
#include "engine/qllib/qllib_log.h"
#include "tests/engine/qllib/ql_folders.h"
#include "tests/support/command_output.h"

namespace zubo::qllib {
namespace {

using testing::CountOf;
using testing::QlFolders;

// Changes slashes to backslashes, the form in which the start call and part of the log give paths.
std::string Backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Removes the version queries from the journal, leaving the calls that passed the gate in their
// order.
std::vector<std::string> MiniCalls(const std::vector<std::string>& journal) {
    std::vector<std::string> calls;
    for (const std::string& entry : journal) {
        if (entry != "IPCGetVersion") {
            calls.push_back(entry);
        }
    }
    return calls;
}

TEST(QlMiniCallsTest, Version599KeepsEveryMiniCallFromTheLibraryAnd600OpensTheGate) {
    // Set before the first start, so the fake library reports 599 from its first query on.
    setenv("FAKE_QLIPC_VERSION", "599", 1);
    const QlFolders folders(FAKE_QLIPC_FULL_FOLDER);
    EXPECT_EQ(QLLibStartMini(folders.ExePath().c_str(), "vqrt"), kGateClosed);
    EXPECT_EQ(QLLibControlMini("{}", 1), kGateClosed);
    // A closed gate must not write to the output, which the unchanged text proves below.
    std::string message = "untouched";
    int aux = 0;
    EXPECT_EQ(QLLibGetJsonData(&message, &aux), kGateClosed);
    EXPECT_EQ(message, "untouched");
    EXPECT_EQ(QLLibCloseMini(), kGateClosed);
    EXPECT_TRUE(MiniCalls(folders.Journal()).empty());
    EXPECT_FALSE(folders.Journal().empty()) << "the version is asked before every mini call";

    // The version changes while the library stays loaded. The next start succeeds without a new
    // load, so the gate asks for the version again each time and does not remember an old answer.
    folders.SetVersion(600);
    EXPECT_EQ(QLLibStartMini(folders.ExePath().c_str(), "vqrt"), 7);
    EXPECT_EQ(QLLibControlMini("{\"cmd\":1}", 3), 0);
    EXPECT_EQ(QLLibGetJsonData(&message, &aux), 1);
    EXPECT_EQ(message, "{\"event\":\"ready\"}");
    EXPECT_EQ(QLLibCloseMini(), 9);
    // The start call gets backslashes only; the log keeps the path as the caller wrote it.
    EXPECT_EQ(MiniCalls(folders.Journal()),
              (std::vector<std::string>{"IPCStartVERivi " + Backslashed(folders.ExePath()) + " vqrt",
                                        "IPCControlMini {\"cmd\":1} 3", "IPCGetJsonData 8192", "IPCCloseVERivi"}));
    const std::string log = QlFolders::Read(folders.LogFile());
    // Both starts write the path line, the refused one too. The refused start then logs -1 and the
    // accepted one logs the library's own result, 7.
    EXPECT_EQ(CountOf(log, "[QLLib] start qlmini path: " + folders.ExePath() + "\r\n"), 2u) << log;
    EXPECT_EQ(CountOf(log, "[QLLib] start qlmini -1\r\n"), 1u) << log;
    EXPECT_EQ(CountOf(log, "[QLLib] start qlmini ret: 7\r\n"), 1u) << log;
    // One success line for two starts: the first start loaded the library although the gate was
    // closed, and the second used that binding.
    EXPECT_EQ(CountOf(log, "[QLLib] load library success"), 1u) << log;
    EXPECT_EQ(CountOf(log, "[QLLib] close qlmini"), 2u) << "a new log after a close appends to the same file";
}

TEST(QlMiniCallsTest, WithoutIPCGetVersionTheLoadSucceedsAndEveryMiniCallAnswersMinusOne) {
    const QlFolders folders(FAKE_QLIPC_NO_VERSION_FOLDER);
    EXPECT_EQ(QLLibStartMini(folders.ExePath().c_str(), "vqrt"), kGateClosed);
    EXPECT_EQ(QLLibControlMini("{}", 0), kGateClosed);
    EXPECT_EQ(QLLibCloseMini(), kGateClosed);
    // The library was loaded but not one of its functions ran, since without a version the gate
    // stays closed.
    EXPECT_TRUE(folders.Journal().empty());
    const std::string log = QlFolders::Read(folders.LogFile());
    EXPECT_NE(log.find("[QLLib] load library success"), std::string::npos) << log;
    EXPECT_NE(log.find("[QLLib] start qlmini -1"), std::string::npos) << log;
}

TEST(QlMiniCallsTest, IPCSetRoomConfigIsNeededFromVersion500AndAFailedLoadCopiesAgain) {
    setenv("FAKE_QLIPC_VERSION", "500", 1);
    const QlFolders folders(FAKE_QLIPC_NO_ROOM_CONFIG_FOLDER);
    // Version 500 needs the function that this library lacks, so the load fails as a whole.
    EXPECT_EQ(QLLibStartMini(folders.ExePath().c_str(), "vqrt"), kLoadFailed);
    ASSERT_NE(folders.Fake(), nullptr) << "the library stays loaded";
    folders.SetVersion(499);
    // At 499 the function is not required and the load goes through, but 499 is below 600, so the
    // answer changes from kLoadFailed to kGateClosed.
    EXPECT_EQ(QLLibStartMini(folders.ExePath().c_str(), "vqrt"), kGateClosed);
    QLLibCloseMini();
    const std::string log = QlFolders::Read(folders.LogFile());
    // Two copies and one success: a failed load leaves no finished binding, so the next start
    // begins again with the copy.
    EXPECT_EQ(CountOf(log, "[QLLib] copy qlipc from"), 2u) << log;
    EXPECT_EQ(CountOf(log, "[QLLib] load library success"), 1u) << log;
}

TEST(QlMiniCallsTest, AMissingRequiredEntryFailsEveryStartAndEachCopiesAgain) {
    const QlFolders folders(FAKE_QLIPC_NO_QL_CONTROL_FOLDER);
    EXPECT_EQ(QLLibStartMini(folders.ExePath().c_str(), "vqrt"), kLoadFailed);
    EXPECT_EQ(QLLibStartMini(folders.ExePath().c_str(), "vqrt"), kLoadFailed);
    EXPECT_EQ(QLLibCloseMini(), kGateClosed);
    const std::string log = QlFolders::Read(folders.LogFile());
    // The source is logged with backslashes throughout, while the target keeps the slashes of the
    // configuration folder and adds "\QL\qlipc.so" to it. The count of 2 is one copy for each
    // failed start.
    EXPECT_EQ(CountOf(log, "[QLLib] copy qlipc from --" + Backslashed(folders.mini.string()) + "\\qlipc.so-- to --" +
                               folders.config.string() + "\\QL\\qlipc.so-- ret: 0"),
              2u)
        << log;
    EXPECT_EQ(log.find("load library success"), std::string::npos) << log;
}

TEST(QlMiniCallsTest, ASecondStartNeitherCopiesNorLoadsAndTheCopyEqualsItsSource) {
    const QlFolders folders(FAKE_QLIPC_FULL_FOLDER);
    EXPECT_EQ(QLLibStartMini(folders.ExePath().c_str(), "vqrt"), 7);
    zubo::testing::CommandOutput("cmp '" + (folders.mini / "qlipc.so").string() + "' '" + folders.Target().string() +
                                 "'");
    // Gives the copy a time stamp one year old. A second copy would write the file anew and change
    // the stamp, so finding it unchanged proves that the file was left alone.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    std::filesystem::last_write_time(folders.Target(), old);
    EXPECT_EQ(QLLibStartMini(folders.ExePath().c_str(), "vqrt"), 7);
    EXPECT_EQ(std::filesystem::last_write_time(folders.Target()), old);
    QLLibCloseMini();
    const std::string log = QlFolders::Read(folders.LogFile());
    // The "load qlipc" line is written at every start, even when nothing is loaded; the copy and
    // load lines show the real work and appear once.
    EXPECT_EQ(CountOf(log, "[QLLib] load qlipc " + Backslashed(folders.mini.string()) + "\\\r\n"), 2u) << log;
    EXPECT_EQ(CountOf(log, "[QLLib] copy qlipc from"), 1u) << log;
    EXPECT_EQ(CountOf(log, "[QLLib] load library path " + folders.config.string() + "\\QL\\qlipc.so, ret: 0"), 1u)
        << log;
}

TEST(QlMiniCallsTest, APathWithoutAFolderLogsInTheWorkingFolderAndLoadsTheInstalledLibrary) {
    const QlFolders folders(FAKE_QLIPC_FULL_FOLDER);
    const std::filesystem::path install = folders.scratch.Path() / "installed";
    const std::filesystem::path working = folders.scratch.Path() / "working";
    std::filesystem::create_directories(install);
    std::filesystem::create_directories(working);
    // The three programs need only exist, so they hold plain text. The library is copied from the
    // real fake below, because it has to load.
    for (const char* name : {"Start.exe", "QL.exe", "UpdateExec.exe"}) {
        std::ofstream(install / name) << "program";
    }
    std::filesystem::copy_file(folders.mini / "qlipc.so", install / "qlipc.so");
    folders.WriteInstallKey("InstallLocation=REG_SZ:\"" + install.string() + "\"\n");
    // The working folder belongs to the whole process, so it is remembered here and restored
    // before the checks.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(working);
    // The name has no folder part, so there is no folder beside the program to take the library
    // from and the installed one is used. For the same reason the log lands in the working folder.
    EXPECT_EQ(QLLibStartMini("VERivi.exe", "vqrt"), 7);
    QLLibCloseMini();
    std::filesystem::current_path(previous);
    EXPECT_EQ(MiniCalls(folders.Journal()).front(), "IPCStartVERivi VERivi.exe vqrt");
    const std::string log = QlFolders::Read(working / "QLLib_Log.txt");
    EXPECT_NE(log.find("[QLLib] load library success"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(folders.LogFile()));
    zubo::testing::CommandOutput("cmp '" + (install / "qlipc.so").string() + "' '" + folders.Target().string() + "'");
}

TEST(QlMiniCallsTest, ACloseBeforeAnyStartAnswersMinusOneAndWritesNothing) {
    const QlFolders folders(FAKE_QLIPC_FULL_FOLDER);
    EXPECT_EQ(QLLibCloseMini(), kGateClosed);
    EXPECT_EQ(QLLibCloseMini(), kGateClosed);
    // Closing creates nothing by itself: the log file and the library copy both come from a start.
    EXPECT_FALSE(std::filesystem::exists(folders.LogFile()));
    EXPECT_FALSE(std::filesystem::exists(folders.Target()));
}

TEST(QlMiniCallsTest, ASecondCloseHasNoLogButStillReachesTheLibrary) {
    const QlFolders folders(FAKE_QLIPC_FULL_FOLDER);
    EXPECT_EQ(QLLibStartMini(folders.ExePath().c_str(), "vqrt"), 7);
    EXPECT_EQ(QLLibCloseMini(), 9);
    const std::string afterFirst = QlFolders::Read(folders.LogFile());
    // The library still answers 9, so the binding outlives the first close, while the log stays as
    // the first close left it.
    EXPECT_EQ(QLLibCloseMini(), 9);
    EXPECT_EQ(QlFolders::Read(folders.LogFile()), afterFirst);
    EXPECT_EQ(CountOf(afterFirst, "[QLLib] close qlmini"), 1u);
}

TEST(QlMiniCallsTest, AFullMessageBufferWithoutAZeroByteGivesExactlyItsBytes) {
    const QlFolders folders(FAKE_QLIPC_FULL_FOLDER);
    ASSERT_EQ(QLLibStartMini(folders.ExePath().c_str(), "vqrt"), 7);
    void* fake = folders.Fake();
    // 8192 is the size that the journal shows for IPCGetJsonData, so this message fills the buffer
    // and leaves no room for a closing zero. Reading up to a zero byte would run past the end.
    const std::string full(8192, 'm');
    // Calls a function that only the fake library has, found by name. It takes the bytes, their
    // count and the number that IPCGetJsonData is to return, here 5.
    reinterpret_cast<void (*)(const char*, int32_t, int32_t)>(dlsym(fake, "FakeQlipcSetMessage"))(full.data(), 8192, 5);
    // Gives back the handle from Fake(). The library remains loaded through the binding's own
    // handle, so the message set above is still there for the next call.
    dlclose(fake);
    std::string message;
    int aux = 0;
    EXPECT_EQ(QLLibGetJsonData(&message, &aux), 5);
    EXPECT_EQ(message, full);
    QLLibCloseMini();
}

// A configuration folder longer than the 260 characters a Windows path buffer holds.
TEST(QlMiniCallsTest, ALongApplicationDataFolderStillLoads) {
    const QlFolders folders(FAKE_QLIPC_FULL_FOLDER);
    std::filesystem::path deep = folders.config;
    // Each round adds a separator and 40 letters, 41 characters in all. A folder of 60 characters
    // needs six rounds and ends at 306. Short parts keep each name within the file system's limit
    // for a single name.
    while (deep.string().size() < 300) {
        deep /= std::string(40, 'd');
    }
    std::filesystem::create_directories(deep);
    // Must come before the first start, since the place of the copy is worked out from this
    // variable during the load.
    setenv("XDG_CONFIG_HOME", deep.c_str(), 1);
    EXPECT_EQ(QLLibStartMini(folders.ExePath().c_str(), "vqrt"), 7);
    QLLibCloseMini();
    EXPECT_TRUE(std::filesystem::exists(deep / "QL" / "qlipc.so"));
}

TEST(QlMiniCallsTest, AnApplicationDataPathPastTheSystemLimitFailsTheLoadWithItsLine) {
    const QlFolders folders(FAKE_QLIPC_FULL_FOLDER);
    // One character longer than PATH_MAX even before the file name is added. The folder is never
    // created, as no system call could take such a path.
    const std::string tooLong = "/" + std::string(PATH_MAX, 'a');
    setenv("XDG_CONFIG_HOME", tooLong.c_str(), 1);
    EXPECT_EQ(QLLibStartMini(folders.ExePath().c_str(), "vqrt"), kLoadFailed);
    QLLibCloseMini();
    const std::string log = QlFolders::Read(folders.LogFile());
    // The 12 is the length of "\QL\qlipc.so". With a PATH_MAX of 4096 the folder has 4097
    // characters, and the log reports 4109.
    EXPECT_NE(log.find("[QLLib] path too long, " + std::to_string(tooLong.size() + 12) + " characters"),
              std::string::npos)
        << log;
    // The length is checked before any copying, so the log has no copy line.
    EXPECT_EQ(log.find("copy qlipc"), std::string::npos) << log;
}

}  // namespace
}  // namespace zubo::qllib
