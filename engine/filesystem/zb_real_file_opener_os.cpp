/*
 * Turns engine paths into system paths and carries out file system work on them, with failures
 * handed back as return values: the std::filesystem calls that touch the disk are given an
 * error_code to fill. The three Open methods share one shape: settle the path, obtain a descriptor
 * or a view, and give it to a new file object that owns it from then on. The C stream opener only
 * tidies the path as text, while the other two go through CanonicalPath, so their files report an
 * absolute path with links resolved.
 */
#include "engine/filesystem/zb_real_file_opener_os.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/filesystem/mmap_view_table.h"
#include "engine/filesystem/os_path.h"
#include "engine/filesystem/zb_file_system_log.h"
#include "engine/filesystem/zb_real_file_cfile.h"
#include "engine/filesystem/zb_real_file_mmap.h"
#include "engine/filesystem/zb_real_file_sys.h"
#include "engine/utils/paths.h"

namespace zubo::filesystem {
namespace {

namespace fs = std::filesystem;

// stat follows links, so callers learn about the target; a dangling link counts as missing.
bool StatPath(const std::string& path, struct stat& info) {
    return ::stat(AbsoluteSystemPath(path).c_str(), &info) == 0;
}

// File objects keep 32-bit sizes. A file of 5 GiB is reported as 4294967295 bytes instead of
// wrapping round to 1 GiB.
uint32_t ClampSize(uint64_t size) { return size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size); }

}  // namespace

std::string CanonicalPath(const std::string& path) {
    char resolved[PATH_MAX];
    // realpath needs every part of the path to exist, which is why a missing file comes out as an
    // empty string.
    if (::realpath(AbsoluteSystemPath(path).c_str(), resolved) == nullptr) {
        return std::string();
    }
    return EnginePath(resolved);
}

bool ZBRealFileOpenerOS::Exists(const std::string& path) {
    struct stat info;
    // Anything that is not a folder passes, devices and pipes included.
    return StatPath(path, info) && !S_ISDIR(info.st_mode);
}

bool ZBRealFileOpenerOS::IsDirectory(const std::string& path) {
    struct stat info;
    return StatPath(path, info) && S_ISDIR(info.st_mode);
}

void ZBRealFileOpenerOS::ListDirectory(const std::string& path, std::vector<std::string>& entries) {
    std::error_code error;
    // increment(error) turns the iterator into the end iterator on failure, so entries gathered
    // before the failure stay in the list.
    for (fs::directory_iterator it(AbsoluteSystemPath(path), error), end; !error && it != end; it.increment(error)) {
        std::error_code canonicalError;
        const fs::path canonical = fs::canonical(it->path(), canonicalError);
        // An entry that cannot be resolved, such as a dangling link, is left out. A link that
        // resolves is listed under its target's path, which may lie outside the folder.
        if (!canonicalError) {
            entries.push_back(EnginePath(canonical.string()));
        }
    }
}

void ZBRealFileOpenerOS::ListFiles(const std::string& path, bool recursive, std::vector<std::string>& files) {
    const fs::path folder = AbsoluteSystemPath(path);
    std::error_code error;
    auto take = [&](const fs::directory_entry& entry) {
        std::error_code typeError;
        if (entry.is_regular_file(typeError)) {
            // The path is cut as text against the folder: with folder /data, the file
            // /data/a/b.txt becomes a\b.txt.
            files.push_back(EnginePath(entry.path().lexically_relative(folder).string()));
        }
    };
    if (!recursive) {
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
            take(*it);
        }
        return;
    }
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->is_directory(typeError) && it->path().filename() == ".svn") {
            // Has to come before the loop's increment, which is the step that would enter the
            // folder.
            it.disable_recursion_pending();
            continue;
        }
        take(*it);
    }
}

