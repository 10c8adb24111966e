// The interpreter's header goes first, as it asks.
#include <Python.h>

#include "engine/client/crash_files.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/client/client2.h"
#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"
#include "tests/engine/client/client_harness.h"
#include "tests/engine/client/client_stand_ins.h"

namespace zubo::client::testing {
namespace {

std::string ReadCrashFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string EnginePath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::vector<std::string> PathsOf(const CrashFileList& files) {
    std::vector<std::string> paths;
    for (size_t i = 0; i < files.Count(); ++i) {
        paths.push_back(files.Path(i));
    }
    return paths;
}

class CrashFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zubo_crash_XXXXXX";
        folder = mkdtemp(pattern);
        logPath = EnginePath(folder + "/log.txt");
        common::SetEngineLog(&log);
    }
    void TearDown() override {
        common::SetEngineLog(nullptr);
        std::filesystem::remove_all(folder);
    }

    Journal journal;
    JournalLog log{&journal};
    std::string folder;
    std::string logPath;
};

// The crash path writes no log line: the crash may have come while another thread held the log.
TEST_F(CrashFilesTest, WithoutALogPathNothingIsAdded) {
    const CrashFilePaths prepared = PrepareCrashFiles("");
    EXPECT_STREQ(prepared.logPath, "");
    CrashFileList files;
    CollectCrashFiles(prepared, nullptr, files);
    EXPECT_EQ(files.Count(), 0u);
    EXPECT_FALSE(log.Contains("CrashCallback"));
}

TEST_F(CrashFilesTest, ThePathsAreMadeWhenTheLogOpens) {
    const CrashFilePaths prepared = PrepareCrashFiles(logPath);
    EXPECT_EQ(std::string(prepared.logPath), logPath);
    EXPECT_EQ(std::string(prepared.tracePath), EnginePath(folder + "/pytrace.log"));
    EXPECT_EQ(std::string(prepared.traceSystemPath), folder + "/pytrace.log");
    // A path past the list's room leaves nothing to collect rather than a cut name.
    EXPECT_STREQ(PrepareCrashFiles(std::string(CrashFileList::kMaxPath, 'a')).logPath, "");
}

TEST_F(CrashFilesTest, TheLogGoesAlongAndTheScriptStackOnlyFromAStartedHost) {
    FakeScriptHost stopped(&journal);
    stopped.initialized = false;
    FakeScriptHost idle(&journal);
    const CrashFilePaths prepared = PrepareCrashFiles(logPath);
    for (python::IPython* host : {static_cast<python::IPython*>(nullptr), static_cast<python::IPython*>(&stopped),
                                  static_cast<python::IPython*>(&idle)}) {
        CrashFileList files;
        CollectCrashFiles(prepared, host, files);
        EXPECT_EQ(PathsOf(files), std::vector<std::string>{logPath});
        EXPECT_FALSE(std::filesystem::exists(folder + "/pytrace.log")) << "no script is running";
    }
    EXPECT_EQ(stopped.mostLocksHeld, 0);
    EXPECT_EQ(idle.mostLocksHeld, 0) << "no lock is taken";
}

// The script that crashes, and where the probe writes what it collected.
CrashFilePaths g_prepared;
std::string g_result;
FakeScriptHost* g_host = nullptr;

PyObject* CollectFromScript(PyObject*, PyObject*) {
    CrashFileList files;
    CollectCrashFiles(g_prepared, g_host, files);
    std::ofstream out(g_result);
    for (const std::string& path : PathsOf(files)) {
        out << path << "\n";
    }
    out << "locks taken " << g_host->mostLocksHeld << "\n";
    Py_RETURN_NONE;
}

PyMethodDef kProbeMethods[] = {{"collect", &CollectFromScript, METH_NOARGS, nullptr}, {nullptr, nullptr, 0, nullptr}};

TEST_F(CrashFilesTest, WhileAScriptRunsItsStackIsWrittenBesideTheLog) {
    // The child is a fork of this process, with this test's folder and only the threads it starts.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::string result = folder + "/collected.txt";
    // The interpreter lives and ends in a child process of its own.
    EXPECT_EXIT(
        {
            g_prepared = PrepareCrashFiles(logPath);
            g_result = result;
            FakeScriptHost host(&journal);
            g_host = &host;
            Py_InitializeEx(0);
            PyEval_InitThreads();
            Py_InitModule("crashprobe", kProbeMethods);
            PyRun_SimpleString(
                "import crashprobe\n"
                "def inner():\n"
                "    crashprobe.collect()\n"
                "def outer():\n"
                "    inner()\n"
                "outer()\n");
            // A crash on another thread while this one holds the lock: its frames are not that thread's.
            alarm(10);
            std::filesystem::rename(folder + "/pytrace.log", folder + "/pytrace_main.log");
            CrashFileList files;
            std::thread([&] { CollectCrashFiles(g_prepared, &host, files); }).join();
            std::ofstream(result, std::ios::app) << "other thread: " << files.Count() << " file\n";
            std::fflush(nullptr);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string trace = EnginePath(folder + "/pytrace.log");
    EXPECT_EQ(ReadCrashFile(result), logPath + "\n" + trace + "\nlocks taken 0\nother thread: 1 file\n")
        << "the frames are read without the interpreter's lock, and only on the thread that holds it";
    EXPECT_EQ(ReadCrashFile(folder + "/pytrace_main.log"),
              "<string>(3): inner\n<string>(5): outer\n<string>(6): <module>\n");
    EXPECT_FALSE(std::filesystem::exists(folder + "/pytrace.log")) << "the other thread wrote no stack";
}

// The hand-off's crash callback asks the client's collector for its files and copies them into the
// reporter's folder.
TEST(Client2CrashCallbackTest, TheReporterCollectsTheClientsLogFile) {
    ClientHarness harness;
    harness.log.file.path = EnginePath(harness.WorkPath("log.txt"));
    harness.reporter.dumpFolder = harness.WorkPath("dumps");
    std::filesystem::create_directories(harness.reporter.dumpFolder);
    ASSERT_TRUE(harness.Start());
    ASSERT_NE(harness.reporter.crashCallback, nullptr);
    std::ofstream(harness.WorkPath("log.txt")) << "last words\n";
    harness.reporter.crashCallback();
    EXPECT_EQ(ReadCrashFile(harness.WorkPath("dumps/log.txt.other")), "last words\n");
}

}  // namespace
}  // namespace zubo::client::testing
