/*
 * Keeps one process-wide pointer to the texture manager in use, not owned here; the release store
 * and acquire load let other threads see an installed manager fully built.
 */
#include "engine/material/param_texture_source.h"

#include <atomic>

#include "engine/render/texture/virtual_texture_mgr.h"

namespace zubo::render {
namespace {

std::atomic<VirtualTextureMgr*> installed{nullptr};

}  // namespace

VirtualTextureMgr& GetParamTextureSource() {
    VirtualTextureMgr* manager = installed.load(std::memory_order_acquire);
    return manager != nullptr ? *manager : VirtualTextureMgr::Instance();
}

void SetParamTextureSource(VirtualTextureMgr* manager) { installed.store(manager, std::memory_order_release); }

}  // namespace zubo::render
