#include "engine/mirel2d/mirel/base/weak_link.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace mirel2d::weak_links {
namespace {

struct Table {
    std::mutex lock;
    // Slots by the object they point at: one armature has a slot per bone, so removing one must
    // not walk the others.
    std::unordered_map<const Ref*, std::unordered_set<void**>> slots;
    // Read without the lock: most objects die with no link to them, and then cost one load.
    std::atomic<size_t> count{0};
};

Table& table() {
    static auto* made = new Table();
    return *made;
}

void erase(Table& links, void** slot, const Ref* from) {
    const auto found = links.slots.find(from);
    if (found == links.slots.end() || found->second.erase(slot) == 0) {
        return;
    }
    links.count.fetch_sub(1, std::memory_order_relaxed);
    if (found->second.empty()) {
        links.slots.erase(found);
    }
}

}  // namespace

void move(void** slot, const Ref* from, const Ref* to) {
    Table& links = table();
    const std::lock_guard<std::mutex> held(links.lock);
    if (from != nullptr) {
        erase(links, slot, from);
    }
    if (to != nullptr) {
        if (links.slots[to].insert(slot).second) {
            links.count.fetch_add(1, std::memory_order_relaxed);
        }
    }
}

void targetGone(const Ref* object) {
    Table& links = table();
    if (links.count.load(std::memory_order_relaxed) == 0) {
        return;
    }
    const std::lock_guard<std::mutex> held(links.lock);
    const auto found = links.slots.find(object);
    if (found == links.slots.end()) {
        return;
    }
    for (void** slot : found->second) {
        *slot = nullptr;
    }
    links.count.fetch_sub(found->second.size(), std::memory_order_relaxed);
    links.slots.erase(found);
}

}  // namespace mirel2d::weak_links
