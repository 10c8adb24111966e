/*
 * Implements the file callbacks with POSIX descriptor calls, after converting engine paths to
 * system paths. The object shown here keeps no state: a handle is the descriptor itself, and its
 * position lives in the kernel, so users of one handle share that position.
 */
#include "engine/filesystem/io_proc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "engine/utils/paths.h"

namespace zubo::package {

BaseIOProc* BaseIOProc::Instance() {
    static BaseIOProc* instance = new BaseIOProc();
    return instance;
}

// O_CLOEXEC keeps package descriptors from leaking into programs started by exec.
int32_t PackageOpenFlags() { return O_RDONLY | O_CLOEXEC; }

int32_t PackageOpenMode() { return S_IRUSR; }

int32_t BaseIOProc::Open(const char* path, int32_t flags, int32_t mode) {
    if (path == nullptr) {
        return -1;
    }
    const int descriptor = ::open(common::ToSystemPath(path).c_str(), flags, static_cast<mode_t>(mode));
    // Only a hint that reads will jump about, so its result is ignored and the open still
    // succeeds.
    if (descriptor >= 0) {
        ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_RANDOM);
    }
    return descriptor;
}

int32_t BaseIOProc::Read(int32_t handle, void* buffer, uint32_t count) {
    // Capped so that the byte count fits the signed return value. Callers must expect short reads,
    // and 0 at the end of the file.
    const size_t capped = count > INT32_MAX ? INT32_MAX : count;
    ssize_t got;
    do {
        got = ::read(handle, buffer, capped);
    } while (got < 0 && errno == EINTR);
    return static_cast<int32_t>(got);
}

void BaseIOProc::Close(int32_t handle) { ::close(handle); }

int64_t BaseIOProc::Seek(int32_t handle, int64_t offset, int32_t origin) { return ::lseek(handle, offset, origin); }

int64_t BaseIOProc::GetSize(int32_t handle) {
    // Asking fstat leaves the read position alone, unlike seeking to the end.
    struct stat info;
    return ::fstat(handle, &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
}

}  // namespace zubo::package
