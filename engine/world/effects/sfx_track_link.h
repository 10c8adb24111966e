#pragma once

#include "engine/math3d/matrix4.h"
#include "engine/math3d/transform.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

class FxGroup;
class ISpaceNode;
class ITrack;
class SfxBase;

// The placement of one member effect of a group: its offset, the local transform its motion track or
// description gives, and the world transform that results from the parent link (or the group's node) by
// the member node's inherit flags. Taken from a pool by the group; main thread.
class SfxTrackLink {
public:
    SfxTrackLink() = default;
    ~SfxTrackLink();
    SfxTrackLink(const SfxTrackLink&) = delete;
    SfxTrackLink& operator=(const SfxTrackLink&) = delete;

    void Init(SfxTrackLink* parentLink, SfxBase* member, FxGroup* owner, ISpaceNode* memberNode);
    void SetLocal(const math3d::Transform& transform) { local = transform; }
    // The offset and the local position both become the vector.
    void SetOffset(const Vector3& value);
    // Takes a reference on the track and starts it; null drops the track.
    void SetTrack(ITrack* newTrack);
    // The time (milliseconds) on the track's clock, then the transform follows.
    void SetTime(float timeMs);
    void SetWorld(const math3d::Transform& transform) { world = transform; }
    void Restart();
    // The local transform placed by the parent link or the group's node, channel by channel as the
    // member node inherits them; the member's node takes the result.
    void UpdateTransform();

    SfxTrackLink* GetParent() const { return parent; }
    SfxBase* GetEffect() const { return effect; }
    ITrack* GetTrack() const { return track; }
    ISpaceNode* GetNode() const { return node; }
    const Vector3& GetOffset() const { return offset; }
    const math3d::Transform& GetLocal() const { return local; }
    const math3d::Transform& GetWorld() const { return world; }
    bool HasTrack() const { return trackAttached; }

private:
    SfxTrackLink* parent = nullptr;
    SfxBase* effect = nullptr;
    FxGroup* group = nullptr;
    ITrack* track = nullptr;
    Vector3 offset;
    math3d::Transform local;
    math3d::Transform world;
    ISpaceNode* node = nullptr;
    bool trackAttached = false;
};

// Rows of the rotation scaled by the scale (left whole when every factor is within 0.0001 of 1), then the
// translation.
Matrix SfxBuildWorldMatrix(const Vector3& translation, const math3d::Matrix3& rotation, const Vector3& scale);

}  // namespace zubo::world
