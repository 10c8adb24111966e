/*
 * Turns a trail's recorded nodes into a textured triangle ribbon in two stages. The ring is first
 * smoothed into a list of samples; each sample is then spread to both sides along its side vector
 * and joined to the next by two triangles. Facing ribbons get their side from the direction of
 * travel put through the facing matrix. Nothing is kept between calls, so the style and frame
 * structs must carry what the vertices depend on.
 */
#include "engine/world/effects/poly_tube_ribbon.h"

#include <algorithm>
#include <cmath>

namespace zubo::world {
namespace {

constexpr float kQuarterTurn = 1.57079632679f;

// A smoothed span starts and ends at midpoints, so these need a distance, birth time and width of
// their own as well as a place.
PolyTubeNode NodeMidpoint(const PolyTubeNode& a, const PolyTubeNode& b) {
    PolyTubeNode m;
    m.position = (a.position + b.position) * 0.5f;
    m.distance = 0.5f * (a.distance + b.distance);
    m.birthTime = 0.5f * (a.birthTime + b.birthTime);
    m.serial = 0.5f * (a.serial + b.serial);
    m.texCoord = 0.5f * (a.texCoord + b.texCoord);
    m.side = (a.side + b.side) * 0.5f;
    m.halfWidth = 0.5f * (a.halfWidth + b.halfWidth);
    return m;
}

float NodeLerp(float a, float b, float s) { return a + (b - a) * s; }

// Colour bits come from argb, alpha from the top byte of alphaSource. Clamping comes before the
// conversion because a factor above 1 could overflow the byte; the fraction is cut off, so alpha
// 129 at factor 0.5 is stored as 64.
uint32_t WithAlpha(uint32_t argb, uint32_t alphaSource, float factor) {
    const float alpha = static_cast<float>(alphaSource >> 24) * factor;
    const auto byte = static_cast<uint32_t>(std::clamp(alpha, 0.0f, 255.0f));
    return (argb & 0x00FFFFFFu) | byte << 24;
}

struct RibbonCorner {
    Vector3 position;
    uint32_t color;
    float u, v;
};

void PutRibbonVertex(PolyTubeVertex& out, const Vector3& position, const RibbonCorner& look) {
    out = {{position.x, position.y, position.z}, {0.0f, 0.0f, 0.0f}, look.color, {look.u, look.v}};
}

// A coordinate mapped into the texture area around its integer cell, so repeats stay repeats.
float IntoArea(float c, float low, float high) {
    // Floor, unlike a cast, leaves a remainder from 0 up to 1 for negative coordinates too: -0.25
    // has cell -1 and remainder 0.75. In an area from 0.5 to 0.75, 2.25 becomes 2 + 0.5 + 0.25 *
    // 0.25 = 2.5625.
    const float cell = std::floor(c);
    return cell + low + (c - cell) * (high - low);
}

}  // namespace

// Laid out for row vectors, which makes the product the motion crossed with b. Motion parallel to
// b comes out as zero, so callers must handle a side of no length before normalising.
Matrix PolyTubeFacingTransform(const Vector3& b) {
    Matrix m = Matrix::Zero();
    m.m[0][1] = -b.z;
    m.m[0][2] = b.y;
    m.m[1][0] = b.z;
    m.m[1][2] = -b.x;
    m.m[2][0] = -b.y;
    m.m[2][1] = b.x;
    m.m[3][3] = 1.0f;
    return m;
}

void InterpolatePolyTubeNodes(const PolyTubeNodeRing& ring, uint32_t midPoints, uint32_t allignment,
                              const Matrix& facing, std::vector<PolyTubeNode>& out) {
    out.clear();
    const uint32_t count = ring.GetCount();
    if (midPoints == 0 || count <= 2) {
        for (uint32_t i = 0; i < count; ++i)
            out.push_back(ring.At(i));
        return;
    }
    const uint32_t steps = midPoints + 1;
    out.reserve(static_cast<size_t>(count - 2) * steps + 1);
    for (uint32_t i = 1; i + 1 < count; ++i) {
        const PolyTubeNode start = NodeMidpoint(ring.At(i - 1), ring.At(i));
        const PolyTubeNode end = NodeMidpoint(ring.At(i), ring.At(i + 1));
        const Vector3& control = ring.At(i).position;
        // Neighbouring spans share a midpoint, so each span but the last leaves out its end
        // sample. Four nodes with three mid points give 4 steps and spans of 4 and 5 samples, the
        // 9 reserved above.
        const uint32_t last = i + 2 == count ? steps : steps - 1;
        for (uint32_t j = 0; j <= last; ++j) {
            const float s = static_cast<float>(j) / static_cast<float>(steps);
            const float r = 1.0f - s;
            PolyTubeNode p;
            p.position = start.position * (r * r) + control * (2.0f * r * s) + end.position * (s * s);
            p.distance = NodeLerp(start.distance, end.distance, s);
            p.birthTime = NodeLerp(start.birthTime, end.birthTime, s);
            p.serial = NodeLerp(start.serial, end.serial, s);
            p.texCoord = NodeLerp(start.texCoord, end.texCoord, s);
            p.halfWidth = NodeLerp(start.halfWidth, end.halfWidth, s);
            p.side = start.side + (end.side - start.side) * s;
            out.push_back(p);
        }
    }
    if (allignment != 0)
        return;
    for (size_t k = 1; k < out.size(); ++k) {
        const Vector3 side = (out[k].position - out[k - 1].position).TransformNormal(facing);
        // Two samples at one place give no direction, so the earlier side carries over instead of
        // a zero vector being normalised.
        out[k].side = side.LengthSquared() > 0.0f ? side.Normalized() : out[k - 1].side;
    }
    if (out.size() > 1)
        out[0].side = out[1].side;
}

void WritePolyTubeVertices(const PolyTubeNode* nodes, uint32_t count, const PolyTubeRibbonStyle& style,
                           const PolyTubeRibbonFrame& frame, uint32_t (*toDevice)(uint32_t), PolyTubeVertex* out) {
    if (count < 2)
        return;
    const float span = frame.totalLength - frame.tailDistance;
    const float spanOrOne = span == 0.0f ? 1.0f : span;
    const auto& rect = frame.textureRect;
    const auto look = [&](const PolyTubeNode& node, RibbonCorner& a, RibbonCorner& b, Vector3& side) {
        // Runs from 0 at the tail to 1 at the full length: with the tail at 4 and a total of 10, a
        // node at distance 7 gets 0.5.
        const float along = (node.distance - frame.tailDistance) / spanOrOne;
        const float age = frame.sectionLifespan != 0.0f ? (frame.now - node.birthTime) / frame.sectionLifespan : 0.0f;
        const auto source = [&](uint32_t styleValue) {
            if (styleValue == 0 && frame.table != nullptr)
                return frame.table->Lookup(along);
            if (styleValue == 2 && frame.table != nullptr)
                return frame.table->Lookup(age);
            return frame.frameColor;
        };
        const uint32_t color = source(style.colorStyle);
        // Alpha styles above 2, the default among them, keep the alpha of the colour already
        // chosen.
        const uint32_t alpha = style.alphaStyle <= 2 ? source(style.alphaStyle) : color;
        // Alpha must go in while the word is still ARGB, before toDevice may reorder its bytes.
        const uint32_t device = toDevice(WithAlpha(color, alpha, frame.alphaFactor));
        float u = style.texStyle == 0   ? along
                  : style.texStyle == 1 ? node.serial
                  : style.texStyle == 2 ? node.texCoord
                                        : 0.0f;
        if (style.textureFlip)
            u = 1.0f - u;
        // Unturned, u runs along the ribbon and v across it, and each case adds a quarter turn.
        // For u = 0.25 corner A is (0.25, 0), then (0, 0.75), (0.75, 1) and (1, 0.25) in cases 1,
        // 2 and 3.
        float uvA[2] = {u, 0.0f}, uvB[2] = {u, 1.0f};
        switch (style.textureClockRotate) {
            case 1:
                uvA[0] = 0.0f, uvA[1] = 1.0f - u, uvB[0] = 1.0f, uvB[1] = 1.0f - u;
                break;
            case 2:
                uvA[0] = 1.0f - u, uvA[1] = 1.0f, uvB[0] = 1.0f - u, uvB[1] = 0.0f;
                break;
            case 3:
                uvA[0] = 1.0f, uvA[1] = u, uvB[0] = 0.0f, uvB[1] = u;
                break;
            default:
                break;
        }
        a = {{}, device, IntoArea(uvA[0], rect[0], rect[2]), IntoArea(uvA[1], rect[1], rect[3])};
        b = {{}, device, IntoArea(uvB[0], rect[0], rect[2]), IntoArea(uvB[1], rect[1], rect[3])};
        // Both edges shift by the same amount, so the ribbon sways without changing width. The
        // quarter turn makes the sine a cosine, at full swing when the phase is 0.
        const Vector3 wobble =
            frame.wobbleAmplitude != 0.0f
                ? node.side * (std::sin(frame.wobbleOmega * (frame.now + node.birthTime) + kQuarterTurn) *
                               frame.wobbleAmplitude)
                : Vector3{};
        const Vector3 spread = node.side * (frame.widthFactor * node.halfWidth);
        a.position = node.position + wobble + spread;
        b.position = node.position + wobble - spread;
        side = node.side;
    };
    RibbonCorner prevA, prevB, curA, curB;
    Vector3 prevSide, curSide;
    look(nodes[0], prevA, prevB, prevSide);
    for (uint32_t i = 1; i < count; ++i) {
        look(nodes[i], curA, curB, curSide);
        // Sides that point apart would cross the quad: its inner corners swap places.
        const bool apart = prevSide.Dot(curSide) < 0.0f;
        PutRibbonVertex(out[0], prevA.position, prevA);
        PutRibbonVertex(out[1], prevB.position, prevB);
        PutRibbonVertex(out[2], apart ? curB.position : curA.position, curA);
        PutRibbonVertex(out[3], curA.position, curA);
        PutRibbonVertex(out[4], apart ? curA.position : curB.position, curB);
        PutRibbonVertex(out[5], prevB.position, prevB);
        out += kPolyTubeVerticesPerSegment;
        prevA = curA;
        prevB = curB;
        prevSide = curSide;
    }
}

}  // namespace zubo::world
