/*
 * Reads two numbers from a text file and takes them as the window size only if both pass the
 * limits. A failure at any step gives back the configured size whole, never one side of each.
 */
#include "engine/client/saved_window_size.h"

#include <fstream>
#include <limits>

namespace zubo::client {

namespace {

// The float product as an unsigned bound; out of range it saturates instead of being undefined.
uint32_t UnsignedBound(float value) {
    // Written as a negation so that NaN, which fails every ordered comparison, also gives 0.
    if (!(value > 0.0f)) {
        return 0;
    }
    // As a float the maximum rounds up to 4294967296, so whatever is below it fits the cast.
    if (value >= static_cast<float>(std::numeric_limits<uint32_t>::max())) {
        return std::numeric_limits<uint32_t>::max();
    }
    return static_cast<uint32_t>(value);
}

}  // namespace

toolkit::WindowSize ReadSavedWindowSize(const std::string& systemPath, toolkit::WindowSize configured,
                                        const SavedSizeLimits& limits) {
    std::ifstream file(systemPath);
    uint32_t width = 0;
    uint32_t height = 0;
    if (!file.is_open() || !(file >> width >> height)) {
        return configured;
    }
    const auto minHeight = static_cast<uint32_t>(limits.minHeight);
    // The product loses its fraction: a height of 601 at a ratio of 1.5 gives 901.5, so a width of
    // 901 passes.
    const uint32_t minWidth = UnsignedBound(static_cast<float>(limits.minHeight) * limits.minRatio);
    if (width > limits.displayWidth || height > limits.displayHeight || height < minHeight || width < minWidth) {
        return configured;
    }
    return toolkit::WindowSize{static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

}  // namespace zubo::client
