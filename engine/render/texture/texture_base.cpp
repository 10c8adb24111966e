/*
 * Carries a texture from its source file to a device texture and back to readable texels. Load
 * records the request and either queues it or runs LoadImage, which leaves decoded pyramids in
 * image and alphaImage; CreateDeviceTexture turns those into device textures and drops them.
 * Reload and ReloadIfChanged repeat the load from the recorded values. Lock and Unlock work on a
 * staging surface, filled from the device or the source file for reading and uploaded after
 * writing. Because loading can run on a worker thread, the loaded flag is cleared before the load
 * and set at its end.
 */
#include "engine/render/texture/texture_base.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/device/device_records.h"
#include "engine/device/device_texture.h"
#include "engine/device/zubo_device.h"
#include "engine/game/i_file.h"
#include "engine/game/i_res_file_system.h"
#include "engine/math3d/rect.h"
#include "engine/render/texture/atlas_table.h"
#include "engine/render/texture/texture_async_data.h"
#include "engine/render/texture/texture_alpha_mask.h"
#include "engine/render/texture/texture_image_file.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/texture_row_order.h"
#include "engine/utils/elapsed_time.h"
#include "engine/utils/log_front.h"
#include "engine/zbimage/image.h"
#include "engine/zbimage/mipmap.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/pyramid.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_data.h"

namespace zubo::render {
namespace {

// Both totals are shared by all textures and atomic, since loads can run on worker threads.
std::atomic<int32_t> liveTextures{0};
std::atomic<int64_t> reportedMemoryTotal{0};

// Clearing the lowest set bit leaves 0 for a power of two: 64 & 63 is 0, while 96 & 95 is 64.
bool IsPowerOfTwo(uint32_t value) { return value != 0 && (value & (value - 1)) == 0; }

}  // namespace

TextureBase::TextureBase(TextureMgr& manager) : manager(manager) { liveTextures.fetch_add(1); }

// ReleaseResources takes back the bytes of the device textures first. The subtraction after it
// removes whatever else was reported through ReportMemory for this texture, so the global total
// keeps nothing of it.
TextureBase::~TextureBase() {
    ReleaseResources();
    ReleaseImages();
    reportedMemoryTotal.fetch_sub(reportedMemory);
    liveTextures.fetch_sub(1);
}

// Bit counts come as a fraction and are rounded down, so a format with less than one bit per texel
// gives 0. Callers treat 0 as a layout they cannot address by texel.
uint32_t TextureBase::BitsPerTexel(const image::PixelFormat& format) {
    unsigned denominator = 1;
    const unsigned bits = image::GetBitsPerPixel(format, &denominator);
    return denominator != 0 ? bits / denominator : 0;
}

int32_t TextureBase::GetLiveCount() { return liveTextures.load(); }

int64_t TextureBase::GetReportedMemoryTotal() { return reportedMemoryTotal.load(); }

int64_t TextureBase::ReportMemory(int64_t delta) {
    reportedMemory += delta;
    // fetch_add returns the total before the change, so delta is added again to return the total
    // after it.
    return reportedMemoryTotal.fetch_add(delta) + delta;
}

void TextureBase::Release() {
    // fetch_sub returns the count before the decrement, so 1 means that the last reference just
    // went. The manager then decides what becomes of the object, which must not be touched here
    // afterwards.
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        manager.ReleaseTexture(this);
    }
}

void TextureBase::GetSize(uint32_t* outWidth, uint32_t* outHeight) {
    *outWidth = width;
    *outHeight = height;
}

void TextureBase::GetSurfaceSize(uint32_t* outWidth, uint32_t* outHeight) {
    *outWidth = surfaceWidth;
    *outHeight = surfaceHeight;
}

const math3d::_Rect<float>& TextureBase::GetUVRect() {
    static constexpr math3d::_Rect<float> kWhole{0.0f, 0.0f, 1.0f, 1.0f};
    return kWhole;
}

void TextureBase::GetFrameByIndex(uint32_t, ITexture** texture, math3d::_Rect<float>* uvRect) {
    GetCurrentFrame(texture, uvRect);
}

// A plain texture is its own single frame, so the time is ignored and 0 is returned.
float TextureBase::GetFrameByTime(float, ITexture** texture, math3d::_Rect<float>* uvRect) {
    GetCurrentFrame(texture, uvRect);
    return 0.0f;
}

