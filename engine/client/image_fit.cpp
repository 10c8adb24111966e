/*
 * Makes a new bitmap from a picture by cropping, scaling or both, and leaves the source as it was.
 * FitImage checks the picture and its size once and then picks a helper by mode, so the helpers
 * can divide by the width and height. A target side below 1 means that side is not given, and each
 * helper decides what follows. CropToAspect works out a region of the wanted shape and cuts it
 * through FitImage. An empty bitmap reports failure.
 */
#include "engine/client/image_fit.h"

#include <algorithm>

namespace zubo::toolkit {

namespace {

// Integer division in 64 bits: picture sizes times targets can pass 2^31.
int32_t ScaleDown(int64_t value, int64_t numerator, int64_t denominator) {
    // Fractions are cut off, so callers that need at least one pixel clamp the result themselves.
    return denominator != 0 ? static_cast<int32_t>(value * numerator / denominator) : 0;
}

image::FreeImageBitmap Copy(FIBITMAP* image, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return image::FreeImageBitmap(FreeImage_Copy(image, left, top, right, bottom));
}

image::FreeImageBitmap Rescale(FIBITMAP* image, int32_t width, int32_t height) {
    if (width < 1 || height < 1) {
        return image::FreeImageBitmap();
    }
    return image::FreeImageBitmap(FreeImage_Rescale(image, width, height, FILTER_CATMULLROM));
}

// With both sides given, takes the largest centred region of the target's shape and scales it to
// the exact target. For 800x600 to 100x100 the region height comes out as 800, more than 600, so
// the region becomes 600x600 at left 100, top 0.
image::FreeImageBitmap CropToFit(FIBITMAP* image, int32_t w, int32_t h, int32_t tw, int32_t th) {
    if (tw >= 1 && th >= 1) {
        int32_t regionHeight = std::max(1, ScaleDown(w, th, tw));
        int32_t regionWidth = w;
        if (regionHeight > h) {
            // Divides by the height before it is cut to h; swapping these two lines would lose the
            // target's proportions.
            regionWidth = std::max(1, ScaleDown(h, w, regionHeight));
            regionHeight = h;
        }
        const int32_t left = (w - regionWidth) / 2;
        const int32_t top = (h - regionHeight) / 2;
        const image::FreeImageBitmap region = Copy(image, left, top, left + regionWidth, top + regionHeight);
        return region ? Rescale(region.get(), tw, th) : image::FreeImageBitmap();
    }
    // With one side given nothing is cropped, and the other side follows the proportions: 800x600
    // to width 400 gives 400x300.
    if (tw >= 1) {
        return Rescale(image, tw, ScaleDown(h, tw, w));
    }
    if (th >= 1) {
        return Rescale(image, std::max(1, ScaleDown(w, th, h)), th);
    }
    return image::FreeImageBitmap(FreeImage_Clone(image));
}

// Cuts without scaling, so a side smaller than its target stays whole. A 300x200 picture with
// target 200x400 gives columns 50 to 249 and all 200 rows.
image::FreeImageBitmap CropCenter(FIBITMAP* image, int32_t w, int32_t h, int32_t tw, int32_t th) {
    if (tw >= 1 && th >= 1) {
        const int32_t left = std::max(0, (w - tw) / 2);
        const int32_t top = std::max(0, (h - th) / 2);
        return Copy(image, left, top, left + std::min(tw, w), top + std::min(th, h));
    }
    if (tw >= 1 && tw < w) {
        const int32_t left = (w - tw) / 2;
        return Copy(image, left, 0, left + tw, h);
    }
    if (th >= 1 && th < h) {
        const int32_t top = (h - th) / 2;
        return Copy(image, 0, top, w, top + th);
    }
    return Copy(image, 0, 0, w, h);
}

// Keeps the proportions and fits the width first, then the height: 800x600 into 400x200 becomes
// 400x300, then 266x200. With shrinkOnly a 100x50 picture stays as it is for 200x200; without it,
// it grows to 200x100.
image::FreeImageBitmap ScaleToFit(FIBITMAP* image, int32_t w, int32_t h, int32_t tw, int32_t th, bool shrinkOnly) {
    int32_t width = w;
    int32_t height = h;
    if (tw >= 1 && (!shrinkOnly || w > tw)) {
        height = std::max(1, ScaleDown(h, tw, w));
        width = tw;
    }
    // This step only shrinks, so a target height alone never enlarges a picture.
    if (th >= 1 && height > th) {
        width = std::max(1, ScaleDown(width, th, height));
        height = th;
    }
    return Rescale(image, width, height);
}

// Proportions aren't kept: a side that isn't given keeps the picture's own length.
image::FreeImageBitmap Stretch(FIBITMAP* image, int32_t w, int32_t h, int32_t tw, int32_t th) {
    if (tw < 1 && th < 1) {
        return image::FreeImageBitmap(FreeImage_Clone(image));
    }
    return Rescale(image, tw >= 1 ? tw : w, th >= 1 ? th : h);
}

}  // namespace

image::FreeImageBitmap FitImage(FIBITMAP* image, uint32_t mode, int32_t targetWidth, int32_t targetHeight) {
    if (image == nullptr) {
        return image::FreeImageBitmap();
    }
    const int32_t w = static_cast<int32_t>(FreeImage_GetWidth(image));
    const int32_t h = static_cast<int32_t>(FreeImage_GetHeight(image));
    if (w < 1 || h < 1) {
        return image::FreeImageBitmap();
    }
    switch (mode) {
        case kPickSaveCropToFit:
            return CropToFit(image, w, h, targetWidth, targetHeight);
        case kPickSaveCropCenter:
            return CropCenter(image, w, h, targetWidth, targetHeight);
        case kPickSaveScaleToFit:
            return ScaleToFit(image, w, h, targetWidth, targetHeight, false);
        case kPickSaveShrinkToFit:
            return ScaleToFit(image, w, h, targetWidth, targetHeight, true);
        case kPickSaveStretch:
            return Stretch(image, w, h, targetWidth, targetHeight);
        default:
            return image::FreeImageBitmap();
    }
}

image::FreeImageBitmap CropToAspect(FIBITMAP* image, int32_t aspectX, int32_t aspectY) {
    if (image == nullptr) {
        return image::FreeImageBitmap();
    }
    const int32_t w = static_cast<int32_t>(FreeImage_GetWidth(image));
    const int32_t h = static_cast<int32_t>(FreeImage_GetHeight(image));
    // Without a usable aspect the whole picture is copied.
    if (aspectX < 1 || aspectY < 1) {
        return Copy(image, 0, 0, w, h);
    }
    int32_t regionHeight = ScaleDown(aspectY, w, aspectX);
    int32_t regionWidth = w;
    // 800x600 at 16:9 gives a height of 450, which fits. At 1:1 it gives 800, too tall, so the
    // full height of 600 is used and the width becomes 600.
    if (regionHeight > h) {
        regionHeight = h;
        regionWidth = ScaleDown(aspectX, h, aspectY);
    }
    return FitImage(image, kPickSaveCropCenter, regionWidth, regionHeight);
}

}  // namespace zubo::toolkit
