#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/math3d/rect.h"
#include "engine/render/i_virtual_texture.h"

namespace zubo::render {

class ITexture;
class TextureAsyncData;
class VirtualTextureMgr;

// The counted base: one texture reference (possibly none) and a rectangle; its creator holds the first reference.
class VirtualTexture : public IVirtualTexture {
public:
    VirtualTexture(VirtualTextureMgr& manager, ITexture* texture, const math3d::_Rect<float>& rect);
    ~VirtualTexture() override;
    VirtualTexture(const VirtualTexture&) = delete;
    VirtualTexture& operator=(const VirtualTexture&) = delete;

    void Release() override;
    void AddRef() override { references.fetch_add(1, std::memory_order_relaxed); }
    ITexture* GetTexture() override { return texture; }
    void GetRect(float* x, float* y, float* w, float* h) override;
    uint32_t GetTextureId() override;
    bool HasSeparateAlpha() override;
    int32_t GetRefCount() const { return references.load(std::memory_order_acquire); }

protected:
    // Takes over the caller's reference; the old texture is released.
    void SwapTexture(ITexture* replacement);
    static uint32_t IdOf(ITexture* texture);

    VirtualTextureMgr& manager;
    std::atomic<int32_t> references{1};
    // x, y, width, height.
    math3d::_Rect<float> rect;
    ITexture* texture;
};

class DirectVirtualTexture final : public VirtualTexture {
public:
    using VirtualTexture::VirtualTexture;
    uint32_t GetVirtualType() override { return 0; }
};

// Switches between the quality levels of its file as the base quality, its category's offset and its own quality
// decide.
class LODVirtualTexture final : public VirtualTexture {
public:
    LODVirtualTexture(VirtualTextureMgr& manager, const char* path, uint32_t category);
    ~LODVirtualTexture() override;

    uint32_t GetVirtualType() override { return 1; }
    // Swaps in a finished level load first.
    ITexture* GetTexture() override;
    // The first load at the current level; false when the file gave no texture.
    bool LoadFirst();
    void SetQuality(int32_t quality);
    void SetLevel(uint32_t level);
    uint32_t GetLevel() const { return level; }
    int32_t GetQuality() const { return quality; }
    uint32_t GetCategory() const { return category; }

private:
    void DropPendingLoad();

    uint32_t category;
    uint32_t level = 0;
    int32_t quality = 0;
    std::string path;
    bool loaded = false;
    bool plain2D = false;
    // A level load still running: its texture and completion byte, and the level it was for.
    ITexture* pendingTexture = nullptr;
    std::atomic<uint8_t>* pendingDone = nullptr;
    uint32_t pendingLevel = 0;
};

// Always holds a small version of its file and swaps the full texture in while it wins the budget.
class ThumbnailVirtualTexture final : public VirtualTexture {
public:
    enum State : uint8_t { kThumbnailOnly = 0, kFullLoading = 1, kFullShown = 2 };

    ThumbnailVirtualTexture(VirtualTextureMgr& manager, const std::string& path, ITexture* thumbnail);
    ~ThumbnailVirtualTexture() override;

    uint32_t GetVirtualType() override { return 2; }
    ITexture* GetTexture() override;
    uint32_t GetTextureId() override { return IdOf(texture); }
    bool HasSeparateAlpha() override { return separateAlpha; }

    // Users add to it each frame; the budget pass clears it.
    void AddWeight(double weight) { useWeight += weight; }
    void AddProjectedSize(double ratio) override { AddWeight(ratio); }
    double GetWeight() const { return useWeight; }
    // Bytes of the thumbnail texture times 64.
    uint64_t GetCost();
    // Answers whether it started a load.
    bool Upgrade(bool loadAllowed, int8_t timeToLive);
    void Downgrade();
    void ClearWeight() { useWeight = 0.0; }
    State GetState() const { return state; }
    int8_t GetKeepAlive() const { return keepAlive; }
    bool IsFullLoaded() const { return fullLoaded.load(std::memory_order_acquire) != 0; }
    const std::string& GetPath() const { return path; }

private:
    std::string path;
    ITexture* fullTexture = nullptr;
    bool separateAlpha;
    std::atomic<uint8_t> fullLoaded{0};
    State state = kThumbnailOnly;
    int8_t keepAlive = 0;
    double useWeight = 0.0;
};

}  // namespace zubo::render
