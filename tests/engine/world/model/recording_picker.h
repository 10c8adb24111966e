#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/world/model/mesh_picker.h"

namespace zubo::world::testing {

// Picker geometry the test gives; a picker bound to a bone notes the rays it was asked to test (moved
// into its own space by the bone's inverse) and answers the parameter it is told to.
class RecordingPicker final : public IMeshPicker {
public:
    const std::vector<float>& GetPositions() const override { return positions; }
    const std::vector<uint16_t>& GetIndices() const override { return indices; }
    uint8_t GetBone() const override { return bone; }
    const std::vector<std::array<uint8_t, 4>>& GetBoneIndices() const override { return boneIndices; }
    const std::vector<std::array<float, 4>>& GetBoneWeights() const override { return weights; }
    bool HitBySegment(const math3d::Segment& ray, const Matrix& bone, float& t) const override {
        Matrix inverse = bone;
        if (!inverse.Inverse())
            return false;
        rays.push_back({ray.origin.TransformAffine(inverse), ray.direction.TransformNormal(inverse)});
        if (answer < 0.0f || answer >= t)
            return false;
        t = answer;
        return true;
    }

    std::vector<float> positions;
    std::vector<uint16_t> indices;
    uint8_t bone = kNoBone;
    std::vector<std::array<uint8_t, 4>> boneIndices;
    std::vector<std::array<float, 4>> weights;
    // Negative: no hit.
    float answer = -1.0f;
    mutable std::vector<math3d::Segment> rays;
};

}  // namespace zubo::world::testing
