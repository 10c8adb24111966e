#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/game/async_data.h"
#include "engine/render/i_texture_group.h"

namespace zubo::render {

class ISerializer;
class TextureClip;
class TextureGroupMgr;
class TextureMgr;

// A texture-group document: its textures, requested from the texture manager, and its clips over them. Loaded
// once; its textures and clips live as long as it does. Its last release hands it to its manager.
class TextureGroup final : public ITextureGroup {
public:
    static constexpr uint32_t kResourceType = 20;

    TextureGroup(TextureGroupMgr& manager, TextureMgr& textures, const char* path, uint32_t nameHash, int32_t levels,
                 uint32_t samplerWord1, uint32_t samplerWord2);
    ~TextureGroup() override;
    TextureGroup(const TextureGroup&) = delete;
    TextureGroup& operator=(const TextureGroup&) = delete;

    void Release() override;
    void AddRef() override { references.fetch_add(1, std::memory_order_relaxed); }
    int32_t GetTextureCount() override { return static_cast<int32_t>(textures.size()); }
    ITexture* GetTexture(const char* name) override;
    ITexture* GetTexture(int32_t index) override;
    int32_t GetClipCount() override { return static_cast<int32_t>(clips.size()); }
    ITexture* GetClip(const char* name) override;
    ITexture* GetClip(int32_t index) override;

    // The group as a shared resource: loading it reads the document.
    common::AsyncData& AsResource() { return resource; }
    static TextureGroup* FromResource(common::AsyncData* loaded);
    int32_t GetRefCount() const { return references.load(std::memory_order_acquire); }
    void SetRefCount(int32_t count) { references.store(count, std::memory_order_release); }
    uint32_t GetNameHash() const { return nameHash; }
    const std::string& GetName() const { return name; }
    int32_t GetVersion() const { return version; }

private:
    class Resource final : public common::AsyncData {
    public:
        Resource(TextureGroup& owner, const char* name) : AsyncData(name), owner(owner) {}
        int32_t GetProgress() override { return GetState() == kLoading ? 1 : 0; }
        void Start() override { SyncLoad(); }
        int32_t Load() override { return owner.LoadFile() ? 0 : -1; }
        void Release() override { owner.Release(); }

        TextureGroup& owner;
    };

    bool LoadFile();
    void ReadTextures(ISerializer& document);
    void ReadClips(ISerializer& document);
    // The folder the group's relative file names start from.
    std::string Folder() const;

    TextureGroupMgr& manager;
    TextureMgr& textureMgr;
    Resource resource;
    std::atomic<int32_t> references{0};
    std::string name;
    uint32_t nameHash;
    int32_t version = 0;
    int32_t levels;
    uint32_t samplerWord1;
    uint32_t samplerWord2;
    std::vector<ITexture*> textures;
    std::map<std::string, ITexture*> textureNames;
    std::map<std::string, std::pair<float, float>> textureSizes;
    std::vector<TextureClip*> clips;
    std::map<std::string, TextureClip*> clipNames;
};

}  // namespace zubo::render
