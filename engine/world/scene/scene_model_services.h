#pragma once

#include <vector>

#include "engine/world/space/i_model_scene_services.h"

namespace zubo::world {

class Scene;

// What models entering and leaving ask of their scene, answered by the scene: its fog mode, its active
// camera as the shadow reference at the camera's shadow distance, its shader macros, the occlusion id
// its map has for the model's node identifier, and the list of models in scene physics. Level of detail
// is the scene's object entry and exit (which keep a hidden detail object out of it), so the model's own
// calls add nothing. Nothing gives the scene lighting or weather switches or shared objects: both
// switches stay off and no shared object is found. Owned by its scene. Main thread.
class SceneModelServices final : public IModelSceneServices {
public:
    explicit SceneModelServices(Scene& scene) : scene(scene) {}

    void AddLodModel(IModelBase*) override {}
    void RemoveLodModel(IModelBase*) override {}
    // A model is listed once, in the order models joined.
    void AddPhysicsObject(IModelBase* model) override;
    void RemovePhysicsObject(IModelBase* model) override;
    ISharedSceneObject* FindSharedObject(const char*) override { return nullptr; }
    int32_t FindOccludeId(const IModelBase* model) override;
    ModelSceneSettings GetModelSceneSettings() override;
    const SceneMacro* GetSceneMacros() override;
    uint32_t GetSceneMacroCount() override;
    render::ProbeLighting GetLightProbes(const Vector3& point) override;

    const std::vector<IModelBase*>& GetPhysicsModels() const { return physicsModels; }

private:
    Scene& scene;
    std::vector<IModelBase*> physicsModels;
};

}  // namespace zubo::world
