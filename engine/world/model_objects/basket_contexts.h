#pragma once

#include <cstdint>
#include <vector>

namespace zubo::render {
class RenderContext;
}

namespace zubo::world {

// Pooled render contexts of the baskets: a copy of a context, and its return.
render::RenderContext* CopyBasketContext(const render::RenderContext& source);
// Null is ignored; the pointer is cleared.
void ReleaseBasketContext(render::RenderContext*& context);
// The geometry words of a merged draw, in ascending order so that equal geometry lies together.
void SetMergedGeometry(render::RenderContext& context, std::vector<uint32_t>& words);

}  // namespace zubo::world
