// The world's ray query: the current scene's collision world answers it.
#include "engine/collision/interface/i_scene_col.h"
#include "engine/world/scene/scene.h"
#include "engine/world/service/world.h"

namespace zubo::world {

bool World::RayQuery(const Vector3& from, const Vector3& to, uint32_t colour, uint16_t mask, uint16_t group,
                     int32_t filter, Vector3& hit) {
    auto* scene = dynamic_cast<Scene*>(GetCurrentWorldScene());
    collision::ISceneCol* collision = scene != nullptr ? scene->GetCollisionScene(false) : nullptr;
    if (collision == nullptr || filter < 0 || filter > static_cast<int32_t>(collision::FilterType::kEqual))
        return false;
    const collision::IColResult& result =
        collision->HitByRay(from, to, colour, mask, group, static_cast<collision::FilterType>(filter));
    if (!result.IsHit())
        return false;
    hit = result.GetHitPoint();
    return true;
}

}  // namespace zubo::world
