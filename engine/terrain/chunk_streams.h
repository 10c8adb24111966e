#pragma once

#include <cstdint>

namespace zubo::terrain {

class ChunkData;

// What a chunk's vertex streams hold, written into memory the caller locked: stream 0 positions, normals
// and tangents (in half form each triple in four 16-bit slots, the fourth left as it was), stream 1
// colours, stream 3 bake coordinates, and the water's own vertices. The sizes are
// ChunkVertexPool::SizesFor's.

// Local positions; with a world matrix (16 floats, row vectors, translation last) world positions, the
// normal turned by the matrix's rotation and lengthened to slot + 1 so that a shader reads the slot.
void WritePositionStream(const ChunkData& chunk, bool halfFloats, const float* worldMatrix, int32_t slot, uint8_t* out);
// White where the chunk has no colours, so a reused slot shows none of a former chunk's.
void WriteColourStream(const ChunkData& chunk, uint32_t* out);
// False when the chunk has no bake coordinates.
bool WriteBakeStream(const ChunkData& chunk, bool halfFloats, uint8_t* out);
// (w + 1)^2 vertices of 20 bytes: flow (zeros without), the chunk's height there, the water colour.
bool WriteWaterVertices(const ChunkData& chunk, uint8_t* out);

// Blend textures of (b * m)^2 texels, bytes blue, green, red, alpha: a layer's alpha map into the alpha
// bytes; the combined texture takes layers 1, 2, 3 into red, green, blue for two to four layers (false and
// nothing written for other counts).
void WriteAlphaTexels(const uint8_t* blend, int32_t side, uint8_t* texels, uint32_t pitch);
bool WriteCombinedTexels(const ChunkData& chunk, uint8_t* texels, uint32_t pitch);

}  // namespace zubo::terrain
