#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math3d/key_times.h"
#include "engine/math3d/rect.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::render {

class ITexture;
struct SpriteFrameLine;
class TextureMgr;

// The frames of one sprite file, shared by every sprite texture that plays it: a texture (or none) and a
// normalised rectangle per frame, and the key times of the frames. Its last release hands it to its manager.
class TextureSpriteData {
public:
    TextureSpriteData(TextureMgr& manager, const char* path, uint32_t nameHash);
    // Releases the frame textures.
    ~TextureSpriteData();
    TextureSpriteData(const TextureSpriteData&) = delete;
    TextureSpriteData& operator=(const TextureSpriteData&) = delete;

    // Reads the sprite file; the frames' textures are asked for in the format and, with a size, so large that each
    // frame's rectangle gets that size. False (nothing kept) when the file is missing or refused.
    bool LoadSprite(const char* path, image::PixelFormat format, uint32_t width, uint32_t height);

    void AddRef() { references.fetch_add(1, std::memory_order_relaxed); }
    void Release();
    int32_t GetRefCount() const { return references.load(std::memory_order_acquire); }
    void SetRefCount(int32_t count) { references.store(count, std::memory_order_release); }

    // The frame index at t, not held below the frame count, and the weight of t inside that frame.
    uint32_t FrameIndexAt(float time, float* weight) const;
    // Frame i's texture (null for an empty frame) and rectangle; i must be below the frame count.
    ITexture* GetFrameTexture(uint32_t index) const { return frames[index].texture; }
    const math3d::_Rect<float>& GetFrameRect(uint32_t index) const { return frames[index].rect; }
    uint32_t GetFrameCount() const { return static_cast<uint32_t>(frames.size()); }
    float GetKeyTime(uint32_t index) const { return keyTimes.times[index]; }
    double GetDuration() const { return keyTimes.duration; }
    bool IsSingleTexture() const { return singleTexture; }
    int32_t GetSheetWidth() const { return sheetWidth; }
    int32_t GetSheetHeight() const { return sheetHeight; }
    const std::string& GetName() const { return name; }
    uint32_t GetNameHash() const { return nameHash; }
    uint64_t GetMemSize() const { return memSize; }

private:
    struct Frame {
        ITexture* texture = nullptr;
        math3d::_Rect<float> rect{0.0f, 0.0f, 1.0f, 1.0f};
    };

    // The name the frame image is read under: as given, else beside the sprite file, else its last component
    // beside the sprite file; the given name when none exists.
    std::string FindFrameImage(const std::string& image) const;
    // The pixel size of the image file through the process's image-size cache; false when it cannot be read.
    bool ImageSize(const std::string& image, uint32_t* width, uint32_t* height) const;
    void LoadFrame(uint32_t index, const SpriteFrameLine& line, bool sheetGiven, image::PixelFormat format,
                   uint32_t width, uint32_t height);
    void ReleaseFrames();

    TextureMgr& manager;
    std::atomic<int32_t> references{0};
    std::string name;
    uint32_t nameHash;
    uint64_t memSize = 0;
    uint32_t loadTime = 0;
    std::vector<Frame> frames;
    math3d::KeyTimes keyTimes;
    bool singleTexture = false;
    int32_t sheetWidth = 0;
    int32_t sheetHeight = 0;
};

}  // namespace zubo::render
