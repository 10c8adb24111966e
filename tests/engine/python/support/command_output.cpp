/*
 * Runs a shell command and returns its standard output, or an empty string when the pipe cannot be
 * opened or the command fails.
 */
#include "tests/engine/python/support/command_output.h"

#include <cstdio>

namespace zubo::python::testing {

std::string CommandOutput(const std::string& command) {
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return "";
    }
    std::string out;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        out.append(chunk, got);
    }
    return pclose(pipe) == 0 ? out : "";
}

}  // namespace zubo::python::testing
