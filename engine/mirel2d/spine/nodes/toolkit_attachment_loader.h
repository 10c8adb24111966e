#pragma once

#include <memory>

#include "engine/mirel2d/spine/atlas.h"
#include "engine/mirel2d/spine/attachment_loader.h"

namespace spine {

// Atlas pages as textures of the director's texture cache.
class ToolkitTextureLoader : public AtlasTextureLoader {
public:
    std::unique_ptr<RendererObject> load(const AtlasPage& page) override;
};

// The atlas's attachments, each given its attachment vertices (region and mesh) once read.
class ToolkitAttachmentLoader : public AtlasAttachmentLoader {
public:
    using AtlasAttachmentLoader::AtlasAttachmentLoader;

    void configureAttachment(Attachment& attachment) override;
};

}  // namespace spine
