/*
 * Lights are made here by kind and recorded in a set that owns them, so a pointer from CreateLight
 * stays valid until DestroyLight or the pool's destructor deletes it. DestroyLight looks the
 * pointer up by address before anything is deleted.
 */
#include "engine/render/light_pool.h"

#include "engine/render/light_base.h"

namespace zubo::render {

LightPool& LightPool::Instance() {
    static LightPool pool;
    return pool;
}

LightPool::~LightPool() {
    for (LightBase* light : lights) {
        delete light;
    }
}

LightBase* LightPool::CreateLight(uint32_t kind) {
    if (lights.size() >= kMaxLights) {
        return nullptr;
    }
    LightBase* light = nullptr;
    switch (kind) {
        case kPointLight:
            light = new LightPoint;
            break;
        case kSpotLight:
            light = new LightSpot;
            break;
        case kDirectionLight:
            light = new LightDir;
            break;
        default:
            return nullptr;
    }
    // Reached for all three kinds; an unknown kind has already returned, so nothing null is
    // configured or inserted.
    light->SetPointLightRef(defaultPointLightRef);
    lights.insert(light);
    return light;
}

void LightPool::DestroyLight(LightBase* light) {
    // Only lights of this pool are destroyed, each once.
    if (lights.erase(light) != 0) {
        delete light;
    }
}

}  // namespace zubo::render
