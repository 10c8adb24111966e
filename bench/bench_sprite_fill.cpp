// The sprite effect's frame: the colour, frame, quad and four format-1 vertices of each of 1,000 sprites,
// against memcpy of the same vertex bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/math3d/random.h"
#include "engine/world/effects/fx_group.h"
#include "engine/world/space/space_node.h"
#include "engine/world/effects/sprite_fx.h"
#include "engine/world/sfx/sprite_fx_data.h"
#include "tests/engine/world/texture_giver.h"
#include "tests/support/null_texture.h"

namespace {

using zubo::world::SpriteFx;

constexpr int kSprites = 1000;
constexpr size_t kVertexBytes = 36;

class PlainTexture final : public zubo::testing::NullTexture {
public:
    bool IsValid() override { return true; }
    void GetSize(uint32_t* width, uint32_t* height) override { *width = *height = 64; }
};

struct Sprites {
    Sprites() {
        data.fxLifeSpan = 2.0f;
        data.radius = 1.5f;
        data.dirType = 2;
        data.texture[0] = 't';
        renderer.give = &texture;
        data.color.AddKey(0.5f, 0x80FF8040u);
        zubo::math3d::Random random;
        random.SetSeed(3);
        for (int i = 0; i < kSprites; ++i) {
            zubo::world::SpaceNode* node = zubo::world::SpaceNode::Create("sprite");
            node->SetPosition({random.GetFloat(-10, 10), random.GetFloat(0, 5), random.GetFloat(-10, 10)});
            data.direction = {random.GetFloat(-1, 1), random.GetFloat(0.1f, 1), random.GetFloat(-1, 1)};
            SpriteFx* sprite = SpriteFx::Create();
            node->AttachObject(sprite);
            sprite->SetGroup(group);
            sprite->InitFromData(&data, 0);
            sprite->SetActive(true);
            sprite->UpdateFrame();
            nodes.push_back(node);
            sprites.push_back(sprite);
        }
        vertices.resize(kSprites * 4 * kVertexBytes);
    }
    ~Sprites() {
        for (zubo::world::SpaceNode* node : nodes)
            node->Release();
        group->Release();
        data.loadedTexture.Release();
    }

    zubo::world::testing::TextureGiver renderer;
    PlainTexture texture;
    zubo::world::SpriteFxData data;
    zubo::world::FxGroup* group = zubo::world::FxGroup::Create();
    std::vector<zubo::world::SpaceNode*> nodes;
    std::vector<SpriteFx*> sprites;
    std::vector<uint8_t> vertices;
    uint16_t indices[6] = {};
};

void BM_SpriteFill(benchmark::State& state) {
    Sprites sprites;
    for (auto _ : state) {
        uint8_t* out = sprites.vertices.data();
        for (SpriteFx* sprite : sprites.sprites) {
            const float u = 0.4f;
            sprite->FillVertices(out, sprites.indices, 0, sprite->BuildQuad(), sprite->FrameAt(u), sprite->ColorAt(u));
            out += 4 * kVertexBytes;
        }
        benchmark::DoNotOptimize(sprites.vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SpriteFill)->Unit(benchmark::kMicrosecond);

void BM_MemcpyPeer(benchmark::State& state) {
    std::vector<uint8_t> source(kSprites * 4 * kVertexBytes, 7);
    std::vector<uint8_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_MemcpyPeer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
