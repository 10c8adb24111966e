#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"

namespace zubo::world {

class AnimationComponent;
class INodeMotionTrack;
class ISkeletalAnimModel;
class TrackData;

// A socket of a mesh whose bound objects follow an animation from a start time.
struct AnimSocketLink {
    std::string name;
    std::string animation;
    float startTime = 0.0f;
    // -1 when the animation is not found.
    int32_t animationIndex = -1;
};

// One skinned mesh of a model as its animation component skins and sets it up.
class IAnimSkinnedMesh {
public:
    virtual ~IAnimSkinnedMesh() = default;

    virtual const char* GetFileName() = 0;
    // False for a static mesh.
    virtual bool HasSkinBones() = 0;
    // Whether its skeleton matches the other mesh's bone tree.
    virtual bool HasBoneTreeOf(IAnimSkinnedMesh& other) = 0;
    // The bones its vertices are skinned by; null when it names none.
    virtual const std::vector<uint8_t>* GetUsedBones() = 0;
    // The bones its data cuts of its own.
    virtual const std::vector<uint8_t>* GetCutBones() = 0;
    virtual uint32_t GetSocketVersion() = 0;
    // The sockets linked to animations; null when none is.
    virtual std::vector<AnimSocketLink>* GetAnimSocketLinks() = 0;

    virtual const char* GetName() = 0;
    virtual uint16_t GetBoneCount() = 0;
    // One per bone; null when the mesh has no data.
    virtual const Matrix* GetInverseBindMatrices() = 0;
    // One animator bone per mesh bone; null when the mesh's bones are the animator's.
    virtual const uint8_t* GetBoneRemap() = 0;
    // One per bone; null when the mesh keeps none.
    virtual Matrix* GetSkinMatrices() = 0;
    // The inverse of the node's world matrix while skinning is in world space, else null.
    virtual void SetSkinInverseWorld(const Matrix* inverseWorld) = 0;
};

// A render segment of a model as the shared bone palettes see it.
class IBonePaletteSegment {
public:
    virtual ~IBonePaletteSegment() = default;

    virtual IAnimSkinnedMesh* GetMesh() = 0;
    // The skeleton bones the segment draws with, in its order.
    virtual const std::vector<uint8_t>& GetBones() = 0;
    virtual void SetPaletteIndex(uint16_t index) = 0;
    virtual void ClearPaletteFlags() = 0;
};

// The vertex and index ranges of a template's sub-mesh that a face morph copies.
struct FaceMorphRange {
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

// A model whose face-morph output another model's face takes.
class IFaceMorphTemplate {
public:
    virtual ~IFaceMorphTemplate() = default;

    virtual bool IsSkinned() = 0;
    virtual size_t GetSubMeshCount() = 0;
    virtual const char* GetSubMeshName(size_t index) = 0;
    virtual FaceMorphRange GetSubMeshRange(size_t index) = 0;
    // The bone delta matrices and their count; null when it has none.
    virtual const Matrix* GetDeltaMatrices(uint32_t& count) = 0;
    virtual uint16_t GetBoneCount() = 0;
};

// A mesh segment of the model that takes a face morph.
class IFaceMorphSegment {
public:
    virtual ~IFaceMorphSegment() = default;

    virtual const char* GetMeshName() = 0;
    virtual bool ApplyFaceMorph(const Matrix* deltas, uint32_t deltaCount, uint16_t boneCount,
                                const FaceMorphRange& range) = 0;
};

// The process-wide manager that merges the bone lists of segments into palettes.
class IBonePaletteManager {
public:
    virtual ~IBonePaletteManager() = default;

    // A palette id (0: refused) and its slot count.
    virtual uint32_t AddSegment(const void* key, IBonePaletteSegment& segment, uint32_t& slotCount) = 0;
    virtual void RemoveSegments(IAnimSkinnedMesh& mesh) = 0;
    virtual bool KnowsMesh(IAnimSkinnedMesh& mesh) = 0;
    // Null for an unknown id.
    virtual const std::vector<uint8_t>* GetPaletteBones(uint32_t id) = 0;
};

// The world settings a model's animation reads.
struct AnimModelOptions {
    bool animationThread = false;
    bool mergeDynamicModel = false;
    bool onDemandBoundObject = false;
    bool autoCutBones = false;
    // The script module's switches.
    bool autoAnim = true;
    bool inheritSpeedRate = false;
    // The model factory's bone upload: transposed matrices instead of palettes.
    bool transposedBoneUpload = false;
};

// A child of the model's node that animation may reach: a model with its component, or an effect.
struct AnimChildLink {
    uint32_t inheritFlags = 0;
    AnimationComponent* model = nullptr;
    bool isEffect = false;
};

// The skinned model as its animation component asks it: clocks, node, meshes, children and physics.
// Called on the main thread, except GetAnimUpdateInterval, Now and ClearStalePose, which the tick
// also calls on a worker.
class IAnimModelHost {
public:
    // A child's inherit flag: it plays what its parent plays.
    static constexpr uint32_t kInheritAnimation = 0x100;
    // A node flag: no automatic animation on entering a scene.
    static constexpr uint32_t kNoAutoAnim = 0x8000000;

