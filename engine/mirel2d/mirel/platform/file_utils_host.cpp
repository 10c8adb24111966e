#include "engine/mirel2d/mirel/platform/file_utils_host.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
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

std::string foldedCase(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

}  // namespace

// A folder changed since its listing when its inode or modification time moved. A listing made
// soon after the folder's last change is not trusted: the disk stamps times by the clock's tick,
// so a file added in the same tick would leave the time as it was.
const FileUtilsWin32::FolderListing* FileUtilsWin32::listingOf(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        folderListings.erase(folder);
        return nullptr;
    }
    auto cached = folderListings.find(folder);
    if (cached != folderListings.end() && cached->second.trusted && cached->second.device == info.st_dev &&
        cached->second.inode == info.st_ino && sameTime(cached->second.modified, info.st_mtim)) {
        return &cached->second;
    }
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    FolderListing listing;
    listing.device = info.st_dev;
    listing.inode = info.st_ino;
    listing.modified = info.st_mtim;
    constexpr int64_t settledNanoseconds = 100'000'000;
    const int64_t sinceChange =
        (int64_t{now.tv_sec} - info.st_mtim.tv_sec) * 1'000'000'000 + (int64_t{now.tv_nsec} - info.st_mtim.tv_nsec);
    listing.trusted = sinceChange > settledNanoseconds;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        // The first entry in listing order wins among names that differ only in case.
        std::string name = entry->path().filename().string();
        std::error_code typeError;
        if (entry->is_symlink(typeError) || typeError) {
            listing.links.insert(name);
        }
        listing.names.insert(name);
        listing.byLoweredName.emplace(foldedCase(name), name);
    }
    return &(folderListings[folder] = std::move(listing));
}

// The existing path that matches every component ignoring case, or empty. Components that exist
// as spelled are taken as they are.
std::string FileUtilsWin32::findIgnoringCase(const std::string& path) {
    fs::path wanted(path);
    fs::path spelled = wanted.root_path();
    for (const fs::path& component : wanted.relative_path()) {
        spelled /= component;
    }
    // Most names are asked for in a folder that exists as spelled: then only that folder's
    // listing is looked at, not every folder from the root.
    if (spelled.has_filename() && spelled.has_parent_path()) {
        const std::string name = spelled.filename().string();
        if (const FolderListing* listing = listingOf(spelled.parent_path().string())) {
            std::error_code error;
            if (listing->names.count(name) != 0 && (listing->links.count(name) == 0 || fs::exists(spelled, error))) {
                return spelled.string();
            }
            auto match = listing->byLoweredName.find(foldedCase(name));
            return match == listing->byLoweredName.end() ? std::string()
                                                         : (spelled.parent_path() / match->second).string();
        }
    }
    fs::path found = wanted.root_path();
    for (const fs::path& component : wanted.relative_path()) {
        std::error_code error;
        fs::path exact = found / component;
        if (fs::exists(exact, error)) {
            found = exact;
            continue;
        }
        const FolderListing* listing = listingOf(found.empty() ? std::string(".") : found.string());
        if (listing == nullptr) {
            return {};
        }
        auto match = listing->byLoweredName.find(foldedCase(component.string()));
        if (match == listing->byLoweredName.end()) {
            return {};
        }
        found /= match->second;
    }
    return found.string();
}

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

void FileUtilsWin32::purgeCachedEntries() {
    FileUtils::purgeCachedEntries();
    folderListings.clear();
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
