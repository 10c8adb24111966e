/*
 * Keeps a group's member list in order of joining, without duplicates, by a linear search on each
 * change; the pointers are stored without taking a reference.
 */
#include "engine/world/object_group.h"

#include <algorithm>

namespace zubo::world {

bool ObjectGroup::AddMember(ISpaceObject* object) {
    if (std::find(members.begin(), members.end(), object) != members.end())
        return false;
    members.push_back(object);
    return true;
}

bool ObjectGroup::RemoveMember(ISpaceObject* object) {
    auto it = std::find(members.begin(), members.end(), object);
    if (it == members.end())
        return false;
    members.erase(it);
    return true;
}

}  // namespace zubo::world
