#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>

#include "engine/render/thread/render_command.h"

namespace zubo::device {

// Memory for the variable-sized data of queued commands. The main thread allocates from the current
// frame and marks each frame's end; a frame's memory is reused only after that frame has been
// released (by its frame delimiter on the render thread). A request that does not fit grows the ring
// into a new buffer; the old one is freed once no frame uses it.
class FrameScratchRing {
public:
    static constexpr size_t kGrowthStep = 2 << 20;

    explicit FrameScratchRing(size_t capacity);
    ~FrameScratchRing();
    FrameScratchRing(const FrameScratchRing&) = delete;
    FrameScratchRing& operator=(const FrameScratchRing&) = delete;

    // The ring of the process, 2 MiB to start with.
    static FrameScratchRing& Get();

    // Main thread. Alignment 0 means 16; others are raised to a power of two.
    void* Allocate(size_t bytes, size_t alignment = 0);
    void MarkFrameEnd();
    // Render thread, or the main thread without one: the oldest marked frame's memory may be reused.
    void ReleaseOldestFrame() { releasedFrames.fetch_add(1, std::memory_order_release); }
    size_t GetCapacity() const { return capacity; }

private:
    struct FrameEnd {
        uint64_t frame;
        size_t end;
    };
    struct RetiredBuffer {
        std::unique_ptr<uint8_t[]> bytes;
        uint64_t lastFrame;
    };

    void Reclaim();
    // The offset of the request in the current buffer, or capacity when it does not fit.
    size_t Place(size_t bytes, size_t alignment) const;
    size_t AlignedOffset(size_t from, size_t alignment) const;
    void Grow(size_t bytes, size_t alignment);

    std::unique_ptr<uint8_t[]> buffer;
    size_t capacity;
    // Live bytes run from tail to head, wrapping at capacity; equal means none.
    size_t head = 0;
    size_t tail = 0;
    uint64_t currentFrame = 0;
    std::deque<FrameEnd> frameEnds;
    std::deque<RetiredBuffer> retired;
    std::atomic<uint64_t> releasedFrames{0};
};

// Queued after the device's end of frame: releases the oldest frame of its scratch ring.
class FrameDelimiter final : public FFrameDelimiterRenderCommand {
public:
    explicit FrameDelimiter(FrameScratchRing* scratch) : scratch(scratch) {}
    uint32_t Execute() override {
        scratch->ReleaseOldestFrame();
        return sizeof(*this);
    }
    const char* GetName() const override { return "FrameDelimiter"; }

private:
    FrameScratchRing* scratch;
};

// The renderer's end of a presented frame: marks it in the scratch ring and queues its delimiter, or
// releases its memory at once without a render thread.
void EndScratchFrame(FrameScratchRing& scratch = FrameScratchRing::Get());

}  // namespace zubo::device
