#pragma once

#include <cstdint>

namespace zubo::world {

// The small counted block effects and scene objects may hang on their nodes: its count, its owner's way
// of deleting it, one word of the owner's, and a callback that runs before the last reference goes.
struct SharedBlock {
    using Callback = void (*)(SharedBlock* block);
    using Deleter = void (*)(SharedBlock* block);

    int32_t count = 1;
    Deleter deleter = nullptr;
    uint32_t word = 0;
    Callback callback = nullptr;
};

// The block's callback with the block; nothing for a null block or one without a callback.
void InvokeBlockCallback(SharedBlock* block);
// Drops one reference: the last one runs the callback first and has the owner delete the block.
// The count left (0 for a null block).
int32_t ReleaseSharedBlock(SharedBlock* block);
void IncrementCount(SharedBlock* block);

}  // namespace zubo::world
