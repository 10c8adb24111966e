#include "engine/filesystem/mmap_view_table.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <unordered_map>

#include "engine/filesystem/zb_file_system_log.h"
#include "engine/utils/paths.h"

namespace zubo::filesystem {
namespace {

constexpr size_t kSweepAbove = 1000;

struct Slot {
    std::weak_ptr<const uint8_t> bytes;
    uint32_t size = 0;
};

std::mutex g_tableLock;
std::unordered_map<std::string, Slot> g_table;

// An empty file has nothing to map; all its views share this byte.
const uint8_t kEmptyView = 0;

MappedView MapFile(const std::string& canonicalPath) {
    const std::string system = common::ToSystemPath(canonicalPath);
    const int descriptor = ::open(system.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return {};
    }
    struct stat info;
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return {};
    }
    const uint64_t length = static_cast<uint64_t>(info.st_size);
    if (length == 0) {
        ::close(descriptor);
        return {std::shared_ptr<const uint8_t>(&kEmptyView, [](const uint8_t*) {}), 0};
    }
    void* view = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, descriptor, 0);
    ::close(descriptor);
    if (view == MAP_FAILED) {
        return {};
    }
    const auto* bytes = static_cast<const uint8_t*>(view);
    MappedView mapped;
    mapped.bytes = std::shared_ptr<const uint8_t>(
        bytes, [length](const uint8_t* p) { ::munmap(const_cast<uint8_t*>(p), length); });
    mapped.size = length > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
    return mapped;
}

}  // namespace

MmapViewTable& MmapViewTable::Instance() {
    static MmapViewTable table;
    return table;
}

MappedView MmapViewTable::Acquire(const std::string& canonicalPath) {
    std::lock_guard<std::mutex> guard(g_tableLock);
    if (g_table.size() > kSweepAbove) {
        std::erase_if(g_table, [](const auto& item) { return item.second.bytes.expired(); });
    }
    auto found = g_table.find(canonicalPath);
    if (found != g_table.end()) {
        if (std::shared_ptr<const uint8_t> live = found->second.bytes.lock()) {
            return {live, found->second.size};
        }
        g_table.erase(found);
    }
    MappedView mapped = MapFile(canonicalPath);
    if (!mapped.bytes) {
        FsError("Failed to open mmap file %s", canonicalPath.c_str());
        return {};
    }
    g_table[canonicalPath] = Slot{mapped.bytes, mapped.size};
    return mapped;
}

size_t MmapViewTable::PathCount() {
    std::lock_guard<std::mutex> guard(g_tableLock);
    return g_table.size();
}

}  // namespace zubo::filesystem
