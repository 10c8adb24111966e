/*
 * Pairs a list ordered by recency with a map from each name to its list node, so that adding,
 * moving and removing need no walk along the list; both must change together.
 */
#include "engine/mirel2d/mirel/renderer/unused_texture_list.h"

namespace mirel2d {

bool UnusedTextureList::put(const std::string& name) {
    const auto found = positions.find(name);
    if (found != positions.end()) {
        // splice moves the node itself, so the iterator kept in positions stays valid.
        names.splice(names.begin(), names, found->second);
        return false;
    }
    names.push_front(name);
    positions.emplace(name, names.begin());
    return true;
}

bool UnusedTextureList::remove(const std::string& name) {
    const auto found = positions.find(name);
    if (found == positions.end()) {
        return false;
    }
    names.erase(found->second);
    positions.erase(found);
    return true;
}

std::string UnusedTextureList::popOldest() {
    if (names.empty()) {
        return {};
    }
    std::string oldest = std::move(names.back());
    names.pop_back();
    positions.erase(oldest);
    return oldest;
}

}  // namespace mirel2d
