// The world's ray query: the current scene's collision world answers it.
#include "engine/world/effects/i_sfx_scene.h"
#include "engine/world/scene/scene.h"
#include "engine/world/service/world.h"

namespace zubo::world {

bool World::RayQuery(const Vector3& from, const Vector3& to, uint32_t colour, uint16_t mask, uint16_t group,
                     int32_t filter, Vector3& hit) {
    auto* scene = dynamic_cast<Scene*>(GetCurrentWorldScene());
    IWorldRayQuery* ground = scene != nullptr ? scene->GetSfxSceneServices()->GetGroundQuery() : nullptr;
    return ground != nullptr && ground->RayQuery(from, to, colour, mask, group, filter, hit);
}

}  // namespace zubo::world
