#pragma once

#include <boost/smart_ptr/shared_array.hpp>
#include <cstdint>
#include <optional>

namespace zubo::render {

// Handed by a font's glyph build to its rasteriser, which calls it once it knows the size of the
// glyph's bitmap: the build's holder then owns a buffer of 4-byte texels large enough for the
// stroke or shadow image the build derives from the glyph, and the build's pointer addresses it.
class GlyphPixelAllocator {
public:
    // A grown image wider or taller than largestSide has nowhere to go: its buffer is refused.
    GlyphPixelAllocator(bool stroke, bool shadow, boost::shared_array<uint8_t>& pixelHolder, uint32_t*& pixels,
                        uint32_t largestSide = UINT32_MAX)
        : stroke(stroke), shadow(shadow), largestSide(largestSide), pixelHolder(pixelHolder), pixels(pixels) {}

    // Throws std::bad_alloc, leaving holder and pointer as they were, when the buffer cannot be made,
    // its byte count does not fit 32 bits or a grown side passes the largest side.
    uint32_t* operator()(uint32_t width, uint32_t height);

    // Texels the stroke and shadow images add to the width and to the height.
    static uint32_t Grow(bool stroke, bool shadow) { return (stroke ? 2u : 0u) + (shadow ? 1u : 0u); }
    // The buffer's size in bytes, or nothing when it does not fit 32 bits.
    static std::optional<uint32_t> ByteCount(uint32_t width, uint32_t height, bool stroke, bool shadow);

private:
    bool stroke;
    bool shadow;
    uint32_t largestSide;
    boost::shared_array<uint8_t>& pixelHolder;
    uint32_t*& pixels;
};

}  // namespace zubo::render
