#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/trans_info.h"
#include "engine/math3d/quaternion.h"
#include "engine/math3d/vector3.h"

namespace zubo {
class FrameTimeControl;
}

namespace zubo::world {

struct AnimGroup;
struct AnimGroupMember;
class GisData;
class IAnimEventHooks;
class IAnimModelHost;
class IAnimSkinnedMesh;
class IFaceMorphTemplate;
class IBonePaletteSegment;
class INodeMotionTrack;
class Animator;
class PhysicalBoneChain;

// The animation of one skinned model: it owns the model's clip player, ticks it at the model's
// update interval and applies the tick's results in the late update; it plays clips, groups,
// segments and sequences with the bookkeeping a change needs (triggers told, children switched,
// node-motion tracks exchanged), applies root motion, runs the bone controls and turns the pose
// into skinning matrices and shared palettes. The tick may run on a worker (the world option
// EnableAnimationThread); everything else runs on the main thread.
class AnimationComponent {
public:
    // Animation kinds of the script interface.
    static constexpr int32_t kKindSkeletal = 1;
    static constexpr int32_t kKindMorph = 2;
    static constexpr int32_t kKindTrack = 4;
    static constexpr int32_t kKindSequence = 8;
    static constexpr uint16_t kNone = 0xFFFF;
    // Spaces of a bone matrix.
    static constexpr int32_t kSpaceParent = 0;
    static constexpr int32_t kSpaceWorld = 1;
    static constexpr int32_t kSpaceLocal = 2;
    // Weight of the bone controls' overrides: replaces the record.
    static constexpr float kReplace = 10.0f;
    static constexpr float kLookAtBlendFloor = 0.095f;
    static constexpr float kLookAtHysteresis = 0.2f;

    // Clocks advance by the frame time control (null: the process-wide one).
    explicit AnimationComponent(IAnimModelHost& host, const FrameTimeControl* frameTime = nullptr);
    ~AnimationComponent();
    AnimationComponent(const AnimationComponent&) = delete;
    AnimationComponent& operator=(const AnimationComponent&) = delete;

    Animator& GetAnimator() { return *animator; }
    void SetEventHooks(IAnimEventHooks* hooks) { eventHooks = hooks; }
    bool HasSkeletonData() const;

    // The frame: the tick, and with the tick on the main thread the late update at once.
    void Update(bool updatePose);
    // May run on a worker: touches only the player, the tick time and the model's pose flags.
    void Tick(bool updatePose);
    // Main thread, after the tick.
    void LateUpdate();

    // Playback.
    bool PlayAnimation(uint16_t animation, float transitTime, int32_t transitType, float startTime, uint32_t mode,
                       float rate, int32_t flag);
    bool PlayGroup(uint16_t group, float transitTime, int32_t transitType, float rate);
    bool PlayGroupByName(const char* name, float transitTime, int32_t transitType, float rate);
    // A group the caller lists: its members, not one of the file's.
    bool PlayGroupMembers(const AnimGroupMember* members, size_t count, float transitTime, int32_t transitType,
                          float rate);
    // The current animation file's group of that name; null when it has none.
    AnimGroup* FindGroup(const char* name);
    bool PlaySegment(const char* name, float transitTime, int32_t transitType, float startTime, float rate);
    bool PlaySequence(const char* name);
    void StopAnimation(uint16_t animation, int32_t kind);
    bool IsPlaying(uint16_t animation, int32_t kind);
    bool IsAnimAtEnd(uint16_t animation, int32_t kind);
    void SetAnimTime(float time, uint16_t animation, int32_t kind);
    void AddAnimTime(float delta, uint16_t animation, int32_t kind);
    void SetAnimRate(float rate, uint16_t animation, int32_t kind);
    float GetAnimRate(uint16_t animation);
    void SetTrackRate(float rate, uint16_t animation, int32_t kind);
    void SetRootMotionType(int16_t mode);
    // Level 0 none, 1 always, 2 until used; larger levels do nothing.
    void CacheAnimation(const char* name, int32_t level);
    void OnEnterScene();
    void OnLeaveScene();

