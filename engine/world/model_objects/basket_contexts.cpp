/*
 * Copies and gives back pooled render contexts, and orders the geometry words of a merged draw.
 */
#include "engine/world/model_objects/basket_contexts.h"

#include <algorithm>

#include "engine/render/render_context.h"

namespace zubo::world {

render::RenderContext* CopyBasketContext(const render::RenderContext& source) {
    render::RenderContext* copy = render::RenderContext::New();
    // Null is returned when New gives no context, so callers must test the result.
    if (copy != nullptr)
        copy->CopyFrom(source);
    return copy;
}

void ReleaseBasketContext(render::RenderContext*& context) {
    if (context != nullptr)
        render::RenderContext::Delete(context);
    context = nullptr;
}

void SetMergedGeometry(render::RenderContext& context, std::vector<uint32_t>& words) {
    // Sorts the caller's own vector: {7, 3, 5} becomes {3, 5, 7}.
    std::sort(words.begin(), words.end());
    context.GetGeometry().SetWords(words.data(), static_cast<uint32_t>(words.size()));
}

}  // namespace zubo::world
