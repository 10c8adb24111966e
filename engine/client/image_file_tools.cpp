/*
 * Loads a picture through FreeImage, then reports its size or writes a changed copy. ResizeImage
 * and CropImage first derive the output format from the name, so an unsupported one fails before
 * the input is decoded.
 */
#include "engine/client/image_file_tools.h"

#include <algorithm>
#include <string>

#include "engine/zbimage/free_image_bitmap.h"

namespace zubo::toolkit {

namespace {

// Looks only at the text from the last dot on, case included: "a.b.png" is PNG, while "a.PNG" and
// a null name are unknown.
FREE_IMAGE_FORMAT OutputFormat(const char* output) {
    const std::string name = output != nullptr ? output : "";
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    if (extension == ".png") {
        return FIF_PNG;
    }
    if (extension == ".jpg") {
        return FIF_JPEG;
    }
    return extension == ".bmp" ? FIF_BMP : FIF_UNKNOWN;
}

}  // namespace

bool GetImageSize(const char* file, int32_t* width, int32_t* height) {
    if (file == nullptr || width == nullptr || height == nullptr) {
        return false;
    }
    const image::FreeImageBitmap image = image::FreeImageBitmap::LoadByContent(file);
    if (!image) {
        return false;
    }
    *width = static_cast<int32_t>(image.Width());
    *height = static_cast<int32_t>(image.Height());
    return true;
}

bool ResizeImage(const char* file, int32_t width, int32_t height, const char* output) {
    const FREE_IMAGE_FORMAT format = OutputFormat(output);
    if (file == nullptr || format == FIF_UNKNOWN) {
        return false;
    }
    const image::FreeImageBitmap image = image::FreeImageBitmap::LoadByContent(file);
    if (!image) {
        return false;
    }
    const image::FreeImageBitmap scaled(
        FreeImage_Rescale(image.get(), std::max(1, width), std::max(1, height), FILTER_CATMULLROM));
    return scaled.Save(format, output);
}

// Unlike ResizeImage, which raises small sizes to 1, this refuses them.
bool CropImage(const char* file, int32_t x, int32_t y, int32_t width, int32_t height, const char* output) {
    const FREE_IMAGE_FORMAT format = OutputFormat(output);
    if (file == nullptr || format == FIF_UNKNOWN || x < 0 || y < 0 || width < 1 || height < 1) {
        return false;
    }
    const image::FreeImageBitmap image = image::FreeImageBitmap::LoadByContent(file);
    // The sums are made in 64 bits, since x = 2147483647 with a width of 1 would overflow 32 bits
    // and could slip past the check.
    if (!image || static_cast<int64_t>(x) + width > image.Width() ||
        static_cast<int64_t>(y) + height > image.Height()) {
        return false;
    }
    // FreeImage_Copy takes the right and bottom edges as exclusive: x = 10 with width 20 passes 10
    // and 30 and copies columns 10 to 29.
    const image::FreeImageBitmap region(FreeImage_Copy(image.get(), x, y, x + width, y + height));
    return region.Save(format, output);
}

}  // namespace zubo::toolkit
