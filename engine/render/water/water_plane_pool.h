#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math3d/matrix4.h"

namespace zubo::render {

class IMirrorServices;
class ITexture;
class PlanarMirror;

// One water plane's images: a mirror in the plane for the reflection, and a refraction texture of its
// own drawn through a target with a 16-bit depth surface.
class WaterReflectionEntry {
public:
    static constexpr uint32_t kRefractionSize = 512;
    static constexpr const char* kRefractionName = "water_refraction";

    explicit WaterReflectionEntry(IMirrorServices& services);
    ~WaterReflectionEntry();
    WaterReflectionEntry(const WaterReflectionEntry&) = delete;
    WaterReflectionEntry& operator=(const WaterReflectionEntry&) = delete;

    float height = 0.0f;
    PlanarMirror* GetMirror() const { return mirror; }
    ITexture* GetRefraction() const { return refraction; }
    uint8_t GetTargetId() const { return targetId; }
    // Maps a world position to the refraction texture.
    Matrix textureMatrix;

private:
    IMirrorServices& services;
    PlanarMirror* mirror;
    ITexture* refraction = nullptr;
    // 0 for none.
    uint8_t targetId = 0;
};

// The entries handed out in order each frame; rewinding reuses them, so the pool holds as many as the
// most water planes one frame had.
class WaterPlanePool {
public:
    explicit WaterPlanePool(IMirrorServices& services) : services(services) {}

    // The next entry of this frame, made when every one is in use.
    WaterReflectionEntry* Take();
    // Every entry free again, its mirror emptied for the frame's items.
    void Rewind();
    size_t GetUsed() const { return used; }
    size_t GetSize() const { return entries.size(); }
    void Clear();

private:
    IMirrorServices& services;
    std::vector<std::unique_ptr<WaterReflectionEntry>> entries;
    size_t used = 0;
};

}  // namespace zubo::render
