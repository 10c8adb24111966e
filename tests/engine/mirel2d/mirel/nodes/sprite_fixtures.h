#pragma once

#include <string>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"

namespace mirel2d::spritetest {

// The sprite sheets and their picture made by Python's plistlib.
inline const std::string kSheets = ZUBO_SHEET_FIXTURE_DIR;

// The director's content scale factor, which drawing reads through the director's facts.
inline void SetContentScale(float scale) { Director::getInstance()->setContentScaleFactor(scale); }

// What a sprite test leaves: the frame cache, the autoreleased objects, the director with its
// texture cache, the file utilities and the content scale.
inline void ForgetSpriteState() {
    SpriteFrameCache::destroyInstance();
    PoolManager::getInstance()->getCurrentPool()->clear();
    Director::destroyInstance();
    FileUtils::destroyInstance();
    setDirectorFactsSource(nullptr);
}

}  // namespace mirel2d::spritetest
