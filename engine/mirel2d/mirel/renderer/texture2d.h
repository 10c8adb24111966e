#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/texture_pixel_format.h"
#include "engine/mirel2d/mirel/math/geometry.h"

namespace zubo::image {
struct ImageCompBlksShape;
}

namespace mirel2d {

namespace hal {
class Texture2D;
}

struct FontDefinition;

class GLProgram;
class Image;
class Texture2D;

// Told when a cached texture gains its first user besides the cache and loses its last one.
class TextureObserver {
public:
    virtual void onTextureUse(Texture2D* texture) = 0;
    virtual void onTextureUnUse(Texture2D* texture) = 0;

protected:
    ~TextureObserver() = default;
};

// The CPU-side record of one image the UI draws with; its pixels live in a device texture.
class Texture2D : public Ref {
public:
    using PixelFormat = TexturePixelFormat;
    // Filter: 1 point, 3 linear with mip levels; wraps as the device layer codes them.
    struct TexParams {
        int32_t filter = 3;
        int32_t wrapS = 3;
        int32_t wrapT = 3;
    };
    struct MipmapInfo {
        const void* address = nullptr;
        size_t length = 0;
    };
    // Places the image inside a larger texture.
    struct SubImage {
        uint16_t width = 0;
        uint16_t height = 0;
        uint16_t x = 0;
        uint16_t y = 0;
    };
    // A pixel format's engine texture format (the image library's numbering), size and kind.
    struct FormatInfo {
        uint32_t engineFormat;
        int32_t bitsPerPixel;
        bool compressed;
        bool alpha;
    };
    // The formats a device texture can be made in; engine formats are distinct, so the table
    // reads both ways.
    static const std::pair<PixelFormat, FormatInfo> FormatInfoTable[13];

    Texture2D();
    ~Texture2D() override;

    void retain() override;
    void release() override;
    size_t GetMemSize() const override;
    std::string getDescription() const;

    // Always true; the format is the one whose device code the texture has (NONE when none).
    bool initWithHalTexture(std::shared_ptr<hal::Texture2D> texture);
    // The image's levels in a device texture; the recorded format is the given one (by default the
    // default alpha pixel format) whatever the image's own. False only for a null image. A
    // compressed-block image gives its colour plane, its shape and, when it has one, its alpha plane
    // as the separate alpha texture (a red or luminance texture where the device has those).
    bool initWithImage(Image* image);
    bool initWithImage(Image* image, PixelFormat format);
    // A placeholder of known size without a device texture.
    bool initWithDummyData(int32_t width, int32_t height);
    // A level shorter than its size in the format is refused.
    bool initWithMipLevels(const MipmapInfo* mipmaps, int32_t count, PixelFormat format, int32_t pixelsWide,
                           int32_t pixelsHigh);
    bool initWithRawData(const void* data, size_t dataLen, PixelFormat format, int32_t pixelsWide, int32_t pixelsHigh,
                         const Size& contentSize);
    // The text drawn by the system text renderer in the default alpha pixel format; false when
    // there is no renderer, the vertical alignment is unknown or nothing is drawn.
    bool initWithString(const std::string& text, const FontDefinition& definition);
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(), int32_t hAlignment = 1, int32_t vAlignment = 0);
    // Level 0; false without a device texture.
    bool updateWithData(const void* data, int32_t offsetX, int32_t offsetY, int32_t width, int32_t height);
    // Drops the device texture and the compressed-block shape.
    void releaseGLTexture();
    // Textures are drawn by sprites; these draw nothing.
    void drawAtPoint(const Vec2& /*point*/) {}
    void drawInRect(const Rect& /*rect*/) {}
    // Only with a device texture.
    void generateMipmap();

    void setTexParameters(const TexParams& parameters);
    const TexParams& getTexParameters() const { return texParams; }
    void setAliasTexParameters();
    void setAntiAliasTexParameters();

    // In points: the pixel content size divided by the content scale factor.
    Size getContentSize() const;
    const Size& getContentSizeInPixels() const { return contentSize; }
    PixelFormat getPixelFormat() const { return pixelFormat; }
    int32_t getPixelsWide() const { return pixelsWide; }
    int32_t getPixelsHigh() const { return pixelsHigh; }
    float getMaxS() const { return maxS; }
    void setMaxS(float value) { maxS = value; }
    float getMaxT() const { return maxT; }
    void setMaxT(float value) { maxT = value; }
    bool hasPremultipliedAlpha() const { return premultipliedAlpha; }
    void setHasPremultipliedAlpha(bool value) { premultipliedAlpha = value; }
    bool hasMipmaps() const { return mipmaps; }
    // Empty while the texture has no device texture.
    std::shared_ptr<hal::Texture2D> getHalTexture() const { return halTexture; }
    // Without the handle's count going up and down: drawing nodes ask it each frame.
    bool hasHalTexture() const { return halTexture != nullptr; }
    // The engine format of the device texture; 0 without one.
    uint64_t getPixelFormatDescriptor() const;
    uint64_t getSeparateAlphaPixelFormatDescriptor() const;

    GLProgram* getGLProgram() const { return glProgram; }
    void setGLProgram(GLProgram* program);
    Texture2D* getSeparateAlphaTexture() const { return alphaTexture; }
    void setSeparateAlphaTexture(Texture2D* texture);
    bool hasAlphaAtlas() const { return alphaTexture != nullptr; }

    const std::string& getTextureFileName() const { return textureFileName; }
    void setTextureFileName(const std::string& name) { textureFileName = name; }
    TextureObserver* getObserver() const { return observer; }
    void setObserver(TextureObserver* value) { observer = value; }
    // Where the content sits in the blocks of a compressed-block image; null for other textures.
    const zubo::image::ImageCompBlksShape* CompBlksShape() const { return compBlksShape.get(); }
    const SubImage* getSubImage() const { return hasSubImage ? &subImage : nullptr; }
    void setSubImage(const SubImage& value) {
        subImage = value;
        hasSubImage = true;
    }

    unsigned int getBitsPerPixelForFormat() const { return getBitsPerPixelForFormat(pixelFormat); }
    static unsigned int getBitsPerPixelForFormat(PixelFormat format);
    // Null, with a log line, for formats without a name.
    const char* getStringForFormat() const;
    // The device layer's code of the format; -1 for formats it has none for.
    static int32_t getEngineCodeForFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    // Nothing enters textures into this sum, so it is 0.
    static int GetAllTextureMemSize() { return 0; }

private:
    // The alpha plane of a compressed-block image as the separate alpha texture.
    void takeAlphaPlane(const Image& image);
    void finishInit(int32_t wide, int32_t high, PixelFormat format, bool withMipmaps);

    PixelFormat pixelFormat = PixelFormat::AUTO;
    int32_t pixelsWide = 0;
    int32_t pixelsHigh = 0;
    std::shared_ptr<hal::Texture2D> halTexture;
    TexParams texParams;
    float maxS = 0.0f;
    float maxT = 0.0f;
    Size contentSize;
    bool premultipliedAlpha = false;
    bool mipmaps = false;
    GLProgram* glProgram = nullptr;
    bool antialiasEnabled = true;
    Texture2D* alphaTexture = nullptr;
    std::string textureFileName;
    TextureObserver* observer = nullptr;
    std::unique_ptr<zubo::image::ImageCompBlksShape> compBlksShape;
    SubImage subImage;
    bool hasSubImage = false;
};

}  // namespace mirel2d
