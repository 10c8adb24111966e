// The scene's triggers as the scripts drive them: the tracked point, the callback, the queries, and what
// the trigger events read of the scene (main light, ambient colours, sky material).
#include <cfloat>
#include <cstring>

#include "engine/world/space/i_light.h"
#include "engine/world/space/i_sky_base.h"
#include "engine/math3d/color_f.h"
#include "engine/world/space/i_dynamic_gi_store.h"
#include "engine/world/lighting/render_view.h"
#include "engine/world/scene/scene.h"
#include "engine/world/scene/scene_trigger.h"
#include "engine/world/scene/trigger_event.h"

namespace zubo::world {

void Scene::UpdateTriggers(const Vector3& point) {
    // A callback moving the point again runs a nested pass inside this one.
    BeginScriptPass();
    ++triggerPasses;
    // Going by index and reading the size again each turn keeps the loop valid if a callback
    // changes the list; a pending destruction ends it before the next trigger.
    for (size_t i = 0; i < triggers.size() && !destroyPending; ++i) {
        if (triggers[i]->IsInside() && !triggers[i]->Contains(point))
            triggers[i]->Leave();
    }
    for (size_t i = 0; i < triggers.size() && !destroyPending; ++i) {
        if (!triggers[i]->IsInside() && triggers[i]->Contains(point))
            triggers[i]->Enter();
        // Runs for triggers the point is outside of as well, because one left in the loop above
        // may still be blending back.
        triggers[i]->Update();
    }
    // The count must drop first, or ResetTriggers would only set the flag again. With one nested
    // pass it goes 2 to 1 without a reset, then 1 to 0, where the waiting reset runs once.
    if (--triggerPasses == 0 && triggerResetPending && !destroyPending) {
        triggerResetPending = false;
        ResetTriggers();
    }
    EndScriptPass();
}

void Scene::ResetTriggers() {
    // Asked by a callback while triggers fire: the events firing would go on from a state half reset, so
    // the reset waits for the outermost pass to end.
    if (triggerPasses > 0) {
        triggerResetPending = true;
        return;
    }
    for (SceneTrigger* trigger : triggers)
        trigger->Reset(*this);
}

// Reaches only the triggers in the list now; one added later gets no callback from this call.
void Scene::SetTriggerCallback(ITriggersCallback* callback) {
    for (SceneTrigger* trigger : triggers)
        trigger->SetCallback(callback);
}

// The match is exact and case-sensitive, and the first of several equal names wins. Triggers keep
// at most 49 characters, so a longer name finds nothing.
SceneTrigger* Scene::FindTrigger(const char* triggerName) const {
    if (triggerName == nullptr)
        return nullptr;
    for (SceneTrigger* trigger : triggers) {
        if (std::strcmp(trigger->GetName(), triggerName) == 0)
            return trigger;
    }
    return nullptr;
}

SceneTrigger* Scene::GetNearestTrigger(const Vector3& point) const {
    SceneTrigger* nearest = nullptr;
    float best = FLT_MAX;
    for (SceneTrigger* trigger : triggers) {
        const Vector3 d = *trigger->GetPosition() - point;
        // Squared distance is enough for comparing: an offset of (3, 4, 0) gives 25. It is
        // measured to the zone's position, ignoring its size, and on a tie the earlier trigger
        // stays.
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        if (distance < best) {
            best = distance;
            nearest = trigger;
        }
    }
    return nearest;
}

// Where zones overlap, the first in list order is returned; null when the point is in none.
SceneTrigger* Scene::GetActiveTrigger() const {
    for (SceneTrigger* trigger : triggers) {
        if (trigger->IsInside())
            return trigger;
    }
    return nullptr;
}

void Scene::EnableAllTriggerEvents(int32_t type, bool on) {
    for (SceneTrigger* trigger : triggers) {
        for (uint32_t i = 0; i < trigger->GetEventCount(); ++i) {
            TriggerEvent* event = trigger->GetEvent(i);
            if (event->GetType() == type)
                event->SetEnable(on);
        }
    }
}

ILight* Scene::GetMainLight() const {
    if (renderView == nullptr)
        return nullptr;
    // The front light of the first list counts as the main one.
    const std::vector<ILight*>& lights = renderView->GetLightLists()[0];
    return lights.empty() ? nullptr : lights.front();
}

void Scene::GetDefaultRadianceCube(AmbientBlock& out) const { dynamicGiMap.GetDefaultCube(out); }

void Scene::SetDefaultRadianceCube(const AmbientBlock& cube) {
    // The cube is flat, three floats to a face: face 2 starts at cube[6]. The environment keeps
    // the values even when there is no dynamicGi to receive them.
    for (size_t i = 0; i < env.radiance.size(); ++i)
        std::memcpy(env.radiance[i].data(), &cube[i * 3], sizeof(env.radiance[i]));
    if (dynamicGi != nullptr)
        dynamicGi->SetRadiance(env.radiance);
}

// Unpacks six colours into r, g, b triples, the last filling cube[15] to cube[17]; alpha is not
// used.
void Scene::SetDefaultRadiance(const std::array<uint32_t, 6>& colors) {
    AmbientBlock cube;
    for (size_t i = 0; i < colors.size(); ++i) {
        const ColorF color(colors[i]);
        cube[i * 3] = color.r;
        cube[i * 3 + 1] = color.g;
        cube[i * 3 + 2] = color.b;
    }
    SetDefaultRadianceCube(cube);
}

render::IMaterial* Scene::GetSkyMaterial() const {
    ISkyBase* sky = GetSkyBox();
    return sky != nullptr ? sky->GetMaterial(0) : nullptr;
}

}  // namespace zubo::world
