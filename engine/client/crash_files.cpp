/*
 * Splits the work in two: PrepareCrashFiles builds the paths into fixed buffers ahead of time, and
 * CollectCrashFiles only reads them. An empty logPath is the sign between the two that nothing was
 * prepared.
 */
#include "engine/client/crash_files.h"

#include <cstring>

#include "engine/client/script_stack_file.h"
#include "engine/utils/paths.h"

namespace zubo::client {
namespace {

bool CopyInto(char (&out)[CrashFileList::kMaxPath], const std::string& text) {
    // An equal length is refused too, because the closing zero needs its own byte.
    if (text.size() >= sizeof(out)) {
        return false;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

CrashFilePaths PrepareCrashFiles(const std::string& logPath) {
    CrashFilePaths prepared;
    if (logPath.empty()) {
        return prepared;
    }
    const std::string folder = common::GetParentPath(common::MakeBackslashPath(logPath));
    const std::string trace = common::JoinPath(folder, "pytrace.log");
    if (!CopyInto(prepared.logPath, logPath) || !CopyInto(prepared.tracePath, trace) ||
        !CopyInto(prepared.traceSystemPath, common::ToSystemPath(trace))) {
        // All or nothing: a fresh object drops the buffers already filled, so a set logPath
        // implies that both trace paths are set.
        return CrashFilePaths();
    }
    return prepared;
}

void CollectCrashFiles(const CrashFilePaths& prepared, python::IPython* python, CrashFileList& files) {
    if (prepared.logPath[0] == '\0') {
        return;
    }
    files.Add(prepared.logPath);
    // Opened by its system path but listed by its engine path, and only once the write reports
    // success.
    if (WriteScriptStackFile(python, prepared.traceSystemPath)) {
        files.Add(prepared.tracePath);
    }
}

}  // namespace zubo::client
