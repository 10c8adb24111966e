/*
 * Loads and saves image files through FreeImage, with the FIBITMAP held by an owning wrapper.
 * Engine paths are turned into system paths first. Failure shows as an empty bitmap or a false
 * result, not as an exception thrown here.
 */
#include "engine/zbimage/free_image_bitmap.h"

#include "engine/utils/paths.h"
#include "engine/zbimage/freeimage_library.h"

namespace zubo::image {

FreeImageBitmap FreeImageBitmap::LoadByContent(const std::string& enginePath) {
    FreeImageLibrary::Instance();
    const std::string path = common::ToSystemPath(enginePath);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format)) {
        return FreeImageBitmap();
    }
    return FreeImageBitmap(FreeImage_Load(format, path.c_str(), 0));
}

FreeImageBitmap FreeImageBitmap::LoadByName(const std::string& enginePath, bool* formatKnown) {
    FreeImageLibrary::Instance();
    const std::string path = common::ToSystemPath(enginePath);
    const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(path.c_str());
    *formatKnown = format != FIF_UNKNOWN;
    // A known format can still yield an empty bitmap, when FreeImage has no reader for it or the
    // load fails; *formatKnown lets the caller tell this from an unrecognised name.
    if (!*formatKnown || !FreeImage_FIFSupportsReading(format)) {
        return FreeImageBitmap();
    }
    return FreeImageBitmap(FreeImage_Load(format, path.c_str(), 0));
}

void FreeImageBitmap::Reset(FIBITMAP* replacement) {
    // Passing the bitmap already held must not unload it, or the object would keep a dangling
    // pointer.
    if (bitmap != nullptr && bitmap != replacement) {
        FreeImage_Unload(bitmap);
    }
    bitmap = replacement;
}

bool FreeImageBitmap::Save(FREE_IMAGE_FORMAT format, const std::string& enginePath) const {
    if (bitmap == nullptr) {
        return false;
    }
    FreeImageLibrary::Instance();
    const std::string path = common::ToSystemPath(enginePath);
    if (format == FIF_JPEG && FreeImage_GetBPP(bitmap) != 24) {
        // The converted copy is temporary and is unloaded on return; the held bitmap keeps its
        // depth. A failed conversion gives false.
        FreeImageBitmap colour(FreeImage_ConvertTo24Bits(bitmap));
        return colour && FreeImage_Save(format, colour.get(), path.c_str(), 0) != 0;
    }
    return FreeImage_Save(format, bitmap, path.c_str(), 0) != 0;
}

}  // namespace zubo::image
