// What a chunk draws with, over the recording device and stand-in materials: the baked switch and the baked
// material of its technique, the light-map and surface parameters, the terrain's layer replacements, the merged
// pool slot's parameters, the water's effect and draw, the sort keys and the geometry-only draw.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "chunk_fixtures.inc"
#include "engine/game/engine_interfaces.h"
#include "engine/render/i_render_effect.h"
#include "engine/render/render_context.h"
#include "engine/render/render_overrides.h"
#include "engine/render/scene_context.h"
#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/terrain_materials.h"
#include "engine/terrain/terrain_system.h"
#include "engine/utils/hashing.h"
#include "engine/world/lighting/forward_light_processor.h"
#include "engine/world/space/space_node.h"
#include "tests/engine/python/binding/render/device_owner.h"
#include "tests/engine/terrain/drawing_terrain.h"
#include "tests/engine/terrain/named_textures.h"
#include "tests/engine/terrain/terrain_renderer.h"
#include "tests/support/null_world.h"
#include "tests/support/recording_device/recording_device.h"
#include "tests/support/recording_log.h"

namespace zubo::terrain {
namespace {

using render::stand_in::StandInMaterial;
using testing::DrawingTerrain;
using testing::SwitchedWorld;

// The effect of the type asked for, with its own draw item and textures; notes each preparation.
class RecordingEffect final : public render::IRenderEffect {
public:
    // The draw item is given the address of a member, so an effect must stay where it was made.
    // The fixture keeps each behind a unique_ptr, and a growing vector moves only the pointers.
    explicit RecordingEffect(uint32_t kind) : kind(kind), item(render::RenderContext::New()) {
        item->SetOverrides(&textures);
    }
    uint32_t GetKind() const override { return kind; }
    render::RenderContext* GetRenderContext() override { return item; }
    render::RenderOverrides* GetTextures() override { return &textures; }
    void PrepareContext(render::RenderContext& context, render::ISceneContext& scene) override {
        prepared.push_back({&context, &scene});
    }
    // Deletes the draw item but not the effect, which belongs to the fixture, so a test can still
    // read the count afterwards.
    void Release() override {
        ++released;
        render::RenderContext::Delete(item);
        item = nullptr;
    }

    uint32_t kind;
    render::RenderContext* item;
    render::RenderOverrides textures;
    std::vector<std::pair<render::RenderContext*, render::ISceneContext*>> prepared;
    int released = 0;
};

// A terrain whose device, world, renderer and materials are test doubles. Add puts a chunk on it,
// and the tests read back what reached the chunk's draw items, materials and effects. A test that
// changes world.bake or world.merge has to call Start() before it adds chunks.
class ChunkDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        devices.device = &device;
        // The terrain system gets no world or device as an argument, so both are registered before
        // Start() sets it up.
        SetEngineInterface(EngineInterface::kWorld, static_cast<world::IWorld*>(&world));
        SetEngineInterface(EngineInterface::kD3DDevice, static_cast<device::ID3DDevice*>(&devices));
        // Enough units for the layers in one pass, blended from the combined texture.
        device.Caps().maxTextureUnits = device.Caps().maxTextureBlendStages = 8;
        renderer.makeEffect = [this](uint32_t type, int32_t) {
            // The caller gets a bare pointer and the vector keeps ownership. Effects stay in the
            // order they were asked for, which the water tests use to find them.
            return &effects.emplace_back(std::make_unique<RecordingEffect>(type)).operator*();
        };
        Start();
    }
    void TearDown() override {
        // Taken down from the users to the used: chunks before the pool and materials they draw
        // with, and textures after the chunks that refer to them. The interfaces are cleared last,
        // as they point at members of this fixture.
        RemoveChunks();
        terrain.pool.reset();
        terrain.materials.Release();
        for (render::ITexture* texture : owned)
            texture->Release();
        TerrainSystem::Instance().Reset();
        SetEngineInterface(EngineInterface::kD3DDevice, nullptr);
        SetEngineInterface(EngineInterface::kWorld, nullptr);
    }

