/*
 * Implements counted handles that stand in for a texture and can change which real texture they
 * answer with. The last Release hands the object to VirtualTextureMgr, which decides when it is
 * deleted. The level-of-detail and thumbnail kinds start background loads that report through a
 * completion byte; the result is taken up only when a later call reads that byte, and until then
 * callers keep getting the texture held before.
 */
#include "engine/render/texture/virtual_texture.h"

#include "engine/game/i_async_loader.h"
#include "engine/render/i_texture.h"
#include "engine/render/texture/texture_async_data.h"
#include "engine/render/texture/texture_base.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/texture_names.h"
#include "engine/render/texture/virtual_texture_mgr.h"

namespace zubo::render {

VirtualTexture::VirtualTexture(VirtualTextureMgr& manager, ITexture* texture, const math3d::_Rect<float>& rect)
    : manager(manager), rect(rect), texture(texture) {}

VirtualTexture::~VirtualTexture() {
    if (texture != nullptr) {
        texture->Release();
    }
}

void VirtualTexture::Release() {
    // fetch_sub returns the count before the subtraction, so 1 means this call gave up the last
    // reference. The object may be gone when the manager returns.
    if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        manager.Release(this);
    }
}

void VirtualTexture::GetRect(float* x, float* y, float* w, float* h) {
    *x = rect.left;
    *y = rect.top;
    *w = rect.right;
    *h = rect.bottom;
}

uint32_t VirtualTexture::IdOf(ITexture* texture) {
    // dynamic_cast answers null both for a null texture and for one that is not a TextureBase, so
    // both get id 0.
    auto* base = dynamic_cast<TextureBase*>(texture);
    return base != nullptr ? base->GetKey().hash : 0;
}

uint32_t VirtualTexture::GetTextureId() { return IdOf(GetTexture()); }

bool VirtualTexture::HasSeparateAlpha() {
    ITexture* current = GetTexture();
    return current != nullptr && current->HasSeparateAlpha();
}

// The replacement may be the very texture already held: it arrives with its own reference, so
// releasing the old one first still leaves it alive.
void VirtualTexture::SwapTexture(ITexture* replacement) {
    if (texture != nullptr) {
        texture->Release();
    }
    texture = replacement;
}

// plain2D is worked out from the path member, not the parameter, which may be null. This relies on
// path being declared before plain2D.
LODVirtualTexture::LODVirtualTexture(VirtualTextureMgr& manager, const char* path, uint32_t category)
    : VirtualTexture(manager, nullptr, {0.0f, 0.0f, 1.0f, 1.0f}),
      category(category),
      path(path != nullptr ? path : ""),
      plain2D(TextureKindFromName(this->path) == kTextureTypeNormal) {
    manager.Register(this);
}

LODVirtualTexture::~LODVirtualTexture() {
    manager.Unregister(this);
    DropPendingLoad();
}

bool LODVirtualTexture::LoadFirst() {
    const uint32_t first = plain2D ? level : 0;
    ITexture* made = manager.GetTextures().CreateTexture(
        path.c_str(), VirtualTextureMgr::kFullLevels - static_cast<int32_t>(first), 0, 0, nullptr);
    // A lost texture is stored too and freed with the object, but loaded stays false, so later
    // level changes only record the number.
    SwapTexture(made);
    loaded = made != nullptr && made->GetTextureType() != kTextureTypeLost;
    return loaded;
}

// The byte and the texture may be freed only once the loader is done with them, so a running
// request is cancelled first. With nothing pending the call does nothing.
void LODVirtualTexture::DropPendingLoad() {
    game::IAsyncLoader* loader = manager.GetTextures().GetLoader();
    if (pendingDone != nullptr && pendingDone->load(std::memory_order_acquire) == 0 && loader != nullptr) {
        // Takes the request out, or waits while it writes the byte.
        loader->CancelTasksFor(pendingTexture);
    }
    if (pendingTexture != nullptr) {
        pendingTexture->Release();
        pendingTexture = nullptr;
    }
    delete pendingDone;
    pendingDone = nullptr;
}

