#pragma once

#include <cstdint>

#include "engine/filesystem/entry_codecs.h"

namespace zubo::filesystem {

// The nine LZO methods, by entry kind. LZO1 and LZO1A have no checking decompressor: they run
// inside guard pages so that corrupt input can fail but never write outside its own pages.
DecodeResult DecodeLzo(uint32_t kind, const uint8_t* input, uint32_t inputLength, uint8_t* output,
                       uint32_t outputLength);

}  // namespace zubo::filesystem