    // The terrain system and the shared materials again, after the world's switches.
    void Start() {
        // Old chunks refer to the shared materials released next, so they have to go first.
        RemoveChunks();
        terrain.materials.Release();
        TerrainSystem::Instance().Reset();
        TerrainSystem::Instance().EnsureInit();
        const TerrainSystem& system = TerrainSystem::Instance();
        ASSERT_TRUE(terrain.materials.InitTechniques(renderer, system.IsSinglePassMultiLayer(), 1, false));
        const float scales[8] = {1, 1, 1, 1, 1, 1, 1, 1};
        ASSERT_TRUE(terrain.materials.InitSharedBuffers(device, kFixtureGrid, scales, world.merge,
                                                        system.UsesHalfFloatVertices(), 0));
        ASSERT_TRUE(terrain.materials.BuildWaterGrid(device, kFixtureGrid, kFixtureCell, 0.25f));
        if (world.merge) {
            // The pool's vertex format comes from the terrain system, so the pool can only be made
            // once EnsureInit has run.
            terrain.pool = std::make_unique<ChunkVertexPool>(&device, system.UsesHalfFloatVertices(), world.bake);
            terrain.pool->SetParams(kFixtureGrid, 0);
        }
    }
    void RemoveChunks() {
        for (auto& [at, chunk] : terrain.chunks) {
            // A chunk on a node goes with its node, so only a chunk without one is released
            // directly. Releasing both would let the chunk go twice.
            if (world::ISpaceNode* node = chunk->GetSpaceNode())
                node->Release();
            else
                chunk->Release();
        }
        terrain.chunks.clear();
    }
    // A chunk of the fixture bytes on a node of its own, ready to draw.
    ChunkLod* Add(int32_t x, int32_t y, const uint8_t* bytes, size_t size) {
        // The chunk gets its terrain and node before InitRendering, which needs them in place. The
        // map holds one chunk for each position, so a test removes the old chunks before it uses a
        // position again. The checks are EXPECT because ASSERT cannot be used in a function that
        // returns a value.
        auto data = std::make_unique<ChunkData>(x, y);
        EXPECT_TRUE(data->LoadBytes({bytes, size}, false));
        auto* chunk = new ChunkLod(x, y, std::move(data));
        chunk->SetTerrain(&terrain);
        // The node is not kept here: RemoveChunks gets it back from the chunk.
        world::SpaceNode::Create("chunk")->AttachObject(chunk);
        terrain.chunks[{x, y}] = chunk;
        EXPECT_TRUE(chunk->InitRendering());
        return chunk;
    }
    ChunkLod* AddCanonical(int32_t x = 1, int32_t y = 2) { return Add(x, y, kCanonicalChunk, sizeof(kCanonicalChunk)); }
    render::ITexture* Texture(const char* name) { return owned.emplace_back(testing::LoadNamedTexture(name)); }
    static render::ITexture* Stage(const ChunkLod& chunk, uint32_t stage) {
        render::ITexture* texture = nullptr;
        chunk.GetRenderContext()->GetOverrides()->GetTexture(stage, &texture);
        return texture;
    }
    // The reference is to the material the chunk has now. A switch between near and baked drawing
    // changes it, so it must be fetched again afterwards.
    static StandInMaterial& MaterialOf(const ChunkLod& chunk) {
        return *static_cast<StandInMaterial*>(chunk.GetRenderContext()->GetMaterial());
    }
    // The viewer that far from the chunk's box along x, level with its middle.
    static void ViewFrom(ChunkLod& chunk, float distance) {
        const math3d::BoundingBox box = chunk.GetSpaceNode()->GetBoundingBox(world::kWorldSpace);
        // Counted from the face of the box, not from its centre, and with no offset in y or z, so
        // the distance to the chunk is exactly the one given.
        const float viewer[3] = {box.max.x + distance, box.GetCenter().y, box.GetCenter().z};
        const float thresholds[3] = {100, 200, 400};
        chunk.UpdateLod(viewer, thresholds, 3);
    }

    zubo::testing::RecordingDevice device;
    python::testing::DeviceOwner devices;
    SwitchedWorld world;
    testing::TerrainRenderer renderer;
    testing::NamedTextureScope textures;
    DrawingTerrain terrain;
    std::vector<std::unique_ptr<RecordingEffect>> effects;
    std::vector<render::ITexture*> owned;
};

