#pragma once

#include <cstdint>
#include <map>
#include <mutex>

namespace zubo::common {
class AsyncData;
}

namespace zubo::render {

class ITexture;
class TextureGroup;
class TextureMgr;

// Makes and shares texture groups by the hash of their normalised path, and resolves "group|clip" texture names.
class TextureGroupMgr {
public:
    static TextureGroupMgr& Instance();

    explicit TextureGroupMgr(TextureMgr& textures);
    ~TextureGroupMgr();
    TextureGroupMgr(const TextureGroupMgr&) = delete;
    TextureGroupMgr& operator=(const TextureGroupMgr&) = delete;

    // With one reference for the caller, or null: paths outside the resource root, and with load set a file that
    // cannot be read. While resources are shared, a group of the path already made is given again.
    TextureGroup* CreateTextureGroup(const char* path, bool load, int32_t levels, uint32_t samplerWord1,
                                     uint32_t samplerWord2);
    // The resource factory's creation: the group's resource, not loaded yet, with one reference.
    common::AsyncData* CreateRes(const char* path);
    // The clip of a "group|clip" name (the group file before the last "|") with one reference, or null.
    ITexture* CreateClipTexture(const char* name, int32_t levels);
    // At a group's last release.
    void ReleaseGroup(TextureGroup* group);
    size_t GetGroupCount();

private:
    TextureMgr& textures;
    std::multimap<uint32_t, TextureGroup*> groups;
    std::recursive_mutex lock;
};

}  // namespace zubo::render
