#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/i_texture.h"
#include "engine/utils/ref_ptr.h"
#include "engine/utils/shared_string.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::device {
class DeviceTexture;
}

namespace zubo::dyntex {
class IDataProvider;
}

namespace zubo::image {
class Pyramid;
class Surface;
}  // namespace zubo::image

namespace zubo::render {

struct AtlasSource;
class TextureAsyncData;
class TextureMgr;

// The manager's cache key: the hash of the key text, the usage and the requested levels.
struct TextureKey {
    uint32_t hash = 0xFFFFFFFF;
    uint16_t usage = 0xFFFF;
    uint16_t levels = 0xFFFF;
    uint64_t Packed() const { return uint64_t{hash} << 32 | uint32_t{usage} << 16 | levels; }
};

// A named, counted texture resource with all the loading logic; the kinds differ in their type number, the device
// texture they make and a few operations. Made only by its manager, which it goes back to at its last release.
class TextureBase : public ITexture {
public:
    explicit TextureBase(TextureMgr& manager);
    ~TextureBase() override;
    TextureBase(const TextureBase&) = delete;
    TextureBase& operator=(const TextureBase&) = delete;

    // Live textures and the memory they reported, process-wide.
    static int32_t GetLiveCount();
    static int64_t GetReportedMemoryTotal();
    // Whole bits of one texel; 0 for formats below a byte a texel.
    static uint32_t BitsPerTexel(const image::PixelFormat& format);

    void Release() override;
    void GetSize(uint32_t* width, uint32_t* height) override;
    void GetDimension(uint32_t* width, uint32_t* height) override { GetSize(width, height); }
    void GetSurfaceSize(uint32_t* width, uint32_t* height) override;
    uint32_t GetBitsPerPixel() override { return bitsPerPixel; }
    image::PixelFormat GetFormat() override { return format; }
    uint32_t GetMipLevels() override { return levelCount; }
    uint32_t GetProperty() override { return 0; }
    bool IsValid() override { return DeviceSlot().Get() != nullptr; }
    uint32_t GetPixelColor(int32_t x, int32_t y) override;
    bool Lock(void** data, uint32_t* pitch, bool read, uint32_t level, uint32_t face,
              const math3d::_Rect<int32_t>* rect, uint32_t reserved) override;
    void Unlock(uint32_t level, uint32_t face) override;
    bool ReadBack(void* target) override;

    uint32_t GetFrameCount() override { return 1; }
    float GetDuration() override { return 0.0f; }
    void GetFrameByIndex(uint32_t index, ITexture** texture, math3d::_Rect<float>* uvRect) override;
    float GetFrameByTime(float time, ITexture** texture, math3d::_Rect<float>* uvRect) override;
    void GetCurrentFrame(ITexture** texture, math3d::_Rect<float>* uvRect) override;
    bool IsSingleTexture() override { return true; }
    void GetNextFrameByTime(float time, ITexture** texture, math3d::_Rect<float>* uvRect) override;

    uint32_t GetTextureType() override { return kTextureTypeUnknown; }
    const char* GetName() override { return name.c_str(); }
    void SetId(const char* text) override { id = text != nullptr ? text : ""; }
    const char* GetId() override { return id.c_str(); }
    void AddRef() override { references.fetch_add(1, std::memory_order_relaxed); }
    void SetMark(uint32_t value) override { mark = value; }

    void BuildAlphaMask() override;
    bool HitTest(float u, float v) override;
    void GenerateMipmap() override {}
    void FillColor(uint32_t) override {}
    device::DeviceTexture* GetDeviceTexture() override { return DeviceSlot().Get(); }
    device::DeviceTexture* GetAlphaDeviceTexture() override { return alphaDeviceTexture.Get(); }
    bool HasSeparateAlpha() override;
    bool CopyFromTexture(ITexture*, int32_t, int32_t, int32_t, int32_t) override { return false; }
    bool QueryDeferred(uint32_t, uint32_t) override { return false; }

