#include "engine/math3d/geo_shape_factory.h"

#include "engine/math3d/geo_cuboid.h"
#include "engine/math3d/geo_cylinder.h"
#include "engine/math3d/geo_sphere.h"

namespace zubo {

std::unique_ptr<GeoObject> CreateGeoObject(uint32_t type) {
    switch (type) {
        case GeoObject::kSphere:
            return std::make_unique<GeoSphere>();
        case GeoObject::kCylinder:
            return std::make_unique<GeoCylinder>();
        case GeoObject::kCuboid:
            return std::make_unique<GeoCuboid>();
        default:
            return nullptr;
    }
}

void ReplaceGeoObject(std::unique_ptr<GeoObject>& shape, uint32_t type) {
    const Matrix transform = shape ? shape->GetTransform() : Matrix();
    shape.reset();
    shape = CreateGeoObject(type);
    if (shape) {
        shape->SetTransform(transform);
    }
}

}  // namespace zubo
