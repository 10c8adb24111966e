#pragma once

#include <string>

#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/layout/gui_reader.h"
#include "engine/mirel2d/mirel/editor-support/scene/scene_reader.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "scene_fixtures.inc"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace mirelstudio::testing {

// A drawing device for the scene's textures; at the end the reader (with the trigger manager)
// and the caches its files filled go before the device does.
class SceneScope {
public:
    SceneScope() = default;
    ~SceneScope() {
        SceneReader::destroyInstance();
        ArmatureDataManager::destroyInstance();
        GUIReader::destroyInstance();
        mirel2d::SpriteFrameCache::destroyInstance();
    }
    SceneScope(const SceneScope&) = delete;
    SceneScope& operator=(const SceneScope&) = delete;

    zubo::testing::DrawingScope drawing;
};

inline std::string Fixture(const char* name) { return std::string(kSceneFixtures) + name; }

}  // namespace mirelstudio::testing