void TextureBase::GetCurrentFrame(ITexture** texture, math3d::_Rect<float>* uvRect) {
    *texture = this;
    *uvRect = GetUVRect();
}

void TextureBase::GetNextFrameByTime(float, ITexture** texture, math3d::_Rect<float>* uvRect) {
    GetCurrentFrame(texture, uvRect);
}

// Holds in both stages of a load: the decoded alpha pyramid answers until CreateDeviceTexture
// drops it, the alpha device texture from then on.
bool TextureBase::HasSeparateAlpha() { return alphaDeviceTexture || (image != nullptr && alphaImage != nullptr); }

// Derives two values from the usage: a size of 8, 40 or 64 for usages 3, 4 and 5, otherwise 0, and
// the deferred flag, which is clear for 1, 3, 4 and 5. Usages 0 and 2 are therefore deferred.
void TextureBase::StoreUsage(int32_t value) {
    usage = value;
    usageSize = value == 3 ? 8 : value == 4 ? 40 : value == 5 ? 64 : 0;
    deferred = !(value == 1 || value == 3 || value == 4 || value == 5);
}

// Records the parameters that a later reload needs, then loads now for priority 0 or makes a
// request otherwise. For a request, true means that it was made, not that the image could be read.
bool TextureBase::Load(const char* path, image::PixelFormat wantedFormat, uint32_t wantedWidth, uint32_t wantedHeight,
                       int32_t wantedUsage, int32_t levels, uint32_t word1, uint32_t word2, int32_t priority,
                       TextureAsyncData** request, bool fullChain) {
    StoreUsage(wantedUsage);
    samplerWord1 = word1;
    // Paths containing "lightmap" anywhere keep full resolution, whatever skip the manager sets.
    skipLevel = std::strstr(path, "lightmap") != nullptr ? 0 : manager.GetSkipLevel();
    requestedLevels = levels;
    samplerWord2 = word2;
    loadTime = static_cast<uint32_t>(common::GetElapsedTimeMs());
    // The name has to be set before a request is made, because TextureAsyncData copies it from the
    // texture in its constructor and loads by it.
    SetName(path);
    requestedFormat = wantedFormat;
    requestedWidth = wantedWidth;
    requestedHeight = wantedHeight;
    fullChainLoaded = fullChain;
    // Cleared before the request exists; clearing it later could overwrite the true set by a
    // worker that had already finished.
    loaded.store(false, std::memory_order_release);
    if (priority != 0) {
        TextureAsyncData* made = manager.NewRequest(this, wantedWidth, wantedHeight, priority);
        if (request != nullptr) {
            *request = made;
        }
        return true;
    }
    if (!LoadImage(path, wantedWidth, wantedHeight, fullChain)) {
        DeviceSlot().Reset();
        return false;
    }
    return true;
}

