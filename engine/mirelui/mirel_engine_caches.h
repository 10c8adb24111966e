#pragma once

#include "engine/mirel2d/mirel/nodes/engine_caches.h"

namespace zubo::mirelui {

// The engine's caches as the UI module installs them for the director. Of the text side (font
// atlases, shared glyph textures, label caches, FreeType) there is nothing to step or let go of
// yet, so those steps do nothing; the animation cache, the render resources (the renderer's pooled
// buffers and the device layer's compiled pipelines) and the asynchronous task pool go at the
// director's end. UI thread only.
class MirelEngineCaches final : public mirel2d::EngineCaches {
public:
    void purgeIdleLettersOfAll(float) override {}
    void flushFontTextures() override {}
    void purgeFontCaches() override {}
    void reopenFontFiles() override {}
    void destroyCacheMap() override {}
    void shutDownFreeType() override {}
    void destroyAnimationCache() override;
    void destroyServiceObject() override;
    void destroyRenderResources() override;
};

}  // namespace zubo::mirelui
