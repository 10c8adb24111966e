/*
 * Steps the scene worlds and holds their list and the settings new objects start from. Update
 * gathers frame time, KickPhysics hands it to the worker once enough is there, and WaitPhysics
 * must close that step before the main thread changes the list. Without a running worker, Update
 * does the step itself. The flag stepInProgress marks the span in which the worker may be walking
 * the list and using the gathered time.
 */
#include "engine/collision/bullet/col_system.h"

#include <algorithm>
#include <cmath>

#include "engine/collision/bullet/module_values.h"
#include "engine/collision/bullet/scene_col.h"

namespace zubo::collision {
namespace {

// KickPhysics starts no step for less gathered time.
constexpr float kKickThreshold = 0.016f;

}  // namespace

ColSystem& ColSystem::Instance() {
    static ColSystem system;
    return system;
}

ColSystem::ColSystem() = default;

// The loop ends only because a destroyed world takes itself off the list through RemoveScene.
void ColSystem::DestroyAllScenes() {
    WaitPhysics();
    while (!scenes.empty())
        scenes.back()->Destroy();
}

void ColSystem::RemoveDebugDrawers() {
    for (SceneCol* scene : scenes)
        scene->RemoveDebugDrawer();
}

void ColSystem::RemoveScene(SceneCol* scene) {
    const auto found = std::find(scenes.begin(), scenes.end(), scene);
    if (found != scenes.end())
        scenes.erase(found);
}

ISceneCol* ColSystem::CreateSceneCol() {
    // The list stays as it is while the physics thread walks it.
    WaitPhysics();
    auto* scene = new SceneCol(*this);
    scenes.push_back(scene);
    return scene;
}

// Only this clears the flag, so a step the worker has long finished still counts as in progress,
// and KickPhysics refuses another, until this is called.
void ColSystem::WaitPhysics() {
    if (worker.IsRunning() && stepInProgress.load(std::memory_order_acquire)) {
        worker.WaitForStep();
        stepInProgress.store(false, std::memory_order_release);
    }
}

void ColSystem::UpdateScenes() {
    for (SceneCol* scene : scenes)
        scene->UpdateRagdolls();
}

void ColSystem::Update(float dt) {
    // This step uses the time of earlier calls, as dt is added at the end: after calls of 0.02 and
    // 0.03, the second one steps 0.02.
    if (!worker.IsRunning())
        StepScenes();
    // A script callback of a post-step may destroy any world, this one included: the walk goes on with
    // the world that now stands at the place of the one post-stepped.
    for (size_t i = 0; i < scenes.size();) {
        SceneCol* scene = scenes[i];
        scene->PostStep();
        // With A, B, C and i at 1, B destroying itself or A leaves C at place 1, so C is next and
        // none is skipped.
        if (i < scenes.size() && scenes[i] == scene)
            ++i;
    }
    if (std::isfinite(dt) && dt > 0.0f)
        accumulatedTime += dt;
}

bool ColSystem::KickPhysics() {
    // Short frames add up: at 0.010 a frame the first kick is refused and the second goes ahead
    // with 0.020.
    if (!worker.IsRunning() || stepInProgress.load(std::memory_order_acquire) || accumulatedTime < kKickThreshold)
        return false;
    // Set before the signal, so the flag already stands when the worker begins.
    stepInProgress.store(true, std::memory_order_release);
    worker.Signal();
    return true;
}

void ColSystem::StepScenes() {
    if (simulationEnabled.load(kRelaxed)) {
        for (SceneCol* scene : scenes)
            scene->Step(accumulatedTime);
    }
    // Reset with the simulation off too, so a pause is dropped and not made up in one large step.
    accumulatedTime = 0.0f;
}

bool ColSystem::StartPhysicsThread() {
    return worker.Start([this] { StepScenes(); });
}

void ColSystem::StopPhysicsThread() {
    // The wait comes first because WaitPhysics does nothing once the worker has stopped, which
    // would leave the flag set.
    WaitPhysics();
    worker.Stop();
}

void ColSystem::SetDefaultMargin(float margin) {
    if (std::isfinite(margin) && margin >= 0.0f)
        SetShapeMargin(margin);
}

float ColSystem::GetDefaultMargin() const { return GetShapeMargin(); }

void ColSystem::SetVisibleModelGroupAndFilter(uint16_t group, uint16_t filter) {
    visibleGroup.store(group, kRelaxed);
    visibleFilter.store(filter, kRelaxed);
}

void ColSystem::SetInvisibleModelGroupAndFilter(uint16_t group, uint16_t filter) {
    invisibleGroup.store(group, kRelaxed);
    invisibleFilter.store(filter, kRelaxed);
}

void ColSystem::SetDefaultGroupAndFilter(uint16_t group, uint16_t filter, uint32_t colour) {
    defaultGroup.store(group, kRelaxed);
    defaultFilter.store(filter, kRelaxed);
    defaultColour.store(colour, kRelaxed);
}

}  // namespace zubo::collision
