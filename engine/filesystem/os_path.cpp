#include "engine/filesystem/os_path.h"

#include <algorithm>

#include "engine/utils/paths.h"

namespace zubo::filesystem {

std::string AbsoluteSystemPath(std::string_view enginePath) {
    std::string system = common::ToSystemPath(enginePath);
    if (!system.empty() && system[0] == '/') {
        return system;
    }
    const char* working = common::GetWorkingDirectory();
    std::string absolute = working == nullptr ? std::string("/") : common::ToSystemPath(working);
    if (absolute.empty() || absolute.back() != '/') {
        absolute += '/';
    }
    return absolute + system;
}

std::string EnginePath(std::string_view systemPath) {
    std::string result(systemPath);
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

bool IsLexicallyNormal(std::string_view systemPath) {
    if (systemPath.find("//") != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= systemPath.size()) {
        const size_t end = std::min(systemPath.find('/', start), systemPath.size());
        const std::string_view part = systemPath.substr(start, end - start);
        if (part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace zubo::filesystem
