// The sprite effect's frame: the colour, frame, quad and four format-1 vertices of each of 1,000 sprites,
// against a plain loop writing the same vertices from each sprite's place, axes, size, colour and frame
// rectangle, and memcpy of the same vertex bytes as the floor.
// Run pinned to one core (taskset -c N), with --benchmark_enable_random_interleaving=true to alternate them.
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
// Nine 4-byte values a vertex: place (3 floats), normal (3), packed colour (1) and texture
// coordinates (2), so 12 + 12 + 4 + 8 = 36. The plain loop relies on this when it steps its float
// pointer by 9.
constexpr size_t kVertexBytes = 36;

class PlainTexture final : public zubo::testing::NullTexture {
public:
    bool IsValid() override { return true; }
    void GetSize(uint32_t* width, uint32_t* height) override { *width = *height = 64; }
};

// The scene for both sprite benchmarks. Each builds its own, and the fixed seed gives both the
// same places and directions, so their times compare like with like.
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
            // One data object serves all the sprites, its direction overwritten before each
            // InitFromData; after the loop it holds the last sprite's. The upward part is drawn
            // from 0.1 up, so the direction can't be the zero vector.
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
        // 1,000 x 4 x 36 = 144,000 bytes, sized once here so that the timed loops never allocate.
        vertices.resize(kSprites * 4 * kVertexBytes);
    }
    // This body runs before any member is destroyed, so the data and the texture are still there
    // while the nodes and the group are released.
    ~Sprites() {
        for (zubo::world::SpaceNode* node : nodes)
            node->Release();
        group->Release();
        data.loadedTexture.Release();
    }

    zubo::world::testing::TextureGiver renderer;
    PlainTexture texture;
    zubo::world::SpriteFxData data;
    // Made by its initialiser, before the constructor's body runs, so the group is ready for the
    // SetGroup calls there.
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
            // The plain loop uses the same 0.4 for its frame and its colour; change them together
            // or the two fill different vertices.
            const float u = 0.4f;
            sprite->FillAt(out, sprites.indices, 0, u, sprite->ColorAt(u));
            out += 4 * kVertexBytes;
        }
        // Together with the clobber below, this makes the written bytes count as read, so the
        // compiler can't drop the stores being timed.
        benchmark::DoNotOptimize(sprites.vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SpriteFill)->Unit(benchmark::kMicrosecond);

// What a plain loop computes for the same sprites: the colour from the same curve, the corners from the
// place and two axes, the normal and one rectangle, written straight into the vertices.
struct PlainSprite {
    float at[3];
    // The half-width and half-height axes are already scaled, so a corner is the place plus or
    // minus each of them.
    float across[3];
    float up[3];
    float normal[3];
    float rect[4];
};

void BM_PlainLoopPeer(benchmark::State& state) {
    Sprites sprites;
    std::vector<PlainSprite> plain;
    for (SpriteFx* sprite : sprites.sprites) {
        const zubo::math3d::Matrix3& axes = sprite->GetOrientation();
        const zubo::Vector3 at = sprite->GetSpaceNode()->GetWorldPosition();
        const zubo::Vector3 scale = sprite->GetSpaceNode()->GetWorldScale();
        // Half the quad's width: with a scale of 1 the corners lie 1.5 either side of the centre,
        // 3 across.
        const float w = sprites.data.radius * scale.x;
        const float h = sprites.data.radius * scale.y * sprite->GetAspectRatio();
        // Looked up once, outside the timing, while the colour curve is evaluated for each sprite
        // inside the timed loop.
        const SpriteFx::Frame frame = sprite->FrameAt(0.4f);
        plain.push_back({{at.x, at.y, at.z},
                         {axes.m[0][0] * w, axes.m[0][1] * w, axes.m[0][2] * w},
                         {axes.m[1][0] * h, axes.m[1][1] * h, axes.m[1][2] * h},
                         {-axes.m[2][0], -axes.m[2][1], -axes.m[2][2]},
                         {frame.rect.left, frame.rect.top, frame.rect.right, frame.rect.bottom}});
    }
    // Corners run (-,+), (+,+), (+,-), (-,-) along the two axes. kU and kV index the rectangle as
    // left, top, right, bottom: corner 0 takes rect[0] and rect[1], corner 2 takes rect[2] and
    // rect[3].
    static constexpr float kAcross[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    static constexpr float kUp[4] = {1.0f, 1.0f, -1.0f, -1.0f};
    static constexpr int kU[4] = {0, 2, 2, 0};
    static constexpr int kV[4] = {1, 1, 3, 3};
    for (auto _ : state) {
        float* out = reinterpret_cast<float*>(sprites.vertices.data());
        for (const PlainSprite& s : plain) {
            const uint32_t argb = sprites.data.color.Evaluate(0.4f);
            for (int c = 0; c < 4; ++c) {
                for (int k = 0; k < 3; ++k)
                    out[k] = s.at[k] + s.across[k] * kAcross[c] + s.up[k] * kUp[c];
                for (int k = 0; k < 3; ++k)
                    out[3 + k] = s.normal[k];
                // Copies the colour's bits as they are; assigning the integer to a float would
                // convert its value and change them.
                std::memcpy(out + 6, &argb, 4);
                out[7] = s.rect[kU[c]];
                out[8] = s.rect[kV[c]];
                out += 9;
            }
        }
        benchmark::DoNotOptimize(sprites.vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_PlainLoopPeer)->Unit(benchmark::kMicrosecond);

void BM_MemcpyPeer(benchmark::State& state) {
    std::vector<uint8_t> source(kSprites * 4 * kVertexBytes, 7);
    // Zero-filled on construction, so its memory has been touched before the timing starts.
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
