#pragma once

#include <string>

#include "engine/crashreport/crash_report.h"

namespace zubo::python {
class IPython;
}

namespace zubo::client {

// The client's files for a native crash report, as engine paths: the log file and "pytrace.log"
// beside it. Made when the log opens, on the main thread, so that the crash path builds no text.
struct CrashFilePaths {
    char logPath[CrashFileList::kMaxPath] = "";
    char tracePath[CrashFileList::kMaxPath] = "";
    // The trace file's path in the system's form, which the crash path opens.
    char traceSystemPath[CrashFileList::kMaxPath] = "";
};

// Empty paths without a log path or when a path would not fit.
CrashFilePaths PrepareCrashFiles(const std::string& logPath);

// On the crashing thread: adds the log file and, while a script runs on this thread, writes its
// call stack to the trace file and adds that too. Nothing is added without a log path. Allocates
// nothing, takes no lock and writes no log line: the crash may have come inside the allocator or
// while another thread held the log.
void CollectCrashFiles(const CrashFilePaths& prepared, python::IPython* python, CrashFileList& files);

}  // namespace zubo::client
