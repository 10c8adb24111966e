/*
 * Hands out render operations and operation lists, reusing returned ones before allocating. The
 * Acquire functions give the caller a raw pointer to own until it comes back through ReleaseOps or
 * ReleaseList. Operations and lists have separate locks, and no function holds both at once.
 */
#include "engine/render/render_operation_pool.h"

#include "engine/render/render_operations.h"

namespace zubo::render {

RenderOperationPool& RenderOperationPool::Instance() {
    static RenderOperationPool pool;
    return pool;
}

RenderOperationPool::~RenderOperationPool() = default;

RenderOperationList* RenderOperationPool::AcquireList() {
    std::lock_guard lock(listLock);
    if (freeLists.empty()) {
        return new RenderOperationList();
    }
    RenderOperationList* list = freeLists.back().release();
    freeLists.pop_back();
    return list;
}

IRenderOperation* RenderOperationPool::AcquireOp(uint32_t kind) {
    // With kKindCount at 4, the kinds that pass are 1 to 3.
    if (kind == 0 || kind >= kKindCount) {
        return nullptr;
    }
    {
        // The lock covers only the free list; a new operation is allocated after it is released.
        std::lock_guard lock(opLock);
        if (!freeOps[kind].empty()) {
            IRenderOperation* op = freeOps[kind].back().release();
            freeOps[kind].pop_back();
            return op;
        }
    }
    switch (kind) {
        case kClearRenderTargetOp:
            return new ClearRenderTargetOp();
        case kScissorOp:
            return new ScissorOp();
        default:
            return new ViewportOp();
    }
}

void RenderOperationPool::ReleaseOps(IRenderOperation* const* operations, size_t count) {
    std::lock_guard lock(opLock);
    for (size_t i = 0; i < count; ++i) {
        // Ownership is taken at once, so an operation that is not stored below is deleted at the
        // end of its pass. With 20 of a kind already free, the next one goes that way.
        std::unique_ptr<IRenderOperation> op(operations[i]);
        if (!op) {
            continue;
        }
        const uint32_t kind = op->GetKind();
        if (kind < kKindCount && freeOps[kind].size() < kMaxFree) {
            op->Reset();
            freeOps[kind].push_back(std::move(op));
        }
    }
}

void RenderOperationPool::ReleaseList(RenderOperationList* list) {
    if (list == nullptr) {
        return;
    }
    // Must run before the clear, which drops the pointers, and before listLock is taken, so the
    // two locks never nest.
    ReleaseOps(list->data(), list->size());
    list->clear();
    // Declared before the lock, so a list that finds no room is deleted after the lock is
    // released.
    std::unique_ptr<RenderOperationList> owned(list);
    std::lock_guard lock(listLock);
    if (freeLists.size() < kMaxFree) {
        freeLists.push_back(std::move(owned));
    }
}

size_t RenderOperationPool::FreeOpCount(uint32_t kind) const {
    std::lock_guard lock(opLock);
    return kind < kKindCount ? freeOps[kind].size() : 0;
}

size_t RenderOperationPool::FreeListCount() const {
    std::lock_guard lock(listLock);
    return freeLists.size();
}

}  // namespace zubo::render
