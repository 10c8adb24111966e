#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math3d/matrix4.h"
#include "engine/world/effects/poly_tube_color_table.h"
#include "engine/world/effects/poly_tube_node_ring.h"

namespace zubo::world {

// How a trail's ribbon is laid over its nodes, as its description says.
struct PolyTubeRibbonStyle {
    uint32_t allignment = 0;
    uint32_t texStyle = 0;
    uint32_t colorStyle = 1;
    uint32_t alphaStyle = 0xFFFFFFFFu;
    uint32_t textureClockRotate = 0;
    bool textureFlip = false;
};

// What one frame's ribbon reads besides its nodes.
struct PolyTubeRibbonFrame {
    float now = 0.0f;
    float sectionLifespan = 2.0f;
    float tailDistance = 0.0f;
    float totalLength = 0.0f;
    float widthFactor = 1.0f;
    // The effect's alpha percent, its distance fade and the early stop's fading together.
    float alphaFactor = 1.0f;
    // Along the side vector; no wobble at 0.
    float wobbleAmplitude = 0.0f;
    float wobbleOmega = 0.0f;
    // The colour curve at the effect's time, for the styles that take one colour for the whole ribbon.
    uint32_t frameColor = 0xFFFFFFFFu;
    const PolyTubeColorTable* table = nullptr;
    // The texture's area drawn (left, top, right, bottom): a sprite's current frame, or the atlas area.
    std::array<float, 4> textureRect{0.0f, 0.0f, 1.0f, 1.0f};
};

// The 36-byte vertex of the effect vertex pools' first format: position, three words this kind writes as
// 0 (no stale pool bytes reach the device), colour, texture coordinate.
struct PolyTubeVertex {
    float position[3];
    float unused[3];
    uint32_t color;
    float uv[2];
};
static_assert(sizeof(PolyTubeVertex) == 36);

constexpr uint32_t kPolyTubeVerticesPerSegment = 6;

// The camera-facing side transform: a motion direction through it is the motion crossed with the view
// direction, so the ribbon lies across what the camera sees.
Matrix PolyTubeFacingTransform(const Vector3& viewDirection);

// The ring's nodes with m points between each pair of node midpoints on the quadratic curve through the
// shared node: (count - 2) × (m + 1) + 1 samples; the nodes themselves when m is 0 or there are two or
// fewer. Facing ribbons (allignment 0) take each sample's side from the direction of the previous one.
void InterpolatePolyTubeNodes(const PolyTubeNodeRing& ring, uint32_t midPoints, uint32_t allignment,
                              const Matrix& facing, std::vector<PolyTubeNode>& out);

// Six vertices a segment between consecutive nodes, the triangles (previous A, previous B, current A) and
// (current A, current B, previous B); toDevice turns each ARGB colour into the device's order. Writes
// (count - 1) × 6 vertices.
void WritePolyTubeVertices(const PolyTubeNode* nodes, uint32_t count, const PolyTubeRibbonStyle& style,
                           const PolyTubeRibbonFrame& frame, uint32_t (*toDevice)(uint32_t), PolyTubeVertex* out);

}  // namespace zubo::world
