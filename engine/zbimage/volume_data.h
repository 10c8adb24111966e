#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/zbimage/pixel_format.h"

namespace zubo::image {

class SurfaceData;
class VolumeData;

// Destroys the volume and gives it back to its pool.
struct VolumeDataDeleter {
    void operator()(VolumeData* volume) const;
};

// A three-dimensional image: one byte block cut into depth slices, each offered as a window onto the block. The
// windows are made when asked for, so a deep volume of small slices costs no more than its bytes.
class VolumeData {
public:
    // Nothing is copied. Compressed formats with two-dimensional blocks and every uncompressed format are
    // sliceable; three-dimensional ASTC blocks span several slices and are not. Empty when the pool cannot grow
    // or the size does not fit in 32 bits.
    static std::shared_ptr<VolumeData> Create(std::shared_ptr<uint8_t> buffer, unsigned offset,
                                              const PixelFormat& format, unsigned width, unsigned height,
                                              unsigned depth, unsigned alignShift);
    // Copies equal slices (same width, height and format) into one new volume with rows padded to 4 bytes.
    static std::shared_ptr<VolumeData> Stack(const std::vector<std::shared_ptr<SurfaceData>>& slices);
    // The same from count slices made one at a time by make (unsigned index) -> std::shared_ptr<SurfaceData>, each
    // dropped once copied, so that a deep stack costs its new bytes and one slice.
    template <typename Make>
    static std::shared_ptr<VolumeData> StackEach(unsigned count, Make make) {
        std::shared_ptr<VolumeData> stacked;
        for (unsigned i = 0; i < count; ++i) {
            const std::shared_ptr<SurfaceData> slice = make(i);
            if (slice == nullptr) {
                return nullptr;
            }
            if (i == 0) {
                stacked = NewStacked(*slice, count);
            }
            if (stacked == nullptr || !stacked->CopyIntoSlice(i, *slice)) {
                return nullptr;
            }
        }
        return stacked;
    }
    // The same from count images that lie stride bytes apart from first, each with rows aligned by
    // sourceAlignShift; every one of them must be readable.
    static std::shared_ptr<VolumeData> Gather(const uint8_t* first, uint64_t stride, const PixelFormat& format,
                                              unsigned width, unsigned height, unsigned count,
                                              unsigned sourceAlignShift);

    // A new window onto slice i with the volume's current label; empty when i is not below the number of slices.
    std::shared_ptr<SurfaceData> GetSlice(unsigned i) const;
    // The relabelling rule of SurfaceData.
    bool SetPixelFormat(const PixelFormat& format);

    const std::shared_ptr<uint8_t>& GetBuffer() const { return buffer; }
    uint32_t GetOffset() const { return offset; }
    uint32_t GetSize() const { return size; }
    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    uint32_t GetDepth() const { return depth; }
    uint32_t GetRowPitch() const { return rowPitch; }
    uint32_t GetSlicePitch() const { return slicePitch; }
    bool IsSliceable() const { return sliceable; }
    PixelFormat GetPixelFormat() const { return pixelFormat; }
    uint8_t* GetData() const { return buffer.get() + offset; }
    unsigned GetSliceCount() const { return sliceable ? depth : 0; }

private:
    template <typename T>
    friend class ObjectPool;
    static constexpr unsigned kStackAlignShift = 2;

    VolumeData() = default;
    // A new block of depth slices with rows padded to 4 bytes, its bytes not yet filled.
    static std::shared_ptr<VolumeData> NewStacked(const PixelFormat& format, unsigned width, unsigned height,
                                                  unsigned depth);
    // The same shaped after its first slice.
    static std::shared_ptr<VolumeData> NewStacked(const SurfaceData& first, unsigned depth);
    // One image into slice i: whole when the pitches agree, else row by row.
    void CopyIntoSlice(unsigned i, const uint8_t* source, uint32_t sourcePitch, uint32_t sourceSize);
    // False (nothing copied) when the slice differs from this volume in size or format.
    bool CopyIntoSlice(unsigned i, const SurfaceData& slice);
    bool Fill(std::shared_ptr<uint8_t> buffer, unsigned offset, const PixelFormat& format, unsigned width,
              unsigned height, unsigned depth, unsigned alignShift);

    std::shared_ptr<uint8_t> buffer;
    uint32_t offset = 0;
    uint32_t size = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 0;
    uint32_t rowPitch = 0;
    uint32_t slicePitch = 0;
    uint32_t alignShift = 0;
    bool sliceable = false;
    PixelFormat pixelFormat;
};

}  // namespace zubo::image