ITexture* LODVirtualTexture::GetTexture() {
    if (pendingTexture != nullptr && pendingDone != nullptr && pendingDone->load(std::memory_order_acquire) != 0) {
        if (pendingLevel == level) {
            SwapTexture(pendingTexture);
            // The reference now belongs to texture; with this cleared, DropPendingLoad only frees
            // the byte.
            pendingTexture = nullptr;
        }
        DropPendingLoad();
    }
    return texture;
}

void LODVirtualTexture::SetQuality(int32_t value) {
    quality = value;
    const uint32_t wanted = manager.LevelFor(category, value);
    if (wanted != level) {
        SetLevel(wanted);
    }
}

void LODVirtualTexture::SetLevel(uint32_t value) {
    level = value;
    if (!loaded || !plain2D) {
        return;
    }
    DropPendingLoad();
    TextureAsyncData* request = nullptr;
    // Level 2 asks for code -3 - 2 = -5. Without a request there is nothing to wait for and the
    // result replaces the texture at once.
    ITexture* made = manager.GetTextures().CreateTexture(
        path.c_str(), VirtualTextureMgr::kFullLevels - static_cast<int32_t>(value), 0, 2, &request);
    if (request == nullptr) {
        SwapTexture(made);
        return;
    }
    pendingDone = new std::atomic<uint8_t>(0);
    pendingTexture = made;
    pendingLevel = value;
    // The byte must be attached before Start, or the load could finish without setting it.
    request->SetCompletionByte(pendingDone);
    request->Start();
}

ThumbnailVirtualTexture::ThumbnailVirtualTexture(VirtualTextureMgr& manager, const std::string& path,
                                                 ITexture* thumbnail)
    : VirtualTexture(manager, thumbnail, {0.0f, 0.0f, 1.0f, 1.0f}),
      path(path),
      separateAlpha(thumbnail != nullptr && thumbnail->HasSeparateAlpha()) {}

ThumbnailVirtualTexture::~ThumbnailVirtualTexture() {
    if (fullTexture != nullptr) {
        fullTexture->Release();
    }
}

ITexture* ThumbnailVirtualTexture::GetTexture() {
    if (state == kFullShown && fullTexture != nullptr && fullTexture->IsValid()) {
        return fullTexture;
    }
    return texture;
}

uint64_t ThumbnailVirtualTexture::GetCost() {
    auto* thumbnail = dynamic_cast<TextureBase*>(texture);
    return thumbnail != nullptr ? thumbnail->GetMemSize() * 64 : 0;
}

// Called on each budget pass this thumbnail wins. It renews keepAlive even while a load runs, and
// a finished load is only noticed here or in Downgrade.
bool ThumbnailVirtualTexture::Upgrade(bool loadAllowed, int8_t timeToLive) {
    keepAlive = timeToLive;
    if (state == kFullLoading) {
        if (IsFullLoaded()) {
            state = kFullShown;
        }
        return false;
    }
    if (state != kThumbnailOnly || !loadAllowed) {
        return false;
    }
    TextureAsyncData* request = nullptr;
    fullTexture = manager.GetTextures().CreateTexture(path.c_str(), VirtualTextureMgr::kFullLevels, 0, 2, &request);
    if (request != nullptr) {
        state = kFullLoading;
        // The loader writes into this object, so the object has to outlive the load; the manager's
        // Release takes care of that.
        request->SetCompletionByte(&fullLoaded);
        request->Start();
        return true;
    }
    fullLoaded.store(1, std::memory_order_release);
    state = kFullShown;
    return false;
}

// Called on each pass the thumbnail loses. With keepAlive at 2, two passes count it down to 0 and
// the third frees the full texture. A running load is left to finish.
void ThumbnailVirtualTexture::Downgrade() {
    if (state == kFullLoading) {
        if (IsFullLoaded()) {
            state = kFullShown;
        }
        return;
    }
    if (state != kFullShown) {
        return;
    }
    const int8_t before = keepAlive;
    if (before < 1) {
        state = kThumbnailOnly;
        if (fullTexture != nullptr) {
            fullTexture->Release();
            fullTexture = nullptr;
        }
        // The next Upgrade hands out the same byte, which would otherwise already read as
        // finished.
        fullLoaded.store(0, std::memory_order_release);
        return;
    }
    keepAlive = static_cast<int8_t>(before - 1);
}

}  // namespace zubo::render
