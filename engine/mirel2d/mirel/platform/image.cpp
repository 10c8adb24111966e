/*
 * Turns a file's bytes, raw pixels or an existing pyramid into a set of mip levels whose memory a
 * texture can read directly. File input passes through Unwrap, the engine's decoder and
 * PrepareLevel for each level, and then, like the other two sources, ends in takeLevels, which
 * publishes the pyramid together with raw pointers into it. Those pointers live only as long as
 * the pyramid member does, so the two have to change together. Saving goes the other way: level 0
 * is converted to the encoder's layout, encoded in memory and written in one piece.
 */
#include "engine/mirel2d/mirel/platform/image.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "engine/mirel2d/mirel/base/data.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/zip_utils.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/zbimage/freeimage_library.h"
#include "engine/zbimage/image_comp_blks.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_conversion.h"
#include "engine/zbimage/surface_data_shared_memory.h"

namespace mirel2d {
namespace {

namespace zi = zubo::image;
using EngineFormat = zi::PixelFormat;
using RenderFormat = TexturePixelFormat;

// One row of the table below, which is read in one direction only, from engine code to toolkit
// format.
struct FormatPair {
    EngineFormat engine;
    RenderFormat render;
};

// Each toolkit format beside the engine format of the same memory layout (engine names list the
// most significant channel first, so RGBA bytes are A8B8G8R8).
constexpr FormatPair kRenderFormats[] = {
    {EngineFormat::A8R8G8B8, RenderFormat::BGRA8888},
    {EngineFormat::A8B8G8R8, RenderFormat::RGBA8888},
    {EngineFormat::B8G8R8, RenderFormat::RGB888},
    {EngineFormat::R5G6B5, RenderFormat::RGB565},
    {EngineFormat::A8, RenderFormat::A8},
    {EngineFormat::L8, RenderFormat::I8},
    {EngineFormat::A8L8, RenderFormat::AI88},
    {EngineFormat::R4G4B4A4, RenderFormat::RGBA4444},
    {EngineFormat::R5G5B5A1, RenderFormat::RGB5A1},
    {EngineFormat::PVRTC_4bpp_RGB, RenderFormat::PVRTC4},
    {EngineFormat::PVRTC_4bpp_RGBA, RenderFormat::PVRTC4A},
    {EngineFormat::PVRTC_2bpp_RGB, RenderFormat::PVRTC2},
    {EngineFormat::PVRTC_2bpp_RGBA, RenderFormat::PVRTC2A},
    {EngineFormat::ETC1, RenderFormat::ETC},
    {EngineFormat::DXT1, RenderFormat::S3TC_DXT1},
    {EngineFormat::DXT3, RenderFormat::S3TC_DXT3},
    {EngineFormat::DXT5, RenderFormat::S3TC_DXT5},
    {EngineFormat::ATC_RGB, RenderFormat::ATC_RGB},
    {EngineFormat::ATC_RGBA_EXPLICIT_ALPHA, RenderFormat::ATC_EXPLICIT_ALPHA},
    {EngineFormat::ATC_RGBA_INTERPOLATED_ALPHA, RenderFormat::ATC_INTERPOLATED_ALPHA},
};

// Takes ownership of malloc'ed bytes. The deleter has to be std::free, since a plain shared_ptr
// would call delete on them; a null pointer is fine because freeing null does nothing.
std::shared_ptr<uint8_t> HeapBuffer(unsigned char* bytes) {
    return std::shared_ptr<uint8_t>(bytes, [](uint8_t* buffer) { std::free(buffer); });
}

// Asks for at least one byte, because malloc(0) may return null and callers read null as out of
// memory.
std::shared_ptr<uint8_t> HeapBuffer(size_t length) {
    return HeapBuffer(static_cast<unsigned char*>(std::malloc(std::max<size_t>(length, 1))));
}

// The file's bytes with the toolkit's CCZ or gzip wrapper undone, in a heap buffer.
std::shared_ptr<uint8_t> Unwrap(const unsigned char* bytes, size_t length, uint32_t* size) {
    unsigned char* unpacked = nullptr;
    size_t unpackedLength = 0;
    if (ZipUtils::isCCZBuffer(bytes, length)) {
        // The result is signed: zero or a negative count becomes length 0 here, which the check
        // below turns into a null result.
        const ptrdiff_t inflated = ZipUtils::inflateCCZBuffer(bytes, length, &unpacked);
        unpackedLength = inflated > 0 ? static_cast<size_t>(inflated) : 0;
    } else if (ZipUtils::isGZipBuffer(bytes, length)) {
        unpackedLength = ZipUtils::inflateMemory(bytes, length, &unpacked);
    } else {
        // Plain bytes are copied as well, so the decoder can own its buffer in every case and the
        // caller may release its input once the init returns.
        unpacked = static_cast<unsigned char*>(std::malloc(length));
        if (unpacked != nullptr) {
            std::memcpy(unpacked, bytes, length);
            unpackedLength = length;
        }
    }
    // Ownership is taken before the checks, so a buffer that is refused for its size is still
    // freed on the early return.
    std::shared_ptr<uint8_t> buffer = HeapBuffer(unpacked);
    // The engine's readers take 32-bit sizes.
    if (unpacked == nullptr || unpackedLength == 0 || unpackedLength > std::numeric_limits<uint32_t>::max()) {
        return nullptr;
    }
    *size = static_cast<uint32_t>(unpackedLength);
    return buffer;
}

// Names the container rather than the pixels: a DDS file reports S3TC and a KTX or PKM file ETC
// whatever format they hold inside. UNKOWN makes initWithImageData refuse the file, so a newly
// supported type needs a case here as well as a decoder.
Image::Format FormatOfFileType(zi::ImageFileType type) {
    switch (type) {
        case zi::kImageFileJPG:
            return Image::Format::JPG;
        case zi::kImageFilePNG:
            return Image::Format::PNG;
        case zi::kImageFileTGA:
            return Image::Format::TGA;
        case zi::kImageFileWEBP:
            return Image::Format::WEBP;
        case zi::kImageFileDDS:
            return Image::Format::S3TC;
        case zi::kImageFileKTX:
        case zi::kImageFilePKM:
            return Image::Format::ETC;
        case zi::kImageFilePVR:
            return Image::Format::PVR;
        case zi::kImageFileCompBlks:
            return Image::Format::COMPRESSED_BLOCKS;
        default:
            return Image::Format::UNKOWN;
    }
}

// Decides whether levels are normalised to plain RGB or RGBA bytes. Everything else is treated as
// a texture container and keeps its stored format where possible.
bool IsPictureFile(Image::Format format) {
    return format == Image::Format::JPG || format == Image::Format::PNG || format == Image::Format::TGA ||
           format == Image::Format::WEBP;
}

// Looks for an alpha channel in the format's description, not at the pixel values, so a fully
// opaque RGBA picture still counts as having alpha. Formats that cannot be described and
// compressed ones give false.
bool HasAlphaChannel(const EngineFormat& format) {
    zi::PixelFormatDescriptor descriptor{};
    if (!zi::DecodePixelFormat(format, &descriptor) || descriptor.compressed) {
        return false;
    }
    return std::any_of(std::begin(descriptor.channels), std::end(descriptor.channels),
                       [](const zi::PixelChannel& channel) { return channel.kind == zi::kChannelA; });
}

// The format a level is handed on in: picture files as RGBA or RGB bytes, other uncompressed
// formats without a toolkit name as RGBA bytes.
EngineFormat HandedFormat(const EngineFormat& stored, bool picture) {
    // Compressed blocks are handed on as stored, even when the toolkit has no name for them;
    // renderFormat is then AUTO.
    if (zi::IsCompressedPixelFormat(stored)) {
        return stored;
    }
    // A grey L8 picture therefore becomes three-byte RGB, and a grey picture with alpha (A8L8)
    // becomes RGBA.
    if (picture) {
        return HasAlphaChannel(stored) ? EngineFormat::A8B8G8R8 : EngineFormat::B8G8R8;
    }
    // AUTO means the table has no row for the format. A container holding A8R8G8B8 stays as it is,
    // since BGRA8888 is in the table.
    return Image::renderFormatForEngineFormat(stored.value) != RenderFormat::AUTO ? stored : EngineFormat::A8B8G8R8;
}

// One level in the handed format, top row first and rows without padding; empty when the level
// cannot be converted.
std::shared_ptr<zi::Surface> PrepareLevel(const std::shared_ptr<zi::Surface>& level, bool bottomUp, bool picture) {
    if (level == nullptr || level->GetData() == nullptr) {
        return nullptr;
    }
    const zi::SurfaceData& stored = *level->GetData();
    const EngineFormat target = HandedFormat(stored.GetPixelFormat(), picture);
    // Compressed levels leave here untouched, whatever bottomUp says: the row copy below works on
    // single pixel rows, while blocks span several.
    if (zi::IsCompressedPixelFormat(target)) {
        return level;
    }
    std::shared_ptr<zi::SurfaceData> converted;
    if (target != stored.GetPixelFormat()) {
        converted = zi::ConvertSurfaceData(stored, target);
        if (converted == nullptr) {
            return nullptr;
        }
    }
    // Refers either to the converted copy or to the level's own data; both stay alive until the
    // function returns.
    const zi::SurfaceData& source = converted != nullptr ? *converted : stored;
    const uint32_t rowBytes = zi::GetRowPitch(target, source.GetWidth(), 0);
    // Rows that are already tight and in order need no copy. Three-byte pixels at width 5 need 15
    // bytes a row, so a pitch of 16 fails this test and the rows are packed below.
    if (!bottomUp && source.GetPitch() == rowBytes) {
        return converted != nullptr ? std::make_shared<zi::Surface>(std::move(converted)) : level;
    }
    const uint32_t rows = source.GetHeight();
    std::shared_ptr<uint8_t> packed = HeapBuffer(size_t{rowBytes} * rows);
    if (packed == nullptr) {
        return nullptr;
    }
    for (uint32_t row = 0; row < rows; ++row) {
        // With 4 rows stored bottom up, output row 0 is read from row 3 and output row 3 from row
        // 0.
        const uint32_t from = bottomUp ? rows - 1 - row : row;
        // The source advances by its own pitch and the target by rowBytes, which drops the
        // padding. The offsets are computed in size_t so that large images do not wrap at 32 bits.
        std::memcpy(packed.get() + size_t{row} * rowBytes, source.GetData() + size_t{from} * source.GetPitch(),
                    rowBytes);
    }
    std::shared_ptr<zi::SurfaceData> data =
        zi::SurfaceDataSharedMemory::Create(std::move(packed), 0, target, source.GetWidth(), rows, 0);
    return data != nullptr ? std::make_shared<zi::Surface>(std::move(data)) : nullptr;
}

// Only the text is lowered, so part must already be in lower case. The match may lie anywhere in
// the text, not just at its end.
bool ContainsLowered(const std::string& text, const char* part) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered.find(part) != std::string::npos;
}

// A short write (a full disk) is a failure, not a written file.
bool WriteWholeFile(const std::string& path, const uint8_t* bytes, uint32_t size) {
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    if (stream == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes, 1, size, stream) == size;
    // The stream is closed first, whatever fwrite returned, so it is never left open. Closing
    // flushes buffered bytes and can itself fail, which is why its result counts too.
    return std::fclose(stream) == 0 && written;
}

}  // namespace