// Works on the text alone, so the path need not exist and links are not resolved. For /a/./b/../c
// the parts kept are a, then a and b, then a again after "..", then a and c, which gives \a\c.
// When nothing is left the result is the root, "\".
std::string ZBRealFileOpenerOS::NormalizePath(const std::string& path) {
    const std::string absolute = AbsoluteSystemPath(path);
    // The views point into absolute, which must stay alive and unchanged until the result is
    // built.
    std::vector<std::string_view> kept;
    // Skips the leading '/'. A doubled or trailing '/' gives an empty part, which is dropped
    // below.
    size_t start = 1;
    while (start <= absolute.size()) {
        size_t end = absolute.find('/', start);
        if (end == std::string::npos) {
            end = absolute.size();
        }
        const std::string_view part(absolute.data() + start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            // the root itself is never climbed over
            if (kept.empty()) {
                FsError("Invalid path %s!", path.c_str());
                return std::string();
            }
            kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    std::string result;
    for (const std::string_view part : kept) {
        result += '\\';
        result += part;
    }
    return result.empty() ? std::string("\\") : result;
}

int64_t ZBRealFileOpenerOS::GetLastWriteTime(const std::string& path) {
    struct stat info;
    return StatPath(path, info) ? static_cast<int64_t>(info.st_mtime) : -1;
}

bool ZBRealFileOpenerOS::CreateDirectories(const std::string& path) {
    std::error_code error;
    const fs::path folder = AbsoluteSystemPath(path);
    fs::create_directories(folder, error);
    // The return value of create_directories is no use here, since it is false for a folder that
    // was there already; asking whether the path is a folder now settles it. If no error is set
    // but the path is still not a folder, the message falls back to not_a_directory.
    if (error || !fs::is_directory(folder, error)) {
        FsWarning("Failed to create directories %s, reason %s", path.c_str(),
                  (error ? error : std::make_error_code(std::errc::not_a_directory)).message().c_str());
        return false;
    }
    return true;
}

// Makes missing parent folders first. Null data is refused even when size is 0, and an existing
// file is emptied as soon as the open succeeds.
bool ZBRealFileOpenerOS::WriteFile(const std::string& path, const void* data, uint32_t size) {
    if (data == nullptr) {
        return false;
    }
    const fs::path file = AbsoluteSystemPath(path);
    const fs::path parent = file.parent_path();
    std::error_code error;
    if (!fs::is_directory(parent, error)) {
        fs::create_directories(parent, error);
        if (error || !fs::is_directory(parent, error)) {
            FsError("Create directory %s failed, reason %s", EnginePath(parent.string()).c_str(),
                    (error ? error : std::make_error_code(std::errc::not_a_directory)).message().c_str());
            return false;
        }
    }
    std::FILE* stream = std::fopen(file.c_str(), "wb");
    if (stream == nullptr) {
        return false;
    }
    // a short write (a full disk) is a failure, not a written file
    const bool written = std::fwrite(data, 1, size, stream) == size;
    // fclose comes first so that the stream is closed even after a short write. It also flushes
    // buffered bytes, so a full disk may show up only here.
    return std::fclose(stream) == 0 && written;
}

bool ZBRealFileOpenerOS::Remove(const std::string& path) {
    std::error_code error;
    // fs::remove gives false without an error when nothing was there, so a missing path is
    // reported as false too.
    return fs::remove(AbsoluteSystemPath(path), error) && !error;
}

uint32_t ZBRealFileOpenerOS::RemoveAll(const std::string& path) {
    std::error_code error;
    const std::uintmax_t removed = fs::remove_all(AbsoluteSystemPath(path), error);
    // remove_all signals failure with the largest value, which would otherwise be clamped to a
    // huge count. Callers see 0 both for a failure and for a missing path.
    if (removed == static_cast<std::uintmax_t>(-1)) {
        return 0;
    }
    return removed > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(removed);
}

std::shared_ptr<ZBRealFile> ZBRealFileOpenerCFile::Open(const std::string& path) {
    // Most paths are normal already: the path object's parse and rebuild cost more than the open.
    std::string system = common::ToSystemPath(path);
    if (!IsLexicallyNormal(system)) {
        // Folds the path as text only, so links stay unresolved and a relative path stays relative
        // in the name the file reports.
        system = fs::path(system).lexically_normal().string();
    }
    const int descriptor = ::open(system.c_str(), O_RDONLY);
    if (descriptor == -1) {
        return nullptr;
    }
    struct stat info;
    // Opening a folder read-only succeeds on POSIX systems, so folders have to be turned away
    // after the open.
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    return std::make_shared<ZBRealFileCFile>(EnginePath(system), GetTag(), descriptor,
                                             ClampSize(static_cast<uint64_t>(info.st_size)));
}

std::shared_ptr<ZBRealFile> ZBRealFileOpenerMMap::Open(const std::string& path) {
    const std::string canonical = CanonicalPath(path);
    if (canonical.empty()) {
        return nullptr;
    }
    // The view is requested by canonical path, so different spellings of one file, or a link to
    // it, ask for the same view.
    MappedView view = MmapViewTable::Instance().Acquire(canonical);
    if (!view.bytes) {
        return nullptr;
    }
    return std::make_shared<ZBRealFileMMap>(canonical, GetTag(), std::move(view.bytes), view.size);
}

// A path that does not resolve gives null without a log line, while a failure after that is
// logged. O_CLOEXEC keeps the descriptor out of programs started with exec. The random access
// advice is only a hint to the kernel, so its result is not checked.
std::shared_ptr<ZBRealFile> ZBRealFileOpenerSys::Open(const std::string& path) {
    const std::string canonical = CanonicalPath(path);
    if (canonical.empty()) {
        return nullptr;
    }
    const int descriptor = ::open(common::ToSystemPath(canonical).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor == -1) {
        FsError("Failed to open real os file %s, handle %d", canonical.c_str(), -1);
        return nullptr;
    }
    ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_RANDOM);
    struct stat info;
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        FsError("Failed to open real os file %s, handle %d", canonical.c_str(), descriptor);
        ::close(descriptor);
        return nullptr;
    }
    const uint32_t size = ClampSize(static_cast<uint64_t>(info.st_size));
    FsLog(0, "file_size open real os file %s, size %d", canonical.c_str(), static_cast<int>(size));
    return std::make_shared<ZBRealFileSys>(canonical, GetTag(), descriptor, size);
}

}  // namespace zubo::filesystem
