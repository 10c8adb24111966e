#pragma once

#include <cstdint>
#include <map>

#include "engine/render/mirror/reflection_render_step.h"
#include "engine/render/scene_context.h"
#include "engine/render/water/refraction_render_step.h"

namespace zubo::render {

class IMirrorServices;
class WaterReflectionEntry;

// The water of one view: its planes by height this frame, a scene context of its own seen through the
// view's camera for the refraction, and the steps drawing the images.
struct WaterScene {
    WaterScene(IMirrorServices& services, SceneContext& key);

    SceneContext& key;
    std::map<float, WaterReflectionEntry*> planes;
    SceneContext context;
    ReflectionRenderStep reflection;
    RefractionRenderStep refraction;
    uint32_t itemCount = 0;
};

}  // namespace zubo::render
