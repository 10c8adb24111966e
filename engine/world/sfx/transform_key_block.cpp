/*
 * Stores a track's position, rotation and scale keys, where a channel is either keyed, with one
 * value per key, or constant, with a single value. Rotations are quaternions or, when
 * rotationOrder is non-zero, three angles. Read decodes a binary block, ReadXml takes the text
 * form, and Allocate shapes an empty block like another one. The key getters and setters hide
 * whether a channel is held in floats or half floats, and Evaluate blends neighbouring keys
 * through those getters. RemoveOffset and ExtractRootMotion rewrite the stored keys in place, so
 * they first check that the buffer sizes agree with the flags.
 */
#include "engine/world/sfx/transform_key_block.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/math3d/euler_angles.h"
#include "engine/utils/byte_cursor.h"
#include "engine/utils/float_to_half.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/log_front.h"
#include "engine/world/model/xml_floats.h"
#include "engine/world/sfx/packed_quaternion.h"

namespace zubo::world {

namespace {

// The four bytes that open a binary block, in stream order. A non-zero channel flag means one
// value per key, zero a single value. asThree is more than a flag: a non-zero value says rotations
// are three angles and is kept as their rotation order.
struct Flags {
    uint8_t position = 0;
    uint8_t rotation = 0;
    uint8_t scale = 0;
    uint8_t asThree = 0;
};

bool ReadFlags(common::ByteCursor& cursor, Flags& flags) {
    uint8_t bytes[4];
    if (!cursor.ReadBytes(bytes, 4)) {
        return false;
    }
    flags = {bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

// Bytes one stored rotation takes. Angles look at the half bit alone; for quaternions kPacked32
// wins over kPacked48, which wins over kHalfRotation. Read tests the bits in the same order, and
// the two must stay in step or the scales would be read from the wrong place.
size_t RotationStride(uint8_t asThree, uint8_t compression) {
    if (asThree) {
        return (compression & TransformKeyBlock::kHalfRotation) ? 6 : 12;
    }
    if (compression & TransformKeyBlock::kPacked32) {
        return 4;
    }
    if (compression & TransformKeyBlock::kPacked48) {
        return 6;
    }
    return (compression & TransformKeyBlock::kHalfRotation) ? 8 : 16;
}

size_t ScaleStride(uint8_t compression) { return (compression & TransformKeyBlock::kHalfScale) ? 6 : 12; }

// Size of the data behind the four flag bytes. A constant channel still takes one value: with 10
// keys, keyed positions and an uncompressed constant quaternion and scale, it is 120 + 16 + 12 =
// 148 bytes.
uint64_t BlockBytes(const Flags& flags, uint16_t keys, uint8_t compression) {
    const uint64_t n = keys;
    return (flags.position ? n : 1) * 12 + (flags.rotation ? n : 1) * RotationStride(flags.asThree, compression) +
           (flags.scale ? n : 1) * ScaleStride(compression);
}

// Joins the bytes low first, so the result depends neither on the machine's byte order nor on the
// alignment of p.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// The bits are copied with memcpy because reading an integer through a float pointer would break
// the aliasing rules.
float F32(const uint8_t* p) {
    const uint32_t bits = common::LoadU32LE(p);
    float value;
    static_assert(sizeof value == sizeof bits);
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void ReadFloats(const uint8_t* bytes, size_t count, std::vector<float>& out) {
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        out[i] = F32(bytes + 4 * i);
    }
}

void ReadHalves(const uint8_t* bytes, size_t count, std::vector<uint16_t>& out) {
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        out[i] = U16(bytes + 2 * i);
    }
}

void PutQuaternion(float* out, const Quaternion& q) {
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}

// The decoded value narrowed, with its largest component worked out again from the narrowed
// three so that the stored quaternion stays of unit length at half precision.
void PutHalfQuaternion(uint16_t* out, const Quaternion& q) {
    int largest = 0;
    for (int i = 1; i < 4; ++i) {
        if (std::fabs(q[i]) > std::fabs(q[largest])) {
            largest = i;
        }
    }
    // Sums the squares of the three smaller components as they read back after narrowing, not as
    // they came in, so the largest one makes up for their rounding.
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        out[i] = FloatToHalf(q[i]);
        if (i != largest) {
            const double narrowed = HalfToFloat(out[i]);
            sum += narrowed * narrowed;
        }
    }
    // Narrowed components of 0.5, 0.5 and 0.5 sum to 0.75 and leave sqrt(0.25) = 0.5 for the
    // largest. An input longer than unit length can push the sum past one, and the clamp then
    // keeps the root from being taken of a negative number.
    const float rest = static_cast<float>(std::sqrt(sum < 1.0 ? 1.0 - sum : 0.0));
    // The root has lost the sign, so it is taken from the decoded component; a flipped sign here
    // would be a different rotation.
    out[largest] = FloatToHalf(q[largest] < 0.0f ? -rest : rest);
}

// Fractions this close to a key count as on it.
constexpr float kAtKey = 0.0001f;
constexpr float kAtNextKey = 0.9999f;
constexpr float kStepAt = 0.5f;
// Catmull-Rom needs more keys than this; fewer blend linearly.
constexpr uint16_t kCurveKeyMinimum = 5;

// Whether a rotation channel of this form is held as half floats.
bool HeldAsHalves(uint8_t compression, uint8_t animated) {
    // Applies to quaternions; Read keeps angles in floats whatever the bits say. The order of
    // tests mirrors Read, where a packed 48-bit channel becomes halves when keyed but floats when
    // constant. ExtractRootMotion relies on this to pick the pivot's buffer.
    if (compression & TransformKeyBlock::kPacked32) {
        return false;
    }
    if (compression & TransformKeyBlock::kPacked48) {
        return animated != 0;
    }
    return (compression & TransformKeyBlock::kHalfRotation) != 0;
}

// One evaluation position over a keyed channel of triples (positions, angles, scales).
struct KeyRun {
    uint16_t key;
    uint16_t count;
    float fraction;
    bool loop;
    uint32_t mode;

