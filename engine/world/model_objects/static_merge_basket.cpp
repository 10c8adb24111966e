/*
 * Merges whole static models into one draw. Each Render rebuilds the geometry list from the
 * members and writes it into the first member's context, or into a copy of it for the shadow pass.
 * That copy is kept between frames and belongs to the first member, so Reset, RemoveModel and the
 * destructor must give it back.
 */
#include "engine/world/model_objects/static_merge_basket.h"

#include <algorithm>

#include "engine/render/i_scene_context.h"
#include "engine/render/render_context.h"
#include "engine/world/model_objects/basket_contexts.h"
#include "engine/world/space/i_instancing_model.h"

namespace zubo::world {

StaticMergeBasket::~StaticMergeBasket() { ReleaseShadowContext(); }

void StaticMergeBasket::ReleaseShadowContext() { ReleaseBasketContext(shadowContext); }

void StaticMergeBasket::Reset() {
    ModelInstanceBasket::Reset();
    ReleaseShadowContext();
}

bool StaticMergeBasket::AddModel(IInstancingModel* model) {
    if (model == nullptr)
        return false;
    members.push_back(model);
    return true;
}

void StaticMergeBasket::RemoveModel(IInstancingModel* model) {
    // Tested before the base call: once the model is out, another member stands first and the old
    // copy would stay in use.
    if (!members.empty() && members.front() == model)
        ReleaseShadowContext();
    ModelInstanceBasket::RemoveModel(model);
}

void StaticMergeBasket::Render(render::ISceneContext& queue, uint8_t pass) {
    if (members.empty())
        return;
    IInstancingModel& first = *members.front();
    geometry.clear();
    for (IInstancingModel* member : members) {
        RefreshForPass(*member, pass);
        // Refreshed all the same, but only members sharing the first one's merge identity add
        // geometry.
        if (member->GetMergeIdentity() != first.GetMergeIdentity())
            continue;
        for (uint32_t i = 0; i < member->GetSubMeshCount(); ++i) {
            const int32_t word = member->GetSubMeshGeometry(i);
            // A negative word means no geometry and must not reach the unsigned cast.
            if (word >= 0)
                geometry.push_back(static_cast<uint32_t>(word));
        }
    }
    render::RenderContext* context = first.GetSubMeshRenderContext(0);
    if (context != nullptr && pass == kShadowPass) {
        if (shadowContext == nullptr)
            shadowContext = CopyBasketContext(*context);
        context = shadowContext;
    }
    if (context == nullptr)
        return;
    context->SetContextWord(first.GetDrawFlags());
    SetMergedGeometry(*context, geometry);
    queue.AddRenderContext(context);
}

}  // namespace zubo::world
