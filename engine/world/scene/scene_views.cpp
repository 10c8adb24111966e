// The scene's render view and instancing front end: the walk its view collects with, and the scene's
// answers to its views.
#include "engine/math3d/color_f.h"
#include "engine/world/space/i_model_base.h"
#include "engine/world/space/i_object_mgr.h"
#include "engine/world/space/i_query.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/model_objects/model_instance_renderer.h"
#include "engine/world/lighting/render_view_mgr.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {

// Each of the six faces gets the same colour as three consecutive floats, so face 2 fills elements
// 6, 7 and 8. The block must hold at least 18 elements.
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
    // Without a free id the scene keeps its instance renderer but gets no view from this call.
    // GetVisibleObjects allows for that and answers an empty list while renderView is null.
    if (desc.viewId == RenderViewMgr::kNoViewId)
        return;
    renderView = views.CreateRenderView(&desc);
    renderView->SetScene(this);
}

const std::vector<ISpaceObject*>& Scene::GetVisibleObjects() const {
    // Static, because the caller receives a reference that must stay valid after the return.
    static const std::vector<ISpaceObject*> kNone;
    return renderView != nullptr ? renderView->GetVisibleObjects() : kNone;
}

namespace {

// Hands the visible lights of the light manager to the query.
class VisibleLights final : public IObjectQuery {
public:
    explicit VisibleLights(IQuery& query) : query(query) {}
    bool Test(ISpaceObject* object) override {
        IVisibleObject* visible = object->AsVisibleObject();
        // A light without a space node is skipped even when it is flagged visible.
        if (visible != nullptr && visible->IsVisible() && object->GetSpaceNode() != nullptr)
            query.Visit(object);
        return true;
    }

private:
    IQuery& query;
};

// Passes on all but the models scripts made, which count as culled.
class WithoutScriptModels final : public IQuery {
public:
    // Keeps a reference only, so the wrapped query must outlive this filter. QueryFrustum builds
    // the filter on its stack for a single delivery.
    explicit WithoutScriptModels(IQuery& query) : query(query) {}
    void Visit(ISpaceObject* object) override {
        // The type is compared first, so the cast runs for model objects only. A model object that
        // is no IModelBase is passed on like any other object.
        auto* model = object->GetType() == kModelObject ? dynamic_cast<IModelBase*>(object) : nullptr;
        if (model != nullptr && model->IsScriptCreated())
            query.OnCulled(object);
        else
            query.Visit(object);
    }
    uint32_t SetTypeMask(uint32_t mask) override { return query.SetTypeMask(mask); }
    void OnCulled(ISpaceObject* object) override { query.OnCulled(object); }

private:
    IQuery& query;
};

}  // namespace

void Scene::QueryFrustum(const math3d::Frustum& frustum, IQuery& query) {
    // The test has to precede Deliver, and both must name the same list.
    cullingSpheres.TestFrustum(frustum, CullingSphereSet::kFirstList);
    if (scriptObjectsVisible) {
        cullingSpheres.Deliver(query, CullingSphereSet::kFirstList);
    } else {
        // With script objects hidden, a script-made model reaches the caller's OnCulled instead of
        // Visit.
        WithoutScriptModels filtered(query);
        cullingSpheres.Deliver(filtered, CullingSphereSet::kFirstList);
    }
    // Lights come from their own manager and get no frustum test here. The query sees each one
    // that passes VisibleLights, wherever the frustum points.
    if (IObjectMgr* lights = GetObjectMgr(kLightObject)) {
        VisibleLights offer(query);
        lights->ForEach(offer, nullptr);
    }
}

}  // namespace zubo::world
