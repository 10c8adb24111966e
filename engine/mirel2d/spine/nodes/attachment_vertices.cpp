/*
 * Holds a counted reference to a texture for as long as an attachment or atlas page needs it, and
 * pairs the vertex and index arrays with the triangles view that draws them.
 */
#include "engine/mirel2d/spine/nodes/attachment_vertices.h"

#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace spine {

AttachmentVertices::AttachmentVertices(mirel2d::Texture2D* texture, std::vector<mirel2d::V3F_C4B_T2F> vertices,
                                       std::vector<uint16_t> indices)
    : texture(texture), vertices(std::move(vertices)), indices(std::move(indices)) {
    if (texture != nullptr) {
        texture->retain();
    }
    // The parameters hide the members and have been moved from, so the view must be taken through
    // this.
    triangles.verts = this->vertices.data();
    triangles.vertCount = this->vertices.size();
    triangles.indices = this->indices.data();
    triangles.indexCount = this->indices.size();
}

AttachmentVertices::~AttachmentVertices() {
    if (texture != nullptr) {
        texture->release();
    }
}

PageTexture::PageTexture(mirel2d::Texture2D* texture) : texture(texture) { texture->retain(); }

PageTexture::~PageTexture() { texture->release(); }

}  // namespace spine
