#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/render/interface/i_render_operation.h"

namespace zubo::render {

// Reuses render operations and operation lists across frames; safe from several threads.
class RenderOperationPool {
public:
    // At most this many free operations of each kind, and free lists, wait for reuse.
    static constexpr size_t kMaxFree = 20;

    static RenderOperationPool& Instance();

    RenderOperationPool() = default;
    RenderOperationPool(const RenderOperationPool&) = delete;
    RenderOperationPool& operator=(const RenderOperationPool&) = delete;
    ~RenderOperationPool();

    RenderOperationList* AcquireList();
    // Null for a kind that has no operation.
    IRenderOperation* AcquireOp(uint32_t kind);
    // Resets each operation and keeps it while its kind has room, else destroys it.
    void ReleaseOps(IRenderOperation* const* operations, size_t count);
    // Releases the list's operations and empties it; keeps the list while there is room.
    void ReleaseList(RenderOperationList* list);

    size_t FreeOpCount(uint32_t kind) const;
    size_t FreeListCount() const;

private:
    static constexpr uint32_t kKindCount = 4;

    mutable std::mutex listLock;
    std::vector<std::unique_ptr<RenderOperationList>> freeLists;
    mutable std::mutex opLock;
    std::vector<std::unique_ptr<IRenderOperation>> freeOps[kKindCount];
};

}  // namespace zubo::render
