#pragma once

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace zubo::testing {

// The source file a compiler-given path names. A build through ccache names sources relative to
// the build folder, so a relative path is looked for from the working folder upward.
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
    for (auto folder = std::filesystem::current_path(); !folder.empty(); folder = folder.parent_path()) {
        if (std::filesystem::exists(folder / rest)) {
            return folder / rest;
        }
        if (folder == folder.parent_path()) {
            break;
        }
    }
    return path;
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
