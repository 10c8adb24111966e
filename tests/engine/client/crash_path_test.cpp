// The client's native crash path in children that crash where a path that allocates or logs would
// wait for good: inside the allocator with its lock held while another thread allocates in a loop,
// and while another thread holds the engine log. Each child (gtest's threadsafe death tests start the
// test afresh) starts the log, the reporter and the hand-off as the client does, with the client's
// collector, crashes from a running script, and must end by its crash within ten seconds; the parent
// checks the crash files and reads the dump's threads with lldb.
//
// The interpreter's header goes first, as it asks.
#include <Python.h>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/client/crash_files.h"
#include "engine/crashreport/crash_filter.h"
#include "engine/crashreport/crash_report.h"
#include "engine/crashreport/kestrix_reporter.h"
#include "engine/log/engine_log.h"
#include "engine/log/log_file.h"
#include "engine/utils/i_log_output.h"
#include "engine/utils/log_front.h"
#include "tests/engine/client/client_stand_ins.h"
#include "tests/support/command_run.h"
#include "tests/support/crash_child_environment.h"
#include "tests/support/temp_path.h"

namespace zubo::client::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFolderVariable = "ZUBO_CRASH_PATH_TEST_FOLDER";

enum class Crash { kInsideTheAllocator, kWhileTheLogIsHeld };

std::string ReadDumpFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What the client's crash callback works from.
CrashFilePaths g_crashFiles;
FakeScriptHost* g_crashHost = nullptr;
Crash g_crashKind = Crash::kInsideTheAllocator;

void CollectTheClientsFiles(CrashFileList& files) { CollectCrashFiles(g_crashFiles, g_crashHost, files); }

// A log output whose write never returns: the thread that writes through it holds the log's
// output lock from then on.
class StuckOutput final : public common::ILogOutput {
public:
    void Write(int32_t, const char*, const char*) override {
        entered.store(true);
        for (;;) {
            pause();
        }
    }
    void SetOption(const char*, const char*) override {}
    int32_t Open() override { return 0; }
    int32_t Close() override { return 0; }
    void Update() override {}
    const char* GetPath() override { return nullptr; }

    std::atomic<bool> entered{false};
};

// Ten seconds after the crash began, a process of its own kills the child: a crash path that waits
// for good (its handler blocks every signal) fails the test instead of holding it.
void StartWatchdog() {
    const pid_t child = getpid();
    if (fork() == 0) {
        for (int i = 0; i < 1000; ++i) {
            if (getppid() != child) {
                _exit(0);
            }
            usleep(10000);
        }
        kill(child, SIGKILL);
        _exit(0);
    }
}

std::atomic<bool> g_allocating{false};

// Kept in every build: an optimising compiler drops a malloc whose block is freed unused.
[[gnu::noipa]] void AllocateAndFree(size_t size) {
    void* volatile block = std::malloc(size);
    std::free(block);
}

[[gnu::noipa]] void ZuboCrashInsideTheAllocator() {
    using Arm = void (*)();
    const auto fault = reinterpret_cast<Arm>(dlsym(RTLD_DEFAULT, "zubo_fault_in_allocator"));
    if (fault == nullptr) {
        _exit(4);
    }
    std::thread([] {
        for (;;) {
            g_allocating.store(true);
            AllocateAndFree(64);
        }
    }).detach();
    while (!g_allocating.load()) {
        usleep(1000);
    }
    StartWatchdog();
    fault();
    // Faults inside, with the script's frames on this thread; the other thread waits for the lock.
    AllocateAndFree(48);
    for (;;) {
        pause();
    }
}

[[gnu::noipa]] __attribute__((no_sanitize("undefined"))) void ZuboCrashWhileTheLogIsHeld() {
    static StuckOutput stuck;
    common::EngineLog::Instance().AddOutput(&stuck);
    std::thread([] { common::LogInfo("crash-path: this line holds the log"); }).detach();
    while (!stuck.entered.load()) {
        usleep(1000);
    }
    StartWatchdog();
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
}

PyObject* CrashFromScript(PyObject*, PyObject*) {
    if (g_crashKind == Crash::kInsideTheAllocator) {
        ZuboCrashInsideTheAllocator();
    } else {
        ZuboCrashWhileTheLogIsHeld();
    }
    Py_RETURN_NONE;
}

PyMethodDef kCrashProbeMethods[] = {{"crash", &CrashFromScript, METH_NOARGS, nullptr}, {nullptr, nullptr, 0, nullptr}};

