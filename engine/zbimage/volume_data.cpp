/*
 * Builds three-dimensional images over one shared byte block and cuts them into slice windows.
 * Create takes an object from the pool and has Fill work out the pitches and the total size. Stack
 * and Gather go through NewStacked, which allocates the block and passes it to Create, and then
 * copy their images in one by one. Later offset arithmetic relies on the 32-bit limits that Fill
 * has checked.
 */
#include "engine/zbimage/volume_data.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "engine/zbimage/object_pool.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/surface_data.h"
#include "engine/zbimage/surface_data_shared_memory.h"

namespace zubo::image {

namespace {

ObjectPool<VolumeData>& VolumePool() {
    // Never destroyed, so volumes that outlive static destruction can still be given back.
    static auto* pool = new ObjectPool<VolumeData>;
    return *pool;
}

}  // namespace

void VolumeDataDeleter::operator()(VolumeData* volume) const { VolumePool().Destroy(volume); }

// Sets the fields before it checks them, so after false the object is only partly filled and must
// be dropped, as Create does.
bool VolumeData::Fill(std::shared_ptr<uint8_t> block, unsigned start, const PixelFormat& format, unsigned imageWidth,
                      unsigned imageHeight, unsigned imageDepth, unsigned rowAlignShift) {
    buffer = std::move(block);
    offset = start;
    width = imageWidth;
    height = imageHeight;
    depth = imageDepth;
    alignShift = rowAlignShift;
    pixelFormat = format;
    uint64_t total = 0;
    if (IsCompressedPixelFormat(format)) {
        // Formats indexed below the first three-dimensional one have blocks a single slice deep,
        // so each slice is a complete image of its own.
        sliceable = GetCompressedFormatIndex(format) < kFirst3DCompressedIndex;
        rowPitch = 0;
        if (sliceable) {
            slicePitch = GetImageDataSize(format, width, height, alignShift);
            total = uint64_t{slicePitch} * depth;
        } else {
            slicePitch = 0;
            // Blocks that span several slices leave no per-slice size to multiply, so the volume
            // is measured as a whole.
            total = GetVolumeDataSize(format, width, height, depth, alignShift);
        }
    } else {
        rowPitch = zubo::image::GetRowPitch(format, width, alignShift);
        total = uint64_t{rowPitch} * height;
        // Tested before the depth is multiplied in: both factors then fit in 32 bits, so the
        // 64-bit product cannot wrap, and the slice pitch is narrowed without loss.
        if (total > UINT32_MAX) {
            return false;
        }
        slicePitch = static_cast<uint32_t>(total);
        total *= depth;
        sliceable = true;
    }
    // The last slice must start inside 32 bits, and slices without bytes are no image.
    if (total > UINT32_MAX || uint64_t{offset} + total > UINT32_MAX || (sliceable && depth > 0 && slicePitch == 0)) {
        return false;
    }
    size = static_cast<uint32_t>(total);
    return true;
}

std::shared_ptr<VolumeData> VolumeData::Create(std::shared_ptr<uint8_t> buffer, unsigned offset,
                                               const PixelFormat& format, unsigned width, unsigned height,
                                               unsigned depth, unsigned alignShift) {
    VolumeData* volume = VolumePool().Construct();
    if (volume == nullptr) {
        return nullptr;
    }
    std::shared_ptr<VolumeData> result;
    // If the shared pointer cannot allocate its control block, it calls the deleter before
    // throwing, so the volume still goes back to the pool. A refusal by Fill returns it the same
    // way, when result goes out of scope.
    try {
        result = std::shared_ptr<VolumeData>(volume, VolumeDataDeleter());
        if (!volume->Fill(std::move(buffer), offset, format, width, height, depth, alignShift)) {
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return result;
}

std::shared_ptr<VolumeData> VolumeData::NewStacked(const PixelFormat& format, unsigned width, unsigned height,
                                                   unsigned depth) {
    const uint64_t slicePitch = GetImageDataSize(format, width, height, kStackAlignShift);
    if (slicePitch == 0 || slicePitch * depth > UINT32_MAX) {
        return nullptr;
    }
    // The block comes from new[], so it needs the array deleter; a shared_ptr to a single uint8_t
    // would use plain delete.
    std::shared_ptr<uint8_t> block(new (std::nothrow) uint8_t[slicePitch * depth], std::default_delete<uint8_t[]>());
    if (block == nullptr) {
        return nullptr;
    }
    return Create(std::move(block), 0, format, width, height, depth, kStackAlignShift);
}

void VolumeData::CopyIntoSlice(unsigned i, const uint8_t* source, uint32_t sourcePitch, uint32_t sourceSize) {
    uint8_t* destination = GetData() + size_t{slicePitch} * i;
    // Compressed volumes have row pitch 0 and Gather passes 0 for them, so they are copied whole
    // here. The smaller size keeps the copy inside both the source and the slice.
    if (sourcePitch == rowPitch) {
        std::memcpy(destination, source, std::min(sourceSize, slicePitch));
        return;
    }
    // The shorter pitch keeps each copy within its row on both sides: a source pitch of 9 against
    // a padded pitch of 12 copies 9 bytes a row.
    const uint32_t length = std::min(sourcePitch, rowPitch);
    for (unsigned y = 0; y < height; ++y) {
        std::memcpy(destination + size_t{y} * rowPitch, source + size_t{y} * sourcePitch, length);
    }
}

std::shared_ptr<VolumeData> VolumeData::NewStacked(const SurfaceData& first, unsigned depth) {
    return NewStacked(first.GetPixelFormat(), first.GetWidth(), first.GetHeight(), depth);
}

bool VolumeData::CopyIntoSlice(unsigned i, const SurfaceData& slice) {
    // The bytes are copied without conversion, so shape and format must match exactly.
    if (slice.GetWidth() != width || slice.GetHeight() != height || slice.GetPixelFormat() != pixelFormat) {
        return false;
    }
    CopyIntoSlice(i, slice.GetData(), slice.GetPitch(), slice.GetSize());
    return true;
}

std::shared_ptr<VolumeData> VolumeData::Stack(const std::vector<std::shared_ptr<SurfaceData>>& slices) {
    // The lambda may hold slices by reference because StackEach is done with it before returning.
    // An empty list gives an empty pointer.
    return StackEach(static_cast<unsigned>(slices.size()), [&](unsigned i) { return slices[i]; });
}

std::shared_ptr<VolumeData> VolumeData::Gather(const uint8_t* first, uint64_t stride, const PixelFormat& format,
                                               unsigned width, unsigned height, unsigned count,
                                               unsigned sourceAlignShift) {
    std::shared_ptr<VolumeData> volume = NewStacked(format, width, height, count);
    if (volume == nullptr) {
        return nullptr;
    }
    const bool compressed = IsCompressedPixelFormat(format);
    const uint32_t pitch = compressed ? 0 : zubo::image::GetRowPitch(format, width, sourceAlignShift);
    const uint32_t length = GetImageDataSize(format, width, height, compressed ? 0 : sourceAlignShift);
    for (unsigned i = 0; i < count; ++i) {
        volume->CopyIntoSlice(i, first + stride * i, pitch, length);
    }
    return volume;
}

std::shared_ptr<SurfaceData> VolumeData::GetSlice(unsigned i) const {
    // The count is 0 for a volume that is not sliceable, so this turns away every index there too.
    if (i >= GetSliceCount()) {
        return nullptr;
    }
    return SurfaceDataSharedMemory::Create(buffer, offset + slicePitch * i, pixelFormat, width, height, alignShift);
}

bool VolumeData::SetPixelFormat(const PixelFormat& format) {
    if (!CanRelabelPixelFormat(pixelFormat, format)) {
        return false;
    }
    // Only the label changes; pitches, size and bytes stay as Fill set them.
    pixelFormat = format;
    return true;
}

}  // namespace zubo::image
