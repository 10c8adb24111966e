/*
 * Loads tile maps from fixture files and from inline XML, then checks the quads, tile ids,
 * properties, objects and logged messages that come out. A typical test creates a map inside the
 * fixture's drawing scope, takes the child tagged 0 as its layer and reads that layer's atlas. The
 * atlas and the layer's index array run in parallel: quad i belongs to the cell whose number is
 * stored in arr[i], which in turn leads to the tile id. The last two tests feed in faulty and
 * damaged maps.
 */
#include "engine/mirel2d/mirel/nodes/tmx_tiled_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/tmx_layer.h"
#include "engine/mirel2d/mirel/nodes/tmx_xml_parser.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"
#include "engine/mirel2d/mirel/renderer/vertex_types.h"
#include "tests/engine/mirel2d/mirel/nodes/particle_fixtures.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace mirel2d {
namespace {

// One expected quad: its cell number, the x and y of its four corners, and one z. The cell is a
// float like the rest and is cast back before it is compared; try_ has an underscore because try
// is a keyword.
struct TileQuad {
    float cell, blx, bly, brx, bry, tlx, tly, trx, try_, z;
};
struct TileQuadCase {
    const char* file;
    const TileQuad* quads;
    size_t count;
};

#include "tmx_quads.inc"

using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;

// Maps saved by Tiled and written by tests/fixtures/mirel2d/make_tmx_fixtures.py.
const std::string kMaps = ZUBO_TMX_FIXTURE_DIR;

class MirelTmxTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the drawing scope still exists while the
    // particle state is dropped.
    void TearDown() override { particletest::ForgetParticleState(); }

    TMXLayer* FirstLayer(TMXTiledMap* map) { return dynamic_cast<TMXLayer*>(map->getChildByTag(0)); }
    // The index counts quads in atlas order, not map cells.
    const V3F_C4B_T2F_Quad& Quad(TMXLayer* layer, ssize_t index) { return layer->getTextureAtlas()->getQuads()[index]; }
    // Copies the first layer's tile ids, one for each cell and with their flip flags, so that
    // whole maps can be compared at once.
    std::vector<uint32_t> Tiles(const std::string& file) {
        TMXTiledMap* map = TMXTiledMap::create(kMaps + file);
        EXPECT_NE(map, nullptr) << file;
        TMXLayer* layer = map == nullptr ? nullptr : FirstLayer(map);
        // ASSERT macros return without a value, which a function returning a vector does not
        // allow, so the failure is recorded by hand and an empty list is returned.
        if (layer == nullptr || layer->getTiles() == nullptr) {
            ADD_FAILURE() << file << " has no tiles";
            return {};
        }
        const size_t cells = static_cast<size_t>(layer->getLayerSize().width * layer->getLayerSize().height);
        return std::vector<uint32_t>(layer->getTiles(), layer->getTiles() + cells);
    }

    DrawingScope scope;
};

TEST_F(MirelTmxTest, PlacementsAndVertexZEqualNumpy) {
    for (const TileQuadCase& c : kTileQuadCases) {
        SCOPED_TRACE(c.file);
        TMXTiledMap* map = TMXTiledMap::create(kMaps + c.file);
        ASSERT_NE(map, nullptr);
        TMXLayer* layer = FirstLayer(map);
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(static_cast<size_t>(layer->getTextureAtlas()->getTotalQuads()), c.count);
        ASSERT_EQ(static_cast<size_t>(layer->getAtlasIndexArray()->num), c.count);
        for (size_t i = 0; i < c.count; ++i) {
            const TileQuad& e = c.quads[i];
            const V3F_C4B_T2F_Quad& q = Quad(layer, static_cast<ssize_t>(i));
            SCOPED_TRACE("cell " + std::to_string(static_cast<int>(e.cell)));
            // The pointer slots of the index array hold plain cell numbers, so the value is cast
            // and not followed. Comparing in order also catches a right quad at the wrong place in
            // the atlas.
            EXPECT_EQ(reinterpret_cast<intptr_t>(layer->getAtlasIndexArray()->arr[i]), static_cast<intptr_t>(e.cell));
            EXPECT_NEAR(q.bl.vertices.x, e.blx, 1e-3f);
            EXPECT_NEAR(q.bl.vertices.y, e.bly, 1e-3f);
            EXPECT_NEAR(q.br.vertices.x, e.brx, 1e-3f);
            EXPECT_NEAR(q.br.vertices.y, e.bry, 1e-3f);
            EXPECT_NEAR(q.tl.vertices.x, e.tlx, 1e-3f);
            EXPECT_NEAR(q.tl.vertices.y, e.tly, 1e-3f);
            EXPECT_NEAR(q.tr.vertices.x, e.trx, 1e-3f);
            EXPECT_NEAR(q.tr.vertices.y, e.try_, 1e-3f);
            EXPECT_EQ(q.bl.vertices.z, e.z);
        }
    }
}

