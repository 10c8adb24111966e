#pragma once

#include "engine/render/i_decal_services.h"

namespace zubo::render {

class DecalMgr;
class IRenderer;

// Decals made over the renderer, their projectors in its device's depth range, and the decal manager's
// falloff texture.
class RendererDecals final : public IDecalServices {
public:
    RendererDecals(IRenderer& renderer, DecalMgr& manager) : renderer(renderer), manager(manager) {}

    IDecal* CreateDecal(ITexture* texture) override;
    ITexture* GetFalloffTexture() override;

private:
    IRenderer& renderer;
    DecalMgr& manager;
};

}  // namespace zubo::render
