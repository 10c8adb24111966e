/*
 * Builds region and mesh attachments over an atlas: each path is looked up among the regions
 * first, so a failed lookup logs the path and the attachment's name and returns null before
 * anything is allocated.
 */
#include "engine/mirel2d/spine/attachment_loader.h"

#include "engine/mirel2d/spine/atlas.h"
#include "engine/mirel2d/spine/kit_log.h"

namespace spine {

std::unique_ptr<RegionAttachment> AtlasAttachmentLoader::newRegionAttachment(Skin&, const std::string& name,
                                                                             const std::string& path) {
    const AtlasRegion* region = atlas.findRegion(path);
    if (region == nullptr) {
        SPINE_FAIL(nullptr, "no atlas region %s for the region attachment %s", path.c_str(), name.c_str());
    }
    auto attachment = std::make_unique<RegionAttachment>(name);
    attachment->path = path;
    // The attachment keeps a plain pointer into the atlas, so the atlas must outlive every
    // attachment made here, not only this loader.
    attachment->region = region;
    return attachment;
}

std::unique_ptr<MeshAttachment> AtlasAttachmentLoader::newMeshAttachment(Skin&, const std::string& name,
                                                                         const std::string& path) {
    const AtlasRegion* region = atlas.findRegion(path);
    if (region == nullptr) {
        SPINE_FAIL(nullptr, "no atlas region %s for the mesh attachment %s", path.c_str(), name.c_str());
    }
    auto attachment = std::make_unique<MeshAttachment>(name);
    attachment->path = path;
    attachment->region = region;
    return attachment;
}

}  // namespace spine
