#pragma once

#include <cstdint>

#include "engine/math3d/matrix4.h"
#include "engine/math3d/vector3.h"

namespace zubo {

// A solid with a local-to-world transform of its own that answers whether world points lie in
// it. Sixteen-byte alignment keeps the matrices ready for vector loads.
class alignas(16) GeoObject {
public:
    enum Type : uint32_t { kSphere = 0, kCylinder = 1, kCuboid = 2 };

    virtual ~GeoObject() = default;
    GeoObject(const GeoObject&) = delete;
    GeoObject& operator=(const GeoObject&) = delete;

    // Only copies and marks: the inverse is computed on the next use.
    virtual void SetTransform(const Matrix& m);
    // Inclusive bounds.
    virtual bool Contains(const Vector3& point) = 0;
    // Local-space extents, without the transform; outMin is -outMax.
    virtual Vector3& GetBounds(Vector3& outMax, Vector3& outMin) = 0;

    // The cached world-to-local transform; zeroes when the transform has no inverse.
    const Matrix& GetInverseTransform();

    float GetSize() const { return size; }
    uint32_t GetType() const { return type; }
    const Matrix& GetTransform() const { return transform; }

protected:
    explicit GeoObject(uint32_t shapeType) : type(shapeType) {}

    // The point in local space; false when the transform cannot be inverted, which leaves the
    // solid without an inside.
    bool ToLocal(const Vector3& point, Vector3& local);

    float size = 0.0f;
    uint32_t type;
    bool inverseDirty = true;
    bool inverseValid = false;
    Matrix transform;
    Matrix inverseTransform = Matrix::Zero();
};

}  // namespace zubo