// The fixture's chunk is 4 cells of 2 units: it draws baked beyond half its width, 4, from the viewer.
TEST_F(ChunkDrawingTest, TheBakedSwitchTakesTheOptionTheBakeTexturesAndHalfAChunksWidth) {
    struct Case {
        bool option;
        bool loaded;
        float distanceSquared;
        bool baked;
    };
    // The distance is squared, so the limit is 4 * 4 = 16, and it has to be exceeded: at 16.0 the
    // chunk still draws its own material. Without the option or the loaded textures no distance is
    // enough.
    const Case cases[] = {{true, true, 15.99f, false},  {true, true, 16.0f, false},   {true, true, 16.01f, true},
                          {false, true, 16.01f, false}, {true, false, 16.01f, false}, {false, false, 1e6f, false}};
    for (const Case& c : cases) {
        world.bake = c.option;
        Start();
        terrain.bakeLoaded = c.loaded;
        ChunkLod* chunk = AddCanonical();
        EXPECT_EQ(chunk->UseBakedTexture(c.distanceSquared), c.baked)
            << c.option << c.loaded << " at " << c.distanceSquared;
    }
}

TEST_F(ChunkDrawingTest, AFarChunkDrawsTheBakedMaterialOfItsTechniqueAndANearOneItsOwn) {
    world.bake = true;
    Start();
    terrain.bakeLoaded = true;
    terrain.bake[0] = Texture("land_terrain_bake_diffuse.tga");
    terrain.bake[1] = Texture("land_terrain_bake_lightmap.tga");
    struct Case {
        const uint8_t* bytes;
        size_t size;
        bool weather;
        TerrainMaterial baked;
    };
    // Weather moves the canonical chunk from the plain to the lit baked material, while the PBR
    // chunk has the same one either way.
    const Case cases[] = {{kCanonicalChunk, sizeof(kCanonicalChunk), false, TerrainMaterial::PlainTechnique},
                          {kCanonicalChunk, sizeof(kCanonicalChunk), true, TerrainMaterial::LitTechnique},
                          {kPbrChunk, sizeof(kPbrChunk), false, TerrainMaterial::PbrTechnique},
                          {kPbrChunk, sizeof(kPbrChunk), true, TerrainMaterial::PbrTechnique}};
    for (const Case& c : cases) {
        terrain.weather = c.weather;
        RemoveChunks();
        ChunkLod& chunk = *Add(1, 2, c.bytes, c.size);
        render::IMaterial* own = chunk.GetMaterial();
        ASSERT_NE(own, nullptr);
        // 4.5 squared is 20.25, beyond the limit of 16. The 3.5 further down gives 12.25 and
        // brings the chunk's own material back.
        ViewFrom(chunk, 4.5f);
        ASSERT_TRUE(chunk.IsBaked());
        EXPECT_EQ(chunk.GetMaterial(), terrain.materials.Get(c.baked)) << c.weather;
        EXPECT_EQ(Stage(chunk, 0), terrain.bake[0]);
        StandInMaterial& baked = MaterialOf(chunk);
        if (c.weather) {
            EXPECT_EQ(Stage(chunk, 1), terrain.bake[1]) << "the light map's stage with weather";
            // The baked material is shared, yet it has to carry the word and value of this chunk's
            // light map.
            EXPECT_EQ(baked.builtinValues[10], (std::vector<float>{5.0f, 0.5f, 0.6f, 0.7f}));
        } else {
            EXPECT_NE(Stage(chunk, 1), terrain.bake[1]);
        }
        ViewFrom(chunk, 3.5f);
        EXPECT_FALSE(chunk.IsBaked());
        EXPECT_EQ(chunk.GetMaterial(), own) << "near, the chunk's own material again";
        // The same baked material serves more than one case, so values left in it could make a
        // later check pass without having been written.
        baked.builtinValues.clear();
    }
    // A chunk at a fixed level keeps its material however far.
    ChunkLod& fixed = *AddCanonical(2, 2);
    fixed.SetForcedLevelShift(1);
    // 50 squared is 2500, far past 16, so only the forced level can keep this chunk from drawing
    // baked.
    ViewFrom(fixed, 50.0f);
    EXPECT_FALSE(fixed.IsBaked());
}

