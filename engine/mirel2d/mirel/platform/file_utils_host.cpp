#include "engine/mirel2d/mirel/platform/file_utils_host.h"

#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

// A listing made soon after the folder's last change is not trusted: the disk stamps times by the
// clock's tick, so a file added in the same tick would leave the time as it was.
bool settled(const timespec& modified) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    constexpr int64_t settledNanoseconds = 100'000'000;
    const int64_t sinceChange =
        (int64_t{now.tv_sec} - modified.tv_sec) * 1'000'000'000 + (int64_t{now.tv_nsec} - modified.tv_nsec);
    return sinceChange > settledNanoseconds;
}

// How a folder stood when a lookup asked about it: a file appearing under it, or the folder
// itself appearing, moves what stat says of it.
struct FolderStamp {
    std::string folder;
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};

    bool stands() const {
        struct stat info {};
        const bool nowPresent = ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        if (!nowPresent || !present) {
            return nowPresent == present;
        }
        return device == info.st_dev && inode == info.st_ino && sameTime(modified, info.st_mtim);
    }
};

}  // namespace

// Whether any folder being watched changed, so that kept misses need not stat their folders on
// every lookup (a stat of a deep path costs more than the rest of the lookup). Any event at all
// ends every watch: misses are cheap to find again, and the watches stay few.
class FolderWatch {
public:
    ~FolderWatch() { close(); }
    // True when the folders, and every folder above them, are watched from now on.
    bool watch(const std::vector<FolderStamp>& stamps) {
        if (descriptor < 0) {
            descriptor = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (descriptor < 0) {
                return false;
            }
        }
        constexpr uint32_t contents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;
        constexpr uint32_t itself = IN_DELETE_SELF | IN_MOVE_SELF | IN_MASK_ADD | IN_ONLYDIR | IN_DONT_FOLLOW;
        for (const FolderStamp& stamp : stamps) {
            if (::inotify_add_watch(descriptor, stamp.folder.c_str(), contents | itself) < 0) {
                return false;
            }
            // A folder above that is a link could point elsewhere without any folder changing.
            for (fs::path above = fs::path(stamp.folder).parent_path(); !above.empty(); above = above.parent_path()) {
                if (::inotify_add_watch(descriptor, above.c_str(), itself) < 0) {
                    return false;
                }
                if (above == above.root_path()) {
                    break;
                }
            }
        }
        return true;
    }
    // The count of changes seen so far; it moves whenever a watched folder changed.
    uint64_t changes() {
        // Asking how many bytes wait costs less than a read that finds none.
        int waiting = 0;
        if (descriptor >= 0 && (::ioctl(descriptor, FIONREAD, &waiting) != 0 || waiting != 0)) {
            close();
            ++seen;
        }
        return seen;
    }

private:
    void close() {
        if (descriptor >= 0) {
            ::close(descriptor);
            descriptor = -1;
        }
    }
    int descriptor = -1;
    uint64_t seen = 0;
};

namespace {

class FolderMisses final : public FileUtils::MissRecord {
public:
    explicit FolderMisses(std::shared_ptr<FolderWatch> watch) : watch(std::move(watch)) {}
    bool stillMissing() const override {
        if (watched) {
            return watch->changes() == changesWhenKept;
        }
        return std::all_of(stamps.begin(), stamps.end(), [](const FolderStamp& stamp) { return stamp.stands(); });
    }
    void add(const std::string& folder, const struct stat* info) {
        for (const FolderStamp& stamp : stamps) {
            if (stamp.folder == folder) {
                return;
            }
        }
        FolderStamp stamp;
        stamp.folder = folder;
        stamp.present = info != nullptr && S_ISDIR(info->st_mode);
        if (stamp.present) {
            stamp.device = info->st_dev;
            stamp.inode = info->st_ino;
            stamp.modified = info->st_mtim;
            vouched = vouched && settled(info->st_mtim);
        }
        stamps.push_back(std::move(stamp));
    }
    // Watched when every folder is there to be watched; what changed before the watches began is
    // caught by asking the disk once more.
    bool keep() {
        if (!vouched) {
            return false;
        }
        const uint64_t before = watch->changes();
        watched = std::all_of(stamps.begin(), stamps.end(),
                              [](const FolderStamp& stamp) { return stamp.present && stamp.folder[0] == '/'; }) &&
                  watch->watch(stamps);
        changesWhenKept = watch->changes();
        return std::all_of(stamps.begin(), stamps.end(), [](const FolderStamp& stamp) { return stamp.stands(); }) &&
               (!watched || changesWhenKept == before);
    }
    // A link's target can appear without its folder changing: then the miss is not kept.
    bool vouched = true;

private:
    std::shared_ptr<FolderWatch> watch;
    std::vector<FolderStamp> stamps;
    bool watched = false;
    uint64_t changesWhenKept = 0;
};

// The lookup being recorded on this thread; workers asking the disk meanwhile record nothing.
thread_local FolderMisses* recording = nullptr;

void recordFolder(const std::string& folder, const struct stat* info) {
    if (recording != nullptr) {
        recording->add(folder, info);
    }
}

void recordLink() {
    if (recording != nullptr) {
        recording->vouched = false;
    }
}

}  // namespace

FileUtilsWin32::FileUtilsWin32() : folderWatch(std::make_shared<FolderWatch>()) {}

FileUtilsWin32::~FileUtilsWin32() = default;

void FileUtilsWin32::beginMissRecord() {
    auto record = std::make_unique<FolderMisses>(folderWatch);
    recording = record.get();
    pendingMisses = std::move(record);
}

std::unique_ptr<FileUtils::MissRecord> FileUtilsWin32::endMissRecord() {
    recording = nullptr;
    std::unique_ptr<MissRecord> record = std::move(pendingMisses);
    if (record && !static_cast<FolderMisses*>(record.get())->keep()) {
        record.reset();
    }
    return record;
}

// A folder changed since its listing when its inode or modification time moved.
const FileUtilsWin32::FolderListing* FileUtilsWin32::listingOf(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        recordFolder(folder, nullptr);
        folderListings.erase(folder);
        return nullptr;
    }
    recordFolder(folder, &info);
    auto cached = folderListings.find(folder);
    if (cached != folderListings.end() && cached->second.trusted && cached->second.device == info.st_dev &&
        cached->second.inode == info.st_ino && sameTime(cached->second.modified, info.st_mtim)) {
        return &cached->second;
    }
    FolderListing listing;
    listing.device = info.st_dev;
    listing.inode = info.st_ino;
    listing.modified = info.st_mtim;
    listing.trusted = settled(info.st_mtim);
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
            if (match == listing->byLoweredName.end()) {
                return {};
            }
            if (listing->links.count(match->second) != 0) {
                recordLink();
            }
            return (spelled.parent_path() / match->second).string();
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
        if (listing->links.count(match->second) != 0) {
            recordLink();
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
    const std::string path = isAbsolutePath(fullPath) ? fullPath : defaultResRootPath + fullPath;
    if (recording != nullptr) {
        const size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string(".")
                                   : slash == 0               ? std::string("/")
                                                              : path.substr(0, slash);
        struct stat info {};
        recordFolder(folder, ::stat(folder.c_str(), &info) == 0 ? &info : nullptr);
    }
    return isRegularFile(path);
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