    bool Play() override { return false; }
    void Stop() override {}
    bool IsPlaying() override { return false; }
    void SetCurTime(float) override {}
    float GetCurTime() override { return 0.0f; }
    void SetSpeedRate(float) override {}
    float GetSpeedRate() override { return 0.0f; }
    void SetReverse(bool) override {}
    bool IsReverse() override { return false; }
    void SetRetain(bool value) override { retain = value; }
    bool IsRetain() override { return retain; }
    void SetLoop(bool) override {}
    bool IsLoop() override { return false; }
    float GetTimeLength() override { return 0.0f; }
    bool IsAtEnd() override { return false; }
    bool IsJustEnded() override { return false; }
    void AcknowledgeEnd() override {}
    void SetCurFrame(uint32_t) override {}
    uint32_t GetCurFrame() override { return 0; }
    uint32_t GetFrameAtTime(float) override { return 0; }
    bool GetUserFlag() override { return false; }
    void SetUserFlag(bool) override {}
    const math3d::_Rect<float>& GetUVRect() override;
    void GetFrameUVTransform(math3d::_Matrix4<float>*) override {}
    void TransformUV(float*, float*) override {}

    ITexture* GetTexture() override { return this; }
    bool IsDeferred() override { return deferred; }

    // Stores the request and reads the file at once (priority 0) or hands back an asynchronous request that
    // carries the priority; false when the file cannot be read, the device texture dropped.
    virtual bool Load(const char* path, image::PixelFormat requestedFormat, uint32_t requestedWidth,
                      uint32_t requestedHeight, int32_t usage, int32_t levels, uint32_t samplerWord1,
                      uint32_t samplerWord2, int32_t priority, TextureAsyncData** request, bool fullChain);
    // Composes an atlas of the given size from the sources at once; the largest skip a source needs (its picture
    // smaller than its rectangle) halves the atlas that often. False when no source could be read.
    virtual bool LoadAtlas(const std::vector<AtlasSource>& entries, image::PixelFormat requestedFormat,
                           uint32_t requestedWidth, uint32_t requestedHeight, int32_t usage, int32_t levels,
                           uint32_t samplerWord1, uint32_t samplerWord2);
    virtual bool InitEmpty(uint32_t width, uint32_t height, image::PixelFormat format, int32_t usage, int32_t levels,
                           uint32_t unused);
    virtual bool CreateColor(uint32_t width, uint32_t height, uint32_t color, image::PixelFormat format,
                             bool fullChain);
    virtual bool CreateFromDynamic(const std::shared_ptr<dyntex::IDataProvider>& provider);
    virtual bool CreateEmpty() { return false; }
    virtual void ReleaseResources();
    virtual int32_t GetUsage() { return usage; }
    virtual int32_t GetRequestedLevels() { return requestedLevels; }
    virtual bool ReloadIfChanged();
    virtual bool Reload();
    virtual void ReleaseDeviceTexture();
    virtual void CreateDeviceTexture();

    // The synchronous read of the file, also the body of an asynchronous request.
    bool LoadImage(const char* path, uint32_t requestedWidth, uint32_t requestedHeight, bool fullChain);
    // Stands in for a missing file or an empty name over one of the manager's built-in device textures.
    void SetupSubstitute(device::DeviceTexture* texture, const char* substituteName);
    // Adds the delta to the process-wide total and this texture's reported share; answers the total.
    int64_t ReportMemory(int64_t delta);

