#pragma once

#include <string>

#include "armature_fixtures.inc"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/data_reader_helper.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace zubo::testing {

inline std::string ArmatureFixture(const std::string& name) { return std::string(kArmatureFixtures) + name; }

// A device layer for the sheets' textures, and a fresh manager, reader and frame cache afterwards.
class ArmatureFilesScope {
public:
    ~ArmatureFilesScope() {
        mirelstudio::ArmatureDataManager::destroyInstance();
        mirel2d::SpriteFrameCache::destroyInstance();
    }

    mirelstudio::ArmatureDataManager& manager = *mirelstudio::ArmatureDataManager::getInstance();
    DrawingScope drawing;
};

}  // namespace zubo::testing
