#include "engine/mirelui/mirel_engine_caches.h"

#include "engine/mirel2d/mirel/base/async_task_pool.h"
#include "engine/mirel2d/mirel/fonts/bm_font_configuration.h"
#include "engine/mirel2d/mirel/fonts/font_atlas_cache.h"
#include "engine/mirel2d/mirel/fonts/font_free_type.h"
#include "engine/mirel2d/mirel/fonts/shared_font_texture.h"
#include "engine/mirel2d/mirel/nodes/animation_cache.h"
#include "engine/mirel2d/mirel/renderer/buffer_pools.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirelui/zubo_mirel_renderer.h"

namespace zubo::mirelui {

void MirelEngineCaches::purgeIdleLettersOfAll(float ratio) { mirel2d::FontAtlasCache::purgeIdleLettersOfAll(ratio); }

void MirelEngineCaches::purgeFontCaches() {
    mirel2d::FontAtlasCache::purgeCachedData();
    mirel2d::BMFontConfiguration::removeFNTCache();
}

void MirelEngineCaches::flushFontTextures() { mirel2d::SharedFontTexture::flush(); }

void MirelEngineCaches::reopenFontFiles() { mirel2d::FontFreeType::reopenAllFontObjects(); }

// The shared glyph pages go with FreeType, while their device layer still exists: kept to the end
// of the process they would let go of their device textures after the device.
void MirelEngineCaches::shutDownFreeType() {
    mirel2d::FontFreeType::shutdownFreeType();
    mirel2d::SharedFontTexture::destroyAll();
}

void MirelEngineCaches::destroyAnimationCache() { mirel2d::AnimationCache::destroyInstance(); }

void MirelEngineCaches::destroyServiceObject() { mirel2d::AsyncTaskPool::destroyInstance(); }

void MirelEngineCaches::destroyRenderResources() {
    mirel2d::destroyBufferPools();
    if (auto* device = dynamic_cast<ZuboMirelRenderer*>(mirel2d::hal::getRenderer())) {
        device->ClearPipelines();
    }
}

}  // namespace zubo::mirelui
