#include "engine/utils/exception_handlers.h"

#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cfenv>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>

#include "engine/utils/i_interface_mgr.h"
#include "engine/utils/exception_message.h"
#include "engine/utils/i_except_dumper.h"
#include "engine/utils/log_front.h"
#include "engine/utils/signal_chain.h"
#include "engine/utils/thread.h"

namespace zubo::common {
namespace {

// The settings that were in place before ours. Terminate handler, new handler and signal
// dispositions are process-wide here, so there is one record, filled by the first install.
struct ExceptionHandlerRecord {
    std::terminate_handler previousTerminate = nullptr;
    struct sigaction previousSigFpe {};
    struct sigaction previousSigIll {};
    struct sigaction previousSigInt {};
    struct sigaction previousSigTerm {};
};

struct SignalEntry {
    int signal;
    ExceptionKind kind;
    const char* name;
    struct sigaction ExceptionHandlerRecord::*previous;
};

constexpr SignalEntry kSignals[] = {
    {SIGFPE, kExceptionSigFpe, "sigfpe", &ExceptionHandlerRecord::previousSigFpe},
    {SIGILL, kExceptionSigIll, "sigill", &ExceptionHandlerRecord::previousSigIll},
    {SIGINT, kExceptionSigInt, "sigint", &ExceptionHandlerRecord::previousSigInt},
    {SIGTERM, kExceptionSigTerm, "sigterm", &ExceptionHandlerRecord::previousSigTerm},
};

ExceptionHandlerRecord g_record;
std::once_flag g_installOnce;
std::atomic<bool> g_installed{false};
std::atomic<IExceptDumper*> g_dumper{nullptr};
std::atomic<int> g_emergencyFd{-1};
// SIGINT and SIGTERM as quit requests: whether they are, the one waiting, and whether one came.
std::atomic<bool> g_quitOnSignal{false};
std::atomic<int> g_quitSignal{0};
std::atomic<bool> g_quitSignalSeen{false};

// Re-entry guards: a handler that fails inside itself must not start over.
thread_local bool t_inTerminate = false;
thread_local bool t_inNewHandler = false;

ExceptionReport MakeReport(ExceptionKind kind) {
    ExceptionReport report{};
    report.size = static_cast<uint16_t>(sizeof(ExceptionReport));
    report.kind = kind;
    return report;
}

void NotifyDumper(const ExceptionReport& report) {
    if (IExceptDumper* dumper = g_dumper.load(std::memory_order_acquire)) {
        dumper->ReportError(&report, nullptr);
    }
}

// A line assembled on the stack without allocation, for the signal handlers.
class SignalLine {
public:
    void Append(const char* text) {
        for (; text != nullptr && *text != '\0' && used < sizeof(buffer) - 1; ++text) {
            buffer[used++] = *text;
        }
    }

    void AppendDecimal(uint64_t value) {
        char digits[20];
        size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0 && used < sizeof(buffer) - 1) {
            buffer[used++] = digits[--count];
        }
    }

    void WriteTo(int fd) const {
        size_t done = 0;
        while (done < used) {
            const ssize_t written = write(fd, buffer + done, used - done);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return;
            }
            done += static_cast<size_t>(written);
        }
    }

private:
    char buffer[kExceptionMessageCapacity + 128];
    size_t used = 0;
};

void WriteSignalLine(const char* name) {
    SignalLine line;
    line.Append("Exception on thread(");
    line.AppendDecimal(GetCurrentThreadId());
    line.Append("), ");
    line.Append(name);
    const char* location = PeekExceptionMessage();
    if (location != nullptr && location[0] != '\0') {
        line.Append(" at Location ");
        line.Append(location);
    }
    line.Append("\n");
    line.WriteTo(STDERR_FILENO);
    const int emergency = g_emergencyFd.load(std::memory_order_relaxed);
    if (emergency >= 0 && emergency != STDERR_FILENO) {
        line.WriteTo(emergency);
    }
}

// The floating-point exception flags of the interrupted context (x87 and SSE).
uint32_t FloatingPointFlags(void* context) {
#if defined(__x86_64__)
    const auto* user = static_cast<const ucontext_t*>(context);
    if (user != nullptr && user->uc_mcontext.fpregs != nullptr) {
        return (user->uc_mcontext.fpregs->mxcsr | user->uc_mcontext.fpregs->swd) & FE_ALL_EXCEPT;
    }
#endif
    (void)context;
    return 0;
}

// A fault raised by the processor comes back as soon as the handler returns, so ignoring it
// would loop; the kernel itself applies the default action to such a fault.
bool IsSynchronousFault(int signal, const siginfo_t* info) {
    return (signal == SIGFPE || signal == SIGILL) && info != nullptr && info->si_code > 0;
}

