#pragma once

#include <cstdint>
#include <vector>

namespace zubo::utils {
struct MemoryUsageEntry;
}

namespace zubo::world {

// A scene of the world, as other modules reach it.
class IScene {
public:
    virtual void StopSounds() = 0;

protected:
    ~IScene() = default;
};

// The world's texture sampler settings: the filter and anisotropy of models and terrain, the
// mip-map level-of-detail bias of models.
class ITextureSamplerSettings {
public:
    virtual void SetSamplerFilter(uint32_t filter, uint32_t maxAnisotropy) = 0;
    virtual void SetMipmapLodBias(float bias) = 0;

protected:
    ~ITextureSamplerSettings() = default;
};

// The world module ("IWorld_1.51") as the game object and the frame loop drive it.
class IWorld {
public:
    virtual ~IWorld() = default;
    // False makes the game fail start-up.
    virtual bool Init(int32_t logicFrameRate) = 0;
    virtual void SetFrameInterval(float millisecondsPerFrame) = 0;
    // Once per logic frame when the fixed logic rate is off.
    virtual void FrameUpdate(float deltaMs) = 0;
    virtual void Update(float deltaMs) = 0;
    virtual void Draw(float deltaMs) = 0;
    // Appends the world's memory report.
    virtual void GetMemoryInfo(std::vector<utils::MemoryUsageEntry>& entries) = 0;
    // The scene being played; null when none is.
    virtual IScene* GetCurrentScene() = 0;
    virtual ITextureSamplerSettings* GetTextureSamplerSettings() = 0;
};

}  // namespace zubo::world