    // Gives up every device reference without releasing it: the device that made them is gone.
    void AbandonDeviceObjects();
    void SetName(const char* text) { name = common::SharedString(text != nullptr ? text : ""); }
    int32_t GetRefCount() const { return references.load(std::memory_order_acquire); }
    // For the manager's forced frees at shutdown.
    void SetRefCount(int32_t count) { references.store(count, std::memory_order_release); }
    bool IsLoaded() const { return loaded.load(std::memory_order_acquire); }
    const TextureKey& GetKey() const { return key; }
    void SetKey(const TextureKey& value) { key = value; }
    void SetKeyHash(uint32_t hash) { key.hash = hash; }
    const std::string& GetKeyText() const { return keyText; }
    void SetKeyText(std::string text) { keyText = std::move(text); }
    uint64_t GetMemSize() const { return memSize; }
    uint64_t GetVideoMemSize() const { return videoMemSize; }
    uint32_t GetMark() const { return mark; }
    uint32_t GetLoadTime() const { return loadTime; }
    uint32_t GetSkipLevel() const { return skipLevel; }
    uint32_t GetFileSize() const { return fileSize; }
    const std::string& GetFilePath() const { return filePath; }
    // The valid flag: the device texture was made from the source.
    bool IsSourceValid() const { return valid; }
    TextureMgr& GetManager() { return manager; }

protected:
    // The device texture this kind binds: the 2D one here, the kind's own for cube, volume and LUT.
    virtual RefPtr<device::DeviceTexture>& DeviceSlot() { return deviceTexture; }
    // Makes a device texture of the image's kind from its levels; null on failure.
    device::DeviceTexture* MakeDeviceTexture(const std::shared_ptr<image::Pyramid>& source);
    void AddLevelSizes(const device::DeviceTexture& texture);
    void ReleaseImages();
    void StoreUsage(int32_t value);
    // The decoded source at level 0 as A8R8G8B8, read again from the file; empty when it cannot be read.
    std::shared_ptr<image::Surface> ReadSourceLevel0();
    // Level 0's current texels (A8R8G8B8 only) read back from the device; null where they cannot be.
    std::shared_ptr<image::Surface> ReadCurrentLevel0();
    bool NameIsGenerated() const { return name.c_str()[0] == '<'; }
    // Fills the surface with the current texels of that level and face: from the device where it can, else from
    // the source image.
    bool FillFromCurrentTexels(image::Surface& surface, uint32_t level, const math3d::_Rect<int32_t>* rect);

    TextureMgr& manager;
    std::atomic<int32_t> references{0};
    common::SharedString name;
    TextureKey key;
    std::string keyText;
    uint64_t memSize = 0;
    uint64_t videoMemSize = 0;
    int64_t reportedMemory = 0;
    uint32_t loadTime = 0;
    uint32_t mark = 0;

    RefPtr<device::DeviceTexture> deviceTexture;
    RefPtr<device::DeviceTexture> alphaDeviceTexture;
    std::vector<uint8_t> alphaMask;
    int32_t usage = 0;
    bool deferred = true;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 32;
    int32_t requestedLevels = -1;
    uint32_t skipLevel = 0;
    image::PixelFormat format;
    image::PixelFormat requestedFormat;
    uint32_t requestedWidth = 0;
    uint32_t requestedHeight = 0;
    bool valid = false;
    bool retain = false;
    uint32_t samplerWord1 = 0;
    uint32_t samplerWord2 = 0;
    uint32_t usageSize = 0;
    std::shared_ptr<image::Surface> cachedImage;
    bool cachedImageRead = false;
    std::shared_ptr<image::Pyramid> image;
    std::shared_ptr<image::Pyramid> alphaImage;
    uint32_t fileSize = 0;
    uint32_t levelCount = 1;
    std::atomic<bool> loaded{false};
    uint32_t surfaceWidth = 0;
    uint32_t surfaceHeight = 0;
    std::string id;
    std::string filePath;
    uint64_t fileStamp = ~uint64_t{0};
    std::shared_ptr<image::Surface> lockSurface;
    bool lockForRead = false;
    // The device holds the picture's bottom row first: block-compressed rows the decoder gave that way stay so.
    bool bottomUp = false;
    uint32_t lockX = 0;
    uint32_t lockY = 0;
    // The full-chain flag of the last load, kept for reloads.
    bool fullChainLoaded = true;
    // The sources an atlas was composed from: it has no file, so a reload composes it again.
    std::shared_ptr<const std::vector<AtlasSource>> atlasSources;
};

}  // namespace zubo::render
