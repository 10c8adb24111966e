/*
 * Sizes and allocates the pixel buffer for one glyph. The call operator checks size and side
 * limits before it allocates, then publishes the buffer through the caller's holder and pointer.
 */
#include "engine/render/glyph_pixel_allocator.h"

#include <limits>
#include <new>

namespace zubo::render {

std::optional<uint32_t> GlyphPixelAllocator::ByteCount(uint32_t width, uint32_t height, bool stroke, bool shadow) {
    const uint64_t grow = Grow(stroke, shadow);
    // The grown sides may pass 32 bits themselves; their product may pass 64.
    uint64_t bytes = 0;
    // With stroke and shadow, 10 by 12 grows by 3 each way: 13 * 15 * 4 = 780 bytes.
    if (__builtin_mul_overflow(uint64_t{width} + grow, uint64_t{height} + grow, &bytes) ||
        __builtin_mul_overflow(bytes, uint64_t{4}, &bytes) || bytes > std::numeric_limits<uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(bytes);
}

uint32_t* GlyphPixelAllocator::operator()(uint32_t width, uint32_t height) {
    const uint64_t grow = Grow(stroke, shadow);
    const std::optional<uint32_t> bytes = ByteCount(width, height, stroke, shadow);
    if (!bytes || width + grow > largestSide || height + grow > largestSide) {
        throw std::bad_alloc();
    }
    // Allocated into a local first, so a throwing new leaves the holder untouched.
    boost::shared_array<uint8_t> made(new uint8_t[*bytes]);
    pixelHolder.swap(made);
    pixels = reinterpret_cast<uint32_t*>(pixelHolder.get());
    return pixels;
}

}  // namespace zubo::render
