#pragma once

#include <string>

#include "engine/mirel2d/spine/attachment.h"
#include "engine/mirel2d/spine/color.h"

namespace spine {

class Bone;
struct AtlasRegion;

// A picture placed on a bone: a rectangle of width x height centred on (x, y) in the bone's space,
// turned, scaled. Its corners run bottom left, top left, top right, bottom right.
class RegionAttachment : public Attachment {
public:
    explicit RegionAttachment(const std::string& name) : Attachment(AttachmentType::kRegion, name) {}

    // The corners in the bone's space and the region's texture coordinates; after the fields and the
    // region are set.
    void update();
    // Four x, y pairs written at out + offset, stride floats apart.
    void computeWorldVertices(const Bone& bone, float* out, int offset, int stride) const;

    std::string path;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float width = 0.0f;
    float height = 0.0f;
    Color color;
    const AtlasRegion* region = nullptr;
    float offset[8] = {};
    float uvs[8] = {};
};

}  // namespace spine
