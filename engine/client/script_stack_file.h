#pragma once

#include <string>

namespace zubo::python {
class IPython;
}

namespace zubo::client {

// Writes the calling thread's script call stack to the file, innermost frame first, one
// "file(line): function" line per frame, reading the frames with the interpreter lock held.
// Nothing is written (false) without a script host, before it started, or when no script runs.
bool WriteScriptStackFile(python::IPython* python, const std::string& systemPath);

}  // namespace zubo::client
