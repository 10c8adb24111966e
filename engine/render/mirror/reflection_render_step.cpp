/*
 * Draws one mirror at a time: SetMirror selects it, then Begin binds its target, clears it, draws
 * the queues and ends the target's rendering.
 */
#include "engine/render/mirror/reflection_render_step.h"

#include "engine/render/mirror/mirror_services.h"
#include "engine/render/mirror/planar_mirror.h"
#include "engine/render/render_target.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

constexpr uint8_t kFirstQueue = 0x30;
constexpr uint8_t kLastQueue = 0x60;

}  // namespace

void ReflectionRenderStep::SetMirror(PlanarMirror* value) {
    mirror = value;
    // The mirror is itself the scene context this step draws; null unsets both pointers.
    sceneContext = value;
}

bool ReflectionRenderStep::Begin(bool force) {
    if (mirror == nullptr) {
        return false;
    }
    const bool draw = !mirror->IsHidden();
    if (!force && !draw) {
        return false;
    }
    RenderTarget* bound = services.GetTarget(mirror->GetTargetId());
    if (bound == nullptr) {
        common::LogError("reflection target empty");
        return false;
    }
    target = bound;
    bound->Apply();
    // Clearing comes before the test for something to draw, so a forced pass over a hidden mirror
    // wipes its last image.
    bound->Clear(false, nullptr, 0);
    if (draw) {
        services.SetCurrentStep(this);
        mirror->PrepareQueues();
        mirror->DrawQueues(kFirstQueue, kLastQueue);
        services.SetCurrentStep(nullptr);
    }
    bound->EndRender();
    return draw;
}

}  // namespace zubo::render
