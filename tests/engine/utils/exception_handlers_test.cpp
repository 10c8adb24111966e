/*
 * Checks how failures are reported: the message buffer of each thread, the line ReportException
 * builds from it, and what the terminate, signal, allocation and pure-call handlers do once
 * installed. A function that installs handlers runs in the child process of EXPECT_EXIT, prints a
 * verdict to standard error and ends by _exit or by the signal under test; the parent matches the
 * exit status and the text. Log lines reach standard error through EchoingLog, while records reach
 * an IExceptDumper that AttachExceptDumper looks up by name in OneNameRegistry. Globals written in
 * one child are not seen by another test.
 */
#include "engine/utils/exception_handlers.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/utils/exception_message.h"
#include "engine/utils/i_except_dumper.h"
#include "engine/utils/i_interface_mgr.h"
#include "engine/utils/i_log.h"
#include "engine/utils/log_front.h"
#include "engine/utils/thread.h"
#include "tests/support/recording_log.h"

namespace zubo::common {
namespace {

// Every handler that installs anything runs inside a death-test child, so the test process
// itself keeps the runtime's handlers.

// Keeps LogError's lines; optionally echoes them to standard error, where a death test can match
// them.
class EchoingLog final : public zubo::testing::RecordingLog {
public:
    explicit EchoingLog(bool echo = false) : echo(echo) {}

    // The base class stores the line whether or not it is echoed, so Texts() can be counted inside
    // the child. The parent sees just the echoed copy, because the child's memory is gone when it
    // exits.
    void Log(int32_t channel, int32_t level, const char* text) override {
        RecordingLog::Log(channel, level, text);
        if (echo) {
            std::fprintf(stderr, "%s\n", text);
        }
    }

private:
    bool echo;
};

// Installs a log for one test and puts the previous one back.
class ScopedEngineLog {
public:
    // The previous log is read in the initialiser, before the body replaces it, so nested uses
    // unwind in reverse order. The log is not owned and must outlive this object; null leaves the
    // engine without a log.
    explicit ScopedEngineLog(ILog* log) : previous(GetEngineLog()) { SetEngineLog(log); }
    ~ScopedEngineLog() { SetEngineLog(previous); }

private:
    ILog* previous;
};

// Remembers the last record; the signal handlers call it, so it only copies.
class RecordingDumper : public IExceptDumper {
public:
    // The record is copied by value, so its fields can be checked after the handler has returned,
    // without holding on to its pointer.
    void ReportError(const ExceptionReport* report, void* context) override {
        last = *report;
        lastContext = context;
        calls = calls + 1;
    }

