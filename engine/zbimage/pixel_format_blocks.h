#pragma once

#include <cstdint>

namespace zubo::image {

// One block of the compressed format with that index that decodes to a single colour, or null when the format
// has none. The block stays valid until the process exits. The block's byte count is stored through
// blockBytes when it is not null.
const uint8_t* GetSolidColorBlock(unsigned index, uint8_t r, uint8_t g, uint8_t b, uint8_t a, unsigned* blockBytes);

// One constant opaque block used to fill new compressed images, or null; byte count as above.
const uint8_t* GetFillBlock(unsigned index, unsigned* blockBytes);

}  // namespace zubo::image
