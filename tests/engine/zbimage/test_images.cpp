/*
 * Builds surfaces from literal or random bytes and turns results back into plain vectors that
 * tests can compare. MakeSurface and PackedRows are the two ends, and Convert runs a conversion
 * between them.
 */
#include "test_images.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/zbimage/pixel_format_sizes.h"
#include "engine/zbimage/surface_conversion.h"
#include "engine/zbimage/surface_data_shared_memory.h"

namespace zubo::image::testing {

std::shared_ptr<SurfaceData> MakeSurface(const PixelFormat& format, unsigned width, unsigned height,
                                         const std::vector<uint8_t>& bytes, unsigned alignShift) {
    // Never smaller than the window claims, so a short test input cannot make a read run past the block.
    const size_t size = std::max<size_t>(bytes.size(), GetImageDataSize(format, width, height, alignShift)) + 1;
    // The block is zeroed first, so whatever the input does not cover reads as 0. The window made
    // below keeps the block alive after this function returns.
    std::shared_ptr<uint8_t> block(new uint8_t[size](), std::default_delete<uint8_t[]>());
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return SurfaceDataSharedMemory::Create(block, 0, format, width, height, alignShift);
}

std::vector<uint8_t> PackedRows(const SurfaceData& data, unsigned bytesPerPixel) {
    std::vector<uint8_t> rows;
    const size_t length = size_t{data.GetWidth()} * bytesPerPixel;
    for (unsigned y = 0; y < data.GetHeight(); ++y) {
        // Steps by the pitch but copies just the pixels, so row padding never reaches a
        // comparison.
        const uint8_t* row = data.GetData() + size_t{y} * data.GetPitch();
        rows.insert(rows.end(), row, row + length);
    }
    return rows;
}

std::vector<uint8_t> Convert(const PixelFormat& source, unsigned width, unsigned height,
                             const std::vector<uint8_t>& bytes, const PixelFormat& target, unsigned bytesPerPixel) {
    const std::shared_ptr<SurfaceData> input = MakeSurface(source, width, height, bytes);
    const std::shared_ptr<SurfaceData> output = ConvertSurfaceData(*input, target);
    // A refused conversion becomes an empty vector, which a test can compare like a result.
    if (output == nullptr) {
        return {};
    }
    return PackedRows(*output, bytesPerPixel);
}

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
    // The standard fixes the output of mt19937, so a seed gives the same bytes on every platform.
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) {
        b = static_cast<uint8_t>(random());
    }
    return bytes;
}

std::vector<uint8_t> ReadFixture(const std::string& name) {
    std::ifstream file(std::string(ZUBO_ZBIMAGE_FIXTURES) + "/" + name, std::ios::binary);
    // A file that cannot be opened also gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The byte count is independent of the shape, so the surface can hold less than its width and
// height call for.
ShortSurface::ShortSurface(const PixelFormat& format, unsigned width, unsigned height, size_t size)
    : format(format), width(width), height(height), bytes(size) {}

// Registers its own address, so the object must stay where it is until the destructor clears the
// sink.
RecordingSink::RecordingSink() { SetImageLogSink(this); }

RecordingSink::~RecordingSink() { SetImageLogSink(nullptr); }

}  // namespace zubo::image::testing