    // Queries; kNone when there is no answer.
    uint16_t GetCurrentAnimation() const;
    // The current clip's key index; 0 without a clip.
    uint16_t GetCurrentFrame() const;
    // The model's GPU skin cache switch, off at first.
    void SetGpuSkinCache(bool on) { gpuSkinCache = on; }
    bool IsGpuSkinCache() const { return gpuSkinCache; }
    uint16_t FindAnimation(const char* name) const;
    uint16_t GetSequenceIndex() const { return seqIndex; }
    uint16_t GetSequenceStep() const { return seqStep; }
    bool IsSequenceActive() const { return seqActive; }
    bool IsSequenceFinished() const { return seqFinished; }
    bool HasAnimChanged() const { return animChanged; }
    int32_t GetAnimLoadLevel(const char* name) const;
    // The cache levels of the animations kept answer true; the others are forgotten.
    void KeepAnimLoadLevels(const std::function<bool(const std::string&)>& kept) {
        std::erase_if(animLoadLevel, [&](const auto& entry) { return !kept(entry.first); });
    }

    // The bone's matrix in a space; at a time of the current animation unless time is -1.
    bool GetBoneMatrix(uint16_t bone, Matrix& out, int32_t space, float time);

    // Look-at (run by the next tick that computes the pose).
    void SetLookAt(uint16_t bone, const Vector3* target, float maxStep, float threshold, bool immediate);
    void SetLookAtReset(bool smooth, float blendStart, float blendStep);
    void SetLookAtUseDxMath(bool on) { lookAtUseDxMath = on; }
    void ResetLookAt();
    // The player's simple twist: the twist bones from the end bone down to the root bone turn the
    // chain above toward the direction, or by the angles, easing over the half-life (seconds).
    void EnableSimpleTwist(bool on);
    void SetTwistBone(const char* rootName, const char* endName);
    void SetTwistDirection(const Vector3& direction);
    void SetTwistAngles(const Vector3& angles);
    void SetTwistHalfLife(float seconds);
    bool IsLookAtReached() const { return lookAtReached; }
    // Inverse kinematics on the current pose (or at a frame of an animation).
    bool TwoBoneIK(uint16_t bone, const Vector3& target, float weight);
    bool FootPlacement(uint16_t bone, const Vector3& target, bool limit, float minAngle, float maxAngle);
    // Solves at a frame of an animation (kNone: the pose) and reports the new records of the
    // grandparent, the parent and the bone, then puts the grandparent's and parent's back.
    bool QueryTwoBoneIK(uint16_t bone, uint16_t animation, float time, const Vector3& target, math3d::TransInfo out[3]);
    // Model space at an animation frame (animation kNone: the current pose at that time), then world.
    bool GetBoneMatrixAtFrame(uint16_t bone, uint16_t animation, float frame, Matrix& out);
    bool GetBonePositionAtFrame(uint16_t bone, uint16_t animation, float frame, Vector3& out);
    // The bone's record at an animation frame, relative to its parent or in the model's space.
    bool GetBoneRecordAtFrame(uint16_t bone, uint16_t animation, float frame, Matrix& out, bool parentSpace);
    // Part 1 "face", 2 "hair", 3 "body", 4 "weapon": the first mesh from 1 on whose name contains
    // the word; the part number itself when none does.
    size_t FindBodyPartMesh(int32_t part);

    // The template's sub-mesh of that name (the last one) morphs every segment of the face mesh;
    // false when the template cannot give a morph or a segment refuses it.
    bool ApplyFaceMorph(IFaceMorphTemplate* source, const char* subMeshName, const char* faceMeshName);