// Reads and decodes the file, drops skipped levels, adapts the format to the device and settles
// the row order before it stores the pyramids. Each failure returns false before the image members
// and loaded are written, so the caller decides on a substitute or a reset.
bool TextureBase::LoadImage(const char* path, uint32_t wantedWidth, uint32_t wantedHeight, bool fullChain) {
    manager.ResolvePath(path, filePath);
    TextureImageFile file;
    if (!file.Read(manager.GetFiles(), filePath)) {
        common::FlushLog();
        char context[256] = "";
        if (common::ILog* log = common::GetEngineLog(); log != nullptr) {
            log->GetTraceText(context, sizeof(context));
        }
        common::LogError("%s; Texture file \"%s\" is not found!", context, path);
        return false;
    }
    // Stored before decoding, so ReloadIfChanged does not retry a file that failed to decode until
    // its stamp changes.
    fileStamp = file.stamp;
    fileSize = file.size;
    if (!deferred) {
        common::LogMessage(common::kLogLevelVerbose, "Creating texture %s ....", path);
    }
    const std::shared_ptr<image::Image> decoded = file.Decode();
    if (decoded == nullptr) {
        common::FlushLog();
        common::LogWarning("Failed to load image %s", path);
        return false;
    }
    std::shared_ptr<image::Pyramid> main = fullChain ? decoded->GetFullPyramid(false) : decoded->GetPyramid(false);
    if (main == nullptr || main->GetLevelCount() == 0) {
        common::LogWarning("Failed to load image pyramid %s", path);
        return false;
    }
    // Keeps at least one level: with 3 levels a skip of 5 becomes 2. The reduced value stays in
    // the member, and Reload starts from it.
    if (skipLevel != 0 && main->GetLevelCount() <= skipLevel) {
        skipLevel = main->GetLevelCount() - 1;
    }
    if (skipLevel != 0) {
        main->DropLevels(skipLevel);
    }
    std::shared_ptr<image::Pyramid> alpha;
    if (decoded->HasAlphaImage()) {
        alpha = fullChain ? decoded->GetFullPyramid(true) : decoded->GetPyramid(true);
    }
    // DXT1 blocks can mark single texels as transparent, so a picture that uses this is moved to
    // the format variant with one alpha bit. Level 0 alone is examined, after the skipped levels
    // are gone.
    if (main->GetPixelFormat() == image::PixelFormat::DXT1 && HasTransparentTexel(*main->GetLevel(0))) {
        common::LogWarning("Texture %s use DXT1 texture with 1bit alpha", path);
        main = main->Convert(image::PixelFormat::DXT1_A1);
        if (main == nullptr) {
            common::LogWarning("Image %s cannot convert to DXT1_A1", path);
            return false;
        }
    }
    device::ZuboDevice* device = manager.GetDevice();
    // Without a device the format cannot be checked and stays as decoded. With one, an unsupported
    // format is converted to the device's default colour format, and a failed conversion ends the
    // load.
    if (device != nullptr && !device->IsTextureFormatSupported(main->GetPixelFormat())) {
        const image::PixelFormat target = device->GetDefaultColorFormat(true);
        common::LogWarning("Device do not support texture %s format %s, try to convert it to %s", path,
                           image::GetPixelFormatName(main->GetPixelFormat()).c_str(),
                           image::GetPixelFormatName(target).c_str());
        std::shared_ptr<image::Pyramid> converted = main->Convert(target);
        if (converted == nullptr) {
            common::LogWarning("Convert texture %s failed, from %s to %s", path,
                               image::GetPixelFormatName(main->GetPixelFormat()).c_str(),
                               image::GetPixelFormatName(target).c_str());
            return false;
        }
        main = std::move(converted);
    }
    // Done after the conversions, so the rows turned are those of the final pyramid. bottomUp
    // remains true only if turning was needed and did not succeed; Unlock and
    // FillFromCurrentTexels then compensate.
    bottomUp = decoded->IsBottomUp() && !TurnTopRowFirst(main.get(), alpha.get());
    const std::shared_ptr<image::Mipmap> level0 = main->GetLevel(0);
    // A wanted size replaces the reported one without scaling any texels. Level 0 supplies it
    // otherwise, already reduced by the skip.
    width = wantedWidth != 0 ? wantedWidth : level0->GetWidth();
    height = wantedHeight != 0 ? wantedHeight : level0->GetHeight();
    format = main->GetPixelFormat();
    bitsPerPixel = TextureBase::BitsPerTexel(format);
    image = std::move(main);
    alphaImage = std::move(alpha);
    if (manager.DeviceObjectsOnLoader()) {
        CreateDeviceTexture();
    }
    // Everything above must be written before this release store, as a reader on another thread
    // takes it as the end of the load.
    loaded.store(true, std::memory_order_release);
    return true;
}

// Returns null without a device or a level 0, or when the device refuses the texture. Otherwise
// the new texture is initialised from the whole pyramid.
device::DeviceTexture* TextureBase::MakeDeviceTexture(const std::shared_ptr<image::Pyramid>& source) {
    device::ZuboDevice* device = manager.GetDevice();
    const std::shared_ptr<image::Mipmap> level0 = source != nullptr ? source->GetLevel(0) : nullptr;
    if (device == nullptr || level0 == nullptr) {
        return nullptr;
    }
    // Mipmap types 0 to 3 are passed on as the device kind; higher ones become kind 5.
    const uint32_t kind = level0->GetType() <= 3 ? level0->GetType() : 5;
    const uint32_t depth = level0->GetType() == image::kMipmapVolume ? level0->GetDepth() : 1;
    device::DeviceTexture* made = device->CreateTexture(kind, level0->GetWidth(), level0->GetHeight(), depth,
                                                        source->GetLevelCount() > 1, source->GetPixelFormat(), false);
    if (made != nullptr) {
        made->Init(source);
    }
    return made;
}

