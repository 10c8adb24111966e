/*
 * Answers what models ask of their scene from the scene's state at the moment of the call. The one
 * thing kept here is the list of physics models. Scene makes the services object on first request
 * and reads that list back through it.
 */
#include "engine/world/scene/scene_model_services.h"

#include <algorithm>
#include <memory>

#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_model_base.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/scene/scene.h"

namespace zubo::world {

IModelSceneServices* Scene::GetModelSceneServices() {
    if (modelServices == nullptr)
        modelServices = std::make_unique<SceneModelServices>(*this);
    return modelServices.get();
}

const std::vector<IModelBase*>& Scene::GetPhysicsModels() {
    // Called for its side effect: modelServices has to exist before the next line goes through it.
    GetModelSceneServices();
    return modelServices->GetPhysicsModels();
}

void SceneModelServices::AddPhysicsObject(IModelBase* model) {
    if (model != nullptr && std::find(physicsModels.begin(), physicsModels.end(), model) == physicsModels.end())
        physicsModels.push_back(model);
}

void SceneModelServices::RemovePhysicsObject(IModelBase* model) {
    const auto found = std::find(physicsModels.begin(), physicsModels.end(), model);
    if (found != physicsModels.end())
        physicsModels.erase(found);
}

int32_t SceneModelServices::FindOccludeId(const IModelBase* model) {
    // A null model or one without a node gives -1.
    const ISpaceNode* node = model != nullptr ? model->GetSpaceNode() : nullptr;
    return node != nullptr ? scene.GetOccludeIdMap().FindModelByWords(node->GetIdentifier()) : -1;
}

ModelSceneSettings SceneModelServices::GetModelSceneSettings() {
    ModelSceneSettings settings;
    FogInfo fog;
    scene.GetFogBlock(fog);
    settings.fogMode = fog.type;
    const ICamera* camera = scene.GetActiveCamera();
    ISpaceNode* node = camera != nullptr ? camera->GetSpaceNode() : nullptr;
    // Without an active camera that has a node, the shadow fields keep their ModelSceneSettings
    // defaults and only the fog mode is filled in.
    if (node != nullptr) {
        settings.hasShadowReference = true;
        settings.shadowReference = node->GetWorldPosition();
        settings.shadowDistance = camera->GetShadowDistance();
    }
    return settings;
}

const SceneMacro* SceneModelServices::GetSceneMacros() {
    const std::vector<SceneMacro>& macros = scene.GetSceneMacros();
    // Points into the scene's own vector, so it holds only until that vector changes.
    return macros.empty() ? nullptr : macros.data();
}

uint32_t SceneModelServices::GetSceneMacroCount() { return static_cast<uint32_t>(scene.GetSceneMacros().size()); }

render::ProbeLighting SceneModelServices::GetLightProbes(const Vector3& point) { return scene.GetLightProbes(point); }

}  // namespace zubo::world
