/*
 * Recognises image files held in memory by their bytes and hands each to the reader for its kind,
 * and owns the start and end of FreeImage's lifetime. Load calls DetectFileType, then passes the
 * buffer on to one Create function. Detection is a fixed sequence of tests in which the first
 * match wins, so the order is part of the behaviour. The two number conversions at the end share
 * one table and need no initialised library.
 */
#include "engine/zbimage/freeimage_library.h"

#include <FreeImage.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/zbimage/image_astc.h"
#include "engine/zbimage/image_comp_blks.h"
#include "engine/zbimage/image_dds.h"
#include "engine/zbimage/image_fi.h"
#include "engine/zbimage/image_ktx.h"
#include "engine/zbimage/image_log.h"
#include "engine/zbimage/image_pkm.h"
#include "engine/zbimage/image_pvr.h"

namespace zubo::image {

namespace {

struct FileTypeEntry {
    unsigned fileType;
    FREE_IMAGE_FORMAT format;
};

// Read in both directions, so file types and formats must each stay unique. No row may use file
// type 0, which FileTypeFromFreeImageFormat returns for no match.
constexpr FileTypeEntry kFileTypes[] = {
    {1, FIF_BMP}, {2, FIF_JPEG}, {3, FIF_PNG}, {4, FIF_TARGA}, {5, FIF_GIF}, {6, FIF_WEBP},
};

void ReportMessage(FREE_IMAGE_FORMAT format, const char* message) {
    ImageLog(0, "FREE_IMAGE_FORMAT %d: %s", static_cast<int>(format), message);
}

// Gives std::atexit a plain function to call, since FreeImage's own functions use a different
// calling convention on 32-bit Windows.
void DeInitialise() { FreeImage_DeInitialise(); }

constexpr uint8_t kPNGSignature[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint8_t kKTXIdentifier[] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint8_t kASTCMagic[] = {0x13, 0xAB, 0xA1, 0x5C};
// The TGA footer: the signature and a zero byte end the file.
constexpr char kTGAFooter[] = "TRUEVISION-XFILE.";
// Seventeen characters and the closing zero; the array's terminator supplies that zero for the
// comparison.
constexpr uint32_t kTGAFooterSize = 18;
constexpr uint32_t kTGAHeaderSize = 18;

// The length is tested first, so a buffer shorter than the prefix is a mismatch and is not read
// past its end.
bool StartsWith(const uint8_t* data, uint32_t size, const void* prefix, uint32_t length) {
    return size >= length && std::memcmp(data, prefix, length) == 0;
}

bool IsTGA(const uint8_t* data, uint32_t size) {
    // This check also covers the footer comparison below, which reaches back the same 18 bytes
    // from the end.
    if (size < kTGAHeaderSize) {
        return false;
    }
    if (std::memcmp(data + size - kTGAFooterSize, kTGAFooter, kTGAFooterSize) == 0) {
        return true;
    }
    // Without a footer the header has to be plausible: types 1 to 3 are the uncompressed
    // colour-mapped, true-colour and grey images, 9 to 11 their run-length coded forms.
    const int imageType = static_cast<int8_t>(data[2]);
    const uint8_t depth = data[16];
    const bool knownType =
        imageType == 1 || imageType == 2 || imageType == 3 || imageType == 9 || imageType == 10 || imageType == 11;
    return knownType && (depth == 8 || depth == 16 || depth == 24 || depth == 32);
}

// Assembles the value from single bytes, so it depends on neither host byte order nor alignment:
// 01 02 00 00 gives 513.
uint32_t ReadU32LE(const uint8_t* data) {
    return uint32_t{data[0]} | uint32_t{data[1]} << 8 | uint32_t{data[2]} << 16 | uint32_t{data[3]} << 24;
}

}  // namespace

FreeImageLibrary::FreeImageLibrary() {
    FreeImage_Initialise(FALSE);
    FreeImage_SetOutputMessage(ReportMessage);
    std::atexit(DeInitialise);
}

FreeImageLibrary& FreeImageLibrary::Instance() {
    // Constructed on the first call and only once, even when several threads arrive together, so
    // the exit handler is registered a single time.
    static FreeImageLibrary library;
    return library;
}

PixelFormat FreeImageLibrary::GetNativeRGBFormat(bool alpha) {
    return alpha ? PixelFormat::A8R8G8B8 : PixelFormat::R8G8B8;
}

ImageFileType FreeImageLibrary::DetectFileType(const uint8_t* data, uint32_t size) {
    if (data == nullptr) {
        return kImageFileUnknown;
    }
    if (StartsWith(data, size, kPNGSignature, sizeof(kPNGSignature))) {
        return kImageFilePNG;
    }
    // Comes before the remaining signatures, so a buffer that ends in the TGA footer is a TGA
    // whatever they would say; only PNG takes precedence.
    if (IsTGA(data, size)) {
        return kImageFileTGA;
    }
    if (StartsWith(data, size, "BM", 2)) {
        return kImageFileBMP;
    }
    // Needs the start marker in the first two bytes and the end marker in the last two; a buffer
    // with bytes after the end marker does not match.
    if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8 && data[size - 2] == 0xFF && data[size - 1] == 0xD9) {
        return kImageFileJPG;
    }
    if (StartsWith(data, size, "DDS ", 4)) {
        return kImageFileDDS;
    }
    if (StartsWith(data, size, kKTXIdentifier, sizeof(kKTXIdentifier))) {
        return kImageFileKTX;
    }
    // More than the 52-byte header.
    if (size >= 53 && ReadU32LE(data) == pvr::kVersion) {
        return kImageFilePVR;
    }
    if (StartsWith(data, size, "PKM", 3)) {
        return kImageFilePKM;
    }
    if (size >= 4 && StartsWith(data, size, "GIF", 3)) {
        return kImageFileGIF;
    }
    if (StartsWith(data, size, kASTCMagic, sizeof(kASTCMagic))) {
        return kImageFileASTC;
    }
    if (StartsWith(data, size, comp_blks::kMagic, comp_blks::kMagicSize)) {
        return kImageFileCompBlks;
    }
    // Bytes 4 to 7 hold the RIFF chunk size, which varies from file to file, so they are skipped.
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0) {
        return kImageFileWEBP;
    }
    return kImageFileUnknown;
}

std::shared_ptr<Image> FreeImageLibrary::Load(std::shared_ptr<uint8_t> buffer, uint32_t size) {
    // The type must be found before the buffer is moved into a reader. A null buffer comes back as
    // unknown and ends in the default case.
    const ImageFileType type = DetectFileType(buffer.get(), size);
    switch (type) {
        case kImageFileBMP:
        case kImageFileJPG:
        case kImageFilePNG:
        case kImageFileTGA:
        case kImageFileGIF:
        case kImageFileWEBP:
            return ImageFI::Create(type, std::move(buffer), size);
        case kImageFileDDS:
            return ImageDDS::Create(std::move(buffer), size);
        case kImageFileKTX:
            return ImageKTX::Create(std::move(buffer), size);
        case kImageFilePKM:
            return ImagePKM::Create(std::move(buffer), size);
        case kImageFilePVR:
            return ImagePVR::Create(std::move(buffer), size);
        case kImageFileASTC:
            return ImageASTC::Create(std::move(buffer), size);
        case kImageFileCompBlks:
            return ImageCompBlks::Create(std::move(buffer), size);
        default:
            return nullptr;
    }
}

// File type 2 gives FIF_JPEG, and FileTypeFromFreeImageFormat turns that back into 2.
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
