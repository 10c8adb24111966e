#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zubo::terrain {

class ChunkData;

// Reads a chunk file's blocks into a chunk. Every count is checked against the bytes left before
// anything is allocated or skipped, so a cut or damaged file fails without reading past its end.
class ChunkFileReader {
public:
    ChunkFileReader(ChunkData& chunk, std::span<const uint8_t> bytes) : chunk(chunk), bytes(bytes) {}

    bool Read();

private:
    bool ReadBlock(uint32_t tag);
    bool ReadHeader();
    bool ReadLayers();
    bool ReadLegacyGeometry();
    bool ReadGeometry();
    bool ReadGeometryExtras(uint32_t flags);
    bool ReadWater();
    bool ReadWaterFlow();
    bool ReadPackedVectors(std::span<uint16_t> out);
    bool ReadBlendMaps(bool keep);
    bool TakeBlendScale(int32_t m);
    bool ReadLegacyBlock();
    bool SkipSized();

    bool Left(size_t count) const { return bytes.size() - at >= count; }
    bool ReadBytes(void* out, size_t count);
    template <typename T>
    bool ReadValue(T& out) {
        return ReadBytes(&out, sizeof(T));
    }
    // A u32 length and that many bytes; refused at `limit` bytes or more.
    bool ReadName(std::string& out, size_t limit);

    ChunkData& chunk;
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

}  // namespace zubo::terrain
