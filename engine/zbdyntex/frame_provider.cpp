/*
 * Copies a picture that another thread may resize into texture memory. Each Fill locks the frame,
 * compares its size with the one the memory was made for, and copies only on a match.
 */
#include "engine/zbdyntex/frame_provider.h"

#include <cstring>
#include <limits>

namespace zubo::dyntex {

namespace {

bool IsOfSize(const PixelFrame& frame, uint32_t width, uint32_t height) {
    return frame.pixels != nullptr && frame.width == width && frame.height == height && width != 0 && height != 0;
}

}  // namespace

uint32_t FrameDataSize(const PixelFrame& frame) {
    if (frame.pixels == nullptr) {
        return 0;
    }
    // 1920 x 1080 gives 8294400 bytes; 32768 x 32768 gives 2^32, one more than fits, and so
    // returns 0.
    const uint64_t size = uint64_t{frame.width} * frame.height * kFrameBytesPerPixel;
    return size <= std::numeric_limits<uint32_t>::max() ? static_cast<uint32_t>(size) : 0;
}

bool CopyFrameRows(const PixelFrame& frame, void* pixels, uint32_t rowPitch, uint32_t width, uint32_t height) {
    const size_t rowBytes = size_t{width} * kFrameBytesPerPixel;
    if (pixels == nullptr || !IsOfSize(frame, width, height) || rowPitch < rowBytes) {
        return false;
    }
    const uint8_t* source = frame.pixels;
    auto* destination = static_cast<uint8_t*>(pixels);
    for (uint32_t row = 0; row < height; ++row) {
        std::memcpy(destination, source, rowBytes);
        // The source is packed but the destination is not: at width 100 and pitch 512 the source
        // moves 400 bytes a row and the destination 512.
        source += rowBytes;
        destination += rowPitch;
    }
    return true;
}

bool CopyFrameBlock(const PixelFrame& frame, void* buffer, uint32_t size, uint32_t width, uint32_t height) {
    const uint32_t bytes = FrameDataSize(frame);
    if (buffer == nullptr || !IsOfSize(frame, width, height) || bytes == 0 || bytes > size) {
        return false;
    }
    std::memcpy(buffer, frame.pixels, bytes);
    return true;
}

DataProviderTransform IdentityTransform() {
    DataProviderTransform transform{};
    for (int i = 0; i < 4; ++i) {
        // Steps of 5 hit the diagonal of the 4 x 4 matrix: 0, 5, 10 and 15.
        transform.m[i * 5] = 1.0f;
    }
    return transform;
}

void FrameProviderDX9::Fill(void* pixels, uint32_t rowPitch, uint32_t width, uint32_t height) {
    // The named local holds the lock until the copy is done; on a size mismatch the memory stays
    // untouched.
    const LockedFrame locked = LockFrame();
    CopyFrameRows(locked.frame, pixels, rowPitch, width, height);
}

void FrameProviderPBO::Fill(void* buffer, uint32_t size, uint32_t width, uint32_t height) {
    const LockedFrame locked = LockFrame();
    CopyFrameBlock(locked.frame, buffer, size, width, height);
}

}  // namespace zubo::dyntex
