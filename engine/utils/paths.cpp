#include "engine/utils/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <mutex>
#include <vector>

namespace zubo::common {
namespace {

constexpr size_t kNone = std::string_view::npos;

std::string SlashesToBackslashes(std::string_view text) {
    std::string result(text);
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

bool IsDoubleBackslash(std::string_view path) { return path == "\\\\"; }

size_t FileNamePosition(std::string_view path) {
    const size_t n = path.size();
    if (IsDoubleBackslash(path)) {
        return 0;
    }
    if (n > 0 && path[n - 1] == '\\') {
        return n - 1;
    }
    size_t last = path.rfind('\\');
    if (last == kNone) {
        last = path.rfind(':');
    } else if (last == 1 && path[0] == '\\') {
        // a bare network name such as \\server
        return 0;
    }
    return last == kNone ? 0 : last + 1;
}

size_t RootDirectoryPosition(std::string_view path) {
    const size_t n = path.size();
    if (n > 2 && path[1] == ':' && path[2] == '\\') {
        return 2;
    }
    if (IsDoubleBackslash(path)) {
        return kNone;
    }
    if (n > 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\') {
        return path.find('\\', 2);
    }
    if (n > 0 && path[0] == '\\') {
        return 0;
    }
    return kNone;
}

bool SystemPathExists(const std::string& systemPath) {
    struct stat info;
    return stat(systemPath.c_str(), &info) == 0;
}

bool SystemDirectoryExists(const std::string& systemPath) {
    struct stat info;
    return stat(systemPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string MakeBackslashPath(const char* text) {
    if (text == nullptr) {
        return std::string();
    }
    std::string_view view(text);
    if (view.size() > 1 && (view.back() == '/' || view.back() == '\\')) {
        view.remove_suffix(1);
    }
    return SlashesToBackslashes(view);
}

std::string MakeBackslashPath(const std::string& text) {
    std::string result = SlashesToBackslashes(text);
    if (result.size() >= 2 && result.back() == '\\') {
        result.pop_back();
    }
    return result;
}

void AssignBackslashPath(std::string& path, std::string_view text) { path = SlashesToBackslashes(text); }

std::string JoinPath(std::string_view base, std::string_view rel) {
    if (base.empty()) {
        return std::string(rel);
    }
    if (rel.empty()) {
        return std::string(base);
    }
    // a suffix such as ".zpk" extends the name rather than adding a part
    const bool concatenate =
        base == "\\" || rel == "\\" || rel[0] == '\\' || (rel.size() >= 2 && rel[0] == '.' && rel[1] != '\\');
    std::string joined(base);
    if (!concatenate) {
        joined += '\\';
    }
    joined += rel;
    return SlashesToBackslashes(joined);
}

void AppendPath(std::string& path, std::string_view rel) { path = JoinPath(path, rel); }

std::string GetFileName(std::string_view path) { return std::string(path.substr(FileNamePosition(path))); }

std::string GetParentPath(std::string_view path) {
    size_t end = FileNamePosition(path);
    const size_t rootDirectory = RootDirectoryPosition(path);
    while (end > 0 && path[end - 1] == '\\' && end - 1 != rootDirectory) {
        --end;
    }
    return MakeBackslashPath(std::string(path.substr(0, end)));
}

std::string GetRootName(std::string_view path) {
    const size_t colon = path.find(':');
    return colon == kNone ? std::string() : std::string(path.substr(0, colon + 1));
}

std::string GetRootDirectory(std::string_view path) {
    return HasRootDirectory(path) ? std::string("\\") : std::string();
}

bool HasRootDirectory(std::string_view path) { return RootDirectoryPosition(path) != kNone; }

bool IsAbsolutePath(std::string_view path) {
    // A leading separator is this platform's root: "\tmp\x" is the engine form of "/tmp/x".
    if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
        return true;
    }
    return !GetRootName(path).empty() && HasRootDirectory(path);
}

bool IsRelativePath(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        return true;
    }
    if (path[0] == '\\' || path[0] == '/') {
        return false;
    }
    return path[1] != ':';
}

bool PathExists(std::string_view path) { return !path.empty() && SystemPathExists(ToSystemPath(path)); }

bool CreateDirectories(std::string_view path) {
    const std::string system = ToSystemPath(path);
    // The walk starts behind a prefix that must already exist: "/" for an absolute
    // system path, otherwise the first three characters (a drive root such as "C:\").
    size_t start = 0;
    if (!system.empty() && system[0] == '/') {
        start = 1;
    } else {
        if (system.size() < 3 || !SystemPathExists(system.substr(0, 3))) {
            return false;
        }
        start = 3;
    }
    std::vector<size_t> separators;
    for (size_t i = start; i < system.size(); ++i) {
        if (system[i] == '/' && (i + 1 == system.size() || system[i + 1] != '/')) {
            separators.push_back(i);
        }
    }
    size_t missing = 0;
    while (missing < separators.size() && SystemPathExists(system.substr(0, separators[missing] + 1))) {
        ++missing;
    }
    for (size_t i = missing; i < separators.size(); ++i) {
        mkdir(system.substr(0, separators[i] + 1).c_str(), 0777);
    }
    if (!SystemPathExists(system)) {
        mkdir(system.c_str(), 0777);
    }
    // report what is on disk, not merely that the walk ran
    return SystemDirectoryExists(system);
}

std::string GetProgramFilePath() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
    if (length <= 0 || static_cast<size_t>(length) >= sizeof(buffer)) {
        return std::string();
    }
    return SlashesToBackslashes(std::string_view(buffer, static_cast<size_t>(length)));
}

std::string GetProgramDirectory() {
    const std::string program = GetProgramFilePath();
    if (program.empty() || !PathExists(program)) {
        return std::string();
    }
    return GetParentPath(program);
}

const char* GetWorkingDirectory() {
    static std::atomic<bool> ready{false};
    static std::mutex guard;
    static std::string directory;
    if (!ready.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(guard);
        if (!ready.load(std::memory_order_relaxed)) {
            char buffer[PATH_MAX];
            if (getcwd(buffer, sizeof(buffer)) == nullptr) {
                return nullptr;
            }
            directory = SlashesToBackslashes(buffer);
            ready.store(true, std::memory_order_release);
        }
    }
    return directory.c_str();
}

std::string ToSystemPath(std::string_view enginePath) {
    std::string result(enginePath);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

}  // namespace zubo::common
