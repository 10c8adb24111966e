#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace zubo::render {

// The pixel sizes of image files that sprite sheets asked for, by the hash of the file name: at most kCapacity
// entries, the least recently used one leaving first.
class ImageSizeCache {
public:
    static constexpr size_t kCapacity = 50;

    static ImageSizeCache& Instance();

    // Makes its entry pool first, so that the pool outlives it at exit.
    ImageSizeCache();
    ~ImageSizeCache();
    ImageSizeCache(const ImageSizeCache&) = delete;
    ImageSizeCache& operator=(const ImageSizeCache&) = delete;

    // A hit becomes the most recently used entry.
    bool Find(uint32_t nameHash, uint32_t* width, uint32_t* height);
    void Insert(uint32_t nameHash, uint32_t width, uint32_t height);
    void Clear();
    size_t GetCount();

private:
    struct Entry {
        uint32_t hash;
        uint32_t width;
        uint32_t height;
        Entry* newer;
        Entry* older;
    };

    void Unlink(Entry* entry);
    void PushNewest(Entry* entry);
    void Free(Entry* entry);

    std::unordered_map<uint32_t, Entry*> entries;
    Entry* newest = nullptr;
    Entry* oldest = nullptr;
    std::mutex lock;
};

}  // namespace zubo::render
