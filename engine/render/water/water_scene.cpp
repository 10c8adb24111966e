/*
 * Ties a view's refraction step to the record's own context, so the record must stay in place.
 */
#include "engine/render/water/water_scene.h"

namespace zubo::render {

WaterScene::WaterScene(IMirrorServices& services, SceneContext& key)
    : key(key), reflection(services), refraction(services) {
    context.SetCamera(key.GetCamera());
    context.SetView(key.GetView());
    refraction.sceneContext = &context;
}

}  // namespace zubo::render
