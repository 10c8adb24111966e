/*
 * Turns a terrain description into a static Bullet height field. IsUsable has to accept the
 * description before the constructor runs, since the constructor reads the heights and sizes
 * unchecked. After that the body depends only on its own copy of the heights.
 */
#include "engine/collision/bullet/col_terrain.h"

#include <cmath>

#include "engine/collision/bullet/frame_conversion.h"

namespace zubo::collision {
namespace {

constexpr int kUpAxisY = 1;

}  // namespace

bool ColTerrain::IsUsable(const ColTerrainDesc& desc) {
    if (desc.heights == nullptr || desc.width < 2 || desc.length < 2)
        return false;
    const float placement[] = {desc.heightScale, desc.minHeight,   desc.maxHeight,   desc.scaling[0], desc.scaling[1],
                               desc.scaling[2],  desc.position[0], desc.position[1], desc.position[2]};
    for (float value : placement) {
        if (!std::isfinite(value))
            return false;
    }
    // The finite test above must come first, as a NaN would pass this comparison.
    if (desc.minHeight > desc.maxHeight)
        return false;
    // Widened before multiplying: 70000 x 70000 does not fit in 32 bits.
    const size_t count = size_t(desc.width) * size_t(desc.length);
    for (size_t i = 0; i < count; ++i) {
        if (!std::isfinite(desc.heights[i]))
            return false;
    }
    return true;
}

// The base starts with no shape because the members don't exist yet. Bullet keeps a pointer to the
// heights and does not copy them, so heights must be declared before shape: it is then filled
// first and destroyed last.
ColTerrain::ColTerrain(const ColTerrainDesc& desc)
    : ColObject(nullptr, 0.0f, ColUserData::kPlainType),
      heights(desc.heights, desc.heights + size_t(desc.width) * size_t(desc.length)),
      shape(std::make_unique<btHeightfieldTerrainShape>(desc.width, desc.length, heights.data(), desc.heightScale,
                                                        desc.minHeight, desc.maxHeight, kUpAxisY, PHY_FLOAT,
                                                        desc.flipQuadEdges != 0.0f)) {
    shape->setUseDiamondSubdivision(desc.diamondSubdivision);
    shape->setLocalScaling(btVector3(desc.scaling[0], desc.scaling[1], desc.scaling[2]));
    setCollisionShape(shape.get());
    btTransform placement;
    placement.setIdentity();
    // Bullet centres a height field on its origin, so this is the place of the middle of the grid
    // and of the height range.
    placement.setOrigin(ToPhysics(Vector3(desc.position[0], desc.position[1], desc.position[2])));
    setWorldTransform(placement);
}

ColTerrain::~ColTerrain() = default;

}  // namespace zubo::collision
