/*
 * Calls ApplyOperations even without a scene context, then has the context draw queues 0xE0 and
 * 0xF0, in that order; the loop's upper bound is inclusive.
 */
#include "engine/render/ui_render_step.h"

#include "engine/render/i_scene_context.h"

namespace zubo::render {
namespace {

constexpr uint32_t kFirstUIQueue = 0xE0;
constexpr uint32_t kLastUIQueue = 0xF0;
constexpr uint32_t kUIQueueStep = 0x10;

}  // namespace

void UIRenderStep::Render(D3DDevice&) {
    ApplyOperations();
    if (sceneContext == nullptr) {
        return;
    }
    for (uint32_t queue = kFirstUIQueue; queue <= kLastUIQueue; queue += kUIQueueStep) {
        sceneContext->DrawQueue(queue);
    }
}

}  // namespace zubo::render
