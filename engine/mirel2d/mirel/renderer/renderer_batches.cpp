// A flush: the batch's vertices in one pooled buffer, then its draws, one per material run or, with
// the optimiser, one per merged chain.
#include <algorithm>
#include <cfloat>
#include <cstring>
#include <limits>

#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/math/vec3.h"
#include "engine/mirel2d/mirel/renderer/buffer_pools.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/renderer.h"
#include "engine/mirel2d/mirel/renderer/triangles_command.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"

namespace mirel2d {
namespace {

constexpr uint32_t kVertexBytes = sizeof(V3F_C4B_T2F);

// The vertex with its position placed by the model-view.
V3F_C4B_T2F Placed(const V3F_C4B_T2F& vertex, const Mat4& modelView) {
    V3F_C4B_T2F placed = vertex;
    modelView.transformPoint(&placed.vertices);
    return placed;
}

// A fixed-size copy the compiler does in registers.
inline void CopyQuad(const V3F_C4B_T2F_Quad& quad, V3F_C4B_T2F* to) {
    // Relies on a quad being its four vertices in a row, with no gaps, in the order the shared
    // indices expect.
    std::memcpy(static_cast<void*>(to), &quad, sizeof(quad));
}

}  // namespace

void Renderer::writeVertices(uint8_t* out, bool trianglesFromTheEnd, std::vector<uint32_t>* firsts,
                             std::vector<BatchOptimizer::Entry>* bounds) const {
    auto* vertices = reinterpret_cast<V3F_C4B_T2F*>(out);
    uint32_t front = 0;
    // The two ends cannot cross, because the pieces' counts add up to batchVertexCount. Pieces of
    // 4 quad vertices, 3 triangle vertices and 4 quad vertices make 11 and start at 0, 8 and 4.
    // Keeping the quads in front makes each start at a multiple of 4, as the shared quad indices
    // require.
    uint32_t back = batchVertexCount;
    firsts->clear();
    // Adds one entry for each piece, even one without vertices, so that entries and batch stay in
    // step by index. An empty piece keeps its minimum above its maximum.
    const auto bound = [bounds](const V3F_C4B_T2F* placed, uint32_t count) {
        if (bounds == nullptr) {
            return;
        }
        BatchOptimizer::Entry& entry = bounds->emplace_back();
        entry.minX = entry.minY = FLT_MAX;
        // The lowest float is -FLT_MAX; FLT_MIN is a tiny positive number and would give a wrong
        // maximum for coordinates below zero.
        entry.maxX = entry.maxY = -FLT_MAX;
        for (uint32_t i = 0; i < count; ++i) {
            entry.minX = std::min(entry.minX, placed[i].vertices.x);
            entry.minY = std::min(entry.minY, placed[i].vertices.y);
            entry.maxX = std::max(entry.maxX, placed[i].vertices.x);
            entry.maxY = std::max(entry.maxY, placed[i].vertices.y);
        }
    };
    for (const Piece& piece : batch) {
        const Mat4& modelView = piece.command->getModelView();
        uint32_t first = front;
        if (piece.triangles && trianglesFromTheEnd) {
            back -= piece.vertexCount;
            first = back;
        } else {
            front += piece.vertexCount;
        }
        firsts->push_back(first);
        V3F_C4B_T2F* to = vertices + first;
        if (piece.triangles) {
            const TrianglesCommand::Triangles& triangles =
                static_cast<const TrianglesCommand*>(piece.command)->getTriangles();
            for (uint32_t i = 0; i < piece.vertexCount; ++i) {
                to[i] = Placed(triangles.verts[i], modelView);
            }
            bound(to, piece.vertexCount);
            continue;
        }
        // A command split over several flushes continues at the piece's first quad.
        const V3F_C4B_T2F_Quad* quads = static_cast<const QuadCommand*>(piece.command)->getQuads() + piece.firstQuad;
        if (piece.command->isPlaced()) {
            // Placed when queued: the four corners stand in the draw order already. Quad by quad:
            // one long copy takes the string-move path, which is slow on some processors.
            for (size_t q = 0; q < piece.quadCount; ++q) {
                CopyQuad(quads[q], to + q * 4);
            }
            bound(to, piece.vertexCount);
            continue;
        }
        for (size_t q = 0; q < piece.quadCount; ++q) {
            // The corners must be written in the order makeQuadIndices() assumes: top left, bottom
            // left, top right, bottom right.
            to[q * 4] = Placed(quads[q].tl, modelView);
            to[q * 4 + 1] = Placed(quads[q].bl, modelView);
            to[q * 4 + 2] = Placed(quads[q].tr, modelView);
            to[q * 4 + 3] = Placed(quads[q].br, modelView);
        }
        bound(to, piece.vertexCount);
    }
}

// Draws the batch and leaves it empty on every path, so the caller can go on adding pieces at
// once. If the device or a buffer is missing, or the vertices cannot be mapped, the pieces are
// lost for this frame and not tried again.
void Renderer::drawBatch() {
    hal::Renderer* device = hal::getRenderer();
    if (batch.empty() || device == nullptr || !bufferSlots || !quadIndexBuffer || areBatchesDropped()) {
        batch.clear();
        batchVertexCount = 0;
        return;
    }
    // Read once for the whole flush, because the vertex layout, the gathering of entries and the
    // choice of draw path must agree: drawInOrder() needs the quads in front, and drawOptimised()
    // needs the entries.
    const bool optimise = uiSwitches().batchOptimize;
    flushVertices = vertexBufferPool().take(batchVertexCount);
    void* mapped = nullptr;
    std::vector<uint32_t> firsts;
    if (flushVertices && flushVertices->map(0, batchVertexCount * kVertexBytes, &mapped)) {
        std::vector<BatchOptimizer::Entry>* entries = optimise ? &optimizer.startFlush() : nullptr;
        writeVertices(static_cast<uint8_t*>(mapped), !optimise, &firsts, entries);
        // Writing has to end before the draws below read from the buffer.
        flushVertices->unmap();
        bufferSlots->setBuffer(0, flushVertices);
        if (optimise) {
            drawOptimised(firsts, *entries);
        } else {
            drawInOrder(firsts);
        }
    }
    flushVertices.reset();
    batch.clear();
    batchVertexCount = 0;
}

// Draws a run of neighbouring quads with the shared indices. The device call takes a first index
// and a number of triangles: 3 quads from quad 2 start at index 12 and make 6 triangles. The
// vertex statistic grows by the 18 indices, not by the 12 stored vertices.
void Renderer::drawQuadRun(uint32_t firstQuad, uint32_t quads) {
    if (quads == 0) {
        return;
    }
    hal::getRenderer()->drawElements(hal::PrimitiveType::kTriangles, bufferSlots, quadIndexBuffer,
                                     static_cast<int32_t>(firstQuad * 6), static_cast<int32_t>(quads * 2));
    ++drawnBatches;
    drawnVertices += quads * 6;
}

// Holds quads back as a run while their material stays the same, and draws the run when the
// material changes, a triangles piece comes or the batch ends. One start and one count describe a
// run because the quads are stored without gaps at the front of the buffer.
void Renderer::drawInOrder(const std::vector<uint32_t>& firsts) {
    uint32_t runStart = 0;
    uint32_t runQuads = 0;
    for (size_t i = 0; i < batch.size(); ++i) {
        const Piece& piece = batch[i];
        const uint32_t id = piece.command->getMaterialID();
        if (!piece.triangles) {
            // Id 0 never joins, not even another 0. The test for an empty run matters after a
            // triangles piece, whose id may equal this one although no run has been started.
            if (id == 0 || id != lastMaterialId || runQuads == 0) {
                // The pending run still needs the material applied for it, so it is drawn before
                // useMaterial() replaces that.
                drawQuadRun(runStart, runQuads);
                runStart = firsts[i] / 4;
                runQuads = 0;
                piece.command->useMaterial();
                lastMaterialId = id;
            }
            runQuads += static_cast<uint32_t>(piece.quadCount);
            continue;
        }
        // Quads queued earlier must end up beneath these triangles, so the run is closed even when
        // the material is the same.
        drawQuadRun(runStart, runQuads);
        runQuads = 0;
        piece.command->useMaterial();
        lastMaterialId = id;
        const TrianglesCommand::Triangles& triangles =
            static_cast<const TrianglesCommand*>(piece.command)->getTriangles();
        const auto count = static_cast<uint32_t>(triangles.indexCount);
        if (count == 0) {
            continue;
        }
        std::shared_ptr<hal::IndexBuffer> indices = indexBufferPool().take(count);
        if (!indices) {
            // Without an index buffer this piece alone is skipped, and the rest of the batch still
            // draws.
            continue;
        }
        scratchIndices.resize(count);
        for (uint32_t k = 0; k < count; ++k) {
            // The command's indices count from its own first vertex, so in a piece that starts at
            // vertex 8 index 2 becomes 10. The sum fits 16 bits, because addTriangles() has
            // checked the indices against the piece's vertex count and a flush holds at most
            // 65,535 vertices.
            scratchIndices[k] = static_cast<uint16_t>(triangles.indices[k] + firsts[i]);
        }
        indices->updateData(scratchIndices.data(), count * sizeof(uint16_t), 0);
        hal::getRenderer()->drawElements(hal::PrimitiveType::kTriangles, bufferSlots, indices, 0,
                                         static_cast<int32_t>(count / 3));
        ++drawnBatches;
        drawnVertices += count;
    }
    // The last run has no later piece to close it.
    drawQuadRun(runStart, runQuads);
}

// Completes the entries with what the optimiser needs, lets it cull and plan, then puts the
// indices of all its chains into one buffer and draws a range of it for each drawable entry. The
// vertices stay where writeVertices() put them; merging works through the indices.
void Renderer::drawOptimised(const std::vector<uint32_t>& firsts, std::vector<BatchOptimizer::Entry>& entries) {
    // The entries hold the pieces' screen rectangles already.
    for (size_t i = 0; i < batch.size(); ++i) {
        const Piece& piece = batch[i];
        BatchOptimizer::Entry& entry = entries[i];
        entry.materialId = piece.command->getMaterialID();
        entry.triangles = piece.triangles;
        entry.piece = i;
        // Both narrowings are lossless, since no position or count in a flush passes 65,535.
        entry.firstVertex = static_cast<uint16_t>(firsts[i]);
        entry.vertexCount = static_cast<uint16_t>(piece.vertexCount);
        if (piece.triangles) {
            const TrianglesCommand::Triangles& triangles =
                static_cast<const TrianglesCommand*>(piece.command)->getTriangles();
            entry.indexCount = static_cast<uint32_t>(triangles.indexCount);
            entry.indices = triangles.indices;
        } else {
            entry.indexCount = static_cast<uint32_t>(piece.quadCount * 6);
        }
    }
    const DirectorFacts facts = currentDirectorFacts();
    // The culling rectangle is given by its edges: the visible origin, and that origin plus the
    // window size.
    optimizer.cull(facts.visibleOrigin.x, facts.visibleOrigin.y, facts.visibleOrigin.x + facts.winSize.width,
                   facts.visibleOrigin.y + facts.winSize.height);
    optimizer.plan(facts.totalFrames);
    const uint32_t total = optimizer.getIndexTotal();
    // With nothing left to draw, no index buffer is taken from the pool.
    if (total == 0) {
        return;
    }
    std::shared_ptr<hal::IndexBuffer> indices = indexBufferPool().take(total);
    if (!indices) {
        return;
    }
    scratchIndices.resize(total);
    optimizer.writeIndices(scratchIndices.data());
    indices->updateData(scratchIndices.data(), total * sizeof(uint16_t), 0);
    uint32_t start = 0;
    for (const BatchOptimizer::Entry& entry : optimizer.getEntries()) {
        if (!entry.drawable) {
            continue;
        }
        // The entry carries its piece's index, so the right command is found whatever order the
        // entries are in now. This one command's material serves the whole chain.
        batch[entry.piece].command->useMaterial();
        hal::getRenderer()->drawElements(hal::PrimitiveType::kTriangles, bufferSlots, indices,
                                         static_cast<int32_t>(start), static_cast<int32_t>(entry.mergedIndices / 3));
        ++drawnBatches;
        drawnVertices += entry.mergedIndices;
        // The ranges follow each other in the order of the drawable entries, which must be the
        // order writeIndices() used. Chains of 12 and 6 indices draw 4 triangles from index 0,
        // then 2 from index 12.
        start += entry.mergedIndices;
    }
}

}  // namespace mirel2d