Image::Image() = default;

Image::~Image() = default;

// Scans the table for an exact code. HandedFormat relies on AUTO for unlisted formats to decide
// that a level needs conversion, so a new table row also stops that format from being converted to
// RGBA.
TexturePixelFormat Image::renderFormatForEngineFormat(uint64_t engineFormat) {
    for (const FormatPair& pair : kRenderFormats) {
        if (pair.engine.value == engineFormat) {
            return pair.render;
        }
    }
    return RenderFormat::AUTO;
}

bool Image::initWithImageFile(const std::string& path) {
    // The resolved path is what getFilePath reports, and it is set even when reading or decoding
    // fails afterwards.
    filePath = FileUtils::getInstance()->fullPathForFilename(path);
    const Data bytes = FileUtils::getInstance()->readFileData(path);
    return !bytes.isNull() && initWithImageData(bytes.getBytes(), static_cast<ptrdiff_t>(bytes.getSize()), false);
}

bool Image::initWithImageFileThreadSafe(const std::string& fullPath, bool loadFullChain) {
    filePath = fullPath;
    const Data bytes = FileUtils::getInstance()->readFileDataAtPath(fullPath);
    return !bytes.isNull() &&
           initWithImageData(bytes.getBytes(), static_cast<ptrdiff_t>(bytes.getSize()), loadFullChain);
}