TEST_F(MirelTmxTest, EveryEncodingGivesTheSameTiles) {
    const std::vector<uint32_t> plain = Tiles("ortho_plain.tmx");
    ASSERT_EQ(plain.size(), 100u);
    // Cell 11 is (1, 1) in a map ten cells wide. It holds tile id 4 with the top bit, the
    // horizontal flip flag, still set after loading.
    EXPECT_EQ(plain[11], 0x80000000u | 4u);
    EXPECT_EQ(Tiles("ortho_zlib.tmx"), plain);
    EXPECT_EQ(Tiles("ortho_gzip.tmx"), plain);
    EXPECT_EQ(Tiles("external.tmx"), plain);
    EXPECT_EQ(Tiles("xml.tmx").size(), 12u);
}

TEST_F(MirelTmxTest, TheMapKeepsItsObjectsPropertiesAndVisibleLayers) {
    // Has to exist before the map is created, since the version message is logged during loading.
    CapturedMirelLog log;
    TMXTiledMap* map = TMXTiledMap::create(kMaps + "ortho_zlib.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(log.Contains("mirel2d: TMXFormat: Unsupported TMX version: 1.8"));
    EXPECT_EQ(map->getChildrenCount(), 1);
    EXPECT_EQ(map->getDescription(), "<TMXTiledMap | Tag = -1, Layers = 1");
    TMXLayer* ground = FirstLayer(map);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getLayerName(), "ground");
    EXPECT_EQ(ground->getDescription(), "<TMXLayer | tag = 0, size = 32,32>");
    EXPECT_EQ(ground->getProperty("depth").asString(), "3");
    EXPECT_TRUE(ground->getProperty("absent").isNull());
    EXPECT_EQ(map->getContentSize(), Size(320.0f, 320.0f));
    EXPECT_EQ(map->getMapSize(), Size(10.0f, 10.0f));
    EXPECT_EQ(map->getProperties().at("title").asString(), "test map");
    EXPECT_EQ(map->getTileProperties().at(3).asValueMap().at("solid").asString(), "yes");

    ASSERT_EQ(map->getObjectGroups().size(), 1u);
    TMXObjectGroup* group = map->getObjectGroups().at(0);
    EXPECT_EQ(group->getGroupName(), "things");
    EXPECT_EQ(group->getProperties().at("group").asString(), "g");
    ASSERT_EQ(group->getObjects().size(), 3u);
    const ValueMap& spot = group->getObjects()[0].asValueMap();
    EXPECT_EQ(spot.at("name").asString(), "spot");
    EXPECT_EQ(spot.at("type").asString(), "marker");
    EXPECT_EQ(spot.at("x").asFloat(), 10.0f);
    EXPECT_EQ(spot.at("y").asFloat(), 272.0f);
    EXPECT_EQ(spot.at("width").asFloat(), 20.0f);
    EXPECT_EQ(spot.at("height").asFloat(), 16.0f);
    EXPECT_EQ(spot.at("kind").asString(), "chest");
    EXPECT_TRUE(spot.at("gid").isNull());
    const ValueVector& polygon = group->getObjects()[1].asValueMap().at("points").asValueVector();
    ASSERT_EQ(polygon.size(), 3u);
    EXPECT_EQ(polygon[1].asValueMap().at("x").asInt(), 32);
    EXPECT_EQ(polygon[2].asValueMap().at("x").asInt(), -4);
    EXPECT_EQ(polygon[2].asValueMap().at("y").asInt(), 20);
    const ValueVector& line = group->getObjects()[2].asValueMap().at("polylinePoints").asValueVector();
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[1].asValueMap().at("y").asInt(), -6);
}