// Adds up the bytes of all levels: 4 by 4 texels of four bytes with 3 levels give 64 + 16 + 4 =
// 84, and a cube counts that six times. The sum joins memSize and the global total together, so
// ReleaseDeviceTexture can take back the same amount.
void TextureBase::AddLevelSizes(const device::DeviceTexture& texture) {
    const uint32_t faces = texture.GetKind() == device::TextureKind::Cube ? 6 : 1;
    uint64_t bytes = 0;
    for (uint32_t level = 0; level < texture.GetMipLevels(); ++level) {
        const uint32_t w = std::max(1u, texture.GetWidth() >> level);
        const uint32_t h = std::max(1u, texture.GetHeight() >> level);
        const uint32_t d =
            texture.GetKind() == device::TextureKind::Volume ? std::max(1u, texture.GetDepth() >> level) : 1;
        bytes += uint64_t{image::GetImageDataSize(texture.GetFormat(), w, h, 0)} * d * faces;
    }
    memSize += bytes;
    videoMemSize += bytes;
    ReportMemory(static_cast<int64_t>(bytes));
}

void TextureBase::ReleaseImages() {
    image.reset();
    alphaImage.reset();
}

// Uses up the decoded pyramids, so a second call does nothing, as does a call before an image was
// loaded.
void TextureBase::CreateDeviceTexture() {
    if (DeviceSlot() || image == nullptr) {
        return;
    }
    RefPtr<device::DeviceTexture> made(MakeDeviceTexture(image));
    if (!made) {
        DeviceSlot().Reset();
        // The pyramids go on failure too, so later calls return early until the image is loaded
        // again.
        ReleaseImages();
        common::FlushLog();
        common::LogWarning("Failed to create texture %s", name.c_str());
        return;
    }
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height)) {
        common::LogWarning("Try to load texture file %s with non-power-2 size (%d X %d)!", name.c_str(),
                           static_cast<int>(width), static_cast<int>(height));
    }
    valid = true;
    if (alphaImage != nullptr) {
        alphaDeviceTexture = MakeDeviceTexture(alphaImage);
    }
    // Both device textures have been initialised from the pyramids by now, so the decoded copies
    // can go.
    ReleaseImages();
    surfaceWidth = made->GetWidth();
    surfaceHeight = made->GetHeight();
    levelCount = made->GetMipLevels();
    AddLevelSizes(*made);
    if (alphaDeviceTexture) {
        AddLevelSizes(*alphaDeviceTexture);
    }
    // The slot is filled last, when sizes, level count and memory figures already describe the new
    // texture.
    DeviceSlot() = std::move(made);
}

bool TextureBase::InitEmpty(uint32_t, uint32_t, image::PixelFormat, int32_t, int32_t, uint32_t) { return false; }

bool TextureBase::CreateColor(uint32_t, uint32_t, uint32_t, image::PixelFormat, bool) { return false; }

bool TextureBase::CreateFromDynamic(const std::shared_ptr<dyntex::IDataProvider>&) { return false; }

// Gives back exactly the bytes in memSize and then zeroes it, so a repeated call subtracts
// nothing.
void TextureBase::ReleaseDeviceTexture() {
    deviceTexture.Reset();
    alphaDeviceTexture.Reset();
    valid = false;
    ReportMemory(-static_cast<int64_t>(memSize));
    memSize = 0;
    videoMemSize = 0;
}

void TextureBase::ReleaseResources() {
    ReleaseDeviceTexture();
    alphaMask.clear();
    // clear alone would keep the vector's capacity, so the memory is asked back separately.
    alphaMask.shrink_to_fit();
    cachedImage.reset();
    cachedImageRead = false;
}

// Detaches the device pointers instead of resetting them, and leaves valid and the memory figures
// as they were.
void TextureBase::AbandonDeviceObjects() {
    DeviceSlot().Detach();
    deviceTexture.Detach();
    alphaDeviceTexture.Detach();
}

