#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "engine/world/space/component_update_registry.h"
#include "engine/world/model_objects/bone_palette_manager.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/model_objects/skeletal_mesh_link.h"
#include "engine/world/model_objects/skinned_clip_cache.h"
#include "engine/world/anim/animation_cache.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/custom_ik_solver_slot.h"
#include "engine/world/anim/i_anim_model_host.h"

namespace zubo::utils {
class Task;
}

namespace zubo::world {

// The model's animation component as a component of its container.
class ModelAnimation final : public ZBIComponent {
public:
    explicit ModelAnimation(IAnimModelHost& host) : component(host) {}
    AnimationComponent& Get() { return component; }

private:
    AnimationComponent component;
};

// The skinned model: a model of skinned segments driven by a skeleton. Its animation component owns
// the clip player; the model decides when the animation is updated (distance-based frame skipping,
// on the main thread or as one worker task at a time), keeps the GPU-skinning choice the same over
// its segments, records its cached clip frames and starts the automatic animation on entering a
// scene. Made by the model factory from its 200-slot pool. Main thread, except the posted update.
class AnimEventDispatch;
class MeshSkeletalData;

class ModelSkeletal final : public Model, public IAnimModelHost, private ISkinPoseCache {
public:
    static constexpr uint32_t kModelsPerBlock = 200;
    // The node flag every skinned model's node carries.
    static constexpr int32_t kSkinnedNodeFlag = 0x1000;

    ModelSkeletal();

    // Null on a model that has no component (none once made).
    AnimationComponent* GetAnimation() const;
    // The triggers, registered event effects and bound objects of its animation events.
    AnimEventDispatch& GetAnimEvents() { return *animEvents; }
    // The first mesh's data, whose triggers the model's are; null without meshes.
    const MeshSkeletalData* GetMainSkeletalData() const;
    // The model handed out the socket object: its idle time starts again.
    void TouchBoundObject(uint16_t socket, uint16_t object);

    // Space object.
    void SetSpaceNode(ISpaceNode* node) override;
    void OnEnterScene(INodeScene* scene) override;
    void OnLeaveScene(INodeScene* scene) override;
    bool NeedsUpdate() const override { return true; }
    void Update() override;
    void SetAnimRate(float rate, uint16_t animation, int32_t kind) override;
    void StopAllAnimations() override;
    bool GetBoneMatrix(uint16_t bone, Matrix& out) override;
    // While an active physics listener drives the model, its box: the world's, or moved to the node's
    // world position for the other spaces; otherwise the node's box in the space (the model's own
    // without a node).
    void GetBoundingVolume(int32_t space, math3d::BoundingBox& out) override;
    // The skeleton's bone of the name (lower-cased), -1 when it has none: bodies and effects bound to
    // a bone by name follow it.
    int32_t FindBone(const char* name) override;

    // Bone attachment. Bind bits of the script constants: translate 1, rotate 2, scale 4, translate
    // in world 8.
    static constexpr uint32_t kBindTranslateWorld = 8;
    static constexpr uint32_t kBindAll = 7;
    // The child on a child node of the model's that follows the bone; the child's node, or null
    // (logged) for a null child or a bone out of range. A model without a node gets one.
    ISpaceNode* AttachToBone(ISpaceObject* child, uint16_t bone, uint32_t bind);
    bool SetupNewSegment() override;
    // The posted update finished and the meshes' links dropped before the segments go.
    void Reset() override;

    // Instancing: a member of another model's basket never updates on its own.
    bool IsSkeletal() override { return true; }
    void SetFollower(bool on) override { follower = on; }
    bool IsFollower() const { return follower; }
    uint32_t GetCurrentAnimation(int32_t) override;

