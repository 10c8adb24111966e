#pragma once

#include "engine/world/space/i_sfx_decals.h"

namespace zubo::world {

// The sprites' decals as the scenes draw them: a decal object of the decal factory on a child node of the
// sprite's node, which the scene's decal manager then draws. Main thread.
class SceneSfxDecals final : public ISfxDecals {
public:
    static SceneSfxDecals& Instance();

    // Every scene takes the decal factory's decals while the factory has a maker.
    bool SupportsDecals(INodeScene* scene) override;
    // Null when the factory makes none or the node refuses the child.
    ISfxDecal* CreateDecal(INodeScene* scene, render::ITexture* texture, ISpaceNode& parent) override;

private:
    SceneSfxDecals() = default;
};

}  // namespace zubo::world
