/*
 * Gathers commands into queues during the visit; render() then sorts every queue and walks the
 * first one, collecting neighbouring quads and triangles into a batch that flush() draws. Group
 * commands lead into their own queue, and group, custom and batch commands flush first so that the
 * draw order holds. Quads given to addQuad() are transformed at once and joined into shared
 * commands. What is queued lasts one frame: clean() empties the queues and rewinds the quad and
 * command stores but keeps their memory for the next.
 */
#include "engine/mirel2d/mirel/renderer/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/math/geometry.h"
#include "engine/mirel2d/mirel/math/mat4.h"
#include "engine/mirel2d/mirel/math/vec3.h"
#include "engine/mirel2d/mirel/renderer/batch_command.h"
#include "engine/mirel2d/mirel/renderer/buffer_pools.h"
#include "engine/mirel2d/mirel/renderer/custom_command.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/group_command.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/quad_indices.h"
#include "engine/mirel2d/mirel/renderer/triangles_command.h"

namespace mirel2d {
namespace {

// One flag for all renderers, since its accessors are static. While it is set, drawBatch() empties
// its batch without drawing.
bool g_batchesDropped = false;

// The vertex with its position through the model-view at w = 1, the sums in the order of the
// matrix's own point transform, so the result is the same to the bit.
inline void Place(const V3F_C4B_T2F& vertex, const Mat4& modelView, V3F_C4B_T2F* out) {
    // The matrix is stored by columns, with the translation in m[12] to m[14]. With a pure
    // translation of (10, 20, 0) the vertex (1, 2, 0) lands on (11, 22, 0).
    const float* m = modelView.m;
    const float x = vertex.vertices.x;
    const float y = vertex.vertices.y;
    const float z = vertex.vertices.z;
    out->vertices.x = m[0] * x + m[4] * y + m[8] * z + m[12] * 1.0f;
    out->vertices.y = m[1] * x + m[5] * y + m[9] * z + m[13] * 1.0f;
    out->vertices.z = m[2] * x + m[6] * y + m[10] * z + m[14] * 1.0f;
    out->colors = vertex.colors;
    out->texCoords = vertex.texCoords;
}

}  // namespace

void Renderer::setBatchesDropped(bool dropped) { g_batchesDropped = dropped; }

bool Renderer::areBatchesDropped() { return g_batchesDropped; }

Renderer::Renderer() : groupManager(new GroupCommandManager(this)) {}

Renderer::~Renderer() {
    clean();
    // Gives back the reference that came with the constructor's new; the manager is released, not
    // deleted.
    groupManager->release();
}

void Renderer::attachView() {
    // 16,384 quads need 98,304 indices. The last quad starts at vertex 65,532 and ends at 65,535,
    // the highest value 16 bits hold, so kIndexedQuads cannot grow with this index type.
    quadIndices = makeQuadIndices(kIndexedQuads);
    if (hal::Renderer* device = hal::getRenderer()) {
        quadIndexBuffer =
            device->createIndexBuffer(quadIndices.data(), static_cast<uint32_t>(quadIndices.size() * sizeof(uint16_t)));
        bufferSlots = device->createBufferSlots(hal::kVertexLayoutPosition3ColorTexture);
    }
    // Set even without a device: drawBatch() checks for the slots and the index buffer itself and
    // discards the batch if they are missing.
    viewAttached = true;
}

void Renderer::addCommand(RenderCommand* command, int32_t renderQueue) {
    // The test for a negative id comes before the cast, which would turn it into a huge unsigned
    // number. Commands refused here are dropped silently.
    if (command == nullptr || renderQueue < 0 || static_cast<size_t>(renderQueue) >= renderQueues.size()) {
        return;
    }
    // A command between two quads keeps them apart.
    if (renderQueue == openRun.queue) {
        openRun.command = nullptr;
    }
    renderQueues[static_cast<size_t>(renderQueue)].push_back(command);
}

void Renderer::addCommand(RenderCommand* command) { addCommand(command, groupStack.back()); }

// Hands out the next quad of the frame's store and adds a block when the existing ones are used
// up. With blocks of 4096, the quad numbered 4096 goes to block 1, slot 0, and reports a new
// block. Blocks outlive the frame, so memory is allocated only when a frame needs more of them
// than any before it.
V3F_C4B_T2F_Quad* Renderer::takeQuadSlot(bool* newBlock) {
    const size_t block = quadsUsed / kQuadBlock;
    const size_t slot = quadsUsed % kQuadBlock;
    if (block == quadBlocks.size()) {
        quadBlocks.push_back(std::make_unique<V3F_C4B_T2F_Quad[]>(kQuadBlock));
    }
    ++quadsUsed;
    *newBlock = slot == 0;
    return &quadBlocks[block][slot];
}

bool Renderer::addQuad(float globalZOrder, Texture2D* texture, GLProgramState* state, const BlendFunc& blend,
                       const V3F_C4B_T2F_Quad& quad, const Mat4& modelView, uint32_t flags) {
    if ((flags & RenderCommand::kFlagRenderAs3D) != 0) {
        // False leaves the quad to the caller. True means it was taken, or dropped below because
        // the current group names no existing queue.
        return false;
    }
    const int32_t queue = groupStack.back();
    if (queue < 0 || static_cast<size_t>(queue) >= renderQueues.size()) {
        return true;
    }
    bool newBlock = false;
    // Each quad takes a slot before it is known whether it joins, so the quads of a run lie side
    // by side. A run cannot cross into a new block, because blocks are separate allocations and
    // the command holds one pointer and a count.
    V3F_C4B_T2F_Quad* placed = takeQuadSlot(&newBlock);
    Place(quad.tl, modelView, &placed->tl);
    Place(quad.bl, modelView, &placed->bl);
    Place(quad.tr, modelView, &placed->tr);
    Place(quad.br, modelView, &placed->br);
    // Changed values of the state may give it another material id: the quad starts a command.
    const bool joins = openRun.command != nullptr && !newBlock && openRun.queue == queue &&
                       openRun.globalZOrder == globalZOrder && openRun.texture == texture && openRun.state == state &&
                       openRun.blend == blend && (state == nullptr || !state->isValuesChanged());
    if (joins) {
        // The slot just taken directly follows the run's last quad: an addQuad() call in between
        // that did not join would have replaced openRun. Raising the count is therefore enough.
        openRun.command->growQuads(1);
        return true;
    }
    if (runCommandsUsed == runCommands.size()) {
        runCommands.emplace_back();
    }
    QuadCommand* command = &runCommands[runCommandsUsed++];
    // The first quad's model-view is the one the material is applied with, as for its own command.
    command->init(globalZOrder, texture, state, blend, placed, 1, modelView, flags);
    // Tells writeVertices() to copy the corners as they are; otherwise the model-view would be
    // applied a second time.
    command->setPlaced(true);
    renderQueues[static_cast<size_t>(queue)].push_back(command);
    openRun = {command, queue, globalZOrder, texture, state, blend};
    return true;
}

void Renderer::pushGroup(int32_t renderQueue) { groupStack.push_back(renderQueue); }

void Renderer::popGroup() {
    // The main queue stays at the bottom.
    if (groupStack.size() > 1) {
        groupStack.pop_back();
    }
}

int32_t Renderer::createRenderQueue() {
    renderQueues.emplace_back();
    // The id is the queue's index. Queue 0 exists from construction, so the first one made here
    // gets 1.
    return static_cast<int32_t>(renderQueues.size() - 1);
}

void Renderer::render() {
    rendering = true;
    if (viewAttached) {
        drawnBatches = 0;
        drawnVertices = 0;
        for (RenderQueue& queue : renderQueues) {
            queue.sort();
        }
        // The other queues are reached through group commands alone, so a queue that no walked
        // group command names is sorted but not drawn.
        visitQueue(renderQueues.front());
        // The walk returns with its last pieces still in the batch, and this draws them.
        flush();
    }
    // Runs without an attached view too, so commands queued before attachView() are discarded, not
    // saved up.
    clean();
    rendering = false;
}

bool Renderer::hasQueuedCommands() const {
    for (const RenderQueue& queue : renderQueues) {
        if (!queue.empty()) {
            return true;
        }
    }
    return false;
}

// The queues and openRun are emptied together with the rewinding of the two stores, since they
// point into memory that the next frame writes over. The group stack and the queues' ids are left
// as they are.
void Renderer::clean() {
    for (RenderQueue& queue : renderQueues) {
        queue.clear();
    }
    batch.clear();
    batchVertexCount = 0;
    lastMaterialId = 0;
    last3DCommand = nullptr;
    openRun = OpenRun();
    runCommandsUsed = 0;
    quadsUsed = 0;
}

void Renderer::visitQueue(const RenderQueue& queue) {
    for (size_t i = 0; i < queue.size(); ++i) {
        RenderCommand* command = queue[i];
        switch (command->getType()) {
            case RenderCommand::Type::QUAD_COMMAND:
                last3DCommand = nullptr;
                addQuads(static_cast<QuadCommand*>(command));
                break;
            case RenderCommand::Type::TRIANGLES_COMMAND:
                last3DCommand = nullptr;
                addTriangles(static_cast<TrianglesCommand*>(command));
                break;
            case RenderCommand::Type::GROUP_COMMAND: {
                // What was queued before the group has to be drawn before its contents. No flush
                // follows the inner walk, so the group's last pieces can share a flush with the
                // commands after it.
                flush();
                const int32_t id = static_cast<GroupCommand*>(command)->getRenderQueueID();
                if (id >= 0 && static_cast<size_t>(id) < renderQueues.size()) {
                    visitQueue(renderQueues[static_cast<size_t>(id)]);
                }
                break;
            }
            case RenderCommand::Type::CUSTOM_COMMAND:
                // The command does its own drawing, so the pieces before it must reach the device
                // first. The flush also forgets the material, so the next quad applies its own
                // again.
                flush();
                static_cast<CustomCommand*>(command)->execute();
                break;
            case RenderCommand::Type::BATCH_COMMAND:
                flush();
                static_cast<BatchCommand*>(command)->execute();
                break;
            case RenderCommand::Type::MESH_COMMAND:
                flush();
                lastMaterialId = 0;
                last3DCommand = command;
                break;
            default:
                logWithLevel(40, "Unknown commands in renderQueue");
                break;
        }
    }
}

void Renderer::addQuads(QuadCommand* command) {
    // A command larger than what one flush holds is drawn over several.
    size_t first = 0;
    size_t left = command->getQuadCount();
    while (left > 0) {
        // A flush holds 65,535 / 4 = 16,383 whole quads. A command of 20,000 quads meeting an
        // empty batch becomes a piece of 16,383, then a flush, then a piece of 3,617 that starts
        // at quad 16,383.
        size_t room = (kMaxFlushVertices - batchVertexCount) / 4;
        if (room == 0) {
            flush();
            room = kMaxFlushVertices / 4;
        }
        const size_t taken = std::min(left, room);
        batch.push_back({command, false, first, taken, static_cast<uint32_t>(taken * 4)});
        batchVertexCount += static_cast<uint32_t>(taken * 4);
        first += taken;
        left -= taken;
    }
}

// Unlike quads, a triangles command is not split, since its indices may refer to any of its
// vertices. It goes into one flush whole or is refused with a log line.
void Renderer::addTriangles(TrianglesCommand* command) {
    const TrianglesCommand::Triangles& triangles = command->getTriangles();
    if (triangles.vertCount > kMaxFlushVertices) {
        logWithLevel(40, "Renderer: a triangles command of %zu vertices passes the %u of a flush and is not drawn",
                     triangles.vertCount, kMaxFlushVertices);
        return;
    }
    const uint16_t* begin = triangles.indices;
    const uint16_t* end = begin + triangles.indexCount;
    // The null tests come before the search for the highest index, and a count above 0 keeps that
    // search from reading an empty range. With 4 vertices the highest index accepted is 3; a
    // larger one would reach another piece's vertices once the indices are shifted to the shared
    // buffer.
    if (triangles.indexCount > 0 && (triangles.indices == nullptr || triangles.verts == nullptr ||
                                     *std::max_element(begin, end) >= triangles.vertCount)) {
        logWithLevel(40, "Renderer: a triangles command's index passes its %zu vertices; it is not drawn",
                     triangles.vertCount);
        return;
    }
    const auto vertices = static_cast<uint32_t>(triangles.vertCount);
    // A total of exactly 65,535 still fits. The sum cannot overflow, as both parts are at most
    // that.
    if (batchVertexCount + vertices > kMaxFlushVertices) {
        flush();
    }
    batch.push_back({command, true, 0, 0, vertices});
    batchVertexCount += vertices;
}

void Renderer::flush() {
    drawBatch();
    // Other drawing may come between two flushes, so the next batch must apply its first material
    // even if it has the same id as the last one drawn.
    lastMaterialId = 0;
    last3DCommand = nullptr;
}

void Renderer::recycleBuffers() {
    vertexBufferPool().recycle();
    indexBufferPool().recycle();
}

// Tests the bounding box of the transformed rectangle, which starts at the local origin, against a
// screen from 0 to winSize. On an 800 wide screen, a node 100 wide moved to x = -60 has its centre
// at -10 and a reach of 50: 410 - 50 = 360 is below 400, so it passes across. Moved to -100 it
// gives 450 - 50 = 400 and fails, so merely touching the edge counts as outside.
bool Renderer::checkVisibility(const Mat4& transform, const Size& size) {
    const DirectorFacts facts = currentDirectorFacts();
    const float screenHalfWidth = facts.winSize.width / 2;
    const float screenHalfHeight = facts.winSize.height / 2;
    const float halfWidth = size.width / 2;
    const float halfHeight = size.height / 2;
    Vec3 centre(halfWidth, halfHeight, 0);
    transform.transformPoint(&centre);
    const float* m = transform.m;
    // Half the box's extent on this axis is the larger reach of the rectangle's two half
    // diagonals. The absolute values keep it right for rotated and mirrored transforms.
    const float reachX =
        std::max(std::fabs(halfWidth * m[0] + halfHeight * m[4]), std::fabs(halfWidth * m[0] - halfHeight * m[4]));
    const float reachY =
        std::max(std::fabs(halfWidth * m[1] + halfHeight * m[5]), std::fabs(halfWidth * m[1] - halfHeight * m[5]));
    return std::fabs(centre.x - screenHalfWidth) - reachX < screenHalfWidth &&
           std::fabs(centre.y - screenHalfHeight) - reachY < screenHalfHeight;
}

}  // namespace mirel2d