TEST_F(ChunkDrawingTest, TheLightMapTakesTheAtlasRectangleWordAndSizeUntilASlotRefuses) {
    ChunkLod& chunk = *AddCanonical();
    // The atlas gets a size here because slot 12 passes its width and height on.
    auto* atlas = dynamic_cast<testing::NamedTexture*>(chunk.GetData().GetLightMapAtlas().Get());
    ASSERT_NE(atlas, nullptr);
    atlas->width = 512;
    atlas->height = 256;
    struct Case {
        uint32_t refused;
        std::vector<uint32_t> set;
    };
    // The canonical chunk's rectangle is (0.25, 0.5) to (0.75, 1.0), its word 5 and value (0.5, 0.6, 0.7).
    const std::map<uint32_t, std::vector<float>> expected = {
        {9, {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0.25f, 0.5f, 1, 0, 0, 0, 0, 1}},
        {10, {5.0f, 0.5f, 0.6f, 0.7f}},
        {12, {512.0f, 256.0f, 0.0f, 2.0f}}};
    // The slots are written in the order 9, 10, 12 and the first refusal ends the writing: with 10
    // refused only 9 is set, and with the texture's slot 5 refused none is. The 0 in the first row
    // refuses none of the slots used here.
    const Case cases[] = {{0, {9, 10, 12}}, {5, {}}, {9, {}}, {10, {9}}, {12, {9, 10}}};
    for (const Case& c : cases) {
        StandInMaterial& material = MaterialOf(chunk);
        material.builtinValues.clear();
        material.refusedSlots = {c.refused};
        chunk.UpdateRenderParams();
        EXPECT_EQ(material.builtinTextures[5], atlas);
        // Slot 9 holds a matrix from the unit square to the atlas rectangle: the scale is 0.75 -
        // 0.25 = 0.5 across and 1.0 - 0.5 = 0.5 down, and the offset (0.25, 0.5) sits in the third
        // row. So 1 across becomes 0.5 + 0.25 = 0.75, the right edge.
        std::map<uint32_t, std::vector<float>> want;
        for (uint32_t slot : c.set)
            want[slot] = expected.at(slot);
        EXPECT_EQ(material.builtinValues, want) << "slot " << c.refused << " refused";
        material.refusedSlots.clear();
    }
    // Without an atlas the light map's texture is cleared.
    const float rect[4] = {};
    const float value[3] = {1, 1, 1};
    // Taken before the call, so the check looks at the material that held the atlas.
    StandInMaterial& before = MaterialOf(chunk);
    chunk.SetLightMap(nullptr, rect, 0, value);
    EXPECT_EQ(before.builtinTextures[5], nullptr);
}

TEST_F(ChunkDrawingTest, AReplacementTextureReplacesItsLayerOnlyByStageAndByName) {
    for (const bool byName : {false, true}) {
        Start();
        // The chunk is made without a replacement, so its own layers are in place before layer 1
        // is swapped.
        terrain.globals[1] = nullptr;
        ChunkLod& chunk = *AddCanonical();
        StandInMaterial& material = MaterialOf(chunk);
        // A material that declares the first layer's name takes the layers by name. One that does
        // not takes them by stage.
        if (byName)
            material.declared = {common::HashString("Tex_terrain_color0")};
        render::ITexture* replacement = Texture("tex\\snow.dds");
        terrain.globals[1] = replacement;
        chunk.SetTexture(1, replacement);
        const ChunkData& data = chunk.GetData();
        if (byName) {
            EXPECT_EQ(material.namedTextures["Tex_terrain_color0"], data.GetLayerTexture(0).Get());
            EXPECT_EQ(material.namedTextures["Tex_terrain_color1"], replacement);
            EXPECT_EQ(material.namedTextures["Tex_terrain_color2"], data.GetLayerTexture(2).Get());
        } else {
            // Layer i at stage 2i - 1, the combined blend texture at stage 2.
            EXPECT_EQ(Stage(chunk, 0), data.GetLayerTexture(0).Get());
            EXPECT_EQ(Stage(chunk, 1), replacement);
            EXPECT_EQ(Stage(chunk, 3), data.GetLayerTexture(2).Get());
            EXPECT_NE(Stage(chunk, 2), replacement);
        }
        terrain.globals[1] = nullptr;
    }
}

