/*
 * Passes resource creation on to the process's texture group manager; the flags are ignored, and
 * the group comes back not loaded yet.
 */
#include "engine/render/texture_group/texture_group_res_loader.h"

#include "engine/render/texture_group/texture_group_mgr.h"

namespace zubo::render {

TextureGroupResLoader& TextureGroupResLoader::Instance() {
    static TextureGroupResLoader loader(TextureGroupMgr::Instance());
    return loader;
}

common::AsyncData* TextureGroupResLoader::Create(const char* name, uint32_t) { return groups.CreateRes(name); }

}  // namespace zubo::render
