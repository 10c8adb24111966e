#include "platform/dbghelp/thread_registers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace dbghelp {
namespace {

constexpr int kHelperTimeoutMs = 3000;

std::atomic<ThreadRegisters*> g_pages{nullptr};

long Trace(long request, pid_t thread, void* data) { return syscall(SYS_ptrace, request, thread, nullptr, data); }

// The helper's whole life: wait for the parent's word, read each thread, leave. Only system calls,
// since the helper is a copy of a process that may hold any lock.
[[noreturn]] void RunHelper(int go, ThreadRegisters* records, const pid_t* threads, size_t count) {
    char word = 0;
    while (syscall(SYS_read, go, &word, 1) < 0 && errno == EINTR) {
    }
    for (size_t i = 0; i < count; ++i) {
        ThreadRegisters& record = records[i];
        record.threadId = threads[i];
        record.valid = false;
        // Seized and interrupted rather than attached: an attach sends a SIGSTOP, and when the thread
        // stops first for another signal (a second crash, a timer), that SIGSTOP stays pending past the
        // detach and stops the whole process for good.
        if (Trace(PTRACE_SEIZE, threads[i], nullptr) != 0) {
            continue;
        }
        Trace(PTRACE_INTERRUPT, threads[i], nullptr);
        int status = 0;
        long waited = 0;
        do {
            waited = syscall(SYS_wait4, threads[i], &status, __WALL, nullptr);
        } while (waited < 0 && errno == EINTR);
        // A stop for a signal of its own hands the signal back on the detach, so the thread still gets it.
        long handedBack = 0;
        if (waited == threads[i] && WIFSTOPPED(status)) {
            record.valid = Trace(PTRACE_GETREGS, threads[i], &record.registers) == 0 &&
                           Trace(PTRACE_GETFPREGS, threads[i], &record.floatingPoint) == 0;
            if ((status >> 16) == 0) {
                handedBack = WSTOPSIG(status);
            }
        }
        Trace(PTRACE_DETACH, threads[i], reinterpret_cast<void*>(handedBack));
    }
    syscall(SYS_exit_group, 0);
    __builtin_unreachable();
}

void CloseBoth(int (&ends)[2]) {
    close(ends[0]);
    close(ends[1]);
}

}  // namespace

bool PrepareThreadRegisterPages() {
    if (g_pages.load() != nullptr) {
        return true;
    }
    void* pages = mmap(nullptr, sizeof(ThreadRegisters) * kMaxDumpThreads, PROT_READ | PROT_WRITE,
                       MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) {
        return false;
    }
    g_pages.store(static_cast<ThreadRegisters*>(pages));
    return true;
}

const ThreadRegisters* ReadThreadRegisters(const pid_t* threads, size_t count) {
    ThreadRegisters* records = g_pages.load();
    if (records == nullptr || count == 0) {
        return nullptr;
    }
    if (count > kMaxDumpThreads) {
        count = kMaxDumpThreads;
    }
    int go[2];
    int ended[2];
    if (pipe2(go, O_CLOEXEC) != 0) {
        return nullptr;
    }
    if (pipe2(ended, O_CLOEXEC) != 0) {
        CloseBoth(go);
        return nullptr;
    }
    // A bare clone: fork() would run the process's fork handlers, which take locks.
    const long helper = syscall(SYS_clone, SIGCHLD, nullptr, nullptr, nullptr, nullptr);
    if (helper == 0) {
        close(go[1]);
        close(ended[0]);
        RunHelper(go[0], records, threads, count);
    }
    close(go[0]);
    close(ended[1]);
    if (helper < 0) {
        close(go[1]);
        close(ended[0]);
        return nullptr;
    }
    // Where the system keeps tracers to their own descendants, let the helper trace us.
    prctl(PR_SET_PTRACER, helper, 0, 0, 0);
    const char word = 'g';
    while (write(go[1], &word, 1) < 0 && errno == EINTR) {
    }
    close(go[1]);
    // The helper's end of the pipe closes when it ends.
    pollfd watch{ended[0], POLLIN, 0};
    int ready = 0;
    do {
        ready = poll(&watch, 1, kHelperTimeoutMs);
    } while (ready < 0 && errno == EINTR);
    const bool finished = ready > 0;
    if (!finished) {
        kill(static_cast<pid_t>(helper), SIGKILL);
    }
    close(ended[0]);
    int status = 0;
    while (syscall(SYS_wait4, helper, &status, __WALL, nullptr) < 0 && errno == EINTR) {
    }
    prctl(PR_SET_PTRACER, 0, 0, 0, 0);
    return finished ? records : nullptr;
}

}  // namespace dbghelp