// Repeats the load by origin: generated names are created empty again, atlases are composed from
// their kept sources, and other textures are read from their file with the full chain. A failure
// empties the device slot.
bool TextureBase::Reload() {
    if (NameIsGenerated()) {
        return CreateEmpty();
    }
    const bool reloaded = atlasSources != nullptr
                              ? LoadAtlas(*atlasSources, requestedFormat, requestedWidth, requestedHeight, usage,
                                          requestedLevels, samplerWord1, samplerWord2)
                              : LoadImage(name.c_str(), requestedWidth, requestedHeight, true);
    if (!reloaded) {
        DeviceSlot().Reset();
        return false;
    }
    return true;
}

bool TextureBase::ReloadIfChanged() {
    game::IResFileSystem* files = manager.GetFiles();
    if (NameIsGenerated() || files == nullptr) {
        return false;
    }
    // filePath is empty for a texture that never went through LoadImage, so the name is checked
    // instead.
    const std::string& checked = filePath.empty() ? std::string(name.c_str()) : filePath;
    const uint64_t stamp = static_cast<uint64_t>(files->GetLastWriteTime(checked.c_str()));
    // Any difference counts as a change, so replacing the file with an older one also reloads it.
    if (stamp == fileStamp) {
        return false;
    }
    // Copied because Load hands the path to SetName, which must not be given the buffer of the
    // name it replaces.
    const std::string path = name.c_str();
    ReleaseResources();
    // Passing 0 for both sides lets the changed file bring its own size instead of the one
    // requested earlier.
    return Load(path.c_str(), requestedFormat, 0, 0, usage, requestedLevels, samplerWord1, samplerWord2, 0, nullptr,
                true);
}

// Puts a ready device texture in place of an image that could not be loaded and marks the texture
// valid and loaded, so waiting code sees the load as ended. With a null texture, size and format
// stay as they were.
void TextureBase::SetupSubstitute(device::DeviceTexture* texture, const char* substituteName) {
    DeviceSlot() = texture;
    SetName(substituteName);
    StoreUsage(0);
    samplerWord1 = 3;
    samplerWord2 = 3;
    requestedLevels = 1;
    skipLevel = 0;
    valid = true;
    if (texture != nullptr) {
        width = surfaceWidth = texture->GetWidth();
        height = surfaceHeight = texture->GetHeight();
        format = texture->GetFormat();
    }
    bitsPerPixel = 32;
    loaded.store(true, std::memory_order_release);
    // The substitute is not counted here: its bytes were never reported for this texture, and
    // releasing it must not subtract them.
    memSize = 0;
    videoMemSize = 0;
}

// Reads and decodes the file anew on every call, so callers that need the texels repeatedly keep
// the result. Returns null without a file path.
std::shared_ptr<image::Surface> TextureBase::ReadSourceLevel0() {
    if (filePath.empty()) {
        return nullptr;
    }
    TextureImageFile file;
    if (!file.Read(manager.GetFiles(), filePath)) {
        return nullptr;
    }
    return file.DecodeLevel0Argb();
}

// A texture made in memory has no file to re-read: its texels are the device's. Another 32-bit format
// (a render target of the device's own colour format) is read in its layout and converted.
std::shared_ptr<image::Surface> TextureBase::ReadCurrentLevel0() {
    if (width == 0 || height == 0 || BitsPerTexel(format) != 32) {
        return nullptr;
    }
    auto surface = std::make_shared<image::Surface>(width, height, format, 0);
    if (surface->GetData() == nullptr || !FillFromCurrentTexels(*surface, 0, nullptr)) {
        return nullptr;
    }
    if (format == image::PixelFormat::A8R8G8B8) {
        return surface;
    }
    std::shared_ptr<image::Mipmap> converted = surface->Convert(image::PixelFormat::A8R8G8B8);
    return converted != nullptr ? converted->GetSurface(0) : nullptr;
}

// Decodes level 0 once and answers later calls from the cached copy. Coordinates outside the
// picture and a missing picture give 0, which cannot be told from a texel whose bytes are all
// zero.
uint32_t TextureBase::GetPixelColor(int32_t x, int32_t y) {
    // A render target's texels change by drawing, which no lock sees: it is read afresh.
    if (!cachedImageRead || (usage == kUsageRenderTarget && filePath.empty())) {
        // Set before the read, so a failed read is remembered and not repeated on each call.
        cachedImageRead = true;
        cachedImage = filePath.empty() ? ReadCurrentLevel0() : ReadSourceLevel0();
    }
    if (cachedImage == nullptr || x < 0 || y < 0 || static_cast<uint32_t>(x) >= cachedImage->GetWidth() ||
        static_cast<uint32_t>(y) >= cachedImage->GetHeight()) {
        return 0;
    }
    const image::SurfaceData& data = *cachedImage->GetData();
    uint32_t texel = 0;
    std::memcpy(&texel, data.GetData() + static_cast<size_t>(y) * data.GetPitch() + static_cast<size_t>(x) * 4, 4);
    return texel;
}