    virtual ~IAnimModelHost() = default;

    virtual const AnimModelOptions& GetAnimOptions() = 0;
    // Seconds.
    virtual float GetAnimUpdateInterval() = 0;
    // The engine clock, milliseconds.
    virtual double Now() = 0;
    // The frame's time, milliseconds.
    virtual float GetFrameTime() = 0;
    virtual void ClearStalePose() = 0;
    // What the clip player asks of the model; may be null.
    virtual ISkeletalAnimModel* GetPlayerModel() = 0;
    // The model's posted tick is over when this returns (a tree change waits for it); main thread.
    virtual void CancelPendingTask() = 0;

    virtual bool HasSpaceNode() = 0;
    virtual Matrix GetNodeWorldMatrix() = 0;
    virtual Matrix GetNodeLocalMatrix() = 0;
    virtual Vector3 GetNodePosition() = 0;
    virtual void SetNodePosition(const Vector3& position) = 0;
    virtual uint32_t GetNodeFlags() = 0;
    virtual void MarkNodeChanged() = 0;

    // The track factory's sampled track bound to the data at key index 0, one reference; null
    // when none can be made.
    virtual INodeMotionTrack* MakeMotionTrack(TrackData& data) = 0;
    // The node's track movement.
    virtual void MoveWithTrack(INodeMotionTrack* track, float transitTime, bool restart, uint32_t flags,
                               float rate) = 0;
    virtual void RemoveTrackMovement(float transitTime) = 0;
    virtual INodeMotionTrack* GetMovingTrack() = 0;
    virtual INodeMotionTrack* GetPreviousTrack() = 0;

    // The bones that objects hung on the node follow (a socket's object its socket's bone).
    virtual void GetAttachedBones(std::vector<uint16_t>& out) = 0;
    virtual size_t GetChildCount() = 0;
    virtual AnimChildLink GetChild(size_t index) = 0;
    virtual void SetChildEffectRate(size_t index, float rate) = 0;

    virtual bool HasActivePhysics() = 0;
    virtual void SetPhysicsPlaying(bool playing) = 0;
    virtual void RefreshBoundsFromBone() = 0;
    virtual void RunPostAnimation() = 0;

    virtual size_t GetMeshCount() = 0;
    virtual IAnimSkinnedMesh* GetMesh(size_t index) = 0;
    virtual size_t GetSegmentCount() = 0;
    virtual IBonePaletteSegment* GetSegment(size_t index) = 0;
    // Null when the model packs no bones.
    virtual IBonePaletteManager* GetPaletteManager() = 0;
    virtual size_t GetMorphSegmentCount() = 0;
    virtual IFaceMorphSegment* GetMorphSegment(size_t index) = 0;
    // The model's renderer learns that its geometry changed.
    virtual void OnGeometryChanged() = 0;
    virtual bool QualifiesForDynamicMerge() = 0;
    virtual void SetWorldSpaceSkinning(bool on) = 0;
    virtual bool IsWorldSpaceSkinning() = 0;
};

// What the triggers and bound objects of the model hear from its animation component.
class IAnimEventHooks {
public:
    virtual ~IAnimEventHooks() = default;

    // The triggers of every event of the animation that is left.
    virtual void OnAnimationLeft(uint16_t animation) = 0;
    virtual void OnAnimationStopped(uint16_t animation) = 0;
    // Every playing registered effect is stopped and removed.
    virtual void StopEventEffects() = 0;
    // The frame's animation events.
    virtual void DispatchEvents() = 0;
    // The trigger and bound-object tables of the data set.
    virtual void RebuildTables() = 0;
    // The bound objects of an animation at a cache level.
    virtual void RequestBoundObjects(const char* animation, int32_t level) = 0;
    // A play made the animation current: its bound objects are wanted soon.
    virtual void OnAnimationStarted(uint16_t animation) = 0;
    // The main mesh was exchanged: what was known of the use of bound objects goes.
    virtual void ForgetBoundObjectUse() = 0;
};

}  // namespace zubo::world