TEST_F(ChunkDrawingTest, ASurfaceMaterialTakesTheChunksParametersAndTheEnvironmentRadius) {
    ChunkLod& chunk = *Add(1, 2, kSurfaceChunk, sizeof(kSurfaceChunk));
    StandInMaterial& material = MaterialOf(chunk);
    chunk.UpdateRenderParams();
    EXPECT_TRUE(material.floats.empty()) << "a material without g_fRoughness takes no surface";
    // This one name turns on the whole group of surface parameters, bump and Fresnel scaling
    // included.
    material.declared = {common::HashString("g_fRoughness")};
    struct Case {
        float hx;
        float hz;
        float radius;  // below 0: the terrain reports no range
    };
    // Swapping the two half sizes leaves the radius at 25, so the axes count alike. A small range
    // and an extremely long one both end at 100.
    const Case cases[] = {{0.5f, 8.0f, 100.0f},
                          {50.0f, 30.0f, 25.0f},
                          {30.0f, 50.0f, 25.0f},
                          {100000.0f, 4.0f, 100.0f},
                          {0.0f, 0.0f, -1.0f}};
    for (const Case& c : cases) {
        // Without this the radius of an earlier case would still be in the map, and the last case
        // could not show that none is written.
        material.floats.clear();
        terrain.bounds =
            c.radius < 0.0f ? math3d::BoundingBox{} : math3d::BoundingBox::FromCenter({3, 0, 4}, {c.hx, 2.0f, c.hz});
        chunk.UpdateRenderParams();
        EXPECT_FLOAT_EQ(material.floats["g_fRoughness"], 0.4f);
        EXPECT_FLOAT_EQ(material.floats["g_fBumpScaling"], 0.6f);
        EXPECT_EQ(material.floatArrays["g_pfFresnelScaling"], (std::vector<float>{34, 34.5f, 34.25f, 34.125f}));
        if (c.radius < 0.0f)
            EXPECT_EQ(material.floats.count("g_fMaxEnvironmentRadius"), 0u);
        else
            EXPECT_FLOAT_EQ(material.floats["g_fMaxEnvironmentRadius"], c.radius) << c.hx;
    }
    EXPECT_EQ(material.namedTextures["texEnvironment3"], chunk.GetData().GetEnvironmentTexture(3).Get());
}