    // Skeleton (model_skeletal_bones.cpp): the animator's, read once a posted update is done.
    uint16_t GetBoneCount() override;
    uint16_t GetUpdateBoneCount() override;
    uint16_t GetRootBoneCount() override;
    int16_t GetRootBone(uint16_t index) override;
    int16_t GetParentBone(uint16_t bone) override;
    const char* GetBoneName(uint16_t bone) override;
    bool GetBonePRS(uint16_t bone, Vector3& position, Quaternion& rotation, Vector3& scale) override;
    void SetBonePRS(uint16_t bone, float weight, const Vector3* position, const Quaternion* rotation,
                    const Vector3* scale) override;
    bool GetBoneMatrixInSpace(uint16_t bone, Matrix& out, int32_t space, float time) override;
    void SetBoneMatrix(uint16_t bone, const Matrix* matrix) override;
    // The physics' side of the skeleton: a world matrix written to a bone it drives, which animation
    // then leaves alone until the bone is handed back.
    void SetBoneWorldMatrix(uint16_t bone, const Matrix& world);
    void SetBonePhysics(uint16_t bone, bool on);
    bool IsBonePhysics(uint16_t bone);
    bool GetBonesBounds(math3d::BoundingBox& out) override;
    // The bone's box in its own space, from the skeleton of the first segment.
    bool GetBoneBounds(uint16_t bone, math3d::BoundingBox& out) override;
    // The round shadow ("ShadowRound" under the node), when there is one, spans the bones' box across x and
    // z and stands 0.4 above the node; the frame step runs it once the pose is complete.
    void UpdateShadowRound();
    // The same bone count and the same skeleton data.
    bool IsSameSkeleton(ModelSkeletal& other);
    // The bone-follow matrix: the root bone's current pose inverted, then the node's local transform (the
    // identity without a node or a root bone). Taking the node and resetting the bones refresh it.
    void RefreshRootMatrix();
    const Matrix& GetBoneFollowMatrix() const { return boneFollow; }
    void UpdateBones() override;
    void ResetBones() override;
    void ResetBoneMatrices() override;
    void SetBoneDisconnected(uint16_t bone, bool disconnected) override;
    bool IsBoneDisconnected(uint16_t bone) override;
    void LockBone(uint16_t bone, uint32_t flags, float x, float y, float z) override;
    void GetCutBones(std::vector<uint16_t>& out, const MeshData* data) override;
    bool GetAutoCutBones() override;
    void SetAutoCutBones(bool on) override;
    // Physical bones, over the animation component's chains (model_skeletal_physical_bones.cpp); a bone
    // the skeleton lacks changes nothing.
    void EnablePhysicalBone(uint16_t bone, bool enable, int32_t mode) override;
    void BuildPhysicalBone(uint16_t bone) override;
    void UpdateCutBones() override;
    void SetPhysicalBoneParam(uint16_t bone, float damping, float elasticity, float stiffness, float inertia,
                              float offset) override;
    void SetPhysicalBoneForce(uint16_t bone, const Vector3& gravity, const Vector3& force) override;
    void AddPhysicalBoneKeyframe(uint16_t bone, const char* parameter, float time, float value) override;
    void AddPhysicalBoneCollider(uint16_t bone, uint16_t other, const Vector3& offset, float radius, float height,
                                 int32_t axis, int32_t mode) override;
    bool IsUpdatedByStep() const { return updatedByStep; }

