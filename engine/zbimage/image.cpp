/*
 * Converts file type codes to names and back through one table, and supplies the default
 * GetPyramid.
 */
#include "engine/zbimage/image.h"

namespace zubo::image {

namespace {

// The position of a name is its code, so the order must follow the kImageFile constants: "KTX" at
// index 8 is kImageFileKTX.
constexpr const char* kFileTypeNames[] = {
    "UNKNOWN", "BMP", "JPG", "PNG", "TGA", "GIF", "WEBP", "DDS", "KTX", "PKM", "PVR", "ASTC", "COMPBLKS",
};

constexpr ImageFileType kFileTypeCount = sizeof(kFileTypeNames) / sizeof(kFileTypeNames[0]);

}  // namespace

const char* GetImageFileTypeName(ImageFileType type) {
    return type < kFileTypeCount ? kFileTypeNames[type] : kFileTypeNames[kImageFileUnknown];
}

ImageFileType ImageFileTypeFromName(std::string_view name) {
    for (ImageFileType type = 0; type < kFileTypeCount; ++type) {
        if (name == kFileTypeNames[type]) {
            return type;
        }
    }
    return kImageFileUnknown;
}

Image::~Image() = default;

std::shared_ptr<Pyramid> Image::GetPyramid(bool alpha) const { return GetFullPyramid(alpha); }

}  // namespace zubo::image
