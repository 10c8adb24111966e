// Which models a screen point or a ray hits, and which objects a box meets.
#include "engine/utils/log_front.h"
#include "engine/world/space/i_camera.h"
#include "engine/world/space/i_pickable_model.h"
#include "engine/world/space/i_query.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/object_group.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/scene_node_walk.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

constexpr uint8_t kPickTarget = 0xFF;
constexpr int32_t kWorldBoxSpace = 1;

class ModelCollector final : public IObjectQuery {
public:
    explicit ModelCollector(std::vector<ISpaceObject*>& models) : models(models) {}
    // Returning true keeps the walk going, so every model is gathered.
    bool Test(ISpaceObject* object) override {
        models.push_back(object);
        return true;
    }

private:
    std::vector<ISpaceObject*>& models;
};

// The model's picking side when it passes the filters; null otherwise.
bool BoxesMeet(const math3d::BoundingBox& a, const Vector3& min, const Vector3& max) {
    // One separated axis is enough to keep the boxes apart. The comparisons are strict, so boxes
    // that only touch do meet: 0 to 1 and 1 to 2 share the value 1.
    for (int c = 0; c < 3; ++c) {
        if (a.min[c] > max[c] || min[c] > a.max[c])
            return false;
    }
    return true;
}

IPickableModel* Filtered(ISpaceObject& object, bool includeHidden, bool includeUnpickable) {
    auto* model = dynamic_cast<IPickableModel*>(&object);
    IVisibleObject* visible = object.AsVisibleObject();
    if (model == nullptr || visible == nullptr)
        return nullptr;
    // Each flag lifts only its own test: a model that is both hidden and unpickable needs both
    // flags to get through.
    if ((!includeHidden && !visible->IsVisible()) || (!includeUnpickable && !model->IsPickable()))
        return nullptr;
    return model;
}

}  // namespace

// The models a query looks at: every model of the scene without a group name, the group's models with
// one; false when the name names no group.
bool Scene::CollectCandidates(const char* group, std::vector<ISpaceObject*>& models) {
    if (group == nullptr) {
        // A scene without a model manager still answers true, with nothing added to the list.
        if (IObjectMgr* mgr = GetObjectMgr(kModelObject)) {
            ModelCollector collector(models);
            mgr->ForEach(collector, nullptr);
        }
        return true;
    }
    const ObjectGroup* found = GetObjectGroup(group, false);
    if (found == nullptr)
        return false;
    // A group may hold objects of other kinds, and only its models can be picked.
    for (ISpaceObject* member : found->GetMembers()) {
        if (member->GetType() == kModelObject)
            models.push_back(member);
    }
    return true;
}

ISpaceObject* Scene::PickRay(const render::Ray& ray, float& t, int32_t* part, const char* group, bool includeHidden,
                             bool includeUnpickable, const Vector3* scale) {
    // t counts in lengths of ray.direction, so starting at 1 limits the search to the stretch from
    // the origin to origin plus direction. The caller's earlier value is overwritten.
    t = 1.0f;
    std::vector<ISpaceObject*> models;
    if (!CollectCandidates(group, models))
        return nullptr;
    ISpaceObject* nearest = nullptr;
    // The order of the models does not matter: after hits at 0.8 and then 0.3, a model at 0.5 is
    // no longer hit, and the one at 0.3 is returned.
    for (ISpaceObject* object : models) {
        IPickableModel* model = Filtered(*object, includeHidden, includeUnpickable);
        // A hit shortens t, so each later hit is nearer.
        if (model != nullptr && model->HitByRayAt(ray.origin, ray.direction, t, true, part, nullptr, scale))
            nearest = object;
    }
    return nearest;
}

// Turns the screen point into a ray through the active camera and leaves the rest to PickRay.
// Unpickable models are always left out here, while hidden ones are the caller's choice.
ISpaceObject* Scene::Pick(const Vector2& screen, Vector3* hit, int32_t* part, const char* group, bool includeHidden,
                          const Vector3* scale) {
    if (activeCamera == nullptr) {
        common::LogWarning("Pick model when no camera created!");
        return nullptr;
    }
    render::Ray ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    activeCamera->ScreenToWorld(screen, ray, kPickTarget);
    float t = 1.0f;
    ISpaceObject* model = PickRay(ray, t, part, group, includeHidden, false, scale);
    // The hit point is written only when a model was found. With origin y 10, direction y -100 and
    // t 0.1 it lies at y 0.
    if (model != nullptr && hit != nullptr)
        *hit = ray.origin + ray.direction * t;
    return model;
}