    // Playback (model_skeletal_playback.cpp): skeletal animation (kind 1) and sequences (kind 8) are the
    // animation component's; the other kinds have nothing to play.
    int32_t GetAnimIndex(const char* name, int32_t kind) override;
    uint16_t GetAnimCount(int32_t kind) override;
    const char* GetAnimName(uint16_t index) override;
    uint16_t GetCurAnimIndex(int32_t kind) override;
    bool PlayAnimationOfType(uint16_t animation, int32_t kind, float startTime, uint32_t loop) override;
    bool PlayAnimation(uint16_t animation, float transitTime, int32_t transitType, float startTime, uint32_t loop,
                       float rate, int32_t flag) override;
    bool PlayAnimSegment(const char* name) override;
    bool PlayAnimGroup(const char* name, float transitTime, int32_t transitType, float rate) override;
    bool PlayAnimGroupEntries(const AnimGroupMember* entries, size_t count, float transitTime, int32_t transitType,
                              float rate) override;
    bool PlayAnimSeq(const char* name) override;
    void StopAnimation(uint16_t animation, int32_t kind) override;
    bool IsPlaying(uint16_t animation, int32_t kind) override;
    void SetAnimTime(float time, uint16_t animation, int32_t kind) override;
    float GetAnimTime(uint16_t animation, int32_t kind) override;
    float GetAnimRate(uint16_t animation, int32_t kind) override;
    void SetAnimLoop(bool loop, uint16_t animation, int32_t kind) override;
    bool GetAnimDefaultLoop(uint16_t animation, int32_t kind) override;
    float GetAnimLength(uint16_t animation, int32_t kind) override;
    bool IsAnimAtEnd(uint16_t animation, int32_t kind) override;
    AnimGroup* FindAnimGroup(const char* name) override;
    bool PlayAnimationAdd(uint16_t animation, float startTime, float rate, uint32_t loop, int32_t addType) override;
    void StopAnimationAdd(uint16_t animation) override;
    float GetAddAnimTime() override;
    bool PlayAnimationAttach(uint16_t animation, uint16_t bone, uint16_t exceptBone, int32_t layer, float fadeTime,
                             bool loop, float attachTime, float smoothFactor) override;
    bool StopAnimationAttach(int32_t layer) override;
    bool GetAccumMatrix(uint16_t animation, Matrix& out) override;
    uint16_t GetAnimGroupCount() override;
    const char* GetAnimGroupName(uint16_t index) override;
    uint16_t GetAnimSegmentCount() override;
    const char* GetAnimSegmentName(uint16_t index) override;
    bool GetBoneTransInfo(uint16_t animation, uint16_t bone, float time, Matrix& out, bool parentSpace) override;
    bool GetBoneMatrixByAnimFrame(uint16_t bone, uint16_t animation, float time, Matrix& out) override;
    bool GetBonePosByAnimFrame(uint16_t bone, uint16_t animation, float time, Vector3& out) override;
    void SetVerticesUpdateInterval(float seconds) override { updateInterval = seconds; }
    float GetAnimUpdateInterval() override { return updateInterval; }
    void PreloadAnimation(const char* name, int32_t level) override;
    void ClearLoadedAnimations() override;
    bool ReleaseCachedAnimation(uint16_t clip) override;
    void SetRootMotionType(int16_t mode);

    // Bones bent over the animation and the custom solver (model_skeletal_ik.cpp).
    bool TwoBoneIK(uint16_t bone, const Vector3& target, float weight) override;
    bool GetTwoBoneIKInfo(uint16_t bone, uint16_t animation, float time, const Vector3& target,
                          math3d::TransInfo& parent, math3d::TransInfo& grandparent) override;
    bool FootPlacement(uint16_t bone, const Vector3& target, bool limit, float minAngle, float maxAngle) override;
    void LookAtCamera(uint16_t bone, const Vector3* camera, float holdAngle, float maxAngle, bool reset) override;
    void SetLookAtResetSpeed(bool smooth, float blendStart, float blendStep) override;
    void SetLookAtUseDxMath(bool on) override;
    void ResetLookAtCamera() override;
    void EnableSimpleTwist(bool on) override;
    void SetTwistBone(const char* name) override;
    void SetTwistDirection(const Vector3& direction) override;
    void SetTwistAngles(const Vector3& angles) override;
    void SetTwistHalflife(float seconds) override;
    void StartFaceMorph() override;
    void StopFaceMorph() override;
    void SetFaceMorphBonePRS(uint16_t bone, const Vector3* position, const Quaternion* rotation,
                             const Vector3* scale) override;
    bool ApplyFaceMorph(Model* other, const char* subMeshName, const char* faceMeshName) override;
    // The custom solver runs over each evaluated pose before skinning; null removes it. False when
    // the solver refuses the model.
    bool SetCustomIKSolver(ICustomIKSolver* solver);
    ICustomIKSolver* GetCustomIKSolver() const { return ikSolver.Get(); }
    // The model as solvers read and write it.
    ICustomIKModel& GetIKView();

