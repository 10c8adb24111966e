/*
 * Keeps a node's box in local and world space, together with the sphere that its scene's spatial
 * entry holds. The local box is the source: the world box is rebuilt from it on demand, and the
 * sphere comes from its centre, its radius and the node's world scale. Setting a box pushes the
 * new sphere to the entry at once.
 */
#include <algorithm>
#include <cmath>

#include "engine/utils/log_front.h"
#include "engine/world/space/i_node_scene.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {

void SpaceNode::SetBoundingBox(const math3d::BoundingBox& box, int32_t space) {
    if (box.valid == 0) {
        const Vector3 half{kDefaultHalfExtent, kDefaultHalfExtent, kDefaultHalfExtent};
        localBox = math3d::BoundingBox::FromCenter({}, half);
        worldBox = localBox;
        worldBoxValid = true;
        localRadius = kDefaultHalfExtent;
    } else {
        if (space == kLocalSpace) {
            localBox = box;
            worldBoxValid = false;
        } else {
            worldBox = box;
            worldBoxValid = true;
            localBox = box;
            localBox.Transform(GetInverseWorldMatrix());
        }
        // Half the box's diagonal, so a sphere around its centre reaches the corners: half extents
        // (3, 4, 12) give 13.
        localRadius = localBox.halfExtents.Length();
    }
    UpdateSpatialBounds();
}

const math3d::BoundingBox& SpaceNode::GetBoundingBox(int32_t space) {
    if (space == kLocalSpace)
        return localBox;
    if (!worldBoxValid) {
        worldBox = localBox;
        worldBox.Transform(GetWorldMatrix());
        worldBoxValid = true;
    }
    if (space == kParentSpace)
        common::LogWarning("We don't support get aabb in parent space currently!");
    return worldBox;
}

float SpaceNode::GetWorldRadius() {
    // Magnitudes: a mirrored axis is as long as it is.
    const Vector3& scale = GetWorldScale();
    // The largest axis decides, so the sphere is never too small along another: scale (-3, 1, 2)
    // with a local radius of 13 gives 39.
    return std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) * localRadius;
}

void SpaceNode::UpdateSpatialBounds() {
    if (spatialEntry == nullptr)
        return;
    spatialEntry->radius = GetWorldRadius();
    // Through the world placement: the cached world matrix is the flush's to make.
    spatialEntry->center = localBox.GetCenter() * GetWorldTransform().ToMatrix();
}

void SpaceNode::EnableSpatialEntry(bool on) {
    if (scene == nullptr)
        return;
    if (on && spatialEntry == nullptr) {
        spatialEntry = scene->CreateSpatialEntry(this, object != nullptr ? object->AsVisibleObject() : nullptr);
        // The entry has to be stored first, since UpdateSpatialBounds returns at once while it is
        // null.
        UpdateSpatialBounds();
    } else if (!on && spatialEntry != nullptr) {
        scene->RemoveSpatialEntry(spatialEntry);
        spatialEntry = nullptr;
    }
}

}  // namespace zubo::world
