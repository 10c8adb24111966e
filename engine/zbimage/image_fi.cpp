/*
 * Decodes a picture file held in memory through FreeImage and serves it as a pyramid built from a
 * single surface. Create turns the bytes into a SurfaceDataFI, and the size getters and both
 * pyramid getters work from that one shared object, so it must not be null when an image is
 * constructed.
 */
#include "engine/zbimage/image_fi.h"

#include <FreeImage.h>

#include <utility>

#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data_fi.h"

namespace zubo::image {

ImageFI::ImageFI(ImageFileType type, std::shared_ptr<SurfaceDataFI> data)
    : fileType(type), surfaceData(std::move(data)) {}

std::shared_ptr<Image> ImageFI::Create(ImageFileType type, std::shared_ptr<uint8_t> buffer, uint32_t size) {
    const FREE_IMAGE_FORMAT format = static_cast<FREE_IMAGE_FORMAT>(FreeImageFormatFromFileType(type));
    if (format == FIF_UNKNOWN || buffer == nullptr) {
        return nullptr;
    }
    // The result is unused; the call makes the library singleton exist before the first FreeImage
    // function runs.
    FreeImageLibrary::Instance();
    FIMEMORY* memory = FreeImage_OpenMemory(buffer.get(), size);
    if (memory == nullptr) {
        return nullptr;
    }
    FIBITMAP* bitmap = FreeImage_LoadFromMemory(format, memory, 0);
    // The stream only wraps the caller's buffer and the decoded bitmap has its own pixels, so the
    // stream can go right after loading.
    FreeImage_CloseMemory(memory);
    std::shared_ptr<SurfaceDataFI> data = SurfaceDataFI::Create(bitmap);
    if (data == nullptr) {
        return nullptr;
    }
    return std::make_shared<ImageFI>(type, std::move(data));
}

std::shared_ptr<Pyramid> ImageFI::MakePyramid(bool alpha, bool generate) const {
    if (alpha) {
        return nullptr;
    }
    // The 1 marks the rows as bottom-up, in line with IsBottomUp.
    return Pyramid::Create(std::make_shared<Surface>(surfaceData), 1, generate);
}

std::shared_ptr<Pyramid> ImageFI::GetFullPyramid(bool alpha) const { return MakePyramid(alpha, true); }

std::shared_ptr<Pyramid> ImageFI::GetPyramid(bool alpha) const { return MakePyramid(alpha, false); }

uint32_t ImageFI::GetWidth() const { return surfaceData->GetWidth(); }

uint32_t ImageFI::GetHeight() const { return surfaceData->GetHeight(); }

}  // namespace zubo::image