void ChainSignal(int signal, siginfo_t* info, void* context, const struct sigaction& previous) {
    if (CallPreviousHandler(previous, signal, info, context)) {
        return;
    }
    if (previous.sa_handler == SIG_IGN && !IsSynchronousFault(signal, info)) {
        return;
    }
    RaiseWithDefaultAction(signal);
}

void OnSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    for (const SignalEntry& entry : kSignals) {
        if (entry.signal != signal) {
            continue;
        }
        WriteSignalLine(entry.name);
        ExceptionReport report = MakeReport(entry.kind);
        if (signal == SIGFPE) {
            report.subCode = info != nullptr ? static_cast<uint32_t>(info->si_code) : 0;
            report.floatingPointError = FloatingPointFlags(context);
        }
        NotifyDumper(report);
        // The first one asks the program to quit; a quit that does not come about ends the
        // process at the next.
        const bool quits = signal == SIGINT || signal == SIGTERM;
        if (quits && g_quitOnSignal.load(std::memory_order_acquire) &&
            !g_quitSignalSeen.exchange(true, std::memory_order_acq_rel)) {
            g_quitSignal.store(signal, std::memory_order_release);
            break;
        }
        ChainSignal(signal, info, context, g_record.*entry.previous);
        break;
    }
    errno = savedErrno;
}

[[noreturn]] void OnTerminate() {
    if (!t_inTerminate) {
        t_inTerminate = true;
        ReportException("terminate");
        NotifyDumper(MakeReport(kExceptionTerminate));
        if (std::terminate_handler previous = g_record.previousTerminate) {
            previous();
        }
    }
    std::abort();
}

// Reports once per failed allocation and makes it fail; returning would only send the
// allocator round its retry loop again.
void OnNewFailure() {
    if (!t_inNewHandler) {
        t_inNewHandler = true;
        ReportException("'new' error");
        NotifyDumper(MakeReport(kExceptionNewFailure));
        t_inNewHandler = false;
    }
    throw std::bad_alloc();
}

// Until the handlers are installed this behaves as the runtime's own hook. Afterwards the
// call is reported and the process aborted, as after a returning pure-call handler.
[[noreturn]] void OnPureCall() {
    if (!g_installed.load(std::memory_order_acquire)) {
        static constexpr char kText[] = "pure virtual method called\n";
        (void)!write(STDERR_FILENO, kText, sizeof(kText) - 1);
        std::terminate();
    }
    ReportException("purecall");
    NotifyDumper(MakeReport(kExceptionPureCall));
    std::abort();
}

void InstallSignal(int signal, struct sigaction& previous) {
    struct sigaction action {};
    action.sa_sigaction = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    sigaction(signal, &action, &previous);
}

void InstallOnce() {
    g_record.previousTerminate = std::set_terminate(&OnTerminate);
    std::set_new_handler(&OnNewFailure);
    for (const SignalEntry& entry : kSignals) {
        InstallSignal(entry.signal, g_record.*entry.previous);
    }
    g_installed.store(true, std::memory_order_release);
}

}  // namespace

void InitExceptionHandling() { std::call_once(g_installOnce, &InstallOnce); }

bool AttachExceptDumper(IInterfaceMgr* registry) {
    InitExceptionHandling();
    void* found = registry != nullptr ? registry->GetInterface(kExceptDumperInterfaceName) : nullptr;
    g_dumper.store(static_cast<IExceptDumper*>(found), std::memory_order_release);
    return true;
}

IExceptDumper* GetExceptDumper() { return g_dumper.load(std::memory_order_acquire); }

void ReportException(const char* name) {
    try {
        const char* location = PeekExceptionMessage();
        // Held to the end so that what() stays valid.
        const std::exception_ptr current = std::current_exception();
        if (current) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& error) {
                location = error.what();
            } catch (...) {
                // Not a std::exception: the thread's message stands in.
            }
        }
        const unsigned threadId = GetCurrentThreadId();
        if (location != nullptr && location[0] != '\0') {
            LogError("Exception on thread(%u), %s at Location %s", threadId, name, location);
        } else {
            LogError("Exception on thread(%u), %s", threadId, name);
        }
    } catch (...) {
        // A handler must not fail because its report could not be written.
    }
}

void SetEmergencyLogDescriptor(int fd) { g_emergencyFd.store(fd, std::memory_order_relaxed); }

void SetQuitOnSignal(bool on) { g_quitOnSignal.store(on, std::memory_order_release); }

int TakeQuitSignal() { return g_quitSignal.exchange(0, std::memory_order_acq_rel); }

}  // namespace zubo::common

// The runtime calls this for a pure virtual call before it reaches std::terminate.
extern "C" [[noreturn]] void __cxa_pure_virtual() { zubo::common::OnPureCall(); }
