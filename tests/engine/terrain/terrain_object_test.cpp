// A terrain object over Python's ground (tests/fixtures/terrain/make_terrain_folder.py) in a world scene: its
// settings, its place among the scene's managers, its height and ray answers against numpy's
// (terrain_queries_reference.py), its texture picking, its ".ter" refusals and what it saves, which
// Python's struct reads back (make_ter_fixtures.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/terrain/chunk_lod.h"
#include "engine/terrain/terrain_script_head.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/space_object_kinds.h"
#include "engine/world/space/world_services.h"
#include "engine/world/space/i_space_node.h"
#include "tests/engine/terrain/terrain_fixture.h"
#include "tests/support/command_output.h"
#include "ter_fixtures.inc"

namespace zubo::terrain {
namespace {

// Adds to the fixture a ground that is loaded and settled, and the exchange of query and answer
// files with numpy.
class TerrainObjectTest : public testing::TerrainTest {
protected:
    // The ground with the options, loaded, with viewer 0 keeping `rings` rings around the chunk (0, 0).
    void LoadGround(const std::string& options = "", int32_t rings = 2) {
        // The function returns void because gtest's ASSERT macros require it.
        ASSERT_TRUE(testing::WriteTerrainFolder(folder.Path().string(), "land", options));
        ASSERT_NE(Load(), nullptr);
        // One unit less than the full ring distance keeps the outer ring out: 2 rings give 2 * 8 -
        // 1 = 15, so chunk centres 8 away load and those 16 away do not. That leaves 3 by 3 chunks
        // around (0, 0), the nine that the tests count on.
        ASSERT_TRUE(terrain->SetViewerDistance(0, static_cast<float>(rings) * testing::kGroundChunk - 1.0f));
        terrain->SetViewerPosition(0, testing::ChunkCentre(0, 0));
        ASSERT_TRUE(Drain());
    }
    void WriteFile(const std::string& name, const uint8_t* bytes, size_t size) {
        std::ofstream(folder.Path() / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes), size);
    }
    // numpy's answers to the queries, one line each.
    std::vector<std::string> Reference(const std::string& queries) {
        // The loaded chunks are written ahead of the queries, so that numpy answers over the same
        // part of the ground. The 4 and 2 on the command line are the ground's cells per chunk and
        // its unit.
        const std::string input = (folder.Path() / "queries.txt").string();
        const std::string output = (folder.Path() / "answers.txt").string();
        std::ofstream out(input);
        for (const auto& [key, chunk] : terrain->GetLoadedChunks())
            out << "chunk " << chunk->GetX() << ' ' << chunk->GetY() << '\n';
        out << queries;
        // Closing flushes the file; the script could otherwise read only part of the queries.
        out.close();
        const std::string command =
            std::string(ZUBO_TERRAIN_PYTHON) + " " ZUBO_TERRAIN_QUERIES_SCRIPT " 4 2 " + input + " " + output;
        // ASSERT cannot be used in a function that returns a value. After a failed script the
        // caller's check of the line count ends the test.
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(output);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Reading stops at the first word that is no number, so "none" gives an empty list. Callers
    // test for "none" before they index the result.
    static std::vector<double> Numbers(const std::string& line) {
        std::istringstream in(line);
        std::vector<double> values;
        for (double v = 0; in >> v;)
            values.push_back(v);
        return values;
    }
};

TEST_F(TerrainObjectTest, TheTerrainIsTheScenesTerrainAndItsChunkManager) {
    LoadGround();
    EXPECT_EQ(scene->GetSceneTerrain(), static_cast<world::ISceneTerrain*>(terrain));
    EXPECT_EQ(scene->GetObjectMgr(world::SpaceObjectKindFromName("TerrainChunk")),
              static_cast<world::IObjectMgr*>(terrain));
    EXPECT_EQ(terrain->GetCount(), 9);
    ChunkLod* chunk = terrain->GetChunk(1, 0);
    ASSERT_NE(chunk, nullptr);
    ASSERT_NE(chunk->GetSpaceNode(), nullptr);
    // A key holds the column in its upper 16 bits and the row in its lower ones: (1, 0) gives
    // 65536. Negative parts keep their 16-bit pattern, so (-1, -2) becomes 0xFFFF and 0xFFFE side
    // by side.
    EXPECT_EQ(terrain->GetChunkKeyOf(chunk), (1 << 16));
    EXPECT_EQ(Terrain::GetChunkKey(-1, -2), static_cast<int32_t>(0xFFFFFFFEu));
    struct Name {
        const char* name;
        ChunkLod* found;
    };
    // Names put the row first, so "terrain_0_1" is chunk (1, 0). The match is exact: a trailing
    // space, a padded zero, a missing part or a chunk that is not loaded all find nothing.
    const Name names[] = {{"terrain_0_1", chunk},    {"1_0", nullptr},         {"terrain_0_1 ", nullptr},
                          {"terrain_00_1", nullptr}, {"terrain_4_4", nullptr}, {"terrain_0", nullptr}};
    for (const Name& n : names)
        EXPECT_EQ(terrain->FindByName(n.name), static_cast<world::ISpaceObject*>(n.found)) << n.name;
    EXPECT_EQ(terrain->FindByName(nullptr), nullptr);
    math3d::BoundingBox box;
    EXPECT_EQ(terrain->GetChunkBoundingBox(box, 1, 0).valid, 1u);
    EXPECT_FLOAT_EQ(box.GetCenter().x, 8.0f);
    // A chunk that is not loaded gives a box marked invalid, so the flag must be read before the
    // box is used.
    EXPECT_EQ(terrain->GetChunkBoundingBox(box, 4, 4).valid, 0u);
    EXPECT_GE(scene->GetBounding().max.x, 12.0f) << "the scene's bounds took the chunks in";
    // Three chunks of 8 units centred on 0 reach from -12 to 12.
    EXPECT_FLOAT_EQ(scene->GetBounding().min.x, -12.0f);

    // Hidden and shown again through the scene's switch.
    static_cast<world::ISceneTerrain*>(terrain)->SetVisible(false);
    EXPECT_FALSE(chunk->IsVisible());
    static_cast<world::ISceneTerrain*>(terrain)->SetVisible(true);
    EXPECT_TRUE(chunk->IsVisible());
    // The scene's destruction takes the terrain with it, its chunks and cache included.
    terrain->SetViewerPosition(0, testing::ChunkCentre(2, 0));
    // Two moves without a Drain between them leave chunks in the cache and loads still pending, so
    // the destruction below has to deal with both.
    terrain->SetViewerPosition(0, testing::ChunkCentre(3, 3));
    ASSERT_GT(terrain->GetCachedCount(), 0u);
    ASSERT_FALSE(terrain->GetLoadingTasks().empty());
    // The scene destroys the terrain, so the pointer is cleared first; TearDown would otherwise
    // release an object that is gone.
    terrain = nullptr;
    scene.reset();
}

// Counts the triangles a box search reports and how many of them lie outside the box's chunk.
class CountedTriangles final : public ITerrain::IntersectCallback {
public:
    // The points are three corners of x, y, z, so index 3 * corner is x and the one two further is
    // z. Half a chunk is 4 units, and each corner beyond that adds one to outside. Returning true
    // asks for the next triangle.
    bool OnTriangle(const float points[9], const uint32_t attributes[3]) override {
        ++count;
        for (int corner = 0; corner < 3; ++corner)
            outside += std::fabs(points[3 * corner]) > 4.0f || std::fabs(points[3 * corner + 2]) > 4.0f ? 1 : 0;
        attributeSeen = attributeSeen || attributes[0] != 0;
        return true;
    }
    int count = 0;
    int outside = 0;
    bool attributeSeen = false;
};

// Stops after the first chunk.
class FirstChunk final : public world::IObjectQuery {
public:
    // Returning false ends the walk, so a single entry in the list shows that the answer was
    // obeyed.
    bool Test(world::ISpaceObject* object) override {
        seen.push_back(object);
        return false;
    }
    std::vector<world::ISpaceObject*> seen;
};

TEST_F(TerrainObjectTest, BoxSearchesAndVisitsGoOverTheLoadedChunks) {
    LoadGround();
    CountedTriangles triangles;
    // The 3.9 stays short of the chunk's edge at 4, so no neighbour is searched, and 50 covers the
    // ground's whole height. Two triangles for each of 4 by 4 cells make 32.
    terrain->QueryTriangles(math3d::BoundingBox::FromCenter({0.0f, 0.0f, 0.0f}, {3.9f, 50.0f, 3.9f}), triangles);
    EXPECT_EQ(triangles.count, 2 * 4 * 4) << "every triangle of chunk (0, 0) in world points";
    EXPECT_EQ(triangles.outside, 0);
    EXPECT_TRUE(triangles.attributeSeen);
    FirstChunk first;
    terrain->ForEach(first, nullptr);
    ASSERT_EQ(first.seen.size(), 1u);
    EXPECT_EQ(first.seen[0], static_cast<world::ISpaceObject*>(terrain->GetLoadedChunks().begin()->second));
    first.seen.clear();
    // Given a name, the walk visits only the chunk that bears it: row 1, column -1.
    terrain->ForEach(first, "terrain_1_-1");
    ASSERT_EQ(first.seen.size(), 1u);
    EXPECT_EQ(first.seen[0], static_cast<world::ISpaceObject*>(terrain->GetChunk(-1, 1)));
    EXPECT_EQ(terrain->GetChunkData(-1, 1), &terrain->GetChunk(-1, 1)->GetData());
    EXPECT_EQ(terrain->GetChunkData(4, 4), nullptr);
    terrain->SetUserPair(3, -4);
    int32_t a = 0, b = 0;
    terrain->GetUserPair(a, b);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, -4);
}

TEST_F(TerrainObjectTest, SettingsKeepTheirBounds) {
    LoadGround();
    struct Level {
        uint32_t level;
        float distance;
    };
    // The first three distances are 32 * (level + 1). Level 9 is the last one, and asking for
    // level 10 gives -1.
    for (const Level& l :
         {Level{0, 32.0f}, Level{1, 64.0f}, Level{2, 96.0f}, Level{3, 3000.0f}, Level{9, 9000.0f}, Level{10, -1.0f}})
        EXPECT_FLOAT_EQ(terrain->GetLodDistance(l.level), l.distance) << l.level;
    // Levels outside 0 to 9 are ignored, while the last valid one takes its value.
    terrain->SetLodDistance(10, 5.0f);
    terrain->SetLodDistance(-1, 5.0f);
    terrain->SetLodDistance(9, 5.0f);
    EXPECT_FLOAT_EQ(terrain->GetLodDistance(9), 5.0f);
    EXPECT_FLOAT_EQ(terrain->GetLayerScale(7), 1.0f);
    EXPECT_FLOAT_EQ(terrain->GetLayerScale(8), -1.0f);

    // A range is taken only when it rises and does not start below zero. The equal pair and the
    // negative start are both dropped and leave 1 to 2 in place.
    terrain->SetValueRange(1.0f, 2.0f);
    terrain->SetValueRange(3.0f, 3.0f);
    terrain->SetValueRange(-1.0f, 4.0f);
    EXPECT_FLOAT_EQ(terrain->GetValueRange()[0], 1.0f);
    EXPECT_FLOAT_EQ(terrain->GetValueRange()[1], 2.0f);

    // Chunk levels: a record per chunk, removed by 0, held by the chunk while it is loaded.
    ChunkLod* chunk = terrain->GetChunk(1, 1);
    ASSERT_NE(chunk, nullptr);
    // The triple holds column, row and value, the same three that SetChunkLod takes one by one.
    const int32_t triple[3] = {1, 1, 2};
    terrain->AddChunkLod(triple);
    // Chunk (4, 4) is not loaded, yet its record is kept for later; the loaded chunk (1, 1) takes
    // its value at once.
    terrain->SetChunkLod(4, 4, 3);
    EXPECT_EQ(chunk->GetForcedLevelShift(), 2);
    int32_t count = 0;
    const Terrain::LodOverride* records = terrain->GetChunkLodOverrides(count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(records[0].value, 2);
    // A value of 0 deletes the record and resets the loaded chunk. The record of (4, 4) moves to
    // the front, and once that goes too the answer is a null pointer.
    terrain->SetChunkLod(1, 1, 0);
    EXPECT_EQ(chunk->GetForcedLevelShift(), 0);
    records = terrain->GetChunkLodOverrides(count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(records[0].column, 4);
    terrain->SetChunkLod(4, 4, 0);
    EXPECT_EQ(terrain->GetChunkLodOverrides(count), nullptr);

    int32_t range[4] = {};
    ASSERT_TRUE(terrain->GetRange(range[0], range[1], range[2], range[3]));
    // The order is lowest and highest column, then lowest and highest row.
    EXPECT_EQ(std::vector<int32_t>(range, range + 4), (std::vector<int32_t>{-4, 4, -4, 4}));
    EXPECT_TRUE(terrain->ChunkExists(-4, 4));
    EXPECT_FALSE(terrain->ChunkExists(5, 0));
    EXPECT_FALSE(terrain->ChunkExists(0, -51)) << "outside the grid";
    // Existing and being loaded are different questions: (3, 3) lies within the file's range but
    // too far from the viewer to be in memory.
    EXPECT_TRUE(terrain->IsChunkLoaded(0, 0));
    EXPECT_FALSE(terrain->IsChunkLoaded(3, 3));

    // Layer textures: four slots, each replaced in turn.
    terrain->SetGlobalTexture(0, "tex\\a.dds");
    terrain->SetGlobalTexture(0, "tex\\b.dds");
    // Slots 4 and -1 are outside the four, so both calls must have no effect.
    terrain->SetGlobalTexture(4, "tex\\c.dds");
    terrain->SetGlobalTexture(-1, "tex\\c.dds");
    ASSERT_NE(terrain->GetGlobalTexture(0), nullptr);
    EXPECT_STREQ(terrain->GetGlobalTexture(0)->GetName(), "tex\\b.dds");
    EXPECT_EQ(terrain->GetGlobalTexture(4), nullptr);
    // A texture that does not load leaves the slot empty.
    terrain->SetGlobalTexture(3, "missing.dds");
    EXPECT_EQ(terrain->GetGlobalTexture(3), nullptr);

    // A terrain made in memory has no chunk in its grid until one is made.
    Terrain* empty = TerrainSystem::Instance().CreateTerrain(4, 2.0f, 1.0f, nullptr, 4);
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->GetRange(range[0], range[1], range[2], range[3]));
    // The failed chunk must not be marked in the grid either, or ChunkExists would report a chunk
    // that was never made.
    EXPECT_FALSE(empty->CreateFlatChunk(0, 0, "missing.dds")) << "a chunk of no layer";
    EXPECT_FALSE(empty->ChunkExists(0, 0));
    EXPECT_TRUE(empty->CreateFlatChunk(2, -1, "tex\\flat.dds"));
    // A chunk made by hand goes into the cache, and its column and row become the first bounds of
    // the range.
    EXPECT_TRUE(empty->IsChunkCached(2, -1));
    EXPECT_TRUE(empty->GetRange(range[0], range[1], range[2], range[3]));
    EXPECT_EQ(range[0], 2);
    EXPECT_EQ(range[2], -1);
    empty->ClearChunks();
    EXPECT_EQ(empty->GetCachedCount(), 0u);
    // TearDown releases only the fixture's own terrain, so this one is released by hand.
    empty->Release();
    // A dimension of 0 is refused with null and a log line.
    EXPECT_EQ(TerrainSystem::Instance().CreateTerrain(0, 2.0f, 1.0f, nullptr, 4), nullptr);
    EXPECT_TRUE(files.log.Contains("Invalid terrain"));
}

TEST_F(TerrainObjectTest, HeightsAndRaysEqualNumpysOnTheSameTriangles) {
    LoadGround();
    // The fixed seed repeats the same points on each run with a given standard library. The limit
    // of 11.9 keeps them within the nine loaded chunks, which end at 12.
    std::mt19937 random(277);
    std::uniform_real_distribution<float> inside(-11.9f, 11.9f);
    std::ostringstream queries;
    std::vector<std::array<float, 2>> points;
    for (int i = 0; i < 40; ++i) {
        points.push_back({inside(random), inside(random)});
        queries << "height " << points.back()[0] << ' ' << points.back()[1] << '\n';
    }
    // This point lies past the loaded chunks, so that "none" is compared as well.
    points.push_back({30.0f, 0.0f});
    queries << "height 30 0\n";
    struct Segment {
        Vector3 origin;
        Vector3 direction;
    };
    std::vector<Segment> rays;
    for (int i = 0; i < 20; ++i) {
        // The order in which these arguments are evaluated is up to the compiler. The queries are
        // written from the stored rays, so both sides see the same numbers whichever comes first.
        const Vector3 origin(inside(random), 15.0f, inside(random));
        rays.push_back({origin, Vector3(inside(random) * 0.3f, -30.0f, inside(random) * 0.3f)});
    }
    // Ground 11 below: a segment of 10 falls short, one of 12 reaches it.
    float ground = 0.0f;
    const float below[2] = {1.0f, 1.0f};
    ASSERT_TRUE(terrain->GetHeight(below, &ground, nullptr, nullptr));
    // The direction's length is the ray's reach, and t counts in parts of it. The ground 11 below
    // would be at t = 1.1 for the first ray, past its end, and is at 11 / 12, about 0.917, for the
    // second.
    rays.push_back({{1.0f, ground + 11.0f, 1.0f}, {0.0f, -10.0f, 0.0f}});
    rays.push_back({{1.0f, ground + 11.0f, 1.0f}, {0.0f, -12.0f, 0.0f}});
    // Starting under the ground.
    rays.push_back({{1.0f, ground - 1.0f, 1.0f}, {0.0f, 12.0f, 0.0f}});
    for (const Segment& ray : rays)
        queries << "ray " << ray.origin.x << ' ' << ray.origin.y << ' ' << ray.origin.z << ' ' << ray.direction.x << ' '
                << ray.direction.y << ' ' << ray.direction.z << '\n';
    const std::vector<std::string> expected = Reference(queries.str());
    // Answers are matched to queries by position alone, points first and rays after them, so one
    // line too few would shift all the rest.
    ASSERT_EQ(expected.size(), points.size() + rays.size());

    for (size_t i = 0; i < points.size(); ++i) {
        float height = 0.0f;
        float normal[3] = {};
        uint32_t attribute = 0;
        // The attribute is an integer handed out through a float pointer: its bits are copied, not
        // converted, so they land in a uint32_t.
        const bool hit = terrain->GetHeight(points[i].data(), &height, normal, reinterpret_cast<float*>(&attribute));
        ASSERT_EQ(hit, expected[i] != "none") << i;
        if (!hit)
            continue;
        // An answer holds the height or t, the three parts of the normal and then the attribute.
        const std::vector<double> want = Numbers(expected[i]);
        // The queries were printed with the stream's six significant digits, so numpy worked on
        // slightly rounded points; the tolerance allows for that.
        EXPECT_NEAR(height, want[0], 1e-4) << i;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(normal[axis], want[1 + axis], 1e-4) << i;
        EXPECT_EQ(attribute, static_cast<uint32_t>(want[4])) << i;
    }
    for (size_t i = 0; i < rays.size(); ++i) {
        const std::string& line = expected[points.size() + i];
        float t = 0.0f;
        Vector3 normal;
        uint32_t userData = 0;
        const bool hit = terrain->HitByRay({rays[i].origin, rays[i].direction}, t, &normal, &userData);
        ASSERT_EQ(hit, line != "none") << i;
        if (!hit)
            continue;
        const std::vector<double> want = Numbers(line);
        EXPECT_NEAR(t, want[0], 1e-4) << i;
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR((&normal.x)[axis], want[1 + axis], 1e-4) << i;
        EXPECT_EQ(userData, static_cast<uint32_t>(want[4])) << i;
    }
    // The last three rays are the short one, the long one and the one from below, so three from
    // the end is the short one. This makes sure that the comparison really met a miss.
    EXPECT_EQ(expected[points.size() + rays.size() - 3], "none") << "the short segment misses";
}

TEST_F(TerrainObjectTest, TheTextureUnderAPointIsTheStrongestLayers) {
    LoadGround("--layers 2");
    // Layer 1 covers the lower half of x in every chunk: blend 255 there, 0 in the upper half.
    struct Case {
        float x;
        float z;
        const char* texture;
    };
    // Chunk (0, 0) spans x from -4 to 4, so -3 is in its lower half and 3 in its upper. Chunk (1,
    // 0) starts at 4, so 5 is in the lower half again and 11 in the upper one.
    const Case cases[] = {{-3.0f, 1.0f, "tex\\top.dds"},
                          {3.0f, 1.0f, "tex\\base.dds"},
                          {5.0f, -2.0f, "tex\\top.dds"},
                          {11.0f, 7.0f, "tex\\base.dds"}};
    for (const Case& c : cases) {
        const char* texture = terrain->GetTexture(c.x, c.z);
        ASSERT_NE(texture, nullptr) << c.x;
        EXPECT_STREQ(texture, c.texture) << c.x << ", " << c.z;
    }
    EXPECT_EQ(terrain->GetTexture(30.0f, 0.0f), nullptr) << "no loaded chunk";
    // The ray drops from 20 to -20 above the first point of the table and must find the same
    // texture. Turned upwards it meets no ground and gives null.
    const char* picked = terrain->PickTexture({{-3.0f, 20.0f, 1.0f}, {0.0f, -40.0f, 0.0f}});
    ASSERT_NE(picked, nullptr);
    EXPECT_STREQ(picked, "tex\\top.dds");
    EXPECT_EQ(terrain->PickTexture({{-3.0f, 20.0f, 1.0f}, {0.0f, 40.0f, 0.0f}}), nullptr);
}

TEST_F(TerrainObjectTest, WaterAnswersWhereItIsWet) {
    // The literal holds two backslashes, of which a POSIX shell takes one away, so the script
    // receives shader\water.fx.
    LoadGround("--water 0.5 --water-effect shader\\\\water.fx");
    ASSERT_NE(terrain->GetWaterMaterial(), nullptr);
    float level = 0.0f;
    const float wet[2] = {1.0f, 1.0f};
    EXPECT_TRUE(terrain->GetWaterHeight(wet, &level));
    EXPECT_FLOAT_EQ(level, 0.5f);
    // Cell (0, 0) of every chunk is dry.
    const float dry[2] = {-3.5f, -3.5f};
    EXPECT_FALSE(terrain->GetWaterHeight(dry, &level));
    float t = 0.0f;
    // The water at 0.5 is 10 below the start: half of a reach of 20, but beyond a reach of 5.
    ASSERT_TRUE(terrain->HitWaterByRay({{1.0f, 10.5f, 1.0f}, {0.0f, -20.0f, 0.0f}}, t));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FALSE(terrain->HitWaterByRay({{1.0f, 10.5f, 1.0f}, {0.0f, -5.0f, 0.0f}}, t));
}

// The world's merge and bake switches on.
class MergingWorld final : public zubo::testing::NullWorld {
public:
    // Only these two answers differ from the empty world, so what changes in the terrain comes
    // from them.
    bool GetMergeTerrain() override { return true; }
    bool GetUseTerrainBakeTexture() override { return true; }
};

TEST_F(TerrainObjectTest, MergedAndBakedTerrainsReadTheirBlendAtlasAndBakeTextures) {
    MergingWorld merging;
    // The merging world is published before the load, so that the terrain sees its switches from
    // the start.
    SetEngineInterface(EngineInterface::kWorld, static_cast<world::IWorld*>(&merging));
    ASSERT_TRUE(testing::WriteTerrainFolder(folder.Path().string(), "land"));
    // Without the side files: each is said missing and the terrain loads all the same.
    ASSERT_NE(Load(), nullptr);
    EXPECT_TRUE(files.log.Contains("Unable to open file land_blend_config.xml"));
    EXPECT_TRUE(files.log.Contains("Terrain atlas not found."));
    EXPECT_FALSE(terrain->IsBakeLoaded());
    ASSERT_NE(terrain->GetVertexPool(), nullptr);
    // The side files are looked for during a load, so the terrain is dropped and loaded again once
    // they exist. Clearing the pointer keeps TearDown from releasing it twice.
    terrain->Release();
    terrain = nullptr;

    std::ofstream(folder.Path() / "land_blend_config.xml")
        << "<Root><BlendMapAltlas scale=\"0.5\"><e id=\"3\" u=\"0.25\" v=\"0.75\"/><f id=\"3\" u=\"9\" v=\"9\"/>"
        << "<g u=\"0.5\"/></BlendMapAltlas></Root>";
    std::ofstream(folder.Path() / "land_terrain_bake.tga") << "baked";
    ASSERT_NE(Load(), nullptr);
    ASSERT_NE(terrain->GetBlendAtlas(), nullptr);
    EXPECT_STREQ(terrain->GetBlendAtlas()->GetName(), "land_blend_altas.bmp");
    EXPECT_FLOAT_EQ(terrain->GetBlendAtlasScale(), 0.5f);
    using Entries = std::map<int32_t, std::pair<float, float>>;
    // The entry without id and v counts as id 0 with v 0, and the second entry of id 3 is dropped.
    // The element names e, f and g play no part.
    EXPECT_EQ(terrain->GetBlendAtlasEntries(), (Entries{{0, {0.5f, 0.0f}}, {3, {0.25f, 0.75f}}}))
        << "a later entry of an id does not replace the first";
    EXPECT_TRUE(terrain->IsBakeLoaded());
    ASSERT_NE(terrain->GetBakeTexture(0), nullptr);
    EXPECT_STREQ(terrain->GetBakeTexture(0)->GetName(), "land_terrain_bake.tga");
    EXPECT_EQ(terrain->GetBakeTexture(1), nullptr);
    // The merged chunks take slots of the pool's pages.
    terrain->SetViewerPosition(0, testing::ChunkCentre(0, 0));
    ASSERT_TRUE(Drain());
    // LoadGround was not used, so the viewer keeps its default distance, which takes in 7 by 7
    // chunks instead of nine.
    EXPECT_EQ(terrain->GetCount(), 49);
    EXPECT_GE(terrain->GetChunk(0, 0)->GetPoolSlot(), 0);
    EXPECT_GT(terrain->GetVertexPool()->GetPageCount(), 1u);
    terrain->Release();
    terrain = nullptr;
    // The merging world is a local variable, so the terrain is released and the fixture's world
    // put back before it goes out of scope.
    SetEngineInterface(EngineInterface::kWorld, static_cast<world::IWorld*>(&worldStandIn));
}

TEST_F(TerrainObjectTest, FilesOfOtherVersionsAreRefusedWithTheirReason) {
    struct Case {
        const uint8_t* bytes;
        size_t size;
        const char* logged;
    };
    // The size is stored beside the pointer because an array loses its length when it becomes one.
    const Case cases[] = {{kTerVersion12, sizeof(kTerVersion12), "terrain version too new to read"},
                          {kTerVersion0, sizeof(kTerVersion0), "terrain version too old to read"},
                          {kTerWrongName, sizeof(kTerWrongName), "Invalid terrain file land.ter"}};
    for (const Case& c : cases) {
        WriteFile("land.ter", c.bytes, c.size);
        EXPECT_EQ(Load(), nullptr) << c.logged;
        EXPECT_TRUE(files.log.Contains(c.logged));
        // A refused terrain must leave no trace in the scene, neither as its terrain nor as its
        // manager of chunks.
        EXPECT_EQ(scene->GetSceneTerrain(), nullptr);
        EXPECT_EQ(scene->GetObjectMgr(world::SpaceObjectKindFromName("TerrainChunk")), nullptr);
    }
    const size_t lines = files.log.Lines().size();
    EXPECT_EQ(TerrainSystem::Instance().LoadTerrain("nothing", *scene), nullptr);
    EXPECT_EQ(files.log.Lines().size(), lines) << "a missing file fails quietly";
    // A water effect that does not load fails the terrain.
    ASSERT_TRUE(testing::WriteTerrainFolder(folder.Path().string(), "wet", "--water-effect missing\\\\water.fx"));
    // The name is given with its extension here, while the other loads leave it out.
    EXPECT_EQ(Load("wet.ter"), nullptr);
}

TEST_F(TerrainObjectTest, SavingWritesTheFileAndEveryChunkAndPythonReadsThemBack) {
    LoadGround("--water 0.5 --water-effect shader\\\\water.fx");
    // One column to the right, columns 0 to 2 are loaded and the three chunks of column -1 move
    // into the cache.
    terrain->SetViewerPosition(0, testing::ChunkCentre(1, 0));
    ASSERT_TRUE(Drain());
    ASSERT_EQ(terrain->GetCachedCount(), 3u);
    terrain->SetFlagA(true);
    const std::filesystem::path saved = folder.Path() / "saved" / "land";
    // The folder is made ahead of the save, so that all the files it writes can be counted there.
    std::filesystem::create_directories(saved.parent_path());
    terrain->Save(saved.string().c_str());
    const std::string water = "shader\\water.fx";
    // The water name has 15 characters, which makes 24 + 10116 + 15 = 10155 bytes.
    EXPECT_EQ(std::filesystem::file_size(saved.string() + ".ter"), 24u + 10116u + water.size());
    const std::string read =
        zubo::testing::CommandOutput(std::string(ZUBO_TERRAIN_PYTHON) + " " ZUBO_TER_FIXTURES_SCRIPT " check " +
                                     saved.string() + ".ter " + std::to_string(water.size()));
    // The list starts at (-4, -4), a chunk that was never loaded: the saved grid keeps all the
    // chunks of the file, not just those in memory.
    EXPECT_NE(read.find("4 2.0 [(-4, -4), (-4, -3)"), std::string::npos) << read;
    EXPECT_NE(read.find(water), std::string::npos) << read;
    int chunkFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(saved.parent_path()))
        chunkFiles += entry.path().extension() == ".chunk" ? 1 : 0;
    EXPECT_EQ(chunkFiles, 12) << "nine loaded and three cached";
    EXPECT_TRUE(std::filesystem::exists(saved.string() + "_water.mtg"));
    // The saved terrain loads again with its flag.
    terrain->Release();
    // The fixture's pointer takes the second terrain, so TearDown releases it.
    terrain = static_cast<Terrain*>(TerrainSystem::Instance().LoadTerrain("saved/land", *scene));
    ASSERT_NE(terrain, nullptr);
    EXPECT_TRUE(terrain->GetFlagA());
    EXPECT_EQ(terrain->GetFileData().waterMaterial, water);
    terrain->Save("");
}

TEST_F(TerrainObjectTest, SceneMacrosReachTheChunksAndTheChunksFromTheCache) {
    LoadGround();
    auto* material = static_cast<render::stand_in::StandInMaterial*>(terrain->GetChunk(0, 0)->GetMaterial());
    ASSERT_NE(material, nullptr);
    material->macroValues["FOG_ENABLE"] = "FALSE";
    // Zeroing the macro first leaves no stray bytes behind the short strings copied into it.
    world::SceneMacro macro{};
    std::strcpy(macro.name, "FOG_ENABLE");
    std::strcpy(macro.value, "TRUE");
    terrain->ApplySceneMacros(&macro, 1);
    EXPECT_EQ(material->macroValues["FOG_ENABLE"], "TRUE");
    EXPECT_EQ(material->rebuilds, 1);
    terrain->ApplySceneMacros(&macro, 1);
    // A rebuild is only made when a value differs, so applying the same list twice costs nothing.
    EXPECT_EQ(material->rebuilds, 1) << "nothing changed";
    ASSERT_EQ(terrain->GetSceneMacros().size(), 1u);
    // The look of the materials takes the macro too, so chunks built later start with it.
    EXPECT_EQ(terrain->GetMaterials()->GetLook().extraMacros, (MacroList{{"FOG_ENABLE", "TRUE"}}));
    std::strcpy(macro.value, "MAYBE");
    terrain->ApplySceneMacros(&macro, 1);
    EXPECT_EQ(terrain->GetSceneMacros().size(), 1u) << "a macro of the same name takes the new value";
    EXPECT_STREQ(terrain->GetSceneMacros()[0].value, "MAYBE");
    // A chunk back from the cache takes the list: its material held another value meanwhile.
    terrain->SetViewerPosition(0, testing::ChunkCentre(3, 0));
    // Chunk (0, 0) is now 24 units from the viewer and in the cache. Changing its value there
    // proves that the return sets the macro again and does not merely keep the old one. The return
    // happens within SetViewerPosition, so no Drain is needed.
    material->macroValues["FOG_ENABLE"] = "FALSE";
    terrain->SetViewerPosition(0, testing::ChunkCentre(0, 0));
    EXPECT_EQ(material->macroValues["FOG_ENABLE"], "MAYBE");
}

TEST_F(TerrainObjectTest, ALightMapAndABlendModeReachTheChunk) {
    LoadGround();
    const float rect[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    const float value[3] = {0.5f, 0.6f, 0.7f};
    terrain->SetChunkLightmap(1, 1, "lightmap\\atlas_1.dds", rect, 3, value);
    // The reference stays valid because the viewer does not move, so the chunk stays loaded and
    // shows each change below.
    const ChunkData& data = terrain->GetChunk(1, 1)->GetData();
    ASSERT_NE(data.GetLightMapAtlas().Get(), nullptr);
    EXPECT_EQ(data.GetLightMapAtlas().GetName(), "lightmap\\atlas_1.dds");
    EXPECT_FLOAT_EQ(data.GetAtlasRect()[3], 0.4f);
    EXPECT_EQ(data.GetLightMapWord(), 3u);
    // A null name takes the light map away again.
    terrain->SetChunkLightmap(1, 1, nullptr, rect, 0, value);
    EXPECT_EQ(data.GetLightMapAtlas().Get(), nullptr);
    // Chunk (4, 4) is not loaded, so this call has no chunk to change and must simply return.
    terrain->SetChunkLightmap(4, 4, "lightmap\\atlas_1.dds", rect, 3, value);
    terrain->SetChunkParam(1, 1, 0);
    EXPECT_EQ(data.GetBlendMode(), 0);
}

TEST_F(TerrainObjectTest, ASceneDescriptionLoadsItsTerrainWithItsLevelsAndForgetsItWhenItGoes) {
    ASSERT_TRUE(testing::WriteTerrainFolder(folder.Path().string(), "land"));
    // The scene finds the terrain system through this shared pointer. It is cleared right after
    // the load so that no other test meets it.
    world::GetWorldServices().terrain = &TerrainSystem::Instance();
    utils::XmlDocHandle description;
    const std::string text =
        "<SceneHeader><Terrain File=\"land.ter\"><LODs><Level Distance=\"5\"/>"
        "<Level Distance=\"7\"/></LODs><ChunkLod a=\"1,1,2\" b=\"-1,0,1\"/></Terrain></SceneHeader>";
    ASSERT_TRUE(description.LoadBuffer(text.data(), text.size()));
    // Load is not used here, so the loader's worker is started by hand.
    loader.Start(nullptr);
    scene->GetLoadMgr(true);
    ASSERT_TRUE(scene->LoadTerrain(*description.Get()));
    world::GetWorldServices().terrain = nullptr;
    terrain = static_cast<Terrain*>(scene->GetSceneTerrain());
    ASSERT_NE(terrain, nullptr);
    EXPECT_FLOAT_EQ(terrain->GetLodDistance(0), 5.0f);
    EXPECT_FLOAT_EQ(terrain->GetLodDistance(1), 7.0f);
    // The description gives two levels, so the third keeps its default.
    EXPECT_FLOAT_EQ(terrain->GetLodDistance(2), 96.0f);
    int32_t count = 0;
    EXPECT_EQ(terrain->GetChunkLodOverrides(count)[0].value, 2);
    // Each attribute of ChunkLod is one record of column, row and value, whatever its name, so a
    // and b make two.
    EXPECT_EQ(count, 2);
    terrain->SetViewerPosition(0, testing::ChunkCentre(0, 0));
    // The move has queued loads that are not yet taken in, so the progress must be read before
    // Drain.
    EXPECT_LT(scene->GetProgress(), 1.0f) << "the terrain's loads count";
    ASSERT_TRUE(Drain());
    EXPECT_EQ(terrain->GetChunk(1, 1)->GetForcedLevelShift(), 2) << "the record reached the chunk as it arrived";
    // Its script object lets it go while the scene stays: the scene keeps no pointer to it.
    terrain->Release();
    terrain = nullptr;
    EXPECT_EQ(scene->GetSceneTerrain(), nullptr);
    // With the terrain gone, its unfinished work no longer counts.
    EXPECT_FLOAT_EQ(scene->GetProgress(), 1.0f);
}

TEST_F(TerrainObjectTest, TheScriptObjectIsDetachedWhenTheTerrainGoes) {
    LoadGround();
    // The callback is a plain function pointer, so its lambda can capture nothing; a static
    // variable is reachable without a capture.
    static PyObject* detached = nullptr;
    TerrainScriptHead head{1, nullptr, nullptr, [](PyObject* self) { detached = self; }};
    // No Python interpreter is involved: the terrain gets the head's address under another type
    // and reaches the callback through the head's fields. The head is a local, so the release has
    // to come before the test ends.
    auto* object = reinterpret_cast<PyObject*>(&head);
    terrain->SetScriptObject(object);
    EXPECT_EQ(terrain->GetScriptObject(), object);
    terrain->Release();
    terrain = nullptr;
    // The callback receives the very pointer that was set.
    EXPECT_EQ(detached, object);
    EXPECT_EQ(scene->GetSceneTerrain(), nullptr);
    EXPECT_EQ(scene->GetObjectMgr(world::SpaceObjectKindFromName("TerrainChunk")), nullptr);
}

}  // namespace
}  // namespace zubo::terrain
