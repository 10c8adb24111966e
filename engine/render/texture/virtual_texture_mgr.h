#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace zubo::render {

class ITexture;
class IVirtualTexture;
class LODVirtualTexture;
class TextureMgr;
class ThumbnailVirtualTexture;
class VirtualTexture;

// Makes virtual textures by the first strategy that applies and runs their per-frame passes: the thumbnail budget
// pass and the level-of-detail re-evaluation.
class VirtualTextureMgr {
public:
    // Level codes the texture manager is asked for: quality level k is -3 - k.
    static constexpr int32_t kFullLevels = -3;
    static constexpr int32_t kThumbnailLevels = -6;
    static constexpr uint32_t kMaxLevel = 3;

    // The process's, over the process's texture manager.
    static VirtualTextureMgr& Instance();

    explicit VirtualTextureMgr(TextureMgr& textures);
    // Reports every thumbnail still alive as a leak and frees it.
    ~VirtualTextureMgr();
    VirtualTextureMgr(const VirtualTextureMgr&) = delete;
    VirtualTextureMgr& operator=(const VirtualTextureMgr&) = delete;

    // The first strategy that applies: a packed texture of the atlas table (with the atlas flag), a thumbnail,
    // levels of detail, the file texture itself.
    IVirtualTexture* CreateVirtualTexture(const char* path, bool atlas, bool thumbnail, bool levelOfDetail);
    IVirtualTexture* CreateVirtualTexture(ITexture* texture);

    // render/UseTextureBudget and render/TextureLOD.
    void SetUseTextureBudget(bool on) { useTextureBudget = on; }
    bool IsUsingTextureBudget() const { return useTextureBudget; }
    void SetTextureLOD(bool on) { textureLod = on; }
    void SetTextureBudget(uint64_t bytes) { budget = bytes; }
    void SetTextureLoadsPerFrame(uint32_t loads) { loadsPerPass = loads; }
    // The counter is 8 bits wide: longer times are held at 127 passes.
    void SetTextureTimeToLive(uint32_t passes);
    int8_t GetTextureTimeToLive() const { return timeToLive; }
    void SetBaseQuality(int32_t quality) { baseQuality = quality; }
    void SetCategoryLevelOffset(uint32_t category, int32_t offset);
    // base quality + category offset + quality, held to 0 to 3.
    uint32_t LevelFor(uint32_t category, int32_t quality);

    void UpdateThumbnails();
    void UpdateLevels();

    // At the last reference.
    void Release(VirtualTexture* texture);
    void Register(LODVirtualTexture* texture);
    void Unregister(LODVirtualTexture* texture);
    TextureMgr& GetTextures() { return textures; }
    size_t GetThumbnailCount();

private:
    IVirtualTexture* CreatePacked(const char* path);
    IVirtualTexture* CreateThumbnail(const char* path);

    TextureMgr& textures;
    bool useTextureBudget = false;
    bool textureLod = false;
    uint64_t budget = 0;
    uint32_t loadsPerPass = 1;
    int8_t timeToLive = 60;
    int32_t baseQuality = 0;
    std::map<uint32_t, int32_t> categoryOffsets;
    std::vector<LODVirtualTexture*> levelTextures;
    std::mutex levelLock;
    std::map<uint32_t, ThumbnailVirtualTexture*> thumbnailsByName;
    std::vector<ThumbnailVirtualTexture*> thumbnails;
    std::vector<ThumbnailVirtualTexture*> releasedWhileLoading;
    std::recursive_mutex lock;
};

}  // namespace zubo::render
