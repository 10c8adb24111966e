// The debug lines of a box: one line mesh of the renderer per box, drawn with the renderer's line
// material, which the world makes once and keeps.
#include <array>

#include "engine/math3d/bounding_box.h"
#include "engine/math3d/matrix4.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/world/service/world.h"

namespace zubo::world {
namespace {

constexpr uint32_t kBoxEdges = 12;
constexpr uint32_t kBoxLineLayout = render::kLayoutPosition | render::kLayoutDiffuse;
constexpr uint32_t kBoxLineColor = 0xFF00FF00;
// The built-in material of lines in one colour.
constexpr int32_t kLineMaterialKind = 0;
constexpr int32_t kLineMaterialVariant = 0;

// Corner c has the maximum on x for bit 0, on y for bit 1, on z for bit 2.
Vector3 BoxCorner(const math3d::BoundingBox& box, uint32_t corner) {
    return {(corner & 1) != 0 ? box.max.x : box.min.x, (corner & 2) != 0 ? box.max.y : box.min.y,
            (corner & 4) != 0 ? box.max.z : box.min.z};
}

}  // namespace

render::IPrimitives* World::CreateBoxLines() {
    if (renderer == nullptr) {
        return nullptr;
    }
    render::IPrimitives* lines = renderer->CreatePrimitives(render::kPrimitiveLineList, kBoxLineLayout, 0);
    if (lines == nullptr) {
        return nullptr;
    }
    lines->Create(kBoxEdges, 2 * kBoxEdges, 0, false);
    const Matrix identity;
    lines->SetWorldMatrix(&identity.m[0][0]);
    if (boxLineMaterial == nullptr) {
        boxLineMaterial = renderer->GetBuiltinMaterial(kLineMaterialKind, kLineMaterialVariant);
    }
    if (boxLineMaterial != nullptr) {
        lines->SetMaterial(boxLineMaterial);
    }
    return lines;
}

void World::DrawBoxLines(const math3d::BoundingBox& box, render::IPrimitives& lines) {
    // Only a mesh of CreateBoxLines: twelve lines in one stream.
    if (lines.GetPrimitiveType() != render::kPrimitiveLineList || lines.GetDrawCount() != kBoxEdges ||
        lines.GetStreamCount() != 1) {
        return;
    }
    // Four edges along x, four along y, four along z, as corner pairs.
    static constexpr std::array<std::array<uint32_t, 2>, kBoxEdges> kEdges = {{
        {0, 1},
        {2, 3},
        {4, 5},
        {6, 7},
        {0, 2},
        {1, 3},
        {4, 6},
        {5, 7},
        {0, 4},
        {1, 5},
        {2, 6},
        {3, 7},
    }};
    for (uint32_t edge = 0; edge < kBoxEdges; ++edge) {
        lines.SetLine(edge, BoxCorner(box, kEdges[edge][0]), BoxCorner(box, kEdges[edge][1]), kBoxLineColor);
    }
    lines.UploadStream(0);
}

}  // namespace zubo::world
