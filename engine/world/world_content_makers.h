#pragma once

#include "engine/world/i_scene_content_makers.h"

namespace zubo::world {

// The program's makers of scene content: the model, effect and light factories, the asynchronous loader's
// resources and the renderer's textures. One per process.
class WorldContentMakers final : public ISceneContentMakers {
public:
    static WorldContentMakers& Instance();

    common::AsyncData* FetchResource(const char* path, uint32_t type) override;
    ISpaceObject* CreateModel(common::AsyncData* mesh) override;
    ISpaceObject* CreateEffect(common::AsyncData* effect, uint32_t flags) override;
    ISpaceObject* CreateLight(SpaceNode& parent, utils::IXmlDoc& element, bool bakeMode) override;
    render::ITexture* LoadTexture(const char* path) override;
    // No device reports a render condition level yet: every condition is met.
    uint32_t GetRenderConditionLevel() override { return 0xFFFFFFFF; }

private:
    WorldContentMakers() = default;
};

}  // namespace zubo::world
