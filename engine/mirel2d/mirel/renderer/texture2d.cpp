/*
 * Turns images, raw levels, drawn text or an existing device texture into one reference-counted
 * record that the UI draws with. The init paths that fill pixels get a device texture from the
 * device layer, then finishInit records size, format and mipmap state and resets the texture
 * coordinates, alpha flag and program. Text goes through raw data, which is a single-level case of
 * the mip-level path, so the size checks there cover it too. The format table links the UI's pixel
 * formats to engine codes in both directions. Filter changes and updates are forwarded only while
 * a device texture exists.
 */
#include "engine/mirel2d/mirel/renderer/texture2d.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <new>
#include <utility>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/text_utils.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/gl_program.h"
#include "engine/mirel2d/mirel/renderer/gl_program_cache.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/configuration.h"
#include "engine/mirel2d/mirel/renderer/font_definition.h"
#include "engine/mirel2d/mirel/renderer/hal_resources.h"
#include "engine/mirel2d/mirel/renderer/pixel_conversion.h"
#include "engine/mirel2d/mirel/renderer/system_text.h"
#include "engine/zbimage/image_comp_blks.h"
#include "engine/zbimage/pixel_format_mappings.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/pyramid.h"

namespace mirel2d {
namespace {

using PixelFormat = Texture2D::PixelFormat;

using FormatInfo = Texture2D::FormatInfo;

// Built from the table's complete rows; walked in key order by the reverse lookup.
const std::map<PixelFormat, FormatInfo>& FormatTable() {
    // The map keeps only the first row for a repeated key, so a pixel format must appear once in
    // FormatInfoTable.
    static const std::map<PixelFormat, FormatInfo> table(std::begin(Texture2D::FormatInfoTable),
                                                         std::end(Texture2D::FormatInfoTable));
    return table;
}

PixelFormat g_defaultAlphaPixelFormat = PixelFormat::AUTO;

constexpr const char* kDefaultTextureProgram = "ShaderPositionTexture";

GLProgram* DefaultProgram() { return GLProgramCache::getInstance()->getGLProgram(kDefaultTextureProgram); }

// The bytes a level of the format needs; block formats count whole blocks.
uint64_t LevelBytes(const FormatInfo& info, int32_t wide, int32_t high, int32_t level) {
    // Halves the side once per level but never below 1: a side of 4 gives 4, 2, 1 and then 1 again
    // at level 3, where the plain shift would give 0.
    const auto side = [level](int32_t size) { return std::max<uint32_t>(1u, static_cast<uint32_t>(size) >> level); };
    const zubo::image::PixelFormat engine = zubo::image::FindPixelFormatEntry(info.engineFormat);
    // The image library's own size rule is preferred because it knows block layouts; the bit count
    // below serves only codes for which it has no entry.
    if (engine.value != 0) {
        return zubo::image::GetImageDataSize(engine, side(wide), side(high), 0);
    }
    // The product is taken in 64 bits so large sides don't wrap, and adding 7 rounds up to whole
    // bytes: 3 x 1 pixels at 4 bits are 12 bits, and (12 + 7) / 8 gives 2.
    return (uint64_t{side(wide)} * side(high) * static_cast<uint32_t>(info.bitsPerPixel) + 7) / 8;
}

// The alignment code of the system text renderer; 0 for an unknown vertical alignment.
int TextAlignmentCode(const FontDefinition& definition) {
    // The definition counts 0 left, 1 centre, 2 right, while the code wants 1, 3, 2. With the
    // default alignments of initWithString, horizontal 1 and vertical 0, the result is 0x13:
    // centred, at the top.
    const int horizontal = definition.alignment == 0 ? 1 : definition.alignment == 1 ? 3 : 2;
    switch (definition.vertAlignment) {
        case 0:
            return 0x10 | horizontal;
        case 1:
            return 0x30 | horizontal;
        case 2:
            return 0x20 | horizontal;
        default:
            return 0;
    }
}

}  // namespace

// Each row gives engine code, bits per pixel, compressed and alpha, so RGB565 is code 3 with 16
// bits, uncompressed and without alpha. A format left out here is refused by initWithMipLevels and
// gets the fallback answers of the static lookups.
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
    // The observer's cache holds one reference, so a count that has just reached 2 means the first
    // user outside it has arrived; later users raise the count further without a call.
    if (observer != nullptr && getReferenceCount() == 2) {
        observer->onTextureUse(this);
    }
}

