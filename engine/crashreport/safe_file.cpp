#include "engine/crashreport/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/crashreport/safe_format.h"

namespace zubo::crashreport {

bool WriteFully(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool MakeFolder(const char* path) { return mkdir(path, 0700) == 0 || errno == EEXIST; }

SafeFile::~SafeFile() { Close(); }

bool SafeFile::Open(const char* path, Mode mode, bool text) {
    Close();
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC;
    switch (mode) {
        case Mode::kReplace:
            flags |= O_TRUNC;
            break;
        case Mode::kAppend:
            flags |= O_APPEND;
            break;
        case Mode::kCreateNew:
            flags |= O_EXCL;
            break;
    }
    do {
        fd = open(path, flags, 0600);
    } while (fd < 0 && errno == EINTR);
    textMode = text;
    failed = false;
    used = 0;
    return fd >= 0;
}

void SafeFile::Store(char c) {
    if (used == sizeof(buffer)) {
        Flush();
    }
    buffer[used++] = c;
}

void SafeFile::Write(const void* data, size_t size) {
    if (fd < 0) {
        return;
    }
    const auto* bytes = static_cast<const char*>(data);
    if (!textMode && size >= sizeof(buffer)) {
        Flush();
        failed = !WriteFully(fd, bytes, size) || failed;
        return;
    }
    for (size_t i = 0; i < size; ++i) {
        if (textMode && bytes[i] == '\n') {
            Store('\r');
        }
        Store(bytes[i]);
    }
}

void SafeFile::Write(const char* text) { Write(text, std::strlen(text)); }

void SafeFile::WriteDecimal(uint64_t value) {
    char digits[24];
    Write(digits, FormatDecimal(digits, value));
}

bool SafeFile::Flush() {
    if (fd < 0) {
        return false;
    }
    if (used > 0) {
        failed = !WriteFully(fd, buffer, used) || failed;
        used = 0;
    }
    return !failed;
}

bool SafeFile::Close() {
    if (fd < 0) {
        return false;
    }
    const bool flushed = Flush();
    const bool closed = close(fd) == 0;
    fd = -1;
    return flushed && closed;
}

}  // namespace zubo::crashreport
