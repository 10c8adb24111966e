/*
 * Lends vertex, index and command storage to skeleton nodes and takes it back by rewinding
 * counters, so memory is kept from frame to frame. Both allocators and addCommand first compare
 * the director's frame count with the last one seen, and a change rewinds everything. Giving
 * storage back works like a stack: only the latest block can be returned.
 */
#include "engine/mirel2d/spine/nodes/skeleton_batch.h"

#include <algorithm>

#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"

namespace spine {

namespace {

constexpr size_t kChunk = 8192;

std::unique_ptr<SkeletonBatch>& instance() {
    static std::unique_ptr<SkeletonBatch> batch;
    return batch;
}

}  // namespace

template <typename T>
T* SkeletonBatch::Pool<T>::allocate(size_t count) {
    // A block never spans two chunks. With 8000 of 8192 used, a request for 300 moves on and
    // leaves the last 192 idle until the reset. A request for 10000 with no chunk large enough
    // gets a new one of exactly that size. Each chunk is its own array, so growing the list moves
    // no block already lent.
    while (chunk < chunks.size() && used + count > sizes[chunk]) {
        ++chunk;
        used = 0;
    }
    if (chunk == chunks.size()) {
        const size_t size = std::max(kChunk, count);
        chunks.push_back(std::make_unique<T[]>(size));
        sizes.push_back(size);
        used = 0;
    }
    T* block = chunks[chunk].get() + used;
    used += count;
    return block;
}

template <typename T>
void SkeletonBatch::Pool<T>::deallocate(size_t count) {
    // Stays within the current chunk and stops at zero; it never steps back to an earlier chunk.
    used -= std::min(count, used);
}

SkeletonBatch* SkeletonBatch::getInstance() {
    if (instance() == nullptr) {
        instance() = std::make_unique<SkeletonBatch>();
    }
    return instance().get();
}

void SkeletonBatch::destroyInstance() { instance().reset(); }

void SkeletonBatch::beginFrameIfNew() {
    const uint32_t now = mirel2d::Director::getInstance()->getTotalFrames();
    // frame starts at 0, which could equal a real count, so frameKnown forces the first reset.
    if (!frameKnown || now != frame) {
        frame = now;
        frameKnown = true;
        reset();
    }
}

void SkeletonBatch::reset() {
    vertices.reset();
    indices.reset();
    commandsUsed = 0;
}

mirel2d::V3F_C4B_T2F* SkeletonBatch::allocateVertices(size_t count) {
    beginFrameIfNew();
    return vertices.allocate(count);
}

void SkeletonBatch::deallocateVertices(size_t count) { vertices.deallocate(count); }

uint16_t* SkeletonBatch::allocateIndices(size_t count) {
    beginFrameIfNew();
    return indices.allocate(count);
}

void SkeletonBatch::deallocateIndices(size_t count) { indices.deallocate(count); }

mirel2d::TrianglesCommand* SkeletonBatch::addCommand(mirel2d::IRenderer* renderer, float globalOrder,
                                                     mirel2d::Texture2D* texture, mirel2d::GLProgramState* state,
                                                     const mirel2d::BlendFunc& blend,
                                                     const mirel2d::TrianglesCommand::Triangles& triangles,
                                                     const mirel2d::Mat4& transform, uint32_t flags) {
    beginFrameIfNew();
    if (commandsUsed == commands.size()) {
        // A deque keeps its elements in place when it grows at the end, so command pointers
        // already queued in the renderer stay valid.
        commands.emplace_back();
    }
    mirel2d::TrianglesCommand* command = &commands[commandsUsed++];
    command->init(globalOrder, texture, state, blend, triangles, transform, flags);
    renderer->addCommand(command);
    return command;
}

}  // namespace spine
