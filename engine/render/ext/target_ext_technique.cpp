/*
 * Renders marked items into a named off-screen target for a post-process stage to read. Render
 * finds the target, attaches the scene depth if wanted, and encloses the item loop between
 * BeginExtTarget and EndRender; DrawItem then draws each item with its shader variant. The depth
 * texture is kept in a member only while Render runs, which is how DrawItem gets at it. Subclasses
 * supply names and effects, and may replace the loop or veto the whole pass.
 */
#include "engine/render/ext/target_ext_technique.h"

#include "engine/material/effect_technique.h"
#include "engine/render/ext/ext_params.h"
#include "engine/render/ext/ext_services.h"
#include "engine/render/ext/glow_technique.h"
#include "engine/render/ext/i_ext_targets.h"
#include "engine/render/ext_context.h"
#include "engine/render/i_param_table.h"
#include "engine/render/render_context.h"
#include "engine/render/render_method.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_context.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

// The last initialiser hashes the textureFrom parameter, not the member of the same name, so later
// lookups work with the hash alone.
TargetExtTechnique::TargetExtTechnique(uint32_t type, const char* name, const char* description, const char* target,
                                       const char* effectFile, const char* textureFrom)
    : VariantExtTechnique(type, name, description, effectFile, "TNoShader", MaskBinding::TexDiffuse),
      targetName(target),
      textureFrom(common::HashString(textureFrom)) {}

const char* TargetExtTechnique::DepthMissingMessage() const {
    return "SmoothOutline require allow depth texture when enable depth texture!";
}

bool TargetExtTechnique::PrepareContext(ExtContext& context, IMaterial* source) {
    if (context.param == nullptr) {
        return false;
    }
    // The source texture goes under the name the mask effects read: for the outline kinds the
    // material's Tex0 becomes TexDiffuse. The static keeps the hash from being computed again on
    // each call.
    static const uint32_t kTexDiffuse = common::HashString("TexDiffuse");
    CopyMaterialTexture(*context.param, source, textureFrom, kTexDiffuse, CopiesOnlyPresentTexture());
    return true;
}

void TargetExtTechnique::Render(SceneContext& view) {
    // Every early return comes before BeginExtTarget, so a pass that is skipped leaves the target
    // as it was, neither cleared nor drawn.
    IExtTargets* targets = GetExtServices().targets;
    if (targets == nullptr || !ShouldDraw()) {
        return;
    }
    RenderTarget* target = targets->FindTarget(targetName.c_str());
    if (target == nullptr) {
        return;
    }
    depthTexture = nullptr;
    // Depth has to be attached before the target is begun. If the scene offers none, the error is
    // logged on each Render and the items are still drawn, without DepthTex being set.
    if (useDepthTexture) {
        depthTexture = targets->GetSceneDepthTexture();
        if (depthTexture != nullptr) {
            target->SetDepthTexture(depthTexture);
        } else {
            common::LogError("%s", DepthMissingMessage());
        }
    }
    BeginExtTarget(*target);
    DrawTargetItems(view);
    target->EndRender();
    // Cleared so that the pointer does not outlive this pass; DrawItem takes null to mean that
    // there is no depth to bind.
    depthTexture = nullptr;
}

void TargetExtTechnique::DrawItem(TechniqueRenderMethod& method, ExtItem& item) {
    if (UseVariant(method, item) == nullptr) {
        return;
    }
    // The table may be the kind's base table when the item has none of its own, so the depth
    // texture is set again for each item before the parameters are applied.
    if (depthTexture != nullptr && item.table != nullptr) {
        static const uint32_t kDepthTex = common::HashString("DepthTex");
        item.table->SetTexture(kDepthTex, depthTexture);
    }
    ApplyParamsTo(method.GetTechnique(), item.table);
    // The item keeps its own raster states here, and the stencil reference is 0.
    DrawGeometry(method, item, ItemStates(item), 0);
}

ForegroundBypassTechnique& ForegroundBypassTechnique::Instance() {
    static ForegroundBypassTechnique kind;
    return kind;
}

ForegroundBypassTechnique::ForegroundBypassTechnique()
    : TargetExtTechnique(kExtTechForegroundBypass, "<foreground_bypass>", "前景旁支", "foreground_tex",
                         "common/foreground_bypass.fx", "TexDiffuse") {}

const char* ForegroundBypassTechnique::DepthMissingMessage() const {
    return "ForegroundBypassTechnique require allow depth texture when enable depth texture!";
}

// This walks render queues instead of ext contexts and calls the effect method's Draw, so
// DrawItem, the variant cache and the DepthTex parameter play no part. Queues are visited in the
// order of their container.
void ForegroundBypassTechnique::DrawTargetItems(SceneContext& view) {
    RenderMethodEffect* method = RenderMethodEffect::GetEffect();
    const auto* queues = view.GetExtRenderQueues(GetType());
    if (view.GetCamera() == nullptr || !IsInitialised() || method == nullptr || queues == nullptr) {
        return;
    }
    for (const auto& [queue, items] : *queues) {
        for (RenderContext* item : items) {
            method->Draw(*item);
        }
    }
}

SmoothOutline& SmoothOutline::Instance() {
    static SmoothOutline kind;
    return kind;
}

SmoothOutline::SmoothOutline()
    : TargetExtTechnique(kExtTechSmoothOutline, "<SmoothOutline>", "勾边", "outline", "common/outline.fx", "Tex0") {}

ScreenSpaceOutline& ScreenSpaceOutline::Instance() {
    static ScreenSpaceOutline kind;
    return kind;
}

ScreenSpaceOutline::ScreenSpaceOutline()
    : TargetExtTechnique(kExtTechScreenSpaceOutline, "<ScreenSpaceOutline>", "屏幕后效勾边", "screen_outline",
                         "common/screen_outline.fx", "Tex0") {}

ScreenSpaceSolidOutline& ScreenSpaceSolidOutline::Instance() {
    static ScreenSpaceSolidOutline kind;
    return kind;
}

ScreenSpaceSolidOutline::ScreenSpaceSolidOutline()
    : TargetExtTechnique(kExtTechScreenSpaceSolidOutline, "<ScreenSpaceSolidOutline>", "白描的人物描边",
                         "screen_solid_outline", "common/screen_space_solid_outline.fx", "Tex0") {}

// Asked on every Render, so switching the stage on or off takes effect with the next pass.
bool ScreenSpaceSolidOutline::ShouldDraw() {
    IExtTargets* targets = GetExtServices().targets;
    return targets != nullptr && targets->IsStageEnabled("linedrawing");
}

}  // namespace zubo::render
