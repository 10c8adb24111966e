#pragma once

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace zubo::testing {

// The source file a compiler-given path names. The compiler names sources relative to the project's
// folder (the build's prefix map) or, through ccache, relative to the build folder; either way what
// follows the leading "." and ".." parts lies under the project's source folder (ZUBO_SOURCE_ROOT,
// which suites that read source places define), wherever the build folder is.
inline std::filesystem::path FindSource(const std::string& named) {
    std::filesystem::path path(named);
    if (path.is_absolute()) {
        return path;
    }
    std::filesystem::path rest;
    for (const auto& part : path) {
        if (!rest.empty() || (part != ".." && part != ".")) {
            rest /= part;
        }
    }
    return std::filesystem::path(ZUBO_SOURCE_ROOT) / rest;
}

// The source line a failure message "path(line): what" names, read from the source file itself;
// empty when the message names no place or the place cannot be read.
inline std::string NamedSourceLine(const std::string& message) {
    std::smatch place;
    if (!std::regex_search(message, place, std::regex(R"(^(.+)\((\d+)\): )"))) {
        return {};
    }
    std::ifstream source(FindSource(place[1].str()));
    std::string line;
    for (int number = std::stoi(place[2].str()); number > 0 && std::getline(source, line); --number) {
    }
    return source ? line : std::string();
}

}  // namespace zubo::testing
