#include "engine/mirel2d/mirel/renderer/texture2d.h"

#include <iterator>
#include <map>
#include <utility>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"

namespace mirel2d {
namespace {

using PixelFormat = Texture2D::PixelFormat;

using FormatInfo = Texture2D::FormatInfo;

// Built from the table's complete rows; walked in key order by the reverse lookup.
const std::map<PixelFormat, FormatInfo>& FormatTable() {
    static const std::map<PixelFormat, FormatInfo> table(std::begin(Texture2D::FormatInfoTable),
                                                         std::end(Texture2D::FormatInfoTable));
    return table;
}

PixelFormat g_defaultAlphaPixelFormat = PixelFormat::AUTO;

constexpr const char* kDefaultTextureProgram = "ShaderPositionTexture";

GLProgram* DefaultProgram() { return GLProgramCache::getInstance()->getGLProgram(kDefaultTextureProgram); }

}  // namespace

const std::pair<PixelFormat, FormatInfo> Texture2D::FormatInfoTable[13] = {
    {PixelFormat::BGRA8888, {2, 32, false, true}},  {PixelFormat::RGBA8888, {37, 32, false, true}},
    {PixelFormat::RGBA4444, {9, 16, false, true}},  {PixelFormat::RGB5A1, {4, 16, false, true}},
    {PixelFormat::RGB565, {3, 16, false, false}},   {PixelFormat::RGB888, {36, 24, false, false}},
    {PixelFormat::A8, {5, 8, false, false}},        {PixelFormat::I8, {6, 8, false, false}},
    {PixelFormat::AI88, {11, 16, false, true}},     {PixelFormat::ETC, {35, 4, true, false}},
    {PixelFormat::S3TC_DXT1, {28, 4, true, false}}, {PixelFormat::S3TC_DXT3, {29, 8, true, false}},
    {PixelFormat::S3TC_DXT5, {30, 8, true, false}},
};

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() {
    if (glProgram != nullptr) {
        glProgram->release();
    }
    if (alphaTexture != nullptr) {
        alphaTexture->release();
    }
}

void Texture2D::retain() {
    Ref::retain();
    if (observer != nullptr && getReferenceCount() == 2) {
        observer->onTextureUse(this);
    }
}

void Texture2D::release() {
    if (observer != nullptr && getReferenceCount() == 2) {
        observer->onTextureUnUse(this);
    }
    Ref::release();
}

size_t Texture2D::GetMemSize() const {
    return sizeof(*this) + textureFileName.capacity() + (observer != nullptr ? sizeof(observer) : 0);
}

std::string Texture2D::getDescription() const {
    return formatText("<Texture2D | Dimensions = %ld x %ld | Coordinates = (%.2f, %.2f)>",
                      static_cast<long>(pixelsWide), static_cast<long>(pixelsHigh), static_cast<double>(maxS),
                      static_cast<double>(maxT));
}

void Texture2D::finishInit(int32_t wide, int32_t high, PixelFormat format, bool withMipmaps) {
    pixelsWide = wide;
    pixelsHigh = high;
    contentSize = Size(static_cast<float>(wide), static_cast<float>(high));
    pixelFormat = format;
    maxS = maxT = 1.0f;
    premultipliedAlpha = false;
    mipmaps = withMipmaps;
    setGLProgram(DefaultProgram());
}

bool Texture2D::initWithHalTexture(std::shared_ptr<hal::Texture2D> texture) {
    halTexture = std::move(texture);
    antialiasEnabled = true;
    PixelFormat format = PixelFormat::NONE;
    int32_t wide = 0;
    int32_t high = 0;
    if (halTexture) {
        const auto code = static_cast<int32_t>(halTexture->getFormatCode());
        for (const auto& [candidate, info] : FormatTable()) {
            if (static_cast<int32_t>(info.engineFormat) == code) {
                format = candidate;
                break;
            }
        }
        halTexture->getSize(&wide, &high);
    }
    finishInit(wide, high, format, false);
    setTexParameters(TexParams{});
    return true;
}

bool Texture2D::initWithImage(Image* image) { return initWithImage(image, getDefaultAlphaPixelFormat()); }

bool Texture2D::initWithImage(Image* image, PixelFormat format) {
    if (image == nullptr) {
        logWithLevel(0, "mirel2d: Texture2D. Can't create Texture. UIImage is nil");
        return false;
    }
    if (image->getFileType() == Image::Format::COMPRESSED_BLOCKS) {
        logWithLevel(0, "mirel2d: compressed blocks should be used in MergedSpriteFrame");
    }
    halTexture.reset();
    if (hal::Renderer* renderer = hal::getRenderer(); renderer != nullptr) {
        halTexture = renderer->createTextureFromImage(*image);
    }
    setTexParameters(TexParams{});
    int32_t wide = image->getWidth();
    int32_t high = image->getHeight();
    if (halTexture) {
        halTexture->getSize(&wide, &high);
    }
    finishInit(wide, high, format, image->getNumberOfMipmaps() > 1);
    return true;
}

bool Texture2D::initWithDummyData(int32_t width, int32_t height) {
    halTexture.reset();
    finishInit(width, height, PixelFormat::RGBA8888, false);
    return true;
}

bool Texture2D::initWithMipLevels(const MipmapInfo* mipmaps, int32_t count, PixelFormat format, int32_t wide,
                                  int32_t high) {
    if (count < 1 || mipmaps == nullptr) {
        logWithLevel(0, "mirel2d: WARNING: mipmap number is less than 1");
        return false;
    }
    const auto info = FormatTable().find(format);
    if (info == FormatTable().end()) {
        logWithLevel(0, "mirel2d: WARNING: unsupported pixelformat: %lx", static_cast<unsigned long>(format));
        return false;
    }
    halTexture.reset();
    hal::Renderer* renderer = hal::getRenderer();
    if (renderer == nullptr) {
        return false;
    }
    halTexture =
        renderer->createRenderTexture(wide, high, static_cast<int32_t>(info->second.engineFormat), count > 1 ? 1 : 0);
    if (halTexture) {
        for (int32_t level = 0; level < count; ++level) {
            halTexture->updateData(level, mipmaps[level].address);
        }
    }
    setTexParameters(TexParams{});
    finishInit(wide, high, format, count > 1);
    return true;
}

bool Texture2D::initWithRawData(const void* data, size_t dataLen, PixelFormat format, int32_t wide, int32_t high,
                                const Size&) {
    const MipmapInfo level{data, dataLen};
    return initWithMipLevels(&level, 1, format, wide, high);
}

bool Texture2D::updateWithData(const void* data, int32_t offsetX, int32_t offsetY, int32_t width, int32_t height) {
    if (!halTexture) {
        return false;
    }
    halTexture->updateSubData(0, offsetX, offsetY, width, height, data);
    return true;
}

void Texture2D::releaseGLTexture() { halTexture.reset(); }

void Texture2D::generateMipmap() {
    if (halTexture) {
        halTexture->generateMipmap();
        mipmaps = true;
    }
}

void Texture2D::setTexParameters(const TexParams& parameters) {
    texParams = parameters;
    if (halTexture) {
        halTexture->setTexParameters(texParams.filter, texParams.wrapS, texParams.wrapT);
    }
}

void Texture2D::setAliasTexParameters() {
    if (antialiasEnabled) {
        antialiasEnabled = false;
        setTexParameters(TexParams{1, texParams.wrapS, texParams.wrapT});
    }
}

void Texture2D::setAntiAliasTexParameters() {
    if (!antialiasEnabled) {
        antialiasEnabled = true;
        setTexParameters(TexParams{3, texParams.wrapS, texParams.wrapT});
    }
}

Size Texture2D::getContentSize() const {
    const float scale = currentDirectorFacts().contentScaleFactor;
    return Size(contentSize.width / scale, contentSize.height / scale);
}

uint64_t Texture2D::getPixelFormatDescriptor() const { return halTexture ? halTexture->getEngineFormat() : 0; }

uint64_t Texture2D::getSeparateAlphaPixelFormatDescriptor() const {
    return alphaTexture != nullptr ? alphaTexture->getPixelFormatDescriptor() : 0;
}

void Texture2D::setGLProgram(GLProgram* program) {
    if (program != nullptr) {
        program->retain();
    }
    if (glProgram != nullptr) {
        glProgram->release();
    }
    glProgram = program;
}

void Texture2D::setSeparateAlphaTexture(Texture2D* texture) {
    if (texture != nullptr) {
        texture->retain();
    }
    if (alphaTexture != nullptr) {
        alphaTexture->release();
    }
    alphaTexture = texture;
}

unsigned int Texture2D::getBitsPerPixelForFormat(PixelFormat format) {
    const auto info = FormatTable().find(format);
    return info != FormatTable().end() ? static_cast<unsigned int>(info->second.bitsPerPixel) : 0;
}

int32_t Texture2D::getEngineCodeForFormat(PixelFormat format) {
    const auto info = FormatTable().find(format);
    return info != FormatTable().end() ? static_cast<int32_t>(info->second.engineFormat) : -1;
}

const char* Texture2D::getStringForFormat() const {
    switch (pixelFormat) {
        case PixelFormat::RGBA8888:
            return "RGBA8888";
        case PixelFormat::RGB888:
            return "RGB888";
        case PixelFormat::RGB565:
            return "RGB565";
        case PixelFormat::A8:
            return "A8";
        case PixelFormat::I8:
            return "I8";
        case PixelFormat::AI88:
            return "AI88";
        case PixelFormat::RGBA4444:
            return "RGBA4444";
        case PixelFormat::RGB5A1:
            return "RGB5A1";
        case PixelFormat::PVRTC4:
            return "PVRTC4";
        case PixelFormat::PVRTC2:
            return "PVRTC2";
        default:
            logWithLevel(0, "stringForFormat: %ld, cannot give useful result", static_cast<long>(pixelFormat));
            return nullptr;
    }
}

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return g_defaultAlphaPixelFormat; }

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { g_defaultAlphaPixelFormat = format; }

}  // namespace mirel2d
