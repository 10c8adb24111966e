#pragma once

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace mirel2d::filetest {

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a tool of the host through the shell; true when it exits with 0.
inline bool RunCommand(const std::string& command) { return std::system(command.c_str()) == 0; }

}  // namespace mirel2d::filetest
