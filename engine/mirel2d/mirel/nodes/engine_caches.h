#pragma once

namespace mirel2d {

// The caches of the engine's text and drawing side that the director drives but the toolkit core
// does not hold: the font atlases with their shared glyph textures, the label caches, FreeType,
// the animation cache and the render step's shared buffers. The engine's UI module installs them;
// without them these steps do nothing. UI thread only.
class EngineCaches {
public:
    virtual ~EngineCaches() = default;

    // Each drawn frame, before the scene is visited, in this order.
    virtual void purgeIdleLettersOfAll(float ratio) = 0;
    virtual void flushFontTextures() = 0;

    // The director's purge of cached data: the label and font caches let go of their textures.
    virtual void purgeFontCaches() = 0;
    // The font-file mapping switch changed: every open font opens its file again.
    virtual void reopenFontFiles() = 0;

    // The director's end, each at its place among the toolkit's own caches.
    virtual void destroyCacheMap() = 0;
    virtual void shutDownFreeType() = 0;
    virtual void destroyAnimationCache() = 0;
    virtual void destroyServiceObject() = 0;
    // Last, once the view has ended.
    virtual void destroyRenderResources() = 0;

    // Null until installed; not owned.
    static EngineCaches* getInstance();
    static void setInstance(EngineCaches* caches);
};

}  // namespace mirel2d
