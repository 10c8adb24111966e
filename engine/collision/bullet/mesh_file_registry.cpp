/*
 * Maps file keys to lists of live mesh data, which MeshData itself leaves through Remove.
 */
#include "engine/collision/bullet/mesh_file_registry.h"

#include <algorithm>

namespace zubo::collision {

MeshFileRegistry& MeshFileRegistry::Instance() {
    static MeshFileRegistry registry;
    return registry;
}

// The answered list is the registry's own: releasing the last reference to an entry changes it, or
// erases it, under a caller still walking it.
const std::vector<MeshData*>* MeshFileRegistry::Find(uint32_t key) const {
    auto found = lists.find(key);
    return found != lists.end() ? &found->second : nullptr;
}

// Empty lists are refused, so a found key has at least one entry.
void MeshFileRegistry::Enter(uint32_t key, std::vector<MeshData*> list) {
    if (!list.empty())
        lists.emplace(key, std::move(list));
}

void MeshFileRegistry::Remove(uint32_t key, const MeshData* data) {
    auto found = lists.find(key);
    if (found == lists.end())
        return;
    std::erase(found->second, data);
    if (found->second.empty())
        lists.erase(found);
}

}  // namespace zubo::collision
