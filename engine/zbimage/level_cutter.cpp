/*
 * Turns a file's bytes into level images by handing out windows into one shared buffer. Each cut
 * works out its byte length with the size helpers, lets Take check it against the bytes left and
 * move the offset, then builds the window at the start that Take stored. CutLevel picks the cuts
 * that a texture type needs. The offset is the only link between cuts, so levels must be asked for
 * in the order they are stored.
 */
#include "engine/zbimage/level_cutter.h"

#include <algorithm>
#include <utility>

#include "engine/zbimage/cube.h"
#include "engine/zbimage/image.h"
#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/surface.h"
#include "engine/zbimage/surface_array.h"
#include "engine/zbimage/surface_data_shared_memory.h"
#include "engine/zbimage/volume.h"
#include "engine/zbimage/volume_data.h"

namespace zubo::image {

LevelCutter::LevelCutter(std::shared_ptr<uint8_t> data, uint32_t byteCount, uint64_t start)
    : buffer(std::move(data)), size(byteCount), offset(start) {}

// The offset is tested before the subtraction, so size - offset cannot wrap, and no sum is formed
// that could overflow. With size 100 and offset 90, a length of 10 passes and moves the offset to
// 100, while 11 is refused. An accepted offset fits in 32 bits because it is at most size.
bool LevelCutter::Take(uint64_t length, uint32_t* start) {
    // A size of 0 stands for a format without one or a size past 32 bits.
    if (length == 0 || offset > size || length > size - offset) {
        // A length of 0 counts as UINT32_MAX here, so the reported end saturates instead of
        // equalling the offset. The offset itself stays put.
        refusedEnd =
            static_cast<uint32_t>(std::min<uint64_t>(offset + (length == 0 ? UINT32_MAX : length), UINT32_MAX));
        return false;
    }
    *start = static_cast<uint32_t>(offset);
    offset += length;
    return true;
}

std::shared_ptr<SurfaceData> LevelCutter::CutSurfaceData(const PixelFormat& format, unsigned width, unsigned height,
                                                         unsigned alignShift) {
    // The window's own arithmetic: compressed images are whole blocks without row padding.
    const unsigned length = GetImageDataSize(format, width, height, IsCompressedPixelFormat(format) ? 0 : alignShift);
    uint32_t start = 0;
    if (!Take(length, &start)) {
        return nullptr;
    }
    return SurfaceDataSharedMemory::Create(buffer, start, format, width, height, alignShift);
}

std::shared_ptr<Surface> LevelCutter::CutSurface(const PixelFormat& format, unsigned width, unsigned height,
                                                 unsigned alignShift) {
    std::shared_ptr<SurfaceData> data = CutSurfaceData(format, width, height, alignShift);
    return data != nullptr ? std::make_shared<Surface>(std::move(data)) : nullptr;
}

std::shared_ptr<VolumeData> LevelCutter::CutVolumeData(const PixelFormat& format, unsigned width, unsigned height,
                                                       unsigned depth, unsigned alignShift) {
    // Checked before the volume makes its slices, so a depth from a file cannot make more slices than bytes.
    const unsigned length =
        GetVolumeDataSize(format, width, height, depth, IsCompressedPixelFormat(format) ? 0 : alignShift);
    // Take moves the offset before the volume exists, so the old value is kept to give the bytes
    // back if the volume is rejected.
    const uint64_t before = offset;
    uint32_t start = 0;
    if (!Take(length, &start)) {
        return nullptr;
    }
    std::shared_ptr<VolumeData> volume = VolumeData::Create(buffer, start, format, width, height, depth, alignShift);
    // A volume that spans another number of bytes than was taken would put the next level at the
    // wrong start.
    if (volume == nullptr || volume->GetSize() != length) {
        offset = before;
        return nullptr;
    }
    return volume;
}

std::shared_ptr<Mipmap> LevelCutter::CutLevel(TextureType type, const PixelFormat& format, unsigned width,
                                              unsigned height, unsigned depth, unsigned layerCount, unsigned alignShift,
                                              bool padFaces) {
    switch (type) {
        case TEX_2D:
            return CutSurface(format, width, height, alignShift);
        case TEX_VOLUME: {
            std::shared_ptr<VolumeData> level = CutVolumeData(format, width, height, depth, alignShift);
            return level != nullptr ? std::make_shared<Volume>(std::move(level)) : nullptr;
        }
        case TEX_CUBE: {
            Cube::Faces faces;
            for (std::shared_ptr<Surface>& face : faces) {
                face = CutSurface(format, width, height, alignShift);
                // The outer % 4 turns a padding of 4 into 0: a face of 10 bytes skips 2, one of 8
                // skips none. The sixth face needs its padding inside the buffer too.
                if (face == nullptr || (padFaces && !Skip((4 - face->GetData()->GetSize() % 4) % 4))) {
                    return nullptr;
                }
            }
            return Cube::Create(faces);
        }
        case TEX_2D_ARRAY: {
            // The layers are cut like the slices of a volume, with layerCount in the place of the
            // depth.
            std::shared_ptr<VolumeData> layers = CutVolumeData(format, width, height, layerCount, alignShift);
            if (layers == nullptr) {
                return nullptr;
            }
            auto array = std::make_shared<SurfaceArray>(std::move(layers));
            return array->GetSurfaceCount() != 0 ? array : nullptr;
        }
        case TEX_CUBE_ARRAY:
            break;
    }
    return nullptr;
}

// Unlike Take, this accepts a count of 0, even at the very end of the buffer, and leaves
// refusedEnd alone.
bool LevelCutter::Skip(uint64_t count) {
    if (offset > size || count > size - offset) {
        return false;
    }
    offset += count;
    return true;
}

}  // namespace zubo::image