    // Physical bones, each the chain below the bone its id names; id 255 is every one.
    static constexpr uint8_t kAllPhysicalBones = 255;
    void EnablePhysicalBone(uint8_t id, bool enable, int32_t bodyPart);
    void BuildPhysicalBone(uint8_t id);
    void SetPhysicalBoneParam(uint8_t id, const float* values, uint32_t word);
    void SetPhysicalBoneForce(uint8_t id, const Vector3& gravity, const Vector3& force);
    // The parameter by its exact name: "damping", "elasticity", "stiffness" or "m_inert".
    void AddPhysicalBoneKeyframe(uint8_t id, const char* parameter, float time, float value);
    // Centre (3), radius, height, axis (0 x, 1 y, 2 z), mode (0 keeps points out) and bone.
    void AddPhysicalBoneCollider(uint8_t id, const float* values);
    // Null for an id without a physical bone.
    PhysicalBoneChain* GetPhysicalBone(uint8_t id) const;
    size_t GetPhysicalBoneMesh(uint8_t id) const;
    // The keys of a parameter's curve, 0 for an unknown id or parameter.
    size_t GetPhysicalBoneKeyCount(uint8_t id, int32_t parameter) const;

    // Skinning and the shared palettes.
    void UpdateSkinning();
    void ComputeSkinMatrices(IAnimSkinnedMesh& mesh);
    void PackBones();
    void FillPalettes();
    void RemoveFromPalettes(IAnimSkinnedMesh& mesh);
    void SetPackBones(bool on) { packBones = on; }
    // The palettes go, as when the model lets its meshes go.
    void FreePalettes();
    // When the skinning last ran (engine clock, ms).
    double GetLastSkinTime() const { return lastSkinTime; }
    // Per palette: per slot the rotation (x, y, z, w), translation and uniform scale.
    const std::vector<std::vector<float>>& GetPaletteBuffers() const { return paletteBuffers; }
    const std::vector<uint32_t>& GetPaletteSizes() const { return paletteSizes; }
    static constexpr size_t kPaletteSlotFloats = 8;
    // A skinning matrix as a palette slot: scale 0 gives the identity rotation.
    static void MatrixToPaletteSlot(const Matrix& m, float* slot);

    // The skeleton data of the model.
    // The player's result: above 0 added, -1 a skeleton that does not match (logged).
    int32_t AddSkelAnimsData(GisData* data, uint32_t skeletonVersion);
    // The data of the file from the skeletal-animation data manager; -1 when it cannot be had.
    int32_t AddSkelAnimsDataByName(const char* fileName, uint32_t skeletonVersion);
    // The animations of a loaded action file join the main data, sharing their records and keys;
    // false, nothing changed, for data that is not loaded (logged), without main data, or for a file
    // merged before.
    bool MergeAction(GisData* action);
    bool MergeActionByName(const char* fileName);
    uint32_t GetMainSkeletonVersion() const { return mainSkeletonVersion; }
    bool RemoveSkelAnimsData(const char* fileName);
    // The main data's animation segments, as the main mesh brought them; null past the last.
    size_t GetSegmentNameCount() const { return segmentNames.size(); }
    const char* GetSegmentName(size_t index) const {
        return index < segmentNames.size() ? segmentNames[index].c_str() : nullptr;
    }
    // Whether the model may take the mesh: it refuses a static mesh, a skinned mesh while it has no
    // skeleton data, and a mesh of another bone tree (each with a warning).
    bool CheckMeshCompatible(IAnimSkinnedMesh& mesh);
    // After the model added or changed mesh `index`: the main mesh's sockets are linked to their
    // animations, the palettes rebuilt and the tracks made again; a further mesh is packed and skinned.
    void OnMeshAdded(size_t index);
    // After the model exchanged its main mesh and set its skeleton up again: the trigger and
    // bound-object tables are made anew, what was known of bound-object use goes, and with
    // auto_cut_bone the bones are cut again.
    void ChangeMainMesh();
    // Every mesh's skinning matrices of the main mesh's bones become the identity and the player
    // starts empty: no channels, data sets or tables (nor node-motion tracks of them).
    void ResetAnimationState();
    // Disconnects every bone no mesh skins, the main mesh cuts or nothing hangs on, and connects
    // the others and the physical bones' chains; applyNow refreshes the pose and the main mesh's
    // skinning.
    void CutBones(bool applyNow);
    void SetAutoCutBones(bool on);
    // The bone the body splits at: it and the bones below it make the second body part.
    void SetPartitionBoneName(const char* name);
    const std::string& GetPartitionBoneName() const { return partitionBone; }
    bool IsAutoCutBones() const { return autoCutBones; }
    // One track per animation of the main data that has a pivot track.
    void RebuildMotionTracks();
    INodeMotionTrack* GetMotionTrack(uint16_t animation) const;

private:
    struct PhysicalBone;
    class PhysicalBoneHost;

