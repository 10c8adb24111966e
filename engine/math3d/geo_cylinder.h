#pragma once

#include "engine/math3d/geo_object.h"

namespace zubo {

// An upright cylinder about the local y axis; `size` is the distance from the centre to the rim
// of an end face.
class GeoCylinder final : public GeoObject {
public:
    GeoCylinder() : GeoObject(kCylinder) { SetSize(0.5f, 1.0f); }

    void SetSize(float newHalfHeight, float newRadius);
    float GetHalfHeight() const { return halfHeight; }
    float GetRadius() const { return radius; }

    bool Contains(const Vector3& point) override;
    Vector3& GetBounds(Vector3& outMax, Vector3& outMin) override;

private:
    float halfHeight = 0.0f;
    float radius = 0.0f;
};

}  // namespace zubo
