/*
 * Checks the file output on real files in temporary folders: opening, writing, closing, moving old
 * logs up, and sharing one folder between instances. A test names the files through SetOption,
 * then calls Open, which takes an instance slot, creates folders and rotates earlier logs before
 * the first line is written. Counter names keep the slots of unrelated tests apart. The last test
 * starts this same binary as a second process, to check that two writers at once each keep a log
 * of their own.
 */
#include "engine/log/log_file.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/utils/paths.h"
#include "tests/engine/log/support/log_test_support.h"

// POSIX leaves it to the program to declare this variable. It is read below to hand the
// environment on to the child process.
extern char** environ;

namespace zubo::common {
namespace {

using testing::FileExists;
using testing::ReadFile;
using testing::ScopedCounterName;
using testing::TempFolder;
using testing::WriteFile;

// Call it before Open, which works with the names set here. The default old name has the rotation
// mark, so several old logs are kept unless a test passes another name.
void UseFolder(LogFile& file, const TempFolder& folder, const char* name = "log.txt",
               const char* oldName = "log_old_%ROTATE%.txt") {
    file.SetOption("FileName", folder.File(name).c_str());
    file.SetOption("OldFileName", folder.File(oldName).c_str());
}

TEST(LogFileTest, WritesPrefixTextAndOneLineEnd) {
    ScopedCounterName counter("lines");
    TempFolder folder;
    LogFile file(counter.Name());
    UseFolder(file, folder);
    ASSERT_EQ(file.Open(), 0);
    EXPECT_EQ(ToSystemPath(file.GetPath()), folder.File("log.txt"));
    file.Write(0, "[12:00:00.000] M ", "plain");
    file.Write(0, "", "ends in newline\n");
    file.Write(0, "", "");
    file.Write(0, "", "100% %s %n");
    file.Write(0, "\n", "\n");
    // flushed per line: the content is on disk while the file is open
    EXPECT_EQ(ReadFile(folder.File("log.txt")), "[12:00:00.000] M plain\nends in newline\n100% %s %n\n\n\n");
}

TEST(LogFileTest, AnEmptyLineKeepsItsPrefixOnALineOfItsOwn) {
    ScopedCounterName counter("empty");
    TempFolder folder;
    LogFile file(counter.Name());
    UseFolder(file, folder);
    ASSERT_EQ(file.Open(), 0);
    // An empty text still ends its line. Without that, the prefix of the next line would follow on
    // the same one.
    file.Write(0, "[12:00:00.000] M ", "");
    file.Write(0, "[12:00:00.001] M ", "next");
    EXPECT_EQ(ReadFile(folder.File("log.txt")), "[12:00:00.000] M \n[12:00:00.001] M next\n");
}

TEST(LogFileTest, CloseKeepsTheFile) {
    ScopedCounterName counter("close");
    TempFolder folder;
    LogFile file(counter.Name());
    UseFolder(file, folder);
    ASSERT_EQ(file.Open(), 0);
    file.Write(0, "", "kept");
    file.Close();
    // A write to a closed file is dropped and does not open it again.
    file.Write(0, "", "after close");
    EXPECT_EQ(ReadFile(folder.File("log.txt")), "kept\n");
}

TEST(LogFileTest, MissingFoldersAreCreated) {
    ScopedCounterName counter("folders");
    TempFolder folder;
    LogFile file(counter.Name());
    // Two missing levels for the log and a different missing folder for the old logs, so both
    // paths have to be created.
    UseFolder(file, folder, "a/b/log.txt", "old/log_old_%ROTATE%.txt");
    ASSERT_EQ(file.Open(), 0);
    file.Write(0, "", "deep");
    EXPECT_EQ(ReadFile(folder.File("a/b/log.txt")), "deep\n");
    file.Close();

    LogFile again(counter.Name());
    UseFolder(again, folder, "a/b/log.txt", "old/log_old_%ROTATE%.txt");
    // The second Open moves the first run's log into the other folder, which shows that this
    // folder is usable as well.
    ASSERT_EQ(again.Open(), 0);
    EXPECT_EQ(ReadFile(folder.File("old/log_old_0.txt")), "deep\n");
}

// The configured names are relative ("log/log.txt"): their folders are made below the working folder.
TEST(LogFileTest, MissingFoldersOfARelativeNameAreCreatedInTheWorkingFolder) {
    ScopedCounterName counter("relative");
    TempFolder folder;
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(chdir(folder.File("").c_str()), 0);
    LogFile file(counter.Name());
    file.SetOption("FileName", "log/log.txt");
    file.SetOption("OldFileName", "log/log_old_%ROTATE%.txt");
    // The result is kept and checked only after the old working folder is back. A failing ASSERT
    // returns at once and would leave the following tests in the temporary folder.
    const int opened = file.Open();
    file.Write(0, "", "relative");
    file.Close();
    ASSERT_EQ(chdir(previous), 0);
    ASSERT_EQ(opened, 0);
    EXPECT_EQ(ReadFile(folder.File("log/log.txt")), "relative\n");
}

struct RotationCase {
    int existingOld;
};

void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.existingOld << "_old_logs"; }

class LogFileRotationTest : public ::testing::TestWithParam<RotationCase> {};

TEST_P(LogFileRotationTest, OldLogsMoveUpAndTheLastRunBecomesNumberZero) {
    ScopedCounterName counter("rotation");
    const int existing = GetParam().existingOld;
    TempFolder folder;
    WriteFile(folder.File("log.txt"), "previous run");
    for (int i = 0; i < existing; ++i) {
        // Each old log holds its own starting number, so its content shows where it came from
        // after the move.
        WriteFile(folder.File("log_old_" + std::to_string(i) + ".txt"), "old " + std::to_string(i));
    }
    LogFile file(counter.Name());
    UseFolder(file, folder);
    ASSERT_EQ(file.Open(), 0);
    EXPECT_EQ(ReadFile(folder.File("log.txt")), "");
    EXPECT_EQ(ReadFile(folder.File("log_old_0.txt")), "previous run");
    // Each old log moves up by one and number 7 is the highest kept. With 8 old logs, 0 to 6
    // become 1 to 7 and "old 7" is lost; with 3, all of them survive as 1 to 3.
    const int kept = existing < 8 ? existing : 7;
    for (int i = 1; i <= kept; ++i) {
        EXPECT_EQ(ReadFile(folder.File("log_old_" + std::to_string(i) + ".txt")), "old " + std::to_string(i - 1));
    }
    // Nothing may be left above the highest kept number, so a log that falls out is not moved to
    // 8.
    for (int i = kept + 1; i < 9; ++i) {
        EXPECT_FALSE(FileExists(folder.File("log_old_" + std::to_string(i) + ".txt"))) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, LogFileRotationTest,
                         ::testing::Values(RotationCase{0}, RotationCase{3}, RotationCase{7}, RotationCase{8}));

TEST(LogFileTest, WithoutRotateMarkOneOldLogIsKept) {
    ScopedCounterName counter("single_old");
    TempFolder folder;
    WriteFile(folder.File("log.txt"), "run 2");
    WriteFile(folder.File("log_prev.txt"), "run 1");
    LogFile file(counter.Name());
    UseFolder(file, folder, "log.txt", "log_prev.txt");
    ASSERT_EQ(file.Open(), 0);
    // With no place for a number there is just one old log, and "run 2" replaces "run 1".
    EXPECT_EQ(ReadFile(folder.File("log_prev.txt")), "run 2");
    EXPECT_FALSE(FileExists(folder.File("log_old_0.txt")));
}

TEST(LogFileTest, SecondInstanceGetsItsOwnFilesAndLeavesTheFirstAlone) {
    ScopedCounterName counter("instances");
    TempFolder folder;
    WriteFile(folder.File("log_1.txt"), "second's previous run");
    LogFile first(counter.Name());
    LogFile second(counter.Name());
    UseFolder(first, folder);
    UseFolder(second, folder);
    ASSERT_EQ(first.Open(), 0);
    // Written before the second instance opens, so that a rotation that touched this log would
    // show in its content.
    first.Write(0, "", "first");
    ASSERT_EQ(second.Open(), 0);
    second.Write(0, "", "second");
    EXPECT_EQ(first.InstanceIndex(), 0);
    EXPECT_EQ(second.InstanceIndex(), 1);
    EXPECT_EQ(ToSystemPath(second.GetPath()), folder.File("log_1.txt"));
    EXPECT_EQ(ReadFile(folder.File("log.txt")), "first\n");
    EXPECT_EQ(ReadFile(folder.File("log_1.txt")), "second\n");
    // The second instance rotates files of its own: the 0 is the rotation number and the 1 after
    // it is the instance suffix.
    EXPECT_EQ(ReadFile(folder.File("log_old_0_1.txt")), "second's previous run");
    EXPECT_FALSE(FileExists(folder.File("log_old_0.txt")));

    // the first slot is free again once the first instance closes
    first.Close();
    LogFile third(counter.Name());
    UseFolder(third, folder);
    // The third instance takes slot 0 and with it the plain names, so the first instance's log is
    // now the one that is rotated.
    ASSERT_EQ(third.Open(), 0);
    EXPECT_EQ(third.InstanceIndex(), 0);
    EXPECT_EQ(ReadFile(folder.File("log_old_0.txt")), "first\n");
}

TEST(LogFileTest, InstanceMarkNamesEachInstancesFile) {
    ScopedCounterName counter("inst_mark");
    TempFolder folder;
    LogFile first(counter.Name());
    LogFile second(counter.Name());
    // The instance mark already tells the names apart, so the number fills the mark and no suffix
    // is added: the second file is log_1.txt.
    UseFolder(first, folder, "log_%INST%.txt", "log_%INST%_old_%ROTATE%.txt");
    UseFolder(second, folder, "log_%INST%.txt", "log_%INST%_old_%ROTATE%.txt");
    ASSERT_EQ(first.Open(), 0);
    ASSERT_EQ(second.Open(), 0);
    EXPECT_EQ(ToSystemPath(first.GetPath()), folder.File("log_0.txt"));
    EXPECT_EQ(ToSystemPath(second.GetPath()), folder.File("log_1.txt"));
}

TEST(LogFileTest, ALogHeldByAnotherWriterIsNotRotatedAway) {
    ScopedCounterName startingCounter("held_b");
    ScopedCounterName runningCounter("held_a");
    // another program (its own instance counter) logging into the same folder
    TempFolder folder;
    // With separate counters both would get slot 0 and the same file name, so the counter cannot
    // keep these two apart.
    LogFile running(runningCounter.Name());
    LogFile starting(startingCounter.Name());
    UseFolder(running, folder);
    UseFolder(starting, folder);
    ASSERT_EQ(running.Open(), 0);
    running.Write(0, "", "still writing");
    // The open fails and leaves the log in place, as the other writer still holds it. After that
    // the path is empty and writes are dropped.
    EXPECT_EQ(starting.Open(), -1);
    EXPECT_STREQ(starting.GetPath(), "");
    starting.Write(0, "", "dropped");
    running.Write(0, "", "and more");
    EXPECT_EQ(ReadFile(folder.File("log.txt")), "still writing\nand more\n");
    EXPECT_FALSE(FileExists(folder.File("log_old_0.txt")));
}

// Two processes of this program at once: the test process and this test binary started
// again with the variables below, which make it write the child's log and leave before
// any test runs.
constexpr int kProcessLines = 3000;
constexpr const char* kChildFolderVariable = "ZUBO_LOG_TEST_FOLDER";
constexpr const char* kChildCounterVariable = "ZUBO_LOG_TEST_COUNTER";

// Runs in the child process. Each failing step has its own exit code from 2 to 4, which the parent
// sees as the child's exit status.
int RunChildInstance(const std::string& folder, const char* counter) {
    LogFile file(counter);
    file.SetOption("FileName", (folder + "/log.txt").c_str());
    file.SetOption("OldFileName", (folder + "/log_old_%ROTATE%.txt").c_str());
    if (file.Open() != 0) {
        return 2;
    }
    // The parent holds slot 0 for as long as the child runs, so any other slot means that the
    // counter does not work across processes.
    if (file.InstanceIndex() != 1) {
        return 3;
    }
    // The parent waits for "child_ready" and later reads the log path from it. Writing under
    // another name and then renaming makes the file appear with its full content.
    WriteFile(folder + "/child_ready.part", ToSystemPath(file.GetPath()));
    if (rename((folder + "/child_ready.part").c_str(), (folder + "/child_ready").c_str()) != 0) {
        return 4;
    }
    for (int i = 0; i < kProcessLines; ++i) {
        file.Write(0, "[child] ", ("line " + std::to_string(i)).c_str());
    }
    file.Close();
    return 0;
}

// Runs during static initialisation, before main. With both variables set the process writes its
// log and exits here; with either one unset it goes on as a normal test run.
const bool kStartedAsChild = [] {
    const char* folder = std::getenv(kChildFolderVariable);
    const char* counter = std::getenv(kChildCounterVariable);
    if (folder == nullptr || counter == nullptr) {
        return false;
    }
    std::exit(RunChildInstance(folder, counter));
}();

TEST(LogFileProcesses, TwoRunningInstancesEachWriteACompleteLogOfTheirOwn) {
    ScopedCounterName scopedCounter("processes");
    TempFolder folder;
    const std::string counter = scopedCounter.Name();
    LogFile parent(counter);
    UseFolder(parent, folder);
    // The parent must hold its slot before the child starts, or the child could get slot 0.
    ASSERT_EQ(parent.Open(), 0);
    ASSERT_EQ(parent.InstanceIndex(), 0);
    ASSERT_FALSE(kStartedAsChild);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    environment.push_back(std::string(kChildFolderVariable) + "=" + folder.Path());
    environment.push_back(std::string(kChildCounterVariable) + "=" + counter);
    // These pointers refer to the strings in `environment`, so they are taken after the last entry
    // is added: a growing vector would move its strings.
    std::vector<char*> envp;
    for (auto& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    // On Linux this path names the running executable, so the child is this same binary. It gets
    // no arguments, only the environment.
    std::string program = "/proc/self/exe";
    char* argv[] = {program.data(), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);

    // start writing once the child has its file open, so that both write at once
    const std::string ready = folder.File("child_ready");
    // Waits at most 6000 times 5 ms, about 30 seconds. Running out of time does not fail here; the
    // ready file is checked again after the child has ended.
    for (int i = 0; i < 6000 && !FileExists(ready); ++i) {
        usleep(5000);
    }
    for (int i = 0; i < kProcessLines; ++i) {
        parent.Write(0, "[parent] ", ("line " + std::to_string(i)).c_str());
    }
    int status = 0;
    // Waiting for the child to end guarantees that its log is complete before it is read, and
    // leaves no zombie process.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(FileExists(ready));
    parent.Close();

    const std::string childPath = ReadFile(ready);
    EXPECT_EQ(childPath, folder.File("log_1.txt"));
    std::string expectedParent;
    std::string expectedChild;
    // Rebuilds both logs in full, so a missing, repeated, mixed or reordered line makes the
    // comparison fail.
    for (int i = 0; i < kProcessLines; ++i) {
        expectedParent += "[parent] line " + std::to_string(i) + "\n";
        expectedChild += "[child] line " + std::to_string(i) + "\n";
    }
    // Compared inside EXPECT_TRUE, so that a mismatch does not print two texts of 3000 lines each.
    EXPECT_TRUE(ReadFile(folder.File("log.txt")) == expectedParent);
    EXPECT_TRUE(ReadFile(childPath) == expectedChild);
    // The child's start must not have rotated the log that the parent was still writing.
    EXPECT_FALSE(FileExists(folder.File("log_old_0.txt")));
}

}  // namespace
}  // namespace zubo::common