void Texture2D::release() {
    // Checked before the count drops, while 2 still means the cache and one last user. The
    // observer can't be told after Ref::release, since that call may destroy this object.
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

// Overwrites any earlier alpha flag, texture coordinate limits and program, so a caller with its
// own value for one of these must set it after this call. The size is recorded in pixels;
// getContentSize converts it to points.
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

// A null handle still makes a valid record: its size is 0 x 0, its format NONE, and the sampling
// parameters are only stored.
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
        takeAlphaPlane(*image);
    }
    // The old handle is dropped first, so without a device renderer the record ends up with no
    // device texture instead of showing the previous image.
    halTexture.reset();
    if (hal::Renderer* renderer = hal::getRenderer(); renderer != nullptr) {
        halTexture = renderer->createTextureFromImage(*image);
    }
    setTexParameters(TexParams{});
    int32_t wide = image->getWidth();
    int32_t high = image->getHeight();
    // The device texture's size wins over the image's when there is one, as the two may differ.
    if (halTexture) {
        halTexture->getSize(&wide, &high);
    }
    finishInit(wide, high, format, image->getNumberOfMipmaps() > 1);
    return true;
}

void Texture2D::takeAlphaPlane(const Image& image) {
    const zubo::image::ImageCompBlks* blocks = image.getCompressedBlocks();
    if (blocks == nullptr) {
        return;
    }
    // Stored before the alpha check, because an image without an alpha plane still needs its shape
    // for placing the content.
    compBlksShape = std::make_unique<zubo::image::ImageCompBlksShape>(blocks->GetShape());
    if (!blocks->HasAlphaImage()) {
        return;
    }
    const std::shared_ptr<zubo::image::Pyramid> plane = blocks->GetFullPyramid(true);
    hal::Renderer* renderer = hal::getRenderer();
    if (plane == nullptr || plane->GetLevelCount() == 0 || renderer == nullptr) {
        return;
    }
    // Devices sample one-channel red or luminance textures where they lack alpha ones.
    if (blocks->GetAlphaFormat() == zubo::image::PixelFormat::A8) {
        const Configuration* configuration = Configuration::getInstance();
        if (configuration->supportsRedTexture()) {
            plane->SetPixelFormat(zubo::image::PixelFormat::R8);
        } else if (configuration->supportsLuminanceTexture()) {
            plane->SetPixelFormat(zubo::image::PixelFormat::L8);
        }
    }
    Image alphaImage;
    if (!alphaImage.initWithPyramid(plane)) {
        return;
    }
    std::shared_ptr<hal::Texture2D> device = renderer->createTextureFromImage(alphaImage);
    if (!device) {
        return;
    }
    auto* alpha = new (std::nothrow) Texture2D();
    if (alpha == nullptr) {
        return;
    }
    alpha->initWithHalTexture(std::move(device));
    setSeparateAlphaTexture(alpha);
    // setSeparateAlphaTexture took its own reference, so the one from creation is given back and
    // this texture's member remains the owner.
    alpha->release();
}

bool Texture2D::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, int32_t hAlignment, int32_t vAlignment) {
    FontDefinition definition;
    definition.fontName = fontName;
    // The fraction is cut off, so a size of 12.8 becomes 12 before any scaling.
    definition.fontSize = static_cast<int32_t>(fontSize);
    definition.dimensions = dimensions;
    definition.alignment = hAlignment;
    definition.vertAlignment = vAlignment;
    return initWithString(text, definition);
}

bool Texture2D::initWithString(const std::string& text, const FontDefinition& definition) {
    const int alignment = TextAlignmentCode(definition);
    SystemTextRenderer* renderer = getSystemTextRenderer();
    // Vertical alignments outside 0 to 2 give code 0, and stopping here leaves the current texture
    // untouched.
    if (alignment == 0 || renderer == nullptr) {
        return false;
    }
    const PixelFormat format = getDefaultAlphaPixelFormat();
    const float scale = currentDirectorFacts().contentScaleFactor;
    // Works on a copy so the caller's definition keeps its unscaled sizes. Font size, box and
    // stroke grow together with the content scale: size 13 at a scale of 1.5 is 19.5, cut to 19.
    FontDefinition scaled = definition;
    scaled.fontSize = static_cast<int32_t>(static_cast<float>(definition.fontSize) * scale);
    scaled.dimensions = Size(definition.dimensions.width * scale, definition.dimensions.height * scale);
    scaled.stroke.strokeSize = definition.stroke.strokeSize * scale;
    scaled.shadow.shadowEnabled = false;
    int wide = 0;
    int high = 0;
    bool premultiplied = false;
    const Data pixels = renderer->getTextureDataForText(text, scaled, alignment, &wide, &high, &premultiplied);
    // Four bytes for each RGBA8888 pixel, so 100 x 20 needs 8000. Negative sides count as 0, which
    // makes the product 0 and is refused below along with a buffer that is too short.
    const uint64_t needed =
        uint64_t{static_cast<uint32_t>(std::max(wide, 0))} * static_cast<uint32_t>(std::max(high, 0)) * 4;
    if (pixels.isNull() || needed == 0 || pixels.getSize() < needed) {
        return false;
    }
    const ConvertedPixels converted =
        convertDataToFormat(pixels.getBytes(), static_cast<size_t>(needed), PixelFormat::RGBA8888, format);
    // Uses the format that the conversion reports, not the requested one: the default request is
    // AUTO, which has no row in the format table and would be refused.
    const bool made = initWithRawData(converted.data, converted.length, converted.format, wide, high,
                                      Size(static_cast<float>(wide), static_cast<float>(high)));
    // Must follow the init call, because finishInit clears the flag.
    premultipliedAlpha = premultiplied;
    return made;
}

