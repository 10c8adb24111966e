// Real crashes in children started afresh (gtest's threadsafe death tests): each crashes in its own
// way after starting the reporter, and the parent checks the files and reads the dump with lldb.
#include "engine/crashreport/crash_filter.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/crashreport/crash_path_state.h"
#include "engine/crashreport/kestrix_reporter.h"
#include "engine/utils/thread.h"
#include "tests/engine/crashreport/reporter_fixture.h"
#include "tests/support/command_run.h"
#include "tests/support/crash_child_environment.h"
#include "tests/support/temp_path.h"

namespace zubo::crashreport {
namespace {

constexpr const char* kFolderVariable = "ZUBO_CRASH_TEST_FOLDER";

// Read back from a full dump: a value no page holds by chance.
volatile uint64_t g_crashMarker = 1;

// The crashing functions, each a frame of its own for the debugger to name (noipa: an optimised build
// would clone them under names the debugger does not show); the undefined-behaviour checker would stop
// the first and the fourth before the processor faults. The null pointer is read at run time: a
// compiler that sees a store to null drops the call as unreachable, and the child would run on.
[[gnu::noipa]] __attribute__((no_sanitize("undefined"))) void ZuboCrashByNullWrite() {
    volatile int* volatile nothing = nullptr;
    *nothing = 1;
}

[[gnu::noipa]] void ZuboCrashByAbort() { std::abort(); }

[[gnu::noipa]] void ZuboCrashByTrap() { __builtin_trap(); }

// Kept, so that the division is not dropped as a result nobody reads.
volatile int g_quotient = 0;

[[gnu::noipa]] __attribute__((no_sanitize("undefined"))) void ZuboCrashByDivision(int divisor) {
    volatile int kept = divisor;
    g_quotient = 100 / kept;
}

// Deeper than any stack.
volatile uint64_t g_depthLimit = UINT64_MAX;

[[gnu::noipa]] uint64_t ZuboCrashByRecursion(uint64_t depth) {
    volatile char block[512];
    block[0] = static_cast<char>(depth);
    return depth < g_depthLimit ? ZuboCrashByRecursion(depth + 1) + block[0] : block[0];
}

uint32_t OverflowTheStack(void*) { return static_cast<uint32_t>(ZuboCrashByRecursion(0)); }

std::atomic<bool> g_go{false};

uint32_t CrashWhenTold(void*) {
    while (!g_go.load()) {
    }
    ZuboCrashByNullWrite();
    return 0;
}

std::atomic<int> g_sleeping{0};

uint32_t Sleep(void*) {
    g_sleeping.fetch_add(1);
    for (;;) {
        pause();
    }
}

enum class Crash { kNullWrite, kAbort, kTrap, kDivision, kThreadStackOverflow, kTwoThreadsAtOnce };

struct ChildSettings {
    Crash crash = Crash::kNullWrite;
    std::string project = "g99";
    bool fullDump = false;
    bool crashCallback = true;
    int sleepers = 2;
};

void CountCrashCallback() {
    static const char kLine[] = "crash callback ran\n";
    (void)!write(STDERR_FILENO, kLine, sizeof(kLine) - 1);
}

// The child's whole run: start the reporter as the client does, then crash.
[[noreturn]] void RunChild(const ChildSettings& settings) {
    const char* folder = std::getenv(kFolderVariable);
    auto* reporter = new KestrixReporter(folder != nullptr ? folder : "");
    auto* filter = new CrashFilter(*reporter);
    reporter->setServices({filter, nullptr, nullptr});
    reporter->setDebugMode(true);
    reporter->setParam("project", settings.project.c_str());
    reporter->setParam("appkey", "0123456789abcdef0123456789abcdef");
    reporter->setParam("k", "1-2");
    reporter->setFullDump(settings.fullDump);
    reporter->setCrashCallback(settings.crashCallback ? &CountCrashCallback : nullptr);
    reporter->setAutoUpload(false);
    reporter->startCrashHandle();
    for (int i = 0; i < settings.sleepers; ++i) {
        auto* sleeper = new common::Thread();
        sleeper->Start(&Sleep, nullptr);
    }
    // Every thread has set itself up, its own allocations done, before the allocator is armed.
    while (g_sleeping.load() < settings.sleepers) {
        usleep(1000);
    }
    g_crashMarker = 0x5EED0FC0FFEE1234ull;
    std::ofstream(std::string(folder) + "/marker-address") << reinterpret_cast<uintptr_t>(&g_crashMarker);
    // With the test's allocator in front, any allocation from here on kills the child.
    using Arm = void (*)();
    if (const auto arm = reinterpret_cast<Arm>(dlsym(RTLD_DEFAULT, "zubo_abort_on_allocation"))) {
        static const char kLine[] = "allocator armed\n";
        (void)!write(STDERR_FILENO, kLine, sizeof(kLine) - 1);
        arm();
    }
    switch (settings.crash) {
        case Crash::kNullWrite:
            ZuboCrashByNullWrite();
            break;
        case Crash::kAbort:
            ZuboCrashByAbort();
            break;
        case Crash::kTrap:
            ZuboCrashByTrap();
            break;
        case Crash::kDivision:
            ZuboCrashByDivision(0);
            break;
        case Crash::kTwoThreadsAtOnce: {
            common::Thread first;
            common::Thread second;
            first.Start(&CrashWhenTold, nullptr);
            second.Start(&CrashWhenTold, nullptr);
            g_go.store(true);
            first.Join();
            break;
        }
        case Crash::kThreadStackOverflow: {
            common::Thread overflowing;
            overflowing.Start(&OverflowTheStack, nullptr, 256 * 1024);
            overflowing.Join();
            break;
        }
    }
    std::_Exit(3);
}

class CrashFilterTest : public ::testing::Test {
protected:
    // A child started for a crash runs this test again: it takes the parent's folder and makes none.
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (const char* parents = std::getenv(kFolderVariable)) {
            root = parents;
            return;
        }
        scratch.emplace("zubo-crash-filter");
        root = scratch->Path();
        ASSERT_FALSE(root.empty());
    }

