#pragma once

namespace zubo {
class IInterfaceMgr;
}

namespace zubo::common {

class IExceptDumper;

// Installs the terminate, new, pure-virtual-call and signal (SIGFPE, SIGILL, SIGINT,
// SIGTERM) handlers. All of them are process-wide on this platform, so only the first call
// installs anything and later calls, from any thread, change nothing: no handler ever
// chains to itself.
void InitExceptionHandling();

// InitExceptionHandling, then keeps the registry's "IExceptDumper_1.0" (usually null) as the
// engine-wide dumper. A null registry leaves no dumper. Returns true.
bool AttachExceptDumper(IInterfaceMgr* registry);

IExceptDumper* GetExceptDumper();

// Logs "Exception on thread(<id>), <name>" followed by " at Location <text>" when the
// exception being handled is a std::exception (its what()) or else the thread's exception
// message is not empty.
void ReportException(const char* name);

// A descriptor the signal handlers also write their line to (the log file publishes its
// own); -1, the default, means standard error only.
void SetEmergencyLogDescriptor(int fd);

// From a call with true, the first SIGINT or SIGTERM asks the program to quit instead of ending
// it: its handler writes its line and keeps the signal for TakeQuitSignal. Any later one ends the
// process as before, so a quit that hangs can still be stopped.
void SetQuitOnSignal(bool on);
// The quit signal waiting (SIGINT or SIGTERM), taken; 0 when none waits. Any thread.
int TakeQuitSignal();

}  // namespace zubo::common
