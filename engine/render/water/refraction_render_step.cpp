/*
 * Draws all queues of a scene context while registered as the mirror services' current step;
 * without a context it does nothing.
 */
#include "engine/render/water/refraction_render_step.h"

#include "engine/render/mirror/mirror_services.h"
#include "engine/render/scene_context.h"

namespace zubo::render {
namespace {

constexpr uint8_t kFirstQueue = 0x00;
constexpr uint8_t kLastQueue = 0xFF;

}  // namespace

void RefractionRenderStep::Draw() {
    auto* context = static_cast<SceneContext*>(sceneContext);
    if (context == nullptr) {
        return;
    }
    // Set before the queues are prepared and cleared after drawing.
    services.SetCurrentStep(this);
    context->PrepareQueues();
    context->DrawQueues(kFirstQueue, kLastQueue);
    services.SetCurrentStep(nullptr);
}

}  // namespace zubo::render
