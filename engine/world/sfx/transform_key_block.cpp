#include "engine/world/sfx/transform_key_block.h"

#include <cmath>
#include <cstring>

#include "engine/utils/byte_cursor.h"
#include "engine/utils/float_to_half.h"
#include "engine/world/sfx/packed_quaternion.h"

namespace zubo::world {

namespace {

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

uint64_t BlockBytes(const Flags& flags, uint16_t keys, uint8_t compression) {
    const uint64_t n = keys;
    return (flags.position ? n : 1) * 12 + (flags.rotation ? n : 1) * RotationStride(flags.asThree, compression) +
           (flags.scale ? n : 1) * ScaleStride(compression);
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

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
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        out[i] = FloatToHalf(q[i]);
        if (i != largest) {
            const double narrowed = HalfToFloat(out[i]);
            sum += narrowed * narrowed;
        }
    }
    const float rest = static_cast<float>(std::sqrt(sum < 1.0 ? 1.0 - sum : 0.0));
    out[largest] = FloatToHalf(q[largest] < 0.0f ? -rest : rest);
}

template <typename T>
T Lerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}

template <typename T>
T CatmullRom(const T& p0, const T& p1, const T& p2, const T& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

}  // namespace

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
    rotationAsThree = flags.asThree;
    halfRotations.clear();
    rotations.clear();
    halfScales.clear();
    scales.clear();

    const size_t positionCount = positionAnimated ? keyCount : 1;
    cursor.ReadView(positionCount * 12, bytes);
    ReadFloats(bytes, positionCount * 3, positions);

    const size_t rotationCount = rotationAnimated ? keyCount : 1;
    cursor.ReadView(rotationCount * RotationStride(rotationAsThree, compression), bytes);
    if (rotationAsThree) {
        if (compression & kHalfRotation) {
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
            if (rotationAnimated) {
                q.Normalize();
            }
            PutQuaternion(&rotations[4 * i], q);
        }
    } else if (compression & kPacked48) {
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

bool TransformKeyBlock::Skip(common::ByteCursor& cursor, uint16_t keys, uint8_t compressionBits) {
    const size_t start = cursor.Position();
    Flags flags;
    if (!ReadFlags(cursor, flags) || !cursor.Skip(BlockBytes(flags, keys, compressionBits))) {
        cursor.SeekTo(start);
        return false;
    }
    return true;
}

void TransformKeyBlock::Allocate(const TransformKeyBlock& form, uint16_t keys) {
    positionAnimated = form.positionAnimated;
    rotationAnimated = form.rotationAnimated;
    scaleAnimated = form.scaleAnimated;
    rotationAsThree = form.rotationAsThree;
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
    if (form.RotationsAsHalves()) {
        halfRotations.assign(rotationCount * 4, 0);
    } else {
        rotations.assign(rotationCount * (rotationAsThree ? 3 : 4), 0.0f);
    }
    if (form.ScalesAsHalves()) {
        halfScales.assign(scaleCount * 3, 0);
    } else {
        scales.assign(scaleCount * 3, 0.0f);
    }
}

Vector3 TransformKeyBlock::GetPosition(uint16_t key) const {
    const size_t i = 3 * static_cast<size_t>(Stored(positionAnimated, key));
    if (i + 3 > positions.size()) {
        return {};
    }
    const float* p = &positions[i];
    return {p[0], p[1], p[2]};
}

Quaternion TransformKeyBlock::GetRotation(uint16_t key) const {
    const size_t i = Stored(rotationAnimated, key);
    if (!halfRotations.empty()) {
        if (4 * i + 4 > halfRotations.size()) {
            return {};
        }
        const uint16_t* h = &halfRotations[4 * i];
        return {HalfToFloat(h[0]), HalfToFloat(h[1]), HalfToFloat(h[2]), HalfToFloat(h[3])};
    }
    const size_t width = rotationAsThree ? 3 : 4;
    if (width * i + width > rotations.size()) {
        return {};
    }
    if (rotationAsThree) {
        const float* r = &rotations[3 * i];
        return {r[0], r[1], r[2], 0.0f};
    }
    const float* r = &rotations[4 * i];
    return {r[0], r[1], r[2], r[3]};
}

Vector3 TransformKeyBlock::GetScale(uint16_t key) const {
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

void TransformKeyBlock::SetPosition(uint16_t key, const Vector3& value) {
    const size_t i = 3 * static_cast<size_t>(Stored(positionAnimated, key));
    if (i + 3 <= positions.size()) {
        positions[i] = value.x;
        positions[i + 1] = value.y;
        positions[i + 2] = value.z;
    }
}

void TransformKeyBlock::SetRotation(uint16_t key, const Quaternion& value) {
    const size_t i = Stored(rotationAnimated, key);
    if (!halfRotations.empty()) {
        if (4 * i + 4 <= halfRotations.size()) {
            for (int c = 0; c < 4; ++c) {
                halfRotations[4 * i + c] = FloatToHalf(value[c]);
            }
        }
        return;
    }
    const size_t width = rotationAsThree ? 3 : 4;
    if (width * i + width <= rotations.size()) {
        for (size_t c = 0; c < width; ++c) {
            rotations[width * i + c] = value[static_cast<int>(c)];
        }
    }
}

void TransformKeyBlock::SetScale(uint16_t key, const Vector3& value) {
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

void TransformKeyBlock::Sample(uint16_t key, float fraction, bool loop, uint32_t mode, Vector3& position,
                               Quaternion& rotation, Vector3& scale) const {
    const uint16_t last = keyCount > 0 ? static_cast<uint16_t>(keyCount - 1) : 0;
    if (key > last) {
        key = last;
    }
    const uint16_t next = key < last ? static_cast<uint16_t>(key + 1) : (loop ? 0 : last);
    if (mode == kStep) {
        const uint16_t chosen = fraction < 0.5f ? key : next;
        position = GetPosition(chosen);
        rotation = GetRotation(chosen);
        scale = GetScale(chosen);
        return;
    }
    const Quaternion r0 = GetRotation(key);
    const Quaternion r1 = GetRotation(next);
    rotation = rotationAsThree ? Quaternion(Lerp(r0.x, r1.x, fraction), Lerp(r0.y, r1.y, fraction),
                                            Lerp(r0.z, r1.z, fraction), 0.0f)
                               : Quaternion::Slerp(r0, r1, fraction);
    if (mode == kCurve && keyCount >= 5) {
        const uint16_t before = key > 0 ? static_cast<uint16_t>(key - 1) : (loop ? last : 0);
        const uint16_t after = next < last ? static_cast<uint16_t>(next + 1) : (loop ? 0 : last);
        position = CatmullRom(GetPosition(before), GetPosition(key), GetPosition(next), GetPosition(after), fraction);
        scale = CatmullRom(GetScale(before), GetScale(key), GetScale(next), GetScale(after), fraction);
        return;
    }
    position = Lerp(GetPosition(key), GetPosition(next), fraction);
    scale = Lerp(GetScale(key), GetScale(next), fraction);
}

size_t TransformKeyBlock::GetDataSize() const {
    return (positions.size() + rotations.size() + scales.size()) * sizeof(float) +
           (halfRotations.size() + halfScales.size()) * sizeof(uint16_t);
}

}  // namespace zubo::world
