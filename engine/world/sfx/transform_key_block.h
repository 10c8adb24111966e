#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math3d/quaternion.h"
#include "engine/math3d/vector3.h"

namespace zubo::common {
class ByteCursor;
}

namespace zubo::world {

// The keys of one bone or track node: position, rotation and scale, each either keyed (one value
// per key) or constant (one value). Rotations are quaternions, or three angles when
// rotationAsThree is set; rotations and scales may be held as half floats, as the compression
// bits of their file ask.
class TransformKeyBlock {
public:
    // Compression bits of the stored forms.
    static constexpr uint8_t kHalfRotation = 0x02;
    static constexpr uint8_t kHalfScale = 0x04;
    static constexpr uint8_t kPacked32 = 0x08;
    static constexpr uint8_t kPacked48 = 0x10;

    // Sampling modes: linear, a curve through the neighbouring keys, step at the half.
    enum InterpMode : uint32_t { kLinear = 0, kCurve = 1, kStep = 2 };

    uint8_t positionAnimated = 0;
    uint8_t rotationAnimated = 0;
    uint8_t scaleAnimated = 0;
    uint8_t rotationAsThree = 0;
    uint8_t compression = 0;
    uint16_t keyCount = 0;

    // Reads one block at the cursor; keyCount and compression are set first. False, with the
    // block unchanged, when the block runs past the end.
    bool Read(common::ByteCursor& cursor);
    // Steps over one stored block without keeping it.
    static bool Skip(common::ByteCursor& cursor, uint16_t keyCount, uint8_t compression);

    // An empty block of these flags and form, sized for keyCount keys where keyed.
    void Allocate(const TransformKeyBlock& form, uint16_t keys);

    Vector3 GetPosition(uint16_t key) const;
    // Three angles come back in x, y, z with w 0.
    Quaternion GetRotation(uint16_t key) const;
    Vector3 GetScale(uint16_t key) const;
    void SetPosition(uint16_t key, const Vector3& value);
    void SetRotation(uint16_t key, const Quaternion& value);
    void SetScale(uint16_t key, const Vector3& value);

    bool HasPosition() const { return !positions.empty(); }
    bool HasRotation() const { return !rotations.empty() || !halfRotations.empty(); }
    bool HasScale() const { return !scales.empty() || !halfScales.empty(); }
    bool RotationsAsHalves() const { return !halfRotations.empty(); }
    bool ScalesAsHalves() const { return !halfScales.empty(); }

    // Between key and key + 1 (key 0 follows the last when looping, else the last repeats).
    void Sample(uint16_t key, float fraction, bool loop, uint32_t mode, Vector3& position, Quaternion& rotation,
                Vector3& scale) const;

    // Bytes of the value arrays.
    size_t GetDataSize() const;

private:
    uint16_t Stored(uint8_t animated, uint16_t key) const { return animated ? key : 0; }

    std::vector<float> positions;
    std::vector<float> rotations;
    std::vector<float> scales;
    std::vector<uint16_t> halfRotations;
    std::vector<uint16_t> halfScales;
};

}  // namespace zubo::world