    ExceptionReport last{};
    // Starts out non-null, so a null found later proves that ReportError ran and was given a null
    // context.
    void* lastContext = reinterpret_cast<void*>(1);
    // volatile sig_atomic_t is the type the language lets a signal handler write and the
    // interrupted code read afterwards.
    volatile sig_atomic_t calls = 0;
};

// Plays a registry that knows exactly one name and answers null for the rest. Callers cast to
// IExceptDumper* before passing the object, because a void* has to be turned back into the same
// pointer type it was made from.
class OneNameRegistry : public IInterfaceMgr {
public:
    OneNameRegistry(const char* name, void* object) : name(name), object(object) {}
    bool RegisterInterface(const char*, void*) override { return true; }
    bool RegisterService(const char*, IRegisteredService*) override { return true; }
    // The comparison is by characters, not by address, so the caller may pass its own copy of the
    // name. It must not pass null.
    void* GetInterface(const char* wanted) override { return name == wanted ? object : nullptr; }

private:
    std::string name;
    void* object;
};

// Uses the id of the calling thread, so it has to run on the thread that reports. On thread 7,
// LineFor("probe") gives "[ERROR] Exception on thread(7), probe".
std::string LineFor(const std::string& rest) {
    return "[ERROR] Exception on thread(" + std::to_string(GetCurrentThreadId()) + "), " + rest;
}

// The main thread formats before the worker starts, so a shared buffer would show its text in
// workerSawFirst. The worker then writes its own text, which must not replace the main thread's.
TEST(ExceptionMessageTest, EachThreadHasItsOwnBuffer) {
    FormatExceptionMessage("%s(%d): main", "main.cpp", 1);
    std::string workerSawFirst;
    std::string workerSawAfter;
    std::thread worker([&] {
        workerSawFirst = GetExceptionMessage();
        FormatExceptionMessage("%s", "worker text");
        workerSawAfter = GetExceptionMessage();
    });
    worker.join();
    EXPECT_EQ(workerSawFirst, "");
    EXPECT_EQ(workerSawAfter, "worker text");
    EXPECT_STREQ(GetExceptionMessage(), "main.cpp(1): main");
}

// The return value is the length kept, not the length wanted as with snprintf: 5000 characters
// give 4095. The short text afterwards, "a.cpp(7)" with its 8 characters, shows that nothing of
// the long one is left behind.
TEST(ExceptionMessageTest, LongTextIsCutAt4095Characters) {
    const std::string longText(5000, 'x');
    EXPECT_EQ(FormatExceptionMessage("%s", longText.c_str()), 4095);
    EXPECT_EQ(std::strlen(GetExceptionMessage()), 4095u);
    EXPECT_EQ(FormatExceptionMessage("%s(%d)", "a.cpp", 7), 8);
    EXPECT_STREQ(GetExceptionMessage(), "a.cpp(7)");
}

// The marker value 1 means that a null can come from nowhere but the call. A new thread is needed
// because the main thread may already have a buffer from an earlier test.
TEST(ExceptionMessageTest, PeekDoesNotMakeABuffer) {
    const char* seen = reinterpret_cast<const char*>(1);
    std::thread worker([&] { seen = PeekExceptionMessage(); });
    worker.join();
    EXPECT_EQ(seen, nullptr);
}

struct ReportCase {
    const char* label;
    const char* threadMessage;  // null: the thread never formats one
    int thrown;                 // 0 none, 1 std::runtime_error, 2 an int
    // What follows the thread id, in the form LineFor takes. With neither a std::exception nor a
    // non-empty message, the " at Location " part is left out altogether.
    const char* expectedRest;
};

// The cases fix the order of preference: the what() text of a std::exception wins over the
// thread's message, and an exception without what(), such as an int, falls back to the message. An
// empty message counts as none.
TEST(ReportExceptionTest, LocationComesFromTheExceptionOrTheThreadMessage) {
    const ReportCase cases[] = {
        {"no exception, message", "utils.cpp(42): Failed to init Utils module!", 0,
         "probe at Location utils.cpp(42): Failed to init Utils module!"},
        {"std::exception wins", "ignored", 1, "probe at Location bad start"},
        {"other exception type", "from buffer", 2, "probe at Location from buffer"},
        {"nothing at all", nullptr, 0, "probe"},
        {"empty message", "", 0, "probe"},
    };
    for (const ReportCase& c : cases) {
        SCOPED_TRACE(c.label);
        EchoingLog log;
        ScopedEngineLog installed(&log);
        std::string expected;
        // A fresh thread per case: its buffer starts out absent.
        std::thread worker([&] {
            if (c.threadMessage != nullptr) {
                FormatExceptionMessage("%s", c.threadMessage);
            }
            // Built on the worker, because the line carries the worker's thread id. The main
            // thread reads it after join, so no lock is needed.
            expected = LineFor(c.expectedRest);
            try {
                if (c.thrown == 1) {
                    throw std::runtime_error("bad start");
                }
                if (c.thrown == 2) {
                    throw 5;
                }
                ReportException("probe");
            } catch (...) {
                // The call has to be inside the catch block, since an exception is current just
                // while it is being handled. With thrown set to 0 the call in the try block runs
                // instead, with no exception current.
                ReportException("probe");
            }
        });
        worker.join();
        // This is an ASSERT because the next line indexes the first text, which does not exist if
        // nothing was logged.
        ASSERT_EQ(log.Texts().size(), 1u);
        EXPECT_EQ(log.Texts()[0], expected);
    }
}

// There is no expectation to check; the test passes when the call returns with a null engine log.
TEST(ReportExceptionTest, WithoutALogNothingHappens) {
    ScopedEngineLog installed(nullptr);
    ReportException("probe");
}

}  // namespace

// Outside the anonymous namespace, so the optimiser cannot see every class that derives from
// PureBase and treat the call as unreachable; Run is reached through a function it cannot
// trace back to the constructor, so the call goes through the vtable of the object under
// construction.
struct PureBase {
    PureBase();
    virtual ~PureBase() = default;
    virtual void Run() = 0;
};

// The empty asm statement claims to change the pointer, so the compiler must forget which object
// it refers to and look Run up in the vtable. Without noinline the call could be merged into the
// constructor, where the type is known.
[[gnu::noinline]] void CallPureBaseRun(PureBase* object) {
    asm volatile("" : "+r"(object));
    object->Run();
}

// Being volatile, the pointer is loaded anew for the call, so the compiler cannot assume its
// target.
void (*volatile g_callPureBaseRun)(PureBase*) = &CallPureBaseRun;

// While this constructor runs, the object's dynamic type is still PureBase, even when a
// PureDerived is being built. Run's slot is therefore the pure virtual one and the call ends in
// the runtime's pure-call handler.
PureBase::PureBase() { g_callPureBaseRun(this); }

// The override makes the class concrete, so that it can be built; the call from the base
// constructor comes too early to reach it.
struct PureDerived : PureBase {
    void Run() override {}
};

namespace {

// Prints the record so the parent can match it.
class PrintingDumper : public IExceptDumper {
public:
    void ReportError(const ExceptionReport* report, void*) override {
        std::fprintf(stderr, "dumper kind %u size %u\n", report->kind, report->size);
    }
};

// The message is formatted before the object is built, because the constructor is where the pure
// call happens. AttachExceptDumper installs the handlers as well, so no call to
// InitExceptionHandling is needed.
void PureCallWithDumper() {
    static EchoingLog log(true);
    SetEngineLog(&log);
    static PrintingDumper dumper;
    OneNameRegistry registry("IExceptDumper_1.0", static_cast<IExceptDumper*>(&dumper));
    AttachExceptDumper(&registry);
    FormatExceptionMessage("%s(%d): Failed to init Utils module!", "utils.cpp", 42);
    PureDerived object;
}

// The pattern also fixes the order: the log line with the thread's message comes first, then the
// dumper's record with kind 3, and the process ends by SIGABRT.
TEST(ExceptionHandlersDeathTest, PureVirtualCallIsReportedWithTheThreadMessage) {
    const std::string pattern =
        "Exception on thread\\([0-9]+\\), purecall at Location utils\\.cpp\\(42\\): "
        "Failed to init Utils module!\ndumper kind 3 size " +
        std::to_string(sizeof(ExceptionReport));
    EXPECT_EXIT(PureCallWithDumper(), ::testing::KilledBySignal(SIGABRT), pattern);
}

// std::terminate is called inside the catch block, while the runtime_error is still the current
// exception, so its what() text can serve as the location.
void TerminateWhileHandling() {
    static EchoingLog log(true);
    SetEngineLog(&log);
    InitExceptionHandling();
    try {
        throw std::runtime_error("boom during start");
    } catch (const std::exception&) {
        std::terminate();
    }
}

TEST(ExceptionHandlersDeathTest, TerminateNamesTheHandledExceptionAndChainsToTheRuntime) {
    // The second pattern line is the runtime's own terminate handler speaking.
    EXPECT_EXIT(TerminateWhileHandling(), ::testing::KilledBySignal(SIGABRT),
                "Exception on thread\\([0-9]+\\), terminate at Location boom during start\n"
                "terminate called after throwing an instance of 'std::runtime_error'");
}

// Remembers the handler after the first install and requires the second to leave it in place.
// Leaving with code 1 fails the parent's check for SIGABRT. No exception is active at the end, so
// the reported line has no location.
void TerminateAfterInstallingTwice() {
    static EchoingLog log(true);
    SetEngineLog(&log);
    InitExceptionHandling();
    const std::terminate_handler ours = std::get_terminate();
    InitExceptionHandling();
    if (std::get_terminate() != ours) {
        std::fprintf(stderr, "second install changed the handler\n");
        _exit(1);
    }
    std::terminate();
}

TEST(ExceptionHandlersDeathTest, InstallingTwiceKeepsTheRuntimesPreviousTerminateHandler) {
    // Chained to itself, the handler would never reach the runtime's message.
    EXPECT_EXIT(
        TerminateAfterInstallingTwice(), ::testing::KilledBySignal(SIGABRT),
        "^\\[ERROR\\] Exception on thread\\([0-9]+\\), terminate\nterminate called without an active exception");
}

// Nothing was installed for SIGTERM beforehand, so the default action is the one to chain to. The
// text after raise is printed if the process survives, and exit code 0 then fails the check for
// death by signal.
void RaiseSigtermAfterInstallingTwice() {
    InitExceptionHandling();
    InitExceptionHandling();
    raise(SIGTERM);
    std::fprintf(stderr, "survived SIGTERM\n");
    _exit(0);
}

// The anchors ^ and $ allow exactly one report, so a second install that chained the handler to
// itself would show up as a repeated line. Signal lines carry no "[ERROR] " label, unlike those
// that go through the log.
TEST(ExceptionHandlersDeathTest, SigtermWithTheDefaultDispositionStillTerminates) {
    EXPECT_EXIT(RaiseSigtermAfterInstallingTwice(), ::testing::KilledBySignal(SIGTERM),
                "^Exception on thread\\([0-9]+\\), sigterm\n$");
}

// The quit a first SIGTERM or SIGINT asks for waits to be taken, once; the next signal of either
// kind ends the process, so a quit that hangs can still be stopped.
void QuitOnSignalThenAgain(int first, int second) {
    InitExceptionHandling();
    SetQuitOnSignal(true);
    // No signal has been raised yet, so no request may be waiting. Exit code 2 cannot pass for
    // death by signal.
    if (TakeQuitSignal() != 0) {
        _exit(2);
    }
    raise(first);
    // raise returns after the handler has run on this thread, so the request is already there. The
    // first take yields the signal number and clears it; the second must yield 0.
    const int taken = TakeQuitSignal();
    const int again = TakeQuitSignal();
    std::fprintf(stderr, "quit %s, taken once %s\n", taken == first ? "asked" : "WRONG", again == 0 ? "yes" : "NO");
    raise(second);
    std::fprintf(stderr, "survived the second\n");
    _exit(0);
}

TEST(ExceptionHandlersDeathTest, AFirstSigtermOrSigintAsksToQuitAndTheNextEndsTheProcess) {
    // The mixed pair shows that the two signals share one request: a SIGTERM that follows a SIGINT
    // counts as the second signal. Both pairs end with SIGTERM, which is why the last expected
    // line is fixed.
    for (const auto& [first, second] : {std::pair{SIGTERM, SIGTERM}, std::pair{SIGINT, SIGTERM}}) {
        const std::string name = first == SIGTERM ? "sigterm" : "sigint";
        EXPECT_EXIT(QuitOnSignalThenAgain(first, second), ::testing::KilledBySignal(second),
                    "^Exception on thread\\([0-9]+\\), " + name +
                        "\nquit asked, taken once yes\nException on thread\\([0-9]+\\), sigterm\n$");
    }
}

// Set by the two handlers below and read by ChainToPrevious once raise has returned. Each child
// starts with its own zeroed copies.
volatile sig_atomic_t g_previousSignal = 0;
volatile sig_atomic_t g_previousCalls = 0;
volatile sig_atomic_t g_previousHadInfo = 0;

void PlainPrevious(int signal) {
    g_previousSignal = signal;
    g_previousCalls = g_previousCalls + 1;
}

// Checks that the chained call passes real signal information: a null pointer or the data of
// another signal leaves g_previousHadInfo at 0.
void InfoPrevious(int signal, siginfo_t* info, void*) {
    g_previousSignal = signal;
    g_previousHadInfo = info != nullptr && info->si_signo == signal;
    g_previousCalls = g_previousCalls + 1;
}

// Installs a previous handler, then ours twice, then raises the signal twice: the previous
// handler must run once per signal.
void ChainToPrevious(int signal, bool withInfo) {
    // The braces zero the structure. sa_handler and sa_sigaction may share storage, so just one of
    // them is set, and SA_SIGINFO in sa_flags says which form is meant.
    struct sigaction previous {};
    sigemptyset(&previous.sa_mask);
    if (withInfo) {
        previous.sa_sigaction = &InfoPrevious;
        previous.sa_flags = SA_SIGINFO;
    } else {
        previous.sa_handler = &PlainPrevious;
    }
    sigaction(signal, &previous, nullptr);
    static RecordingDumper dumper;
    OneNameRegistry registry("IExceptDumper_1.0", static_cast<IExceptDumper*>(&dumper));
    // This installs the handlers and the next call does so again. The previous handler has to be
    // in place before both, or it would not be the one that is saved and chained to.
    AttachExceptDumper(&registry);
    InitExceptionHandling();
    // The second raise shows that the handler is still installed after it has chained once.
    raise(signal);
    raise(signal);
    // The record must hold kind 12 for SIGTERM or 10 for SIGINT, with the remaining checked fields
    // zero or null. PlainPrevious does not set g_previousHadInfo, so that flag is looked at just
    // for the siginfo form.
    const bool ok = g_previousSignal == signal && g_previousCalls == 2 && (!withInfo || g_previousHadInfo) &&
                    dumper.calls == 2 && dumper.last.size == sizeof(ExceptionReport) &&
                    dumper.last.kind == (signal == SIGTERM ? 12u : 10u) && dumper.last.subCode == 0 &&
                    dumper.last.floatingPointError == 0 && dumper.last.expression == nullptr &&
                    dumper.lastContext == nullptr;
    std::fprintf(stderr, "previous ran %d times, %s\n", static_cast<int>(g_previousCalls), ok ? "ok" : "WRONG");
    _exit(ok ? 0 : 1);
}

TEST(ExceptionHandlersDeathTest, SigtermChainsToAPreviousFunctionHandler) {
    EXPECT_EXIT(ChainToPrevious(SIGTERM, false), ::testing::ExitedWithCode(0),
                "Exception on thread\\([0-9]+\\), sigterm\n"
                "Exception on thread\\([0-9]+\\), sigterm\nprevious ran 2 times, ok");
}

TEST(ExceptionHandlersDeathTest, SigintChainsToAPreviousSiginfoHandler) {
    EXPECT_EXIT(ChainToPrevious(SIGINT, true), ::testing::ExitedWithCode(0),
                "Exception on thread\\([0-9]+\\), sigint\n"
                "Exception on thread\\([0-9]+\\), sigint\nprevious ran 2 times, ok");
}

// Has to be a global because LeaveOnFpe, a signal handler, has no parameter through which it could
// be handed the dumper.
RecordingDumper g_fpeDumper;

// Runs as the chained handler, so the dumper must have been called by then, with kind 8 and
// FPE_INTDIV as its sub-code. It uses write and _exit, which POSIX allows in a signal handler, and
// it must not return, since that would repeat the faulting division.
void LeaveOnFpe(int, siginfo_t*, void*) {
    const bool ok = g_fpeDumper.calls == 1 && g_fpeDumper.last.kind == 8u &&
                    g_fpeDumper.last.subCode == static_cast<uint32_t>(FPE_INTDIV);
    // sizeof counts the terminator, hence the - 1 at the write: this text takes 14 bytes, of which
    // 13 are written.
    static constexpr char kOk[] = "fpe reported\n";
    static constexpr char kWrong[] = "fpe record WRONG\n";
    (void)!write(STDERR_FILENO, ok ? kOk : kWrong, ok ? sizeof(kOk) - 1 : sizeof(kWrong) - 1);
    _exit(ok ? 0 : 1);
}

void DivideByZero() {
    struct sigaction previous {};
    sigemptyset(&previous.sa_mask);
    previous.sa_sigaction = &LeaveOnFpe;
    previous.sa_flags = SA_SIGINFO;
    sigaction(SIGFPE, &previous, nullptr);
    OneNameRegistry registry("IExceptDumper_1.0", static_cast<IExceptDumper*>(&g_fpeDumper));
    AttachExceptDumper(&registry);
#if defined(__x86_64__)
    // The processor's own divide fault, out of the compiler's sight.
    int dividend = 1;
    int divisor = 0;
    // cltd extends eax into edx, because idivl divides the 64-bit pair edx:eax. Dividing 1 by 0
    // faults, and the kernel delivers the fault as SIGFPE. edx is listed as clobbered since both
    // instructions change it.
    asm volatile("cltd\n\tidivl %1" : "+a"(dividend) : "r"(divisor) : "edx");
#endif
    // Reached when no fault ended the child; code 2 fails the expectation.
    _exit(2);
}

TEST(ExceptionHandlersDeathTest, IntegerDivideFaultReachesTheDumperWithItsSubCode) {
#if !defined(__x86_64__)
    // GTEST_SKIP returns from the test, so the expectation below is not run on other processors.
    GTEST_SKIP() << "the divide fault is raised with x86-64 code";
#endif
    EXPECT_EXIT(DivideByZero(), ::testing::ExitedWithCode(0), "Exception on thread\\([0-9]+\\), sigfpe\nfpe reported");
}

// SIG_IGN is set before the install, so it is the saved action. The signal is still reported, but
// the process must then carry on to the last line.
void RaiseIgnoredSigint() {
    signal(SIGINT, SIG_IGN);
    InitExceptionHandling();
    raise(SIGINT);
    std::fprintf(stderr, "still running\n");
    _exit(0);
}

TEST(ExceptionHandlersDeathTest, AnIgnoredSignalStaysIgnoredAfterItsReport) {
    EXPECT_EXIT(RaiseIgnoredSigint(), ::testing::ExitedWithCode(0),
                "^Exception on thread\\([0-9]+\\), sigint\nstill running\n$");
}

// Differs from the SIGINT case in that the signal comes from an instruction. Linux does not honour
// SIG_IGN for a fault like this and ends the process, so the handler has to produce the same
// result.
void DivideByZeroWhileIgnored() {
    signal(SIGFPE, SIG_IGN);
    InitExceptionHandling();
#if defined(__x86_64__)
    int dividend = 1;
    int divisor = 0;
    asm volatile("cltd\n\tidivl %1" : "+a"(dividend) : "r"(divisor) : "edx");
#endif
    _exit(2);
}

TEST(ExceptionHandlersDeathTest, AnIgnoredFaultEndsTheProcessAsTheKernelWould) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the divide fault is raised with x86-64 code";
#endif
    // Returning into the faulting instruction would report the fault forever.
    EXPECT_EXIT(DivideByZeroWhileIgnored(), ::testing::KilledBySignal(SIGFPE),
                "^Exception on thread\\([0-9]+\\), sigfpe\n$");
}

// The file loses its name at once, but the open descriptor keeps it usable, so nothing stays in
// /tmp however the child ends. PlainPrevious is installed first so that the raised SIGINT returns
// here instead of ending the process.
void SignalLineReachesEmergencyDescriptor() {
    // A writable array, because mkstemp replaces the six X characters in place.
    char path[] = "/tmp/zubo_emergency_XXXXXX";
    const int fd = mkstemp(path);
    unlink(path);
    struct sigaction previous {};
    sigemptyset(&previous.sa_mask);
    previous.sa_handler = &PlainPrevious;
    sigaction(SIGINT, &previous, nullptr);
    InitExceptionHandling();
    SetEmergencyLogDescriptor(fd);
    FormatExceptionMessage("%s", "loading scene");
    raise(SIGINT);
    // Withdrawn before the descriptor is closed, so that no later report is written to a closed
    // one.
    SetEmergencyLogDescriptor(-1);
    char text[256] = {};
    // Reading at offset 0 works wherever the writes have left the file position. One byte is held
    // back, so the zeroed array stays terminated.
    const ssize_t got = pread(fd, text, sizeof(text) - 1, 0);
    close(fd);
    const std::string expected =
        "Exception on thread(" + std::to_string(GetCurrentThreadId()) + "), sigint at Location loading scene\n";
    const bool ok = got > 0 && expected == text;
    std::fprintf(stderr, "emergency %s\n", ok ? "ok" : "WRONG");
    _exit(ok ? 0 : 1);
}

TEST(ExceptionHandlersDeathTest, SignalLineAlsoGoesToTheEmergencyDescriptor) {
    EXPECT_EXIT(SignalLineReachesEmergencyDescriptor(), ::testing::ExitedWithCode(0), "emergency ok");
}

// Calls the handler directly, with no need to run out of memory. operator new keeps calling its
// handler until memory is found or the handler throws, so a handler that merely returned would
// make it loop.
void NewHandlerFailsTheAllocation() {
    static EchoingLog log(true);
    SetEngineLog(&log);
    static RecordingDumper dumper;
    OneNameRegistry registry("IExceptDumper_1.0", static_cast<IExceptDumper*>(&dumper));
    AttachExceptDumper(&registry);
    // Must come after AttachExceptDumper, which installs the handler being fetched.
    const std::new_handler handler = std::get_new_handler();
    bool threw = false;
    try {
        handler();
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    const bool ok = threw && dumper.calls == 1 && dumper.last.kind == 4u && log.Texts().size() == 1;
    std::fprintf(stderr, "new handler %s\n", ok ? "ok" : "WRONG");
    _exit(ok ? 0 : 1);
}

TEST(ExceptionHandlersDeathTest, NewHandlerReportsOnceAndThrowsInsteadOfRetrying) {
    EXPECT_EXIT(NewHandlerFailsTheAllocation(), ::testing::ExitedWithCode(0),
                "Exception on thread\\([0-9]+\\), 'new' error\nnew handler ok");
}

#if !defined(__SANITIZE_ADDRESS__)
// A request for 2^62 bytes is more than the system can grant. volatile hides the size from the
// compiler, and writing and printing a byte keeps the allocation from being optimised away.
// AddressSanitizer brings its own allocator, so the test is left out of such builds.
void HugeAllocationFails() {
    static EchoingLog log(true);
    SetEngineLog(&log);
    InitExceptionHandling();
    volatile size_t size = size_t{1} << 62;
    try {
        char* block = new char[size];
        block[0] = 1;
        std::fprintf(stderr, "allocated %d\n", block[0]);
        delete[] block;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "allocation failed\n");
    }
    _exit(0);
}

TEST(ExceptionHandlersDeathTest, RealAllocationFailureIsReportedOnceAndFails) {
    EXPECT_EXIT(HugeAllocationFails(), ::testing::ExitedWithCode(0),
                "^\\[ERROR\\] Exception on thread\\([0-9]+\\), 'new' error\nallocation failed\n$");
}
#endif

// A registry with another version of the name still makes AttachExceptDumper return true, but the
// dumper becomes null. The dumper is attached again before the null registry is tried, so that the
// final null is a change and not a leftover.
TEST(AttachExceptDumperDeathTest, KeepsWhatTheRegistryAnswers) {
    // Looking the dumper up installs the handlers, so this runs in a child as well.
    EXPECT_EXIT(
        {
            RecordingDumper dumper;
            OneNameRegistry withDumper("IExceptDumper_1.0", static_cast<IExceptDumper*>(&dumper));
            OneNameRegistry otherVersion("IExceptDumper_1.1", static_cast<IExceptDumper*>(&dumper));
            const bool attached = AttachExceptDumper(&withDumper) && GetExceptDumper() == &dumper;
            const bool otherIsNull = AttachExceptDumper(&otherVersion) && GetExceptDumper() == nullptr;
            AttachExceptDumper(&withDumper);
            const bool nullRegistry = AttachExceptDumper(nullptr) && GetExceptDumper() == nullptr;
            _exit(attached && otherIsNull && nullRegistry ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zubo::common
