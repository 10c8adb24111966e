#pragma once

#include <array>

namespace zubo::math3d {
struct BoundingBox;
}

namespace zubo::world {

// The six-direction ambient light of an object: six RGB triples in the order +X, −X, +Y, −Y, +Z, −Z
// (72 bytes).
using AmbientBlock = std::array<float, 18>;

// The scene's ambient lighting as the light processor asks it: its default block and the block for a
// world box. Main thread.
class IAmbientLighting {
public:
    virtual void GetDefaultBlock(AmbientBlock& out) = 0;
    virtual void GetBlockForBox(const math3d::BoundingBox& box, AmbientBlock& out) = 0;

protected:
    ~IAmbientLighting() = default;
};

}  // namespace zubo::world
