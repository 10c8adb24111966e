/*
 * Writes images into the rectangles of one page, whose alpha lies either in the same texture or in
 * a separate one. copyImage chooses the route: one copy for an image without an alpha file, a
 * merge into four-channel pixels, or one copy each for colour and alpha. Merged pixels are
 * uploaded at once, whereas the block buffers stay in memory until updateTexture sends them, which
 * it does only while the page is marked dirty.
 */
#include "engine/mirel2d/mirel/merged_sprites/packing_texture.h"

#include <algorithm>
#include <memory>
#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/merged_sprites/page_copy.h"
#include "engine/mirel2d/mirel/merged_sprites/page_surface.h"
#include "engine/mirel2d/mirel/merged_sprites/page_upload.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/surface_data.h"

namespace mirel2d {

namespace zi = zubo::image;

namespace {

// One byte a pixel: a one-channel image's own bytes (alpha or grey), any other image's alpha. Empty
// when the image has neither. Extracted alpha is kept in storage.
PagePixels alphaBytes(const Image& image, std::vector<uint8_t>& storage) {
    const zi::PixelFormat format(image.getEnginePixelFormat());
    // A one-channel image is read in place without a copy, so the result is valid only as long as
    // the image. The product is taken in 64 bits because pitch times height can pass 32 bits.
    const PagePixels own = levelZeroPixels(image);
    if (zi::GetChannelCount(format) == 1 && !zi::IsCompressedPixelFormat(format)) {
        const bool holdsRows = own.pitch >= own.width && uint64_t{own.pitch} * own.height <= own.size;
        return holdsRows ? own : PagePixels{};
    }
    std::shared_ptr<zi::SurfaceData> converted;
    const PagePixels rgba = pixelsInFormat(image, zi::PixelFormat::A8B8G8R8, &converted);
    // Four bytes a pixel are needed in each row, so a width of 100 calls for a pitch of at least
    // 400.
    if (rgba.data == nullptr || rgba.pitch < uint64_t{rgba.width} * 4 ||
        uint64_t{rgba.pitch} * rgba.height > rgba.size) {
        return {};
    }
    std::vector<uint8_t>& alpha = storage;
    // The converted pixels may go when this function returns, so the alpha, the fourth byte of
    // each pixel, is gathered in the caller's storage. The result points into it, and its pitch
    // equals its width.
    alpha.assign(size_t{rgba.width} * rgba.height, 0);
    for (uint32_t y = 0; y < rgba.height; ++y) {
        for (uint32_t x = 0; x < rgba.width; ++x) {
            alpha[size_t{y} * rgba.width + x] = rgba.data[size_t{y} * rgba.pitch + size_t{x} * 4 + 3];
        }
    }
    return PagePixels{alpha.data(), alpha.size(), rgba.width, rgba.width, rgba.height};
}

}  // namespace

PackingTexture::PackingTexture(Texture2D* pageTexture, uint64_t pageFormat, uint64_t pageAlphaFormat)
    : texture(pageTexture), format(pageFormat), alphaFormat(pageAlphaFormat) {}

PackingTexture* PackingTexture::create(Texture2D* texture, uint64_t format, uint64_t alphaFormat) {
    auto* page = new (std::nothrow) PackingTexture(texture, format, alphaFormat);
    if (page != nullptr) {
        page->autorelease();
    }
    return page;
}

// On failure part of the page may already be written, for instance the colour when the alpha copy
// fails. The caller answers false by giving the rectangle back.
bool PackingTexture::copyImage(Image* image, Image* alphaImage, const BinPackRect& rect, int32_t offsetX,
                               int32_t offsetY) {
    Texture2D* alphaTexture = texture->getSeparateAlphaTexture();
    if (alphaImage == nullptr) {
        return copyImageToTexture(texture, alphaTexture, format, *image, colourBlocks, &alphaBlocks, dirty, rect,
                                  offsetX, offsetY);
    }
    const zi::PixelFormat pageFormat(format);
    // Alpha format 0 on one of these formats is what learnFormats sets up for uncompressed images
    // with alpha files.
    if (alphaFormat == 0 && (pageFormat == zi::PixelFormat::A8R8G8B8 || pageFormat == zi::PixelFormat::A8B8G8R8)) {
        return combineAlphaImage(*image, *alphaImage, rect, offsetX, offsetY);
    }
    if (!copyImageToTexture(texture, nullptr, format, *image, colourBlocks, nullptr, dirty, rect, offsetX, offsetY)) {
        return false;
    }
    // On a page without an alpha texture the alpha image is left out and the copy still counts as
    // done.
    return alphaTexture == nullptr || copyImageToTexture(alphaTexture, nullptr, alphaFormat, *alphaImage, alphaBlocks,
                                                         nullptr, dirty, rect, offsetX, offsetY);
}

bool PackingTexture::combineAlphaImage(Image& image, Image& alphaImage, const BinPackRect& rect, int32_t offsetX,
                                       int32_t offsetY) {
    std::shared_ptr<zi::SurfaceData> convertedColour;
    // convertedColour has to stay in scope while colour is read, since it may own the pixels;
    // extractedAlpha does the same for alpha.
    const PagePixels colour = pixelsInFormat(image, zi::PixelFormat(format), &convertedColour);
    std::vector<uint8_t> extractedAlpha;
    const PagePixels alpha = alphaBytes(alphaImage, extractedAlpha);
    if (colour.data == nullptr || alpha.data == nullptr) {
        logWithLevel(40, "PackingTexture: cannot read the pixels of image %s or of its alpha image %s",
                     image.getFilePath().c_str(), alphaImage.getFilePath().c_str());
        return false;
    }
    // The alpha image must match the colour image pixel for pixel, as nothing is scaled. The pitch
    // and size tests keep the copy below within the colour data.
    if (alpha.width != colour.width || alpha.height != colour.height ||
        uint64_t{colour.pitch} * colour.height > colour.size || colour.pitch < uint64_t{colour.width} * 4) {
        logWithLevel(40, "PackingTexture: alpha image %s is %u x %u, its image %s %u x %u",
                     alphaImage.getFilePath().c_str(), alpha.width, alpha.height, image.getFilePath().c_str(),
                     colour.width, colour.height);
        return false;
    }
    // The merge writes in place, so it works on a copy and leaves the image's own pixels alone.
    // Row padding is copied too, which keeps the pitch unchanged.
    std::vector<uint8_t> combined(colour.data, colour.data + uint64_t{colour.pitch} * colour.height);
    combineWithAlpha(combined.data(), colour.pitch, static_cast<int32_t>(colour.width),
                     static_cast<int32_t>(colour.height), alpha.data, alpha.pitch);
    const PagePixels result{combined.data(), combined.size(), colour.pitch, colour.width, colour.height};
    return uploadWithBorder(texture, zi::PixelFormat(format), result, true, rect, offsetX, offsetY);
}

// Sends each block buffer as a whole page, however small the change, so it pays to call this once
// after a batch of copies. An empty buffer is skipped, as nothing was stored for that texture.
void PackingTexture::updateTexture() {
    if (!dirty) {
        return;
    }
    if (!colourBlocks.empty()) {
        texture->updateWithData(colourBlocks.data(), 0, 0, texture->getPixelsWide(), texture->getPixelsHigh());
    }
    Texture2D* alphaTexture = texture->getSeparateAlphaTexture();
    if (alphaTexture != nullptr && !alphaBlocks.empty()) {
        alphaTexture->updateWithData(alphaBlocks.data(), 0, 0, alphaTexture->getPixelsWide(),
                                     alphaTexture->getPixelsHigh());
    }
    dirty = false;
}

// Counts reserved rather than used buffer bytes, and leaves out the textures, which
// appendTextureInfo reports.
size_t PackingTexture::GetMemSize() const { return sizeof(*this) + colourBlocks.capacity() + alphaBlocks.capacity(); }

}  // namespace mirel2d
