#pragma once

#include <cstdint>
#include <memory>

#include "engine/zbimage/pixel_format.h"

namespace zubo::image {

class Mipmap;
class Surface;
class SurfaceData;
class VolumeData;
enum TextureType : uint32_t;

// Cuts level images out of a file held whole in one shared buffer, one after another from a starting offset.
// Nothing is copied: every level is a window that keeps the buffer alive. A level is made only when its size is
// known (not 0) and it ends inside the buffer; the offset then moves past it.
class LevelCutter {
public:
    LevelCutter(std::shared_ptr<uint8_t> buffer, uint32_t size, uint64_t offset);

    std::shared_ptr<SurfaceData> CutSurfaceData(const PixelFormat& format, unsigned width, unsigned height,
                                                unsigned alignShift);
    // The same window wrapped in a surface.
    std::shared_ptr<Surface> CutSurface(const PixelFormat& format, unsigned width, unsigned height,
                                        unsigned alignShift);
    std::shared_ptr<VolumeData> CutVolumeData(const PixelFormat& format, unsigned width, unsigned height,
                                              unsigned depth, unsigned alignShift);
    // One mip level of a container that stores level after level (KTX, PVR): a surface, a volume, the six faces in
    // turn (each followed by its padding to 4 bytes when padFaces) or layerCount layers. Empty when the data falls
    // short, and for a cube array, which is not cut.
    std::shared_ptr<Mipmap> CutLevel(TextureType type, const PixelFormat& format, unsigned width, unsigned height,
                                     unsigned depth, unsigned layerCount, unsigned alignShift, bool padFaces);
    // False when that would pass the end of the buffer.
    bool Skip(uint64_t count);

    uint64_t GetOffset() const { return offset; }
    uint32_t GetBufferSize() const { return size; }
    // Where the last refused level would have ended, saturated to 32 bits for reports.
    uint32_t GetRefusedEnd() const { return refusedEnd; }

private:
    // Checks a level of that size at the offset; on success the level's offset is stored and the cutter moves on.
    bool Take(uint64_t length, uint32_t* start);

    std::shared_ptr<uint8_t> buffer;
    uint32_t size;
    uint64_t offset;
    uint32_t refusedEnd = 0;
};

}  // namespace zubo::image
