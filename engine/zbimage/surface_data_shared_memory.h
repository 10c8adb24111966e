#pragma once

#include <memory>

#include "engine/zbimage/surface_data.h"

namespace zubo::image {

class SurfaceDataSharedMemory;

// Runs the destructor (releasing the byte block) and gives the object back to its pool.
struct SurfaceDataSharedMemoryDeleter {
    void operator()(SurfaceDataSharedMemory* data) const;
};

// A window onto a shared byte block: the slices of a volume, the levels of a file read whole.
class SurfaceDataSharedMemory : public SurfaceData {
public:
    // Nothing is copied: the block must hold offset + size bytes. A compressed format has pitch 0 and the size
    // of its blocks; otherwise pitch = GetRowPitch (format, width, alignShift) and size = pitch x height. Empty
    // when the pool cannot grow.
    static std::shared_ptr<SurfaceDataSharedMemory> Create(std::shared_ptr<uint8_t> buffer, unsigned offset,
                                                           const PixelFormat& format, unsigned width, unsigned height,
                                                           unsigned alignShift);

    uint8_t* GetData() override { return buffer.get() + offset; }
    const uint8_t* GetData() const override { return buffer.get() + offset; }
    uint32_t GetSize() const override { return size; }
    PixelFormat GetPixelFormat() const override { return pixelFormat; }
    uint32_t GetPitch() const override { return pitch; }
    uint32_t GetWidth() const override { return width; }
    uint32_t GetHeight() const override { return height; }
    bool SetPixelFormat(const PixelFormat& format) override;

    const std::shared_ptr<uint8_t>& GetBuffer() const { return buffer; }
    uint32_t GetOffset() const { return offset; }

private:
    SurfaceDataSharedMemory(std::shared_ptr<uint8_t> buffer, unsigned offset, const PixelFormat& format, unsigned width,
                            unsigned height, unsigned alignShift);

    std::shared_ptr<uint8_t> buffer;
    uint32_t offset;
    uint32_t size;
    uint32_t width;
    uint32_t height;
    uint32_t pitch;
    PixelFormat pixelFormat;

    template <typename T>
    friend class ObjectPool;
};

}  // namespace zubo::image
