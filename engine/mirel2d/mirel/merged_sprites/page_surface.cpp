/*
 * Gives the page copiers a view of an image's first surface, converting it when the wanted format
 * differs. The views own no pixels: they point into the image or into the converted data handed
 * back beside them.
 */
#include "engine/mirel2d/mirel/merged_sprites/page_surface.h"

#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_conversion.h"
#include "engine/zbimage/surface_data.h"

namespace mirel2d {

namespace zi = zubo::image;

namespace {

const zi::SurfaceData* levelZero(const Image& image) {
    const std::shared_ptr<zi::Pyramid>& pyramid = image.getPyramid();
    if (!pyramid || pyramid->GetLevelCount() == 0) {
        return nullptr;
    }
    const std::shared_ptr<zi::Surface> surface = pyramid->GetSurface(0, 0);
    // A bare pointer leaves here, so the image must stay alive and unchanged while it is used.
    return surface ? surface->GetData().get() : nullptr;
}

PagePixels viewOf(const zi::SurfaceData& data) {
    return PagePixels{data.GetData(), data.GetSize(), data.GetPitch(), data.GetWidth(), data.GetHeight()};
}

}  // namespace

PagePixels levelZeroPixels(const Image& image) {
    const zi::SurfaceData* data = levelZero(image);
    return data != nullptr ? viewOf(*data) : PagePixels{};
}

PagePixels pixelsInFormat(const Image& image, const zi::PixelFormat& format,
                          std::shared_ptr<zi::SurfaceData>* converted) {
    const zi::SurfaceData* data = levelZero(image);
    if (data == nullptr) {
        return {};
    }
    // With matching formats nothing is copied and *converted is left as it was.
    if (data->GetPixelFormat() == format) {
        return viewOf(*data);
    }
    *converted = zi::ConvertSurfaceData(*data, format);
    // This view is good only as long as the caller keeps *converted.
    return *converted ? viewOf(**converted) : PagePixels{};
}

}  // namespace mirel2d
