/*
 * Keeps the table of installed render methods and draws queued entries through the effect method.
 */
#include "engine/render/render_method.h"

#include <array>

#include "engine/render/render_context.h"

namespace zubo::render {
namespace {

std::array<RenderMethod*, RenderMethod::kCount>& Methods() {
    // Built on first use, so Install also works during static initialization; the empty braces
    // start every slot as null.
    static std::array<RenderMethod*, RenderMethod::kCount> methods{};
    return methods;
}

}  // namespace

RenderMethod* RenderMethod::Get(uint32_t index) { return index < kCount ? Methods()[index] : nullptr; }

void RenderMethod::Install(uint32_t index, RenderMethod* method) {
    if (index < kCount) {
        Methods()[index] = method;
    }
}

// The cast gives null both for an empty slot and for a method of another type.
RenderMethodEffect* RenderMethodEffect::GetEffect() { return dynamic_cast<RenderMethodEffect*>(Get(kEffect)); }

void RenderMethodEffect::DrawQueues(const QueueMap& queues, uint32_t first, uint32_t end) {
    ForEachEntry(queues, first, end, [this](uint8_t, const RenderContextCommand& entry) {
        // Set right before the draw, since an item may stand in several entries with different
        // parameters.
        entry.context->SetParam(entry.param);
        DrawItem(*entry.context, {entry.passes.data(), entry.passes.size()});
    });
}

}  // namespace zubo::render
