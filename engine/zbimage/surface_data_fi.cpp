/*
 * Wraps a FreeImage bitmap as pixel storage, so resizing, flipping and encoding are left to the
 * library, and copies other pixel storage into such bitmaps. Ownership moves one way: Create takes
 * the bitmap, the destructor unloads it, and a refused bitmap goes down with its wrapper. Create
 * does not hand out a wrapper whose bitmap is null, which the accessors rely on. The format label
 * is kept beside the bitmap, because the library knows depths and masks but not every channel
 * order.
 */
#include "engine/zbimage/surface_data_fi.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/pixel_format_sizes.h"

namespace zubo::image {

namespace {

// Bits per pixel, with 0 for compressed formats and for depths that are not whole bits; the
// callers treat 0 as a refusal.
unsigned BitsOf(const PixelFormat& format) {
    if (IsCompressedPixelFormat(format)) {
        return 0;
    }
    unsigned denominator = 0;
    const unsigned bits = GetBitsPerPixel(format, &denominator);
    return denominator == 1 ? bits : 0;
}

// The stream's bytes belong to the stream; the caller gets its own copy.
std::shared_ptr<uint8_t> CopyOut(FIMEMORY* stream, uint32_t* encodedSize) {
    BYTE* bytes = nullptr;
    DWORD length = 0;
    if (!FreeImage_AcquireMemory(stream, &bytes, &length) || bytes == nullptr) {
        return nullptr;
    }
    // The array deleter is needed because a shared pointer to uint8_t would otherwise call plain
    // delete on memory from new[].
    std::shared_ptr<uint8_t> copy(new (std::nothrow) uint8_t[length], std::default_delete<uint8_t[]>());
    if (copy == nullptr) {
        return nullptr;
    }
    std::memcpy(copy.get(), bytes, length);
    *encodedSize = length;
    return copy;
}

std::shared_ptr<uint8_t> Save(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, uint32_t* encodedSize) {
    // Null and 0 open an empty stream that the library grows while saving.
    FIMEMORY* stream = FreeImage_OpenMemory(nullptr, 0);
    if (stream == nullptr) {
        return nullptr;
    }
    std::shared_ptr<uint8_t> bytes;
    if (FreeImage_SaveToMemory(format, bitmap, stream, 0)) {
        // The copy has to be made before the stream is closed, which ends the life of the acquired
        // bytes.
        bytes = CopyOut(stream, encodedSize);
    }
    FreeImage_CloseMemory(stream);
    return bytes;
}

}  // namespace

SurfaceDataFI::SurfaceDataFI(FIBITMAP* source) : bitmap(source) {
    // Palette pixels are indices that mean nothing without their colour table, so they are
    // expanded to real colours. An 8-bit grey ramp does not count as FIC_PALETTE and keeps one
    // byte per pixel.
    if (FreeImage_GetColorType(bitmap) == FIC_PALETTE) {
        FIBITMAP* converted = FreeImage_ConvertTo32Bits(bitmap);
        // The source is released even when the conversion failed; the member is then null, which
        // Create tests for.
        FreeImage_Unload(bitmap);
        bitmap = converted;
    }
    pixelFormat = bitmap != nullptr ? PixelFormatFromFreeImage(bitmap) : PixelFormat();
}

SurfaceDataFI::~SurfaceDataFI() {
    if (bitmap != nullptr) {
        FreeImage_Unload(bitmap);
    }
}

std::shared_ptr<SurfaceDataFI> SurfaceDataFI::Create(FIBITMAP* bitmap) {
    if (bitmap == nullptr) {
        return nullptr;
    }
    FreeImageLibrary::Instance();
    std::shared_ptr<SurfaceDataFI> data = std::make_shared<SurfaceDataFI>(bitmap);
    return data->bitmap != nullptr ? data : nullptr;
}

std::shared_ptr<SurfaceDataFI> SurfaceDataFI::CreateLabelled(FIBITMAP* bitmap, const PixelFormat& format) {
    // Create may turn a palette bitmap into 32 bits, so the depth has to be compared on its result
    // and not on the argument.
    std::shared_ptr<SurfaceDataFI> data = Create(bitmap);
    // The decoder widens some depths when it resamples (1 and 4 bits to 8, 16 bits to 24); such a result no
    // longer has the layout the label names.
    if (data == nullptr || BitsOf(format) == 0 || FreeImage_GetBPP(data->bitmap) != BitsOf(format)) {
        return nullptr;
    }
    // Overrides the label derived from the bitmap: every plain 32-bit bitmap is first taken for
    // A8R8G8B8, though the source may name its channels differently.
    data->pixelFormat = format;
    return data;
}

uint8_t* SurfaceDataFI::GetData() { return FreeImage_GetBits(bitmap); }

const uint8_t* SurfaceDataFI::GetData() const { return FreeImage_GetBits(bitmap); }

uint32_t SurfaceDataFI::GetSize() const { return GetHeight() * GetPitch(); }

// FreeImage pads scan lines to 4 bytes: 5 pixels of 24 bits use 15 bytes and give a pitch of 16.
// GetSize includes that padding.
uint32_t SurfaceDataFI::GetPitch() const { return FreeImage_GetPitch(bitmap); }

uint32_t SurfaceDataFI::GetWidth() const { return FreeImage_GetWidth(bitmap); }

uint32_t SurfaceDataFI::GetHeight() const { return FreeImage_GetHeight(bitmap); }

bool SurfaceDataFI::SetPixelFormat(const PixelFormat& format) {
    if (!CanRelabelPixelFormat(pixelFormat, format)) {
        return false;
    }
    pixelFormat = format;
    return true;
}

std::shared_ptr<SurfaceData> SurfaceDataFI::Resize(unsigned width, unsigned height) const {
    // Rescales the held bitmap directly, without the temporary copy that the base class needs.
    FIBITMAP* rescaled = FreeImage_Rescale(bitmap, static_cast<int>(width), static_cast<int>(height), FILTER_BILINEAR);
    if (rescaled == nullptr) {
        return nullptr;
    }
    return CreateLabelled(rescaled, pixelFormat);
}

bool SurfaceDataFI::FlipVertical() { return FreeImage_FlipVertical(bitmap) == TRUE; }

bool SurfaceDataFI::FlipHorizontal() { return FreeImage_FlipHorizontal(bitmap) == TRUE; }

std::shared_ptr<uint8_t> SurfaceDataFI::Encode(unsigned fileType, uint32_t* encodedSize) {
    *encodedSize = 0;
    const FREE_IMAGE_FORMAT format = static_cast<FREE_IMAGE_FORMAT>(FreeImageFormatFromFileType(fileType));
    // Both refusals come before any flip, so the bitmap keeps its row order.
    if (bitmap == nullptr || format == FIF_UNKNOWN) {
        return nullptr;
    }
    const unsigned depth = FreeImage_GetBPP(bitmap);
    if (format == FIF_JPEG && depth != 8 && depth != 24) {
        // The encoder takes only 8 and 24 bits: it works on a copy, leaving this bitmap as it was.
        FIBITMAP* copy = FreeImage_ConvertTo24Bits(bitmap);
        if (copy == nullptr) {
            return nullptr;
        }
        // The copy is thrown away after saving, so it needs no second flip.
        FreeImage_FlipVertical(copy);
        std::shared_ptr<uint8_t> bytes = Save(format, copy, encodedSize);
        FreeImage_Unload(copy);
        return bytes;
    }
    // Scan line 0 holds the top row here while the file formats expect the bottom row first.
    FreeImage_FlipVertical(bitmap);
    std::shared_ptr<uint8_t> bytes = Save(format, bitmap, encodedSize);
    // Restores the row order whether or not saving worked, since this bitmap stays in use.
    FreeImage_FlipVertical(bitmap);
    return bytes;
}

PixelFormat PixelFormatFromFreeImage(FIBITMAP* bitmap) {
    switch (FreeImage_GetImageType(bitmap)) {
        // Plain bitmaps share one image type, so they are told apart by depth; the other types
        // each fix their layout.
        case FIT_BITMAP:
            switch (FreeImage_GetBPP(bitmap)) {
                case 1:
                    return PixelFormat::A1;
                case 4:
                    return PixelFormat::A4;
                case 8:
                    return PixelFormat::L8;
                case 16:
                    // All three masks must match for 5:6:5; any other 16-bit bitmap is taken for
                    // 5:5:5 with one alpha bit.
                    return FreeImage_GetRedMask(bitmap) == FI16_565_RED_MASK &&
                                   FreeImage_GetGreenMask(bitmap) == FI16_565_GREEN_MASK &&
                                   FreeImage_GetBlueMask(bitmap) == FI16_565_BLUE_MASK
                               ? PixelFormat::R5G6B5
                               : PixelFormat::A1R5G5B5;
                case 24:
                    return PixelFormat::R8G8B8;
                case 32:
                    return PixelFormat::A8R8G8B8;
                default:
                    return PixelFormat();
            }
        case FIT_UINT16:
            return PixelFormat::R16;
        case FIT_INT16:
            return PixelFormat::R16s;
        case FIT_UINT32:
            return PixelFormat::R32;
        case FIT_INT32:
            return PixelFormat::R32s;
        case FIT_FLOAT:
            return PixelFormat::R32f;
        case FIT_RGB16:
            return PixelFormat::B16G16R16;
        case FIT_RGBA16:
            return PixelFormat::A16B16G16R16;
        case FIT_RGBF:
            return PixelFormat::B32fG32fR32f;
        case FIT_RGBAF:
            return PixelFormat::A32fB32fG32fR32f;
        case FIT_DOUBLE:
            return PixelFormat::R64f;
        case FIT_COMPLEX:
            return PixelFormat::G64fR64f;
        default:
            return PixelFormat();
    }
}

FIBITMAP* BitmapFromSurfaceData(const SurfaceData& data) {
    const unsigned bits = BitsOf(data.GetPixelFormat());
    // These are the depths a plain bitmap is allocated with below; the 0 from BitsOf fails here
    // too.
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return nullptr;
    }
    FreeImageLibrary::Instance();
    // Without masks a 16-bit bitmap counts as 5:5:5.
    const bool is565 = data.GetPixelFormat() == PixelFormat::R5G6B5;
    FIBITMAP* bitmap = FreeImage_Allocate(static_cast<int>(data.GetWidth()), static_cast<int>(data.GetHeight()),
                                          static_cast<int>(bits), is565 ? FI16_565_RED_MASK : 0,
                                          is565 ? FI16_565_GREEN_MASK : 0, is565 ? FI16_565_BLUE_MASK : 0);
    if (bitmap == nullptr) {
        return nullptr;
    }
    if (bits < 8) {
        RGBQUAD* palette = FreeImage_GetPalette(bitmap);
        const unsigned entries = 1u << bits;
        for (unsigned i = 0; i < entries; ++i) {
            // Spreads the entries evenly from black to white: with 4 bits, entry 5 becomes 5 * 255
            // / 15 = 85; with 1 bit, the two entries are 0 and 255.
            const BYTE grey = static_cast<BYTE>(i * 255 / (entries - 1));
            palette[i] = {grey, grey, grey, 0};
        }
    }
    const uint32_t pitch = data.GetPitch();
    // The two sides may pad rows differently, so the copy stops at the shorter length: a 24-bit
    // row of 5 pixels with a source pitch of 16 copies 15 bytes.
    const uint32_t length = std::min<uint32_t>(pitch, FreeImage_GetLine(bitmap));
    const uint8_t* source = data.GetData();
    for (uint32_t y = 0; y < data.GetHeight(); ++y) {
        // Each side steps by its own pitch, so the rows cannot be copied as one block.
        std::memcpy(FreeImage_GetScanLine(bitmap, static_cast<int>(y)), source + size_t{y} * pitch, length);
    }
    return bitmap;
}

}  // namespace zubo::image
