/*
 * Draws a geometry by passing its ranges or word list to the buffer or pool behind its source, and
 * picks the renderer for a render item. The source is a plain integer, so the source kind alone
 * decides which type it is cast back to, and the two must agree.
 */
#include "engine/material/normal_renderer.h"

#include <vector>

#include "engine/material/i_draw_host.h"
#include "engine/render/render_context.h"
#include "engine/render/vertex/vertex_buffer.h"
#include "engine/render/vertex/vertex_pool.h"
#include "engine/render/vertex/vertex_pool_dynamic.h"

namespace zubo::render {
namespace {

// The pools read their block lists as signed words; vertex-buffer draws need no copy.
std::vector<int32_t> PoolWords(const RenderGeometry& geometry) {
    return {geometry.GetWords().begin(), geometry.GetWords().end()};
}

}  // namespace

NormalRenderer& NormalRenderer::Instance() {
    static NormalRenderer renderer;
    return renderer;
}

bool NormalRenderer::Draw(const RenderGeometry& geometry, uint32_t /*drawArgument*/) {
    const uintptr_t source = geometry.GetSource();
    // A geometry without a source has nothing to draw, which counts as success.
    if (source == 0) {
        return true;
    }
    switch (geometry.GetSourceKind()) {
        case 0:
            for (const DrawRange& range : geometry.GetRanges()) {
                reinterpret_cast<VertexBuffer*>(source)->Draw(range);
            }
            // Counted once for the whole geometry: three ranges still add one call.
            if (IDrawHost* host = IDrawHost::Get()) {
                host->CountDrawCall();
            }
            break;
        case 1: {
            auto* pool = reinterpret_cast<VertexPool*>(source);
            pool->SetInstanceSource(geometry.GetInstanceSource());
            pool->Draw(PoolWords(geometry));
            // The instance source holds for this draw only; left set, it would carry over to the
            // pool's next draw.
            pool->SetInstanceSource(nullptr);
            break;
        }
        case 2:
            reinterpret_cast<VertexPoolDynamic*>(source)->Draw(PoolWords(geometry));
            break;
        // An unknown kind draws nothing and still returns true.
        default:
            break;
    }
    return true;
}

IGeometryRenderer& GeometryRendererOf(const RenderContext& item) {
    IGeometryRenderer* renderer = item.GetDrawInputs().geometryRenderer;
    return renderer != nullptr ? *renderer : NormalRenderer::Instance();
}

}  // namespace zubo::render
