#include "engine/world/model_objects/skinned_clip_cache.h"

#include "engine/utils/log_front.h"

namespace zubo::world {

size_t SkinnedClipCache::ClipHash::operator()(uint16_t clip) const {
    uint32_t hash = 2166136261u;
    for (uint32_t byte : {clip & 0xFFu, static_cast<uint32_t>(clip >> 8)}) {
        hash = (hash ^ byte) * 16777619u;
    }
    return hash;
}

void SkinnedClipCache::CacheAnimation(uint16_t clip, bool updatedByStep, const char* fileName) {
    if (!updatedByStep) {
        common::LogError("To cache animation, animation of model %s must be updated by step.",
                         fileName != nullptr ? fileName : "");
        return;
    }
    entries[clip] = Entry{};
}

void SkinnedClipCache::MarkFrameCached(uint16_t clip, uint16_t frame) {
    auto found = entries.find(clip);
    if (found == entries.end()) {
        return;
    }
    Entry& entry = found->second;
    if (frame >= entry.frames.size()) {
        entry.frames.resize(size_t{frame} + 1, false);
    }
    if (!entry.frames[frame]) {
        entry.frames[frame] = true;
        ++entry.count;
    }
}

uint16_t SkinnedClipCache::GetCachedCount(uint16_t clip) const {
    const auto found = entries.find(clip);
    return found != entries.end() ? found->second.count : 0;
}

bool SkinnedClipCache::IsClipCached(uint16_t clip, uint16_t frameCount) const {
    const auto found = entries.find(clip);
    if (found == entries.end() || found->second.count == 0) {
        return false;
    }
    const Entry& entry = found->second;
    if (entry.count == frameCount) {
        return true;
    }
    if (frameCount == 0 || entry.count != static_cast<uint16_t>(frameCount - 1)) {
        return false;
    }
    return !entry.Has(0) || !entry.Has(size_t{frameCount} - 1);
}

}  // namespace zubo::world
