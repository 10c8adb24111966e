/*
 * Answers file calls by turning each path into its system form, making the POSIX calls and
 * translating errno into a Win32 code for GetLastError. A null path is treated as an empty one,
 * and an empty converted path fails before the file system is touched. Failures leave through
 * Fail, except in the attribute query, whose failure value is not 0. Copying reads and writes in
 * blocks into a temporary file and puts it in place with a rename as the last step.
 */
#include "platform/win32/win32_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "engine/utils/paths.h"
#include "platform/win32/win32_errors.h"

namespace winapi {

namespace {

std::string SystemPath(const char* path) { return zubo::common::ToSystemPath(path != nullptr ? path : ""); }

BOOL Fail(DWORD code) {
    SetLastError(code);
    return 0;
}

BOOL FailWithErrno() { return Fail(ErrorFromErrno(errno)); }

// write may take only part of the data, so the loop moves on by what was accepted. An interrupted
// call is repeated with the same position.
bool WriteAll(int file, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t written = write(file, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool CopyContent(int from, int to) {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = read(from, buffer, sizeof(buffer));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // read answers 0 at the end of the file, which is success; a negative count is a real
        // error, with errno left for the caller.
        if (got <= 0) {
            return got == 0;
        }
        if (!WriteAll(to, buffer, got)) {
            return false;
        }
    }
}

}  // namespace

DWORD GetFileAttributesA(const char* path) {
    struct stat status {};
    const std::string system = SystemPath(path);
    if (system.empty() || stat(system.c_str(), &status) != 0) {
        SetLastError(system.empty() ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(status.st_mode)) {
        return FILE_ATTRIBUTE_DIRECTORY;
    }
    return access(system.c_str(), W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

BOOL CreateDirectoryA(const char* path, void*) {
    const std::string system = SystemPath(path);
    if (system.empty()) {
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    if (mkdir(system.c_str(), 0777) != 0) {
        // mkdir reports a missing parent as ENOENT, and callers expect the path code for that
        // rather than the file code.
        return Fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
    }
    return 1;
}

BOOL DeleteFileA(const char* path) {
    const std::string system = SystemPath(path);
    struct stat status {};
    // lstat looks at a link itself, so a link to a folder passes the folder check below and only
    // the link is removed.
    if (system.empty() || lstat(system.c_str(), &status) != 0) {
        return system.empty() ? Fail(ERROR_FILE_NOT_FOUND) : FailWithErrno();
    }
    if (S_ISDIR(status.st_mode)) {
        return Fail(ERROR_ACCESS_DENIED);
    }
    return unlink(system.c_str()) == 0 ? 1 : FailWithErrno();
}

BOOL CopyFileA(const char* existingFile, const char* newFile, BOOL failIfExists) {
    const std::string source = SystemPath(existingFile);
    const std::string target = SystemPath(newFile);
    if (source.empty() || target.empty()) {
        return Fail(ERROR_PATH_NOT_FOUND);
    }
    const int from = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) {
        return FailWithErrno();
    }
    struct stat status {};
    if (fstat(from, &status) != 0 || S_ISDIR(status.st_mode)) {
        const DWORD code = S_ISDIR(status.st_mode) ? ERROR_ACCESS_DENIED : ErrorFromErrno(errno);
        close(from);
        return Fail(code);
    }
    if (failIfExists != 0 && access(target.c_str(), F_OK) == 0) {
        close(from);
        return Fail(ERROR_FILE_EXISTS);
    }
    // The temporary name shares the target's folder because rename cannot cross file systems.
    std::string partial = target + ".XXXXXX";
    const int to = mkostemp(partial.data(), O_CLOEXEC);
    if (to < 0) {
        const DWORD code = errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno);
        close(from);
        return Fail(code);
    }
    const timespec times[2] = {status.st_atim, status.st_mtim};
    bool copied = CopyContent(from, to) && fchmod(to, status.st_mode & 07777) == 0 && futimens(to, times) == 0;
    // Saved before the closes below, which may overwrite errno.
    const int error = errno;
    copied = close(to) == 0 && copied;
    close(from);
    if (copied && rename(partial.c_str(), target.c_str()) == 0) {
        return 1;
    }
    const DWORD code = ErrorFromErrno(copied ? errno : error);
    unlink(partial.c_str());
    return Fail(code);
}

}  // namespace winapi
