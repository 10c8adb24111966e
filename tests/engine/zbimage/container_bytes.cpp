/*
 * Builds byte vectors for container files and turns decoded surfaces into plain byte vectors that
 * tests can compare. The Put functions write at a fixed offset and lengthen the vector when it is
 * too short, so header fields can be set in whatever order suits the test. On the reading side,
 * TopDownRGBA brings a surface to one layout and LargestDifference reduces a comparison to one
 * number.
 */
#include "container_bytes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/zbimage/pixel_format.h"
#include "engine/zbimage/surface_conversion.h"
#include "engine/zbimage/surface_data.h"
#include "test_images.h"

namespace zubo::image::testing {

namespace {

// Lengthens but never shortens; the new bytes are zero. Writing two bytes at offset 4 of an empty
// vector leaves four zero bytes in front.
void Grow(std::vector<uint8_t>* bytes, size_t size) {
    if (bytes->size() < size) {
        bytes->resize(size);
    }
}

}  // namespace

void PutU16(std::vector<uint8_t>* bytes, size_t offset, uint16_t value) {
    Grow(bytes, offset + 2);
    (*bytes)[offset] = static_cast<uint8_t>(value);
    (*bytes)[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::vector<uint8_t>* bytes, size_t offset, uint32_t value) {
    Grow(bytes, offset + 4);
    for (unsigned i = 0; i < 4; ++i) {
        (*bytes)[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// Writes the characters without a terminating zero.
void PutText(std::vector<uint8_t>* bytes, size_t offset, const std::string& text) {
    Grow(bytes, offset + text.size());
    std::memcpy(bytes->data() + offset, text.data(), text.size());
}

void Append(std::vector<uint8_t>* bytes, const std::vector<uint8_t>& more) {
    bytes->insert(bytes->end(), more.begin(), more.end());
}

std::shared_ptr<uint8_t> SharedCopy(const std::vector<uint8_t>& bytes) {
    // The array deleter is needed because the memory comes from new[]. At least one byte is
    // allocated, so an empty input also gives a non-null pointer.
    std::shared_ptr<uint8_t> copy(new uint8_t[std::max<size_t>(bytes.size(), 1)], std::default_delete<uint8_t[]>());
    if (!bytes.empty()) {
        std::memcpy(copy.get(), bytes.data(), bytes.size());
    }
    return copy;
}

std::vector<uint8_t> RawBytes(const SurfaceData& data) {
    return std::vector<uint8_t>(data.GetData(), data.GetData() + data.GetSize());
}

std::vector<uint8_t> TopDownRGBA(const SurfaceData& data, bool bottomUp) {
    // Declared out here so that the converted surface lives as long as rgba points to it.
    std::shared_ptr<SurfaceData> converted;
    const SurfaceData* rgba = &data;
    if (data.GetPixelFormat() != PixelFormat::A8B8G8R8) {
        converted = ConvertSurfaceData(data, PixelFormat::A8B8G8R8);
        if (converted == nullptr) {
            return {};
        }
        rgba = converted.get();
    }
    std::vector<uint8_t> rows = PackedRows(*rgba, 4);
    if (bottomUp) {
        const size_t rowBytes = size_t{rgba->GetWidth()} * 4;
        std::vector<uint8_t> flipped;
        // Tests y before lowering it, so an unsigned y can reach row 0 without wrapping: for
        // height 3 the rows are 2, 1, 0.
        for (size_t y = rgba->GetHeight(); y-- > 0;) {
            flipped.insert(flipped.end(), rows.begin() + y * rowBytes, rows.begin() + (y + 1) * rowBytes);
        }
        rows = std::move(flipped);
    }
    return rows;
}

int LargestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) {
        // Two bytes differ by 255 at most, so 256 cannot be mistaken for a real difference.
        return 256;
    }
    int largest = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        largest = std::max(largest, std::abs(int{a[i]} - int{b[i]}));
    }
    return largest;
}

}  // namespace zubo::image::testing
