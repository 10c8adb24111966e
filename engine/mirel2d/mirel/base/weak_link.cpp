#include "engine/mirel2d/mirel/base/weak_link.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace mirel2d::weak_links {
namespace {

struct Table {
    std::mutex lock;
    std::unordered_multimap<const Ref*, void**> slots;
    // Read without the lock: most objects die with no link to them, and then cost one load.
    std::atomic<size_t> count{0};
};

Table& table() {
    static auto* made = new Table();
    return *made;
}

void erase(Table& links, void** slot, const Ref* from) {
    auto [first, last] = links.slots.equal_range(from);
    for (auto at = first; at != last; ++at) {
        if (at->second == slot) {
            links.slots.erase(at);
            links.count.fetch_sub(1, std::memory_order_relaxed);
            return;
        }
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
        links.slots.emplace(to, slot);
        links.count.fetch_add(1, std::memory_order_relaxed);
    }
}

void targetGone(const Ref* object) {
    Table& links = table();
    if (links.count.load(std::memory_order_relaxed) == 0) {
        return;
    }
    const std::lock_guard<std::mutex> held(links.lock);
    auto [first, last] = links.slots.equal_range(object);
    for (auto at = first; at != last; ++at) {
        *at->second = nullptr;
    }
    links.count.fetch_sub(static_cast<size_t>(std::distance(first, last)), std::memory_order_relaxed);
    links.slots.erase(first, last);
}

}  // namespace mirel2d::weak_links