    void ExpectCrash(const ChildSettings& settings, int signal, const char* childOutput = "") {
        const testing::EnvironmentScope folder(kFolderVariable, root.string());
        const testing::CrashChildEnvironment crashing;
        EXPECT_EXIT(RunChild(settings), ::testing::KilledBySignal(signal), childOutput);
    }

    bool InParent() const { return scratch.has_value(); }
    fs::path Dumps(const char* project = "g99") const { return root / "Pluvex" / "CrashDump" / project; }
    fs::path FullDumps(const char* project = "g99") const { return root / "Pluvex" / "FullCrashDump" / project; }

    std::string Lldb(const fs::path& dump, const std::vector<std::string>& commands) const {
        std::vector<std::string> argv = {"lldb",   "--batch",     "--no-lldbinit",
                                         "--core", dump.string(), fs::read_symlink("/proc/self/exe").string()};
        for (const std::string& command : commands) {
            argv.push_back("-o");
            argv.push_back(command);
        }
        const testing::CommandRun run = testing::RunCommand(argv);
        return run.out + run.err;
    }

    std::optional<testing::ScratchFolder> scratch;
    fs::path root;
};

struct CrashCase {
    const char* label;
    Crash crash;
    int signal;
    const char* function;
};

TEST_F(CrashFilterTest, EachCrashLeavesItsDumpAndItsFiles) {
    const CrashCase cases[] = {
        {"null write", Crash::kNullWrite, SIGSEGV, "ZuboCrashByNullWrite"},
        {"abort", Crash::kAbort, SIGABRT, "ZuboCrashByAbort"},
        {"trap", Crash::kTrap, SIGILL, "ZuboCrashByTrap"},
        {"integer division by zero", Crash::kDivision, SIGFPE, "ZuboCrashByDivision"},
        {"stack overflow on a thread", Crash::kThreadStackOverflow, SIGSEGV, "ZuboCrashByRecursion"},
    };
    for (const CrashCase& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(root / "Pluvex");
        ChildSettings settings;
        settings.crash = c.crash;
        ExpectCrash(settings, c.signal);
        for (const char* file : {"mymaindump.dmp", "kestrixParam.txt", "kestrixParam.json", "mymaindump.di"}) {
            EXPECT_TRUE(fs::exists(Dumps() / file)) << file;
        }
        const std::string params = ReadReportFile(Dumps() / "kestrixParam.txt");
        EXPECT_NE(params.find("error_type:WINDOWS_NATIVE_ERROR"), std::string::npos) << params;
        EXPECT_NE(params.find("-project:g99"), std::string::npos) << params;
        EXPECT_EQ(params.find("0123456789abcdef"), std::string::npos) << "the key stays off disk";
        EXPECT_NE(ReadReportFile(Dumps() / "kestrixParam.json").find(R"("k":"1-2")"), std::string::npos);
        EXPECT_NE(ReadReportFile(Dumps() / "mymaindump.di").find("\r\nudid="), std::string::npos);

        const std::string threads = Lldb(Dumps() / "mymaindump.dmp", {"thread list", "bt"});
        EXPECT_NE(threads.find(c.function), std::string::npos) << threads;
        // The main thread, the two sleepers and, for the overflow, the thread that overflowed.
        const size_t expectedThreads = c.crash == Crash::kThreadStackOverflow ? 4 : 3;
        size_t listed = 0;
        for (size_t at = threads.find("thread #"); at != std::string::npos; at = threads.find("thread #", at + 1)) {
            ++listed;
        }
        EXPECT_GE(listed, expectedThreads) << threads;
        const std::string log = ReadReportFile(root / "Pluvex" / "kestrixLog.txt");
        for (const char* line :
             {"[Pluvex]================================MyExptFilter start\r\n", "[Pluvex]::CreateFile OK\r\n",
              "[Pluvex]::MiniDumpWriteDump OK\r\n", "[Pluvex]kestrixParam.txt write OK\r\n",
              "[Pluvex]di file write OK\r\n", "[Pluvex]call user external crashCallBack\r\n",
              "[Pluvex]================================MyExptFilter end\r\n"}) {
            EXPECT_NE(log.find(line), std::string::npos) << line;
        }
    }
}

// One thread writes the files; the other waits for it, then ends the process too.
TEST_F(CrashFilterTest, TwoThreadsCrashingAtOnceWriteOneSetOfFiles) {
    ChildSettings settings;
    settings.crash = Crash::kTwoThreadsAtOnce;
    settings.sleepers = 0;
    ExpectCrash(settings, SIGSEGV);
    const std::string log = ReadReportFile(root / "Pluvex" / "kestrixLog.txt");
    const size_t start = log.find("MyExptFilter start");
    ASSERT_NE(start, std::string::npos);
    EXPECT_EQ(log.find("MyExptFilter start", start + 1), std::string::npos) << log;
    EXPECT_NE(log.find("MyExptFilter end"), std::string::npos);
    EXPECT_NE(Lldb(Dumps() / "mymaindump.dmp", {"bt"}).find("ZuboCrashByNullWrite"), std::string::npos);
}

TEST_F(CrashFilterTest, NothingIsAllocatedOnceTheCrashBegins) {
    const testing::EnvironmentScope preload("LD_PRELOAD", ZUBO_ABORT_ON_ALLOC_LIBRARY);
    ChildSettings settings;
    settings.crashCallback = false;
    ExpectCrash(settings, SIGSEGV, "allocator armed");
    for (const char* file : {"mymaindump.dmp", "kestrixParam.txt", "kestrixParam.json", "mymaindump.di"}) {
        EXPECT_TRUE(fs::exists(Dumps() / file)) << file;
    }
    EXPECT_NE(Lldb(Dumps() / "mymaindump.dmp", {"bt"}).find("ZuboCrashByNullWrite"), std::string::npos);
    EXPECT_NE(ReadReportFile(root / "Pluvex" / "kestrixLog.txt").find("MyExptFilter end"), std::string::npos);
}

TEST_F(CrashFilterTest, AFullDumpGoesToItsOwnFolderAndHoldsTheGlobals) {
    ChildSettings settings;
    settings.fullDump = true;
    ExpectCrash(settings, SIGSEGV);
    EXPECT_TRUE(fs::exists(FullDumps() / "myfulldump.dmp"));
    EXPECT_TRUE(fs::exists(FullDumps() / "kestrixParam.txt"));
    EXPECT_TRUE(fs::exists(Dumps() / "mymaindump.di")) << "the device file stays with the crash dumps";
    EXPECT_FALSE(fs::exists(Dumps() / "mymaindump.dmp"));
    const std::string address = ReadReportFile(root / "marker-address");
    const std::string read =
        Lldb(FullDumps() / "myfulldump.dmp", {"memory read --size 8 --count 1 --format x " + address});
    EXPECT_NE(read.find("0x5eed0fc0ffee1234"), std::string::npos) << read;
}

TEST_F(CrashFilterTest, AnEmptyProjectWritesToUnkown) {
    ChildSettings settings;
    settings.project = "";
    settings.crashCallback = false;
    settings.sleepers = 0;
    ExpectCrash(settings, SIGSEGV);
    EXPECT_TRUE(fs::exists(Dumps("unkown") / "mymaindump.dmp"));
    EXPECT_NE(ReadReportFile(root / "Pluvex" / "kestrixLog.txt").find("user external crashCallBack is null"),
              std::string::npos);
}

// The set-ups below run in the parent alone: the child runs the test again up to its crash.
TEST_F(CrashFilterTest, AnOldDumpIsDeletedFirst) {
    ChildSettings settings;
    settings.sleepers = 0;
    if (InParent()) {
        fs::create_directories(Dumps());
        std::ofstream(Dumps() / "mymaindump.dmp") << "old dump";
    }
    ExpectCrash(settings, SIGSEGV);
    EXPECT_EQ(ReadReportFile(Dumps() / "mymaindump.dmp").substr(0, 4), "MDMP");
}

TEST_F(CrashFilterTest, ADumpThatCannotBeDeletedFailsTheDumpAndLogsWhy) {
    ChildSettings settings;
    settings.sleepers = 0;
    if (InParent()) {
        // A folder in the dump's place cannot be deleted, and the new dump cannot be made beside it.
        fs::create_directories(Dumps() / "mymaindump.dmp" / "inside");
    }
    ExpectCrash(settings, SIGSEGV);
    const std::string log = ReadReportFile(root / "Pluvex" / "kestrixLog.txt");
    EXPECT_NE(log.find("[Pluvex]::CreateFile Fail\r\n"), std::string::npos);
    EXPECT_EQ(log.find("::MiniDumpWriteDump"), std::string::npos);
    const std::string lastError = ReadReportFile(Dumps() / "MyExptFilter_GetLastError.log");
    EXPECT_TRUE(std::regex_match(lastError, std::regex(R"(\[\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\]  File exists\r\n)")))
        << lastError;
    EXPECT_TRUE(fs::exists(Dumps() / "kestrixParam.txt")) << "the other files are still written";
    EXPECT_TRUE(fs::exists(Dumps() / "mymaindump.di"));
}

}  // namespace
}  // namespace zubo::crashreport
