/*
 * Finds the width and height of an image in memory, without decoding its pixels where the kind
 * allows it. ReadImageHeaderSize guards the input and calls ReadSize, which detects the file type
 * and picks a reader: fixed header offsets for the texture containers, FreeImage without pixels
 * for the picture files, a full load for the rest. A reader may write one output before it fails,
 * so the entry function clears both on failure.
 */
#include "engine/zbimage/image_header_size.h"

#include <FreeImage.h>

#include "engine/utils/byte_cursor.h"
#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/image_dds.h"
#include "engine/zbimage/image_ktx.h"
#include "engine/zbimage/image_pkm.h"
#include "engine/zbimage/image_pvr.h"

namespace zubo::image {
namespace {

bool ReadPair(const uint8_t* data, uint32_t size, uint32_t widthOffset, uint32_t heightOffset, uint32_t* width,
              uint32_t* height) {
    common::ByteCursor cursor(data, size);
    return cursor.ReadU32LEAt(widthOffset, *width) && cursor.ReadU32LEAt(heightOffset, *height);
}

bool ReadKtx(const uint8_t* data, uint32_t size, uint32_t* width, uint32_t* height) {
    uint32_t endianness = 0;
    common::ByteCursor cursor(data, size);
    if (!cursor.ReadU32LEAt(ktx::kEndiannessOffset, endianness) ||
        !ReadPair(data, size, ktx::kWidthOffset, ktx::kHeightOffset, width, height)) {
        return false;
    }
    // Both sizes were read as little-endian, so a file of the other byte order needs them swapped:
    // 256 stored as 00 00 01 00 reads as 0x00010000 and becomes 0x00000100.
    if (endianness != ktx::kEndianness) {
        *width = __builtin_bswap32(*width);
        *height = __builtin_bswap32(*height);
    }
    return true;
}

bool ReadPkm(const uint8_t* data, uint32_t size, uint32_t* width, uint32_t* height) {
    // Signature, data type, the block-covering size, then the picture's own size.
    common::ByteCursor cursor(data, size, pkm::kSignatureSize + 6);
    // The cursor starts at 6 + 6 = 12, past two bytes of data type and four of covering size, so a
    // 5 x 5 picture stored as 8 x 8 is reported as 5 x 5.
    uint16_t readWidth = 0;
    uint16_t readHeight = 0;
    if (!cursor.ReadU16BE(readWidth) || !cursor.ReadU16BE(readHeight)) {
        return false;
    }
    *width = readWidth;
    *height = readHeight;
    return true;
}

bool ReadWithDecoderLibrary(ImageFileType type, const std::shared_ptr<uint8_t>& buffer, uint32_t size, uint32_t* width,
                            uint32_t* height) {
    const auto format = static_cast<FREE_IMAGE_FORMAT>(FreeImageFormatFromFileType(type));
    FreeImageLibrary::Instance();
    FIMEMORY* memory = FreeImage_OpenMemory(buffer.get(), size);
    if (memory == nullptr) {
        return false;
    }
    // With this flag the bitmap carries its dimensions without pixels, but it still has to be
    // unloaded once they are read.
    FIBITMAP* bitmap = FreeImage_LoadFromMemory(format, memory, FIF_LOAD_NOPIXELS);
    FreeImage_CloseMemory(memory);
    if (bitmap == nullptr) {
        return false;
    }
    *width = FreeImage_GetWidth(bitmap);
    *height = FreeImage_GetHeight(bitmap);
    FreeImage_Unload(bitmap);
    return true;
}

bool ReadSize(const std::shared_ptr<uint8_t>& buffer, uint32_t size, uint32_t* width, uint32_t* height) {
    const uint8_t* data = buffer.get();
    const ImageFileType type = FreeImageLibrary::DetectFileType(data, size);
    switch (type) {
        case kImageFileDDS:
            return ReadPair(data, size, dds::kWidthOffset, dds::kHeightOffset, width, height);
        case kImageFileKTX:
            return ReadKtx(data, size, width, height);
        case kImageFilePVR:
            return ReadPair(data, size, pvr::kWidthOffset, pvr::kHeightOffset, width, height);
        case kImageFilePKM:
            return ReadPkm(data, size, width, height);
        case kImageFileBMP:
        case kImageFileJPG:
        case kImageFilePNG:
        case kImageFileTGA:
        case kImageFileGIF:
        case kImageFileWEBP:
            return ReadWithDecoderLibrary(type, buffer, size, width, height);
        default: {
            const std::shared_ptr<Image> decoded = FreeImageLibrary::Load(buffer, size);
            if (decoded == nullptr) {
                return false;
            }
            *width = decoded->GetWidth();
            *height = decoded->GetHeight();
            return true;
        }
    }
}

}  // namespace

bool ReadImageHeaderSize(const std::shared_ptr<uint8_t>& buffer, uint32_t size, uint32_t* width, uint32_t* height) {
    *width = 0;
    *height = 0;
    if (buffer == nullptr || size == 0 || !ReadSize(buffer, size, width, height)) {
        *width = 0;
        *height = 0;
        return false;
    }
    // A header that reads well but holds a zero dimension gives false too, with the outputs left
    // as read.
    return *width != 0 && *height != 0;
}

}  // namespace zubo::image
