/*
 * Creates sim-UI objects and keeps each in one live set; an object's Release takes it out again
 * through Forget, so Shutdown meets just those still in the set.
 */
#include "engine/world/objects/sim_ui_factory.h"

#include "engine/utils/log_front.h"
#include "engine/world/objects/sim_ui_object.h"

namespace zubo::world {

SimUiObjectFactory& SimUiObjectFactory::Instance() {
    static SimUiObjectFactory factory;
    return factory;
}

SimUiObject* SimUiObjectFactory::CreateFromTexture(render::ITexture* texture, int32_t depth) {
    auto* object = new SimUiObject(texture, nullptr, depth);
    live.Add(object);
    return object;
}

SimUiObject* SimUiObjectFactory::CreateFromTextureGroup(render::ITextureGroup* group, int32_t depth) {
    auto* object = new SimUiObject(nullptr, group, depth);
    live.Add(object);
    return object;
}

void SimUiObjectFactory::Shutdown() {
    // Counted before DestroyAll; the cast is there because %d takes an int, not a size_t.
    if (const size_t left = live.Count(); left != 0)
        common::LogError("There're %d simple ui objects in the factory!", static_cast<int32_t>(left));
    live.DestroyAll();
}

}  // namespace zubo::world
