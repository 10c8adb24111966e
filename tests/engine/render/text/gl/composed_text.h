#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zubo::render::text_test {

// A text record as compose_text.py lays it out: the top left, ARGB colour and UTF-8 text.
struct ComposedRecord {
    int x, y;
    uint32_t color;
    std::string text;
};

// The 0xRRGGBB picture, row by row from the top, that compose_text.py makes of the records in the
// 9-point default font over black; mode 2 unsmoothed, 65 smoothed. Empty when the script fails.
std::vector<uint32_t> ComposeText(int width, int height, int mode, const std::vector<ComposedRecord>& records);

// Every pixel of the picture against the drawn one at (x, y) from the top: whether a channel differs by
// more than the tolerance is reported for the first few; the count of differing pixels.
int CountDifferences(const std::vector<uint32_t>& expected, int width, int height, int tolerance,
                     const std::function<uint32_t(int x, int y)>& drawn);

}  // namespace zubo::render::text_test
