/*
 * Reads straight from a system descriptor with no buffer in between, leaving the current position
 * to the kernel: Read moves it, Seek sets it and Tell asks for it. Code that takes the descriptor
 * through GetHandle and reads or seeks on it therefore moves this file's position as well. The
 * descriptor is owned until Close, which the destructor calls.
 */
#include "engine/filesystem/zb_real_file_sys.h"

#include <unistd.h>

#include <cerrno>

namespace zubo::filesystem {

ZBRealFileSys::ZBRealFileSys(std::string path, std::string openerTag, int32_t descriptor, uint32_t size)
    : ZBRealFile(std::move(path), std::move(openerTag)), descriptor(descriptor), size(size) {}

ZBRealFileSys::~ZBRealFileSys() { Close(); }

uint32_t ZBRealFileSys::Read(void* buffer, uint32_t count) {
    if (descriptor == -1) {
        return 0;
    }
    uint32_t total = 0;
    while (total < count) {
        const ssize_t got = ::read(descriptor, static_cast<char*>(buffer) + total, count - total);
        // A signal can interrupt read before any byte arrives; that is not an end of file, so the
        // call is repeated.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        total += static_cast<uint32_t>(got);
    }
    return total;
}

uint64_t ZBRealFileSys::Tell() {
    if (descriptor == -1) {
        return 0;
    }
    const off_t at = ::lseek(descriptor, 0, SEEK_CUR);
    return at < 0 ? 0 : static_cast<uint64_t>(at);
}

int32_t ZBRealFileSys::Seek(int64_t offset, int32_t origin) {
    if (descriptor == -1 || origin < SEEK_SET || origin > SEEK_END) {
        return -1;
    }
    return ::lseek(descriptor, offset, origin) < 0 ? -1 : 0;
}

// Compares positions instead of waiting for a failed read, so it is true as soon as the last byte
// has been read. A closed file counts as being at its end.
bool ZBRealFileSys::IsEOF() { return descriptor == -1 || size <= Tell(); }

void ZBRealFileSys::Close() {
    if (descriptor != -1) {
        ::close(descriptor);
        descriptor = -1;
    }
}

bool ZBRealFileSys::GetHandle(intptr_t& handle, uint64_t& offset) {
    if (descriptor == -1) {
        return false;
    }
    handle = descriptor;
    offset = 0;
    return true;
}

}  // namespace zubo::filesystem