TEST_F(ChunkDrawingTest, MergedChunksWriteTheirSlotAndAChunkRefusedASlotWritesNothing) {
    world.merge = true;
    Start();
    // Atlas and placement are set before the chunks are added, because the chunks pick them up
    // while they are initialised.
    terrain.atlas = Texture("land_blend_altas.bmp");
    terrain.placements[{1, 1}] = {0.25f, 0.5f, 0.125f};
    // Chunks (0 .. 2, 0 .. 2) fill page 0; the canonical chunk's light-map rectangle is (0.25, 0.5)-(0.75, 1).
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 3; ++x)
            AddCanonical(x, y);
    }
    ChunkLod& middle = *terrain.chunks.at({1, 1});
    const int32_t slot = middle.GetPoolSlot();
    // Slots are given out in the order of adding, row by row, so chunk (1, 1) gets 1 * 3 + 1 = 4.
    // Nine slots of 8 floats make the 72 of the page.
    ASSERT_EQ(slot, 4);
    uint32_t floats = 0;
    const float* params = terrain.pool->GetSlotParams(0, floats);
    ASSERT_EQ(floats, 72u);
    // Slot 4 starts at float 32. Its first four floats are the light map's corner (0.25, 0.5) and
    // size (0.5, 0.5), the next three the chunk's placement in the blend atlas. The eighth is not
    // checked.
    const std::vector<float> written(params + 8 * slot, params + 8 * slot + 7);
    EXPECT_EQ(written, (std::vector<float>{0.25f, 0.5f, 0.5f, 0.5f, 0.25f, 0.5f, 0.125f}));
    EXPECT_EQ(Stage(middle, 2), terrain.atlas) << "merged, the weights come from the terrain's atlas";

    // The page's parameters reach the chunk's material as its slot array once they change.
    middle.UpdateIndices();
    EXPECT_EQ(MaterialOf(middle).builtinValues[0x15], std::vector<float>(params, params + 72));

    // A tenth chunk of page 0 gets no slot: it does not draw and the page's slots keep their values.
    const uint32_t changes = terrain.pool->GetChangeCounter(0);
    auto data = std::make_unique<ChunkData>(0, 1);
    ASSERT_TRUE(data->LoadBytes({kCanonicalChunk, sizeof(kCanonicalChunk)}, false));
    // Made by hand, since Add expects InitRendering to succeed and would replace the chunk already
    // at (0, 1) in the map. For the same reason the test releases it itself.
    ChunkLod* refused = new ChunkLod(0, 1, std::move(data));
    refused->SetTerrain(&terrain);
    EXPECT_FALSE(refused->InitRendering());
    EXPECT_EQ(refused->GetPoolSlot(), -1);
    // For slot -1 the offset 8 * slot would be -8, ahead of the page's parameters, so both calls
    // have to leave the pool alone.
    refused->UpdateMergedParams();
    refused->RefreshMaterial();
    EXPECT_EQ(terrain.pool->GetChangeCounter(0), changes);
    refused->Release();
}

TEST_F(ChunkDrawingTest, WaterDrawsWithTheEffectOfTheTechniqueTypeAndAMisfitWaterNotAtAll) {
    render::IMaterial* waterMaterial = renderer.CreateMaterialFromTechnique(renderer.CreateSimpleTechnique(0, 9));
    // Set before the chunk is added, whose water draw item takes this material.
    terrain.water = waterMaterial;
    ChunkLod& chunk = *AddCanonical();
    ASSERT_EQ(effects.size(), 1u) << "the terrain system's type, 8, at first";
    RecordingEffect& simple = *effects[0];
    EXPECT_EQ(simple.kind, 8u);
    render::ITexture* ripple = nullptr;
    ASSERT_TRUE(simple.textures.GetTexture(0, &ripple)) << "the simple water takes the chunk's water texture";
    EXPECT_STREQ(ripple->GetName(), "water\\ripple.dds");
    EXPECT_EQ(chunk.GetWaterContext()->GetMaterial(), waterMaterial) << "and the terrain's water material";

    const float viewer[3] = {0, 0, 0};
    chunk.UpdateLod(viewer, nullptr, 0);
    chunk.UpdateIndices();
    // The masked water leaves one cell dry: 15 cells, every index within the water's 25 vertices.
    const std::vector<uint16_t>& list = chunk.GetWaterIndices();
    // 4 x 4 cells less the dry one leave 15, each with two triangles of three indices. The range
    // below counts triangles, 15 * 2 = 30, and the 25 vertices are 5 x 5.
    EXPECT_EQ(list.size(), 15u * 6);
    for (uint16_t index : list)
        EXPECT_LT(index, 25);
    EXPECT_EQ(chunk.GetWaterContext()->GetGeometry().GetRanges().at(0)[1], 30u);

    render::SceneContext scene;
    chunk.Submit(scene, {});
    EXPECT_TRUE(scene.ContainsRenderContext(chunk.GetRenderContext()));
    ASSERT_TRUE(scene.ContainsRenderContext(chunk.GetWaterContext()));
    ASSERT_EQ(simple.prepared.size(), 1u);
    EXPECT_EQ(simple.prepared[0].second, &scene);
    const render::RenderContext::Matrix& placed = chunk.GetWaterContext()->GetWorldMatrix();
    // Element 13 is the height in the matrix's translation: the node's own height plus the water
    // level of 1.25. Element 12 is the chunk's x.
    EXPECT_FLOAT_EQ(placed[13], chunk.GetSpaceNode()->GetWorldMatrix()(3, 1) + 1.25f) << "raised to its level";
    EXPECT_FLOAT_EQ(placed[12], chunk.GetOrigin().x);
    EXPECT_EQ(
        chunk.GetRenderContext()->GetStates(render::kStencilSlot),
        render::RenderStateCache::Instance().GetStencilStates({255, 0xC0, 1, 2, 0, 0, 6, 255, 255, 0, 0, 0, 0, 6}))
        << "state block 2 marks the ground's stencil bits";

    // A new type remakes the water's draw item; the advanced kind takes no water texture.
    chunk.SetWaterTechType(9);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(simple.released, 1);
    EXPECT_EQ(effects[1]->kind, 9u);
    EXPECT_FALSE(effects[1]->textures.GetTexture(0, &ripple));
    // No UpdateIndices has run since the change, so the new draw item must have been given the
    // triangles already built.
    EXPECT_EQ(chunk.GetWaterContext()->GetGeometry().GetRanges().at(0)[1], 30u);

    // Water of three cells on a chunk of four would index past its vertices: it is not drawn.
    zubo::testing::EngineWideLog log;
    ChunkLod& misfit = *Add(2, 2, kMisfitWaterChunk, sizeof(kMisfitWaterChunk));
    // Water of three cells has 4 x 4 = 16 vertices, while indices for four cells go up to 24. No
    // effect is even asked for, so the count below stays at 2.
    EXPECT_EQ(misfit.GetWaterEffect(), nullptr);
    EXPECT_TRUE(log.Contains("the water of chunk (2, 2) does not fit its grid"));
    misfit.UpdateLod(viewer, nullptr, 0);
    misfit.UpdateIndices();
    EXPECT_TRUE(misfit.GetWaterIndices().empty());
    EXPECT_EQ(effects.size(), 2u);
    waterMaterial->Release();
}

