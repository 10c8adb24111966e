#pragma once

#include <cstddef>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/armature/bone_transform_math.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/tween.h"
#include "engine/mirel2d/mirel/math/mat4.h"

namespace mirelstudio {

class Armature;
class ArmatureAnimation;
class Bone;
class BoneData;

// The hot state of one armature's playing bones in dense arrays: each bone's tweened pose, world
// info, world transform and dirty flag live here, not in the bones, while the block holds them; a
// frame then reads and writes these arrays and the tweens' clocks alone. Whatever else reads or
// changes that state first has the block write it back and let go (release); the next update
// builds it again. Armatures the block cannot play exactly as the per-object update does (nested
// ones, bones handed out or linked elsewhere, tweens driven from outside) stay on that update. UI
// thread only.
class ArmaturePose {
public:
    ArmaturePose() = default;
    ArmaturePose(const ArmaturePose&) = delete;
    ArmaturePose& operator=(const ArmaturePose&) = delete;
    ~ArmaturePose() { release(); }

    // One frame of the armature's animation and bones, as Armature::update runs it; false, with
    // nothing done, when the armature stays on the per-object update.
    bool update(Armature& armature, float dt);
    // Writes the held state back into the bones and their tweens' frames.
    void release();
    // As release, and the armature is looked at again: its tree or displays changed.
    void restructure();
    bool holds() const { return state == State::kHeld; }

    bool dirtyOf(int index) const { return worlds[static_cast<size_t>(index)].dirty; }
    mirel2d::Mat4 worldOf(int index) const;

private:
    enum class State { kIdle, kHeld, kRefused };
    using Pose = Tween::Pose;
    // One tween's part of the walk, in the tweens' order: the walk streams through these.
    struct Walk {
        Tween* tween = nullptr;
        int worldIndex = 0;
        Tween::Span span;
    };
    // What a frame reads and writes of one bone, parents first, in two cache lines: the tweened
    // pose the walk writes, the constants the compose adds, and the world it writes. The world
    // transform is the linear part and the info's x and y, as the bone's update writes it; the node
    // transform and version are the bone's, which change only with a release. The rest is read
    // where the bone reads it: its data is shared by every armature made from it and may be
    // written without the block knowing.
    struct alignas(64) World {
        Pose tweened;
        const BoneData* rest = nullptr;
        Bone::NodeTransform node;
        float version = 0;
        int parent = -1;
        bool dirty = false;
        // The bone's world info's other fields (z-order, colour, extra turns) are not yet its
        // frame's: the next compose copies them across, in the bone itself, as its update does.
        bool extrasDiffer = false;
        Pose info;
        BoneTransformMath::Linear linear;
    };
    static_assert(sizeof(World) == 2 * 64);

    // Builds the block from the bones; false, with no bone marked, when the armature cannot be
    // played on it.
    bool build(Armature& armature);
    bool take(Armature& armature);
    bool addTree(Armature& armature, Bone* bone, int parent, int depth);
    void clear();
    void poseBones(Armature& armature, float dt);
    // The i'th walk's clock and bone: the clocks are the lines the walk reads outside the block,
    // and the bones are reached in the tweens' order.
    void prefetchWalk(size_t i) const {
        const Walk& walk = walks[i];
        __builtin_prefetch(&walk.tween->processScale);
        __builtin_prefetch(&worlds[static_cast<size_t>(walk.worldIndex)]);
    }

    // How many tweens ahead of the one stepped the walk asks for their clocks.
    static constexpr size_t kAhead = 8;

    // A block built and let go within kShortHold frames waits kHoldOff frames before the next.
    static constexpr int kShortHold = 4;
    static constexpr int kHoldOff = 8;

    State state = State::kIdle;
    int framesHeld = 0;
    int holdOff = 0;
    ArmatureAnimation* animation = nullptr;
    unsigned tweenListVersion = 0;
    std::vector<World> worlds;
    // Each world's bone, read only on builds, colour steps, display refreshes and releases.
    std::vector<Bone*> bones;
    std::vector<Walk> walks;
    // The worlds whose bone shows a display, in the order of the per-object walk.
    std::vector<int> shown;
    // Which worlds a tween drives, while a build looks: kept, with its storage, between builds.
    std::vector<bool> driven;
    // Set within update: a release from anywhere else (a setter, a bone's frame handed out) counts
    // as a let-go for the hold-off.
    bool updating = false;
    struct Updating {
        explicit Updating(bool& flag) : flag(flag) { flag = true; }
        ~Updating() { flag = false; }
        Updating(const Updating&) = delete;
        Updating& operator=(const Updating&) = delete;
        bool& flag;
    };
};

}  // namespace mirelstudio
