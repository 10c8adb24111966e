#include "engine/crashreport/crash_filter.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>

#include "engine/crashreport/crash_path_state.h"
#include "engine/crashreport/crash_snapshot.h"
#include "engine/crashreport/device_info_file.h"
#include "engine/crashreport/dump_folders.h"
#include "engine/crashreport/kestrix_reporter.h"
#include "engine/crashreport/last_error_log.h"
#include "engine/crashreport/local_time.h"
#include "engine/crashreport/safe_file.h"
#include "engine/crashreport/safe_format.h"
#include "engine/utils/fault_claim.h"
#include "engine/utils/signal_chain.h"
#include "engine/utils/signal_stack.h"
#include "platform/dbghelp/dbghelp.h"

namespace zubo::crashreport {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr size_t kSignalCount = sizeof(kSignals) / sizeof(kSignals[0]);

std::atomic<KestrixReporter*> g_reporter{nullptr};
std::atomic<bool> g_installed{false};
struct sigaction g_previous[kSignalCount];
// The thread writing the crash files, 0 before any crash; set once.
std::atomic<pid_t> g_writer{0};
std::atomic<bool> g_written{false};

pid_t CurrentThreadId() { return static_cast<pid_t>(syscall(SYS_gettid)); }

int SignalIndex(int signal) {
    for (size_t i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == signal) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Hands the signal to the handler ours replaced; when that one returns, or there was none, the
// default action ends the process.
void PassOn(int signal, siginfo_t* info, void* context) {
    const int index = SignalIndex(signal);
    if (index >= 0) {
        common::CallPreviousHandler(g_previous[index], signal, info, context);
    }
    common::RaiseWithDefaultAction(signal);
}

void OnCrashSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    common::ClaimExpectedFault(signal, info, context);
    const pid_t self = CurrentThreadId();
    pid_t writer = 0;
    KestrixReporter* reporter = g_reporter.load();
    if (g_writer.compare_exchange_strong(writer, self)) {
        if (reporter != nullptr) {
            dbghelp::ExceptionPointers pointers;
            pointers.signal = signal;
            pointers.info = info;
            pointers.context = static_cast<const ucontext_t*>(context);
            CrashFilter::WriteCrashFiles(*reporter, pointers);
        }
        g_written.store(true);
    } else if (writer == self && !g_written.load()) {
        // The writer itself failed: no second attempt.
        common::RaiseWithDefaultAction(signal);
        errno = savedErrno;
        return;
    } else {
        // Another thread writes: its files come first, then this signal ends the process as well.
        const timespec pause{0, 10000000};
        while (!g_written.load()) {
            nanosleep(&pause, nullptr);
        }
    }
    PassOn(signal, info, context);
    errno = savedErrno;
}

// folder + "/" + name into out; empty when there is no folder or the path would not fit.
const char* JoinInto(char (&out)[PATH_MAX], const std::string& folder, const char* name) {
    out[0] = '\0';
    if (!folder.empty() && SafeFormat(out, sizeof(out), "%s/%s", folder.c_str(), name) >= sizeof(out)) {
        out[0] = '\0';
    }
    return out;
}

void WriteText(KestrixLog& log, const ZoneSnapshot& zone, const char* path, const std::string& text, const char* okLine,
               const char* failLine) {
    SafeFile file;
    if (path[0] != '\0' && file.Open(path, SafeFile::Mode::kReplace, true)) {
        file.Write(text.data(), text.size());
        file.Close();
        log.WriteOnCrash(zone, "%s", okLine);
    } else {
        log.WriteOnCrash(zone, "%s", failLine);
    }
}

}  // namespace

CrashFilter::CrashFilter(KestrixReporter& owner) : reporter(owner) {}

bool CrashFilter::install() {
    g_reporter.store(&reporter);
    PrepareErrorTexts();
    dbghelp::PrepareMiniDumpWriter();
    common::EnsureAlternateSignalStack();
    if (g_installed.exchange(true)) {
        return false;
    }
    struct sigaction action {};
    action.sa_sigaction = &OnCrashSignal;
    // Nothing interrupts the writer; a fault inside it meets a blocked signal and the default action.
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    bool replaced = false;
    for (size_t i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], &action, &g_previous[i]);
        replaced = replaced || (g_previous[i].sa_handler != SIG_DFL && g_previous[i].sa_handler != SIG_IGN);
    }
    return replaced;
}

