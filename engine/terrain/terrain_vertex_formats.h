#pragma once

#include <memory>

#include "engine/device/vertex_layout.h"

namespace zubo::terrain {

// A vertex format handed out over one of the process-wide terrain layouts.
struct TerrainVertexFormat {
    std::shared_ptr<const device::VertexLayout> layout;
    bool valid = false;
};

// The declarations: terrain vertices (position, normal, optional tangent in stream 0; colour in 1;
// two texture coordinates in 2; bake coordinates in 3 with the bake switch) in floats or half floats,
// and water vertices over the shared water grid (stream 0) and the water's own vertices (stream 1).
device::VertexDeclaration TerrainVertexDeclaration(bool halfFloats, bool withTangents, bool bakeCoordinates);
device::VertexDeclaration WaterVertexDeclaration();

}  // namespace zubo::terrain
