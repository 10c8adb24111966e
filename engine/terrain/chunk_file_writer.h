#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zubo::terrain {

class ChunkData;

// Writes a chunk's blocks in the file's order: 0, 4, 9, 1, 3 (with 19), 5, 10, 11, 12, 13, 14, 15, 17,
// 18, 20, 21, the surface scalars 23 to 27, 22, 35, the vectors 32 to 34 and the textures 28 to 31.
class ChunkFileWriter {
public:
    ChunkFileWriter(const ChunkData& chunk, std::vector<uint8_t>& out) : chunk(chunk), out(out) {}

    void Write();

private:
    void WriteHeader();
    void WriteGeometry();
    void WriteLayers();
    void WriteWater();
    void WriteBlendMaps();
    void WriteLightMap();
    void WriteNodeFlagAndLightMapWord();

    void Bytes(const void* data, size_t count);
    template <typename T>
    void Value(const T& value) {
        Bytes(&value, sizeof(T));
    }
    void Name(const std::string& name);

    const ChunkData& chunk;
    std::vector<uint8_t>& out;
};

}  // namespace zubo::terrain
