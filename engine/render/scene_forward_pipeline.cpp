/*
 * Draws the main scene in a fixed order of queues, with the sky, extension passes and screen
 * copies placed between them. PrepareFrame runs the work that comes before the scene, Render draws
 * it, and AfterPostProcess adds the queue that goes on top of the processed picture. Most
 * collaborators are optional, and a null one drops just its own part. Each DrawQueue call covers a
 * band around its id, so 0x30 stands for 0x28 to 0x37.
 */
#include "engine/render/scene_forward_pipeline.h"

#include "engine/device/device_records.h"
#include "engine/render/i_ext_technique_lookup.h"
#include "engine/render/i_fog_of_war_update.h"
#include "engine/render/i_post_process_pipeline.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_scene_frame_passes.h"
#include "engine/render/i_shadow_map.h"
#include "engine/render/render_target.h"
#include "engine/render/renderer.h"

namespace zubo::render {
namespace {

constexpr uint32_t kBeforeSkyQueues[] = {0x10, 0x30};
constexpr uint32_t kTranslucentQueues[] = {0x60, 0x70};

}  // namespace

void SceneForwardPipeline::PrepareFrame() {
    if (framePasses != nullptr && sceneContext != nullptr) {
        framePasses->RunSkinning(*sceneContext);
        framePasses->RenderWater(*sceneContext);
    }
    if (sky != nullptr) {
        // The sky step gets the scene before its own preparation, since Render hands it over again
        // only later.
        sky->sceneContext = sceneContext;
        sky->PrepareFrame();
    }
    if (framePasses != nullptr) {
        framePasses->RenderMirrors();
    }
    if (IShadowMapMgr* shadows = GetShadowMapMgr()) {
        shadows->RenderShadowMaps();
    }
    if (fogOfWar != nullptr) {
        fogOfWar->Update();
    }
}

void SceneForwardPipeline::Render(D3DDevice& owner) {
    // Pending operations are applied even when there is no scene to draw.
    ApplyOperations();
    if (sceneContext == nullptr) {
        return;
    }
    // Sorting has to come before the first DrawQueue, or the sorted band would be drawn in order
    // of insertion.
    sceneContext->PrepareQueues();
    DrawExtPass(ExtPass::PrePass);
    for (uint32_t queue : kBeforeSkyQueues) {
        sceneContext->DrawQueue(queue);
    }
    if (backBuffer && sky != nullptr) {
        sky->sceneContext = sceneContext;
        sky->target = target;
        sky->Render(owner);
    }
    sceneContext->DrawQueue(0x20);
    sceneContext->DrawQueue(0x40);
    // The capture sits after queue 0x40 and before the XRay pass, so it holds neither that pass
    // nor anything from queue 0x50 on.
    if (backBuffer && renderer != nullptr && renderer->GetCaptureScreenOpaqueMap()) {
        renderer->CaptureOpaqueScene();
    }
    DrawExtPass(ExtPass::XRay);
    sceneContext->DrawQueue(0x50);
    DrawExtPass(ExtPass::AfterOpaque);
    // Soft particles fade against the depth the opaque queues left.
    if (renderer != nullptr &&
        (sceneContext->QueueHasItems(kTranslucentQueues[0]) || sceneContext->QueueHasItems(kTranslucentQueues[1]))) {
        renderer->CopySceneDepth(target);
    }
    for (uint32_t queue : kTranslucentQueues) {
        sceneContext->DrawQueue(queue);
    }
    DrawExtPass(ExtPass::Emphasize);
    // Unlike a plain step, the main scene keeps its depth for the overlay.
    if (sceneContext->QueueHasItems(kStepOverlayQueue)) {
        sceneContext->DrawQueue(kStepOverlayQueue);
    }
    sceneContext->DrawQueue(kStepTopQueue);
    if (backBuffer) {
        DrawExtPass(ExtPass::GlowAndHalo);
    }
}

// Dereferences the scene without a test, so it may be called only after Render's null check.
void SceneForwardPipeline::DrawExtPass(ExtPass pass) {
    if (extTechniques != nullptr) {
        extTechniques->DrawPass(pass, *sceneContext);
    }
}

void SceneForwardPipeline::AfterPostProcess() {
    if (renderer == nullptr) {
        return;
    }
    // Only depth is cleared, so the processed picture stays while the scene's depth no longer
    // hides what is drawn next.
    renderer->ClearBackBuffer(device::kClearDepth);
    if (IPostProcessPipeline* pipeline = renderer->GetPostProcessPipeline()) {
        if (RenderTarget* stereo = pipeline->GetStereoTarget()) {
            stereo->Apply();
        }
    }
    // The renderer's current step must be this one before the queue is drawn below.
    renderer->SetCurrentStep(this);
    if (sceneContext != nullptr) {
        sceneContext->DrawQueue(kPostSceneQueue);
    }
}

}  // namespace zubo::render
