#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zubo::render {

// What one screenshot saves: the captured back buffer into a file (whole, or a region scaled to a size) or
// resampled into a caller's array of width x height 32-bit pixels.
struct ScreenshotRequest {
    enum class Form { File, FileEx, Array };

    Form form = Form::File;
    std::string path;
    // An image file type: BMP 1, JPG 2, PNG 3, TGA 4.
    int32_t fileFormat = 0;
    int32_t userValue = 0;
    int32_t width = 0;
    int32_t height = 0;
    // x, y, width, height as fractions of the captured size, y from its bottom; an empty region is all of it.
    std::array<float, 4> region{};
    std::shared_ptr<std::vector<uint8_t>> array;
};

}  // namespace zubo::render
