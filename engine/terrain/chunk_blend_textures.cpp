/*
 * Turns a chunk's blend maps into device textures. Both makers share MakeBlendTexture, which
 * creates, locks, clears, fills and unlocks the texture, and differ only in the name suffix and
 * the writer they pass. Each failure path releases the texture, so the caller gets either a filled
 * one or null.
 */
#include "engine/terrain/chunk_blend_textures.h"

#include <cstring>
#include <string>

#include "engine/render/i_texture.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/terrain/chunk_data.h"
#include "engine/terrain/chunk_streams.h"
#include "engine/zbimage/pixel_format.h"

namespace zubo::terrain {
namespace {

// An empty texture of the chunk's blend side, locked and handed to the writer; released when it fails.
template <typename Writer>
render::ITexture* MakeBlendTexture(render::IRenderer& renderer, const ChunkData& chunk, const char* kind,
                                   Writer write) {
    // A grid of 16 cells at blend scale 4 gives 64 texels a side.
    const int32_t side = chunk.GetGridSize() * chunk.GetBlendScale();
    if (side <= 0)
        return nullptr;
    const std::string name = chunk.GetPath() + kind;
    render::ITexture* texture =
        renderer.CreateEmptyTexture(name.c_str(), side, side, image::PixelFormat::A8R8G8B8.value, false, 1, 0, 0);
    if (texture == nullptr)
        return nullptr;
    void* texels = nullptr;
    uint32_t pitch = 0;
    if (!texture->Lock(&texels, &pitch, false, 0, 0, nullptr, 0)) {
        texture->Release();
        return nullptr;
    }
    // Cleared row by row because the pitch may be larger than the 4 * side bytes of a row. Texels
    // or channels that the writer leaves alone are then zero, not undefined.
    for (int32_t row = 0; row < side; ++row)
        std::memset(static_cast<uint8_t*>(texels) + static_cast<size_t>(row) * pitch, 0, size_t{4} * side);
    const bool written = write(static_cast<uint8_t*>(texels), pitch, side);
    // Unlocked before the result is tested, so the failure path does not release a locked texture.
    texture->Unlock(0, 0);
    if (!written) {
        texture->Release();
        return nullptr;
    }
    // The smaller levels are derived from the top one, so this has to follow the fill and the
    // unlock.
    texture->GenerateMipmap();
    return texture;
}

}  // namespace

render::ITexture* MakeCombinedBlendTexture(render::IRenderer& renderer, const ChunkData& chunk) {
    return MakeBlendTexture(renderer, chunk, "#blend", [&](uint8_t* texels, uint32_t pitch, int32_t) {
        return WriteCombinedTexels(chunk, texels, pitch);
    });
}

render::ITexture* MakeAlphaTexture(render::IRenderer& renderer, const ChunkData& chunk, int32_t layer) {
    // The lower bound is tested before the cast, so a negative layer cannot turn into a large
    // index. Layer 0 is refused here even if it has a buffer.
    const uint8_t* blend = layer >= 1 && layer < 4 ? chunk.GetBlendBuffer(static_cast<uint32_t>(layer)) : nullptr;
    if (blend == nullptr)
        return nullptr;
    // The temporary name string lives until the whole call returns, so its c_str stays valid
    // throughout MakeBlendTexture.
    return MakeBlendTexture(renderer, chunk, ("#alpha" + std::to_string(layer)).c_str(),
                            [&](uint8_t* texels, uint32_t pitch, int32_t side) {
                                WriteAlphaTexels(blend, side, texels, pitch);
                                return true;
                            });
}

}  // namespace zubo::terrain
