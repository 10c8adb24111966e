#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/render/i_texture.h"
#include "engine/world/space/cgi_visibility_map.h"
#include "engine/world/space/i_sky_base.h"

namespace zubo::world {

template <typename T>
struct CallRelease {
    void operator()(T* object) const { object->Release(); }
};

// An object that one owner gives back with its Release.
template <typename T>
using Released = std::unique_ptr<T, CallRelease<T>>;

// What a scene's description made for the scene: the textures, the sky box and the region visibility
// map it holds, whether a light it read casts shadows, and the point-cloud file of its "DefaultScene".
struct SceneDescriptionResources {
    Released<render::ITexture> environmentMap;
    std::array<Released<render::ITexture>, 2> irradianceMaps;
    Released<ISkyBase> skyBox;
    std::unique_ptr<CgiVisibilityMap> visibilityMap;
    bool lightsCastShadow = false;
    std::string pointCloudPath;
};

}  // namespace zubo::world
