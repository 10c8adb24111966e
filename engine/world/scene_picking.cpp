// Which models a screen point or a ray hits.
#include "engine/utils/log_front.h"
#include "engine/world/i_camera.h"
#include "engine/world/i_model_base.h"
#include "engine/world/i_object_mgr.h"
#include "engine/world/object_group.h"
#include "engine/world/scene.h"

namespace zubo::world {
namespace {

constexpr uint8_t kMainTarget = 0xFF;

class ModelCollector final : public IObjectQuery {
public:
    explicit ModelCollector(std::vector<IModelBase*>& models) : models(models) {}
    bool Test(ISpaceObject* object) override {
        if (auto* model = dynamic_cast<IModelBase*>(object))
            models.push_back(model);
        return true;
    }

private:
    std::vector<IModelBase*>& models;
};

bool PassesFilters(IModelBase& model, bool includeHidden, bool includeUnpickable) {
    return (includeHidden || model.IsVisible()) && (includeUnpickable || model.IsPickable());
}

}  // namespace

// The models a query looks at: every model of the scene without a group name, the group's models with
// one; false when the name names no group.
bool Scene::CollectCandidates(const char* group, std::vector<IModelBase*>& models) {
    if (group == nullptr) {
        if (IObjectMgr* mgr = GetObjectMgr(kModelObject)) {
            ModelCollector collector(models);
            mgr->ForEach(collector, nullptr);
        }
        return true;
    }
    const ObjectGroup* found = GetObjectGroup(group, false);
    if (found == nullptr)
        return false;
    for (ISpaceObject* member : found->GetMembers()) {
        if (member->GetType() != kModelObject)
            continue;
        if (auto* model = dynamic_cast<IModelBase*>(member))
            models.push_back(model);
    }
    return true;
}

IModelBase* Scene::PickRay(const render::Ray& ray, float& t, int32_t* part, const char* group, bool includeHidden,
                           bool includeUnpickable) {
    t = 1.0f;
    std::vector<IModelBase*> models;
    if (!CollectCandidates(group, models))
        return nullptr;
    IModelBase* nearest = nullptr;
    for (IModelBase* model : models) {
        // A hit shortens t, so each later hit is nearer.
        if (PassesFilters(*model, includeHidden, includeUnpickable) &&
            model->HitByRayAt(ray.origin, ray.direction, t, true, part, nullptr, nullptr))
            nearest = model;
    }
    return nearest;
}

IModelBase* Scene::Pick(const Vector2& screen, Vector3* hit, int32_t* part, const char* group, bool includeHidden) {
    if (activeCamera == nullptr) {
        common::LogWarning("Pick model when no camera created!");
        return nullptr;
    }
    render::Ray ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    activeCamera->ScreenToWorld(screen, ray, kMainTarget);
    float t = 1.0f;
    IModelBase* model = PickRay(ray, t, part, group, includeHidden, false);
    if (model != nullptr && hit != nullptr)
        *hit = ray.origin + ray.direction * t;
    return model;
}

void Scene::HitModelsByRay(const render::Ray& ray, RayHitCallback callback, bool precise, const char* group,
                           void* userData, bool pickableOnly, bool includeHidden) {
    std::vector<IModelBase*> models;
    if (callback == nullptr || !CollectCandidates(group, models))
        return;
    for (IModelBase* model : models) {
        if (!PassesFilters(*model, includeHidden, !pickableOnly))
            continue;
        float t = 1.0f;
        int32_t part = -1;
        int32_t subPart = -1;
        if (model->HitByRayAt(ray.origin, ray.direction, t, precise, precise ? &part : nullptr,
                              precise ? &subPart : nullptr, nullptr))
            callback(model, t, userData, part, subPart);
    }
}

}  // namespace zubo::world
