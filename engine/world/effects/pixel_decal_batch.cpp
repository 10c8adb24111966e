/*
 * Supplies the geometry and the grouping key for drawing many pixel decals together. The unit
 * cube's corners and triangles serve both a decal drawn singly and the merged path, where
 * BuildMergedDecalVertices moves the corners to world space and repeats each decal's data in its
 * eight vertices. Nothing is kept between calls; the caller owns the output memory and must size
 * it.
 */
#include "engine/world/effects/pixel_decal_batch.h"

#include <cstring>

#include "engine/render/hash_to_byte.h"

namespace zubo::world {

const std::array<Vector3, kDecalCubeVertices> kDecalCubeCorners = {{{0.5f, 0.5f, 0.5f},
                                                                    {0.5f, -0.5f, 0.5f},
                                                                    {-0.5f, -0.5f, 0.5f},
                                                                    {-0.5f, 0.5f, 0.5f},
                                                                    {0.5f, 0.5f, -0.5f},
                                                                    {0.5f, -0.5f, -0.5f},
                                                                    {-0.5f, -0.5f, -0.5f},
                                                                    {-0.5f, 0.5f, -0.5f}}};

// Two triangles a face, in the order +z, -z, +x, -x, -y, +y. All twelve wind alike, with (b - a) x
// (c - a) pointing into the cube, so a changed face must keep that sense.
const std::array<uint16_t, kDecalCubeIndices> kDecalCubeTriangles = {
    0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 4, 5, 1, 4, 1, 0, 3, 2, 6, 3, 6, 7, 1, 5, 6, 1, 6, 2, 4, 0, 3, 4, 3, 7};

uint32_t PixelDecalBatchKey(const render::ITexture* texture, int32_t blendMode) {
    // The identity is the texture's address cut to 32 bits; the groups tell textures apart themselves.
    const auto identity = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(texture));
    // The cleared low bits leave room for modes 0 to 15: a hash of 0xABCD1234 with mode 2 gives
    // 0xABCD1232.
    return (render::IntegerHash32(identity) & ~uint32_t{0xF}) + static_cast<uint32_t>(blendMode);
}

void BuildMergedDecalVertices(std::span<const MergedDecalInput> decals, MergedDecalVertex* vertices,
                              uint16_t* indices) {
    for (size_t k = 0; k < decals.size(); ++k) {
        const MergedDecalInput& decal = decals[k];
        Matrix inverse = decal.world;
        inverse.Inverse();
        const Vector3 direction = decal.world.GetRow(1);
        // Sixteen bits suffice for up to 8192 decals; in a full group the 1000th starts at 999 * 8
        // = 7992 and its last index is 7999.
        const auto base = static_cast<uint16_t>(k * kDecalCubeVertices);
        for (uint32_t i = 0; i < kDecalCubeIndices; ++i)
            indices[k * kDecalCubeIndices + i] = static_cast<uint16_t>(kDecalCubeTriangles[i] + base);
        for (uint32_t c = 0; c < kDecalCubeVertices; ++c) {
            MergedDecalVertex& out = vertices[k * kDecalCubeVertices + c];
            const Vector3 p = kDecalCubeCorners[c].TransformAffine(decal.world);
            out.position[0] = p.x;
            out.position[1] = p.y;
            out.position[2] = p.z;
            out.direction[0] = direction.x;
            out.direction[1] = direction.y;
            out.direction[2] = direction.z;
            std::memcpy(out.uvRect, decal.uvRect.data(), sizeof(out.uvRect));
            std::memcpy(out.inverse, inverse.Data(), sizeof(out.inverse));
            std::memcpy(out.color, decal.color.data(), sizeof(out.color));
        }
    }
}

}  // namespace zubo::world
