#pragma once

#include <cstdint>
#include <memory>

#include "engine/math3d/geo_object.h"

namespace zubo {

// The shape of a type code (0 sphere, 1 cylinder, 2 cuboid) with its default size; null for any
// other code.
std::unique_ptr<GeoObject> CreateGeoObject(uint32_t type);

// Replaces shape by a new one of the given type that keeps the old transform; any other code
// leaves no shape.
void ReplaceGeoObject(std::unique_ptr<GeoObject>& shape, uint32_t type);

}  // namespace zubo
