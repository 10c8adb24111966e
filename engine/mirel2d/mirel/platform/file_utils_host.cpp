#include "engine/mirel2d/mirel/platform/file_utils_host.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/platform/host_fonts.h"
#include "engine/utils/paths.h"

namespace mirel2d {
namespace {

namespace fs = std::filesystem;

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::exists(path, error) && !fs::is_directory(path, error);
}

// The existing path that matches every component ignoring case, or empty. Components that exist
// as spelled are taken without listing their folder.
std::string findIgnoringCase(const std::string& path) {
    fs::path wanted(path);
    fs::path found = wanted.root_path();
    for (const fs::path& component : wanted.relative_path()) {
        std::error_code error;
        fs::path exact = found / component;
        if (fs::exists(exact, error)) {
            found = exact;
            continue;
        }
        bool matched = false;
        for (fs::directory_iterator entry(found.empty() ? fs::path(".") : found, error), end; !error && entry != end;
             entry.increment(error)) {
            if (strcasecmp(entry->path().filename().c_str(), component.c_str()) == 0) {
                found /= entry->path().filename();
                matched = true;
                break;
            }
        }
        if (!matched) {
            return {};
        }
    }
    return found.string();
}

}  // namespace

std::string convertPathFormatToUnixStyle(const std::string& path) {
    std::string converted = path;
    std::replace(converted.begin(), converted.end(), '\\', '/');
    return converted;
}

bool FileUtilsWin32::init() {
    static const std::string resourcePath = [] {
        std::error_code error;
        std::string current = convertPathFormatToUnixStyle(fs::current_path(error).string());
        return current.empty() || current.back() == '/' ? current : current + "/";
    }();
    defaultResRootPath = resourcePath;
    return FileUtils::init();
}

std::string perUserWritableFolder() {
    const std::string program = convertPathFormatToUnixStyle(zubo::common::GetProgramFilePath());
    const std::string name = fs::path(program).stem().string();
    std::string dataHome;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        dataHome = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        dataHome = std::string(home) + "/.local/share";
    }
    if (dataHome.empty() || name.empty()) {
        return {};
    }
    const std::string folder = dataHome + "/" + name + "/";
    std::error_code error;
    fs::create_directories(folder, error);
    return fs::is_directory(folder, error) ? folder : std::string();
}

std::string FileUtilsWin32::getWritablePath() const {
    if (!writablePath.empty()) {
        return writablePath;
    }
    if (std::string folder = perUserWritableFolder(); !folder.empty()) {
        return folder;
    }
    std::string directory =
        fs::path(convertPathFormatToUnixStyle(zubo::common::GetProgramFilePath())).parent_path().string();
    return directory.empty() ? directory : directory + "/";
}

bool FileUtilsWin32::getFontPathByName(const std::string& name, std::string& path) {
    if (name.find('.') != std::string::npos) {
        path = name;
        return true;
    }
    auto cached = fontPaths.find(name);
    if (cached == fontPaths.end()) {
        std::string file = HostFonts::findFamilyFile(name);
        cached = fontPaths.emplace(name, !file.empty() && isFileExist(file) ? file : std::string()).first;
    }
    path = cached->second;
    return !path.empty();
}

bool FileUtilsWin32::isAbsolutePath(const std::string& path) const {
    const bool driveLetter =
        path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 && path[1] == ':';
    return driveLetter || (!path.empty() && path[0] == '/');
}

void FileUtilsWin32::logReadFailure(const std::string& filename, int error) const {
    logWithLevel(0, "%s",
                 ("Get data from file(" + filename + ") failed, error code is " + std::to_string(error)).c_str());
}

bool FileUtilsWin32::isFileExistAtPath(const std::string& fullPath) const {
    if (fullPath.empty()) {
        return false;
    }
    return isRegularFile(isAbsolutePath(fullPath) ? fullPath : defaultResRootPath + fullPath);
}

std::string FileUtilsWin32::findPathInSearchPath(const std::string& filename, const std::string& resolution,
                                                 const std::string& searchPath) {
    return FileUtils::findPathInSearchPath(convertPathFormatToUnixStyle(filename),
                                           convertPathFormatToUnixStyle(resolution),
                                           convertPathFormatToUnixStyle(searchPath));
}

std::string FileUtilsWin32::joinExistingPath(const std::string& directory, const std::string& filename) {
    std::string exact =
        FileUtils::joinExistingPath(convertPathFormatToUnixStyle(directory), convertPathFormatToUnixStyle(filename));
    if (!exact.empty()) {
        return exact;
    }
    std::string path = convertPathFormatToUnixStyle(directory);
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += convertPathFormatToUnixStyle(filename);
    std::string absolute = isAbsolutePath(path) ? path : defaultResRootPath + path;
    std::string found = findIgnoringCase(absolute);
    return isRegularFile(found) ? found : std::string();
}

}  // namespace mirel2d
