/*
 * Reads from a shared memory view by copying under a fault guard. Read fills in a Copy, hands
 * CopyInSteps to RunFaultGuarded and then moves position on by Copy::done, so position counts just
 * the bytes delivered. Each object has its own position, while the view is reference counted and
 * lives as long as its last holder.
 */
#include "engine/filesystem/zb_real_file_mmap.h"

#include <cstring>

#include "engine/filesystem/fault_guard.h"
#include "engine/filesystem/seek_target.h"

namespace zubo::filesystem {
namespace {

constexpr uint32_t kCopyStep = 4096;

struct Copy {
    uint8_t* target;
    const uint8_t* source;
    uint32_t count;
    // Volatile so that memory holds the current count after each step, for Read to pick up even
    // when a fault cut the copy off. A count of 10000 goes in steps of 4096, 4096 and 1808; a
    // fault in the third leaves 8192.
    volatile uint32_t done;
};

// Copies a page at a time so that a cut-short file leaves the count of bytes that arrived.
void CopyInSteps(void* context) {
    auto* copy = static_cast<Copy*>(context);
    while (copy->done < copy->count) {
        const uint32_t step = copy->count - copy->done < kCopyStep ? copy->count - copy->done : kCopyStep;
        std::memcpy(copy->target + copy->done, copy->source + copy->done, step);
        copy->done = copy->done + step;
    }
}

}  // namespace

ZBRealFileMMap::ZBRealFileMMap(std::string path, std::string openerTag, std::shared_ptr<const uint8_t> mapping,
                               uint32_t size)
    : ZBRealFile(std::move(path), std::move(openerTag)), mapping(std::move(mapping)), size(size) {}

uint32_t ZBRealFileMMap::Read(void* buffer, uint32_t count) {
    if (!mapping || position >= size) {
        return 0;
    }
    Copy copy{static_cast<uint8_t*>(buffer), mapping.get() + position,
              count < size - position ? count : size - position, 0};
    RunFaultGuarded(mapping.get(), size, CopyInSteps, &copy);
    position += copy.done;
    return copy.done;
}

int32_t ZBRealFileMMap::Seek(int64_t offset, int32_t origin) {
    return SeekTarget(offset, origin, position, size, position) ? 0 : -1;
}

std::shared_ptr<ZBRealFile> ZBRealFileMMap::Reopen() {
    if (!mapping) {
        return nullptr;
    }
    // The new object starts at position 0 and holds the view itself, so closing this one does not
    // affect it.
    return std::make_shared<ZBRealFileMMap>(GetPath(), GetOpenerTag(), mapping, size);
}

}  // namespace zubo::filesystem
