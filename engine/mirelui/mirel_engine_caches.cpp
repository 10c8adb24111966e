/*
 * Forwards the director's teardown steps to the toolkit singletons and pools, and empties the
 * pipelines of the device layer.
 */
#include "engine/mirelui/mirel_engine_caches.h"

#include "engine/mirel2d/mirel/base/async_task_pool.h"
#include "engine/mirel2d/mirel/nodes/animation_cache.h"
#include "engine/mirel2d/mirel/renderer/buffer_pools.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirelui/zubo_mirel_renderer.h"

namespace zubo::mirelui {

void MirelEngineCaches::destroyAnimationCache() { mirel2d::AnimationCache::destroyInstance(); }

void MirelEngineCaches::destroyServiceObject() { mirel2d::AsyncTaskPool::destroyInstance(); }

void MirelEngineCaches::destroyRenderResources() {
    mirel2d::destroyBufferPools();
    // The cast gives null when no renderer is set or it is of another class; the pipelines step is
    // then skipped.
    if (auto* device = dynamic_cast<ZuboMirelRenderer*>(mirel2d::hal::getRenderer())) {
        device->ClearPipelines();
    }
}

}  // namespace zubo::mirelui