// Decodes in a fixed order: unwrap, decode, check the shape, prepare each level, publish, then
// premultiply. The input bytes are not kept. One level that cannot be prepared fails the whole
// image.
bool Image::initWithImageData(const unsigned char* bytes, ptrdiff_t length, bool loadFullChain) {
    if (bytes == nullptr || length < 1) {
        return false;
    }
    uint32_t size = 0;
    std::shared_ptr<uint8_t> buffer = Unwrap(bytes, static_cast<size_t>(length), &size);
    if (buffer == nullptr) {
        return false;
    }
    const std::shared_ptr<zi::Image> decoded = zi::FreeImageLibrary::Load(std::move(buffer), size);
    if (decoded == nullptr) {
        return false;
    }
    // Cleared on each load because the member starts out true; only the WEBP step at the end sets
    // it again here.
    premultiplied = false;
    fileType = FormatOfFileType(decoded->GetFileType());
    // Only single 2D textures pass; cube maps, volumes and texture arrays have no place in a flat
    // list of levels.
    if (fileType == Format::UNKOWN || decoded->GetTextureType() != zi::TEX_2D || decoded->IsArray()) {
        return false;
    }
    const std::shared_ptr<zi::Pyramid> stored =
        loadFullChain ? decoded->GetFullPyramid(false) : decoded->GetPyramid(false);
    if (stored == nullptr || stored->GetLevelCount() == 0) {
        return false;
    }
    const bool picture = IsPictureFile(fileType);
    std::vector<std::shared_ptr<zi::Mipmap>> levels;
    // The cap matches the fixed size of the mipmaps array. A full chain for a side of 32768 has
    // exactly 16 levels; for 65536 the seventeenth, the 1 x 1 level, is left out.
    for (unsigned i = 0; i < std::min<unsigned>(stored->GetLevelCount(), kMaxMipmaps); ++i) {
        std::shared_ptr<zi::Surface> level = PrepareLevel(stored->GetSurface(i, 0), decoded->IsBottomUp(), picture);
        if (level == nullptr) {
            return false;
        }
        levels.push_back(std::move(level));
    }
    if (!takeLevels(std::make_shared<zi::Pyramid>(std::move(levels), 0))) {
        return false;
    }
    // The cast shares ownership with the decoded file, which keeps it alive after this function
    // returns. Other file types reset the member, so reusing an Image does not leave an earlier
    // file's blocks behind.
    compressedBlocks =
        fileType == Format::COMPRESSED_BLOCKS ? std::dynamic_pointer_cast<const zi::ImageCompBlks>(decoded) : nullptr;
    // Has to come after takeLevels, which sets renderFormat, data and the size. A WEBP without
    // alpha arrives as RGB888 and keeps the flag false.
    if (fileType == Format::WEBP &&
        (renderFormat == RenderFormat::BGRA8888 || renderFormat == RenderFormat::RGBA8888)) {
        premultipliedAlpha();
    }
    return true;
}

