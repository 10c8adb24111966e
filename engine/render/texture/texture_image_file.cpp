/*
 * Reads a texture's source file whole into memory and decodes pictures from that buffer. Until
 * Read has filled the buffer, both decodes give null. Decode hands the bytes to FreeImageLibrary,
 * and DecodeLevel0Argb builds on it to give an A8R8G8B8 surface, top row first, that the caller
 * may change. Failures come back as false or null and nothing is logged.
 */
#include "engine/render/texture/texture_image_file.h"

#include <algorithm>
#include <cstring>

#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/image.h"
#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/surface_data_bitmap.h"

namespace zubo::render {
namespace {

std::shared_ptr<image::Surface> CopyOf(const image::SurfaceData& data) {
    std::shared_ptr<image::SurfaceDataBitmap> copy =
        image::SurfaceDataBitmap::Create(data.GetWidth(), data.GetHeight(), data.GetPixelFormat(), 0);
    if (copy == nullptr) {
        return nullptr;
    }
    for (uint32_t row = 0; row < data.GetHeight(); ++row) {
        // Row by row because the two pitches may differ: with 12 bytes against 16, the smaller 12
        // are copied, so neither row is overrun.
        std::memcpy(copy->GetData() + static_cast<size_t>(row) * copy->GetPitch(),
                    data.GetData() + static_cast<size_t>(row) * data.GetPitch(),
                    std::min(copy->GetPitch(), data.GetPitch()));
    }
    return std::make_shared<image::Surface>(copy);
}

}  // namespace

// On a failed open, bytes, size and stamp keep what an earlier read left in them. A file of no
// bytes still succeeds, and Decode then gives null.
bool TextureImageFile::Read(game::IResFileSystem* files, const std::string& path) {
    game::IFile* file = files != nullptr ? files->Open(path.c_str(), false) : nullptr;
    if (file == nullptr) {
        return false;
    }
    stamp = static_cast<uint64_t>(files->GetLastWriteTime(path.c_str()));
    size = file->GetSize();
    // Sized in size_t: a file reporting the largest size must not wrap the buffer to nothing.
    bytes = std::shared_ptr<uint8_t>(new uint8_t[size_t{size} + 1], std::default_delete<uint8_t[]>());
    // The count really read replaces the reported one, so the decoder is not shown bytes that
    // never arrived.
    size = file->Read(bytes.get(), size);
    file->Release();
    return true;
}

std::shared_ptr<image::Image> TextureImageFile::Decode() const {
    if (bytes == nullptr || size == 0) {
        return nullptr;
    }
    return image::FreeImageLibrary::Load(bytes, size);
}

std::shared_ptr<image::Surface> TextureImageFile::DecodeLevel0Argb() const {
    const std::shared_ptr<image::Image> decoded = Decode();
    const std::shared_ptr<image::Pyramid> levels = decoded != nullptr ? decoded->GetPyramid(false) : nullptr;
    const std::shared_ptr<image::Mipmap> level0 = levels != nullptr ? levels->GetLevel(0) : nullptr;
    if (level0 == nullptr) {
        return nullptr;
    }
    // A converted copy, or a copy of the decoder's surface: either may be flipped.
    const std::shared_ptr<image::Mipmap> converted = level0->GetPixelFormat() == image::PixelFormat::A8R8G8B8
                                                         ? CopyOf(*level0->GetSurface(0)->GetData())
                                                         : level0->Convert(image::PixelFormat::A8R8G8B8);
    const std::shared_ptr<image::Surface> surface = converted != nullptr ? converted->GetSurface(0) : nullptr;
    if (surface == nullptr || surface->GetData() == nullptr) {
        return nullptr;
    }
    // Callers count rows from the top of the picture.
    if (decoded->IsBottomUp() && !surface->FlipVertical()) {
        // A picture left upside down would give callers the wrong rows, so a failed flip yields
        // nothing at all.
        return nullptr;
    }
    return surface;
}

}  // namespace zubo::render
