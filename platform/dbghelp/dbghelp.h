#pragma once

#include <signal.h>
#include <sys/types.h>
#include <ucontext.h>

#include <cstdint>

// DbgHelp's minidump writer as the crash reporter calls it, over Linux: MiniDumpWriteDump writes a
// Microsoft-format minidump of the calling process from the thread that faulted, with system calls
// alone, so that it runs inside a signal handler of a damaged process.
namespace dbghelp {

enum MiniDumpType : uint32_t {
    MiniDumpNormal = 0,
    MiniDumpWithFullMemory = 2,
    MiniDumpWithHandleData = 4,
};

// What a fault hands its handler.
struct ExceptionPointers {
    int signal = 0;
    const siginfo_t* info = nullptr;
    const ucontext_t* context = nullptr;
};

struct MiniDumpExceptionInformation {
    pid_t threadId = 0;  // the faulting thread
    const ExceptionPointers* exceptionPointers = nullptr;
    bool clientPointers = false;
};

// Makes ready what the writer needs before a crash: the page that the helper process, which reads
// the other threads' registers, hands them back through. Call once from the thread that installs
// the crash handler; false when the system refuses the page (the dump then holds the faulting thread
// alone).
bool PrepareMiniDumpWriter();

// Writes the dump into fd, which is open for writing at offset 0: the system information, the thread
// list (the faulting thread from its signal context; the others through a helper process that
// attaches to them, left out where the system refuses), the module list from /proc/self/maps with
// each ELF build id, the exception, stack memory and memory around the fault, and copies of
// /proc/self's cpuinfo, status, auxv, maps and stat. MiniDumpWithFullMemory adds every readable
// private mapping's resident pages. Only one thread may write at a time; nothing is allocated and
// nothing locked. False when the dump could not be written whole.
bool MiniDumpWriteDump(pid_t processId, int fd, uint32_t dumpType, const MiniDumpExceptionInformation* exception);

}  // namespace dbghelp
