/*
 * Holds the one process-wide settings object, built on first use.
 */
#include "engine/world/model/mesh_world_settings.h"

namespace zubo::world {

MeshWorldSettings& GetMeshWorldSettings() {
    static MeshWorldSettings settings;
    return settings;
}

}  // namespace zubo::world