bool CrashFilter::WriteCrashFiles(KestrixReporter& reporter, const dbghelp::ExceptionPointers& pointers) {
    const CrashTexts* texts = reporter.getCrashSnapshot().BeginCrash();
    if (texts == nullptr) {
        return false;
    }
    KestrixLog& log = reporter.getLog();
    const ZoneSnapshot& zone = texts->zone;
    log.WriteOnCrash(zone, "================================MyExptFilter start\n");
    releaseReservedMemory();

    const bool full = texts->fullDump;
    const std::string& folder = full ? texts->fullDumpFolder : texts->crashDumpFolder;
    if (!folder.empty()) {
        MakeFolders(folder.c_str());
    }
    static char dumpPath[PATH_MAX];
    JoinInto(dumpPath, folder, full ? "myfulldump.dmp" : "mymaindump.dmp");
    if (dumpPath[0] != '\0') {
        unlink(dumpPath);
    }
    log.WriteOnCrash(zone, "================begin to write mini file : ================\n");
    log.WriteOnCrash(zone, "mini file path: %s\n", dumpPath);
    bool written = false;
    const int fd = dumpPath[0] != '\0' ? open(dumpPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600) : -1;
    if (fd < 0) {
        const int error = dumpPath[0] != '\0' ? errno : ENAMETOOLONG;
        log.WriteOnCrash(zone, "::CreateFile Fail\n");
        writeLastErrorLog(error, texts->crashDumpFolder.c_str(), zone);
    } else {
        log.WriteOnCrash(zone, "::CreateFile OK\n");
        dbghelp::MiniDumpExceptionInformation exception;
        exception.threadId = CurrentThreadId();
        exception.exceptionPointers = &pointers;
        exception.clientPointers = false;
        const uint32_t type =
            full ? dbghelp::MiniDumpWithFullMemory | dbghelp::MiniDumpWithHandleData : dbghelp::MiniDumpNormal;
        written = dbghelp::MiniDumpWriteDump(getpid(), fd, type, &exception);
        if (written) {
            log.WriteOnCrash(zone, "::MiniDumpWriteDump OK\n");
        } else {
            const int error = errno;
            log.WriteOnCrash(zone, "::MiniDumpWriteDump Fail\n");
            writeLastErrorLog(error, texts->crashDumpFolder.c_str(), zone);
        }
        close(fd);
    }
    log.WriteOnCrash(zone, "================end to write mini file================\n");

    static char paramPath[PATH_MAX];
    JoinInto(paramPath, folder, "kestrixParam.txt");
    log.WriteOnCrash(zone, "kestrixParam.txt path=%s\n", paramPath);
    WriteText(log, zone, paramPath, texts->paramText, "kestrixParam.txt write OK\n", "kestrixParam.txt write Fail\n");
    JoinInto(paramPath, folder, "kestrixParam.json");
    WriteText(log, zone, paramPath, texts->paramJson, "kestrixParam.json write OK\n", "kestrixParam.json write Fail\n");

    // The device file goes to the crash-dump folder in both modes.
    if (!texts->crashDumpFolder.empty()) {
        MakeFolders(texts->crashDumpFolder.c_str());
    }
    static char devicePath[PATH_MAX];
    JoinInto(devicePath, texts->crashDumpFolder, "mymaindump.di");
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    char timeText[40];
    FormatIsoTime(zone.LocalTimeAt(now.tv_sec), timeText, sizeof(timeText));
    log.WriteOnCrash(zone, "dumpDeviceInfo start\n");
    log.WriteOnCrash(zone, devicePath[0] != '\0' && WriteDeviceInfo(devicePath, reporter.getDeviceTexts(), timeText)
                               ? "di file write OK\n"
                               : "di file write fail\n");
    log.WriteOnCrash(zone, "dumpDeviceInfo end\n");

    if (const CrashCallback callback = storedCrashCallBack()) {
        log.WriteOnCrash(zone, "call user external crashCallBack\n");
        callback();
    } else {
        log.WriteOnCrash(zone, "user external crashCallBack is null\n");
    }
    log.WriteOnCrash(zone, "================================MyExptFilter end\n");
    return written;
}

}  // namespace zubo::crashreport
