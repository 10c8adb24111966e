/*
 * Passes a font picture's path to the director's texture cache, and yields null for an empty path
 * or without a cache.
 */
#include "engine/mirel2d/mirel/fonts/font_image.h"

#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"

namespace mirel2d {

Texture2D* loadFontImage(const std::string& path) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    return cache != nullptr && !path.empty() ? cache->addImage(path) : nullptr;
}

}  // namespace mirel2d
