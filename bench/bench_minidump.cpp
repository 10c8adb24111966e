// Writing a main dump of a process with 20 threads: our writer against gdb's gcore, which writes an
// ELF core of the same process.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/dbghelp/dbghelp.h"

extern char** environ;

namespace {

constexpr int kThreads = 20;

// Twenty threads that sleep for the whole run, each with a few frames on its stack.
class SleepingThreads {
public:
    SleepingThreads() {
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([this] {
                while (!stop.load()) {
                    usleep(1000);
                }
            });
        }
    }
    ~SleepingThreads() {
        stop.store(true);
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

private:
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
};

std::string ScratchPath(const char* name) {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr ? folder : "/tmp") + "/zubo-bench-" + std::to_string(getpid()) + name;
}

off_t FileSize(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_size : 0;
}

void BM_OwnMainDump(benchmark::State& state) {
    const SleepingThreads sleepers;
    dbghelp::PrepareMiniDumpWriter();
    const std::string path = ScratchPath(".dmp");
    off_t size = 0;
    for (auto _ : state) {
        ucontext_t context;
        getcontext(&context);
        dbghelp::ExceptionPointers pointers;
        pointers.signal = SIGSEGV;
        pointers.context = &context;
        dbghelp::MiniDumpExceptionInformation exception;
        exception.threadId = static_cast<pid_t>(syscall(SYS_gettid));
        exception.exceptionPointers = &pointers;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (!dbghelp::MiniDumpWriteDump(getpid(), fd, dbghelp::MiniDumpNormal, &exception)) {
            state.SkipWithError("the dump was not written");
        }
        close(fd);
        size = FileSize(path);
    }
    unlink(path.c_str());
    state.counters["bytes"] = static_cast<double>(size);
}

void BM_GdbCore(benchmark::State& state) {
    const SleepingThreads sleepers;
    const std::string prefix = ScratchPath(".core");
    const std::string pid = std::to_string(getpid());
    const std::string path = prefix + "." + pid;
    off_t size = 0;
    for (auto _ : state) {
        std::vector<std::string> words = {"gcore", "-o", prefix, pid};
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t child = -1;
        if (posix_spawnp(&child, "gcore", &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("gcore (gdb) is not installed");
            break;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(child, &status, 0);
        size = FileSize(path);
        if (size == 0) {
            state.SkipWithError("gcore wrote no core");
            break;
        }
    }
    unlink(path.c_str());
    state.counters["bytes"] = static_cast<double>(size);
}

BENCHMARK(BM_OwnMainDump)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GdbCore)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
