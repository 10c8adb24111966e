#pragma once

namespace zubo::game {
class IAsyncLoader;
}

namespace zubo::world {

// Registers the mesh-data (type 33) and skeletal-animation data (type 34) managers with the
// asynchronous loader; the world calls it at start-up.
void RegisterMeshResLoaders(game::IAsyncLoader& loader);

}  // namespace zubo::world
