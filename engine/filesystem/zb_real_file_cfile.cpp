/*
 * Serves two kinds of access from one descriptor: streamed calls go through a buffered FILE that
 * Stream() makes on demand, while ReadRange and GetHandle use the descriptor itself. The two do
 * not disturb each other, because pread leaves the descriptor's position alone. The object owns
 * the descriptor from construction until Close, which the destructor also calls. After Close,
 * reads give 0 bytes or false and seeks give -1.
 */
#include "engine/filesystem/zb_real_file_cfile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace zubo::filesystem {

ZBRealFileCFile::ZBRealFileCFile(std::string path, std::string openerTag, int descriptor, uint32_t size)
    : ZBRealFile(std::move(path), std::move(openerTag)), descriptor(descriptor), size(size) {}

ZBRealFileCFile::~ZBRealFileCFile() { Close(); }

// When fdopen fails the descriptor stays open and stream stays null, so ReadRange still works and
// the next streamed call tries again.
std::FILE* ZBRealFileCFile::Stream() {
    if (stream == nullptr && descriptor != -1) {
        stream = fdopen(descriptor, "rb");
    }
    return stream;
}

uint32_t ZBRealFileCFile::Read(void* buffer, uint32_t count) {
    std::FILE* const file = Stream();
    if (file == nullptr) {
        return 0;
    }
    uint32_t total = 0;
    while (total < count) {
        const size_t got = std::fread(static_cast<char*>(buffer) + total, 1, count - total, file);
        if (got == 0) {
            break;
        }
        total += static_cast<uint32_t>(got);
    }
    return total;
}

uint64_t ZBRealFileCFile::Tell() {
    std::FILE* const file = Stream();
    if (file == nullptr) {
        return 0;
    }
    const off_t at = ftello(file);
    return at < 0 ? 0 : static_cast<uint64_t>(at);
}

int32_t ZBRealFileCFile::Seek(int64_t offset, int32_t origin) {
    if (origin < SEEK_SET || origin > SEEK_END) {
        return -1;
    }
    std::FILE* const file = Stream();
    return file != nullptr && fseeko(file, offset, origin) == 0 ? 0 : -1;
}

bool ZBRealFileCFile::IsEOF() { return stream != nullptr && std::feof(stream) != 0; }

// fclose also closes the descriptor beneath the stream, so only one of the two branches may run.
// Resetting both members makes a second Close do nothing.
void ZBRealFileCFile::Close() {
    if (stream != nullptr) {
        std::fclose(stream);
    } else if (descriptor != -1) {
        ::close(descriptor);
    }
    stream = nullptr;
    descriptor = -1;
}

bool ZBRealFileCFile::ReadRange(uint64_t offset, void* buffer, uint32_t count) {
    // Keeps offset + total at or below INT64_MAX for the signed offset pread takes. The limit is
    // lowered by count instead of adding count to offset, so the test itself cannot wrap.
    if (descriptor == -1 || offset > uint64_t{INT64_MAX} - count) {
        return false;
    }
    uint32_t total = 0;
    while (total < count) {
        const ssize_t got =
            ::pread(descriptor, static_cast<char*>(buffer) + total, count - total, static_cast<off_t>(offset + total));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        total += static_cast<uint32_t>(got);
    }
    return total == count;
}

bool ZBRealFileCFile::GetHandle(intptr_t& handle, uint64_t& offset) {
    if (descriptor == -1) {
        return false;
    }
    handle = descriptor;
    offset = 0;
    return true;
}

}  // namespace zubo::filesystem
