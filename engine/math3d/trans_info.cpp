/*
 * Converts poses to and from matrices and transforms, interpolates them and adds or subtracts
 * them. The rotation's four words hold either three Euler angles or a quaternion, and the methods
 * ask IsEuler before reading them; order 0 goes with a quaternion. Conversions accept both forms,
 * while adding works on quaternions alone. The array form of LerpPerChannel repeats the single
 * form's arithmetic in passes over runs of poses, so a change to Blend, to Quaternion::Slerp or to
 * Normalize has to be carried into it as well.
 */
#include "engine/math3d/trans_info.h"

#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/math3d/euler_angles.h"
#include "engine/utils/log_front.h"

namespace zubo::math3d {
namespace {

// Scales within this of 1 are left out of the matrix.
constexpr float kUnitScaleTolerance = 0.001f;

// Angles move straight from one number to the other without wrapping: 10 to 350 at 0.5 gives 180.
// The fourth word is carried over from the start pose. Slerp does not renormalise its result, so
// the quaternion path does it here.
Quaternion Blend(const Quaternion& from, const Quaternion& to, float t, bool euler) {
    if (euler) {
        return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t, from.w};
    }
    Quaternion q = Quaternion::Slerp(from, to, t);
    q.Normalize();
    return q;
}

// An Euler pose's fourth word is not read.
bool SameRotation(const Quaternion& a, const Quaternion& b, bool euler) {
    return NearlyEqual(a.x, b.x) && NearlyEqual(a.y, b.y) && NearlyEqual(a.z, b.z) && (euler || NearlyEqual(a.w, b.w));
}

// The one place where the stored form is turned into a matrix, so ToMatrix and ToTransform agree
// on the rotation.
Matrix3 RotationOf(const TransInfo& pose) {
    Matrix3 r;
    if (pose.IsEuler()) {
        EulerToMatrix3(pose.rotation.x, pose.rotation.y, pose.rotation.z, r, pose.order);
    } else {
        QuaternionToMatrix3(pose.rotation, r);
    }
    return r;
}

}  // namespace

_Matrix4<float> TransInfo::ToMatrix() const {
    _Matrix4<float> m = RotationOf(*this).ToMatrix4();
    // One axis beyond the tolerance brings in all three factors; a scale of 1.0005 on every axis
    // is dropped.
    if (std::fabs(scale.x - 1.0f) > kUnitScaleTolerance || std::fabs(scale.y - 1.0f) > kUnitScaleTolerance ||
        std::fabs(scale.z - 1.0f) > kUnitScaleTolerance) {
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                m.m[row][column] *= scale[row];
            }
        }
    }
    m.SetTranslation(position);
    return m;
}

// Unlike ToMatrix, this passes the scale on exactly, even when it is close to 1.
void TransInfo::ToTransform(Transform& out) const {
    out.translation = position;
    out.scale = scale;
    out.SetRotation(RotationOf(*this));
}

// The order is read, not written: the pose keeps the form it had, and the matrix's rotation is
// converted to that form.
void TransInfo::FromMatrix(const _Matrix4<float>& m) {
    _Matrix4<float> r;
    m.Decompose(position, r, scale);
    if (IsEuler()) {
        MatrixToEuler(r, rotation.x, rotation.y, rotation.z, order);
        rotation.w = 0.0f;
    } else {
        rotation = Quaternion::FromRotationMatrix(r);
    }
}

void TransInfo::FromRelativeTransform(const Transform& a, const Transform& b) {
    Transform relative = b;
    relative.MakeRelative(a);
    position = relative.translation;
    scale = relative.scale;
    rotation = Quaternion::FromRotationMatrix(relative.rotation.ToMatrix4());
    // The rotation just stored is a quaternion, so an Euler order left from before would make its
    // words read as angles.
    order = 0;
}

// A channel that already matches is not recomputed and keeps its exact bits. Only this pose's form
// is asked for, and other's rotation words are read as the same kind.
void TransInfo::Lerp(const TransInfo& other, float t) {
    if (t == 0.0f || std::isnan(t)) {
        return;
    }
    if (!position.NearlyEquals(other.position)) {
        position = Vector3::Lerp(position, other.position, t);
    }
    if (!SameRotation(rotation, other.rotation, IsEuler())) {
        rotation = Blend(rotation, other.rotation, t, IsEuler());
    }
    if (!scale.NearlyEquals(other.scale)) {
        scale = Vector3::Lerp(scale, other.scale, t);
    }
}

