#pragma once

#include <cstdint>
#include <vector>

#include "engine/mirel2d/mirel/renderer/triangles_command.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "engine/mirel2d/spine/attachment.h"

namespace mirel2d {
class Texture2D;
}

namespace spine {

// What a region or mesh attachment draws with: its page's texture (retained) and template vertices
// holding its texture coordinates, white, with the triangles over them.
class AttachmentVertices : public RendererObject {
public:
    AttachmentVertices(mirel2d::Texture2D* texture, std::vector<mirel2d::V3F_C4B_T2F> vertices,
                       std::vector<uint16_t> indices);
    ~AttachmentVertices() override;
    AttachmentVertices(const AttachmentVertices&) = delete;
    AttachmentVertices& operator=(const AttachmentVertices&) = delete;

    mirel2d::Texture2D* texture;
    std::vector<mirel2d::V3F_C4B_T2F> vertices;
    std::vector<uint16_t> indices;
    mirel2d::TrianglesCommand::Triangles triangles;
};

// An atlas page's texture, retained.
class PageTexture : public RendererObject {
public:
    explicit PageTexture(mirel2d::Texture2D* texture);
    ~PageTexture() override;
    PageTexture(const PageTexture&) = delete;
    PageTexture& operator=(const PageTexture&) = delete;

    mirel2d::Texture2D* texture;
};

}  // namespace spine
