#pragma once

#include <cstdint>

namespace zubo::render {
class IRenderer;
class ITexture;
}  // namespace zubo::render

namespace zubo::terrain {

class ChunkData;

// The device textures of a chunk's blend maps, (b * m)^2 texels of blue, green, red and alpha bytes, with
// one reference for the caller; null when the chunk has no such map or the renderer makes no texture.
// The combined texture carries layers 1 to 3 in red, green and blue; an alpha texture one layer's map.
render::ITexture* MakeCombinedBlendTexture(render::IRenderer& renderer, const ChunkData& chunk);
render::ITexture* MakeAlphaTexture(render::IRenderer& renderer, const ChunkData& chunk, int32_t layer);

}  // namespace zubo::terrain
