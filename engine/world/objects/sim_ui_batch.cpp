/*
 * Gathers textured screen quads into batches and hands each batch to the scene context as one
 * render context. The order is Reset with a target, Prepare before an item's AddQuad calls, then
 * Flush. Prepare flushes by itself when the texture or desaturation changes or space runs out, but
 * the last batch needs a Flush from the caller, as neither AddQuad nor Reset submits anything.
 * Chunks, contexts and override lists are kept and used again after the next Reset.
 */
#include "engine/world/objects/sim_ui_batch.h"

#include "engine/device/zubo_device.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_scene_context.h"
#include "engine/render/i_technique.h"
#include "engine/render/primitives/i_primitives.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "engine/render/render_state_cache.h"
#include "engine/render/screen_vertex.h"
#include "engine/world/space/drawn_object_services.h"
#include "engine/world/objects/sim_ui_unit.h"

namespace zubo::world {
namespace {

// Triangles of screen positions with rhw, a colour and one texture coordinate pair.
constexpr uint32_t kTriangles = 3;
constexpr uint32_t kScreenLayout = 0x144;
constexpr uint32_t kChunkPrimitives = 2 * SimUiBatch::kQuadLimit;

}  // namespace

SimUiBatch::~SimUiBatch() { Release(); }

void SimUiBatch::Reset(render::ISceneContext& context, uint8_t queueId) {
    target = &context;
    queue = queueId;
    // Contexts and override lists are made in pairs and an incomplete pair is given back, so both
    // vectors have the same length and nextContext indexes both. If no pair could be made, the
    // next Reset tries again.
    if (contexts.empty()) {
        for (uint32_t i = 0; i < kMaxBatches; ++i) {
            render::RenderContext* item = renderer.CreateRenderContext();
            render::RenderOverrides* list = renderer.CreateOverrides();
            if (item == nullptr || list == nullptr) {
                if (item != nullptr)
                    renderer.ReleaseRenderContext(item);
                if (list != nullptr)
                    renderer.DestroyOverrides(list);
                break;
            }
            contexts.push_back(item);
            textureLists.push_back(list);
        }
        EnsureChunk();
    }
    nextChunk = 0;
    nextContext = 0;
    quads = 0;
    vertices = nullptr;
    texture = nullptr;
    desaturate = false;
}

// nextChunk is at most chunks.size(), so one new chunk is enough to make chunks[nextChunk] valid.
bool SimUiBatch::EnsureChunk() {
    if (nextChunk < chunks.size())
        return true;
    render::IPrimitives* chunk = renderer.CreatePrimitives(kTriangles, kScreenLayout, 0);
    if (chunk == nullptr)
        return false;
    chunk->Create(static_cast<int32_t>(kChunkPrimitives), -1, 0, false);
    chunks.push_back(chunk);
    return true;
}

bool SimUiBatch::Prepare(render::ITexture* itemTexture, int32_t quadCount, bool itemDesaturate) {
    if (quadCount < 1)
        return true;
    // Because of the >=, a batch filled by small requests ends at kQuadLimit - 1 quads: with
    // kQuadLimit - 2 stored, one more fits and two cause a flush. While texture is null, as after
    // a flush, any texture and desaturation is accepted.
    if (quads + static_cast<uint32_t>(quadCount) >= kQuadLimit || (texture != nullptr && texture != itemTexture) ||
        (texture != nullptr && desaturate != itemDesaturate))
        Flush();
    // Whenever Prepare returns false, vertices is null, so AddQuad calls made in spite of it write
    // nothing.
    if (nextContext >= contexts.size() || !EnsureChunk())
        return false;
    if (vertices == nullptr) {
        void* data = nullptr;
        chunks[nextChunk]->GetVertexData(&data);
        vertices = static_cast<uint8_t*>(data);
        if (vertices == nullptr)
            return false;
    }
    texture = itemTexture;
    desaturate = itemDesaturate;
    return true;
}

void SimUiBatch::AddQuad(float x0, float y0, float x1, float y1, float ua, float va, float ub, float vb, uint32_t color,
                         float depth) {
    AddQuad({{{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}}, ua, va, ub, vb, color, depth);
}

void SimUiBatch::AddQuad(const std::array<Corner, 4>& c, float ua, float va, float ub, float vb, uint32_t color,
                         float depth) {
    if (vertices == nullptr || quads >= kQuadLimit)
        return;
    const uint32_t device = ToDeviceColor(color);
    // Each quad takes six whole vertices, so the quad with index 3 starts at vertex 18.
    uint8_t* at = vertices + size_t{quads} * 6 * kVertexBytes;
    // Two triangles: top left, bottom left, bottom right; top right, top left, bottom right.
    render::WriteScreenVertex(at, c[0].x, c[0].y, depth, device, ua, va);
    render::WriteScreenVertex(at + kVertexBytes, c[1].x, c[1].y, depth, device, ua, vb);
    render::WriteScreenVertex(at + 2 * kVertexBytes, c[2].x, c[2].y, depth, device, ub, vb);
    render::WriteScreenVertex(at + 3 * kVertexBytes, c[3].x, c[3].y, depth, device, ub, va);
    render::WriteScreenVertex(at + 4 * kVertexBytes, c[0].x, c[0].y, depth, device, ua, va);
    render::WriteScreenVertex(at + 5 * kVertexBytes, c[2].x, c[2].y, depth, device, ub, vb);
    ++quads;
}

void SimUiBatch::Flush() {
    if (nextContext >= contexts.size() || vertices == nullptr || quads == 0 || target == nullptr)
        return;
    render::IPrimitives& chunk = *chunks[nextChunk];
    chunk.SetDrawRange(static_cast<int32_t>(2 * quads), 0);
    chunk.UploadStream(0);
    vertices = nullptr;
    render::RenderContext& item = *contexts[nextContext];
    render::RenderOverrides& list = *textureLists[nextContext];
    const SimUiUnit& unit = SimUiUnit::Instance();
    // Contexts are used again for other batches, so each flush sets source, range, texture,
    // technique and states anew. Ten quads give a range of 20 triangles.
    item.GetGeometry().SetSource(chunk.GetRenderContext()->GetGeometry().GetSource());
    render::DrawRange range{};
    range[1] = 2 * quads;
    item.GetGeometry().SetDrawRange(range);
    list.SetTexture(0, texture);
    item.SetOverrides(&list);
    item.SetTechnique(desaturate ? unit.GetDesaturateTechnique() : unit.GetNormalTechnique());
    item.SetQueueId(queue);
    item.SetPrimaryStates(0, true);
    render::RenderStateCache& cache = render::RenderStateCache::Instance();
    item.SetStates(render::kDepthSlot, cache.GetDepthPreset(render::DepthPreset::TestOnly));
    item.SetStates(render::kBlendSlot, cache.GetBlendPreset(render::BlendPreset::Alpha, true));
    item.SetSamplerStates(0, cache.GetSamplerStates(render::SamplerDesc{1, 1, 1, 0, 1, 1, 0, 0}));
    target->AddRenderContext(&item);
    // The target has been given this context's address, so neither the context nor its chunk is
    // filled again before the next Reset.
    ++nextContext;
    ++nextChunk;
    quads = 0;
    texture = nullptr;
}

void SimUiBatch::Release() {
    for (render::IPrimitives* chunk : chunks)
        renderer.DestroyPrimitives(chunk);
    chunks.clear();
    for (render::RenderContext* item : contexts) {
        // The context was given the address of an override list, so it is detached before the
        // lists are destroyed below. Emptying the vectors lets a second Release do nothing and a
        // later Reset build everything anew.
        item->SetOverrides(nullptr);
        item->SetTechnique(nullptr);
        renderer.ReleaseRenderContext(item);
    }
    contexts.clear();
    for (render::RenderOverrides* list : textureLists)
        renderer.DestroyOverrides(list);
    textureLists.clear();
}

}  // namespace zubo::world
