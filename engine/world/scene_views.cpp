// The scene's render view and instancing front end: the walk its view collects with, and the scene's
// answers to its views.
#include "engine/math3d/color_f.h"
#include "engine/world/i_query.h"
#include "engine/world/i_space_node.h"
#include "engine/world/i_visible_object.h"
#include "engine/world/model_instance_renderer.h"
#include "engine/world/render_view_mgr.h"
#include "engine/world/scene.h"
#include "engine/world/scene_node_walk.h"
#include "engine/world/space_node.h"

namespace zubo::world {

void SceneAmbientLighting::GetDefaultBlock(AmbientBlock& out) {
    const ColorF color(env.ambientColor);
    for (size_t face = 0; face < 6; ++face) {
        out[face * 3] = color.r;
        out[face * 3 + 1] = color.g;
        out[face * 3 + 2] = color.b;
    }
}

void Scene::CreateRenderView() {
    instanceRenderer = std::make_unique<ModelInstanceRenderer>();
    RenderViewMgr& views = RenderViewMgr::Instance();
    RenderViewDesc desc;
    desc.viewId = views.AllocateViewId();
    if (desc.viewId == RenderViewMgr::kNoViewId)
        return;
    renderView = views.CreateRenderView(&desc);
    renderView->SetScene(this);
}

const std::vector<ISpaceObject*>& Scene::GetVisibleObjects() const {
    static const std::vector<ISpaceObject*> kNone;
    return renderView != nullptr ? renderView->GetVisibleObjects() : kNone;
}

void Scene::QueryFrustum(const math3d::Frustum& frustum, IQuery& query) {
    WalkNodes(root, [&](ISpaceNode* node) {
        ISpaceObject* object = node->GetObject();
        IVisibleObject* visible = object != nullptr ? object->AsVisibleObject() : nullptr;
        if (visible == nullptr || !visible->IsVisible())
            return;
        if (object->GetType() != kLightObject) {
            const math3d::BoundingBox& box = node->GetBoundingBox(kWorldSpace);
            if (frustum.CullsBox((box.min + box.max) * 0.5f, (box.max - box.min) * 0.5f, false)) {
                query.OnCulled(object);
                return;
            }
        }
        query.Visit(object);
    });
}

}  // namespace zubo::world