void TransInfo::LerpPerChannel(const TransInfo& other, const float t[3]) {
    if (t[0] != 0.0f && !position.NearlyEquals(other.position)) {
        position = Vector3::Lerp(position, other.position, t[0]);
    }
    // The factors go position, rotation, scale. The rotation has no near-equality test, so a
    // nonzero factor blends, and for a quaternion renormalises, even between equal rotations.
    if (t[1] != 0.0f) {
        rotation = Blend(rotation, other.rotation, t[1], IsEuler());
    }
    if (t[2] != 0.0f && !scale.NearlyEquals(other.scale)) {
        scale = Vector3::Lerp(scale, other.scale, t[2]);
    }
}

// An entry of others is read again after further poses of its run have been written, so others[i]
// must not be a different entry of poses.
void TransInfo::LerpPerChannel(TransInfo* poses, const TransInfo* others, const float (*factors)[3], size_t count) {
    // Quaternion::Slerp taken apart: the arcs still to take are gathered, their cosines, angles and
    // sines filled a pass each, then blended and normalised as Blend does.
    constexpr size_t kRun = 64;
    // Offsets from the run's start, below 64. The arrays are packed: slot k of each belongs to
    // pose start + index[k].
    uint16_t index[kRun];
    float cosine[kRun];
    float sign[kRun];
    float angle[kRun];
    float sine[kRun];
    float cosineAlong[kRun];
    size_t start = 0;
    while (start < count) {
        // A count of 150 makes runs of 64, 64 and 22.
        const size_t end = count - start < kRun ? count : start + kRun;
        size_t arcs = 0;
        for (size_t i = start; i < end; ++i) {
            TransInfo& pose = poses[i];
            const TransInfo& other = others[i];
            const float* t = factors[i];
            if (t[0] != 0.0f && !pose.position.NearlyEquals(other.position)) {
                pose.position = Vector3::Lerp(pose.position, other.position, t[0]);
            }
            if (t[2] != 0.0f && !pose.scale.NearlyEquals(other.scale)) {
                pose.scale = Vector3::Lerp(pose.scale, other.scale, t[2]);
            }
            if (t[1] == 0.0f) {
                continue;
            }
            if (pose.IsEuler()) {
                pose.rotation = Blend(pose.rotation, other.rotation, t[1], true);
                continue;
            }
            // q and -q are the same rotation, so a negative cosine is flipped to take the shorter
            // arc: -0.8 becomes 0.8 with sign -1, and the sign goes into other's weight later.
            float c = pose.rotation.Dot(other.rotation);
            const float s = c < 0.0f ? -1.0f : 1.0f;
            c *= s;
            // The threshold has to equal the one in Slerp for both forms to choose the same path.
            // It also keeps 1 - c * c above 0 for the divisions further down.
            if (c < 0.99999f) {
                index[arcs] = static_cast<uint16_t>(i - start);
                cosine[arcs] = c;
                sign[arcs] = s;
                ++arcs;
                continue;
            }
            // Nearly parallel ends take the linear weights and are finished at once, without a
            // slot in the arrays.
            const float u = t[1];
            Quaternion q = pose.rotation * (1.0f - u) + other.rotation * (u * s);
            q.Normalize();
            pose.rotation = q;
        }
        for (size_t k = 0; k < arcs; ++k) {
            angle[k] = std::acos(cosine[k]);
        }
        for (size_t k = 0; k < arcs; ++k) {
            // The factor is found through the index, because slots are packed: if poses 0, 3 and 5
            // of the run need arcs, slot 1 uses the factor of pose 3.
            const float along = factors[start + index[k]][1] * angle[k];
            sine[k] = std::sin(along);
            cosineAlong[k] = std::cos(along);
        }
        size_t k = 0;
#if defined(__SSE2__)
        // Four arcs a step, the quaternions turned into columns; a float square root is the double
        // one Normalize rounds, so the results are the same.
        for (; k + 4 <= arcs; k += 4) {
            const __m128 c = _mm_loadu_ps(cosine + k);
            const __m128 s = _mm_sqrt_ps(_mm_sub_ps(_mm_set1_ps(1.0f), _mm_mul_ps(c, c)));
            const __m128 k1 = _mm_div_ps(_mm_loadu_ps(sine + k), s);
            const __m128 k0 = _mm_sub_ps(_mm_loadu_ps(cosineAlong + k), _mm_mul_ps(c, k1));
            // Folding the sign into the second weight turns other's quaternion to the near side
            // without touching its loaded values.
            const __m128 kb = _mm_mul_ps(k1, _mm_loadu_ps(sign + k));
            TransInfo* p[4];
            __m128 a[4];
            __m128 b[4];
            for (int lane = 0; lane < 4; ++lane) {
                p[lane] = &poses[start + index[k + lane]];
                // Loads four floats starting at x, so x, y, z and w must stay adjacent and in this
                // order.
                a[lane] = _mm_loadu_ps(&p[lane]->rotation.x);
                b[lane] = _mm_loadu_ps(&others[start + index[k + lane]].rotation.x);
            }
            // Afterwards a[0] holds the four x values, a[1] the four y values, and so on, so one
            // weight vector serves four poses.
            _MM_TRANSPOSE4_PS(a[0], a[1], a[2], a[3]);
            _MM_TRANSPOSE4_PS(b[0], b[1], b[2], b[3]);
            __m128 q[4];
            for (int axis = 0; axis < 4; ++axis) {
                q[axis] = _mm_add_ps(_mm_mul_ps(a[axis], k0), _mm_mul_ps(b[axis], kb));
            }
            // Added in the order of Quaternion::Dot, x to w; another grouping could round
            // differently from the scalar loop.
            const __m128 dot = _mm_add_ps(
                _mm_add_ps(_mm_add_ps(_mm_mul_ps(q[0], q[0]), _mm_mul_ps(q[1], q[1])), _mm_mul_ps(q[2], q[2])),
                _mm_mul_ps(q[3], q[3]));
            const __m128 length = _mm_sqrt_ps(dot);
            // Normalize leaves a zero quaternion as it is; the mask does the same by discarding
            // the lanes where the division was by 0.
            const __m128 nonzero = _mm_cmpneq_ps(length, _mm_setzero_ps());
            for (int axis = 0; axis < 4; ++axis) {
                const __m128 divided = _mm_div_ps(q[axis], length);
                q[axis] = _mm_or_ps(_mm_and_ps(nonzero, divided), _mm_andnot_ps(nonzero, q[axis]));
            }
            // Back to one quaternion per register before storing.
            _MM_TRANSPOSE4_PS(q[0], q[1], q[2], q[3]);
            for (int lane = 0; lane < 4; ++lane) {
                _mm_storeu_ps(&p[lane]->rotation.x, q[lane]);
            }
        }
#endif
        // Takes the up to three arcs left by the steps of four, or all of them without SSE2. At a
        // cosine of 0 and a factor of 0.5 the angle along is 45 degrees and s is 1, so both
        // weights are about 0.707.
        for (; k < arcs; ++k) {
            const float c = cosine[k];
            const float s = std::sqrt(1.0f - c * c);
            const float k1 = sine[k] / s;
            const float k0 = cosineAlong[k] - c * k1;
            TransInfo& pose = poses[start + index[k]];
            Quaternion q = pose.rotation * k0 + others[start + index[k]].rotation * (k1 * sign[k]);
            q.Normalize();
            pose.rotation = q;
        }
        start = end;
    }
}