// The common end of the init paths, where levels must hold a first surface with data. It stores
// the pyramid and fills the plain members from it; data and dataLength are simply level 0 again. A
// zero width or height gives false, though the members have been set by then.
bool Image::takeLevels(const std::shared_ptr<zi::Pyramid>& levels) {
    const std::shared_ptr<zi::Surface> first = levels->GetSurface(0, 0);
    const EngineFormat format = first->GetData()->GetPixelFormat();
    pyramid = levels;
    enginePixelFormat = format.value;
    renderFormat = renderFormatForEngineFormat(format.value);
    numberOfMipmaps = static_cast<int32_t>(levels->GetLevelCount());
    for (int32_t i = 0; i < numberOfMipmaps; ++i) {
        const std::shared_ptr<zi::SurfaceData>& level = levels->GetSurface(i, 0)->GetData();
        mipmaps[i] = Mipmap{level->GetData(), level->GetSize()};
    }
    data = mipmaps[0].address;
    dataLength = mipmaps[0].length;
    width = static_cast<int32_t>(first->GetWidth());
    height = static_cast<int32_t>(first->GetHeight());
    return width > 0 && height > 0;
}

// Copies tightly packed RGBA bytes into a one-level pyramid. The pixel size is fixed at four
// bytes, and premultipliedInput is only recorded; no pixel is changed for it.
bool Image::initWithRawData(const unsigned char* bytes, ptrdiff_t length, int32_t pixelsWide, int32_t pixelsHigh,
                            int32_t /*bitsPerComponent*/, bool premultipliedInput) {
    if (bytes == nullptr || pixelsWide <= 0 || pixelsHigh <= 0) {
        return false;
    }
    // Widened to 64 bits before multiplying, where even two maximal int32 sides times 4 fit. 32768
    // x 32768 needs 4294967296 bytes, one more than a 32-bit size can hold, and is refused.
    const uint64_t needed = uint64_t{static_cast<uint32_t>(pixelsWide)} * static_cast<uint32_t>(pixelsHigh) * 4;
    if (needed > std::numeric_limits<uint32_t>::max() || length < 0 || static_cast<uint64_t>(length) < needed) {
        return false;
    }
    std::shared_ptr<uint8_t> buffer = HeapBuffer(needed);
    if (buffer == nullptr) {
        return false;
    }
    std::memcpy(buffer.get(), bytes, needed);
    std::shared_ptr<zi::SurfaceData> surface =
        zi::SurfaceDataSharedMemory::Create(std::move(buffer), 0, EngineFormat::A8B8G8R8,
                                            static_cast<unsigned>(pixelsWide), static_cast<unsigned>(pixelsHigh), 0);
    if (surface == nullptr) {
        return false;
    }
    premultiplied = premultipliedInput;
    fileType = Format::RAW_DATA;
    compressedBlocks.reset();
    return takeLevels(std::make_shared<zi::Pyramid>(
        std::vector<std::shared_ptr<zi::Mipmap>>{std::make_shared<zi::Surface>(std::move(surface))}, 0));
}

