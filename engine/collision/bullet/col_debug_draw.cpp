/*
 * Gathers the line segments the physics library emits while describing a world and draws them as
 * one line list. A round is Begin, then the library's calls to drawLine, then Flush, with the
 * vertex array carrying two entries a line between them. Lines are tested against the centre and
 * radius as they arrive, so moving the centre affects only lines gathered afterwards.
 */
#include "engine/collision/bullet/col_debug_draw.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/collision/bullet/frame_conversion.h"
#include "engine/math3d/matrix4.h"
#include "engine/render/i_material.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/render/primitives/primitive_counts.h"
#include "engine/render/primitives/primitive_layout.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/utils/log_front.h"

namespace zubo::collision {
namespace {

constexpr uint32_t kLineLayout = render::kLayoutPosition | render::kLayoutDiffuse;
constexpr int32_t kErrorLogLevel = -20;
// The renderer's built-in material of plain lines.
constexpr int32_t kLineMaterialKind = 0;
constexpr int32_t kLineMaterialVariant = 0;

// In doubles: the centre starts at the largest float, whose squares a float cannot hold.
double DistanceToSegment(const Vector3& point, const Vector3& from, const Vector3& to) {
    const double along[3] = {double(to.x) - from.x, double(to.y) - from.y, double(to.z) - from.z};
    const double offset[3] = {double(point.x) - from.x, double(point.y) - from.y, double(point.z) - from.z};
    const double length2 = along[0] * along[0] + along[1] * along[1] + along[2] * along[2];
    // A segment of no length keeps t at 0, which measures to its start and avoids dividing by
    // zero.
    double t = 0.0;
    // Clamping keeps the nearest point on the segment: from (0, 0, 0) to (10, 0, 0), the point
    // (13, 4, 0) gives t = 1.3, held to 1, and a distance of 5.
    if (length2 > 0.0)
        t = std::clamp((offset[0] * along[0] + offset[1] * along[1] + offset[2] * along[2]) / length2, 0.0, 1.0);
    double distance2 = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double gap = offset[i] - along[i] * t;
        distance2 += gap * gap;
    }
    return std::sqrt(distance2);
}

// The mask keeps a channel out of its neighbours' bits, so values above 1 wrap instead of
// saturating: 1.5 gives 382, then 126.
uint32_t Channel(btScalar value) { return static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFFu; }

}  // namespace

ColDebugDraw::ColDebugDraw(render::IRenderer* owner) : renderer(owner), centre(FLT_MAX, FLT_MAX, FLT_MAX) {
    vertices.reserve(kMaxVertices);
    if (renderer == nullptr)
        return;
    geometry = renderer->CreatePrimitives(render::kPrimitiveLineList, kLineLayout, 0);
    if (geometry == nullptr)
        return;
    geometry->Create(kMaxVertices / 2, kMaxVertices, 0, false);
    const Matrix identity;
    // The gathered vertices are already in engine world coordinates, so the mesh must not move
    // them again.
    geometry->SetWorldMatrix(&identity.m[0][0]);
    // The mesh takes a reference of its own.
    if (render::IMaterial* material = renderer->GetBuiltinMaterial(kLineMaterialKind, kLineMaterialVariant)) {
        geometry->SetMaterial(material);
        material->Release();
    }
}

ColDebugDraw::~ColDebugDraw() {
    // Only the renderer makes the mesh, so a mesh implies a renderer, which must outlive this
    // drawer.
    if (geometry != nullptr)
        renderer->DestroyPrimitives(geometry);
}

uint32_t ColDebugDraw::PackColour(const btVector3& colour) {
    return 0xFF000000u | Channel(colour.x()) << 16 | Channel(colour.y()) << 8 | Channel(colour.z());
}

void ColDebugDraw::drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) {
    // Vertices are added in pairs and the limit is even, so any size below it has room for both
    // ends and the reserved storage never reallocates.
    if (vertices.size() >= kMaxVertices)
        return;
    const Vector3 start = FromPhysics(from);
    const Vector3 end = FromPhysics(to);
    if (DistanceToSegment(centre, start, end) > radius)
        return;
    const uint32_t packed = PackColour(colour);
    vertices.push_back({start.x, start.y, start.z, packed});
    vertices.push_back({end.x, end.y, end.z, packed});
}

// The text goes in as an argument, so a percent sign in it is not read as a format.
void ColDebugDraw::reportErrorWarning(const char* text) { common::LogMessage(kErrorLogLevel, "%s", text); }

void ColDebugDraw::Begin() {
    vertices.clear();
    if (geometry != nullptr)
        geometry->SetDrawRange(0, 0);
}

void ColDebugDraw::Flush() {
    // Flush leaves the lines in place; without a Begin, the next round adds to them.
    if (geometry == nullptr || vertices.empty())
        return;
    const auto lines = static_cast<uint32_t>(vertices.size() / 2);
    for (uint32_t line = 0; line < lines; ++line) {
        const LineVertex& a = vertices[line * 2];
        const LineVertex& b = vertices[line * 2 + 1];
        // One colour a line: the library gives one.
        geometry->SetLineXYZ(line, a.x, a.y, a.z, b.x, b.y, b.z, a.colour);
    }
    geometry->SetDrawRange(static_cast<int32_t>(lines), 0);
    geometry->UploadStream(0);
    geometry->Draw(0, static_cast<int32_t>(lines));
}

}  // namespace zubo::collision
