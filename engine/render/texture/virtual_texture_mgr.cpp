/*
 * Creates virtual textures and decides, pass by pass, which of them get their full texture or
 * another quality level. Thumbnails are shared by path hash and compete for a byte budget by the
 * weight gathered since the last pass; level-of-detail textures register themselves and are
 * re-evaluated on request. Two locks split the state: lock covers the thumbnail containers,
 * levelLock the category offsets and the list of registered textures. Objects come back through
 * Release at their last reference, and a thumbnail whose load still runs is kept until a later
 * UpdateThumbnails finds it finished.
 */
#include "engine/render/texture/virtual_texture_mgr.h"

#include <algorithm>

#include "engine/game/i_res_file_system.h"
#include "engine/render/i_texture.h"
#include "engine/render/texture/texture_mgr.h"
#include "engine/render/texture/texture_names.h"
#include "engine/render/texture/virtual_texture.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::render {
namespace {

// A thumbnail whose weight is at or below this counts as unused in the pass, even when the budget
// has room.
constexpr double kLeastWeight = 0.001;

// An empty end matches nothing, whereas a bare compare would accept every text.
bool EndsWith(const std::string& text, const std::string& end) {
    return !end.empty() && text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

VirtualTextureMgr& VirtualTextureMgr::Instance() {
    static VirtualTextureMgr manager(TextureMgr::Instance());
    return manager;
}

VirtualTextureMgr::VirtualTextureMgr(TextureMgr& textures) : textures(textures) {}

// thumbnailsByName and thumbnails hold the same objects, so one is used for the report and only
// the other for deleting.
VirtualTextureMgr::~VirtualTextureMgr() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    for (const auto& [hash, thumbnail] : thumbnailsByName) {
        common::LogError("Virtual texture leak: %s", thumbnail->GetPath().c_str());
    }
    for (ThumbnailVirtualTexture* thumbnail : thumbnails) {
        delete thumbnail;
    }
    for (ThumbnailVirtualTexture* thumbnail : releasedWhileLoading) {
        delete thumbnail;
    }
}

void VirtualTextureMgr::SetTextureTimeToLive(uint32_t passes) {
    timeToLive = static_cast<int8_t>(std::min<uint32_t>(passes, 127));
}

void VirtualTextureMgr::SetCategoryLevelOffset(uint32_t category, int32_t offset) {
    std::lock_guard<std::mutex> guard(levelLock);
    categoryOffsets[category] = offset;
}

uint32_t VirtualTextureMgr::LevelFor(uint32_t category, int32_t quality) {
    int64_t offset = 0;
    {
        std::lock_guard<std::mutex> guard(levelLock);
        if (auto found = categoryOffsets.find(category); found != categoryOffsets.end()) {
            offset = found->second;
        }
    }
    // Summed in 64 bits so that large settings cannot overflow before the clamp. Base 1, offset 1
    // and quality 2 give 4, held to 3; a sum of -2 becomes 0.
    const int64_t level = int64_t{baseQuality} + offset + quality;
    return static_cast<uint32_t>(std::clamp<int64_t>(level, 0, kMaxLevel));
}

// Each strategy that yields nothing falls through to the next. The last one always returns an
// object, so callers get a wrapper even if the file gave no texture.
IVirtualTexture* VirtualTextureMgr::CreateVirtualTexture(const char* path, bool atlas, bool thumbnail,
                                                         bool levelOfDetail) {
    if (atlas && path != nullptr) {
        if (IVirtualTexture* made = CreatePacked(path); made != nullptr) {
            return made;
        }
    }
    if (thumbnail && useTextureBudget) {
        if (IVirtualTexture* made = CreateThumbnail(path); made != nullptr) {
            return made;
        }
    }
    if (levelOfDetail && textureLod) {
        auto* made = new LODVirtualTexture(*this, path, 0);
        if (made->LoadFirst()) {
            return made;
        }
        // Drops the creator's reference, which deletes the object and takes it off the level list.
        made->Release();
    }
    return new DirectVirtualTexture(*this, textures.CreateTexture(path, kFullLevels, 0, 0, nullptr),
                                    {0.0f, 0.0f, 1.0f, 1.0f});
}

IVirtualTexture* VirtualTextureMgr::CreateVirtualTexture(ITexture* texture) {
    if (texture != nullptr) {
        // The wrapper releases a reference when it dies, so it takes its own here and the caller
        // keeps the one it had.
        texture->AddRef();
    }
    return new DirectVirtualTexture(*this, texture, {0.0f, 0.0f, 1.0f, 1.0f});
}

IVirtualTexture* VirtualTextureMgr::CreatePacked(const char* path) {
    const AtlasSubTexture* packed = textures.FindAtlasSubTextureByPath(path);
    if (packed == nullptr) {
        return nullptr;
    }
    // A packed sprite file plays itself over the packed rectangle.
    ITexture* texture = TextureKindFromName(path) == kTextureTypeSprite
                            ? textures.CreateTexture(path, kFullLevels, 0, 0, nullptr)
                            : textures.GetAtlasTexture(static_cast<uint32_t>(packed->atlas));
    if (texture == nullptr) {
        return nullptr;
    }
    return new DirectVirtualTexture(*this, texture, {packed->x, packed->y, packed->w, packed->h});
}

// Only plain textures whose resolved name ends in the current suffix or .astc qualify; for others
// null sends the caller on to the next strategy.
IVirtualTexture* VirtualTextureMgr::CreateThumbnail(const char* path) {
    if (path == nullptr || TextureKindFromName(path) != kTextureTypeNormal) {
        return nullptr;
    }
    std::string resolved;
    textures.ResolvePath(path, resolved);
    if (!EndsWith(resolved, textures.GetTextureSuffix()) && !EndsWith(resolved, ".astc")) {
        return nullptr;
    }
    std::string normalized = path;
    if (textures.GetFiles() != nullptr) {
        textures.GetFiles()->NormalizePath(normalized, path);
    }
    const uint32_t hash = common::HashString(normalized.c_str());
    // Held from the lookup to the insertion, so two threads asking for the same path cannot both
    // create an entry.
    std::lock_guard<std::recursive_mutex> guard(lock);
    if (auto found = thumbnailsByName.find(hash); found != thumbnailsByName.end()) {
        found->second->AddRef();
        return found->second;
    }
    auto* made = new ThumbnailVirtualTexture(
        *this, normalized, textures.CreateTexture(normalized.c_str(), kThumbnailLevels, 0, 0, nullptr));
    thumbnailsByName.emplace(hash, made);
    thumbnails.push_back(made);
    return made;
}

void VirtualTextureMgr::UpdateThumbnails() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Heaviest first, so the most used thumbnails claim the budget before the others; equal
    // weights keep their order from the last pass.
    std::stable_sort(thumbnails.begin(), thumbnails.end(), [](ThumbnailVirtualTexture* a, ThumbnailVirtualTexture* b) {
        return a->GetWeight() > b->GetWeight();
    });
    uint64_t remaining = budget;
    uint32_t loads = 0;
    for (ThumbnailVirtualTexture* thumbnail : thumbnails) {
        const uint64_t cost = thumbnail->GetCost();
        // With a budget of 100 and costs of 60, 50 and 30 in weight order, the first leaves 40,
        // the second does not fit and is downgraded, and the third still fits and leaves 10.
        if (cost > remaining || thumbnail->GetWeight() <= kLeastWeight) {
            thumbnail->Downgrade();
        } else {
            // Once the pass has used up its loads, Upgrade still renews the time to live and
            // notices finished loads. The cost is charged either way, which reserves room for a
            // later load.
            if (thumbnail->Upgrade(loads < loadsPerPass, timeToLive)) {
                ++loads;
            }
            remaining -= cost;
        }
        thumbnail->ClearWeight();
    }
    // Walks backwards so that erasing an entry does not shift those still to be visited.
    for (size_t i = releasedWhileLoading.size(); i-- > 0;) {
        if (releasedWhileLoading[i]->IsFullLoaded()) {
            delete releasedWhileLoading[i];
            releasedWhileLoading.erase(releasedWhileLoading.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void VirtualTextureMgr::UpdateLevels() {
    std::vector<LODVirtualTexture*> registered;
    {
        // The list is copied because SetQuality calls LevelFor, which takes levelLock again; that
        // mutex is not recursive, so holding it across the loop would deadlock.
        std::lock_guard<std::mutex> guard(levelLock);
        registered = levelTextures;
    }
    for (LODVirtualTexture* texture : registered) {
        // Setting the unchanged quality recomputes the level, which picks up a new base quality or
        // category offset.
        texture->SetQuality(texture->GetQuality());
    }
}

void VirtualTextureMgr::Register(LODVirtualTexture* texture) {
    std::lock_guard<std::mutex> guard(levelLock);
    levelTextures.push_back(texture);
}

void VirtualTextureMgr::Unregister(LODVirtualTexture* texture) {
    std::lock_guard<std::mutex> guard(levelLock);
    levelTextures.erase(std::remove(levelTextures.begin(), levelTextures.end(), texture), levelTextures.end());
}

void VirtualTextureMgr::Release(VirtualTexture* texture) {
    auto* thumbnail = dynamic_cast<ThumbnailVirtualTexture*>(texture);
    if (thumbnail == nullptr) {
        delete texture;
        return;
    }
    std::lock_guard<std::recursive_mutex> guard(lock);
    // Between the count reaching zero and this lock, CreateThumbnail may have found the entry and
    // added a reference; the thumbnail is then in use again and stays.
    if (thumbnail->GetRefCount() > 0) {
        return;
    }
    // The entry is searched by pointer, since the thumbnail does not keep its hash.
    for (auto entry = thumbnailsByName.begin(); entry != thumbnailsByName.end(); ++entry) {
        if (entry->second == thumbnail) {
            thumbnailsByName.erase(entry);
            break;
        }
    }
    thumbnails.erase(std::remove(thumbnails.begin(), thumbnails.end(), thumbnail), thumbnails.end());
    // The loader still has to write the completion byte inside the object, so deletion waits for
    // UpdateThumbnails.
    if (thumbnail->GetState() == ThumbnailVirtualTexture::kFullLoading && !thumbnail->IsFullLoaded()) {
        releasedWhileLoading.push_back(thumbnail);
    } else {
        delete thumbnail;
    }
}

size_t VirtualTextureMgr::GetThumbnailCount() {
    std::lock_guard<std::recursive_mutex> guard(lock);
    return thumbnails.size();
}

}  // namespace zubo::render
