#pragma once

#include <string>
#include <vector>

namespace zubo::python {
class IPython;
}

namespace zubo::client {

// The client's files for a native crash report: the log file and, while a script runs, its
// call stack in "pytrace.log" beside the log. logPath is an engine path; nothing is added
// without one.
void CollectCrashFiles(const std::string& logPath, python::IPython* python, std::vector<std::string>& paths);

}  // namespace zubo::client
