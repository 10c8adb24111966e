/*
 * Places one member effect of a group in the world. SetTime moves the track, and UpdateTransform
 * then takes the track's transform, adds the offset and combines the result with the parent link's
 * world transform or, with no parent link, with that of the group's node. The parent's world is
 * read as it stands, so a parent link has to be updated before its children.
 */
#include "engine/world/effects/sfx_track_link.h"

#include <cmath>

#include "engine/world/effects/fx_group.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/sfx/i_track.h"

namespace zubo::world {

SfxTrackLink::~SfxTrackLink() { SetTrack(nullptr); }

void SfxTrackLink::Init(SfxTrackLink* parentLink, SfxBase* member, FxGroup* owner, ISpaceNode* memberNode) {
    parent = parentLink;
    effect = member;
    group = owner;
    node = memberNode;
}

void SfxTrackLink::SetOffset(const Vector3& value) {
    offset = value;
    local.translation = value;
}

void SfxTrackLink::SetTrack(ITrack* newTrack) {
    // The new track gains its reference before the old one loses its own, so setting the same
    // track again cannot release its last reference in between.
    if (newTrack != nullptr)
        newTrack->AddRef();
    if (track != nullptr)
        track->Release();
    track = newTrack;
    trackAttached = newTrack != nullptr;
    if (newTrack != nullptr)
        newTrack->Play();
}

void SfxTrackLink::SetTime(float timeMs) {
    if (track != nullptr)
        track->Update(timeMs);
    UpdateTransform();
}

void SfxTrackLink::Restart() {
    if (track != nullptr) {
        track->Update(0.0f);
        track->Play();
    }
}

void SfxTrackLink::UpdateTransform() {
    if (track != nullptr) {
        local = track->GetCurrentTransform();
        local.translation += offset;
    }
    math3d::Transform base;
    if (parent != nullptr)
        base = parent->world;
    else if (ISpaceNode* groupNode = group != nullptr ? group->GetSpaceNode() : nullptr)
        base = groupNode->GetWorldTransform();
    world = local;
    // Without a member node every channel is inherited; without a parent link or group node the
    // base stays a default transform.
    world.PlaceIn(base, node != nullptr ? node->GetInheritFlag() & INHERIT_TRANSFORM : INHERIT_TRANSFORM);
    if (node != nullptr)
        node->SetWorldTransform(world);
}

Matrix SfxBuildWorldMatrix(const Vector3& translation, const math3d::Matrix3& rotation, const Vector3& scale) {
    Matrix out;
    const bool unit = std::fabs(scale.x - 1.0f) <= 0.0001f && std::fabs(scale.y - 1.0f) <= 0.0001f &&
                      std::fabs(scale.z - 1.0f) <= 0.0001f;
    for (int i = 0; i < 3; ++i)
        out.SetRow(i, unit ? rotation.GetRow(i) : rotation.GetRow(i) * scale[i]);
    out.SetRow(3, translation);
    return out;
}

}  // namespace zubo::world
