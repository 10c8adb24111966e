#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/render/texture/atlas_table.h"
#include "engine/render/texture/texture_base.h"
#include "engine/utils/ref_ptr.h"

namespace zubo {
class FrameTimeControl;
}

namespace zubo::device {
class DeviceTexture;
class ZuboDevice;
}  // namespace zubo::device

namespace zubo::dyntex {
class IDataProvider;
class IDynamicTexture;
}  // namespace zubo::dyntex

namespace zubo::image {
class Pyramid;
}

namespace zubo::common {
class IEventSink;
}

namespace zubo::game {
class IAsyncLoader;
class IResFileSystem;
}  // namespace zubo::game

namespace zubo::utils {
class IXmlDoc;
}

namespace zubo::render {

class TextureLost;
class TextureNull;
class TextureSprite;
class TextureSpriteData;

// What the manager works through; any of them may be null (no device: no built-in textures, nothing uploads).
// Usages of empty textures beyond plain ones: a render target, a depth surface, a depth texture.
inline constexpr int32_t kUsageRenderTarget = 1;
inline constexpr int32_t kUsageDepthSurface = 4;
inline constexpr int32_t kUsageDepthTexture = 5;

struct TextureServices {
    device::ZuboDevice* device = nullptr;
    game::IResFileSystem* files = nullptr;
    game::IAsyncLoader* loader = nullptr;
    // The ASTC variants of names are tried (render/UseASTCTexture).
    bool useAstc = false;
    // The frame time sprite clocks advance by; null is the process's.
    const FrameTimeControl* clock = nullptr;
    // The game's event queue, where a sprite cancels its events as it goes.
    common::IEventSink* events = nullptr;
};

// The single owner of every texture resource: it resolves file names, caches and shares textures by key, stands a
// checkerboard in for missing files, makes generated and lookup-table textures, makes pending device textures on
// the main thread each frame, recreates textures after device loss and reports statistics.
class TextureMgr {
public:
    // The process's manager over the engine's device, resource files and loader.
    static TextureMgr& Instance();

    explicit TextureMgr(const TextureServices& services);
    // Frees every texture (leaks reported).
    ~TextureMgr();
    TextureMgr(const TextureMgr&) = delete;
    TextureMgr& operator=(const TextureMgr&) = delete;

    ITexture* CreateTexture(const char* path, int32_t levels, uint32_t kindHint, int32_t priority,
                            TextureAsyncData** request);
    ITexture* CreateTextureEx(const char* path, image::PixelFormat format, uint32_t width, uint32_t height,
                              int32_t levels, uint32_t kindHint, int32_t priority, TextureAsyncData** request);
    ITexture* CreateColorTexture(uint32_t width, uint32_t height, uint32_t color, image::PixelFormat format,
                                 bool fullChain);
    ITexture* CreateEmptyTexture(const char* prefix, uint32_t width, uint32_t height, image::PixelFormat format,
                                 int32_t usage, int32_t levels, uint32_t type, uint32_t flag);
    ITexture* CreateDynamicTexture(const std::shared_ptr<dyntex::IDataProvider>& provider);
    ITexture* GetDefaultTexture(uint32_t color, uint32_t kind);
    ITexture* Create3DLut(const char* path, image::PixelFormat format);
    ITexture* CreateLostTexture(const char* name);
    // The cached texture of the key whose key text is the given one (any text when null), with one more reference.
    ITexture* FindTexture(const TextureKey& key, const char* keyText = nullptr);
    void AddToCache(TextureBase* texture);
    void ReleaseTexture(TextureBase* texture);
    // The file a name reads: suffix, appendix and ASTC variants, first one that exists.
    void ResolvePath(const char* path, std::string& out);
    void SetSkipLevel(uint32_t level) { skipLevel = level; }
    uint32_t GetSkipLevel() const { return skipLevel; }
    void SetTextureSuffix(const char* text) { suffix = text != nullptr ? text : ""; }
    const std::string& GetTextureSuffix() const { return suffix; }
    void SetTextureAppendix(const char* text) { appendix = text != nullptr ? text : ""; }
    void SetNoMipmapFolder(const char* text);
    // render/UseASTCTexture with the device's support, as the renderer's start-up decides it.
    void SetUseAstc(bool on) { services.useAstc = on; }
    bool UsesAstc() const { return services.useAstc; }
    void ReloadTexture(const char* path);
    void UpdateTextures();
    void RecreateInvalidTextures();
    void ReloadChangedTextures();
    void ReleaseDeviceTextures();
    void DumpTextures(utils::IXmlDoc& parent);
    // The memory of the cached textures and the sprites' frames, as DumpTextures totals it.
    uint64_t GetMemoryBytes();
    void DumpTextureSizes(utils::IXmlDoc& parent);
    void DumpTextureInfo(const char* path, utils::IXmlDoc& parent);
    static const char* GetTextureFormatName(image::PixelFormat format);
    // Frees everything and lets the device go; once the device is gone (SetDevice(nullptr)) no device object is
    // touched.
    void ReleaseAll();

