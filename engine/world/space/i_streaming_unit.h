#pragma once

#include <cstddef>
#include <cstdint>

namespace zubo::world {

// A unit that loads part of a scene over time (terrain, landscape).
class ILoadingUnit {
public:
    // 0 to 1; 1 or more counts as done.
    virtual float GetProgress() const = 0;

protected:
    ~ILoadingUnit() = default;
};

// The streaming unit of a large scene: square chunks on a grid around the origin.
class IStreamingUnit : public ILoadingUnit {
public:
    virtual bool HasChunk(int32_t x, int32_t z) const = 0;
    virtual float GetChunkSize() const = 0;
    // The bytes the unit's chunks take.
    virtual size_t GetMemoryEstimate() const { return 0; }
    // 2 while the unit streams by the scene's convex areas.
    virtual int32_t GetState() const { return 0; }
    virtual void SetViewerPosition(float x, float y) {}
    virtual void SetViewRange(int32_t index, float range) {}
    virtual void SetTerrainRange(int32_t index, float range) {}
    virtual void Unload(int32_t fileId) {}

protected:
    ~IStreamingUnit() = default;
};

}  // namespace zubo::world