    // Animation events (model_skeletal_anim_events.cpp).
    bool HasAnimType(int32_t kind) override;
    uint16_t GetAnimEventCount(uint16_t animation) override;
    const char* GetAnimEventName(uint16_t animation, uint16_t index) override;
    int32_t FindAnimEvent(uint16_t animation, const char* name) override;
    float GetAnimEventTime(uint16_t animation, uint16_t index) override;
    float GetAnimTransitTime(uint16_t animation) override;
    size_t GetFiredKeyCount() override;
    const FiredKey* GetFiredKey(size_t index) override;
    bool IsSkeletalAnimEnded() override;
    void ClearSkeletalAnimEnded() override;
    bool IsAnimSeqEnded() override;

    bool IsGpuSkinning() const { return gpuSkinning; }
    bool IsTaskPosted() const;
    // Waits for the posted update and runs its main-thread half.
    void FinishPostedUpdate();
    // Set through the animation: the clock advances by explicit steps.
    void SetUpdatedByStep(bool on) { updatedByStep = on; }
    // Refused (logged) without steps; otherwise the clip's record starts empty and the clip is
    // registered with the process-wide pose cache, which files it under the first mesh's identity
    // word and the clip: models of one mesh share their cached poses.
    void CacheAnimation(uint16_t clip);
    SkinnedClipCache& GetClipCache() { return clipCache; }
    bool IsAnimationCacheOn() const;
    // Room for every frame of the clip in the shared cache, on first use; false without it.
    bool PrepareCache(uint16_t clip);
    // A bone's pose at a frame of the clip, stored with the word then read back; false outside the cache.
    bool StoreCachedBone(uint16_t clip, uint16_t frame, uint16_t bone, const Matrix& boneMatrix,
                         const Vector3& position, PoseBlock& out, uint32_t word = 0);
    bool GetCachedBone(uint16_t clip, uint16_t frame, uint16_t bone, PoseBlock& out) override;
    // The clip has an entry of its own and a record in the shared cache, and at least one frame.
    bool IsClipInCacheBuffer(uint16_t clip);

    // The GPU skin cache (the component's switch): on, the materials' "UseGPUSkinCache" tells their
    // shaders that the geometry they read is skinned already; off, every drawn record reads the pool
    // again. It serves only a model skinned on the GPU.
    void EnableGpuSkinCache(bool on);
    bool IsGpuSkinCacheOn() const;
    // In a scene, skinned on the GPU with the cache on: the frame's jobs. A cache that cannot skin
    // the model switches the model back to skinning in its draws.
    void SubmitSkinCache(render::ISceneContext& queue) override;
    // The clip's key count in the main animation data; 0 for a clip outside it.
    uint16_t GetClipFrameCount(uint16_t clip);
    void SetIgnoredTriggerKinds(const std::set<uint16_t>& kinds) { ignoredTriggerKinds = kinds; }
    const std::set<uint16_t>& GetIgnoredTriggerKinds() const { return ignoredTriggerKinds; }

