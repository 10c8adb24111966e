/*
 * Holds a query's outcome: the latest hit's details and a growing list of objects.
 */
#include "engine/collision/bullet/col_result.h"

namespace zubo::collision {

IColObject* ColResult::GetObject(int32_t index) const {
    return index >= 0 && index < GetObjectCount() ? objects[size_t(index)] : nullptr;
}

void ColResult::Clear() {
    // Point, normal and fraction keep their old values, so check the hit flag before reading them.
    hit = false;
    colour = 0;
    objects.clear();
}

void ColResult::SetHit(const Vector3& hitPoint, const Vector3& hitNormal, float hitFraction, uint32_t hitColour,
                       IColObject* object) {
    point = hitPoint;
    normal = hitNormal;
    fraction = hitFraction;
    colour = hitColour;
    hit = true;
    objects.push_back(object);
}

// Lists an object without marking a hit.
void ColResult::AddObject(IColObject* object) { objects.push_back(object); }

}  // namespace zubo::collision
