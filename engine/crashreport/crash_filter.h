#pragma once

#include "engine/crashreport/i_crash_filter.h"

namespace dbghelp {
struct ExceptionPointers;
}

namespace zubo::crashreport {

class KestrixReporter;

// The native crash hook: handlers for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT, on an alternate
// stack with every signal blocked, that write the dump, the parameter files and the device file into
// the dump folders, call the application's crash callback, and then pass the signal to the handler
// they replaced; the default action ends the process. One crashing thread writes, any other waits;
// a fault inside the writer ends the process by the default action.
class CrashFilter final : public ICrashFilter {
public:
    // The reporter whose prepared texts the crash path writes; it outlives the process's handlers.
    explicit CrashFilter(KestrixReporter& reporter);

    // Installs the handlers and makes ready what the crash path needs; true when a handler was
    // replaced. Later calls only point the handlers at this filter's reporter.
    bool install() override;

    // The crash path (the unhandled-exception filter): true when the dump was written. Runs on the
    // crashing thread, allocating nothing and locking nothing.
    static bool WriteCrashFiles(KestrixReporter& reporter, const dbghelp::ExceptionPointers& pointers);

private:
    KestrixReporter& reporter;
};

}  // namespace zubo::crashreport
