#pragma once

#include <cstdint>

#include "engine/zbimage/free_image_bitmap.h"

namespace zubo::toolkit {

// The picker's fit modes.
enum PickSaveMode : uint32_t {
    kPickSaveNotSave = 0,
    kPickSaveCropToFit = 1,
    kPickSaveCropCenter = 2,
    kPickSaveScaleToFit = 3,
    kPickSaveShrinkToFit = 4,
    kPickSaveStretch = 5,
};

// A new picture made from the image by the mode with the target width and height (a target is
// present when at least 1); empty when the mode makes none or a step fails. Rescales use
// Catmull-Rom.
image::FreeImageBitmap FitImage(FIBITMAP* image, uint32_t mode, int32_t targetWidth, int32_t targetHeight);

// The automatic crop: the largest region of the aspect x : y, centred; the whole picture when
// either aspect value is below 1.
image::FreeImageBitmap CropToAspect(FIBITMAP* image, int32_t aspectX, int32_t aspectY);

}  // namespace zubo::toolkit
