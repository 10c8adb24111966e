/*
 * Holds optional per-bone offsets and composes them down the bone tree into matrices. Setting an
 * offset only stores it, so the matrices stay stale until a refresh runs from that bone or an
 * ancestor. Both calls do nothing until the buffers have been allocated.
 */
#include "engine/world/anim/skeletal_anim.h"

namespace zubo::world {

void SkeletalAnim::EnableFaceMorph() {
    faceMorph = std::make_unique<FaceMorph>();
    faceMorph->offsets.assign(BoneLimit(), math3d::TransInfo{});
    faceMorph->changed.assign(BoneLimit(), 0);
    faceMorph->matrices.assign(BoneLimit(), Matrix());
}

void SkeletalAnim::SetFaceMorphBonePRS(uint16_t bone, const Vector3* position, const Quaternion* rotation,
                                       const Vector3* scale) {
    if (faceMorph == nullptr || bone >= faceMorph->offsets.size()) {
        return;
    }
    math3d::TransInfo& offset = faceMorph->offsets[bone];
    offset.position = position != nullptr ? *position : Vector3();
    offset.rotation = rotation != nullptr ? *rotation : Quaternion();
    offset.scale = scale != nullptr ? *scale : Vector3(1.0f, 1.0f, 1.0f);
    faceMorph->changed[bone] = position != nullptr || rotation != nullptr || scale != nullptr ? 1 : 0;
}

void SkeletalAnim::RefreshFaceMorphMatrices(uint16_t fromBone) {
    if (faceMorph == nullptr || fromBone >= faceMorph->matrices.size()) {
        return;
    }
    const auto limit = static_cast<uint8_t>(faceMorph->matrices.size());
    ForEachSubtreeBone(static_cast<uint8_t>(fromBone), [&](uint8_t b) {
        if (b >= limit) {
            return;
        }
        const Matrix local = faceMorph->offsets[b].ToMatrix();
        const uint8_t parent = boneParent[b];
        // The parent's matrix must be current before its child reads it. For the start bone it is
        // used as last computed, and a bone whose parent index is out of range takes its local
        // matrix alone.
        faceMorph->matrices[b] = parent < limit ? local * faceMorph->matrices[parent] : local;
    });
}

}  // namespace zubo::world