    // get maps a key index to its triple. With curve false, as Evaluate passes for scales, kCurve
    // mode falls back to the linear blend.
    template <typename Get>
    Vector3 Triple(const Get& get, bool curve) const {
        const Vector3 p1 = get(key);
        // The last key has no successor to fetch, so its value holds for whatever fraction is
        // given, looping or not.
        if (key + 1 >= count || fraction < kAtKey) {
            return p1;
        }
        const Vector3 p2 = get(static_cast<uint16_t>(key + 1));
        // Returning here keeps a stretch between equal keys flat; the curve below could bulge
        // between them, since its tangents also depend on the outer neighbours.
        if (p2.NearlyEquals(p1)) {
            return p1;
        }
        if (fraction > kAtNextKey) {
            return p2;
        }
        if (mode == TransformKeyBlock::kStep) {
            return fraction <= kStepAt ? p1 : p2;
        }
        if (mode != TransformKeyBlock::kCurve || !curve || count < kCurveKeyMinimum) {
            return p1 + (p2 - p1) * fraction;
        }
        const uint16_t last = static_cast<uint16_t>(count - 1);
        // At the ends the missing outer neighbour wraps around when looping and otherwise repeats
        // the end key. With 6 keys, key 0 takes key 5 or key 0 as the one before, and key 4 takes
        // key 0 or key 5 as the one after.
        const uint16_t before = key > 0 ? static_cast<uint16_t>(key - 1) : (loop ? last : 0);
        const uint16_t after = key + 2 <= last ? static_cast<uint16_t>(key + 2) : (loop ? 0 : last);
        const Vector3 p0 = get(before);
        const Vector3 p3 = get(after);
        const Vector3 m1 = (p2 - p0) * 0.5f;
        const Vector3 m2 = (p3 - p1) * 0.5f;
        const float t = fraction, t2 = t * t, t3 = t2 * t;
        // Cubic Hermite blend with the Catmull-Rom tangents m1 and m2. At t = 0.5 the weights are
        // 0.5, 0.125, 0.5 and -0.125, so the values 0, 0, 4, 0 give m1 = 2, m2 = 0 and a result of
        // 2.25 where the linear blend gives 2.
        return p1 * (2 * t3 - 3 * t2 + 1) + m1 * (t3 - 2 * t2 + t) + p2 * (3 * t2 - 2 * t3) + m2 * (t3 - t2);
    }
};

}  // namespace

// keyCount and compression must be set beforehand, as the block's bytes carry neither. The whole
// size is checked before a member changes, so a failed read leaves the block as it was and the
// cursor back at its start. That check also covers the ReadView calls further down, whose results
// are not tested.
bool TransformKeyBlock::Read(common::ByteCursor& cursor) {
    const size_t start = cursor.Position();
    Flags flags;
    const uint8_t* bytes = nullptr;
    if (!ReadFlags(cursor, flags) || BlockBytes(flags, keyCount, compression) > cursor.Remaining()) {
        cursor.SeekTo(start);
        return false;
    }
    positionAnimated = flags.position;
    rotationAnimated = flags.rotation;
    scaleAnimated = flags.scale;
    rotationOrder = flags.asThree;
    // The getters choose the half buffer whenever it is not empty, so halves left from an earlier
    // read would hide newly read floats.
    halfRotations.clear();
    rotations.clear();
    halfScales.clear();
    scales.clear();

    const size_t positionCount = positionAnimated ? keyCount : 1;
    cursor.ReadView(positionCount * 12, bytes);
    ReadFloats(bytes, positionCount * 3, positions);

    const size_t rotationCount = rotationAnimated ? keyCount : 1;
    cursor.ReadView(rotationCount * RotationStride(rotationOrder, compression), bytes);
    if (rotationOrder) {
        if (compression & kHalfRotation) {
            // Half angles are widened on load, so the accessors find angles in the float buffer in
            // either stored form.
            rotations.resize(rotationCount * 3);
            for (size_t i = 0; i < rotationCount * 3; ++i) {
                rotations[i] = HalfToFloat(U16(bytes + 2 * i));
            }
        } else {
            ReadFloats(bytes, rotationCount * 3, rotations);
        }
    } else if (compression & kPacked32) {
        rotations.resize(rotationCount * 4);
        for (size_t i = 0; i < rotationCount; ++i) {
            Quaternion q = DecodeQuaternion32(common::LoadU32LE(bytes + 4 * i));
            // Keyed values are brought back to unit length after unpacking while a constant one
            // stays as decoded. StoreRotation makes the same distinction.
            if (rotationAnimated) {
                q.Normalize();
            }
            PutQuaternion(&rotations[4 * i], q);
        }
    } else if (compression & kPacked48) {
        // The choice of buffer matches HeldAsHalves: keyed values go to halves, a constant one to
        // four floats.
        if (rotationAnimated) {
            halfRotations.resize(rotationCount * 4);
        } else {
            rotations.resize(4);
        }
        for (size_t i = 0; i < rotationCount; ++i) {
            const uint8_t* p = bytes + 6 * i;
            const Quaternion q = DecodeQuaternion48(U16(p), U16(p + 2), U16(p + 4));
            if (rotationAnimated) {
                PutHalfQuaternion(&halfRotations[4 * i], q);
            } else {
                PutQuaternion(rotations.data(), q);
            }
        }
    } else if (compression & kHalfRotation) {
        ReadHalves(bytes, rotationCount * 4, halfRotations);
    } else {
        ReadFloats(bytes, rotationCount * 4, rotations);
    }

    const size_t scaleCount = scaleAnimated ? keyCount : 1;
    cursor.ReadView(scaleCount * ScaleStride(compression), bytes);
    if (compression & kHalfScale) {
        ReadHalves(bytes, scaleCount * 3, halfScales);
    } else {
        ReadFloats(bytes, scaleCount * 3, scales);
    }
    return true;
}

// Moves past a block without decoding it. Key count and compression come from the caller, and with
// the same values the cursor ends where Read would leave it; on failure it returns to the start.
bool TransformKeyBlock::Skip(common::ByteCursor& cursor, uint16_t keys, uint8_t compressionBits) {
    const size_t start = cursor.Position();
    Flags flags;
    if (!ReadFlags(cursor, flags) || !cursor.Skip(BlockBytes(flags, keys, compressionBits))) {
        cursor.SeekTo(start);
        return false;
    }
    return true;
}

// Takes over the form's flags, order and compression but not its keys. Everything is filled with
// zeros, including the quaternions' w and the scales, so the keys are no identity transforms until
// they are set.
void TransformKeyBlock::Allocate(const TransformKeyBlock& form, uint16_t keys) {
    positionAnimated = form.positionAnimated;
    rotationAnimated = form.rotationAnimated;
    scaleAnimated = form.scaleAnimated;
    rotationOrder = form.rotationOrder;
    compression = form.compression;
    keyCount = keys;
    const size_t positionCount = positionAnimated ? keys : 1;
    const size_t rotationCount = rotationAnimated ? keys : 1;
    const size_t scaleCount = scaleAnimated ? keys : 1;
    positions.assign(positionCount * 3, 0.0f);
    rotations.clear();
    halfRotations.clear();
    scales.clear();
    halfScales.clear();
    // The buffer follows how the form really holds its values, not its compression bits. One
    // buffer of each pair must stay empty, because the accessors tell the two forms apart by that.
    if (form.RotationsAsHalves()) {
        halfRotations.assign(rotationCount * 4, 0);
    } else {
        rotations.assign(rotationCount * (rotationOrder ? 3 : 4), 0.0f);
    }
    if (form.ScalesAsHalves()) {
        halfScales.assign(scaleCount * 3, 0);
    } else {
        scales.assign(scaleCount * 3, 0.0f);
    }
}

bool TransformKeyBlock::ReadXml(utils::IXmlDoc& trackKeys) {
    // The number of children is the number of keys, and it must fit the 16-bit key index. A larger
    // file is refused before a member has changed.
    const int children = trackKeys.GetChildCount(nullptr);
    if (children > 0xFFFF) {
        common::LogError("TrackKeys holds %d keys, more than a track can index", children);
        return false;
    }
    bool keyed[3] = {false, false, false};
    int32_t order = 0;
    trackKeys.GetAttrBool(nullptr, "HasPositionKeys", &keyed[0], false);
    trackKeys.GetAttrBool(nullptr, "HasRotationKeys", &keyed[1], false);
    trackKeys.GetAttrBool(nullptr, "HasScaleKeys", &keyed[2], false);
    trackKeys.GetAttrInt(nullptr, "EulerFlags", &order, 0);
    positionAnimated = keyed[0];
    rotationAnimated = keyed[1];
    scaleAnimated = keyed[2];
    rotationOrder = static_cast<uint8_t>(order);
    // Values from XML are stored as plain floats, so the compression bits and the half buffers of
    // an earlier load have to go.
    compression = 0;
    keyCount = static_cast<uint16_t>(children > 0 ? children : 0);
    halfRotations.clear();
    halfScales.clear();

    const char* rotationName = rotationOrder != 0 ? "Euler" : "Rotation";
    const uint32_t rotationWidth = rotationOrder != 0 ? 3 : 4;
    positions.assign(StoredCount(positionAnimated) * 3, 0.0f);
    rotations.assign(StoredCount(rotationAnimated) * rotationWidth, 0.0f);
    scales.assign(StoredCount(scaleAnimated) * 3, 1.0f);
    const float noMove[3] = {0.0f, 0.0f, 0.0f};
    const float noTurn[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    const float unit[3] = {1.0f, 1.0f, 1.0f};
    const float* rotationDefault = rotationOrder != 0 ? noMove : noTurn;
    // A constant channel's one value sits on the element itself, a keyed channel's on each child.
    const auto read = [&](std::vector<float>& out, uint8_t animated, const char* name, uint32_t width,
                          const float* defaults) {
        if (!animated) {
            ReadAttrFloats(trackKeys, nullptr, name, out.data(), width, defaults);
            return;
        }
        for (uint16_t key = 0; key < keyCount; ++key) {
            // Every key starts from the defaults, so a child that cannot be fetched still keeps
            // its slot and the later keys keep their numbers.
            XmlView child(trackKeys.GetChild(nullptr, key));
            float* value = &out[static_cast<size_t>(key) * width];
            std::copy(defaults, defaults + width, value);
            if (child != nullptr) {
                ReadAttrFloats(*child, nullptr, name, value, width, defaults);
            }
        }
    };
    read(positions, positionAnimated, "Position", 3, noMove);
    read(rotations, rotationAnimated, rotationName, rotationWidth, rotationDefault);
    read(scales, scaleAnimated, "Scale", 3, unit);
    return true;
}

Vector3 TransformKeyBlock::GetPositionKey(uint16_t key) const {
    const size_t i = 3 * static_cast<size_t>(Stored(positionAnimated, key));
    if (i + 3 > positions.size()) {
        return {};
    }
    const float* p = &positions[i];
    return {p[0], p[1], p[2]};
}

// Gives the stored form, not necessarily a quaternion: with a non-zero rotationOrder x, y and z
// are the angles and w is 0. GetKey converts them; other callers have to look at rotationOrder
// themselves. An index outside the buffer gives zero angles or a default quaternion.
Quaternion TransformKeyBlock::GetRotationKey(uint16_t key) const {
    const size_t i = Stored(rotationAnimated, key);
    if (!halfRotations.empty()) {
        if (4 * i + 4 > halfRotations.size()) {
            return {};
        }
        const uint16_t* h = &halfRotations[4 * i];
        return {HalfToFloat(h[0]), HalfToFloat(h[1]), HalfToFloat(h[2]), HalfToFloat(h[3])};
    }
    const size_t width = rotationOrder ? 3 : 4;
    if (width * i + width > rotations.size()) {
        return rotationOrder ? Quaternion(0.0f, 0.0f, 0.0f, 0.0f) : Quaternion();
    }
    const float* r = &rotations[width * i];
    return rotationOrder ? Quaternion(r[0], r[1], r[2], 0.0f) : Quaternion(r[0], r[1], r[2], r[3]);
}

// An index outside the buffer gives a scale of one, which leaves size unchanged, where zero would
// collapse the object.
Vector3 TransformKeyBlock::GetScaleKey(uint16_t key) const {
    const size_t i = Stored(scaleAnimated, key);
    if (!halfScales.empty()) {
        if (3 * i + 3 > halfScales.size()) {
            return {1.0f, 1.0f, 1.0f};
        }
        const uint16_t* h = &halfScales[3 * i];
        return {HalfToFloat(h[0]), HalfToFloat(h[1]), HalfToFloat(h[2])};
    }
    if (3 * i + 3 > scales.size()) {
        return {1.0f, 1.0f, 1.0f};
    }
    const float* s = &scales[3 * i];
    return {s[0], s[1], s[2]};
}

void TransformKeyBlock::SetPositionKey(uint16_t key, const Vector3& value) {
    const size_t i = 3 * static_cast<size_t>(Stored(positionAnimated, key));
    if (i + 3 <= positions.size()) {
        positions[i] = value.x;
        positions[i + 1] = value.y;
        positions[i + 2] = value.z;
    }
}

// Expects the same form GetRotationKey returns, so with angles the w is dropped. Halves are
// narrowed component by component without restoring unit length, and an index outside the buffer
// changes nothing.
void TransformKeyBlock::SetRotationKey(uint16_t key, const Quaternion& value) {
    const size_t i = Stored(rotationAnimated, key);
    if (!halfRotations.empty()) {
        if (4 * i + 4 <= halfRotations.size()) {
            for (int c = 0; c < 4; ++c) {
                halfRotations[4 * i + c] = FloatToHalf(value[c]);
            }
        }
        return;
    }
    const size_t width = rotationOrder ? 3 : 4;
    if (width * i + width <= rotations.size()) {
        for (size_t c = 0; c < width; ++c) {
            rotations[width * i + c] = value[static_cast<int>(c)];
        }
    }
}

void TransformKeyBlock::SetScaleKey(uint16_t key, const Vector3& value) {
    const size_t i = 3 * static_cast<size_t>(Stored(scaleAnimated, key));
    if (!halfScales.empty()) {
        if (i + 3 <= halfScales.size()) {
            halfScales[i] = FloatToHalf(value.x);
            halfScales[i + 1] = FloatToHalf(value.y);
            halfScales[i + 2] = FloatToHalf(value.z);
        }
    } else if (i + 3 <= scales.size()) {
        scales[i] = value.x;
        scales[i + 1] = value.y;
        scales[i + 2] = value.z;
    }
}

// A null pointer skips that channel. Unlike GetRotationKey and Evaluate, this hands out a
// quaternion even when the block holds angles.
void TransformKeyBlock::GetKey(uint16_t key, Vector3* position, Quaternion* rotation, Vector3* scale) const {
    if (position != nullptr) {
        *position = GetPositionKey(key);
    }
    if (rotation != nullptr) {
        const Quaternion r = GetRotationKey(key);
        *rotation = rotationOrder ? math3d::EulerToQuaternion(r.x, r.y, r.z, rotationOrder) : r;
    }
    if (scale != nullptr) {
        *scale = GetScaleKey(key);
    }
}

// Samples the block between key and the next one, with fraction running from 0 to 1. The result's
// order is the block's own: when it is non-zero, out.rotation holds three angles and must not be
// used as a quaternion.
void TransformKeyBlock::Evaluate(uint16_t key, float fraction, math3d::TransInfo& out, bool loop, uint32_t mode) const {
    out.order = rotationOrder;
    if (keyCount <= 1) {
        out.position = GetPositionKey(0);
        out.rotation = GetRotationKey(0);
        out.scale = GetScaleKey(0);
        return;
    }
    // A key past the end becomes the last one, for which both the triple and the quaternion path
    // return the key's own value.
    if (key >= keyCount) {
        key = static_cast<uint16_t>(keyCount - 1);
    }
    const auto position = [this](uint16_t k) { return GetPositionKey(k); };
    // Angles are blended as plain numbers with no wrapping: going from 3 to -3, the linear blend
    // passes through 0 at the halfway point.
    const auto angles = [this](uint16_t k) {
        const Quaternion r = GetRotationKey(k);
        return Vector3(r.x, r.y, r.z);
    };
    const auto scale = [this](uint16_t k) { return GetScaleKey(k); };
    const KeyRun run{key, keyCount, fraction, loop, mode};
    out.position = positionAnimated ? run.Triple(position, true) : GetPositionKey(0);
    if (rotationOrder != 0) {
        const Vector3 a = rotationAnimated ? run.Triple(angles, true) : angles(0);
        out.rotation = {a.x, a.y, a.z, 0.0f};
    } else {
        out.rotation = rotationAnimated ? EvaluateQuaternion(key, fraction, mode) : GetRotationKey(0);
    }
    out.scale = scaleAnimated ? run.Triple(scale, false) : GetScaleKey(0);
}

// Quaternions have no curve form: apart from kStep, every mode uses Slerp. There is no wrap
// either, so the last key holds. Results are normalised because keys held in halves or packed form
// can be slightly off unit length.
Quaternion TransformKeyBlock::EvaluateQuaternion(uint16_t key, float fraction, uint32_t mode) const {
    Quaternion q0 = GetRotationKey(key);
    if (key + 1 >= keyCount) {
        q0.Normalize();
        return q0;
    }
    Quaternion q1 = GetRotationKey(static_cast<uint16_t>(key + 1));
    if (fraction < kAtKey || q1.NearlyEquals(q0)) {
        q0.Normalize();
        return q0;
    }
    if (fraction > kAtNextKey) {
        q1.Normalize();
        return q1;
    }
    if (mode == kStep) {
        return fraction <= kStepAt ? q0 : q1;
    }
    Quaternion q = Quaternion::Slerp(q0, q1, fraction);
    q.Normalize();
    return q;
}

// Tells whether the code may index the buffers directly. In each pair one buffer must be empty and
// the other must have the size the flags call for; halves are accepted for quaternions but not for
// angles. Ten keyed quaternions need 40 entries, a constant one needs 4.
bool TransformKeyBlock::BuffersMatchFlags() const {
    const size_t width = rotationOrder ? 3 : 4;
    const bool rotationsMatch = halfRotations.empty() ? rotations.size() == StoredCount(rotationAnimated) * width
                                                      : rotationOrder == 0 && rotations.empty() &&
                                                            halfRotations.size() == StoredCount(rotationAnimated) * 4;
    const bool scalesMatch = halfScales.empty() ? scales.size() == StoredCount(scaleAnimated) * 3
                                                : scales.empty() && halfScales.size() == StoredCount(scaleAnimated) * 3;
    return positions.size() == StoredCount(positionAnimated) * 3 && rotationsMatch && scalesMatch;
}

// Takes a fixed offset out of the stored keys, each channel on its own. It works on the float
// buffers directly, so blocks holding halves are refused, and the check comes first so that a
// refused block stays unchanged.
bool TransformKeyBlock::RemoveOffset(const math3d::TransInfo& offset) {
    if (!BuffersMatchFlags() || RotationsAsHalves() || ScalesAsHalves()) {
        common::LogError("a key block in compact form or with buffers unlike its flags keeps its offset");
        return false;
    }
    for (size_t i = 0; i < positions.size(); i += 3) {
        for (int c = 0; c < 3; ++c) {
            positions[i + c] -= offset.position[c];
        }
    }
    // The conjugate equals the inverse for a quaternion of unit length, so the offset's rotation
    // must be one. It is multiplied on the left, which turns offset * r back into r.
    const Quaternion inverse = offset.rotation.Conjugate();
    const size_t width = rotationOrder ? 3 : 4;
    for (size_t i = 0; i < rotations.size(); i += width) {
        float* r = &rotations[i];
        if (rotationOrder != 0) {
            // The angles keep the block's own order.
            const Quaternion turned = inverse * math3d::EulerToQuaternion(r[0], r[1], r[2], rotationOrder);
            math3d::QuaternionToEuler(turned, r[0], r[1], r[2], rotationOrder);
        } else {
            const Quaternion turned = inverse * Quaternion(r[0], r[1], r[2], r[3]);
            PutQuaternion(r, turned);
        }
    }
    if (!offset.scale.IsZero()) {
        for (size_t i = 0; i < scales.size(); i += 3) {
            for (int c = 0; c < 3; ++c) {
                // A zero component would divide by zero, so that axis keeps its scale: with an
                // offset of (2, 0, 1), a key of (6, 6, 6) becomes (3, 6, 6).
                if (!math3d::NearlyEqual(offset.scale[c], 0.0f)) {
                    scales[i + c] /= offset.scale[c];
                }
            }
        }
    }
    return true;
}

// Stores a quaternion with the precision the compression allows: packed forms are encoded and
// decoded again, so the key holds what a reader of the packed bytes would get. The buffer must
// already be sized, since whether the half buffer is empty decides the form, and an index outside
// it is ignored.
void TransformKeyBlock::StoreRotation(size_t index, Quaternion q) {
    if (!halfRotations.empty()) {
        if (4 * index + 4 > halfRotations.size()) {
            return;
        }
        if (compression & kPacked48) {
            const std::array<uint16_t, 3> words = EncodeQuaternion48(q);
            PutHalfQuaternion(&halfRotations[4 * index], DecodeQuaternion48(words[0], words[1], words[2]));
        } else {
            for (int c = 0; c < 4; ++c) {
                halfRotations[4 * index + c] = FloatToHalf(q[c]);
            }
        }
        return;
    }
    if (4 * index + 4 > rotations.size()) {
        return;
    }
    if (compression & kPacked32) {
        q = DecodeQuaternion32(EncodeQuaternion32(q));
        if (rotationAnimated) {
            q.Normalize();
        }
    } else if (compression & kPacked48) {
        const std::array<uint16_t, 3> words = EncodeQuaternion48(q);
        q = DecodeQuaternion48(words[0], words[1], words[2]);
    }
    PutQuaternion(&rotations[4 * index], q);
}

// Moves part of this block's motion into pivot and leaves the rest here. The caller sets
// pivot.compression, which is read but not changed. The pivot must be a different block, because
// its buffers are cleared while this block's are still being read.
bool TransformKeyBlock::ExtractRootMotion(TransformKeyBlock& pivot, uint32_t axisMask, uint32_t positionMode,
                                          bool pivotKeyed, std::span<const float> reference) {
    // This is 1 for constant positions. The reference holds six floats per stored position, of
    // which the second, the height, is used; it is needed for mode 3 with a keyed pivot.
    const size_t keys = StoredCount(positionAnimated);
    if (!BuffersMatchFlags() || (positionMode == 3 && pivotKeyed && reference.size() < keys * 6)) {
        common::LogError("a key block with buffers unlike its flags, or without a reference a key, keeps its motion");
        return false;
    }
    // Bits 0, 1 and 2 select the x, y and z axes.
    const uint32_t axes = axisMask & 7;
    pivot.keyCount = keyCount;
    pivot.rotationOrder = rotationOrder;

    // Positions.
    pivot.positionAnimated = pivotKeyed ? positionAnimated : 0;
    // A pivot without keys gets one fixed position and this block's keys become relative to it: in
    // mode 1, x values of 2 and 5 give a pivot of 2 and leave 0 and 3. Mode 0 holds nothing back,
    // and mode 2 leaves the height in the keys.
    if (!pivotKeyed) {
        Vector3 held;
        if (positionMode != 0) {
            held = GetPositionKey(0);
            if (positionMode == 2) {
                held.y = 0.0f;
            }
        }
        pivot.positions = {held.x, held.y, held.z};
        for (size_t i = 0; i < positions.size(); i += 3) {
            for (int c = 0; c < 3; ++c) {
                positions[i + c] -= held[c];
            }
        }
    } else {
        pivot.positions.assign(keys * 3, 0.0f);
        for (size_t k = 0; k < keys; ++k) {
            float* from = &positions[3 * k];
            float* to = &pivot.positions[3 * k];
            // Modes 1 and 3 copy the full position, mode 3 less the reference height; mode 2 moves
            // x and z and keeps y here. Another mode leaves the pivot at zero.
            if (positionMode == 1 || positionMode == 3) {
                std::copy(from, from + 3, to);
                if (positionMode == 3) {
                    to[1] -= reference[6 * k + 1];
                }
            } else if (positionMode == 2) {
                to[0] = from[0];
                to[2] = from[2];
                from[0] = 0.0f;
                from[2] = 0.0f;
            }
        }
        // The motion now lives in the pivot, so one constant position remains. In mode 3, a height
        // of 1.5 over a reference of 1 puts 0.5 in the pivot and 1 here. The flag and the buffer
        // change together, or BuffersMatchFlags would fail afterwards.
        if (positionMode == 1 || (positionMode == 3 && keyCount > 1)) {
            positionAnimated = 0;
            positions = {0.0f, positionMode == 3 ? reference[1] : 0.0f, 0.0f};
        }
    }

    // Rotations.
    const size_t width = rotationOrder ? 3 : 4;
    pivot.halfRotations.clear();
    pivot.rotations.clear();
    // With no axis selected this block's rotations stay untouched and the pivot gets one constant
    // identity, in the form its own compression asks for.
    if (axes == 0) {
        pivot.rotationAnimated = 0;
        if (rotationOrder != 0) {
            pivot.rotations = {0.0f, 0.0f, 0.0f};
        } else if (HeldAsHalves(pivot.compression, 0)) {
            pivot.halfRotations = {0, 0, 0, HalfOne};
        } else {
            pivot.rotations = {0.0f, 0.0f, 0.0f, 1.0f};
        }
    } else if (axes == 7) {
        // With all three axes the whole channel moves over as it is held, without being unpacked
        // or rounded again, and this block keeps one constant identity in the same form.
        pivot.rotationAnimated = rotationAnimated;
        pivot.rotations = rotations;
        pivot.halfRotations = halfRotations;
        rotationAnimated = 0;
        if (rotationOrder != 0) {
            rotations = {0.0f, 0.0f, 0.0f};
        } else if (!halfRotations.empty()) {
            halfRotations = {0, 0, 0, HalfOne};
        } else {
            rotations = {0.0f, 0.0f, 0.0f, 1.0f};
        }
    } else if (rotationOrder != 0) {
        // Angles can be split component by component: a mask of 5 moves x and z and leaves y here.
        pivot.rotationAnimated = rotationAnimated;
        pivot.rotations.assign(rotations.size(), 0.0f);
        for (size_t i = 0; i < rotations.size(); i += width) {
            for (int c = 0; c < 3; ++c) {
                if (axes & (1u << c)) {
                    pivot.rotations[i + c] = rotations[i + c];
                    rotations[i + c] = 0.0f;
                }
            }
        }
    } else {
        pivot.rotationAnimated = rotationAnimated;
        const size_t count = StoredCount(rotationAnimated);
        // The pivot's flag and buffers must be ready before the loop, because StoreRotation reads
        // the flag, picks the buffer that is filled and skips an index beyond its size.
        if (HeldAsHalves(pivot.compression, pivot.rotationAnimated)) {
            pivot.halfRotations.assign(count * 4, 0);
        } else {
            pivot.rotations.assign(count * 4, 0.0f);
        }
        // The key is read in full before StoreRotation overwrites it, so the split can work in
        // place. It is turned into angles, rebuilt without the chosen one, and that one becomes
        // the pivot's turn.
        for (size_t k = 0; k < count; ++k) {
            const Quaternion q = GetRotationKey(static_cast<uint16_t>(k));
            float x = 0.0f, y = 0.0f, z = 0.0f;
            Quaternion kept;
            math3d::Matrix3 turn;
            // One axis splits off, in an order that ends with it.
            if (axes & 2) {
                // y is tested before z and z before x, so a mask of 6 moves y and leaves z in the
                // kept rotation.
                math3d::QuaternionToEuler(q, x, y, z, 3);
                kept = math3d::EulerToQuaternion(x, 0.0f, z, 3);
                math3d::RotationY3(turn, y);
            } else if (axes & 4) {
                math3d::QuaternionToEuler(q, x, y, z, 1);
                kept = math3d::EulerToQuaternion(x, y, 0.0f, 1);
                math3d::RotationZ3(turn, z);
            } else {
                math3d::QuaternionToEuler(q, x, y, z, 2);
                kept = math3d::EulerToQuaternion(0.0f, y, z, 2);
                math3d::RotationX3(turn, x);
            }
            StoreRotation(k, kept);
            pivot.StoreRotation(k, Quaternion::FromRotationMatrix(turn.ToMatrix4()));
        }
    }

    // Scales.
    pivot.scaleAnimated = 0;
    pivot.scales.clear();
    pivot.halfScales.clear();
    // Scale is not part of the extracted motion: this block keeps its own, and the pivot gets a
    // constant one in the form of its compression.
    if (pivot.compression & kHalfScale) {
        pivot.halfScales = {HalfOne, HalfOne, HalfOne};
    } else {
        pivot.scales = {1.0f, 1.0f, 1.0f};
    }
    return true;
}

// Counts values at full float width even when they are held as halves: ten half quaternions add
// 160 bytes here, but 80 in GetDataSize, which counts the bytes the elements really take and
// leaves out the object itself.
uint32_t TransformKeyBlock::GetMemSize() const {
    const size_t positionCount = positions.size() / 3;
    const size_t rotationCount =
        halfRotations.empty() ? rotations.size() / (rotationOrder ? 3 : 4) : halfRotations.size() / 4;
    const size_t scaleCount = halfScales.empty() ? scales.size() / 3 : halfScales.size() / 3;
    return static_cast<uint32_t>(sizeof(*this) + 12 * positionCount + (rotationOrder ? 12 : 16) * rotationCount +
                                 12 * scaleCount);
}

size_t TransformKeyBlock::GetDataSize() const {
    return (positions.size() + rotations.size() + scales.size()) * sizeof(float) +
           (halfRotations.size() + halfScales.size()) * sizeof(uint16_t);
}

}  // namespace zubo::world
