/*
 * Builds decals through Decal with the bound renderer and a depth-range flag taken from its device
 * type; the falloff texture comes from the decal manager.
 */
#include "engine/render/module/renderer_decals.h"

#include "engine/render/decal/decal.h"
#include "engine/render/decal/decal_mgr.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::render {

IDecal* RendererDecals::CreateDecal(ITexture* texture) {
    // Only the OpenGL device clips depth from -1.
    return Decal::Create(renderer, texture, renderer.GetDeviceType() != IRenderer::kDeviceGL);
}

ITexture* RendererDecals::GetFalloffTexture() { return manager.GetFalloffTexture(); }

}  // namespace zubo::render
