/*
 * Pairs each of two resource type constants with the singleton manager of the same data class and
 * registers both pairs with the loader it is given.
 */
#include "engine/world/model/mesh_res_loaders.h"

#include "engine/game/i_async_loader.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model/mesh_data_mgr.h"
#include "engine/world/model/skel_anims_data.h"
#include "engine/world/model/skel_anims_data_mgr.h"

namespace zubo::world {

void RegisterMeshResLoaders(game::IAsyncLoader& loader) {
    loader.RegisterResLoader(MeshData::kResType, &MeshDataMgr::Instance());
    loader.RegisterResLoader(SkelAnimsData::kResType, &SkelAnimsDataMgr::Instance());
}

}  // namespace zubo::world