    // The component's host.
    const AnimModelOptions& GetAnimOptions() override;
    double Now() override;
    float GetFrameTime() override;
    void ClearStalePose() override {}
    // What the clip player asks of the pose cache (model_skeletal_pose_cache.cpp).
    ISkeletalAnimModel* GetPlayerModel() override;
    // The worker pool takes no task back: the posted tick is waited for (with the interpreter lock let
    // go), and its late half still runs.
    void CancelPendingTask() override;
    bool HasSpaceNode() override { return GetSpaceNode() != nullptr; }
    Matrix GetNodeWorldMatrix() override;
    Matrix GetNodeLocalMatrix() override;
    Vector3 GetNodePosition() override;
    void SetNodePosition(const Vector3& position) override;
    uint32_t GetNodeFlags() override;
    // What hangs on the node follows the new pose.
    void MarkNodeChanged() override;
    // No track factory reaches models yet: no node-motion tracks.
    INodeMotionTrack* MakeMotionTrack(TrackData&) override { return nullptr; }
    void MoveWithTrack(INodeMotionTrack*, float, bool, uint32_t, float) override {}
    void RemoveTrackMovement(float) override {}
    INodeMotionTrack* GetMovingTrack() override { return nullptr; }
    INodeMotionTrack* GetPreviousTrack() override { return nullptr; }
    void GetAttachedBones(std::vector<uint16_t>& out) override;
    size_t GetChildCount() override;
    AnimChildLink GetChild(size_t index) override;
    void SetChildEffectRate(size_t, float) override {}
    // A physics listener that reports itself active drives the pose and the bounds.
    bool HasActivePhysics() override { return ActivePhysics() != nullptr; }
    // While a clip plays over an active physics listener, the bodies animation drives follow it.
    void SetPhysicsPlaying(bool playing) override;
    void RefreshBoundsFromBone() override {}
    // Skinning after the animation: the matrices go to the renderer (GPU) or the segments.
    void RunPostAnimation() override;
    size_t GetMeshCount() override { return links.size(); }
    IAnimSkinnedMesh* GetMesh(size_t index) override { return index < links.size() ? links[index].get() : nullptr; }
    size_t GetSegmentCount() override { return paletteSegments.size(); }
    IBonePaletteSegment* GetSegment(size_t index) override {
        return index < paletteSegments.size() ? paletteSegments[index].get() : nullptr;
    }
    // The process-wide manager while the model packs its bones, else null.
    IBonePaletteManager* GetPaletteManager() override;
    // Whether the GPU-skinned sub-meshes draw with the component's shared palettes.
    bool IsPackingBones() const { return packingBones; }
    size_t GetMorphSegmentCount() override { return links.size(); }
    IFaceMorphSegment* GetMorphSegment(size_t index) override {
        return index < links.size() ? links[index].get() : nullptr;
    }
    void OnGeometryChanged() override { GetRenderer().MarkDirty(); }
    bool QualifiesForDynamicMerge() override { return false; }
    void SetWorldSpaceSkinning(bool) override {}
    bool IsWorldSpaceSkinning() override { return false; }
    // The skinned segments follow the switch.
    void SetEnableNormalUpdate(bool on) override;

protected:
    ~ModelSkeletal() override;
    // GPU skinning stays one choice over the segments: the first decides, a later one that cannot
    // follow a GPU-skinned model is refused and one that could is skinned on the processor.
    bool AcceptSegment(MeshSegment& segment) override;
    void OnSegmentRemoved(uint32_t index) override;
    bool GetSocketBonePose(uint16_t bone, Matrix& out) override;
    // The box follows the mesh's root bone (its first bone without a parent when it has several) from
    // the bind pose to the current one.
    void PoseSubMeshBox(const MeshSegment& segment, math3d::BoundingBox& box) override;
    // A processor-skinned segment's copies take the current pose (made first when no draw made them);
    // a GPU-skinned one's picker takes the pose's matrices. Then the picker is posed.
    void PrepareSegmentPicker(uint32_t index) override;
    // Each hittable segment (only those whose animation files hold the named clip, when one is named)
    // against its posed triangles, its bounds moved by the root bone and widened by the parameter.
    bool TakeSegmentForRay(uint32_t index, const RayPick& pick, std::array<float, 16>& posed,
                           const std::array<float, 16>*& bounds, float& scale) override;

private:
    template <typename T, uint32_t N, size_t Alignment>
    friend class zubo::BlockPool;

