#include "engine/render/texture/texture_render_manager.h"

#include <utility>

#include "engine/render/texture/texture_mgr.h"

namespace zubo::render {

TextureRenderManager::TextureRenderManager() : manager(&TextureMgr::Instance) {}

TextureRenderManager::TextureRenderManager(Accessor manager) : manager(std::move(manager)) {}

void TextureRenderManager::OnDeviceLost() { manager().ReleaseDeviceTextures(); }

void TextureRenderManager::OnDeviceReset() { manager().RecreateInvalidTextures(); }

void TextureRenderManager::Shutdown() { manager().ReleaseAll(); }

}  // namespace zubo::render
