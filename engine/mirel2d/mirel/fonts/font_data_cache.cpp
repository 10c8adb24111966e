/*
 * Loads a font file once and counts its users by full path. The first acquire fills the entry,
 * from a mapping if one is wanted and possible and otherwise from a heap copy; later ones just add
 * to the count. Both kinds of memory sit behind a shared pointer whose deleter knows how to free
 * them, so users need not care which they got.
 */
#include "engine/mirel2d/mirel/fonts/font_data_cache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <unordered_map>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"

namespace mirel2d::FontDataCache {
namespace {

constexpr size_t kEntryOverhead = 40;
constexpr int32_t kMappingLogLevel = 40;

std::unordered_map<std::string, FontData>& entries() {
    static std::unordered_map<std::string, FontData> cache;
    return cache;
}

// A read-only view of the whole file; the descriptor stays open with it as the mapping's handle.
bool mapFont(const std::string& localPath, FontData* data) {
    const int descriptor = ::open(localPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    struct stat status {};
    // mmap refuses a length of zero and FontData keeps its size in 32 bits, so both ends are
    // checked first.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
        status.st_size > INT32_MAX) {
        ::close(descriptor);
        return false;
    }
    const auto length = static_cast<size_t>(status.st_size);
    void* view = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (view == MAP_FAILED) {
        ::close(descriptor);
        return false;
    }
    // munmap needs the length again, so the deleter carries it along with the descriptor.
    data->bytes =
        std::shared_ptr<const uint8_t>(static_cast<const uint8_t*>(view), [length, descriptor](const uint8_t* bytes) {
            if (munmap(const_cast<uint8_t*>(bytes), length) != 0) {
                logWithLevel(kMappingLogLevel, "UnmapViewOfFile %p failed", static_cast<const void*>(bytes));
            }
            if (::close(descriptor) != 0) {
                logWithLevel(kMappingLogLevel, "CloseHandle %p failed",
                             reinterpret_cast<void*>(static_cast<intptr_t>(descriptor)));
            }
        });
    data->size = static_cast<int32_t>(length);
    return true;
}

void readFont(const std::string& fullPath, FontData* data) {
    FileUtils* files = FileUtils::getInstance();
    if (files == nullptr) {
        return;
    }
    Data read = files->readFileData(fullPath);
    if (read.isNull()) {
        return;
    }
    // The entry needs bytes of its own, since read is gone when this function returns.
    auto* copy = new uint8_t[read.getSize()];
    std::memcpy(copy, read.getBytes(), read.getSize());
    data->bytes = std::shared_ptr<const uint8_t>(copy, std::default_delete<const uint8_t[]>());
    data->size = static_cast<int32_t>(read.getSize());
}

}  // namespace

FontData& acquire(const std::string& fullPath, bool mapFile) {
    auto [entry, added] = entries().try_emplace(fullPath);
    FontData& data = entry->second;
    // Counted before loading, so a failed load must be released like any other. The returned
    // reference survives the adding of other paths, because unordered_map does not move its
    // elements.
    ++data.refCount;
    // mapFile has no effect on an existing entry: to change the mode, its users must all release
    // it first.
    if (!added) {
        return data;
    }
    if (mapFile) {
        FileUtils* files = FileUtils::getInstance();
        const std::string localPath = files != nullptr ? files->getLocalPath(fullPath) : std::string();
        if (!localPath.empty()) {
            mapFont(localPath, &data);
        }
    }
    // A failed mapping leaves bytes null, so the heap copy is also the fallback.
    if (data.bytes == nullptr) {
        readFont(fullPath, &data);
    }
    return data;
}

void release(const std::string& fullPath) {
    auto entry = entries().find(fullPath);
    // An unknown path is ignored. Erasing can free the bytes, so a face reading them has to be
    // closed before.
    if (entry != entries().end() && --entry->second.refCount <= 0) {
        entries().erase(entry);
    }
}

const FontData* find(const std::string& fullPath) {
    auto entry = entries().find(fullPath);
    return entry != entries().end() ? &entry->second : nullptr;
}

size_t memorySize() {
    size_t total = 0;
    for (const auto& [path, data] : entries()) {
        // A mapped file counts with its full length. A file of 1000 bytes under a key of capacity
        // 30 adds 1070.
        total += kEntryOverhead + static_cast<size_t>(data.size) + path.capacity();
    }
    return total;
}

}  // namespace mirel2d::FontDataCache
