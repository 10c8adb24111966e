#pragma once

#include "engine/world/space/i_scene_content_makers.h"

namespace zubo::world {

// The program's makers of scene content: the model, effect, light, track and decal factories, the
// asynchronous loader's resources, the renderer's textures and material groups, and the collision module.
// One per process.
class WorldContentMakers final : public ISceneContentMakers {
public:
    static WorldContentMakers& Instance();

    common::AsyncData* FetchResource(const char* path, uint32_t type) override;
    ISpaceObject* CreateModel(common::AsyncData* mesh) override;
    ISpaceObject* CreateEffect(common::AsyncData* effect, uint32_t flags) override;
    ISpaceObject* CreateLight(SpaceNode& parent, utils::IXmlDoc& element, bool bakeMode) override;
    render::ITexture* LoadTexture(const char* path) override;
    render::IMaterialGroupData* LoadMaterialGroup(const char* path) override;
    ITrack* CreateTrack(const char* path) override;
    IDecalObject* CreateDecal(render::ITexture* texture) override;
    collision::ICollision* GetCollision() override;
    // No device reports a render condition level yet: every condition is met.
    uint32_t GetRenderConditionLevel() override { return 0xFFFFFFFF; }

private:
    WorldContentMakers() = default;
};

}  // namespace zubo::world
