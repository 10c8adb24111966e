#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/render/screen_vertex.h"

namespace zubo::render {
class IPrimitives;
class IRenderer;
class ISceneContext;
class ITexture;
class RenderContext;
class RenderOverrides;
}  // namespace zubo::render

namespace zubo::world {

// Screen-space quads of one texture and one desaturate flag gathered into vertex chunks (renderer
// primitives of 2000 quads) and handed to the frame as one draw item per batch. A batch holds at most
// 1999 quads; a frame at most 300 batches. Main thread.
class SimUiBatch {
public:
    static constexpr uint32_t kMaxBatches = 300;
    static constexpr uint32_t kQuadLimit = 2000;
    static constexpr uint32_t kVertexBytes = render::kScreenVertexBytes;

    struct Corner {
        float x;
        float y;
    };

    explicit SimUiBatch(render::IRenderer& renderer) : renderer(renderer) {}
    ~SimUiBatch();
    SimUiBatch(const SimUiBatch&) = delete;
    SimUiBatch& operator=(const SimUiBatch&) = delete;

    // The frame's start: the batches go to the context in the queue.
    void Reset(render::ISceneContext& context, uint8_t queue);
    // Room for the quads of the texture and flag, flushing first when they do not fit the batch; false
    // when the frame has no batch left. Counts below 1 need nothing.
    bool Prepare(render::ITexture* texture, int32_t quadCount, bool desaturate);
    // Corners top left (x0, y0) to bottom right (x1, y1), texture (ua, va) to (ub, vb), in screen pixels.
    void AddQuad(float x0, float y0, float x1, float y1, float ua, float va, float ub, float vb, uint32_t color,
                 float depth);
    // Corners in the order top left, bottom left, bottom right, top right.
    void AddQuad(const std::array<Corner, 4>& corners, float ua, float va, float ub, float vb, uint32_t color,
                 float depth);
    void Flush();
    // Gives the renderer back the chunks, draw items and texture lists.
    void Release();

    uint32_t GetQuadCount() const { return quads; }
    uint32_t GetBatchCount() const { return nextContext; }
    // The draw items of this frame's batches.
    render::RenderContext* GetBatch(uint32_t index) const { return contexts[index]; }

private:
    bool EnsureChunk();

    render::IRenderer& renderer;
    render::ISceneContext* target = nullptr;
    uint8_t queue = 0;
    std::vector<render::IPrimitives*> chunks;
    std::vector<render::RenderContext*> contexts;
    std::vector<render::RenderOverrides*> textureLists;
    uint32_t nextChunk = 0;
    uint32_t nextContext = 0;
    uint32_t quads = 0;
    uint8_t* vertices = nullptr;
    render::ITexture* texture = nullptr;
    bool desaturate = false;
};

}  // namespace zubo::world
