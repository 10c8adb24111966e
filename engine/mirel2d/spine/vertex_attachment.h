#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mirel2d/spine/attachment.h"
#include "engine/mirel2d/spine/color.h"

namespace spine {

class Slot;
struct AtlasRegion;

// The rectangle a set of computed points covers; empty while maxX < minX.
struct Bounds {
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = -1.0f;
    float maxY = -1.0f;

    bool isEmpty() const { return maxX < minX || maxY < minY; }
};

// Points placed on one bone (the slot's) or weighted over several. Unweighted, vertices holds x, y
// pairs in the slot bone's space. Weighted, bones holds for each point its bone count then that
// many bone indices, and vertices holds for each of those bones x, y and the weight.
class VertexAttachment : public Attachment {
public:
    using Attachment::Attachment;

    // The world positions of count floats (x, y pairs) starting at float start, written at
    // out + offset, stride floats apart; both within worldVerticesLength.
    void computeWorldVertices(const Slot& slot, int start, int count, float* out, int offset, int stride) const;
    // The same, also giving the rectangle the written points cover.
    void computeWorldVertices(const Slot& slot, int start, int count, float* out, int offset, int stride,
                              Bounds* bounds) const;

    std::vector<int> bones;
    std::vector<float> vertices;
    // Two floats a point.
    int worldVerticesLength = 0;
};

// A textured triangle mesh: regionUVs in the region's unit square, uvs in the page's.
class MeshAttachment : public VertexAttachment {
public:
    explicit MeshAttachment(const std::string& name) : VertexAttachment(AttachmentType::kMesh, name) {}

    void updateUVs();

    std::string path;
    std::vector<float> regionUVs;
    std::vector<float> uvs;
    std::vector<uint16_t> triangles;
    int hullLength = 0;
    Color color;
    const AtlasRegion* region = nullptr;
};

// A polygon that clips the slots from its own up to and including its end slot.
class ClippingAttachment : public VertexAttachment {
public:
    explicit ClippingAttachment(const std::string& name) : VertexAttachment(AttachmentType::kClipping, name) {}

    int endSlot = -1;
};

// A polygon for hit tests; not drawn.
class BoundingBoxAttachment : public VertexAttachment {
public:
    explicit BoundingBoxAttachment(const std::string& name) : VertexAttachment(AttachmentType::kBoundingBox, name) {}
};

}  // namespace spine
