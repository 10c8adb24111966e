/*
 * Gathers type-matching objects in visiting order and copies them out; results pile up until
 * Clear, which has to come before a new search.
 */
#include "engine/world/space/get_obj_aabb_query.h"

#include <algorithm>

#include "engine/world/space/i_space_object.h"

namespace zubo::world {

void GetObjAABBQuery::Visit(ISpaceObject* object) {
    if (object != nullptr && (mask & static_cast<uint32_t>(object->GetType())) != 0)
        results.push_back(object);
}

uint32_t GetObjAABBQuery::CopyResults(ISpaceObject** buffer, uint32_t capacity) const {
    const auto count = static_cast<uint32_t>(results.size());
    // A null buffer asks for the full size, whatever the capacity.
    if (buffer == nullptr)
        return count;
    const uint32_t copied = std::min(count, capacity);
    std::copy_n(results.begin(), copied, buffer);
    return copied;
}

}  // namespace zubo::world
