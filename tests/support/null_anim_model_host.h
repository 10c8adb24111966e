/*
 * Answers the animation code's questions about a model and its meshes with fixed values, so that
 * code can run without a scene, a node or mesh data. Counts of 0 and null pointers go together
 * here: a loop bounded by a count does not reach the getter that would return null. Setters have
 * empty bodies, so a value set through one does not come back from the matching getter. The
 * options field is the one piece of state, and a test edits it directly.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/world/anim/i_anim_model_host.h"

namespace zubo::testing {

// A skinned mesh without bones, sockets or matrices. Doubles derive from it.
class NullAnimSkinnedMesh : public world::IAnimSkinnedMesh {
public:
    // An empty string and not null, so a caller may compare or print it without a null check.
    const char* GetFileName() override { return ""; }
    // True although GetBoneCount answers 0: code that asks only this flag goes on as for a skinned
    // mesh, and its loops over the bones then make no pass.
    bool HasSkinBones() override { return true; }
    bool HasBoneTreeOf(world::IAnimSkinnedMesh&) override { return true; }
    // Null, not a pointer to an empty list, so the caller has to test the pointer before reading
    // through it.
    const std::vector<uint8_t>* GetUsedBones() override { return nullptr; }
    const std::vector<uint8_t>* GetCutBones() override { return nullptr; }
    uint32_t GetSocketVersion() override { return 3; }
    std::vector<world::AnimSocketLink>* GetAnimSocketLinks() override { return nullptr; }
    const char* GetName() override { return ""; }
    uint16_t GetBoneCount() override { return 0; }
    const Matrix* GetInverseBindMatrices() override { return nullptr; }
    const uint8_t* GetBoneRemap() override { return nullptr; }
    Matrix* GetSkinMatrices() override { return nullptr; }
    void SetSkinInverseWorld(const Matrix*) override {}
};

// A skinned model without node, children, meshes or physics whose clock stands at 0. Doubles
// derive from it and answer what they need.
class NullAnimModelHost : public world::IAnimModelHost {
public:
    // Hands out a reference to the member, so a change a test makes to options shows at once, even
    // through a reference taken earlier. The reference is good only while this object lives.
    const world::AnimModelOptions& GetAnimOptions() override { return options; }
    float GetAnimUpdateInterval() override { return 0.0f; }
    // The difference between two calls is 0.0, so a time measured with this clock does not grow
    // until a double overrides it.
    double Now() override { return 0.0; }
    float GetFrameTime() override { return 0.0f; }
    void ClearStalePose() override {}
    world::ISkeletalAnimModel* GetPlayerModel() override { return nullptr; }
    void CancelPendingTask() override {}

    bool HasSpaceNode() override { return false; }
    Matrix GetNodeWorldMatrix() override { return Matrix::Identity(); }
    Matrix GetNodeLocalMatrix() override { return Matrix::Identity(); }
    Vector3 GetNodePosition() override { return {}; }
    // The position is dropped; GetNodePosition answers the same default-built vector afterwards.
    void SetNodePosition(const Vector3&) override {}
    uint32_t GetNodeFlags() override { return 0; }
    void MarkNodeChanged() override {}

    world::INodeMotionTrack* MakeMotionTrack(world::TrackData&) override { return nullptr; }
    void MoveWithTrack(world::INodeMotionTrack*, float, bool, uint32_t, float) override {}
    void RemoveTrackMovement(float) override {}
    world::INodeMotionTrack* GetMovingTrack() override { return nullptr; }
    world::INodeMotionTrack* GetPreviousTrack() override { return nullptr; }

    // Adds nothing and clears nothing: entries already in the caller's vector stay there.
    void GetAttachedBones(std::vector<uint16_t>&) override {}
    size_t GetChildCount() override { return 0; }
    // Ignores the index and returns a default-built link, even though GetChildCount is 0.
    world::AnimChildLink GetChild(size_t) override { return {}; }
    void SetChildEffectRate(size_t, float) override {}

    bool HasActivePhysics() override { return false; }
    void SetPhysicsPlaying(bool) override {}
    void RefreshBoundsFromBone() override {}
    void RunPostAnimation() override {}

    size_t GetMeshCount() override { return 0; }
    world::IAnimSkinnedMesh* GetMesh(size_t) override { return nullptr; }
    size_t GetSegmentCount() override { return 0; }
    world::IBonePaletteSegment* GetSegment(size_t) override { return nullptr; }
    world::IBonePaletteManager* GetPaletteManager() override { return nullptr; }
    size_t GetMorphSegmentCount() override { return 0; }
    world::IFaceMorphSegment* GetMorphSegment(size_t) override { return nullptr; }
    void OnGeometryChanged() override {}
    bool QualifiesForDynamicMerge() override { return false; }
    void SetWorldSpaceSkinning(bool) override {}
    bool IsWorldSpaceSkinning() override { return false; }

    world::AnimModelOptions options;
};

}  // namespace zubo::testing
