// Region maps, chunk .vis files and occlusion id maps written by Python's struct
// (tests/fixtures/world/make_visibility_files.py), whose own reading of the formats gives the answers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/utils/byte_cursor.h"
#include "engine/world/space/cgi_visibility_map.h"
#include "engine/world/space/cgi_visibility_map_view.h"
#include "engine/world/space/chunk_visibility_map_view.h"
#include "engine/world/space/occlude_id_map.h"
#include "engine/world/space/visibility_chunk.h"
#include "engine/world/space/visibility_data.h"
#include "tests/support/recording_log.h"
#include "tests/support/temp_path.h"
#include "visibility_files.inc"

namespace zubo::world {
namespace {

// Reads the whole file in binary mode, so no byte is translated on the way in. A file that can't
// be opened gives an empty vector rather than an error, which then shows up as a failed load in
// the test that asked for it.
std::vector<uint8_t> Fixture(const char* name) {
    std::ifstream file(std::string(kVisibilityFixtureDir) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// The chunk grid of the fixture's chunk size.
class GridScene final : public IVisibilityScene {
public:
    // Chunks are centred on multiples of the chunk size, the half added before the floor seeing to
    // that. With a chunk size k, x from -0.5k up to but not including 0.5k is row 0, and 0.5k
    // itself is row 1. ReadChunk places its chunks by the same rule, so the two must change
    // together. Height plays no part, and each position has a chunk, negative rows and columns
    // included.
    bool GetChunkOfPosition(const Vector3& p, int32_t& row, int32_t& col) override {
        row = static_cast<int32_t>(std::floor(p.x / kChunkSize + 0.5f));
        col = static_cast<int32_t>(std::floor(p.z / kChunkSize + 0.5f));
        return true;
    }
    int32_t GetTerrainChunkOccludeId(int32_t, int32_t) override { return -1; }
};

TEST(CgiVisibilityMapTest, ViewsAnswerAsPythonReadsTheMap) {
    // Both fixtures are held to one table of answers, so the two files must describe the same
    // visibility.
    for (const char* name : {"cgivismap.bin", "cgivismap_tag.bin"}) {
        const std::vector<uint8_t> bytes = Fixture(name);
        CgiVisibilityMap map;
        ASSERT_TRUE(map.Load(bytes.data(), bytes.size())) << name;
        ASSERT_EQ(map.GetRegions().size(), 2u);
        ASSERT_NE(map.FindRegion(7), nullptr);
        // 0x10000 is one more than 16 bits can hold: a set count narrowed to 16 bits anywhere in
        // the load would read 0 here.
        EXPECT_EQ(map.FindRegion(9)->setCount, 0x10000u);
        for (const RegionCase& c : kRegionCases) {
            // A new view for each case keeps the cases independent. A shared one could keep the
            // answer of the camera before it when the two stand close together, as the next test
            // shows.
            CgiVisibilityMapView view(&map);
            view.Update({c.camera[0], c.camera[1], c.camera[2]});
            EXPECT_EQ(view.IsObjectVisible(c.id), c.visible)
                << name << " (" << c.camera[0] << ", " << c.camera[1] << ", " << c.camera[2] << ") id " << c.id;
        }
    }
}

TEST(CgiVisibilityMapTest, SmallCameraMovesKeepTheAnswer) {
    const std::vector<uint8_t> bytes = Fixture("cgivismap.bin");
    CgiVisibilityMap map;
    ASSERT_TRUE(map.Load(bytes.data(), bytes.size()));
    CgiVisibilityMapView view(&map);
    view.Update({5, 5, 5});
    EXPECT_FALSE(view.IsObjectVisible(1));
    view.Update({5.5f, 5, 5});  // into the next cell's set only past 0.5
    EXPECT_FALSE(view.IsObjectVisible(1));
    // This camera is 9.5 from the last one and 10 from the first, so whichever of them the view
    // measures from, the move is large enough for a new choice.
    view.Update({15, 5, 5});
    EXPECT_TRUE(view.IsObjectVisible(1));
}

// One cell around the origin whose set hides object 0: a camera that starts there is judged at once.
TEST(CgiVisibilityMapTest, TheFirstUpdateChoosesTheRegionWhereverTheCameraStands) {
    CgiVisibilityMap map;
    // The map owns a region once AddRegion has it, so the test doesn't delete it.
    auto* region = new VisibilityRegion;
    region->id = 1;
    region->bounds.min = Vector3(-1.0f, -1.0f, -1.0f);
    region->bounds.max = Vector3(1.0f, 1.0f, 1.0f);
    // One cell of size 2 spans the box from -1 to 1, hence a count of one on each axis. The sizes
    // and the tables below describe the same single cell and single object and have to agree.
    region->cellSize = 2.0f;
    region->cellsX = region->cellsY = region->cellsZ = 1;
    region->objectCount = 1;
    region->objectTableRange = 1;
    region->objectTable = {0, 0};
    region->setRowBytes = 1;
    region->setCount = 1;
    region->cellTable = {0, 0};
    // One row of one byte is the whole set table. Object 0's bit is clear in it, and a clear bit
    // means hidden, so the expected answer can't be mistaken for the visible one that a view
    // without a region gives.
    region->sets = {0};
    map.AddRegion(1, region);
    CgiVisibilityMapView view(&map);
    view.Update({0.1f, 0.0f, 0.2f});
    EXPECT_FALSE(view.IsObjectVisible(0));
}

// A region that was added or removed may have freed the one a view chose: the view answers
// visible until its next update, which chooses again wherever the camera stands.
TEST(CgiVisibilityMapTest, AViewNeverReadsARegionTheMapFreed) {
    const std::vector<uint8_t> bytes = Fixture("cgivismap.bin");
    // Removal and replacement are both tried. After a replacement the id is still found in the
    // map, so a view can't tell from the id alone that its region is another one.
    for (const bool replace : {false, true}) {
        CgiVisibilityMap map;
        ASSERT_TRUE(map.Load(bytes.data(), bytes.size()));
        CgiVisibilityMapView view(&map);
        view.Update({5, 5, 5});
        ASSERT_FALSE(view.IsObjectVisible(1));
        const int32_t chosen = map.GetRegions().front()->id;
        // Makes sure that the region about to go is one that holds the camera, without which the
        // test would prove nothing about the view's choice.
        ASSERT_TRUE(map.FindRegion(chosen)->Contains({5, 5, 5}));
        auto* hollow = new VisibilityRegion;
        hollow->id = chosen;
        // The bounds are copied while the old region is still alive. With the same box the new
        // region holds the camera too, so the next update can choose it.
        hollow->bounds = map.FindRegion(chosen)->bounds;
        if (replace)
            map.AddRegion(chosen, hollow);
        else {
            // This region was never handed to the map, so it is still the test's to free.
            delete hollow;
            map.RemoveRegion(chosen);
        }
        // Asked before any update: the view has to notice by itself that the map changed and must
        // not go back to the region it remembered.
        EXPECT_TRUE(view.IsObjectVisible(1));
        view.Update({5, 5, 5});
        // The replacement has no cells and covers no object; with the region gone none holds the camera.
        EXPECT_TRUE(view.IsObjectVisible(1));
    }
}

// Regions loaded into a map a view already looked at are chosen at the next update, the camera unmoved.
TEST(CgiVisibilityMapTest, ALoadedRegionIsChosenWithoutACameraMove) {
    CgiVisibilityMap map;
    CgiVisibilityMapView view(&map);
    // The update against an empty map finds no region but still leaves the view with this camera
    // position. The later update repeats it exactly, so a test of distance alone would skip the
    // choice and miss the loaded regions.
    view.Update({5, 5, 5});
    ASSERT_TRUE(view.IsObjectVisible(1));
    const std::vector<uint8_t> bytes = Fixture("cgivismap.bin");
    ASSERT_TRUE(map.Load(bytes.data(), bytes.size()));
    view.Update({5, 5, 5});
    EXPECT_FALSE(view.IsObjectVisible(1));
}

TEST(CgiVisibilityMapTest, SaveWritesTheLoadedFileByteForByte) {
    zubo::testing::ScratchFolder folder("vismap-save");
    const std::string source = std::string(kVisibilityFixtureDir) + "/cgivismap.bin";
    const std::string saved = (folder.Path() / "saved.bin").string();
    CgiVisibilityMap map;
    const std::vector<uint8_t> bytes = Fixture("cgivismap.bin");
    ASSERT_TRUE(map.Load(bytes.data(), bytes.size()));
    map.Save(saved.c_str());
    // cmp exits with 0 only when the files are equal in content and length, and -s keeps it from
    // printing. The quotes hold paths with spaces together.
    EXPECT_EQ(std::system(("cmp -s '" + source + "' '" + saved + "'").c_str()), 0);

    // The log starts after the good save, so the line looked for can only come from the save
    // below, whose folder "missing" was never created.
    zubo::testing::EngineWideLog log;
    map.Save((folder.Path() / "missing" / "map.bin").string().c_str());
    EXPECT_TRUE(log.Contains("Unable to save visibility data, maybe it's read only!"));
}

TEST(CgiVisibilityMapTest, RegionsAreReplacedAndRemovedById) {
    CgiVisibilityMap map;
    auto* first = new VisibilityRegion;
    first->id = 3;
    map.AddRegion(3, first);
    auto* second = new VisibilityRegion;
    second->id = 3;
    // Adding under an id in use takes the old region's place instead of standing beside it: the
    // count stays 1 and the lookup gives the second pointer. The first one must not be used after
    // this.
    map.AddRegion(3, second);
    ASSERT_EQ(map.GetRegions().size(), 1u);
    EXPECT_EQ(map.FindRegion(3), second);
    map.RemoveRegion(3);
    EXPECT_EQ(map.FindRegion(3), nullptr);
    EXPECT_TRUE(map.GetRegions().empty());
}

TEST(CgiVisibilityMapTest, DamagedFilesAreRefusedWholeAndLogged) {
    zubo::testing::EngineWideLog log;
    const std::vector<uint8_t> bytes = Fixture("cgivismap.bin");
    struct Case {
        std::vector<uint8_t> data;
        const char* line;
    };
    // Byte 4 is the low byte of the version, right after the four bytes of the tag.
    std::vector<uint8_t> badVersion = bytes;
    badVersion[4] = 2;
    // Region 0's cell counts at offset 44: 2^16 each wraps to 0 in 32 bits.
    std::vector<uint8_t> hugeCells = bytes;
    for (size_t at : {44u, 48u, 52u})
        common::StoreU32LE(hugeCells.data() + at, 0x10000);
    // The object count follows the three cell counts. This is the largest 32-bit value, so adding
    // even 1 to it in 32 bits gives 0, and a size worked out that way would look small enough to
    // fit the file.
    std::vector<uint8_t> hugeObjects = bytes;
    common::StoreU32LE(hugeObjects.data() + 56, 0xFFFFFFFF);
    // The cases go from the front of the file to its end: ten bytes are too few for a header, then
    // come a wrong tag, a wrong version, impossible counts in region 0, and a last region short of
    // one byte.
    const Case cases[] = {
        {{'v', 'i', 's', 0, 1, 0, 0, 0, 0, 0}, "invalid visibility data file!!"},
        {{'v', 'i', 'x', 0, 1, 0, 0, 0, 0, 0, 0, 0}, "invalid visibility data file flag!!"},
        {badVersion, "invalid visibility data file version!!"},
        {hugeCells, "invalid visibility data file region 0!!"},
        {hugeObjects, "invalid visibility data file region 0!!"},
        {std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), "invalid visibility data file region 1!!"}};
    for (const Case& c : cases) {
        CgiVisibilityMap map;
        EXPECT_FALSE(map.Load(c.data.data(), c.data.size())) << c.line;
        // The last case matters most here: region 0 is read in full before region 1 fails, and it
        // still must not stay in the map.
        EXPECT_TRUE(map.GetRegions().empty()) << c.line;
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
}

// Every cut of a small map and random byte changes: refused or read, never a read outside the bytes.
TEST(CgiVisibilityMapTest, TruncatedAndFuzzedMapsNeverReadOutsideTheirBytes) {
    zubo::testing::EngineWideLog log;
    const std::vector<uint8_t> bytes = Fixture("cgivismap.bin");
    CgiVisibilityMap full;
    ASSERT_TRUE(full.Load(bytes.data(), bytes.size()));
    // Region 9 with its 65536 sets makes up much of the data. Without it the map is small enough
    // to try each cut length and thousands of changed copies.
    full.RemoveRegion(9);
    const std::vector<uint8_t> small = full.Serialize();
    // Each shorter length has to be refused, from no bytes at all to all but the last one.
    for (size_t cut = 0; cut < small.size(); ++cut) {
        CgiVisibilityMap map;
        EXPECT_FALSE(map.Load(small.data(), cut)) << cut;
    }
    // The fixed seed makes each run change the same bytes, so a failing round can be repeated.
    std::mt19937 random(114);
    for (int round = 0; round < 3000; ++round) {
        // Each round starts from the intact bytes and changes at most three of them; the same
        // place may be drawn twice.
        std::vector<uint8_t> changed = small;
        for (int k = 0; k < 3; ++k)
            changed[random() % changed.size()] = static_cast<uint8_t>(random());
        CgiVisibilityMap map;
        // A change may leave the map readable, so neither outcome is an error. The maps that do
        // load are asked for answers, which are thrown away: what counts is that looking them up
        // stays within the tables.
        if (!map.Load(changed.data(), changed.size()))
            continue;
        CgiVisibilityMapView view(&map);
        for (const RegionCase& c : kRegionCases) {
            view.Update({c.camera[0], c.camera[1], c.camera[2]});
            view.IsObjectVisible(c.id);
        }
    }
}

// Gives a chunk in place at its row and column, or null when the bytes are refused. The caller
// owns it until VisibilityData::AddChunk accepts it.
VisibilityChunk* ReadChunk(const char* name, int32_t row = kChunkRow, int32_t col = kChunkCol) {
    const std::vector<uint8_t> bytes = Fixture(name);
    auto* chunk = new VisibilityChunk(row, col);
    if (!chunk->Read(bytes.data(), bytes.size())) {
        delete chunk;
        return nullptr;
    }
    // The offset is the middle of the chunk as GridScene counts: row 1, column 0 lies at one chunk
    // size along x and 0 along z.
    chunk->SetOffset({row * kChunkSize, 0.0f, col * kChunkSize});
    return chunk;
}

TEST(ChunkVisibilityTest, ViewsAnswerAsPythonReadsTheChunk) {
    GridScene grid;
    for (const ChunkCase& c : kChunkCases) {
        // The data is declared before the view that points to it, so it is destroyed after the
        // view. The blend belongs to the case and is fixed when the data is made, hence new data
        // each time.
        VisibilityData data(&grid, kChunkSize, c.blend);
        ASSERT_TRUE(data.AddChunk(ReadChunk("chunk.vis")));
        ChunkVisibilityMapView view;
        view.SetData(&data);
        view.Update({c.camera[0], c.camera[1], c.camera[2]});
        EXPECT_EQ(view.IsObjectVisible(c.id), c.visible) << "(" << c.camera[0] << ", " << c.camera[1] << ", "
                                                         << c.camera[2] << ") blend " << c.blend << " id " << c.id;
    }
}

TEST(ChunkVisibilityTest, WithoutDataOrChunksEveryObjectIsVisible) {
    GridScene grid;
    ChunkVisibilityMapView view;
    // No data has been set yet, so both the update and the question have to manage without any.
    view.Update({40, 0, -80});
    EXPECT_TRUE(view.IsObjectVisible(40));
    VisibilityData empty(&grid, kChunkSize, 0.0f);
    // GridScene does name a chunk for this camera, but none is filed under it, so the view ends up
    // with no current chunk and hides nothing.
    view.SetData(&empty);
    view.Update({40, 0, -80});
    EXPECT_TRUE(view.IsObjectVisible(40));
    EXPECT_EQ(view.GetCurrentChunk(), nullptr);
}

TEST(ChunkVisibilityTest, ChunksAreFiledByRowAndColOnce) {
    GridScene grid;
    VisibilityData data(&grid, kChunkSize, 0.0f);
    // These places are picked to collide under a careless key: row * 1000 + col is 1000 for both
    // (0, 1000) and (1, 0).
    VisibilityChunk* first = ReadChunk("chunk.vis", 0, 1000);
    VisibilityChunk* second = ReadChunk("chunk.vis", 1, 0);
    ASSERT_TRUE(data.AddChunk(first));
    EXPECT_TRUE(data.AddChunk(second)) << "distinct chunks never share a key";
    EXPECT_EQ(first->GetOwner(), &data);
    EXPECT_FLOAT_EQ(first->GetCellSize(), kChunkSize / 2);
    // Same row and column as the first chunk, so it is turned away. A refused chunk stays with the
    // caller, which is why the test keeps it in a unique_ptr and passes only the bare pointer.
    std::unique_ptr<VisibilityChunk> again(ReadChunk("chunk.vis", 0, 1000));
    EXPECT_FALSE(data.AddChunk(again.get()));
    EXPECT_EQ(data.FindChunk(0, 1000), first);
    EXPECT_EQ(data.GetChunkCount(), 2u);
}

TEST(ChunkVisibilityTest, DamagedFilesAreRefusedAndLogged) {
    zubo::testing::EngineWideLog log;
    const std::vector<uint8_t> bytes = Fixture("chunk.vis");
    std::vector<uint8_t> version = bytes;
    version[4] = 2;
    std::vector<uint8_t> tag = bytes;
    tag[0] = 'X';
    struct Case {
        std::vector<uint8_t> data;
        const char* line;
    };
    // The number in the line tells how far the read came: 0 for no data, 1 for a header cut after
    // the tag, 2 for a wrong tag and 3 for contents that don't fit. A wrong version has a line of
    // its own.
    const Case cases[] = {{{}, "bad vis file format 0."},
                          {{'C', 'V', 'I', 'S', 3}, "bad vis file format 1."},
                          {tag, "bad vis file format 2."},
                          {version, "vis file version unmatch. data version: 2 desire version: 3"},
                          {Fixture("chunk_outside.vis"), "bad vis file format 3."},
                          {std::vector<uint8_t>(bytes.begin(), bytes.end() - 6), "bad vis file format 3."}};
    for (const Case& c : cases) {
        VisibilityChunk chunk(0, 0);
        EXPECT_FALSE(chunk.Read(c.data.data(), c.data.size())) << c.line;
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
    GridScene grid;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        auto chunk = std::make_unique<VisibilityChunk>(kChunkRow, kChunkCol);
        EXPECT_FALSE(chunk->Read(bytes.data(), cut)) << cut;
        // Filed all the same, a refused chunk holds no grid for the view to look into.
        chunk->SetOffset({kChunkRow * kChunkSize, 0.0f, kChunkCol * kChunkSize});
        VisibilityData data(&grid, kChunkSize, 2.0f);
        // The chunk changes hands here: the data frees it at the end of the round, after the view
        // is gone.
        ASSERT_TRUE(data.AddChunk(chunk.release()));
        ChunkVisibilityMapView view;
        view.SetData(&data);
        view.Update({kChunkCases[0].camera[0], kChunkCases[0].camera[1], kChunkCases[0].camera[2]});
        EXPECT_TRUE(view.IsObjectVisible(kChunkCases[0].id)) << cut;
    }
    std::mt19937 random(222);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> changed = bytes;
        for (int k = 0; k < 3; ++k)
            changed[random() % changed.size()] = static_cast<uint8_t>(random());
        // Held by a unique_ptr so that a refused chunk is freed when the round is skipped; only a
        // chunk that was read is released to the data.
        auto chunk = std::make_unique<VisibilityChunk>(kChunkRow, kChunkCol);
        if (!chunk->Read(changed.data(), changed.size()))
            continue;
        chunk->SetOffset({kChunkRow * kChunkSize, 0.0f, kChunkCol * kChunkSize});
        VisibilityData data(&grid, kChunkSize, 2.0f);
        ASSERT_TRUE(data.AddChunk(chunk.release()));
        for (const ChunkCase& c : kChunkCases) {
            ChunkVisibilityMapView view;
            view.SetData(&data);
            view.Update({c.camera[0], c.camera[1], c.camera[2]});
            view.IsObjectVisible(c.id);
        }
    }
}

TEST(OccludeIdMapTest, BinaryAndTextFormsAgreeWithPython) {
    for (const char* name : {"occlude_ids.bin", "occlude_ids.txt"}) {
        const std::vector<uint8_t> bytes = Fixture(name);
        OccludeIdMap map;
        ASSERT_TRUE(map.Load(bytes.data(), bytes.size())) << name;
        EXPECT_TRUE(map.IsLoaded());
        for (const ModelIdCase& c : kModelIds) {
            // The id's 16 bytes are its four words in turn, each with the low byte first:
            // 0x01020304 is stored as 04 03 02 01, and word 3 fills bytes 12 to 15. Looking up by
            // bytes and by words must therefore find the same model.
            OccludeIdMap::Uuid uuid{};
            for (size_t i = 0; i < 4; ++i)
                common::StoreU32LE(uuid.data() + 4 * i, c.words[i]);
            EXPECT_EQ(map.FindModel(uuid), c.id) << name;
            EXPECT_EQ(map.FindModelByWords({c.words[0], c.words[1], c.words[2], c.words[3]}), c.id) << name;
        }
        for (const TerrainIdCase& c : kTerrainIds)
            EXPECT_EQ(map.FindTerrain(c.row, c.col), c.id) << name;
        // A chunk that isn't listed gives -1, since 0 could be taken for an id.
        EXPECT_EQ(map.FindTerrain(0, 0), -1);
        EXPECT_EQ(map.FindOwlod("tower north"), kOwlodTowerId) << name;
        EXPECT_EQ(map.FindOwlod(std::string(255, 'x')), kOwlodLongId) << name;
    }
}

TEST(OccludeIdMapTest, LongKeysUnknownKindsAndCutBinariesEndTheLoad) {
    zubo::testing::EngineWideLog log;
    struct Case {
        std::vector<uint8_t> data;
        const char* line;
    };
    std::vector<uint8_t> binary = Fixture("occlude_ids.bin");
    // Two bytes fewer leave the last entry unfinished, while all before it is intact.
    binary.resize(binary.size() - 2);
    const Case cases[] = {{Fixture("occlude_ids_long.txt"), "Load occlude id map failed, bad line"},
                          {Fixture("occlude_ids_unknown.txt"), "Load occlude id map failed, unknown data type: Trees"},
                          {binary, "Load occlude id map failed, the binary data is cut short"}};
    for (const Case& c : cases) {
        OccludeIdMap map;
        EXPECT_FALSE(map.Load(c.data.data(), c.data.size())) << c.line;
        EXPECT_FALSE(map.IsLoaded());
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
    OccludeIdMap partial;
    const std::vector<uint8_t> unknown = Fixture("occlude_ids_unknown.txt");
    // The result is ignored on purpose, as this load is known to fail. Unlike a region map, which
    // is refused whole, this map keeps what it read up to the bad entry although IsLoaded stays
    // false.
    partial.Load(unknown.data(), unknown.size());
    EXPECT_EQ(partial.FindTerrain(1, 2), 3) << "entries before the failure stay";
}

}  // namespace
}  // namespace zubo::world
