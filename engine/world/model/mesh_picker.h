#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/segment.h"

namespace zubo::world {

// A mesh's picker geometry as models pick with it: triangles of its own, posed from bone influences
// in skinned meshes, or a body bound to one bone that tests rays itself in its own space. Owned by
// its mesh data; main thread.
class IMeshPicker {
public:
    static constexpr uint8_t kNoBone = 255;

    virtual ~IMeshPicker() = default;
    // x, y, z per vertex.
    virtual const std::vector<float>& GetPositions() const = 0;
    // Three per triangle.
    virtual const std::vector<uint16_t>& GetIndices() const = 0;
    // The one bone the picker follows, kNoBone when it follows none.
    virtual uint8_t GetBone() const = 0;
    // Per vertex up to four influences (an index of kNoBone ends the list) with their weights;
    // empty for a picker of no skin.
    virtual const std::vector<std::array<uint8_t, 4>>& GetBoneIndices() const = 0;
    virtual const std::vector<std::array<float, 4>>& GetBoneWeights() const = 0;
    // The ray test of a picker bound to a bone, the ray in the model's space and the bone's matrix
    // into it: the picker tests the ray in its own space, and the hit's parameter goes to t when it
    // is below t. A bone matrix without an inverse gives no hit.
    virtual bool HitBySegment(const math3d::Segment& ray, const Matrix& bone, float& t) const = 0;
};

}  // namespace zubo::world
