/*
 * Keeps the bone hierarchy as parent, first-child and next-sibling arrays and turns the local
 * transforms of the pose on show into model-space matrices. SetSkeleton fills the arrays, and name
 * lookup, ancestor walks, body-part marking and the matrix update all read them. A matrix pass
 * takes its input from SkinPose and works from a bone down to its descendants, so a parent's
 * matrix must be current before its children are composed. Matrix writes only mark the bounding
 * box stale; GetBoundingBox rebuilds it on demand. The two maths helpers at the end serve the
 * twist code.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"
#include "engine/utils/string_utils.h"
#include "engine/world/anim/gis_data.h"
#include "engine/world/anim/i_anim_clip_set.h"
#include "engine/world/anim/i_skeletal_anim_model.h"
#include "engine/world/anim/skeletal_anim.h"

namespace zubo::world {

bool SkeletalAnim::SetSkeleton(const uint8_t* parents, const std::vector<std::string>& names,
                               const std::vector<uint32_t>& hashes, const std::vector<math3d::TransInfo>& basePose,
                               uint16_t count, const std::string& prefix) {
    // Checked before any member is written, so a refused skeleton leaves the former one in place.
    if (count > kMaxAnimBones) {
        common::LogError("a skeleton of %u bones has more than %u", count, static_cast<unsigned>(kMaxAnimBones));
        return false;
    }
    boneNames = names;
    boneNameHashes = hashes;
    keysIndexPrefix = prefix;
    // With an unchanged bone count the matrices and overrides survive, and bones keep their last
    // placement until the next matrix pass.
    if (count != boneCount || boneMatrices.size() != count) {
        boneMatrices.assign(count, Matrix());
        parentMatrices.assign(count, Matrix());
        overridePose.reset();
        hasOverrides = false;
    }
    boneCount = count;
    boneParent.fill(kNoBone);
    boneNextSibling.fill(kNoBone);
    boneFirstChild.fill(kNoBone);
    boneFlags.fill(0);
    bodyPart.fill(0);
    rootBones.clear();
    for (uint16_t b = 0; b < count; ++b) {
        referencePose[b] = b < basePose.size() ? basePose[b] : math3d::TransInfo{};
        const uint8_t parent = parents != nullptr ? parents[b] : kNoBone;
        // A parent outside the skeleton, or the bone itself, makes a root.
        if (parent >= count || parent == b) {
            rootBones.push_back(b);
            continue;
        }
        boneParent[b] = parent;
        // Each child is pushed on the front of its parent's list, so siblings come out in
        // descending order: if bones 1 and 2 both have parent 0, the list from bone 0 reads 2,
        // then 1.
        boneNextSibling[b] = boneFirstChild[parent];
        boneFirstChild[parent] = static_cast<uint8_t>(b);
    }
    boundingBoxStale = true;
    // Retargeting maps pair the files' skeletons with this one.
    for (size_t set = 1; set < animSets.size(); ++set) {
        BuildRetargetOffsets(set);
    }
    return true;
}

// Matches by hash alone and returns the first hit, or -1 for a null name, a skeleton without
// hashes or no match. The stored hashes must come from lowercased names, because the query is
// lowercased first.
int16_t SkeletalAnim::FindBone(const char* name) const {
    if (name == nullptr || boneNameHashes.empty()) {
        return -1;
    }
    // One byte more than strncpy may write, so a name of 32 characters or longer still ends in a
    // zero.
    char lower[33] = {};
    std::strncpy(lower, name, 32);
    common::StringToLower(lower);
    const uint32_t hash = common::HashString(lower);
    for (size_t b = 0; b < boneNameHashes.size() && b < BoneLimit(); ++b) {
        if (boneNameHashes[b] == hash) {
            return static_cast<int16_t>(b);
        }
    }
    return -1;
}

// Lists the nearest parent first and the root last, without the bone itself: with parents 5 to 2
// to 0, bone 5 gives 2, 0. The size test ends the walk if the parent table contains a cycle.
void SkeletalAnim::AncestorChain(uint16_t bone, std::vector<uint16_t>& out) const {
    out.clear();
    if (bone >= BoneLimit()) {
        return;
    }
    for (uint8_t up = boneParent[bone]; up < BoneLimit() && out.size() < BoneLimit(); up = boneParent[up]) {
        out.push_back(up);
    }
}

// Compares the full name with case, unlike FindBone, and marks the subtree of each bone that bears
// it. Marks add up over calls until SetSkeleton zeroes them; in split-body mode EvaluateChannel
// keeps the channel's own pose for marked bones.
void SkeletalAnim::MarkBonesUnder(const char* name) {
    if (name == nullptr) {
        return;
    }
    for (uint16_t b = 0; b < BoneLimit() && b < boneNames.size(); ++b) {
        if (boneNames[b] == name) {
            ForEachSubtreeBone(static_cast<uint8_t>(b), [&](uint8_t marked) { bodyPart[marked] = 1; });
        }
    }
}

void SkeletalAnim::SetBoneDisconnected(uint16_t bone, bool disconnected) {
    if (bone < BoneLimit()) {
        boneFlags[bone] = disconnected ? (boneFlags[bone] | kBoneSkipWhole) : (boneFlags[bone] & ~kBoneSkipWhole);
    }
}

// Bone 0 reports false whatever its flag, while UpdateBoneMatrices reads the flag directly and
// honours it for bone 0 too.
bool SkeletalAnim::IsBoneDisconnected(uint16_t bone) const {
    return bone >= 1 && bone < BoneLimit() && (boneFlags[bone] & kBoneSkipWhole) != 0;
}

void SkeletalAnim::SetBonePhysics(uint16_t bone, bool on) {
    if (bone < BoneLimit())
        physicsBones[bone] = on ? 1 : 0;
}

bool SkeletalAnim::IsBonePhysics(uint16_t bone) const { return bone < BoneLimit() && physicsBones[bone] != 0; }

bool SkeletalAnim::HasPhysicsBones() const {
    return std::any_of(physicsBones.begin(), physicsBones.begin() + BoneLimit(), [](uint8_t on) { return on != 0; });
}

// Changes this bone only; its children follow at the next matrix pass that reaches them. That pass
// also overwrites the value given here, unless the bone is one it skips, such as a physics bone.
void SkeletalAnim::SetBoneModelMatrix(uint16_t bone, const Matrix& matrix) {
    if (bone >= BoneLimit() || bone >= boneMatrices.size())
        return;
    boneMatrices[bone] = matrix;
    if (!followPose && bone < parentMatrices.size())
        parentMatrices[bone] = matrix;
    boundingBoxStale = true;
}

void SkeletalAnim::RenameSkeletonBone(uint16_t bone, const char* name) {
    if (bone >= boneNames.size() || name == nullptr) {
        return;
    }
    boneNames[bone] = std::string(name).substr(0, 31);
    for (GisData* data : animSets) {
        if (data != nullptr) {
            data->RenameBone(bone, name);
        }
    }
}

// Overrides win, then the pose ShowPose published, then the current channel's own. The result is
// null while none of them exists, and callers must check for that.
const AnimPose* SkeletalAnim::SkinPose() const {
    if (hasOverrides && overridePose != nullptr) {
        return overridePose.get();
    }
    return outputPose != nullptr ? outputPose : current.pose.get();
}

void SkeletalAnim::UpdateBoneMatrices(uint16_t fromBone) {
    const AnimPose* pose = SkinPose();
    const uint16_t limit = std::min<uint16_t>(BoneLimit(), static_cast<uint16_t>(boneMatrices.size()));
    if (pose == nullptr || fromBone >= limit) {
        return;
    }
    // Breadth first over a work list of at most the bone count.
    std::array<uint8_t, kMaxAnimBones> work{};
    size_t head = 0;
    size_t tail = 0;
    work[tail++] = static_cast<uint8_t>(fromBone);
    while (head < tail) {
        const uint8_t b = work[head++];
        const bool disconnected = (boneFlags[b] & kBoneSkipWhole) != 0;
        const bool filtered = model != nullptr && !model->AcceptsBone(b);
        // A skipped bone keeps the matrix it had, yet its children are still queued and composed
        // onto it, which is how bones below a physics bone follow it.
        if (sampled[b] == 0 && !disconnected && !filtered && physicsBones[b] == 0) {
            Matrix local = pose->bones[b].ToMatrix();
            const uint8_t parent = boneParent[b];
            if (parent >= limit) {
                // Mode 1 pins the root to its reference position and so drops the clip's travel.
                // Higher modes leave the travel in and record the step since the last pass: from
                // (1, 0, 0) to (3, 0, 0) gives a delta of (2, 0, 0).
                if (rootMotionMode == 1) {
                    local.SetTranslation(referencePose[b].position);
                } else if (rootMotionMode > 1) {
                    const Vector3 root = pose->bones[b].position;
                    if (!rootLast.IsZero()) {
                        rootDelta = root - rootLast;
                    }
                    rootLast = root;
                }
                boneMatrices[b] = local;
            } else {
                // Translation sits in the fourth row, so the local matrix goes on the left and the
                // parent's on the right.
                boneMatrices[b] = local * boneMatrices[parent];
            }
            if (!followPose) {
                parentMatrices[b] = boneMatrices[b];
            }
        }
        // Without followPose a disconnected bone cuts off its whole subtree, which stays where it
        // was.
        if (disconnected && !followPose) {
            continue;
        }
        // The bound on tail keeps a cyclic hierarchy from writing past the work array.
        for (uint8_t child = boneFirstChild[b]; child < limit && tail < limit; child = boneNextSibling[child]) {
            work[tail++] = child;
        }
    }
    boundingBoxStale = true;
}

void SkeletalAnim::RefreshMatrices() {
    if (!IsClipRooted(current)) {
        UpdateBoneMatrices(GetSet(current.setNumber)->GetClipRootBone(current.clipId));
    }
    for (const uint16_t root : rootBones) {
        UpdateBoneMatrices(root);
    }
    boundingBoxStale = true;
}

const SkeletalAnim::BoundingBox& SkeletalAnim::GetBoundingBox() {
    if (!boundingBoxStale) {
        return boundingBox;
    }
    boundingBoxStale = false;
    if (boneMatrices.empty()) {
        boundingBox = {};
        return boundingBox;
    }
    auto translation = [&](size_t b) {
        const Matrix& m = boneMatrices[b];
        return Vector3(m.m[3][0], m.m[3][1], m.m[3][2]);
    };
    // Bone 0 seeds the box even if its flag marks it disconnected. The box encloses bone origins,
    // not the mesh around them.
    Vector3 low = translation(0);
    Vector3 high = low;
    for (size_t b = 1; b < boneMatrices.size(); ++b) {
        if (IsBoneDisconnected(static_cast<uint16_t>(b))) {
            continue;
        }
        const Vector3 p = translation(b);
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], p[i]);
            high[i] = std::max(high[i], p[i]);
        }
    }
    boundingBox.centre = (low + high) * 0.5f;
    boundingBox.halfExtents = (high - low) * 0.5f;
    const float largest = std::max({boundingBox.halfExtents.x, boundingBox.halfExtents.y, boundingBox.halfExtents.z});
    for (int i = 0; i < 3; ++i) {
        // The same padding goes on each axis, so a flat skeleton still gets some depth: half
        // extents (1, 0.5, 0) become (1.1, 0.6, 0.1).
        boundingBox.halfExtents[i] += 0.1f * largest;
    }
    return boundingBox;
}

double SkeletalAnim::ArcCos(double x) {
    // Abramowitz and Stegun 4.4.46: acos(x) = sqrt(1 - x) (a0 + a1 x + ... + a7 x^7) on [0, 1];
    // |x| is limited to 1.
    static constexpr double kA[8] = {1.5707963050, -0.2145988016, 0.0889789874, -0.0501743046,
                                     0.0308918810, -0.0170881256, 0.0066700901, -0.0012624911};
    // The limit also keeps the square root below real when rounding pushes a quaternion's w
    // slightly past 1.
    const double w = std::min(std::fabs(x), 1.0);
    double polynomial = kA[7];
    for (int i = 6; i >= 0; --i) {
        polynomial = polynomial * w + kA[i];
    }
    const double arc = std::sqrt(1.0 - w) * polynomial;
    // Uses acos(-x) = pi - acos(x): for x = -0.5 the arc of 0.5 is about 1.047, and the result
    // about 2.094.
    return x < 0.0 ? std::numbers::pi - arc : arc;
}

// The axis is the raw vector part, with length sin(angle / 2), so callers must normalise it before
// use; an identity rotation gives a zero axis. For w = 0.5 the angle is about 2.094 radians, or
// 120 degrees.
void SkeletalAnim::QuatToAxisAngle(const Quaternion& q, Vector3& axis, float& angle) {
    axis = {q.x, q.y, q.z};
    angle = static_cast<float>(2.0 * ArcCos(q.w));
}

}  // namespace zubo::world
