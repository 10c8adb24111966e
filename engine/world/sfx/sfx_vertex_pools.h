#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace zubo::render {
class VertexFormat;
class VertexPoolDynamic;
}  // namespace zubo::render

namespace zubo::world {

// The shape of a shaped particle: its index list and the vertices of one instance.
struct ParticleShape {
    std::vector<uint16_t> indices;
    uint16_t vertexCount = 0;
};

// The five shared dynamic vertex pools that effects write their frame's geometry into, one per vertex
// format, each with room for 8192 vertices: 0 position, normal, colour and one UV (36 bytes); 1 with a
// second colour and UV (48); 2 one colour and three UVs, the soft-particle form (52); 3 two colours and
// four UVs (64); 4 one colour and three UVs for effect shaders (52). Made on first use, given back at
// the world's shut-down. Main thread.
class SfxVertexPools {
public:
    static constexpr uint32_t kPoolCount = 5;
    static constexpr uint32_t kVerticesPerPool = 8192;
    static constexpr int32_t kRequestKinds = 6;

    static SfxVertexPools& Instance();

    // A block of the request kind's pool (0 and 1 the first pool, 2 to 5 the others in turn) with its
    // vertex pointer and block id; with fillIndices, kind 0 numbers the vertices in turn and the others
    // write two triangles a quad. Null (id negative) for another kind or a block the pool refuses.
    render::VertexPoolDynamic* GetVertexBlock(int32_t vertexCount, int32_t triangleCount, void** vertices,
                                              int32_t* block, int32_t requestKind, bool fillIndices);
    // The format of a pool; null before the pools are made or outside them.
    render::VertexFormat* GetFormat(uint32_t pool) const { return pool < kPoolCount ? formats[pool] : nullptr; }
    render::VertexPoolDynamic* GetPool(uint32_t pool) const { return pool < kPoolCount ? pools[pool] : nullptr; }
    // Gives the pools back; the next request makes them again.
    void Release();

private:
    SfxVertexPools() = default;
    bool Make();

    std::array<render::VertexPoolDynamic*, kPoolCount> pools{};
    std::array<render::VertexFormat*, kPoolCount> formats{};
};

// Two triangles a quad, b, b+1, b+3, b+3, b+1, b+2 from b = baseVertex + 4q; with a shape, each
// instance's shape indices offset by its first vertex (16-bit arithmetic), one instance after another.
void WriteQuadIndices(uint16_t* indices, uint32_t baseVertex, int32_t firstIndex, const ParticleShape* shape,
                      int32_t count);
// 2 and 4 without a shape.
int32_t GetShapeTriangleCount(const ParticleShape* shape);
int32_t GetShapeVertexCount(const ParticleShape* shape);

}  // namespace zubo::world
