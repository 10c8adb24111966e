#pragma once

#include <memory>
#include <string>

#include "engine/mirel2d/spine/region_attachment.h"
#include "engine/mirel2d/spine/vertex_attachment.h"

namespace spine {

class Atlas;
class Skin;

// Makes the attachments a skeleton reader finds. Null refuses one, and the reading fails.
class AttachmentLoader {
public:
    virtual ~AttachmentLoader() = default;
    virtual std::unique_ptr<RegionAttachment> newRegionAttachment(Skin& skin, const std::string& name,
                                                                  const std::string& path) = 0;
    virtual std::unique_ptr<MeshAttachment> newMeshAttachment(Skin& skin, const std::string& name,
                                                              const std::string& path) = 0;
    virtual std::unique_ptr<BoundingBoxAttachment> newBoundingBoxAttachment(Skin&, const std::string& name) {
        return std::make_unique<BoundingBoxAttachment>(name);
    }
    virtual std::unique_ptr<ClippingAttachment> newClippingAttachment(Skin&, const std::string& name) {
        return std::make_unique<ClippingAttachment>(name);
    }
    // Called once the reader has set every field (and the region's and mesh's coordinates).
    virtual void configureAttachment(Attachment&) {}
};

// Finds each region or mesh path among an atlas's regions.
class AtlasAttachmentLoader : public AttachmentLoader {
public:
    explicit AtlasAttachmentLoader(const Atlas& atlas) : atlas(atlas) {}

    std::unique_ptr<RegionAttachment> newRegionAttachment(Skin& skin, const std::string& name,
                                                          const std::string& path) override;
    std::unique_ptr<MeshAttachment> newMeshAttachment(Skin& skin, const std::string& name,
                                                      const std::string& path) override;

    const Atlas& getAtlas() const { return atlas; }

private:
    const Atlas& atlas;
};

}  // namespace spine
