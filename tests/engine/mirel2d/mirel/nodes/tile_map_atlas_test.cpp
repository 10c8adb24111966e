#include "engine/mirel2d/mirel/nodes/tile_map_atlas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/mirel2d/mirel/platform/tga_image.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"
#include "tests/engine/mirel2d/mirel/nodes/sprite_fixtures.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/temp_path.h"

namespace mirel2d {
namespace {

using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;
using zubo::testing::ScratchFolder;

// A 3 x 2 map, top row first: red picks the tile, green and blue travel with it.
const int kMap[2][3] = {{4, 6, 0}, {1, 2, 3}};

class MirelTileMapAtlasTest : public ::testing::Test {
protected:
    MirelTileMapAtlasTest() {
        // 4 x 2 tiles of 16 x 16.
        tiles = path("tiles.png");
        run("-size 64x32 xc:white " + tiles);
    }
    ~MirelTileMapAtlasTest() override { spritetest::ForgetSpriteState(); }

    std::string path(const std::string& name) const { return (folder.Path() / name).string(); }
    static void run(const std::string& arguments) {
        ASSERT_EQ(std::system((std::string(ZUBO_CONVERT) + " " + arguments).c_str()), 0) << arguments;
    }
    // The map written by ImageMagick with the options; a bottom-up file is made turned over, since
    // ImageMagick only marks the orientation.
    std::string map(const std::string& name, const std::string& options) const {
        const std::string ppm = path("map.ppm");
        std::ofstream out(ppm);
        out << "P3\n3 2\n255\n";
        for (const auto& row : kMap) {
            for (int red : row) {
                out << red << ' ' << red + 100 << ' ' << red + 200 << '\n';
            }
        }
        out.close();
        run(ppm + " -depth 8 " + options + " " + path(name));
        return path(name);
    }

