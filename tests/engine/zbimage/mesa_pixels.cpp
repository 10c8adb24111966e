/*
 * Turns the float channels that MesaReadback reads for a compressed image into bytes.
 */
#include "mesa_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mesa_readback.h"

namespace zubo::image::testing {

std::vector<uint8_t> MesaRGBA(unsigned internalFormat, unsigned width, unsigned height,
                              const std::vector<uint8_t>& blocks) {
    std::string error;
    MesaReadback* readback = MesaReadback::Get(&error);
    // An ASSERT would not compile here, because it returns no value from a function that needs
    // one.
    EXPECT_NE(readback, nullptr) << error;
    std::vector<float> rgba;
    if (readback == nullptr || !readback->ReadBack(internalFormat, width, height, blocks, &rgba, &error)) {
        ADD_FAILURE() << error;
        return {};
    }
    std::vector<uint8_t> bytes(rgba.size());
    for (size_t i = 0; i < rgba.size(); ++i) {
        // Rounding matters: a channel that comes back as 99.99 would be cut to 99 without it.
        bytes[i] = static_cast<uint8_t>(std::lround(rgba[i] * 255.0f));
    }
    return bytes;
}

}  // namespace zubo::image::testing
