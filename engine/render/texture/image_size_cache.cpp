/*
 * Remembers image sizes in a hash map whose entries are also chained in a list from newest to
 * oldest. The map finds an entry, the list tells which one to evict, and both must change together
 * under the lock. Entries come from a block pool and go back to it on eviction or Clear.
 */
#include "engine/render/texture/image_size_cache.h"

#include "engine/utils/block_pool.h"

namespace zubo::render {

ImageSizeCache& ImageSizeCache::Instance() {
    static ImageSizeCache cache;
    return cache;
}

ImageSizeCache::ImageSizeCache() { BlockPool<Entry, 100>::Instance(); }

ImageSizeCache::~ImageSizeCache() { Clear(); }

// The entry must be in the list and the lock held. A missing neighbour means the list end moves
// instead: taking C out of A, B, C (newest first) clears B's older link and makes B the oldest.
void ImageSizeCache::Unlink(Entry* entry) {
    (entry->newer != nullptr ? entry->newer->older : newest) = entry->older;
    (entry->older != nullptr ? entry->older->newer : oldest) = entry->newer;
    entry->newer = nullptr;
    entry->older = nullptr;
}

// In an empty list the entry becomes the oldest as well.
void ImageSizeCache::PushNewest(Entry* entry) {
    entry->older = newest;
    entry->newer = nullptr;
    (newest != nullptr ? newest->newer : oldest) = entry;
    newest = entry;
}

void ImageSizeCache::Free(Entry* entry) { BlockPool<Entry, 100>::Instance().Delete(entry); }

bool ImageSizeCache::Find(uint32_t nameHash, uint32_t* width, uint32_t* height) {
    std::lock_guard<std::mutex> guard(lock);
    const auto found = entries.find(nameHash);
    if (found == entries.end()) {
        return false;
    }
    Unlink(found->second);
    PushNewest(found->second);
    *width = found->second->width;
    *height = found->second->height;
    return true;
}

void ImageSizeCache::Insert(uint32_t nameHash, uint32_t width, uint32_t height) {
    std::lock_guard<std::mutex> guard(lock);
    if (const auto found = entries.find(nameHash); found != entries.end()) {
        found->second->width = width;
        found->second->height = height;
        Unlink(found->second);
        PushNewest(found->second);
        return;
    }
    Entry* entry = BlockPool<Entry, 100>::Instance().New(Entry{nameHash, width, height, nullptr, nullptr});
    // Without a pool entry the size is just not remembered.
    if (entry == nullptr) {
        return;
    }
    entries.emplace(nameHash, entry);
    PushNewest(entry);
    // The new entry is already the newest, so the eviction takes another one.
    while (entries.size() > kCapacity) {
        Entry* evicted = oldest;
        Unlink(evicted);
        entries.erase(evicted->hash);
        Free(evicted);
    }
}

void ImageSizeCache::Clear() {
    std::lock_guard<std::mutex> guard(lock);
    for (const auto& [hash, entry] : entries) {
        Free(entry);
    }
    entries.clear();
    newest = nullptr;
    oldest = nullptr;
}

size_t ImageSizeCache::GetCount() {
    std::lock_guard<std::mutex> guard(lock);
    return entries.size();
}

}  // namespace zubo::render