    // Sprite data at its last release.
    void ReleaseSpriteData(TextureSpriteData* data);
    size_t GetSpriteCount();

    // Reads the atlas table (render/TextureAtlasConfig) through the resource files; atlases stay off when it
    // cannot be read or used.
    bool LoadAtlasTable(const char* path);
    bool IsAtlasEnabled() const { return atlasTable.IsLoaded(); }
    // The placement of a packed texture in the active groups, or null (always null while atlases are off).
    const AtlasSubTexture* FindAtlasSubTexture(uint32_t textureId);
    const AtlasSubTexture* FindAtlasSubTextureByPath(const char* path);
    // Group names of the table in lookup order.
    void SetActiveAtlasGroups(const std::vector<std::string>& names);
    // The atlas texture of the index, composed on first use; null past the atlases.
    ITexture* GetAtlasTexture(uint32_t index);
    ITexture* CreateAtlasTexture(const char* name, const std::vector<AtlasSource>& entries, uint32_t width,
                                 uint32_t height, int32_t levels);

    // A new asynchronous request of the texture.
    TextureAsyncData* NewRequest(TextureBase* texture, uint32_t width, uint32_t height, int32_t priority);
    // Whether device textures may be made on a loading thread: the loader allows it and no render thread runs.
    bool DeviceObjectsOnLoader() const;
    // The device the textures upload to; null once it is destroyed.
    device::ZuboDevice* GetDevice() const { return services.device; }
    void SetDevice(device::ZuboDevice* device) { services.device = device; }
    game::IResFileSystem* GetFiles() const { return services.files; }
    game::IAsyncLoader* GetLoader() const { return services.loader; }
    common::IEventSink* GetEventSink() const { return services.events; }
    // The engine's resource files and loader as they are published when the renderer starts: the
    // process's manager may have been made before (or for an earlier start).
    void SetEngineServices(game::IResFileSystem* files, game::IAsyncLoader* loader, common::IEventSink* events) {
        services.files = files;
        services.loader = loader;
        services.events = events;
    }
    device::DeviceTexture* GetCheckerboard() const { return checkerboard.Get(); }
    // Fills the built-in textures made before the device was created; nothing once it has been. The engine's
    // manager, released by a shut-down, takes the engine's new device and remakes its stand-ins.
    void InitBuiltInTexturesOnDevice();
    // Whether the path lies inside the resource root: relative once made relative, no part climbs out.
    bool IsInResourceRoot(const std::string& normalized);
    size_t GetCacheSize();
    size_t GetPendingCount();

private:
    // The built-in textures (with a device) and the texture that stands in for none.
    void MakeStandIns();
    void MakeBuiltInTextures();
    // The sprite road: shared data of the file (while sharing is on) and a new playing instance over it.
    ITexture* CreateSprite(const std::string& normalized, image::PixelFormat format, uint32_t width, uint32_t height);
    // Registers a generated texture under its name.
    ITexture* AdoptGenerated(TextureBase* texture, const std::string& generatedName);
    // Makes its device texture now when allowed on this thread, else hands it to the pending list; the caller
    // holds no manager lock.
    void QueueDeviceCreation(TextureBase* texture);
    void DestroyTexture(TextureBase* texture, bool deviceGone);
    bool IsDeviceGone() const;
    // Frees a texture still referenced at shutdown, with its warning.
    void FreeLeaked(TextureBase* texture, bool deviceGone);
    bool FileExists(const std::string& name);

    TextureServices services;
    // The engine's own manager, which takes the engine's services again after a shut-down.
    bool followsEngine = false;
    std::map<uint32_t, TextureBase*> defaultTextures;
    std::map<uint32_t, TextureBase*> defaultCubeMaps;
    // Names whose key hashes collide sit side by side under one key; their key texts tell them apart.
    std::multimap<uint64_t, TextureBase*> cache;
    // Lost textures are outside the cache: each is freed at its last release.
    std::vector<TextureBase*> uncached;
    std::vector<std::weak_ptr<dyntex::IDynamicTexture>> dynamicTextures;
    // Sprites are not in the cache; their data is shared by the hash of the file name.
    std::multimap<uint32_t, TextureSpriteData*> spriteData;
    std::vector<TextureSprite*> sprites;
    AtlasTable atlasTable;
    int32_t generatedCounter = 0;
    std::recursive_mutex lock;
    std::vector<TextureBase*> pending;
    std::mutex pendingLock;
    struct WaitingBuiltIn {
        RefPtr<device::DeviceTexture> texture;
        std::shared_ptr<image::Pyramid> levels;
    };
    std::vector<WaitingBuiltIn> builtInsAwaitingDevice;
    RefPtr<device::DeviceTexture> checkerboard;
    RefPtr<device::DeviceTexture> white;
    RefPtr<device::DeviceTexture> fourColor;
    TextureNull* nullTexture = nullptr;
    uint32_t skipLevel = 0;
    std::string noMipmapFolder;
    std::string suffix;
    std::string appendix;
};

}  // namespace zubo::render
