#pragma once

#include "engine/world/space/i_decal_object.h"

namespace zubo::world {

// The decal objects the running program makes: pixel decals where the renderer keeps the scene's depth
// for them to project onto, else vertex decals around the renderer's decals.
class DecalObjectMaker final : public IDecalObjectMaker {
public:
    static DecalObjectMaker& Instance();

    bool IsPixelDecalSupported() override;
    IDecalObject* MakePixelDecal(render::ITexture* texture) override;
    IDecalObject* MakeVertexDecal(render::IDecal* decal) override;

private:
    DecalObjectMaker() = default;
};

}  // namespace zubo::world