// Builds the mask once, for textures with a file. A failure leaves it empty, and HitTest then
// accepts every point.
void TextureBase::BuildAlphaMask() {
    if (!alphaMask.empty() || filePath.empty() || width == 0 || height == 0) {
        return;
    }
    std::shared_ptr<image::Surface> source = ReadSourceLevel0();
    if (source == nullptr) {
        return;
    }
    std::shared_ptr<image::SurfaceData> pixels = source->GetData();
    // HitTest looks the mask up by width and height, so texels of another size are scaled to these
    // before the mask is built.
    if (pixels->GetWidth() != width || pixels->GetHeight() != height) {
        pixels = pixels->Resize(width, height);
        if (pixels == nullptr) {
            return;
        }
    }
    alphaMask = BuildTransparencyMask(*pixels);
}

bool TextureBase::HitTest(float u, float v) {
    if (alphaMask.empty()) {
        return true;
    }
    return MaskHit(alphaMask, width, height, u, v);
}

// Only the OpenGL device reads textures back, in the layout they were uploaded in: the engine's for a
// 32-bit format the device texture kept.
bool TextureBase::ReadBack(void* target) {
    // Refuses when the device texture's format differs from format, because the caller sizes its
    // buffer from format. The target must hold width * height * 4 bytes.
    device::DeviceTexture* texture = DeviceSlot().Get();
    device::ZuboDevice* device = manager.GetDevice();
    if (texture == nullptr || target == nullptr || device == nullptr ||
        device->GetDeviceType() != device::kDeviceTypeOpenGLES ||
        texture->GetKind() != device::TextureKind::Texture2D || texture->GetFormat() != format ||
        BitsPerTexel(format) != 32) {
        return false;
    }
    texture->GetPixelsData(target);
    return true;
}

// Copies level 0 texels, or the part under rect, into the surface. The device texture is tried
// first, then the source file. Other levels and areas reaching past the texture are refused.
bool TextureBase::FillFromCurrentTexels(image::Surface& surface, uint32_t level, const math3d::_Rect<int32_t>* rect) {
    if (level != 0) {
        return false;
    }
    const int32_t left = rect != nullptr ? rect->left : 0;
    const int32_t top = rect != nullptr ? rect->top : 0;
    image::SurfaceData& out = *surface.GetData();
    const uint32_t bytesPerTexel = TextureBase::BitsPerTexel(format) / 8;
    // The signs are tested first because left and top become unsigned in the sums, where a
    // negative value would wrap.
    if (bytesPerTexel == 0 || left < 0 || top < 0 || left + out.GetWidth() > width || top + out.GetHeight() > height) {
        return false;
    }
    // Device texels are read into a buffer of our own; the source file's decode is read where it lies.
    std::vector<uint8_t> readBack;
    std::shared_ptr<image::Mipmap> converted;
    const uint8_t* whole = nullptr;
    uint32_t wholePitch = width * bytesPerTexel;
    // A device texture holding the bottom row first is turned over: the lock shows the picture top down.
    bool flipped = false;
    readBack.resize(static_cast<size_t>(width) * height * bytesPerTexel);
    if (ReadBack(readBack.data())) {
        flipped = bottomUp;
        whole = readBack.data();
    } else {
        // Frees the full-size buffer before the file is decoded, so the two are not held together.
        readBack = {};
        std::shared_ptr<image::Surface> source = ReadSourceLevel0();
        // The file's picture can stand in only at the texture's own size, since rows and offsets
        // are counted in width and height.
        if (source == nullptr || source->GetWidth() != width || source->GetHeight() != height) {
            return false;
        }
        converted = format == image::PixelFormat::A8R8G8B8 ? source : source->Convert(format);
        std::shared_ptr<image::Surface> plane = converted != nullptr ? converted->GetSurface(0) : nullptr;
        if (plane == nullptr) {
            return false;
        }
        wholePitch = plane->GetData()->GetPitch();
        whole = plane->GetData()->GetData();
    }
    for (uint32_t row = 0; row < out.GetHeight(); ++row) {
        // In a flipped texture 8 rows high, a lock starting at row 2 reads row 8 - 1 - 2 = 5 first
        // and moves upwards.
        const uint32_t wholeRow = flipped ? height - 1 - (top + row) : top + row;
        std::memcpy(out.GetData() + static_cast<size_t>(row) * out.GetPitch(),
                    whole + static_cast<size_t>(wholeRow) * wholePitch + static_cast<size_t>(left) * bytesPerTexel,
                    static_cast<size_t>(out.GetWidth()) * bytesPerTexel);
    }
    return true;
}

