#pragma once

#include <memory>

#include "engine/mirel2d/mirel/merged_sprites/page_upload.h"

namespace zubo::image {
class SurfaceData;
struct PixelFormat;
}  // namespace zubo::image

namespace mirel2d {

class Image;

// The image's first level as it is; empty without one.
PagePixels levelZeroPixels(const Image& image);
// The image's first level in the format, converted into *converted when it differs; empty when it
// cannot be.
PagePixels pixelsInFormat(const Image& image, const zubo::image::PixelFormat& format,
                          std::shared_ptr<zubo::image::SurfaceData>* converted);

}  // namespace mirel2d
