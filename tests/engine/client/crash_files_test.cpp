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

    bool Logged(const std::string& text) const { return log.Contains(text); }

    Journal journal;
    JournalLog log{&journal};
    std::string folder;
    std::string logPath;
};

TEST_F(CrashFilesTest, WithoutALogPathNothingIsAdded) {
    std::vector<std::string> paths;
    CollectCrashFiles("", nullptr, paths);
    EXPECT_TRUE(paths.empty());
    EXPECT_TRUE(Logged("CrashCallback"));
    EXPECT_TRUE(Logged("CrashCallback, logPath is empty"));
}

TEST_F(CrashFilesTest, TheLogGoesAlongAndTheScriptStackOnlyFromAStartedHost) {
    FakeScriptHost stopped(&journal);
    stopped.initialized = false;
    FakeScriptHost idle(&journal);
    for (python::IPython* host : {static_cast<python::IPython*>(nullptr), static_cast<python::IPython*>(&stopped),
                                  static_cast<python::IPython*>(&idle)}) {
        std::vector<std::string> paths;
        CollectCrashFiles(logPath, host, paths);
        EXPECT_EQ(paths, std::vector<std::string>{logPath});
        EXPECT_FALSE(std::filesystem::exists(folder + "/pytrace.log")) << "no script is running";
    }
    EXPECT_TRUE(Logged("CrashCallback, logPath: " + logPath));
    EXPECT_EQ(stopped.locksHeld, 0);
    EXPECT_EQ(idle.locksHeld, 0) << "every lock taken was given back";
}

// The script that crashes, and where the probe writes what it collected.
std::string g_logPath;
std::string g_result;
FakeScriptHost* g_host = nullptr;

PyObject* CollectFromScript(PyObject*, PyObject*) {
    std::vector<std::string> paths;
    CollectCrashFiles(g_logPath, g_host, paths);
    std::ofstream out(g_result);
    for (const std::string& path : paths) {
        out << path << "\n";
    }
    out << "locks held " << g_host->mostLocksHeld << ", left " << g_host->locksHeld << "\n";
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
            g_logPath = logPath;
            g_result = result;
            FakeScriptHost host(&journal);
            host.ensure = [] { return static_cast<int32_t>(PyGILState_Ensure()); };
            host.release = [](int32_t state) { PyGILState_Release(static_cast<PyGILState_STATE>(state)); };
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
            // A crash on another thread while this one holds the lock: no waiting, no stack.
            alarm(10);
            std::filesystem::rename(folder + "/pytrace.log", folder + "/pytrace_main.log");
            std::vector<std::string> paths;
            std::thread([&] { CollectCrashFiles(logPath, &host, paths); }).join();
            std::ofstream(result, std::ios::app)
                << "other thread: " << paths.size() << " file, locks " << host.mostLocksHeld << "\n";
            std::fflush(nullptr);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    const std::string trace = EnginePath(folder + "/pytrace.log");
    EXPECT_EQ(ReadCrashFile(result), logPath + "\n" + trace + "\nlocks held 1, left 0\nother thread: 1 file, locks 1\n")
        << "the lock is held while the stack is read, and never waited for from another thread";
    EXPECT_EQ(ReadCrashFile(folder + "/pytrace_main.log"),
              "<string>(3): inner\n<string>(5): outer\n<string>(6): <module>\n");
    EXPECT_FALSE(std::filesystem::exists(folder + "/pytrace.log")) << "the other thread wrote no stack";
}

TEST(Client2CrashCallbackTest, TheReporterCollectsTheClientsLogFile) {
    ClientHarness harness;
    harness.log.file.path = EnginePath(harness.WorkPath("log.txt"));
    ASSERT_TRUE(harness.Start());
    ASSERT_NE(harness.reporter.crashCallback, nullptr);
    // The hand-off's crash callback asks the client's collector for its files and copies them.
    std::ofstream(harness.WorkPath("log.txt")) << "last words\n";
    harness.reporter.crashCallback();
    EXPECT_TRUE(harness.log.Contains("CrashCallback, logPath: " + harness.log.file.path));
}

}  // namespace
}  // namespace zubo::client::testing
