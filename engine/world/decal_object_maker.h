#pragma once

#include "engine/world/i_decal_object.h"

namespace zubo::world {

// The decal objects the running program makes: vertex decals around the renderer's decals. Pixel decals
// are not made yet, so the factory always asks the renderer.
class DecalObjectMaker final : public IDecalObjectMaker {
public:
    static DecalObjectMaker& Instance();

    bool IsPixelDecalSupported() override { return false; }
    IDecalObject* MakePixelDecal(render::ITexture*) override { return nullptr; }
    IDecalObject* MakeVertexDecal(render::IDecal* decal) override;

private:
    DecalObjectMaker() = default;
};

}  // namespace zubo::world
