#pragma once

#include <sys/types.h>
#include <sys/user.h>

#include <cstddef>

namespace dbghelp {

// The registers of one thread as a tracer reads them.
struct ThreadRegisters {
    pid_t threadId = 0;
    bool valid = false;
    user_regs_struct registers;
    user_fpregs_struct floatingPoint;
};

// The most threads whose registers a dump holds.
inline constexpr size_t kMaxDumpThreads = 1024;

// Maps the shared pages the helper process writes the registers into; false when refused.
bool PrepareThreadRegisterPages();
// Reads the registers of the listed threads of this process: a helper process, made without running
// any of the process's fork handlers, attaches to each in turn. Returns the records, in list order,
// whose valid flag says which thread could be read; null when there are no shared pages or no
// helper. Safe on a crashing thread; waits at most a few seconds.
const ThreadRegisters* ReadThreadRegisters(const pid_t* threads, size_t count);

}  // namespace dbghelp
