/*
 * Fakes for testing an AnimationComponent without a scene: they implement the interfaces it calls,
 * answer from public fields and note down calls they get. ComponentRig ties them together: its
 * component reads the clock, node and meshes from RecordingAnimModel, reports events to
 * RecordingHooks and gets its motion tracks from MakeMotionTrack. Tracks write to the model's
 * releasedTracks list by reference, so they have to be released before the model goes. A test sets
 * fields, calls Frame to move the clock and update the component, then reads the fields back.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/utils/frame_time_control.h"
#include "engine/utils/hashing.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/i_anim_model_host.h"
#include "engine/world/anim/i_node_motion_track.h"
#include "engine/world/anim/animator.h"
#include "engine/world/model/model_files.h"
#include "engine/world/sfx/track_data.h"
#include "tests/engine/world/anim/anim_test_support.h"
#include "tests/support/null_anim_model_host.h"

namespace zubo::world::testing {

// A node-motion track that records what it is told.
class RecordingTrack final : public INodeMotionTrack {
public:
    // Keeps references to both arguments, so the track data and the released list have to outlive
    // the track.
    explicit RecordingTrack(const TrackData& data, std::vector<RecordingTrack*>& released)
        : data(data), released(released) {}

    void Release() override {
        // The address is noted before the object deletes itself, so entries in the list can be
        // compared but must not be dereferenced.
        released.push_back(this);
        delete this;
    }
    const TrackData* GetData() const override { return &data; }
    uint32_t GetFlags() const override { return data.accumulateMask; }
    void ContinueFrom(INodeMotionTrack& other) override { continuedFrom = &other; }
    void SetRange(float startMs, float endMs) override {
        start = startMs;
        end = endMs;
    }
    void SetLoop(bool value) override { loop = value; }
    void SetRate(float value) override { rate = value; }
    float GetRate() const override { return rate; }
    void SetTime(float value) override { time = value; }
    float GetTime() const override { return time; }
    void Play() override { playing = true; }
    void Stop() override { playing = false; }
    bool IsPlaying() const override { return playing; }
    Matrix GetAccumulatedMatrix() const override { return Matrix::Identity(); }

    const TrackData& data;
    INodeMotionTrack* continuedFrom = nullptr;
    // -1 tells a range that was never set from one that starts at 0.
    float start = -1.0f;
    float end = -1.0f;
    bool loop = false;
    float rate = 0.0f;
    float time = 0.0f;
    bool playing = false;

private:
    std::vector<RecordingTrack*>& released;
};

// A skinned mesh with its own matrices.
class RecordingMesh final : public zubo::testing::NullAnimSkinnedMesh {
public:
    // skin starts as zero matrices, not identity, so a bone that nothing has written stands out
    // from one at rest. Its size is also the bone count the mesh reports.
    RecordingMesh(std::string name, uint16_t bones)
        : name(std::move(name)), inverseBind(bones, Matrix::Identity()), skin(bones, Matrix::Zero()) {}

    const char* GetName() override { return name.c_str(); }
    uint16_t GetBoneCount() override { return static_cast<uint16_t>(skin.size()); }
    // An empty vector is reported as null, here and in the other optional tables, so a test turns
    // a table on by filling it.
    const Matrix* GetInverseBindMatrices() override { return inverseBind.empty() ? nullptr : inverseBind.data(); }
    const uint8_t* GetBoneRemap() override { return remap.empty() ? nullptr : remap.data(); }
    Matrix* GetSkinMatrices() override { return skin.data(); }
    void SetSkinInverseWorld(const Matrix* inverseWorld) override {
        // Keeps whether a matrix was given, not the pointer, so nothing here depends on how long
        // the caller's matrix lives.
        worldSpace = inverseWorld != nullptr;
        ++inverseWorldCalls;
    }
    const char* GetFileName() override { return fileName.c_str(); }
    bool HasSkinBones() override { return skinned; }
    // A mesh shares its own tree whatever sameTree says. For another mesh the field of the one
    // being asked decides, so the answer can differ between the two directions.
    bool HasBoneTreeOf(IAnimSkinnedMesh& other) override { return &other == this || sameTree; }
    const std::vector<uint8_t>* GetUsedBones() override { return usedBones.empty() ? nullptr : &usedBones; }
    const std::vector<uint8_t>* GetCutBones() override { return cutBones.empty() ? nullptr : &cutBones; }
    uint32_t GetSocketVersion() override { return socketVersion; }
    std::vector<AnimSocketLink>* GetAnimSocketLinks() override { return sockets.empty() ? nullptr : &sockets; }

    std::string name;
    std::vector<Matrix> inverseBind;
    std::vector<Matrix> skin;
    std::vector<uint8_t> remap;
    bool worldSpace = false;
    int inverseWorldCalls = 0;
    // Declared after the name it is made of.
    std::string fileName = name + ".gim";
    bool skinned = true;
    bool sameTree = true;
    uint32_t socketVersion = 3;
    std::vector<AnimSocketLink> sockets;
    std::vector<uint8_t> usedBones;
    std::vector<uint8_t> cutBones;
};

// What the triggers and bound objects would hear.
class RecordingHooks final : public IAnimEventHooks {
public:
    void OnAnimationLeft(uint16_t animation) override { left.push_back(animation); }
    void OnAnimationStopped(uint16_t animation) override { stopped.push_back(animation); }
    void StopEventEffects() override { ++effectStops; }
    void DispatchEvents() override { ++dispatches; }
    void RebuildTables() override { ++rebuilds; }
    // Stored as name:level, so "Walk" at level 2 becomes "Walk:2". The name must not be null, as a
    // std::string is built from it.
    void RequestBoundObjects(const char* animation, int32_t level) override {
        boundRequests.push_back(std::string(animation) + ":" + std::to_string(level));
    }
    void OnAnimationStarted(uint16_t animation) override { started.push_back(animation); }
    void ForgetBoundObjectUse() override { ++useForgotten; }

    std::vector<uint16_t> left;
    std::vector<uint16_t> stopped;
    std::vector<uint16_t> started;
    int effectStops = 0;
    int dispatches = 0;
    int rebuilds = 0;
    int useForgotten = 0;
    std::vector<std::string> boundRequests;
};

// The skinned model around an animation component: clock, node, children, meshes and physics are
// plain fields the test sets; the node's track movement is recorded.
class RecordingAnimModel : public zubo::testing::NullAnimModelHost {
public:
    float GetAnimUpdateInterval() override { return interval; }
    double Now() override { return now.load(); }
    float GetFrameTime() override { return frameTime; }
    void ClearStalePose() override { stalePose = false; }
    ISkeletalAnimModel* GetPlayerModel() override { return nullptr; }

    bool HasSpaceNode() override { return hasNode; }
    Matrix GetNodeWorldMatrix() override { return world; }
    Matrix GetNodeLocalMatrix() override { return local; }
    Vector3 GetNodePosition() override { return position; }
    void SetNodePosition(const Vector3& value) override { position = value; }
    uint32_t GetNodeFlags() override { return nodeFlags; }
    void MarkNodeChanged() override { ++nodeChanges; }

    // Hands out a raw pointer whose life ends with Release, not with the model. madeTracks keeps
    // the address afterwards, so check releasedTracks before reading through it.
    INodeMotionTrack* MakeMotionTrack(TrackData& data) override {
        auto* track = new RecordingTrack(data, releasedTracks);
        madeTracks.push_back(track);
        return track;
    }
    void MoveWithTrack(INodeMotionTrack* track, float transitTime, bool restart, uint32_t flags, float rate) override {
        // Shifted before movingTrack is overwritten: after moves to A and then B, previous is A
        // and moving is B.
        previousTrack = movingTrack;
        movingTrack = track;
        moves.push_back({track, transitTime, restart, flags, rate});
    }
    // Leaves previousTrack as it was; the next move then copies the null into it.
    void RemoveTrackMovement(float transitTime) override {
        removals.push_back(transitTime);
        movingTrack = nullptr;
    }
    INodeMotionTrack* GetMovingTrack() override { return movingTrack; }
    INodeMotionTrack* GetPreviousTrack() override { return previousTrack; }

    void GetAttachedBones(std::vector<uint16_t>& out) override { out = attachedBones; }
    size_t GetChildCount() override { return children.size(); }
    // The index is not checked and must be below GetChildCount(); GetMesh and GetSegment have the
    // same rule with their own counts.
    AnimChildLink GetChild(size_t index) override { return children[index]; }
    void SetChildEffectRate(size_t index, float rate) override { effectRates.push_back({index, rate}); }

    bool HasActivePhysics() override { return physicsActive; }
    void SetPhysicsPlaying(bool playing) override { physicsPlaying = playing; }
    void RefreshBoundsFromBone() override { ++boundsRefreshes; }
    void RunPostAnimation() override { ++postAnimations; }

    size_t GetMeshCount() override { return meshes.size(); }
    IAnimSkinnedMesh* GetMesh(size_t index) override { return meshes[index]; }
    size_t GetSegmentCount() override { return segments.size(); }
    IBonePaletteSegment* GetSegment(size_t index) override { return segments[index]; }
    IBonePaletteManager* GetPaletteManager() override { return paletteManager; }
    bool QualifiesForDynamicMerge() override { return dynamicMerge; }
    void SetWorldSpaceSkinning(bool on) override { worldSpaceSkinning = on; }
    bool IsWorldSpaceSkinning() override { return worldSpaceSkinning; }

    struct Move {
        INodeMotionTrack* track;
        float transitTime;
        bool restart;
        uint32_t flags;
        float rate;
    };

    float interval = 0.0f;
    // Atomic, so a thread running the component's update may read it while the test's thread moves
    // it.
    std::atomic<double> now{0.0};
    float frameTime = 10.0f;
    // Starts true so that a call to ClearStalePose shows.
    bool stalePose = true;
    bool hasNode = true;
    Matrix world = Matrix::Identity();
    Matrix local = Matrix::Identity();
    Vector3 position;
    uint32_t nodeFlags = 0;
    int nodeChanges = 0;
    std::vector<RecordingTrack*> madeTracks;
    std::vector<RecordingTrack*> releasedTracks;
    INodeMotionTrack* movingTrack = nullptr;
    INodeMotionTrack* previousTrack = nullptr;
    std::vector<Move> moves;
    std::vector<float> removals;
    std::vector<AnimChildLink> children;
    std::vector<uint16_t> attachedBones;
    std::vector<std::pair<size_t, float>> effectRates;
    bool physicsActive = false;
    bool physicsPlaying = false;
    int boundsRefreshes = 0;
    int postAnimations = 0;
    // Not owned: the meshes and segments a test adds have to live as long as the model uses them.
    std::vector<IAnimSkinnedMesh*> meshes;
    std::vector<IBonePaletteSegment*> segments;
    IBonePaletteManager* paletteManager = nullptr;
    bool dynamicMerge = false;
    bool worldSpaceSkinning = false;
};

// A recording model with its component playing comp44.gis at 10 ms frames.
class ComponentRig {
public:
    // comp44.gis: Stand 400 ms, Walk 600 (root (1, 0.5, 0.25) per 100 ms key, a continuing
    // track), Run 300 (twice that, a track under 0x1000), Once 200 (not looping), Jog 400 (a
    // continuing track). Bones root, hip, knee, foot (a leg) and head.
    enum Clip : uint16_t { kStand, kWalk, kRun, kOnce, kJog };
    // The values index the parents and names tables in Attach, so the three must keep one order.
    enum Bone : uint16_t { kRoot, kHip, kKnee, kFoot, kHead };

    ComponentRig() {
        // The same 10 ms as the model's frameTime and the step Frame adds to model.now; change the
        // three together.
        frameClock.SetFixedFrameTime(10.0f);
        component->SetEventHooks(&hooks);
        // Filed by its path's hash, as the manager files it.
        data->SetName(data->GetName(), common::HashString(NormalizeResPath("comp44.gis").c_str()));
        added = Attach(*component, *data);
    }

    // The leg's skeleton and the data on a component; the player's result.
    static int32_t Attach(AnimationComponent& target, GisData& file) {
        // Parent of each bone by index: root has none, hip, knee and foot hang in a row, and head
        // sits on root.
        const uint8_t parents[] = {kNoBone, kRoot, kHip, kKnee, kRoot};
        const std::vector<std::string> names = {"root", "hip", "knee", "foot", "head"};
        std::vector<uint32_t> hashes;
        for (const std::string& name : names) {
            hashes.push_back(common::HashString(name.c_str()));
        }
        target.GetAnimator().SetSkeleton(parents, names, hashes, {}, 5, "");
        // Takes a reference for the player to release, so the caller's own reference stays good.
        file.AddRef();
        return target.AddSkelAnimsData(&file, 0x20010);
    }
    virtual ~ComponentRig() = default;

    // One frame: the clock moves by the frame time, then the model's update.
    void Frame(bool updatePose = true) {
        // The clock moves first, so the component's update sees the new time. This is a load and
        // then a store, not one atomic step, so a single thread should move the clock.
        model.now = model.now.load() + 10.0;
        component->Update(updatePose);
    }
    // Frames(40) covers 400 ms, the length of Stand.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // The cast holds because the rig's model makes its tracks as RecordingTrack; a null track
    // stays null.
    RecordingTrack* Track(uint16_t clip) { return static_cast<RecordingTrack*>(component->GetMotionTrack(clip)); }
    SkeletalAnim& Anim() { return component->GetAnimator(); }

    AnimFixtureFiles files;
    GisPtr data = LoadGis("comp44.gis");
    FrameTimeControl frameClock;
    RecordingAnimModel model;
    RecordingHooks hooks;
    // Declared after the clock, model and hooks it points to. Members are destroyed in reverse
    // order, so the component goes first and can still call them.
    std::unique_ptr<AnimationComponent> component = std::make_unique<AnimationComponent>(model, &frameClock);
    int32_t added = 0;
};

}  // namespace zubo::world::testing