    void RefreshOptions();
    // The physics listener while it reports itself active; null otherwise.
    ISpaceObject::IPhysicsListener* ActivePhysics() const;
    // The link of the model's segment; null for a segment the model does not skin.
    SkeletalMeshLink* LinkOf(const MeshSegment* segment) const;
    void ReleaseCachedClips();
    // The first mesh's skeleton becomes the animator's.
    void TakeSkeleton(MeshSkeletalData& data);
    // Whether this frame evaluates the animation.
    bool DecideUpdate();
    void PostUpdate(bool updatePose);
    // The renderer draws a GPU-skinned model with the first mesh's skinning matrices.
    void PointRendererAtBones();
    // The palette records of a mesh's GPU-skinned sub-meshes, appended for the shared palettes.
    void AddPaletteSegments(SkeletalMeshLink& link);
    // Every mesh let go of by the palette manager and the palettes freed.
    void ReleasePalettes();
    // The poses the renderer takes from the shared cache.
    bool BeginCachedFrame(uint16_t& clip, uint16_t& frame) override;
    bool StoreCachedBone(uint16_t clip, uint16_t frame, uint16_t bone, const Matrix& boneMatrix, float scale,
                         PoseBlock& out) override;
    void MarkFrameCached(uint16_t clip, uint16_t frame) override { clipCache.MarkFrameCached(clip, frame); }
    void SetSkinCacheMacro(bool on);
    // Processor skinning over the shared pose cache (model_skeletal_pose_cache.cpp). Before the tick, on
    // the main thread: whether this frame's pass may read the current clip from the cache.
    void RefreshPoseCacheView();
    // A pass that left its bones to the cache: the model-space pose is made again from the cached
    // skinning matrices; false when nothing was read.
    bool ReadCachedPose();
    // The frame's skinning matrices go into the cache where it lacks them.
    void StoreComputedPose();
    // The first mesh went: its entries and records go, and the next request takes the new mesh.
    void ForgetCachedPoses();

    std::vector<std::unique_ptr<SkeletalMeshLink>> links;
    bool packingBones = false;
    std::vector<std::unique_ptr<SubMeshPaletteSegment>> paletteSegments;
    std::unique_ptr<AnimEventDispatch> animEvents;
    AnimModelOptions options;
    bool follower = false;
    bool updatedByStep = false;
    Matrix boneFollow = Matrix::Identity();
    float updateInterval = 0.0f;
    // What the custom solver sees of the model, and the solver.
    std::unique_ptr<ICustomIKModel> ikView;
    CustomIKSolverSlot ikSolver;
    bool gpuSkinning = false;
    SkinnedClipCache clipCache;
    std::set<uint16_t> ignoredTriggerKinds;
    // The clips registered with the shared pose cache.
    std::set<uint16_t> cachedClips;
    uint32_t cacheIdentity = 0;
    class PoseCacheView;
    std::unique_ptr<PoseCacheView> poseCacheView;
    // The first mesh's bind matrices (its inverse bind matrices inverted), for cached skinning.
    std::vector<Matrix> bindMatrices;
    const Matrix* bindSource = nullptr;
    std::vector<PoseBlock> rowBlocks;
    // The clips this model has read a whole frame of.
    std::set<uint16_t> hitClips;
    std::shared_ptr<utils::Task> pendingTask;
    bool taskPosted = false;
    // This frame's update evaluates the pose; read by the late half on the main thread.
    bool poseEvaluated = true;
    // The game frame the model last stepped in; none yet.
    int64_t steppedFrame = -1;
    // The cache could not skin the model: it skins in its draws until the cache is switched on again.
    bool skinCacheRefused = false;
};

}  // namespace zubo::world
