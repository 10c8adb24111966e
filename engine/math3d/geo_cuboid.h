#pragma once

#include "engine/math3d/geo_object.h"

namespace zubo {

// A box of the given half extents about the local origin; `size` is the largest of them.
class GeoCuboid final : public GeoObject {
public:
    GeoCuboid() : GeoObject(kCuboid) { SetHalfExtents(0.5f, 0.5f, 0.5f); }

    void SetHalfExtents(float x, float y, float z);
    Vector3 GetHalfExtents() const { return {halfX, halfY, halfZ}; }

    bool Contains(const Vector3& point) override;
    Vector3& GetBounds(Vector3& outMax, Vector3& outMin) override;

private:
    float halfX = 0.0f;
    float halfY = 0.0f;
    float halfZ = 0.0f;
};

}  // namespace zubo
