#include "engine/collision_2d/simple_container.h"

#include <algorithm>

namespace zubo::collision_2d {
namespace {

constexpr float kNearestBound = 65535.0f;

bool Overlap(const ColObject& object, float x, float z, float radius) {
    const float reach = object.radius + radius;
    return SquaredDistance(object.x, object.z, x, z) <= reach * reach;
}

// The query's view of an object: a large one as its circle, any other as its centre.
bool InShape(const Shape& shape, const ColObject& object, int groupMask, int filter) {
    if (object.block || !PassesFilter(object, groupMask, filter)) {
        return false;
    }
    if (object.large) {
        return shape.IntersectsCircle(object);
    }
    const float centre[2] = {object.x, object.z};
    return shape.ContainsPoint(centre);
}

}  // namespace

bool SimpleContainer::Add(ColObject* object) {
    if (object == nullptr || activeCount >= kMaxActive) {
        return false;
    }
    object->large = threshold < object->radius;
    object->slot = activeCount;
    objects[activeCount++] = object;
    return true;
}

bool SimpleContainer::IsFull() const { return activeCount > kMaxActive - 1; }

bool SimpleContainer::RemoveActive(ColObject* object) {
    const int slot = object->slot;
    if (slot < 0 || slot >= activeCount || objects[slot] != object) {
        return false;
    }
    ColObject* last = objects[--activeCount];
    objects[slot] = last;
    last->slot = slot;
    objects[activeCount] = nullptr;
    return true;
}

bool SimpleContainer::RemoveParked(ColObject* object) {
    const auto found = std::find(parked.begin(), parked.end(), object);
    if (found == parked.end()) {
        return false;
    }
    parked.erase(found);
    return true;
}

bool SimpleContainer::Remove(ColObject* object) {
    if (object == nullptr) {
        return false;
    }
    return object->status == kActive ? RemoveActive(object) : RemoveParked(object);
}

void SimpleContainer::Move(ColObject* object, const float position[2]) {
    object->x = position[0];
    object->z = position[1];
}

void SimpleContainer::CollideStatic(const ColObject& object, int groupMask, int filter, std::vector<int>& out) const {
    out.clear();
    for (int i = 0; i < activeCount; ++i) {
        const ColObject& other = *objects[i];
        if (&other != &object && PassesFilter(other, groupMask, filter) &&
            Overlap(other, object.x, object.z, object.radius)) {
            out.push_back(other.id);
        }
    }
}

void SimpleContainer::CollideDynamic(const ColObject& object, const float from[2], int groupMask, int filter,
                                     std::vector<int>& out) const {
    const float sx = object.x - from[0];
    const float sz = object.z - from[1];
    const float lengthSquared = sx * sx + sz * sz;
    bool found = false;
    float keptX = 0.0f;
    float keptZ = 0.0f;
    float keptDistance = 0.0f;
    for (int i = 0; i < activeCount; ++i) {
        const ColObject& other = *objects[i];
        if (&other == &object || !PassesFilter(other, groupMask, filter)) {
            continue;
        }
        // The point of the way nearest to the other circle's centre.
        const float along = (other.x - from[0]) * sx + (other.z - from[1]) * sz;
        float pointX = from[0];
        float pointZ = from[1];
        if (along >= lengthSquared && along > 0.0f) {
            pointX = object.x;
            pointZ = object.z;
        } else if (along > 0.0f) {
            pointX += sx * (along / lengthSquared);
            pointZ += sz * (along / lengthSquared);
        }
        if (!Overlap(other, pointX, pointZ, object.radius)) {
            continue;
        }
        const float distance = SquaredDistance(pointX, pointZ, from[0], from[1]);
        if (!found || distance < keptDistance) {
            found = true;
            keptX = pointX;
            keptZ = pointZ;
            keptDistance = distance;
        }
    }
    out.clear();
    if (!found) {
        return;
    }
    for (int i = 0; i < activeCount; ++i) {
        const ColObject& other = *objects[i];
        if (&other != &object && PassesFilter(other, groupMask, filter) &&
            Overlap(other, keptX, keptZ, object.radius)) {
            out.push_back(other.id);
        }
    }
}

template <typename Visit>
void SimpleContainer::ForEachQueried(bool active, Visit visit) const {
    if (active) {
        for (int i = 0; i < activeCount; ++i) {
            visit(*objects[i]);
        }
    } else {
        for (const ColObject* object : parked) {
            visit(*object);
        }
    }
}

void SimpleContainer::QueryShape(const Shape& shape, int groupMask, int filter, std::vector<int>& out,
                                 bool active) const {
    out.clear();
    ForEachQueried(active, [&](const ColObject& object) {
        if (InShape(shape, object, groupMask, filter)) {
            out.push_back(object.id);
        }
    });
}

int SimpleContainer::QueryNearest(const Shape& shape, int groupMask, int filter, bool active) const {
    int nearest = 0;
    float best = kNearestBound;
    ForEachQueried(active, [&](const ColObject& object) {
        if (!InShape(shape, object, groupMask, filter)) {
            return;
        }
        const float distance = SquaredDistance(object.x, object.z, shape.x, shape.z);
        if (distance < best) {
            best = distance;
            nearest = object.id;
        }
    });
    return nearest;
}

void SimpleContainer::SetStatus(ColObject* object, int status) {
    if (object == nullptr || status == object->status) {
        return;
    }
    if (status == kParked) {
        if (RemoveActive(object)) {
            parked.push_back(object);
            object->status = kParked;
        }
    } else if (status == kActive) {
        // With no free slot the object stays parked, so no object claims a slot it does not hold.
        if (!IsFull() && RemoveParked(object)) {
            Add(object);
            object->status = kActive;
        }
    }
}

}  // namespace zubo::collision_2d
