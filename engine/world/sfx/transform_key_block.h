#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math3d/quaternion.h"
#include "engine/math3d/trans_info.h"
#include "engine/math3d/vector3.h"

namespace zubo::common {
class ByteCursor;
}
namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

// The keys of one bone or track node: position, rotation and scale, each either keyed (one value
// per key) or constant (one value). Rotations are quaternions, or three angles in the Euler order
// rotationOrder names (1 to 6, engine/math3d/euler_angles.h); rotations and scales may be held as
// half floats, as the compression bits of their file ask. The block owns its values; every access
// stays inside them.
class TransformKeyBlock {
public:
    // Compression bits of the stored forms.
    static constexpr uint8_t kHalfRotation = 0x02;
    static constexpr uint8_t kHalfScale = 0x04;
    static constexpr uint8_t kPacked32 = 0x08;
    static constexpr uint8_t kPacked48 = 0x10;

    // Sampling modes: linear, Catmull-Rom through the neighbouring keys (positions and angles), step
    // at the half.
    enum InterpMode : uint32_t { kLinear = 0, kCurve = 1, kStep = 2 };

    uint8_t positionAnimated = 0;
    uint8_t rotationAnimated = 0;
    uint8_t scaleAnimated = 0;
    uint8_t rotationOrder = 0;
    uint8_t compression = 0;
    uint16_t keyCount = 0;

    // Reads one block at the cursor; keyCount and compression are set first. False, with the
    // block unchanged, when the block runs past the end.
    bool Read(common::ByteCursor& cursor);
    // Steps over one stored block without keeping it.
    static bool Skip(common::ByteCursor& cursor, uint16_t keyCount, uint8_t compression);
    // A "TrackKeys" element: its flags and constant values, and one key a child; the compression
    // becomes 0. False, the block unchanged, for more children than a key index can name.
    bool ReadXml(utils::IXmlDoc& trackKeys);

    // An empty block of these flags and form, sized for keyCount keys where keyed.
    void Allocate(const TransformKeyBlock& form, uint16_t keys);

    // A key as stored (key 0 of a constant channel); an Euler rotation comes back as its angles in
    // x, y, z with w 0. Past the stored values: the identity's.
    Vector3 GetPositionKey(uint16_t key) const;
    Quaternion GetRotationKey(uint16_t key) const;
    Vector3 GetScaleKey(uint16_t key) const;
    void SetPositionKey(uint16_t key, const Vector3& value);
    void SetRotationKey(uint16_t key, const Quaternion& value);
    void SetScaleKey(uint16_t key, const Vector3& value);
    // The raw key into the outputs that are not null, an Euler rotation turned into its quaternion.
    void GetKey(uint16_t key, Vector3* position, Quaternion* rotation, Vector3* scale) const;

    bool HasPosition() const { return !positions.empty(); }
    bool HasRotation() const { return !rotations.empty() || !halfRotations.empty(); }
    bool HasScale() const { return !scales.empty() || !halfScales.empty(); }
    bool RotationsAsHalves() const { return !halfRotations.empty(); }
    bool ScalesAsHalves() const { return !halfScales.empty(); }

    // The pose at the fraction between key and key + 1 (the last key holds): fractions below 0.0001
    // give the key, above 0.9999 the next, equal neighbours the key; quaternions are normalised and
    // blend along the shorter arc. out's order is the block's. loop only picks the Catmull-Rom
    // neighbours.
    void Evaluate(uint16_t key, float fraction, math3d::TransInfo& out, bool loop, uint32_t mode) const;

    // Takes a reference pose out of every key: its position subtracted, its inverse rotation turned
    // in before each rotation, each scale divided by its scale (an axis of scale 0 left alone). False,
    // nothing changed, for compact forms and buffers that do not match the flags.
    bool RemoveOffset(const math3d::TransInfo& offset);
    // Moves root motion into pivot, which takes this block's key count and rotation order: position
    // mode 0 none, 1 all, 2 x and z, 3 x, z and the height above each key's reference (the second of
    // its six floats); the rotation axes of axisMask (1 x, 2 y, 4 z). False, nothing changed, for
    // buffers that do not match the flags or a reference shorter than the keys.
    bool ExtractRootMotion(TransformKeyBlock& pivot, uint32_t axisMask, uint32_t positionMode, bool pivotKeyed,
                           std::span<const float> reference);

    // The block's own size and 12 bytes a stored position, 16 a quaternion or 12 an Euler triple and
    // 12 a scale, counted as plain floats whatever their form.
    uint32_t GetMemSize() const;
    // Bytes of the value arrays as held.
    size_t GetDataSize() const;

private:
    uint16_t Stored(uint8_t animated, uint16_t key) const { return animated ? key : 0; }
    size_t StoredCount(uint8_t animated) const { return animated ? keyCount : 1; }
    bool BuffersMatchFlags() const;
    // Writes a rotation in the block's held form, quantised as its file's form would hold it.
    void StoreRotation(size_t index, Quaternion q);
    Quaternion EvaluateQuaternion(uint16_t key, float fraction, uint32_t mode) const;

    std::vector<float> positions;
    std::vector<float> rotations;
    std::vector<float> scales;
    std::vector<uint16_t> halfRotations;
    std::vector<uint16_t> halfScales;
};

}  // namespace zubo::world
