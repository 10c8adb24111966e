#include "engine/render/render_step.h"

#include "engine/device/device_records.h"
#include "engine/render/d3d_device.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/render_operation_pool.h"

namespace zubo::render {
namespace {

constexpr uint32_t kFirstSceneQueue = 0x20;
constexpr uint32_t kLastSceneQueue = 0x70;
constexpr uint32_t kQueueStep = 0x10;

}  // namespace

void RenderStep::ApplyOperations() {
    if (operations == nullptr) {
        return;
    }
    for (IRenderOperation* op : *operations) {
        op->Apply();
    }
    RenderOperationPool::Instance().ReleaseOps(operations->data(), operations->size());
    operations->clear();
}

void RenderStep::Render(D3DDevice& owner) {
    ApplyOperations();
    if (sceneContext == nullptr) {
        return;
    }
    sceneContext->PrepareQueues();
    for (uint32_t queue = kFirstSceneQueue; queue <= kLastSceneQueue; queue += kQueueStep) {
        sceneContext->DrawQueue(queue);
    }
    if (sceneContext->QueueHasItems(kStepOverlayQueue)) {
        owner.Clear(0, device::kClearDepth, 1.0f);
        sceneContext->DrawQueue(kStepOverlayQueue);
    }
    sceneContext->DrawQueue(kStepTopQueue);
}

void CustomStep::Render(D3DDevice&) {
    if (custom) {
        custom->Render();
    }
}

}  // namespace zubo::render