// Hands out a staging surface, one at a time, that lasts until Unlock. A write lock does not fetch
// the current texels, so the caller has to fill the whole area, which is uploaded as one piece. A
// failed call leaves no lock behind.
bool TextureBase::Lock(void** data, uint32_t* pitch, bool read, uint32_t level, uint32_t,
                       const math3d::_Rect<int32_t>* rect, uint32_t) {
    if (lockSurface != nullptr || data == nullptr || pitch == nullptr) {
        return false;
    }
    // Without a rect the whole level is locked: level 3 of a width of 256 is 32 wide. The shift is
    // capped at 31 because shifting by 32 or more is undefined.
    const uint32_t lockWidth = rect != nullptr ? static_cast<uint32_t>(std::max(0, rect->Width()))
                                               : std::max(1u, width >> std::min(level, 31u));
    const uint32_t lockHeight = rect != nullptr ? static_cast<uint32_t>(std::max(0, rect->Height()))
                                                : std::max(1u, height >> std::min(level, 31u));
    if (lockWidth == 0 || lockHeight == 0) {
        return false;
    }
    // Written texels go to the device texture at Unlock: without one they would be lost.
    if (!read && DeviceSlot().Get() == nullptr) {
        common::LogError("Texture %s has no device texture to write to", name.c_str());
        return false;
    }
    auto surface = std::make_shared<image::Surface>(lockWidth, lockHeight, format, 0);
    if (surface->GetData() == nullptr) {
        return false;
    }
    lockForRead = read;
    if (read && !FillFromCurrentTexels(*surface, level, rect)) {
        common::LogWarning("Texture %s cannot be read back", name.c_str());
        return false;
    }
    lockSurface = surface;
    lockX = rect != nullptr ? static_cast<uint32_t>(std::max(0, rect->left)) : 0;
    lockY = rect != nullptr ? static_cast<uint32_t>(std::max(0, rect->top)) : 0;
    *data = surface->GetData()->GetData();
    *pitch = surface->GetData()->GetPitch();
    return true;
}

// Uploads the staging surface after a write lock and just drops it after a read lock. Level and
// face are taken from this call, so they must match the level whose size was locked. Without a
// lock it does nothing.
void TextureBase::Unlock(uint32_t level, uint32_t face) {
    if (lockSurface == nullptr) {
        return;
    }
    device::DeviceTexture* texture = DeviceSlot().Get();
    if (!lockForRead && texture == nullptr) {
        common::LogError("Texture %s lost its device texture while locked: the written texels are dropped",
                         name.c_str());
    }
    if (!lockForRead && texture != nullptr) {
        uint32_t y = lockY;
        if (bottomUp && lockSurface->FlipVertical()) {
            const uint32_t levelHeight = std::max(1u, height >> std::min(level, 31u));
            // Counts the area from the bottom: 32 rows locked at row 16 of 256 start at 256 - 48 =
            // 208. The inner min keeps the result at 0 when the area reaches past the level.
            y = levelHeight - std::min(levelHeight, lockY + lockSurface->GetHeight());
        }
        texture->Update(level, lockX, y, face, lockSurface->GetData(), nullptr, false);
        // What a texture made in memory read before the write is stale.
        if (filePath.empty()) {
            cachedImage.reset();
            cachedImageRead = false;
        }
    }
    // Ends the lock, so the pointer Lock gave out must not be used any more.
    lockSurface.reset();
}

}  // namespace zubo::render
