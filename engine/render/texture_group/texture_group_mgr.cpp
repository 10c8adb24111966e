/*
 * Creates texture groups, shares them by the hash of their normalized path, and destroys them when
 * their last reference goes. The table itself holds no reference: a group stays listed while
 * others use it, and its own Release leads back to ReleaseGroup. One recursive mutex guards the
 * table. It is recursive so that a load running under it can enter the manager again on the same
 * thread.
 */
#include "engine/render/texture_group/texture_group_mgr.h"

#include <memory>
#include <string>

#include "engine/game/i_async_loader.h"
#include "engine/game/i_res_file_system.h"
#include "engine/render/i_texture.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture_group/texture_group.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::render {

TextureGroupMgr& TextureGroupMgr::Instance() {
    static TextureGroupMgr manager(TextureMgr::Instance());
    return manager;
}

TextureGroupMgr::TextureGroupMgr(TextureMgr& textures) : textures(textures) {}

TextureGroupMgr::~TextureGroupMgr() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    std::multimap<uint32_t, TextureGroup*> left;
    // Emptying the table first means no lookup can find a group that is being deleted. Whatever is
    // left is destroyed regardless of its count.
    left.swap(groups);
    for (const auto& [hash, group] : left) {
        common::LogWarning("TextureGroup %s, ref count is %d!", group->GetName().c_str(), group->GetRefCount());
        delete group;
    }
}

TextureGroup* TextureGroupMgr::CreateTextureGroup(const char* path, bool load, int32_t levels, uint32_t samplerWord1,
                                                  uint32_t samplerWord2) {
    if (path == nullptr || path[0] == '\0') {
        return nullptr;
    }
    std::string normalized = path;
    if (game::IResFileSystem* files = textures.GetFiles(); files != nullptr) {
        files->NormalizePath(normalized, path);
    }
    if (!textures.IsInResourceRoot(normalized)) {
        return nullptr;
    }
    const uint32_t hash = common::HashString(normalized.c_str());
    // Held from the search to the insertion, load included, so two threads asking for one path
    // cannot both create it.
    std::lock_guard<std::recursive_mutex> guard(lock);
    game::IAsyncLoader* loader = textures.GetLoader();
    // Without a loader sharing stays on. With the cache off each call makes a new group, which is
    // why the table allows several entries per hash.
    if (loader == nullptr || loader->IsResObjectCacheEnabled()) {
        if (const auto found = groups.find(hash); found != groups.end()) {
            // A shared group keeps the levels and sampler words it was created with; the ones
            // passed now are ignored.
            found->second->AddRef();
            return found->second;
        }
    }
    auto group =
        std::make_unique<TextureGroup>(*this, textures, normalized.c_str(), hash, levels, samplerWord1, samplerWord2);
    if (load && !group->AsResource().SyncLoad()) {
        // The group is not in the table yet, so the unique pointer simply destroys it.
        return nullptr;
    }
    group->SetRefCount(1);
    groups.emplace(hash, group.get());
    return group.release();
}

common::AsyncData* TextureGroupMgr::CreateRes(const char* path) {
    TextureGroup* group = CreateTextureGroup(path, false, -1, 0, 0);
    // The caller's reference is given back through the resource, whose Release forwards to the
    // group.
    return group != nullptr ? &group->AsResource() : nullptr;
}

ITexture* TextureGroupMgr::CreateClipTexture(const char* name, int32_t levels) {
    const std::string text = name != nullptr ? name : "";
    // "ui\main.xml|ok" asks for the clip "ok" of "ui\main.xml". A null name becomes empty text,
    // has no bar and gives null.
    const size_t bar = text.rfind('|');
    if (bar == std::string::npos) {
        return nullptr;
    }
    TextureGroup* group = CreateTextureGroup(text.substr(0, bar).c_str(), true, levels, 0, 0);
    if (group == nullptr) {
        return nullptr;
    }
    ITexture* clip = group->GetClip(text.substr(bar + 1).c_str());
    if (clip != nullptr) {
        // Must come before the group's release below, which could otherwise delete the group and
        // the clip with it.
        clip->AddRef();
    }
    // The clip holds the group now, when there is one.
    group->Release();
    return clip;
}

void TextureGroupMgr::ReleaseGroup(TextureGroup* group) {
    {
        std::lock_guard<std::recursive_mutex> guard(lock);
        // Between the count reaching zero and this lock, CreateTextureGroup may have handed the
        // group out again; a count of one or more means it stays.
        if (group->GetRefCount() >= 1) {
            return;
        }
        const auto [first, last] = groups.equal_range(group->GetNameHash());
        for (auto entry = first; entry != last; ++entry) {
            // Several groups can share a hash, so the entry is matched by pointer.
            if (entry->second == group) {
                groups.erase(entry);
                break;
            }
        }
    }
    // Done after the lock is dropped, so the textures are released without holding up other
    // threads.
    delete group;
}

size_t TextureGroupMgr::GetGroupCount() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    return groups.size();
}

}  // namespace zubo::render
