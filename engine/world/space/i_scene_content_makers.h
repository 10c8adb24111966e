#pragma once

#include <cstdint>

namespace zubo::collision {
class ICollision;
}
namespace zubo::common {
class AsyncData;
}
namespace zubo::render {
class IMaterialGroupData;
class ITexture;
}  // namespace zubo::render
namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::world {

class IDecalObject;
class ISpaceObject;
class ITrack;
class SpaceNode;

// What the scene content reader asks of the world's factories, resource cache and renderer while it builds
// a file's objects. The world's own makers serve the program; the calls are the thread-safe loading calls
// of those services, made on a loader thread.
class ISceneContentMakers {
public:
    static constexpr uint32_t kMeshResource = 33;
    static constexpr uint32_t kEffectResource = 35;

    // The loaded resource of the path with a reference for the caller; null when it does not load.
    virtual common::AsyncData* FetchResource(const char* path, uint32_t type) = 0;
    // A model of loaded mesh data with its bound objects; null when the data give none.
    virtual ISpaceObject* CreateModel(common::AsyncData* mesh) = 0;
    // An effect of loaded effect data with the creation flags; null when the data give none.
    virtual ISpaceObject* CreateEffect(common::AsyncData* effect, uint32_t flags) = 0;
    // The light of a light element, placed under the parent; null when none is made.
    virtual ISpaceObject* CreateLight(SpaceNode& parent, utils::IXmlDoc& element, bool bakeMode) = 0;
    // A texture with a reference for the caller, or null.
    virtual render::ITexture* LoadTexture(const char* path) = 0;
    // The material group of a .mtg file with a reference for the caller, or null.
    virtual render::IMaterialGroupData* LoadMaterialGroup(const char* path) = 0;
    // A motion track of a track file with a reference for the caller, or null.
    virtual ITrack* CreateTrack(const char* path) = 0;
    // A decal that draws the texture (a pixel decal where the world makes them), or null.
    virtual IDecalObject* CreateDecal(render::ITexture* texture) = 0;
    // The collision module that loads a node's collision data; null without one.
    virtual collision::ICollision* GetCollision() = 0;
    // Entities of a higher render condition are not made.
    virtual uint32_t GetRenderConditionLevel() = 0;

protected:
    ~ISceneContentMakers() = default;
};

}  // namespace zubo::world
