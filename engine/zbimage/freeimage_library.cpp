#include "engine/zbimage/freeimage_library.h"

#include <FreeImage.h>

#include <cstdlib>

#include "engine/zbimage/image_log.h"

namespace zubo::image {

namespace {

struct FileTypeEntry {
    unsigned fileType;
    FREE_IMAGE_FORMAT format;
};

constexpr FileTypeEntry kFileTypes[] = {
    {1, FIF_BMP}, {2, FIF_JPEG}, {3, FIF_PNG}, {4, FIF_TARGA}, {5, FIF_GIF}, {6, FIF_WEBP},
};

void ReportMessage(FREE_IMAGE_FORMAT format, const char* message) {
    ImageLog(0, "FREE_IMAGE_FORMAT %d: %s", static_cast<int>(format), message);
}

void DeInitialise() { FreeImage_DeInitialise(); }

}  // namespace

FreeImageLibrary::FreeImageLibrary() {
    FreeImage_Initialise(FALSE);
    FreeImage_SetOutputMessage(ReportMessage);
    std::atexit(DeInitialise);
}

FreeImageLibrary& FreeImageLibrary::Instance() {
    static FreeImageLibrary library;
    return library;
}

PixelFormat FreeImageLibrary::GetNativeRGBFormat(bool alpha) {
    return alpha ? PixelFormat::A8R8G8B8 : PixelFormat::R8G8B8;
}

int FreeImageFormatFromFileType(unsigned fileType) {
    for (const FileTypeEntry& entry : kFileTypes) {
        if (entry.fileType == fileType) {
            return entry.format;
        }
    }
    return FIF_UNKNOWN;
}

unsigned FileTypeFromFreeImageFormat(int format) {
    for (const FileTypeEntry& entry : kFileTypes) {
        if (entry.format == format) {
            return entry.fileType;
        }
    }
    return 0;
}

}  // namespace zubo::image
