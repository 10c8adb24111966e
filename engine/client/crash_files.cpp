#include "engine/client/crash_files.h"

#include "engine/client/script_stack_file.h"
#include "engine/utils/log_front.h"
#include "engine/utils/paths.h"

namespace zubo::client {

void CollectCrashFiles(const std::string& logPath, python::IPython* python, std::vector<std::string>& paths) {
    common::LogError("CrashCallback");
    if (logPath.empty()) {
        common::LogError("CrashCallback, logPath is empty");
        return;
    }
    common::LogError("CrashCallback, logPath: %s", logPath.c_str());
    paths.push_back(logPath);
    const std::string folder = common::GetParentPath(common::MakeBackslashPath(logPath));
    const std::string trace = common::JoinPath(folder, "pytrace.log");
    if (WriteScriptStackFile(python, common::ToSystemPath(trace))) {
        paths.push_back(trace);
    }
}

}  // namespace zubo::client
