/*
 * Owns the objects by id and mirrors each into a container that does the geometric work. Calls
 * that name an object turn its id into a pointer through Find, then pass that pointer to the
 * container, while shape queries go straight there. The container keeps raw pointers, so an object
 * must leave it before its entry in the id table is destroyed.
 */
#include "engine/collision_2d/collision_map.h"

#include <limits>

#include "engine/collision_2d/simple_container.h"

namespace zubo::collision_2d {

CollisionMap::CollisionMap() : container(std::make_unique<SimpleContainer>()) {}

CollisionMap::~CollisionMap() {
    for (auto& [id, object] : objects) {
        // Members are destroyed in reverse order, so the objects go before the container;
        // unlinking them here keeps it from holding dangling pointers.
        container->Remove(object.get());
    }
}

int CollisionMap::Create(float x, float z, float radius, int group, int filter, bool block) {
    // The last id is spent for good: ids are never reused.
    if (container->IsFull() || lastId == std::numeric_limits<int>::max()) {
        return kNoObject;
    }
    auto object = std::make_unique<ColObject>(x, z, radius);
    object->id = ++lastId;
    object->group = group;
    object->filter = filter;
    object->block = block;
    // Added once its fields are filled in; the IsFull test above has already covered the limit.
    container->Add(object.get());
    objects.emplace(object->id, std::move(object));
    return lastId;
}

int CollisionMap::CreateColObj(float x, float z, float radius, int group, int filter) {
    return Create(x, z, radius, group, filter, false);
}

// Group and filter can stay 0, since PassesFilter accepts a block before reading either.
int CollisionMap::CreateStaticBlock(float x, float z, float radius) { return Create(x, z, radius, 0, 0, true); }

ColObject* CollisionMap::Find(int id) const {
    const auto found = objects.find(id);
    return found != objects.end() ? found->second.get() : nullptr;
}

bool CollisionMap::RemoveColObj(int id) {
    const auto found = objects.find(id);
    if (found == objects.end()) {
        return false;
    }
    // Must come before the erase, which frees the object.
    container->Remove(found->second.get());
    objects.erase(found);
    return true;
}

void CollisionMap::MoveColObj(int id, float x, float z) {
    if (ColObject* object = Find(id)) {
        const float position[2] = {x, z};
        container->Move(object, position);
    }
}

std::vector<int> CollisionMap::StaticTest(int id, int groupMask, int filter) const {
    std::vector<int> ids;
    if (const ColObject* object = Find(id)) {
        container->CollideStatic(*object, groupMask, filter, ids);
    }
    return ids;
}

std::vector<int> CollisionMap::DynamicTest(float x, float z, int id, int groupMask, int filter) const {
    std::vector<int> ids;
    if (const ColObject* object = Find(id)) {
        const float from[2] = {x, z};
        container->CollideDynamic(*object, from, groupMask, filter, ids);
    }
    return ids;
}

std::vector<int> CollisionMap::QueryShape(const Shape& shape, int groupMask, int filter, bool active) const {
    std::vector<int> ids;
    container->QueryShape(shape, groupMask, filter, ids, active);
    return ids;
}

// Nothing found gives 0, not kNoObject; ids start at 1, so 0 cannot be an object.
int CollisionMap::QueryNearest(const Shape& shape, int groupMask, int filter, bool active) const {
    return container->QueryNearest(shape, groupMask, filter, active);
}

void CollisionMap::SetUseColThd(float threshold) { container->SetThreshold(threshold); }

void CollisionMap::ChangeColStatus(int id, int status) {
    if (ColObject* object = Find(id)) {
        container->SetStatus(object, status);
    }
}

void CollisionMap::ChangeColFilter(int id, int filter) {
    if (ColObject* object = Find(id)) {
        // Written straight to the object, which the container shares by pointer, so no container
        // call is needed.
        object->filter = filter;
    }
}

void CollisionMap::ChangeColGroup(int id, int group) {
    if (ColObject* object = Find(id)) {
        object->group = group;
    }
}

}  // namespace zubo::collision_2d
