#pragma once

#include "engine/mirel2d/mirel/nodes/engine_caches.h"

namespace zubo::mirelui {

// The engine's caches as the UI module installs them for the director. Of the text side, the font
// atlases evict idle letters and the shared glyph pages upload and age their copies each drawn
// frame, the purge of cached data empties the atlases and the bitmap-font descriptions, the
// FreeType fonts open their files again when the mapping switch changes and FreeType shuts down at
// the director's end; there are no label caches yet, so their step does nothing. The animation cache,
// the render resources (the renderer's pooled buffers and the device layer's compiled pipelines) and the asynchronous
// task pool go at the director's end. UI thread only.
class MirelEngineCaches final : public mirel2d::EngineCaches {
public:
    void purgeIdleLettersOfAll(float ratio) override;
    void flushFontTextures() override;
    void purgeFontCaches() override;
    void reopenFontFiles() override;
    void destroyCacheMap() override {}
    void shutDownFreeType() override;
    void destroyAnimationCache() override;
    void destroyServiceObject() override;
    void destroyRenderResources() override;
};

}  // namespace zubo::mirelui
