/*
 * Makes textures over the recording device layer and clears process-wide state when a test ends.
 * The destructor body runs before the hal member is destroyed, so what it releases still finds
 * that layer installed.
 */
#include "tests/support/mirel_recording/drawing_scope.h"

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"

namespace zubo::testing {

RecordingHalTexture* RecordedDevice(const mirel2d::Texture2D* texture) {
    // The cast is unchecked: the device texture must come from the recording layer.
    return texture != nullptr ? static_cast<RecordingHalTexture*>(texture->getHalTexture().get()) : nullptr;
}

DrawingScope::~DrawingScope() {
    // Autoreleased objects go first, while the caches still exist.
    mirel2d::PoolManager::getInstance()->getCurrentPool()->clear();
    mirel2d::GLProgramStateCache::destroyInstance();
    mirel2d::GLProgramCache::destroyInstance();
    mirel2d::setDirectorFactsSource(nullptr);
    mirel2d::setCameraDepthSource(nullptr);
}

mirel2d::Texture2D* DrawingScope::makeTexture(int32_t formatCode, int32_t width, int32_t height) {
    auto* texture = new mirel2d::Texture2D();
    texture->initWithHalTexture(hal.createTextureWithUsage(width, height, formatCode, 0));
    // The pool takes over the reference from new; a caller that outlives the drain must retain the
    // texture.
    texture->autorelease();
    return texture;
}

}  // namespace zubo::testing
