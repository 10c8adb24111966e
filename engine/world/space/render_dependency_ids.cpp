/*
 * Hands out 16-bit ids from 0x8000 to 0xFFFF, tracking the live ones in a single process-wide bit
 * table under a mutex.
 */
#include "engine/world/space/render_dependency_ids.h"

#include <bitset>
#include <mutex>

namespace zubo::world {
namespace {

class RenderDependencyIds {
public:
    uint16_t Take() {
        std::lock_guard lock(mutex);
        for (size_t step = 0; step < kCount; ++step) {
            // The search starts after the last id given, so a freed id is usually not reused
            // straight away. After 0xFFFF it wraps to slot 0, which is id 0x8000.
            const size_t slot = (next + step) % kCount;
            if (!live.test(slot)) {
                live.set(slot);
                next = (slot + 1) % kCount;
                return static_cast<uint16_t>(kFirst + slot);
            }
        }
        // Every id is live: the newcomer takes none of them, so giving its id back frees no other's.
        return kExhausted;
    }
    void Give(uint16_t id) {
        std::lock_guard lock(mutex);
        // Skips the 0 that Take gives when exhausted, for which the subtraction would wrap.
        if (id >= kFirst)
            live.reset(id - kFirst);
    }

private:
    static constexpr size_t kFirst = 0x8000;
    static constexpr uint16_t kExhausted = 0;
    static constexpr size_t kCount = 0x8000;
    std::mutex mutex;
    std::bitset<kCount> live;
    size_t next = 0;
};

RenderDependencyIds& Ids() {
    static RenderDependencyIds ids;
    return ids;
}

}  // namespace

uint16_t TakeRenderDependencyId() { return Ids().Take(); }

void GiveRenderDependencyId(uint16_t id) { Ids().Give(id); }

}  // namespace zubo::world
