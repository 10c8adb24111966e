#pragma once

#include <cstdint>

namespace zubo::toolkit {

// Small picture-file utilities over FreeImage. Paths are engine paths. The input's format is
// read from its content; the output's comes from its extension, exactly ".png", ".jpg" or
// ".bmp". Each answers false on any failure.
bool GetImageSize(const char* file, int32_t* width, int32_t* height);
// Catmull-Rom rescale; sizes below 1 become 1.
bool ResizeImage(const char* file, int32_t width, int32_t height, const char* output);
// The region must lie inside the picture.
bool CropImage(const char* file, int32_t x, int32_t y, int32_t width, int32_t height, const char* output);

}  // namespace zubo::toolkit