    ScratchFolder folder{"tile-map"};
    DrawingScope scope;
    std::string tiles;
};

// Plain and run-length maps in both row orders, at 24 and 32 bits: five quads in column order,
// their keys, the tile picked by red (6 is column 2, row 1 of four a row) and the content size.
TEST_F(MirelTileMapAtlasTest, BuildsQuadsColumnByColumn) {
    const std::string forms[] = {"-flip -type TrueColor", "-flip -type TrueColor -compress RLE",
                                 "-type TrueColor -orient TopLeft", "-type TrueColor -compress RLE -orient TopLeft",
                                 "-flip -type TrueColorAlpha"};
    for (const std::string& options : forms) {
        SCOPED_TRACE(options);
        TileMapAtlas* atlas = TileMapAtlas::create(tiles, map("map.tga", options), 16, 16);
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(atlas->getItemsToRender(), 5);
        EXPECT_EQ(atlas->getTextureAtlas()->getTotalQuads(), 5);
        EXPECT_EQ(atlas->getContentSize(), Size(48, 32));
        EXPECT_EQ(atlas->getItemsPerRow(), 4);
        const char* keys[] = {"0,0", "0,1", "1,0", "1,1", "2,0"};
        for (int index = 0; index < 5; ++index) {
            EXPECT_EQ(atlas->getPositionToAtlasIndex().at(keys[index]).asInt(), index) << keys[index];
        }
        EXPECT_EQ(atlas->getPositionToAtlasIndex().count("2,1"), 0u);
        EXPECT_EQ(atlas->getTileAt(Vec2(1, 1)), Color3B(6, 106, 206));
        EXPECT_EQ(atlas->getTileAt(Vec2(0, 0)), Color3B(1, 101, 201));
        const V3F_C4B_T2F_Quad& six = atlas->getTextureAtlas()->getQuads()[3];
        EXPECT_FLOAT_EQ(six.tl.texCoords.u, 0.5f);
        EXPECT_FLOAT_EQ(six.tl.texCoords.v, 0.5f);
        EXPECT_FLOAT_EQ(six.br.texCoords.u, 0.75f);
        EXPECT_FLOAT_EQ(six.br.texCoords.v, 1.0f);
        EXPECT_EQ(six.bl.vertices, Vec3(16, 16, 0));
        EXPECT_EQ(six.tr.vertices, Vec3(32, 32, 0));
        EXPECT_EQ(six.tl.colors, Color4B(255, 255, 255, 255));
    }
}

// setTile changes a cell that holds a tile and its quad; an empty cell or one outside the map is
// refused with a log line and changes nothing.
TEST_F(MirelTileMapAtlasTest, SetTileOnlyOnTiledCellsInside) {
    TileMapAtlas* atlas = TileMapAtlas::create(tiles, map("map.tga", "-flip -type TrueColor"), 16, 16);
    ASSERT_NE(atlas, nullptr);
    CapturedMirelLog log;
    const V3F_C4B_T2F_Quad before = atlas->getTextureAtlas()->getQuads()[4];
    atlas->setTile(Color3B(5, 1, 2), Vec2(2, 1));
    EXPECT_EQ(log.Count("mirel2d: Value.r must be non 0."), 1u);
    EXPECT_EQ(atlas->getTileAt(Vec2(2, 1)), Color3B(0, 100, 200));
    EXPECT_EQ(0, std::memcmp(&before, &atlas->getTextureAtlas()->getQuads()[4], sizeof(before)));
    atlas->setTile(Color3B(5, 1, 2), Vec2(3, 0));
    atlas->setTile(Color3B(5, 1, 2), Vec2(-1, 0));
    EXPECT_EQ(log.Count("outside the map"), 2u);
    EXPECT_EQ(atlas->getTileAt(Vec2(0, 2)), Color3B(0, 0, 0));

    atlas->setTile(Color3B(5, 1, 2), Vec2(2, 0));
    EXPECT_EQ(atlas->getTileAt(Vec2(2, 0)), Color3B(5, 1, 2));
    const V3F_C4B_T2F_Quad& five = atlas->getTextureAtlas()->getQuads()[4];
    EXPECT_FLOAT_EQ(five.tl.texCoords.u, 0.25f);
    EXPECT_FLOAT_EQ(five.tl.texCoords.v, 0.5f);
    EXPECT_EQ(five.bl.vertices, Vec3(32, 0, 0));
    atlas->releaseMap();
    EXPECT_EQ(atlas->getTGAInfo(), nullptr);
    EXPECT_EQ(atlas->getTileAt(Vec2(2, 0)), Color3B(0, 0, 0));
}

// Maps that cannot be read, of another depth or with a header promising more than the file holds
// give no atlas.
TEST_F(MirelTileMapAtlasTest, RefusesUnreadableMaps) {
    CapturedMirelLog log;
    EXPECT_EQ(TileMapAtlas::create(tiles, path("none.tga"), 16, 16), nullptr);
    EXPECT_EQ(TileMapAtlas::create(tiles, map("grey.tga", "-flip -type Grayscale"), 16, 16), nullptr);
    const std::string whole = map("cut.tga", "-flip -type TrueColor");
    std::string bytes;
    {
        std::ifstream in(whole, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(whole, std::ios::binary | std::ios::trunc).write(bytes.data(), 30);
    EXPECT_EQ(TileMapAtlas::create(tiles, whole, 16, 16), nullptr);
    EXPECT_EQ(log.Count("is not a readable map of 24 or 32 bits"), 3u);
}

// Run-length packets of 128 tiled cells: 16 KiB name 1024 x 512 cells, more than a map may have.
TEST_F(MirelTileMapAtlasTest, RefusesMapsOfTooManyCells) {
    std::string bytes = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 2, 24, 0};
    for (int packet = 0; packet < 1024 * 512 / 128; ++packet) {
        bytes += {'\xFF', 1, 2, 3};
    }
    const std::string large = path("large.tga");
    std::ofstream(large, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    CapturedMirelLog log;
    EXPECT_EQ(TileMapAtlas::create(tiles, large, 16, 16), nullptr);
    EXPECT_TRUE(log.Contains("large.tga has more than 262144 cells"));
}

}  // namespace
}  // namespace mirel2d
