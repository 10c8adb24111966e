/*
 * Reads bone transforms from the animator's current pose or from a sampled clip frame, and writes
 * look-at, aiming and two-bone IK turns back as bone-local transforms. Reads go through
 * BoneModelMatrix, which picks the source; writes go through WriteModelPlacement, which makes a
 * model-space placement relative to the parent. Matrices compose child first: local * parentModel
 * gives the model matrix. While an IK solve works on a clip, frameBoneCache lets the changed bones
 * replace the sampled ones, and the solve empties it afterwards.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math3d/trans_info.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/anim/animator.h"
#include "engine/world/anim/i_anim_clip_set.h"
#include "engine/world/anim/i_anim_model_host.h"
#include "engine/world/anim/skeletal_anim.h"

namespace zubo::world {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// The turn from a to b: the normalised cross product and the arc cosine of the normalised dot
// product; (0, 1, 0) and 0 without a usable cross product.
void RotationBetween(const Vector3& a, const Vector3& b, Vector3& axis, float& angle) {
    axis = {0.0f, 1.0f, 0.0f};
    angle = 0.0f;
    const Vector3 cross = a.Cross(b);
    const float length = cross.Length();
    if (!(length > 1e-12f) || a.Length() <= 0.0f || b.Length() <= 0.0f) {
        return;
    }
    axis = cross * (1.0f / length);
    const float cosine = a.Normalized().Dot(b.Normalized());
    // Rounding can push the cosine just past 1, where acos gives NaN, so both ends are handled
    // apart: 1.0000001 becomes 0.
    angle = cosine <= -1.0f ? kPi : (cosine >= 1.0f ? 0.0f : std::acos(cosine));
}

Quaternion AxisAngle(const Vector3& axis, float angle) {
    Quaternion q;
    q.SetAxisAngle(axis, angle);
    return q;
}

void Split(const Matrix& m, Vector3& position, Quaternion& rotation, Vector3& scale) {
    Matrix basis;
    m.Decompose(position, basis, scale);
    rotation = Quaternion::FromRotationMatrix(basis);
}

Matrix Compose(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    math3d::TransInfo record;
    record.position = position;
    record.rotation = rotation;
    record.scale = scale;
    return record.ToMatrix();
}

Matrix Inverted(Matrix m) {
    m.Inverse();
    return m;
}

}  // namespace

Matrix AnimationComponent::ModelMatrix(uint16_t bone) const {
    return bone < animator->boneMatrices.size() ? animator->boneMatrices[bone] : Matrix::Identity();
}

bool AnimationComponent::GetBoneMatrix(uint16_t bone, Matrix& out, int32_t space, float time) {
    if (bone >= animator->BoneLimit()) {
        return false;
    }
    Matrix model;
    if (!BoneModelMatrix(bone, kNone, time, model)) {
        return false;
    }
    if (space == kSpaceLocal || !host.HasSpaceNode()) {
        out = model;
    } else if (space == kSpaceWorld) {
        out = model * host.GetNodeWorldMatrix();
    } else {
        // A bone's model matrix is local * parentModel, so multiplying by the parent's inverse
        // leaves the local part. A bone without a valid parent is combined with the node's local
        // matrix instead.
        const uint8_t parent = animator->boneParent[bone];
        Matrix parentModel;
        if (parent >= animator->BoneLimit()) {
            out = model * host.GetNodeLocalMatrix();
        } else if (BoneModelMatrix(parent, kNone, time, parentModel)) {
            out = model * Inverted(parentModel);
        } else {
            return false;
        }
    }
    return true;
}

bool AnimationComponent::FrameLocalMatrix(uint16_t bone, uint16_t animation, float frame, Matrix& out) {
    // The cache is keyed by bone alone, so an entry answers for whatever animation and frame is
    // asked. That holds only while one solve works on one clip frame, which is why SolveTwoBone
    // clears it.
    const auto cached = frameBoneCache.find(bone);
    if (cached != frameBoneCache.end()) {
        out = cached->second;
        return true;
    }
    uint16_t set = 0;
    uint16_t clip = 0;
    IAnimClipSet* clips = animator->SplitClipId(animation, set, clip) ? animator->GetSet(set) : nullptr;
    // The bone check comes before the narrowing cast to uint8_t, where 300 would turn into 44.
    if (clips == nullptr || !clips->IsClipLoaded(clip) || bone >= kMaxAnimBones) {
        return false;
    }
    const uint16_t track = clips->GetTrackIndex(clip, static_cast<uint8_t>(bone));
    if (track == kNoTrack) {
        return false;
    }
    float fraction = 0.0f;
    const uint16_t key = clips->FindKey(clip, frame, 0, &fraction);
    math3d::TransInfo record;
    if (!clips->SampleTrack(clip, track, key, fraction, 0, record)) {
        return false;
    }
    out = record.ToMatrix();
    return true;
}

// Walks up the parents, multiplying as local * parent * grandparent. One ancestor without a track
// fails the whole query. Callers check bone against BoneLimit first, since it indexes boneParent
// here.
bool AnimationComponent::FrameModelMatrix(uint16_t bone, uint16_t animation, float frame, Matrix& out) {
    if (!FrameLocalMatrix(bone, animation, frame, out)) {
        return false;
    }
    const uint16_t limit = animator->BoneLimit();
    uint16_t steps = 0;
    for (uint8_t parent = animator->boneParent[bone]; parent < limit && steps < limit;
         parent = animator->boneParent[parent], ++steps) {
        Matrix local;
        if (!FrameLocalMatrix(parent, animation, frame, local)) {
            return false;
        }
        out = out * local;
    }
    return true;
}

bool AnimationComponent::BoneModelMatrix(uint16_t bone, uint16_t animation, float frame, Matrix& out) {
    if (bone >= animator->BoneLimit()) {
        return false;
    }
    // kNone with a negative frame means the pose the animator holds now; kNone with frame 0 or
    // later means the current animation sampled at that frame.
    if (animation == kNone) {
        if (frame < 0.0f) {
            out = ModelMatrix(bone);
            return true;
        }
        animation = GetCurrentAnimation();
    }
    return FrameModelMatrix(bone, animation, frame, out);
}

bool AnimationComponent::GetBoneMatrixAtFrame(uint16_t bone, uint16_t animation, float frame, Matrix& out) {
    if (!BoneModelMatrix(bone, animation, frame, out)) {
        return false;
    }
    if (host.HasSpaceNode()) {
        out = out * host.GetNodeWorldMatrix();
    }
    return true;
}

bool AnimationComponent::GetBoneRecordAtFrame(uint16_t bone, uint16_t animation, float frame, Matrix& out,
                                              bool parentSpace) {
    if (bone >= animator->BoneLimit()) {
        return false;
    }
    return parentSpace ? FrameLocalMatrix(bone, animation, frame, out) : FrameModelMatrix(bone, animation, frame, out);
}

bool AnimationComponent::GetBonePositionAtFrame(uint16_t bone, uint16_t animation, float frame, Vector3& out) {
    Matrix m;
    if (!GetBoneMatrixAtFrame(bone, animation, frame, m)) {
        return false;
    }
    out = m.GetTranslation();
    return true;
}

// Stores a model-space placement relative to the parent, whose matrix is read from the same
// animation and frame. Without a usable parent it is stored unchanged. Callers must have checked
// bone against BoneLimit.
void AnimationComponent::WriteModelPlacement(uint16_t bone, const Vector3& position, const Quaternion& rotation,
                                             const Vector3& scale, float weight, uint16_t animation, float frame) {
    Matrix local = Compose(position, rotation, scale);
    const uint8_t parent = animator->boneParent[bone];
    Matrix parentModel;
    if (parent < animator->BoneLimit() && BoneModelMatrix(parent, animation, frame, parentModel)) {
        local = local * Inverted(parentModel);
    }
    Vector3 p;
    Quaternion q;
    Vector3 s;
    Split(local, p, q, s);
    animator->SetBonePRS(bone, weight, &p, &q, &s);
    // For a clip pose the new local matrix also goes into the cache, so a later FrameModelMatrix
    // on this bone or its descendants builds on the change rather than on the clip's own keys.
    if (animation != kNone) {
        frameBoneCache[bone] = local;
    }
}

// Only stores the request; RunLookAt computes the turn. A null target or a bone of 256 or more
// leaves the earlier request in place.
void AnimationComponent::SetLookAt(uint16_t bone, const Vector3* target, float maxStep, float threshold,
                                   bool immediate) {
    if (bone >= 256 || target == nullptr) {
        return;
    }
    lookAtBone = bone;
    lookAtTarget = *target;
    lookAtMaxStep = maxStep;
    lookAtThreshold = threshold;
    lookAtImmediate = immediate;
    lookAtPending = true;
}

void AnimationComponent::SetLookAtReset(bool smooth, float blendStart, float blendStep) {
    lookAtSmooth = smooth;
    lookAtBlendStart = blendStart;
    lookAtBlendStep = blendStep;
}

void AnimationComponent::ResetLookAt() {
    lookAtReached = false;
    // All zeros is no valid rotation and so marks that there is no last one; RunLookAt then starts
    // from the posed rotation.
    lookAtLastRotation = {0.0f, 0.0f, 0.0f, 0.0f};
    lookAtBlending = false;
}

void AnimationComponent::RunLookAt() {
    const uint16_t bone = lookAtBone;
    if (bone >= animator->BoneLimit() || animator->boneParent[bone] >= animator->BoneLimit() ||
        !animator->current.HasClip()) {
        return;
    }
    // The stored target is in world space when the host has a space node; the pose is in model
    // space, so the target is brought there before any angle is measured.
    const Vector3 target =
        host.HasSpaceNode() ? lookAtTarget.TransformAffine(Inverted(host.GetNodeWorldMatrix())) : lookAtTarget;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Split(ModelMatrix(bone), position, rotation, scale);
    Vector3 axis{0.0f, 1.0f, 0.0f};
    float angle = 0.0f;
    if (!lookAtImmediate) {
        RotationBetween(rotation.GetForward(), target - position, axis, angle);
    }
    Quaternion wanted = rotation;
    bool blend = false;
    // At or past the threshold, or when immediate, the bone heads back to its posed rotation.
    // Tracking then resumes only once the angle falls below the threshold minus kLookAtHysteresis,
    // so a target near the limit does not make the bone flip between the two.
    if (lookAtImmediate || angle >= lookAtThreshold) {
        lookAtReached = true;
        blend = true;
    } else if (!(lookAtReached && angle >= lookAtThreshold - kLookAtHysteresis)) {
        // One run aims at most lookAtMaxStep away from the posed rotation: with angle 0.8 and a
        // step of 0.5, wanted lies 0.5 toward the target.
        wanted = AxisAngle(axis, std::min(angle, lookAtMaxStep)) * rotation;
        lookAtReached = false;
        blend = true;
    }
    if (blend && lookAtSmooth && !lookAtBlending) {
        lookAtBlending = true;
        lookAtBlend = lookAtBlendStart;
    }
    const Quaternion& last = lookAtLastRotation;
    if (std::fabs(last.x) <= 0.0001f && std::fabs(last.y) <= 0.0001f && std::fabs(last.z) <= 0.0001f &&
        std::fabs(last.w) <= 0.0001f) {
        lookAtLastRotation = rotation;
    }
    Quaternion result;
    if (lookAtSmooth && lookAtBlending) {
        // The factor is used before it is raised: a start of 0.2 and a step of 0.1 give 0.2, then
        // 0.3, provided kLookAtBlendFloor is no higher.
        result = Quaternion::Slerp(lookAtLastRotation, wanted, lookAtBlend);
        lookAtBlend = std::clamp(lookAtBlend + lookAtBlendStep, kLookAtBlendFloor, 1.0f);
    } else {
        result = Quaternion::Slerp(lookAtLastRotation, wanted, kLookAtBlendFloor);
    }
    lookAtLastRotation = result;
    // Both math settings use the engine's own inverse and product.
    WriteModelPlacement(bone, position, result, scale, kReplace, kNone, -1.0f);
}

// Turns the parent of bone, not bone itself, so that the line from the parent to bone points at
// target, which is in model space.
bool AnimationComponent::Aim(uint16_t bone, uint16_t animation, float frame, const Vector3& target, bool limit,
                             float minAngle, float maxAngle, float weight) {
    const uint16_t count = animator->BoneLimit();
    if (bone >= count) {
        return false;
    }
    const uint8_t q = animator->boneParent[bone];
    if (q >= count) {
        return false;
    }
    Matrix boneModel;
    Matrix parentModel;
    if (!BoneModelMatrix(bone, animation, frame, boneModel) || !BoneModelMatrix(q, animation, frame, parentModel)) {
        return false;
    }
    const Vector3 origin = parentModel.GetTranslation();
    const Vector3 p = boneModel.GetTranslation() - origin;
    Vector3 axis;
    float angle = 0.0f;
    RotationBetween(p, target - origin, axis, angle);
    const uint8_t grand = animator->boneParent[q];
    if (limit && grand < count) {
        Matrix grandModel;
        if (!BoneModelMatrix(grand, animation, frame, grandModel)) {
            return false;
        }
        Vector3 referenceAxis;
        float reference = 0.0f;
        RotationBetween(p, grandModel.GetTranslation() - origin, referenceAxis, reference);
        if (referenceAxis.Dot(axis) < 0.0f) {
            reference = -reference;
        }
        if (reference < 0.0f && maxAngle < reference + angle) {
            angle = maxAngle - reference;
        } else if (reference >= 0.0f && reference - angle < minAngle) {
            // Here the turn closes the angle toward the grandparent and stops at minAngle: with
            // reference 1.0, angle 0.9 and minAngle 0.3, only 0.1 would be left, so the turn is
            // cut to 0.7.
            angle = reference - minAngle;
        }
    }
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    Split(parentModel, position, rotation, scale);
    WriteModelPlacement(q, position, AxisAngle(axis, angle) * rotation, scale, weight, animation, frame);
    return true;
}

bool AnimationComponent::FootPlacement(uint16_t bone, const Vector3& target, bool limit, float minAngle,
                                       float maxAngle) {
    const Vector3 model = host.HasSpaceNode() ? target.TransformAffine(Inverted(host.GetNodeWorldMatrix())) : target;
    return Aim(bone, kNone, -1.0f, model, limit, minAngle, maxAngle, kReplace);
}

bool AnimationComponent::TwoBoneIK(uint16_t bone, const Vector3& targetWorld, float weight) {
    const Vector3 t =
        host.HasSpaceNode() ? targetWorld.TransformAffine(Inverted(host.GetNodeWorldMatrix())) : targetWorld;
    return SolveTwoBone(bone, kNone, -1.0f, t, weight);
}

// Runs the real solve on the animator, copies the three resulting transforms to out in the order
// upper, middle, end, then puts the earlier ones back.
bool AnimationComponent::QueryTwoBoneIK(uint16_t bone, uint16_t animation, float time, const Vector3& targetWorld,
                                        math3d::TransInfo out[3]) {
    const uint16_t count = animator->BoneLimit();
    const uint8_t m = bone < count ? animator->boneParent[bone] : kNoBone;
    const uint8_t u = m < count ? animator->boneParent[m] : kNoBone;
    if (u >= count) {
        return false;
    }
    const uint16_t chain[3] = {u, m, bone};
    math3d::TransInfo before[3];
    for (int i = 0; i < 3; ++i) {
        animator->GetBonePRS(chain[i], &before[i].position, &before[i].rotation, &before[i].scale);
    }
    const Vector3 t =
        host.HasSpaceNode() ? targetWorld.TransformAffine(Inverted(host.GetNodeWorldMatrix())) : targetWorld;
    if (!SolveTwoBone(bone, animation, time, t, kReplace)) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        animator->GetBonePRS(chain[i], &out[i].position, &out[i].rotation, &out[i].scale);
    }
    // Two bones suffice: the solver writes the upper bone directly and the middle one through Aim,
    // and does not write the end bone.
    for (int i = 0; i < 2; ++i) {
        animator->SetBonePRS(chain[i], kReplace, &before[i].position, &before[i].rotation, &before[i].scale);
    }
    return true;
}

// Turns the upper bone by an angle based on the law of cosines, then has Aim turn the middle bone
// so that the end points toward t, which is in model space.
bool AnimationComponent::SolveTwoBone(uint16_t bone, uint16_t animation, float frame, const Vector3& t, float weight) {
    const uint16_t count = animator->BoneLimit();
    if (bone >= count) {
        return false;
    }
    const uint8_t m = animator->boneParent[bone];
    const uint8_t u = m < count ? animator->boneParent[m] : kNoBone;
    const uint8_t p = u < count ? animator->boneParent[u] : kNoBone;
    Matrix endModel;
    Matrix midModel;
    Matrix upperModel;
    if (m >= count || u >= count || p >= count || !BoneModelMatrix(bone, animation, frame, endModel) ||
        !BoneModelMatrix(m, animation, frame, midModel) || !BoneModelMatrix(u, animation, frame, upperModel)) {
        return false;
    }
    const Vector3 e = endModel.GetTranslation();
    const Vector3 mid = midModel.GetTranslation();
    Vector3 upper;
    Quaternion rotation;
    Vector3 scale;
    Split(upperModel, upper, rotation, scale);
    const float a = (mid - upper).Length();
    const float b = (e - mid).Length();
    const float c = (t - upper).Length();
    if (a <= 0.0f || b <= 0.0f || c <= 0.0f) {
        return false;
    }
    float bend = 0.0f;
    // Outside this range the two segments cannot form a triangle with the target, and bend stays
    // 0. Otherwise it is the angle at the upper joint: a = 3, b = 4, c = 5 gives (25 + 9 - 16) /
    // 30 = 0.6, about 0.927 radians.
    if (!(a + b <= c || c <= std::fabs(a - b))) {
        bend = std::acos(std::clamp((c * c + a * a - b * b) / (2.0f * a * c), -1.0f, 1.0f));
    }
    Vector3 axis1;
    Vector3 axis2;
    float alpha1 = 0.0f;
    float alpha2 = 0.0f;
    RotationBetween(mid - upper, t - upper, axis1, alpha1);
    // Only the axis of this second turn is used, to tell whether end and target lie on the same
    // side of the upper segment. With bend 0.9 and alpha1 0.2, r is 0.7 on the same side and 1.1
    // otherwise.
    RotationBetween(mid - upper, e - upper, axis2, alpha2);
    float r = axis1.Dot(axis2) >= 0.0f ? bend - alpha1 : alpha1 + bend;
    Vector3 axis = rotation.GetForward().Cross(t - upper);
    if (axis.Length() > 1e-12f) {
        axis.Normalize();
    } else {
        axis = {0.0f, 1.0f, 0.0f};
    }
    if (r < 0.0f) {
        r *= 0.3f;
    }
    WriteModelPlacement(u, upper, AxisAngle(axis, -r) * rotation, scale, weight, animation, frame);
    const bool aimed = Aim(bone, animation, frame, t, false, 0.0f, 0.0f, weight);
    // Cleared only after Aim, which still needs the turned upper bone; left in place, the entries
    // would answer later samples of other frames.
    frameBoneCache.clear();
    return aimed;
}

// Parts 1 to 4 are found by a word in the mesh name, first match from mesh 1 up: part 3 looks for
// "body" and gives index 3 if no name has it. Other numbers serve as the index themselves, with
// negatives raised to 0.
size_t AnimationComponent::FindBodyPartMesh(int32_t part) {
    static constexpr const char* kWords[] = {"face", "hair", "body", "weapon"};
    if (part < 1 || part > 4) {
        return static_cast<size_t>(std::max(part, 0));
    }
    for (size_t i = 1; i < host.GetMeshCount(); ++i) {
        IAnimSkinnedMesh* mesh = host.GetMesh(i);
        const char* name = mesh != nullptr ? mesh->GetName() : nullptr;
        if (name != nullptr && std::strstr(name, kWords[part - 1]) != nullptr) {
            return i;
        }
    }
    return static_cast<size_t>(part);
}

void AnimationComponent::EnableSimpleTwist(bool on) { animator->EnableSimpleTwist(on); }

void AnimationComponent::SetTwistBone(const char* rootName, const char* endName) {
    animator->SetTwistBone(rootName, endName);
}

void AnimationComponent::SetTwistDirection(const Vector3& direction) { animator->SetTwistDirection(direction); }

void AnimationComponent::SetTwistAngles(const Vector3& angles) { animator->SetTwistAngles(angles); }

void AnimationComponent::SetTwistHalfLife(float seconds) { animator->twist.halfLife = seconds; }

}  // namespace zubo::world
