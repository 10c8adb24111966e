#pragma once

#include <cstdint>

namespace zubo::terrain {

// A terrain chunk's data as the terrain and its tools see it.
class IChunk {
public:
    virtual void GetCoordinates(int32_t& x, int32_t& y) const = 0;
    virtual const float* GetNormals() const = 0;
    // For every cell that is not a hole, row by row, (a, a+1, a+b+1) and (a+1, a+b+2, a+b+1) with
    // a = row * (b + 1) + col; out holds room for 6 * b * b indices.
    virtual void BuildCollisionIndices(uint32_t* out, uint32_t& count) const = 0;
    virtual int32_t GetLayerCount() const = 0;
    // Empty outside the layers or for a layer without a texture; out holds 260 bytes.
    virtual void GetLayerTextureName(int32_t index, char* out) const = 0;
    // Alpha maps of layers 1 to 3; null for other indices or an absent map.
    virtual const uint8_t* GetBlendBuffer(uint32_t index) const = 0;
    virtual int32_t GetBlendScale() const = 0;
    virtual int32_t GetGridSize() const = 0;
    virtual bool Save(const char* directory) = 0;
    virtual bool SetLayerTexture(uint32_t index, const char* name) = 0;
    virtual ~IChunk() = default;
};

}  // namespace zubo::terrain
