#pragma once

#include <cstdint>

namespace zubo::image {

// A whole first-generation PVRTC image (blocks in Morton order), 2-bit mode when twoBitMode is 1 and 4-bit mode
// otherwise, into width x height packed four-byte pixels red, green, blue, alpha (blue first when swapRB). The
// image is decoded at least 16 x 8 (2-bit) or 8 x 8 (4-bit) and the top-left part kept; the data must hold the
// blocks of that decoded size. False, with nothing written, unless the decoded size is a whole power-of-two
// number of blocks each way.
bool DecodePVRTCImage(const uint8_t* data, int twoBitMode, int width, int height, int swapRB, uint8_t* out);

}  // namespace zubo::image
