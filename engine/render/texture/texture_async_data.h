#pragma once

#include <atomic>
#include <cstdint>

#include "engine/game/async_data.h"

namespace zubo::render {

class TextureBase;

// An asynchronous load of one texture's file: it runs on a loader worker, holds a reference to the texture until
// it is released, and leaves a lost texture's checkerboard in place when the file cannot be read.
class TextureAsyncData final : public common::AsyncData {
public:
    TextureAsyncData(TextureBase* texture, uint32_t width, uint32_t height, int32_t priority);
    ~TextureAsyncData() override;

    int32_t GetProgress() override { return done.load(std::memory_order_acquire) ? 0 : 1; }
    // Hands the request to the texture's loader at its priority; the request is the loader's from then on.
    void Start() override;
    int32_t Load() override;
    void Release() override { delete this; }
    bool Matches(const void* key) override { return key == static_cast<const void*>(texture); }

    // Set to 1 once the load ran, from the loading thread.
    void SetCompletionByte(std::atomic<uint8_t>* byte) { completion = byte; }
    bool IsDone() const { return done.load(std::memory_order_acquire); }
    int32_t GetPriority() const { return priority; }
    TextureBase* GetTexture() const { return texture; }

private:
    TextureBase* texture;
    uint32_t width;
    uint32_t height;
    int32_t priority;
    std::atomic<bool> done{false};
    std::atomic<uint8_t>* completion = nullptr;
};

}  // namespace zubo::render