bool Texture2D::initWithDummyData(int32_t width, int32_t height) {
    // With no device texture, hasHalTexture stays false while layout code can already read the
    // size.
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
    // Every level is checked before anything is replaced, so a refused call leaves the old texture
    // in place. The check also matters because updateData is handed only an address, with no
    // length to stop at.
    for (int32_t level = 0; level < count; ++level) {
        if (mipmaps[level].address == nullptr || mipmaps[level].length < LevelBytes(info->second, wide, high, level)) {
            logWithLevel(0, "mirel2d: WARNING: mipmap level %d holds %zu bytes, fewer than a %d x %d texture needs",
                         static_cast<int>(level), mipmaps[level].length, static_cast<int>(wide),
                         static_cast<int>(high));
            return false;
        }
    }
    hal::Renderer* renderer = hal::getRenderer();
    if (renderer == nullptr) {
        return false;
    }
    halTexture.reset();
    halTexture =
        renderer->createRenderTexture(wide, high, static_cast<int32_t>(info->second.engineFormat), count > 1 ? 1 : 0);
    // A failed device creation skips the upload, yet the record is still completed and true
    // returned; hasHalTexture tells the two outcomes apart.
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
    // The data is only borrowed for the duration of the call, and dataLen may exceed what the
    // level needs but not fall short of it.
    const MipmapInfo level{data, dataLen};
    return initWithMipLevels(&level, 1, format, wide, high);
}

bool Texture2D::updateWithData(const void* data, int32_t offsetX, int32_t offsetY, int32_t width, int32_t height) {
    if (!halTexture) {
        return false;
    }
    // Only level 0 changes, so a texture with mipmaps needs generateMipmap afterwards for its
    // smaller levels to follow. The rectangle and data are passed on as given; the caller makes
    // them fit.
    halTexture->updateSubData(0, offsetX, offsetY, width, height, data);
    return true;
}

// The recorded size, format and separate alpha texture stay. Others who took the shared handle
// through getHalTexture keep the device texture alive until they let go.
void Texture2D::releaseGLTexture() {
    halTexture.reset();
    compBlksShape.reset();
}

void Texture2D::generateMipmap() {
    if (halTexture) {
        halTexture->generateMipmap();
        mipmaps = true;
    }
}

void Texture2D::setTexParameters(const TexParams& parameters) {
    // Stored even without a device texture, so getTexParameters reports the last request either
    // way. The init methods therefore assign the device texture before calling this.
    texParams = parameters;
    if (halTexture) {
        halTexture->setTexParameters(texParams.filter, texParams.wrapS, texParams.wrapT);
    }
}

void Texture2D::setAliasTexParameters() {
    // The flag lets repeated calls return without touching the device; only the filter changes,
    // and both wraps are carried over.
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
    // A width of 200 pixels at a scale of 2 is 100 points. The scale is read on each call, so the
    // answer follows a later change of it.
    const float scale = currentDirectorFacts().contentScaleFactor;
    return Size(contentSize.width / scale, contentSize.height / scale);
}

uint64_t Texture2D::getPixelFormatDescriptor() const { return halTexture ? halTexture->getEngineFormat() : 0; }

uint64_t Texture2D::getSeparateAlphaPixelFormatDescriptor() const {
    return alphaTexture != nullptr ? alphaTexture->getPixelFormatDescriptor() : 0;
}

void Texture2D::setGLProgram(GLProgram* program) {
    // Retaining the new program before releasing the old one keeps it alive when both are the same
    // object and this texture holds the last reference. Null clears the program.
    if (program != nullptr) {
        program->retain();
    }
    if (glProgram != nullptr) {
        glProgram->release();
    }
    glProgram = program;
}

void Texture2D::setSeparateAlphaTexture(Texture2D* texture) {
    // Takes the new reference first, as setGLProgram does, so setting the same texture again can't
    // destroy it. Null removes the alpha texture.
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
    // Formats without a row, such as AUTO, give 0, so a caller must not divide by the result
    // unchecked.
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
        // BGRA8888, ETC and the S3TC formats land here although they have table rows, so having a
        // device code doesn't guarantee a name.
        default:
            logWithLevel(0, "stringForFormat: %ld, cannot give useful result", static_cast<long>(pixelFormat));
            return nullptr;
    }
}

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() { return g_defaultAlphaPixelFormat; }

// Affects only later calls that read the default; textures already made keep their recorded
// format.
void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) { g_defaultAlphaPixelFormat = format; }

}  // namespace mirel2d
