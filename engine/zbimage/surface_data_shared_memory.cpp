/*
 * Provides pixel storage that looks into a byte block shared with others, with the small window
 * objects taken from a pool. Create builds the object in the pool and wraps it in a shared pointer
 * whose deleter gives it back, so a window must not be deleted directly. Each window holds a share
 * of the block, which therefore lives at least as long as the window.
 */
#include "engine/zbimage/surface_data_shared_memory.h"

#include <utility>

#include "engine/zbimage/object_pool.h"
#include "engine/zbimage/pixel_format_sizes.h"

namespace zubo::image {

namespace {

ObjectPool<SurfaceDataSharedMemory>& Pool() {
    // Never destroyed, so windows that outlive static destruction can still be given back.
    static auto* pool = new ObjectPool<SurfaceDataSharedMemory>;
    return *pool;
}

}  // namespace

void SurfaceDataSharedMemoryDeleter::operator()(SurfaceDataSharedMemory* data) const { Pool().Destroy(data); }

SurfaceDataSharedMemory::SurfaceDataSharedMemory(std::shared_ptr<uint8_t> block, unsigned start,
                                                 const PixelFormat& format, unsigned imageWidth, unsigned imageHeight,
                                                 unsigned alignShift)
    : buffer(std::move(block)), offset(start), width(imageWidth), height(imageHeight), pixelFormat(format) {
    // Compressed data is stored in blocks, not pixel rows, so the row alignment is ignored and 0
    // is passed on instead.
    if (IsCompressedPixelFormat(format)) {
        pitch = 0;
        size = GetImageDataSize(format, width, height, 0);
    } else {
        pitch = GetRowPitch(format, width, alignShift);
        // Must use the same shift as the pitch, or rows and total size would disagree.
        size = GetImageDataSize(format, width, height, alignShift);
    }
}

std::shared_ptr<SurfaceDataSharedMemory> SurfaceDataSharedMemory::Create(std::shared_ptr<uint8_t> buffer,
                                                                         unsigned offset, const PixelFormat& format,
                                                                         unsigned width, unsigned height,
                                                                         unsigned alignShift) {
    SurfaceDataSharedMemory* data = Pool().Construct(std::move(buffer), offset, format, width, height, alignShift);
    if (data == nullptr) {
        return nullptr;
    }
    try {
        // The shared pointer allocates its control block separately from the pooled object, and
        // that can throw.
        return std::shared_ptr<SurfaceDataSharedMemory>(data, SurfaceDataSharedMemoryDeleter());
    } catch (const std::bad_alloc&) {
        // The shared pointer's constructor has already run the deleter.
        return nullptr;
    }
}

bool SurfaceDataSharedMemory::SetPixelFormat(const PixelFormat& format) {
    // Pitch and size are not worked out again, so only a label that passes this test may be set.
    if (!CanRelabelPixelFormat(pixelFormat, format)) {
        return false;
    }
    pixelFormat = format;
    return true;
}

}  // namespace zubo::image
