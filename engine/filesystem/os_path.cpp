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

}  // namespace zubo::filesystem
