/*
 * Reads skeleton fixtures for tests: a RigAtlas builds its atlas from rig.atlas, then parses named
 * skeleton files against it.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/mirel2d/spine/atlas.h"
#include "engine/mirel2d/spine/attachment_loader.h"
#include "engine/mirel2d/spine/skeleton_data.h"
#include "engine/mirel2d/spine/skeleton_json.h"

namespace spine::testing {

// Nothing is inserted between the two parts, so the macro's path must end in a separator.
inline std::string FixturePath(const std::string& name) { return std::string(ZUBO_SKELETON_FIXTURES) + name; }

inline std::string ReadFixture(const std::string& name) {
    // A file that fails to open gives an empty string here, with no error.
    std::ifstream file(FixturePath(name), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Pages without pictures: the kit only keeps what the loader gives.
class PlainTextures : public AtlasTextureLoader {
public:
    std::unique_ptr<RendererObject> load(const AtlasPage&) override { return std::make_unique<RendererObject>(); }
};

// The rig's atlas and a loader over it.
struct RigAtlas {
    RigAtlas() : atlas(Atlas::create(ReadFixture("rig.atlas"), ZUBO_SKELETON_FIXTURES, textures)), loader(*atlas) {}

    std::unique_ptr<SkeletonData> readJson(const std::string& name, float scale = 1.0f) {
        return SkeletonJson(loader, scale).readSkeletonData(ReadFixture(name));
    }

    // Declaration order is initialisation order: creating the atlas uses textures, and the loader
    // dereferences the atlas.
    PlainTextures textures;
    std::unique_ptr<Atlas> atlas;
    AtlasAttachmentLoader loader;
};

}  // namespace spine::testing
