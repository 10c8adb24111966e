#include "engine/world/scene/world_content_makers.h"

#include "engine/collision/interface/i_collision.h"
#include "engine/game/async_data.h"
#include "engine/game/engine_interfaces.h"
#include "engine/game/i_async_loader.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/world/lighting/light.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/effects/sfx_base.h"
#include "engine/world/effects/sfx_factory.h"
#include "engine/world/space/i_world_host.h"
#include "engine/world/model/mesh_data.h"

namespace zubo::world {
namespace {

// Lightmaps load without mip levels of their own.
constexpr int32_t kLightmapTextureOption = -3;

}  // namespace

WorldContentMakers& WorldContentMakers::Instance() {
    static WorldContentMakers makers;
    return makers;
}

common::AsyncData* WorldContentMakers::FetchResource(const char* path, uint32_t type) {
    if (type == kMeshResource)
        return ModelFactory::LoadMeshData(path);
    auto* loader = GetEngineInterface<game::IAsyncLoader>(EngineInterface::kAsyncLoader);
    return loader != nullptr ? loader->LoadResSync(path, type) : nullptr;
}

ISpaceObject* WorldContentMakers::CreateModel(common::AsyncData* mesh) {
    return ModelFactory::Instance().CreateModel(dynamic_cast<MeshData*>(mesh), true, true, 0);
}

ISpaceObject* WorldContentMakers::CreateEffect(common::AsyncData* effect, uint32_t flags) {
    return SfxFactory::Instance().CreateSfxFromData(effect, false, flags);
}

ISpaceObject* WorldContentMakers::CreateLight(SpaceNode& parent, utils::IXmlDoc& element, bool bakeMode) {
    return LightFactory::Instance().LoadFromXml(&parent, element, bakeMode);
}

render::ITexture* WorldContentMakers::LoadTexture(const char* path) {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    return renderer != nullptr ? renderer->LoadTexture(path, kLightmapTextureOption, 0, 0, nullptr, 0) : nullptr;
}

render::IMaterialGroupData* WorldContentMakers::LoadMaterialGroup(const char* path) {
    auto* renderer = GetEngineInterface<render::IRenderer>(EngineInterface::kRenderer);
    return renderer != nullptr ? renderer->LoadMaterialGroupData(path) : nullptr;
}

ITrack* WorldContentMakers::CreateTrack(const char* path) {
    ITrackFactory* factory = GetWorldHost().GetUnits().trackFactory;
    return factory != nullptr ? factory->CreateTrack(path) : nullptr;
}

IDecalObject* WorldContentMakers::CreateDecal(render::ITexture* texture) {
    IDecalFactory* factory = GetWorldHost().GetUnits().decalFactory;
    return factory != nullptr ? factory->CreateDecal(texture) : nullptr;
}

collision::ICollision* WorldContentMakers::GetCollision() {
    return GetEngineInterface<collision::ICollision>(EngineInterface::kCollision);
}

}  // namespace zubo::world