TEST_F(ChunkDrawingTest, SortKeysReachBothItemsAndTheGeometryOnlyDrawAddsTheGroundAlone) {
    ChunkLod& chunk = *AddCanonical();
    EXPECT_EQ(world::SortKeyedOf(&chunk), static_cast<world::ISortKeyed*>(&chunk));
    EXPECT_NE(static_cast<uint32_t>(chunk.GetType()) & world::ForwardLightProcessor::kProcessedKinds, 0u)
        << "the light processor hands terrain chunks their words";
    chunk.SetSortKeys(7, 9);
    EXPECT_EQ(chunk.GetRenderContext()->GetSortKeys(), (std::array<uint32_t, 2>{7, 9}));
    EXPECT_EQ(chunk.GetWaterContext()->GetSortKeys(), (std::array<uint32_t, 2>{7, 9}));
    chunk.SetSortBias(2.5f);
    EXPECT_FLOAT_EQ(chunk.GetSortBias(), 2.5f);
    const Vector3 origin = chunk.GetOrigin();
    // The chunk is 10 ahead of the viewer, and the bias adds 2.5. In the next check it is 10
    // behind and the result is 2.5, not -7.5: a negative distance becomes 0 before the bias is
    // added.
    EXPECT_FLOAT_EQ(chunk.GetDistanceAlong(origin - Vector3(0, 0, 10), {0, 0, 1}), 12.5f);
    EXPECT_FLOAT_EQ(chunk.GetDistanceAlong(origin + Vector3(0, 0, 10), {0, 0, 1}), 2.5f);

    const float viewer[3] = {0, 0, 0};
    // Level and indices are brought up to date first, so the water is missing from the scene
    // because of the kind of draw and not for want of triangles.
    chunk.UpdateLod(viewer, nullptr, 0);
    chunk.UpdateIndices();
    render::SceneContext depth;
    chunk.RenderGeometryOnly(depth);
    EXPECT_TRUE(depth.ContainsRenderContext(chunk.GetRenderContext()));
    EXPECT_FALSE(depth.ContainsRenderContext(chunk.GetWaterContext()));
    EXPECT_TRUE(effects[0]->prepared.empty()) << "no water work";
}

}  // namespace
}  // namespace zubo::terrain