void TransInfo::AddSigned(const TransInfo& other, int32_t sign) {
    if (IsEuler() || other.IsEuler()) {
        return;
    }
    if (sign == 1) {
        position = position + other.position;
        scale = scale + other.scale;
        // Other's turn is applied after the pose's own, the reverse of PRS::Combine. Sign -1
        // multiplies by the conjugate on the same side, and so undoes sign 1 for unit quaternions.
        rotation = other.rotation * rotation;
    } else if (sign == -1) {
        position = position - other.position;
        scale = scale - other.scale;
        rotation = other.rotation.Conjugate() * rotation;
    }
}

// The result is what AddSigned with sign 1 needs to lead from one pose to the other: to *
// conj(from) * from gives to for a unit quaternion, and scales 1 and 3 give 2. If to holds angles,
// out is left untouched.
void TransInfo::Difference(const TransInfo& from, const TransInfo& to, TransInfo& out) {
    if (to.IsEuler()) {
        return;
    }
    out.position = to.position - from.position;
    out.scale = to.scale - from.scale;
    out.rotation = to.rotation * from.rotation.Conjugate();
    out.order = 0;
}

bool TransInfoAdd(TransInfo& pose, const TransInfo& other, float weight, bool postMultiply) {
    // Tested before the first write, so a refused call leaves the pose as it was.
    if (pose.IsEuler() || other.IsEuler()) {
        common::LogWarning("TransInfo uses euler angles and function 'TransInfoAdd' does not support this now.");
        return false;
    }
    pose.position = pose.position + other.position * weight;
    pose.scale = pose.scale + other.scale * weight;
    Quaternion q = other.rotation;
    // A negative weight becomes a positive one on the inverse rotation, so Slerp starts from the
    // identity with a factor of at least 0.
    if (weight < 0.0f) {
        q = q.Conjugate();
        q.Normalize();
        weight = -weight;
    }
    const Quaternion turn = Quaternion::Slerp(Quaternion(), q, weight);
    // The right-hand factor acts first: with postMultiply the weighted turn comes before the
    // pose's own rotation, otherwise after it.
    pose.rotation = postMultiply ? pose.rotation * turn : turn * pose.rotation;
    return true;
}

}  // namespace zubo::math3d
