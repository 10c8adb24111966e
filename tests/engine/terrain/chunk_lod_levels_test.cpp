/*
 * Checks how a chunk picks its level of detail and builds its index lists from distance,
 * neighbours, holes and water. ViewFrom sets a chunk's own level through UpdateLod, and
 * UpdateIndices then fills in the sides from the neighbours that the terrain finds. The
 * neighbours' levels must therefore be set before the centre's UpdateIndices call. Where
 * neighbours matter, BuildLodIndices with the expected levels gives the list to compare with.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "chunk_fixtures.inc"
#include "engine/terrain/chunk_lod.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/terrain/named_textures.h"

namespace zubo::terrain {
namespace {

// A terrain of flat 64-cell chunks that answers which neighbours are loaded.
class RecordingTerrain final : public IChunkTerrain {
public:
    // The terrain owns the chunks that Add and AddFile hand out. Each grid position is added once,
    // since the map holds the one pointer that is deleted here.
    ~RecordingTerrain() {
        for (auto& [key, chunk] : chunks)
            delete chunk;
    }
    ChunkLod* Add(int32_t x, int32_t y) {
        auto data = std::make_unique<ChunkData>(x, y);
        data->InitFlat(64, 1.0f, x, y, 4, "");
        auto* chunk = new ChunkLod(x, y, std::move(data));
        chunk->SetTerrain(this);
        chunks[{x, y}] = chunk;
        return chunk;
    }
    // A chunk of the fixture files (their grid is 4 cells).
    ChunkLod* AddFile(int32_t x, int32_t y, const uint8_t* bytes, size_t size) {
        auto data = std::make_unique<ChunkData>(x, y);
        EXPECT_TRUE(data->LoadBytes({bytes, size}, false));
        auto* chunk = new ChunkLod(x, y, std::move(data));
        chunk->SetTerrain(this);
        chunks[{x, y}] = chunk;
        return chunk;
    }
    // Null means no chunk is loaded there, and the asking chunk then keeps its own level on that
    // side.
    ChunkLod* FindChunk(int32_t x, int32_t y) override {
        const auto found = chunks.find({x, y});
        return found != chunks.end() ? found->second : nullptr;
    }
    const TerrainMaterials* GetMaterials() const override { return nullptr; }
    ChunkVertexPool* GetVertexPool() override { return nullptr; }

private:
    std::map<std::pair<int32_t, int32_t>, ChunkLod*> chunks;
};

// Each threshold at or below the distance halves the level: on 64 cells, 50 gives 64, 150 gives
// 32, 250 gives 16 and 500 gives 8.
constexpr float kThresholds[] = {100.0f, 200.0f, 400.0f};

// A viewer straight above the centre of the chunk's box at that distance.
void ViewFrom(ChunkLod& chunk, float distance) {
    // The data's box is relative to the chunk, so the origin is added to get a world position. A
    // flat chunk's box has no height, so there the vertical offset is the exact distance.
    const math3d::BoundingBox& box = chunk.GetData().GetBoundingBox();
    const Vector3 centre = box.GetCenter() + chunk.GetOrigin();
    const float viewer[3] = {centre.x, centre.y + distance, centre.z};
    chunk.UpdateLod(viewer, kThresholds, 3);
}

TEST(ChunkLodLevelsTest, TheOwnLevelFollowsTheThresholdsOnAndOffANode) {
    RecordingTerrain terrain;
    ChunkLod* chunk = terrain.Add(1, 2);
    EXPECT_FALSE(chunk->HasLevel());
    struct Case {
        float distance;
        int32_t level;
    };
    // A distance equal to a threshold counts as past it, so 100 gives 32 and not 64.
    for (const Case& c : {Case{50.0f, 64}, Case{150.0f, 32}, Case{100.0f, 32}, Case{500.0f, 8}}) {
        ViewFrom(*chunk, c.distance);
        EXPECT_EQ(chunk->GetLevels().own, c.level) << c.distance;
    }
    EXPECT_TRUE(chunk->HasLevel());

    // On a node the node's world box is measured.
    world::SpaceNode* node = world::SpaceNode::Create("chunk");
    node->AttachObject(chunk);
    ViewFrom(*chunk, 150.0f);
    EXPECT_EQ(chunk->GetLevels().own, 32);
    // Detached first, because the terrain's destructor still deletes the chunk after the node is
    // gone.
    node->DetachObject();
    node->Release();

    // 64 shifted right by 6 would be 1, which the floor raises to 4. By distance alone a viewer at
    // 10 would get 64.
    chunk->SetForcedLevelShift(6);
    ViewFrom(*chunk, 10.0f);
    EXPECT_EQ(chunk->GetLevels().own, 4) << "a forced shift never goes below 4";
}

TEST(ChunkLodLevelsTest, SidesTakeLoadedNeighboursLevelsAndTheListIsBuiltForThem) {
    RecordingTerrain terrain;
    ChunkLod* centre = terrain.Add(0, 0);
    ChunkLod* east = terrain.Add(1, 0);
    ViewFrom(*centre, 250.0f);  // 16
    ViewFrom(*east, 150.0f);    // 32
    centre->UpdateIndices();
    // Side 1 faces the chunk at x + 1. A side takes the larger of the two levels, here max(16, 32)
    // = 32, and the sides without a chunk keep 16.
    const LevelRecord expected{16, {16, 32, 16, 16}};
    EXPECT_EQ(centre->GetLevels(), expected) << "only the loaded neighbour stitches";
    std::vector<uint16_t> list;
    const uint32_t triangles = BuildLodIndices(64, expected, 0, list);
    EXPECT_EQ(centre->GetTriangleCount(), triangles);
    EXPECT_EQ(centre->GetIndices(), list);

    // A finer neighbour never makes a side coarser than the own level.
    ViewFrom(*east, 500.0f);  // 8
    centre->UpdateIndices();
    // Now max(16, 8) is 16, so the neighbour at 8 leaves the side at the own level.
    EXPECT_EQ(centre->GetLevels(), (LevelRecord{16, {16, 16, 16, 16}}));
    BuildLodIndices(64, centre->GetLevels(), 0, list);
    EXPECT_EQ(centre->GetIndices(), list);
}

TEST(ChunkLodLevelsTest, AChunkWithHolesKeepsFullDetailAndDrawsFromItsHoleMap) {
    testing::NamedTextureScope textures;
    auto data = std::make_unique<ChunkData>(0, 0);
    ASSERT_TRUE(data->LoadBytes({kHolesChunk, sizeof(kHolesChunk)}, false));
    ASSERT_TRUE(data->HasHoles());
    const int32_t b = data->GetGridSize();
    ChunkLod chunk(0, 0, std::move(data));
    // This viewer is past the last threshold, so only the holes keep the chunk at full detail.
    const float viewer[3] = {1000.0f, 1000.0f, 1000.0f};
    chunk.UpdateLod(viewer, kThresholds, 3);
    chunk.UpdateIndices();
    EXPECT_EQ(chunk.GetLevels(), (LevelRecord{b, {b, b, b, b}}));
    // With b at 4 this is 2 * (16 - 2) = 28 triangles, or 84 indices.
    EXPECT_EQ(chunk.GetTriangleCount(), static_cast<uint32_t>(2 * (b * b - 2))) << "two cells are holes";
    EXPECT_EQ(chunk.GetIndices().size(), 3 * chunk.GetTriangleCount());
}

TEST(ChunkLodLevelsTest, WaterStitchesToTheNeighboursWaterAndMaskedWaterDrawsItsCells) {
    testing::NamedTextureScope textures;
    RecordingTerrain terrain;
    ChunkLod* centre = terrain.AddFile(0, 0, kOpenWaterChunk, sizeof(kOpenWaterChunk));
    ChunkLod* east = terrain.AddFile(1, 0, kCanonicalChunk, sizeof(kCanonicalChunk));
    ChunkLod* south = terrain.AddFile(0, 1, kOpenWaterChunk, sizeof(kOpenWaterChunk));
    ChunkLod* west = terrain.AddFile(-1, 0, kHolesChunk, sizeof(kHolesChunk));
    ViewFrom(*centre, 150.0f);  // 2
    ViewFrom(*east, 500.0f);    // 1, but its water is masked: full detail
    ViewFrom(*south, 50.0f);    // 4
    ViewFrom(*west, 50.0f);     // no water
    centre->UpdateIndices();
    // East gives 4 through its mask and south gives 4 through its distance. West has no water and
    // nothing is loaded at y - 1, so those sides keep the own level of 2.
    const LevelRecord expected{2, {2, 4, 4, 2}};
    EXPECT_EQ(centre->GetWaterLevels(), expected);
    std::vector<uint16_t> list;
    BuildLodIndices(4, expected, 0, list);
    EXPECT_EQ(centre->GetWaterIndices(), list);

    // The fixture's mask leaves cell (2, 1) dry.
    east->UpdateIndices();
    EXPECT_EQ(east->GetWaterLevels(), (LevelRecord{4, {4, 4, 4, 4}}));
    const std::vector<uint16_t>& cells = east->GetWaterIndices();
    ASSERT_EQ(cells.size(), 6u * 15u);
    // Four cells in a row have five vertices, so cell (2, 1) starts at vertex 7. Each cell fills
    // six indices and begins with its first corner, which is what the loop looks at.
    const uint16_t dry = 1 * 5 + 2;
    for (size_t t = 0; t < cells.size(); t += 6)
        EXPECT_NE(cells[t], dry) << t;
    EXPECT_EQ((std::vector<uint16_t>(cells.begin(), cells.begin() + 6)), (std::vector<uint16_t>{0, 1, 5, 1, 6, 5}));
    EXPECT_TRUE(west->GetWaterIndices().empty());
}

}  // namespace
}  // namespace zubo::terrain
