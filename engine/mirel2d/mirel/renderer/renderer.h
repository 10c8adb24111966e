#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/mirel2d/mirel/base/blend_factor.h"
#include "engine/mirel2d/mirel/base/color.h"
#include "engine/mirel2d/mirel/renderer/batch_optimizer.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/renderer/render_queue.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d {

namespace hal {
class BufferSlots;
class IndexBuffer;
class VertexBuffer;
}  // namespace hal

class MaterialCommand;
class QuadCommand;
class TrianglesCommand;

// The UI's renderer: the commands nodes queue while the director visits the scene, drawn when the
// UI's render step runs. Each queue is sorted by global Z; neighbouring quad and triangles commands
// are flushed together from one pooled vertex buffer (at most 65,535 vertices, so 16-bit indices
// do), neighbours of one material in one draw; with the batch optimiser on, a flush also culls and
// merges across the draw order. The director owns it; main thread only.
class Renderer final : public IRenderer {
public:
    static constexpr uint32_t kMaxFlushVertices = 65535;
    // The shared quad indices cover this many quads.
    static constexpr uint32_t kIndexedQuads = 16384;

    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void attachView() override;
    void addCommand(RenderCommand* command, int32_t renderQueue) override;
    void addCommand(RenderCommand* command) override;
    void pushGroup(int32_t renderQueue) override;
    void popGroup() override;
    int32_t createRenderQueue() override;
    void render() override;
    void clean() override;
    bool hasQueuedCommands() const override;
    void setClearColor(const Color4F& color) override { clearColor = color; }
    int32_t getDrawnBatches() const override { return static_cast<int32_t>(drawnBatches); }
    void addDrawnBatches(int32_t count) override { drawnBatches += static_cast<uint32_t>(count); }
    int32_t getDrawnVertices() const override { return static_cast<int32_t>(drawnVertices); }
    void addDrawnVertices(int32_t count) override { drawnVertices += static_cast<uint32_t>(count); }
    void clearDrawStats() override { drawnBatches = drawnVertices = 0; }
    GroupCommandManager* getGroupCommandManager() override { return groupManager; }
    bool checkVisibility(const Mat4& transform, const Size& size) override;
    void recycleBuffers() override;
    // The quad is placed into the frame's store at once, while its node is at hand; quads queued
    // one after another in one queue with one global Z, texture, program state and blend share
    // one command, so the flush copies them in one pass. 3D quads go back to the caller.
    bool addQuad(float globalZOrder, Texture2D* texture, GLProgramState* state, const BlendFunc& blend,
                 const V3F_C4B_T2F_Quad& quad, const Mat4& modelView, uint32_t flags) override;

    const Color4F& getClearColor() const { return clearColor; }
    bool isRendering() const { return rendering; }
    const BatchOptimizer& getBatchOptimizer() const { return optimizer; }

    // While a clipping layout's scissor is empty the widget layouts set this: flushes draw nothing.
    static void setBatchesDropped(bool dropped);
    static bool areBatchesDropped();

private:
    // What one flush draws of a command: a run of a quad command's quads (a large one spans
    // flushes) or a whole triangles command.
    struct Piece {
        MaterialCommand* command;
        bool triangles;
        size_t firstQuad;
        size_t quadCount;
        uint32_t vertexCount;
    };

    void visitQueue(const RenderQueue& queue);
    void addQuads(QuadCommand* command);
    void addTriangles(TrianglesCommand* command);
    void flush();
    void drawBatch();
    // The pieces' vertices, placed by their model-views; quads from the start forwards, triangles
    // (without the optimiser) from the end backwards. Each piece's first vertex goes to firsts and,
    // when bounds is given, an entry with its screen rectangle to bounds.
    void writeVertices(uint8_t* out, bool trianglesFromTheEnd, std::vector<uint32_t>* firsts,
                       std::vector<BatchOptimizer::Entry>* bounds) const;
    void drawInOrder(const std::vector<uint32_t>& firsts);
    void drawOptimised(const std::vector<uint32_t>& firsts, std::vector<BatchOptimizer::Entry>& entries);
    void drawQuadRun(uint32_t firstQuad, uint32_t quads);

    // The frame's joined quads live in blocks of this many, which stay put while the frame grows.
    static constexpr size_t kQuadBlock = 4096;

    // The command the next quad may join: its queue, inputs and block.
    struct OpenRun {
        QuadCommand* command = nullptr;
        int32_t queue = -1;
        float globalZOrder = 0.0f;
        Texture2D* texture = nullptr;
        GLProgramState* state = nullptr;
        BlendFunc blend;
    };

    V3F_C4B_T2F_Quad* takeQuadSlot(bool* newBlock);

    Color4F clearColor;
    std::deque<int32_t> groupStack{0};
    // A deque: a queue made while another is walked leaves the walked one in place.
    std::deque<RenderQueue> renderQueues = std::deque<RenderQueue>(1);
    uint32_t lastMaterialId = 0;
    const RenderCommand* last3DCommand = nullptr;
    std::vector<Piece> batch;
    uint32_t batchVertexCount = 0;
    std::vector<uint16_t> quadIndices;
    std::shared_ptr<hal::IndexBuffer> quadIndexBuffer;
    std::shared_ptr<hal::BufferSlots> bufferSlots;
    std::shared_ptr<hal::VertexBuffer> flushVertices;
    uint32_t drawnBatches = 0;
    uint32_t drawnVertices = 0;
    bool viewAttached = false;
    bool rendering = false;
    GroupCommandManager* groupManager;
    BatchOptimizer optimizer;
    std::vector<uint16_t> scratchIndices;
    OpenRun openRun;
    // Commands of joined quads, reused from frame to frame (a deque keeps their addresses).
    std::deque<QuadCommand> runCommands;
    size_t runCommandsUsed = 0;
    std::vector<std::unique_ptr<V3F_C4B_T2F_Quad[]>> quadBlocks;
    size_t quadsUsed = 0;
};

}  // namespace mirel2d
