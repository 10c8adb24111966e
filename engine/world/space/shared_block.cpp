/*
 * Counts references on a shared block and hands it to its deleter at zero.
 */
#include "engine/world/space/shared_block.h"

namespace zubo::world {

void InvokeBlockCallback(SharedBlock* block) {
    if (block != nullptr && block->callback != nullptr)
        block->callback(block);
}

int32_t ReleaseSharedBlock(SharedBlock* block) {
    if (block == nullptr)
        return 0;
    // The count is still 1 here, so a callback that takes a reference keeps the block alive.
    if (block->count == 1)
        InvokeBlockCallback(block);
    const int32_t left = --block->count;
    if (left == 0 && block->deleter != nullptr)
        block->deleter(block);
    return left;
}

void IncrementCount(SharedBlock* block) {
    if (block != nullptr)
        ++block->count;
}

}  // namespace zubo::world