    GisData* CurrentData() const;
    void UpdatePhysicalBones();
    void NotifyLeaving(uint16_t old, bool onlyWhenChanged, uint16_t requested);
    void OnAnimChanged(bool prevFlag, uint16_t old, int32_t transitType, float transitTime);
    void SyncMotionTracks();
    bool Advance();
    void StepSequence();
    void ApplyRootMotion();
    void PlayChildren(uint16_t animation, float startTime, uint32_t mode, float rate);
    void RunLookAt();
    Matrix ModelMatrix(uint16_t bone) const;
    bool FrameLocalMatrix(uint16_t bone, uint16_t animation, float frame, Matrix& out);
    bool FrameModelMatrix(uint16_t bone, uint16_t animation, float frame, Matrix& out);
    bool BoneModelMatrix(uint16_t bone, uint16_t animation, float frame, Matrix& out);
    // Writes a bone's model-space placement as its record relative to its parent.
    void WriteModelPlacement(uint16_t bone, const Vector3& position, const Quaternion& rotation, const Vector3& scale,
                             float weight, uint16_t animation, float frame);
    // Algorithms of the two-bone solver on the pose, or at a frame of an animation; target in the
    // model's space.
    bool SolveTwoBone(uint16_t bone, uint16_t animation, float frame, const Vector3& target, float weight);
    bool Aim(uint16_t bone, uint16_t animation, float frame, const Vector3& target, bool limit, float minAngle,
             float maxAngle, float weight);
    void ReleaseMotionTracks();

    IAnimModelHost& host;
    IAnimEventHooks* eventHooks = nullptr;
    // The animator may be held by scripts too: the component gives up its own reference.
    struct AnimatorRelease {
        void operator()(Animator* animator) const;
    };
    std::unique_ptr<Animator, AnimatorRelease> animator;

    std::map<std::string, int32_t> animLoadLevel;
    std::map<uint16_t, Matrix> frameBoneCache;
    std::vector<INodeMotionTrack*> motionTracks;
    std::vector<std::string> segmentNames;
    std::string partitionBone;
    // The skeleton version the main data was taken with, for its merged successors.
    uint32_t mainSkeletonVersion = 0;
    double lastTickTime = -1.0e30;
    double lastSkinTime = -1.0e30;
    uint16_t seqIndex = kNone;
    uint16_t seqStep = kNone;
    float seqElapsed = 0.0f;
    bool seqActive = false;
    bool seqFinished = false;
    bool animChanged = false;
    bool packBones = false;
    bool gpuSkinCache = false;
    bool autoCutBones = false;
    bool lateUpdateDue = false;
    Matrix lastWorldMatrix = Matrix::Zero();

    uint16_t lookAtBone = 0xFF;
    bool lookAtPending = false;
    Vector3 lookAtTarget;
    float lookAtMaxStep = 0.0f;
    float lookAtThreshold = 0.0f;
    bool lookAtImmediate = false;
    bool lookAtReached = false;
    bool lookAtSmooth = false;
    bool lookAtBlending = false;
    float lookAtBlendStart = kLookAtBlendFloor;
    float lookAtBlend = kLookAtBlendFloor;
    float lookAtBlendStep = 0.1f;
    bool lookAtUseDxMath = false;
    Quaternion lookAtLastRotation{0.0f, 0.0f, 0.0f, 0.0f};

    std::vector<std::vector<float>> paletteBuffers;
    std::vector<uint32_t> paletteSizes;
    std::vector<IBonePaletteSegment*> paletteSegments;
    // Per palette, per slot: the bone and the mesh whose matrix fills it.
    std::vector<std::vector<uint8_t>> paletteBones;
    std::vector<std::vector<IAnimSkinnedMesh*>> paletteSuppliers;

    std::map<uint8_t, std::unique_ptr<PhysicalBone>> physicalBones;
};

}  // namespace zubo::world
