/*
 * Gives atlas pages their textures and attachments their drawable vertex templates. Loading a page
 * wraps its cached texture in a renderer object, and configuring a region or mesh attachment later
 * reaches that texture through the attachment's region and page. Texture coordinates are copied at
 * that moment, so they have to be final by then.
 */
#include "engine/mirel2d/spine/nodes/toolkit_attachment_loader.h"

#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "engine/mirel2d/spine/nodes/attachment_vertices.h"

namespace spine {

namespace {

// Null when the region, its page or the page's renderer object is missing. The cast is unchecked:
// pages must carry the PageTexture that load makes.
mirel2d::Texture2D* textureOf(const AtlasRegion* region) {
    if (region == nullptr || region->page == nullptr) {
        return nullptr;
    }
    const auto* page = static_cast<const PageTexture*>(region->page->rendererObject.get());
    return page == nullptr ? nullptr : page->texture;
}

mirel2d::V3F_C4B_T2F templateVertex(float u, float v) {
    mirel2d::V3F_C4B_T2F vertex;
    vertex.colors = mirel2d::Color4B::WHITE;
    vertex.texCoords = {u, v};
    return vertex;
}

}  // namespace

std::unique_ptr<RendererObject> ToolkitTextureLoader::load(const AtlasPage& page) {
    mirel2d::Texture2D* texture = mirel2d::Director::getInstance()->getTextureCache()->addImage(page.path);
    if (texture == nullptr) {
        return nullptr;
    }
    return std::make_unique<PageTexture>(texture);
}

void ToolkitAttachmentLoader::configureAttachment(Attachment& attachment) {
    std::vector<mirel2d::V3F_C4B_T2F> vertices;
    std::vector<uint16_t> indices;
    mirel2d::Texture2D* texture = nullptr;
    if (attachment.getType() == AttachmentType::kRegion) {
        auto& region = static_cast<RegionAttachment&>(attachment);
        for (int i = 0; i < 4; ++i) {
            vertices.push_back(templateVertex(region.uvs[2 * i], region.uvs[2 * i + 1]));
        }
        // Two triangles sharing the diagonal from corner 0 to corner 2.
        indices = {0, 1, 2, 2, 3, 0};
        texture = textureOf(region.region);
    } else if (attachment.getType() == AttachmentType::kMesh) {
        auto& mesh = static_cast<MeshAttachment&>(attachment);
        for (size_t i = 0; i + 1 < mesh.uvs.size(); i += 2) {
            vertices.push_back(templateVertex(mesh.uvs[i], mesh.uvs[i + 1]));
        }
        // Copied, so the move below empties only the local list and the mesh keeps its triangles.
        indices = mesh.triangles;
        texture = textureOf(mesh.region);
    } else {
        return;
    }
    attachment.setRendererObject(
        std::make_unique<AttachmentVertices>(texture, std::move(vertices), std::move(indices)));
}

}  // namespace spine