// The child's whole run: the log file and the crash reporter as the client starts them, then a
// script that crashes.
[[noreturn]] void RunChild(Crash crash) {
    const std::string folder = std::getenv(kFolderVariable);
    common::EngineLog& log = common::EngineLog::Instance();
    // Counted apart from every other test's logs, so that this run writes log.txt itself.
    static common::LogFile file("ZuboCrashPathTest_" + fs::path(folder).filename().string());
    file.SetOption("FileName", (folder + "/logs/log.txt").c_str());
    log.AddOutput(&file);
    common::SetEngineLog(&log);
    common::LogInfo("crash-path: the last line before the crash");
    g_crashFiles = PrepareCrashFiles(file.GetPath());

    auto* reporter = new crashreport::KestrixReporter(folder);
    auto* filter = new crashreport::CrashFilter(*reporter);
    reporter->setServices({filter, nullptr, nullptr});
    reporter->setDebugMode(true);
    CrashReport::SetReporter(reporter);
    CrashReportConfig config;
    config.project = "g99";
    config.appKey = "0123456789abcdef0123456789abcdef";
    config.clientVersion = "1.0.16";
    config.autoUpload = false;
    config.fileCollector = &CollectTheClientsFiles;
    CrashReport::Init(config);

    static Journal journal;
    static FakeScriptHost host(&journal);
    g_crashHost = &host;
    g_crashKind = crash;
    Py_InitializeEx(0);
    PyEval_InitThreads();
    Py_InitModule("crashprobe", kCrashProbeMethods);
    PyRun_SimpleString(
        "import crashprobe\n"
        "def crashing():\n"
        "    crashprobe.crash()\n"
        "crashing()\n");
    std::_Exit(3);
}

class CrashPathTest : public ::testing::Test {
protected:
    // A child started for a crash runs this test again: it takes the parent's folder and makes none.
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (const char* parents = std::getenv(kFolderVariable)) {
            root = parents;
            return;
        }
        scratch = std::make_unique<zubo::testing::ScratchFolder>("zubo-crash-path");
        root = scratch->Path();
        ASSERT_FALSE(root.empty());
    }

    // The allocator that faults on request stands in front of the child's.
    void ExpectCrash(Crash crash) {
        const zubo::testing::EnvironmentScope folder(kFolderVariable, root.string());
        const zubo::testing::EnvironmentScope preload("LD_PRELOAD", ZUBO_ABORT_ON_ALLOC_LIBRARY);
        const zubo::testing::CrashChildEnvironment crashing;
        EXPECT_EXIT(RunChild(crash), ::testing::KilledBySignal(SIGSEGV), "");
    }

    fs::path Dumps() const { return root / "Pluvex" / "CrashDump" / "g99"; }

    std::string Lldb(const std::vector<std::string>& commands) const {
        std::vector<std::string> argv = {"lldb",
                                         "--batch",
                                         "--no-lldbinit",
                                         "--core",
                                         (Dumps() / "mymaindump.dmp").string(),
                                         fs::read_symlink("/proc/self/exe").string()};
        for (const std::string& command : commands) {
            argv.push_back("-o");
            argv.push_back(command);
        }
        const zubo::testing::CommandRun run = zubo::testing::RunCommand(argv);
        return run.out + run.err;
    }

    // The reporter's files, the client's log and the script's stack beside them; the dump holds the
    // crashing thread and the one that waits.
    void ExpectTheCrashFiles(const char* crashingFunction) {
        for (const char* name : {"mymaindump.dmp", "kestrixParam.txt", "kestrixParam.json", "mymaindump.di",
                                 "log.txt.other", "pytrace.log.other"}) {
            EXPECT_TRUE(fs::exists(Dumps() / name)) << name;
        }
        EXPECT_NE(ReadDumpFile(Dumps() / "log.txt.other").find("crash-path: the last line before the crash"),
                  std::string::npos);
        EXPECT_EQ(ReadDumpFile(Dumps() / "pytrace.log.other"), "<string>(3): crashing\n<string>(4): <module>\n");
        EXPECT_NE(ReadDumpFile(root / "Pluvex" / "kestrixLog.txt").find("MyExptFilter end"), std::string::npos);
        const std::string threads = Lldb({"thread list", "bt all"});
        EXPECT_NE(threads.find(crashingFunction), std::string::npos) << threads;
        size_t listed = 0;
        for (size_t at = threads.find("thread #"); at != std::string::npos; at = threads.find("thread #", at + 1)) {
            ++listed;
        }
        EXPECT_GE(listed, 2u) << threads;
    }

    std::unique_ptr<zubo::testing::ScratchFolder> scratch;
    fs::path root;
};

TEST_F(CrashPathTest, ACrashInsideTheAllocatorWritesItsFiles) {
    ExpectCrash(Crash::kInsideTheAllocator);
    ExpectTheCrashFiles("malloc");
}

TEST_F(CrashPathTest, ACrashWhileAnotherThreadHoldsTheLogWritesItsFiles) {
    ExpectCrash(Crash::kWhileTheLogIsHeld);
    ExpectTheCrashFiles("ZuboCrashWhileTheLogIsHeld");
}

}  // namespace
}  // namespace zubo::client::testing
