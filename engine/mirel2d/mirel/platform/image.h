#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/texture_pixel_format.h"

namespace zubo::image {
class ImageCompBlks;
class Pyramid;
}  // namespace zubo::image

namespace mirel2d {

// A decoded picture in memory, the step between a file and a texture. Picture files (JPG, PNG,
// TGA, WEBP) are handed on as RGBA8888 or RGB888 rows, top row first, without row padding;
// texture containers keep their stored format.
class Image : public Ref {
public:
    enum class Format : int32_t {
        JPG = 0,
        PNG = 1,
        TIFF = 2,
        WEBP = 3,
        PVR = 4,
        ETC = 5,
        S3TC = 6,
        ATITC = 7,
        TGA = 8,
        RAW_DATA = 9,
        COMPRESSED_BLOCKS = 10,
        UNKOWN = 11,
    };
    static constexpr int kMaxMipmaps = 16;
    struct Mipmap {
        unsigned char* address = nullptr;
        uint32_t length = 0;
    };

    Image();
    ~Image() override;

    bool initWithImageFile(const std::string& path);
    // No name resolution: safe on a loader thread.
    bool initWithImageFileThreadSafe(const std::string& fullPath, bool loadFullChain);
    // CCZ and gzip wrappers are undone first. loadFullChain makes every missing mip level.
    bool initWithImageData(const unsigned char* bytes, ptrdiff_t length, bool loadFullChain);
    // width x height pixels of four bytes; a shorter buffer is refused.
    bool initWithRawData(const unsigned char* bytes, ptrdiff_t length, int32_t width, int32_t height,
                         int32_t bitsPerComponent, bool premultiplied);

    // Levels the engine's image library already holds, shared; false for an empty pyramid.
    bool initWithPyramid(std::shared_ptr<zubo::image::Pyramid> levels);

    // Each colour byte c of an RGBA8888 image becomes (c x (alpha + 1)) >> 8.
    void premultipliedAlpha();
    bool isCompressed() const;
    // RGB888 and RGBA8888 images to ".png" or ".jpg" files.
    bool saveToFile(const std::string& filename, bool asRGB);
    // Images are not written under these names: false, and no file.
    bool saveImageToPNG(const std::string& filePath, bool isToRGB);
    bool saveImageToJPG(const std::string& filePath);

    unsigned char* getData() const { return data; }
    uint32_t getDataLen() const { return dataLength; }
    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    Format getFileType() const { return fileType; }
    TexturePixelFormat getRenderFormat() const { return renderFormat; }
    const Mipmap* getMipmaps() const { return mipmaps; }
    int32_t getNumberOfMipmaps() const { return numberOfMipmaps; }
    bool hasPremultipliedAlpha() const { return premultiplied; }
    const std::string& getFilePath() const { return filePath; }
    // The engine's pixel-format code of the pixels; 0 before a successful init.
    uint64_t getEnginePixelFormat() const { return enginePixelFormat; }
    // Every level as the engine's image library holds it; empty before a successful init.
    const std::shared_ptr<zubo::image::Pyramid>& getPyramid() const { return pyramid; }
    // The decoded compressed-block file, whose pyramid is its colour plane; null for other files.
    const zubo::image::ImageCompBlks* getCompressedBlocks() const { return compressedBlocks.get(); }

    // The toolkit format of an engine pixel-format code; AUTO when it has none.
    static TexturePixelFormat renderFormatForEngineFormat(uint64_t engineFormat);

private:
    bool takeLevels(const std::shared_ptr<zubo::image::Pyramid>& levels);

    unsigned char* data = nullptr;
    uint32_t dataLength = 0;
    int32_t width = 0;
    int32_t height = 0;
    Format fileType = Format::UNKOWN;
    TexturePixelFormat renderFormat = TexturePixelFormat::NONE;
    Mipmap mipmaps[kMaxMipmaps];
    int32_t numberOfMipmaps = 0;
    bool premultiplied = true;
    std::string filePath;
    // Owns the pixels of every level.
    std::shared_ptr<zubo::image::Pyramid> pyramid;
    uint64_t enginePixelFormat = 0;
    // Kept for the alpha plane and the shape of a compressed-block file.
    std::shared_ptr<const zubo::image::ImageCompBlks> compressedBlocks;
};

}  // namespace mirel2d
