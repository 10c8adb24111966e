/*
 * Forwards the renderer's update, device-loss, reset and shutdown calls to the texture manager,
 * asking the accessor for it on each call and keeping no reference.
 */
#include "engine/render/texture/texture_render_manager.h"

#include <utility>

#include "engine/render/texture/image_size_cache.h"
#include "engine/render/texture/texture_mgr.h"

namespace zubo::render {

TextureRenderManager::TextureRenderManager() : manager(&TextureMgr::Instance) {}

// The accessor must not be empty: calling an empty std::function throws std::bad_function_call.
TextureRenderManager::TextureRenderManager(Accessor manager) : manager(std::move(manager)) {}

void TextureRenderManager::Update() { manager().UpdateTextures(); }

void TextureRenderManager::OnDeviceLost() { manager().ReleaseDeviceTextures(); }

void TextureRenderManager::OnDeviceReset() { manager().RecreateInvalidTextures(); }

// The image-size cache goes right after the textures.
void TextureRenderManager::Shutdown() {
    manager().ReleaseAll();
    ImageSizeCache::Instance().Clear();
}

}  // namespace zubo::render
