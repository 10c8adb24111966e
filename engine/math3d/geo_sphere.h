#pragma once

#include "engine/math3d/geo_object.h"

namespace zubo {

// A ball of radius `size` about the local origin.
class GeoSphere final : public GeoObject {
public:
    GeoSphere() : GeoObject(kSphere) { size = 1.0f; }

    void SetRadius(float r) { size = r; }

    bool Contains(const Vector3& point) override;
    Vector3& GetBounds(Vector3& outMax, Vector3& outMin) override;
};

}  // namespace zubo