// Reports each model the ray hits, in the order the candidates were collected and not by distance.
// The list holds bare pointers gathered beforehand, so the callback must keep the listed models
// alive until the walk ends.
void Scene::HitModelsByRay(const render::Ray& ray, RayHitCallback callback, bool precise, const char* group,
                           void* userData, bool pickableOnly, bool includeHidden, const Vector3* scale) {
    std::vector<ISpaceObject*> models;
    if (callback == nullptr || !CollectCandidates(group, models))
        return;
    for (ISpaceObject* object : models) {
        IPickableModel* model = Filtered(*object, includeHidden, !pickableOnly);
        if (model == nullptr)
            continue;
        // A fresh t for each model keeps a near hit from hiding the models behind it, unlike in
        // PickRay.
        float t = 1.0f;
        int32_t part = -1;
        int32_t subPart = -1;
        // An imprecise test asks for no parts, so the callback then gets -1 for both.
        if (model->HitByRayAt(ray.origin, ray.direction, t, precise, precise ? &part : nullptr,
                              precise ? &subPart : nullptr, scale))
            callback(object, t, userData, part, subPart);
    }
}

void Scene::FrustumCast(const math3d::Frustum& frustum, IQuery& query) {
    // Deliver is not given the frustum: it passes on what this test left in the shared sphere set,
    // so no other test may come between the two.
    cullingSpheres.TestFrustum(frustum, CullingSphereSet::kBothLists);
    cullingSpheres.Deliver(query, CullingSphereSet::kBothLists);
}

// Without a group the culling spheres answer, and objects are not narrowed to models. With a
// group, only its models are tested, each by its node's world box.
void Scene::AabbCast(const math3d::BoundingBox& box, IObjectQuery& visitor, const char* group) {
    if (group == nullptr) {
        // Forwards what passes until the visitor has had enough; culled objects are dropped.
        class Forward final : public IQuery {
        public:
            explicit Forward(IObjectQuery& visitor) : visitor(visitor) {}
            // Visit cannot stop the delivery, so the first refusal is remembered and the visitor
            // is not called again.
            void Visit(ISpaceObject* object) override { open = open && visitor.Test(object); }
            uint32_t SetTypeMask(uint32_t mask) override { return mask; }
            void OnCulled(ISpaceObject*) override {}

        private:
            IObjectQuery& visitor;
            bool open = true;
        } forward(visitor);
        // The sphere set takes a centre and half extents: a box from 0 to 10 goes in as 5 and 5.
        cullingSpheres.TestBox(box.GetCenter(), (box.max - box.min) * 0.5f, CullingSphereSet::kBothLists);
        cullingSpheres.Deliver(forward, CullingSphereSet::kBothLists);
        return;
    }
    std::vector<ISpaceObject*> models;
    if (!CollectCandidates(group, models))
        return;
    for (ISpaceObject* object : models) {
        ISpaceNode* node = object->GetSpaceNode();
        if (node == nullptr)
            continue;
        if (BoxesMeet(node->GetBoundingBox(kWorldBoxSpace), box.min, box.max) && !visitor.Test(object))
            return;
    }
}

uint32_t Scene::QueryBox(const Vector3& min, const Vector3& max, ISpaceObject** buffer, uint32_t capacity) {
    // The results live in a member of the scene, so each call must first drop those of the call
    // before.
    boxQuery.Clear();
    // Walks the node tree and compares boxes directly, so it neither uses nor disturbs the sphere
    // set's last test.
    WalkNodes(root, [&](ISpaceNode* node) {
        ISpaceObject* object = node->GetObject();
        if (object != nullptr && BoxesMeet(node->GetBoundingBox(kWorldBoxSpace), min, max))
            boxQuery.Visit(object);
    });
    return boxQuery.CopyResults(buffer, capacity);
}

}  // namespace zubo::world