// Shares the caller's levels instead of copying them, so a later premultipliedAlpha on RGBA8888
// pixels is seen by every other holder. A refused pyramid leaves the image as it was.
bool Image::initWithPyramid(std::shared_ptr<zi::Pyramid> levels) {
    if (levels == nullptr || levels->GetLevelCount() == 0 || levels->GetSurface(0, 0) == nullptr ||
        levels->GetSurface(0, 0)->GetData() == nullptr) {
        return false;
    }
    fileType = Format::RAW_DATA;
    premultiplied = false;
    compressedBlocks.reset();
    return takeLevels(levels);
}

// Works in place on level 0. Each call scales the colours again, so it belongs on straight-alpha
// pixels only; WEBP files with alpha have already been through it when their init returns.
void Image::premultipliedAlpha() {
    const size_t pixels = size_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height);
    if (renderFormat == RenderFormat::RGBA8888 && data != nullptr && dataLength >= pixels * 4) {
        for (size_t i = 0; i < pixels; ++i) {
            unsigned char* pixel = data + i * 4;
            // Adding one lets the shift by 8 replace a division by 255: alpha 255 gives c x 256 >>
            // 8 = c, alpha 0 gives 0 for every c, and c = 200 with alpha 128 gives 25800 >> 8 =
            // 100.
            const unsigned alphaPlusOne = pixel[3] + 1u;
            for (int c = 0; c < 3; ++c) {
                pixel[c] = static_cast<unsigned char>((pixel[c] * alphaPlusOne) >> 8);
            }
        }
    }
    premultiplied = true;
}

bool Image::saveImageToPNG(const std::string& /*filePath*/, bool /*isToRGB*/) { return false; }

bool Image::saveImageToJPG(const std::string& /*filePath*/) { return false; }

bool Image::isCompressed() const { return zi::IsCompressedPixelFormat(EngineFormat(enginePixelFormat)); }

bool Image::saveToFile(const std::string& filename, bool asRGB) {
    // This test also covers an image that was never filled: its renderFormat is still NONE, so the
    // pyramid used below is not touched while null.
    if (isCompressed() || (renderFormat != RenderFormat::RGB888 && renderFormat != RenderFormat::RGBA8888)) {
        logWithLevel(0,
                     "mirel2d: Image: saveToFile is only support for Texture2D::PixelFormat::RGB888 or "
                     "Texture2D::PixelFormat::RGBA8888 uncompressed data for now");
        return false;
    }
    // Five characters are the shortest name with something besides the extension, such as "a.png".
    if (filename.size() < 5) {
        return false;
    }
    zi::ImageFileType type = zi::kImageFileUnknown;
    if (ContainsLowered(filename, ".png")) {
        type = zi::kImageFilePNG;
    } else if (ContainsLowered(filename, ".jpg")) {
        type = zi::kImageFileJPG;
    } else {
        return false;
    }
    // The encoder takes B, G, R (and A) bytes, top row first. JPEG has no alpha.
    const bool withAlpha = type == zi::kImageFilePNG && !asRGB && renderFormat == RenderFormat::RGBA8888;
    // Only level 0 is written; further mip levels are ignored.
    const zi::SurfaceData& pixels = *pyramid->GetSurface(0, 0)->GetData();
    std::shared_ptr<zi::SurfaceData> native =
        zi::ConvertSurfaceData(pixels, zi::FreeImageLibrary::GetNativeRGBFormat(withAlpha));
    if (native == nullptr) {
        return false;
    }
    uint32_t encodedSize = 0;
    // Encoding goes to memory first, so a failure here leaves an existing file of that name
    // untouched; opening it for writing would empty it.
    const std::shared_ptr<uint8_t> encoded = native->Encode(type, &encodedSize);
    return encoded != nullptr && WriteWholeFile(filename, encoded.get(), encodedSize);
}

}  // namespace mirel2d
