#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/image.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::image {

// The image-decoder library (FreeImage): its existence means the library has been initialised.
class FreeImageLibrary {
public:
    // The first call initialises the library (with its external plug-ins) and routes its messages to ImageLog
    // at level 0; it is de-initialised when the process exits.
    static FreeImageLibrary& Instance();

    // The layout of the library's 32-bit and 24-bit bitmaps.
    static PixelFormat GetNativeRGBFormat(bool alpha);

    // Reads a whole file held in memory with the reader of its kind, found from the content. Empty when the kind
    // is not recognised or the reader fails. Every level a reader cuts out of the buffer keeps it alive.
    static std::shared_ptr<Image> Load(std::shared_ptr<uint8_t> buffer, uint32_t size);
    // The kind of a file from its first (and, for some kinds, last) bytes; kImageFileUnknown when none matches.
    static ImageFileType DetectFileType(const uint8_t* data, uint32_t size);

private:
    FreeImageLibrary();
};

// The decoder library's format number of an image file type (BMP 1, JPG 2, PNG 3, TGA 4, GIF 5, WEBP 6), or -1
// for any other type; and the inverse (0 for a format without a type).
int FreeImageFormatFromFileType(unsigned fileType);
unsigned FileTypeFromFreeImageFormat(int format);

}  // namespace zubo::image
