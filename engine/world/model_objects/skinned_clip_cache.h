#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace zubo::world {

// Which frames of each clip a skinned model has cached; the poses themselves live in the
// process-wide animation cache. Main thread.
class SkinnedClipCache {
public:
    // A model whose animation is not advanced by steps cannot cache: logged with its file name,
    // nothing changes. Otherwise the clip's entry starts again empty.
    void CacheAnimation(uint16_t clip, bool updatedByStep, const char* fileName);
    bool HasEntry(uint16_t clip) const { return entries.find(clip) != entries.end(); }
    // Ignored for a clip without an entry.
    void MarkFrameCached(uint16_t clip, uint16_t frame);
    uint16_t GetCachedCount(uint16_t clip) const;
    // All n frames cached; with n - 1 cached, true only when the missing one is the first or the
    // last frame.
    bool IsClipCached(uint16_t clip, uint16_t frameCount) const;
    bool Empty() const { return entries.empty(); }
    // Every clip's entry goes: the model caches nothing until it asks again.
    void Clear() { entries.clear(); }

private:
    struct Entry {
        std::vector<bool> frames;
        uint16_t count = 0;
        bool Has(size_t frame) const { return frame < frames.size() && frames[frame]; }
    };
    // FNV-1a over the clip's two bytes.
    struct ClipHash {
        size_t operator()(uint16_t clip) const;
    };

    std::unordered_map<uint16_t, Entry, ClipHash> entries;
};

}  // namespace zubo::world