TEST_F(MirelTmxTest, TheDiagonalFlagTurnsTheTileAndFlipsIt) {
    TMXTiledMap* map = TMXTiledMap::create(kMaps + "ortho_zlib.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = FirstLayer(map);
    const ccCArray* cells = layer->getAtlasIndexArray();
    // Cell (4, 1) holds the diagonal flag alone; (1, 1) the horizontal flag alone.
    for (ptrdiff_t i = 0; i < cells->num; ++i) {
        const auto cell = reinterpret_cast<intptr_t>(cells->arr[i]);
        const V3F_C4B_T2F_Quad& q = Quad(layer, i);
        // On an unflipped tile u grows from the bottom left to the bottom right corner. A larger u
        // on the left means the tile is mirrored in X, which is expected of the diagonal flag
        // alone as well as of the horizontal one.
        if (cell == 14 || cell == 11) {
            EXPECT_GT(q.bl.texCoords.u, q.br.texCoords.u) << "flipped X at cell " << cell;
        } else if (cell == 12) {
            // Cell 12 is (2, 1). An upright tile has its smaller v at the top, so a smaller v at
            // the bottom left means upside down, while u still runs the usual way.
            EXPECT_LT(q.bl.texCoords.u, q.br.texCoords.u);
            EXPECT_LT(q.bl.texCoords.v, q.tl.texCoords.v) << "flipped Y";
        }
    }
}

TEST_F(MirelTmxTest, PlacesFollowTheOrientation) {
    const std::string map =
        "<map version=\"1.0\" orientation=\"staggered\" width=\"3\" height=\"4\" tilewidth=\"64\" "
        "tileheight=\"32\"><layer name=\"l\" width=\"3\" height=\"4\" x=\"1\" y=\"1\"><data/></layer></map>";
    TMXTiledMap* staggered = TMXTiledMap::createWithXML(map, kMaps);
    ASSERT_NE(staggered, nullptr);
    TMXLayer* layer = FirstLayer(staggered);
    ASSERT_NE(layer, nullptr);
    // Tiles are 64 x 32 and each row rises by half a tile. Row 1 is odd, so x is 0 * 64 + 32 = 32,
    // and y is (4 - 1 - 1) * 16 = 32. In the next check row 2 is even: x is 2 * 64 = 128 and y is
    // (4 - 2 - 1) * 16 = 16.
    EXPECT_EQ(layer->getPositionAt(Vec2(0.0f, 1.0f)), Vec2(32.0f, 32.0f));
    EXPECT_EQ(layer->getPositionAt(Vec2(2.0f, 2.0f)), Vec2(128.0f, 16.0f));
    // Offset (1, 1): one tile right plus half a tile for the odd row, half a tile down.
    EXPECT_EQ(layer->getPosition(), Vec2(96.0f, -16.0f));
}

TEST_F(MirelTmxTest, FirstPropertyWinsOnLayersAndLastOnObjects) {
    TMXTiledMap* map = TMXTiledMap::create(kMaps + "xml.tmx");
    ASSERT_NE(map, nullptr);
    // Layers and objects treat a repeated name in opposite ways, so code shared between the two
    // must not even them out.
    EXPECT_EQ(FirstLayer(map)->getProperty("twice").asString(), "first");
    EXPECT_TRUE(FirstLayer(map)->isUseAutomaticVertexZ());
    EXPECT_EQ(map->getObjectGroups().at(0)->getObjects()[0].asValueMap().at("p").asString(), "second");
}

TEST_F(MirelTmxTest, MarginAndSpacingCutTheRects) {
    TMXTiledMap* map = TMXTiledMap::create(kMaps + "spaced.tmx");
    ASSERT_NE(map, nullptr);
    TMXLayer* layer = FirstLayer(map);
    const ccCArray* cells = layer->getAtlasIndexArray();
    ASSERT_GT(cells->num, 0);
    for (ptrdiff_t i = 0; i < cells->num; ++i) {
        // Goes from quad to cell to tile id. Ids start at 1, so taking 1 off gives the tile's
        // place in the image.
        const uint32_t n = layer->getTiles()[reinterpret_cast<intptr_t>(cells->arr[i])] - 1;
        const V3F_C4B_T2F_Quad& q = Quad(layer, i);
        // The image is 135 x 69 with four tiles to a row, a margin of 2 and a step of 33 between
        // tiles. Tile 5 is in column 5 % 4 = 1 and row 5 / 4 = 1, so its left edge is at 35 / 135
        // and its top at 35 / 69.
        EXPECT_FLOAT_EQ(q.bl.texCoords.u, static_cast<float>(n % 4 * 33 + 2) / 135.0f) << "tile " << n;
        EXPECT_FLOAT_EQ(q.tl.texCoords.v, static_cast<float>(n / 4 * 33 + 2) / 69.0f) << "tile " << n;
    }
}

TEST_F(MirelTmxTest, FaultyDataGivesEmptyLayers) {
    struct Case {
        const char* file;
        const char* logged;
    };
    const Case cases[] = {
        {"bad_self.tmx", "nests deeper than 8 files"},
        {"bad_fan.tmx", "passes the map's 64 tileset files"},
        {"bad_short.tmx", "layer 'short' has 5 of its 12 tiles"},
        {"bad_csv.tmx", "TMX Layer 'csv' has no tiles"},
        {"bad_huge.tmx", "layer 'huge' is larger than 262144 cells"},
        {"bad_columns.tmx", ""},
        {"bad_no_tileset.tmx", "TMX Layer 'bare' has no tileset image: it stays empty"},
        {"bad_many.tmx", "layer 'l4' passes the map's 1048576 cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Made anew for each map, so that a message from an earlier case cannot satisfy this one.
        CapturedMirelLog log;
        TMXTiledMap* map = TMXTiledMap::create(kMaps + c.file);
        ASSERT_NE(map, nullptr);
        for (Node* child : map->getChildren()) {
            EXPECT_EQ(static_cast<TMXLayer*>(child)->getTextureAtlas()->getTotalQuads(), 0);
        }
        EXPECT_TRUE(log.Contains(c.logged));
    }
}

// The results are not looked at, since a map and a null are both acceptable. The test passes when
// each call returns.
TEST_F(MirelTmxTest, MutatedMapsLoadOrFailCleanly) {
    for (const char* file : {"ortho_zlib.tmx", "xml.tmx", "staggered.tmx"}) {
        const std::string text = FileUtils::getInstance()->getStringFromFile(kMaps + file);
        ASSERT_FALSE(text.empty());
        // The fixed seed, set again for each file, gives the same damage on every run, so a
        // failure can be repeated.
        uint32_t state = 7;
        // The step keeps the number of cuts at 40 or fewer whatever the length: a text of 1000
        // characters gives a step of 26 and 39 cuts.
        for (size_t cut = 1; cut < text.size(); cut += text.size() / 40 + 1) {
            TMXTiledMap::createWithXML(text.substr(0, cut), kMaps);
            std::string mutated = text;
            for (int32_t flips = 0; flips < 8; ++flips) {
                state = state * 1103515245u + 12345u;
                // Position and replacement come from different bits of the state. The ten
                // characters include digits, quotes and angle brackets, which upset numbers,
                // attributes and tags.
                mutated[(state >> 8) % mutated.size()] = static_cast<char>("09-\"<>/ =x"[(state >> 20) % 10]);
            }
            TMXTiledMap::createWithXML(mutated, kMaps);
        }
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
}

}  // namespace
}  // namespace mirel2d
