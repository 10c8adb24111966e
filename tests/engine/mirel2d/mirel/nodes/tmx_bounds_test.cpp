// TMX maps made to cost: a small layer whose zlib data inflates to a gigabyte, and numeric
// attributes past what the map's arithmetic holds. Each is refused with a log line or read as the
// map says, within the program's memory ceiling; the same generator at the layer's own size loads.
// zlib makes the streams; the base64 text is written here.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/nodes/tmx_layer.h"
#include "engine/mirel2d/mirel/nodes/tmx_tiled_map.h"
#include "engine/mirel2d/mirel/nodes/tmx_xml_parser.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "tests/engine/mirel2d/mirel/nodes/particle_fixtures.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mutation_run.h"
#include "tests/support/text_mutation.h"

namespace mirel2d {
namespace {

using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;

const std::string kTmxFixtures = ZUBO_TMX_FIXTURE_DIR;

std::string Base64(const std::string& bytes) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t at = 0; at < bytes.size(); at += 3) {
        const size_t left = bytes.size() - at;
        uint32_t group = static_cast<uint8_t>(bytes[at]) << 16;
        group |= left > 1 ? static_cast<uint8_t>(bytes[at + 1]) << 8 : 0;
        group |= left > 2 ? static_cast<uint8_t>(bytes[at + 2]) : 0;
        text += kDigits[group >> 18 & 63];
        text += kDigits[group >> 12 & 63];
        text += left > 1 ? kDigits[group >> 6 & 63] : '=';
        text += left > 2 ? kDigits[group & 63] : '=';
    }
    return text;
}

// A zlib stream of `gids` (little-endian), then `zeros` zero bytes, deflated a megabyte at a time.
std::string Deflated(const std::vector<uint32_t>& gids, uint64_t zeros) {
    z_stream stream{};
    EXPECT_EQ(deflateInit(&stream, Z_BEST_SPEED), Z_OK);
    std::string out;
    std::vector<unsigned char> room(1 << 20);
    const auto feed = [&](const void* data, size_t size, int flush) {
        stream.next_in = static_cast<Bytef*>(const_cast<void*>(data));
        stream.avail_in = static_cast<uInt>(size);
        do {
            stream.next_out = room.data();
            stream.avail_out = static_cast<uInt>(room.size());
            deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(room.data()), room.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    };
    feed(gids.data(), gids.size() * 4, Z_NO_FLUSH);
    const std::vector<unsigned char> block(1 << 20, 0);
    for (uint64_t left = zeros; left > 0;) {
        const size_t size = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
        feed(block.data(), size, Z_NO_FLUSH);
        left -= size;
    }
    feed(nullptr, 0, Z_FINISH);
    deflateEnd(&stream);
    return out;
}

// A 6 x 4 orthogonal map of one zlib layer over the fixtures' tileset, with the map's own
// attributes given.
std::string LayerMap(const std::string& data, const std::string& mapAttributes = "tilewidth=\"32\" tileheight=\"32\"") {
    return "<?xml version=\"1.0\"?><map version=\"1.0\" orientation=\"orthogonal\" width=\"6\" height=\"4\" " +
           mapAttributes +
           "><tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\"><image source=\"tiles.png\" "
           "width=\"128\" height=\"64\"/></tileset><layer name=\"l\" width=\"6\" height=\"4\"><data "
           "encoding=\"base64\" compression=\"zlib\">" +
           Base64(data) + "</data></layer></map>";
}

std::vector<uint32_t> Gids(size_t count) {
    std::vector<uint32_t> gids(count);
    for (size_t cell = 0; cell < count; ++cell) {
        gids[cell] = 1 + static_cast<uint32_t>(cell % 8);
    }
    return gids;
}

class TmxBoundsTest : public ::testing::Test {
protected:
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        particletest::ForgetParticleState();
    }
    DrawingScope scope;
};

// 1.4 MB of map whose 24-cell layer inflates to a gigabyte: the inflation stops past the layer's
// 96 bytes and a little more, and the layer stays empty.
TEST_F(TmxBoundsTest, LayerDataInflatingPastTheLayerIsRefused) {
    const std::string text = LayerMap(Deflated(Gids(24), uint64_t{1} << 30));
    ASSERT_GT(text.size(), 1000000u);
    CapturedMirelLog log;
    TMXTiledMap* map = TMXTiledMap::createWithXML(text, kTmxFixtures);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(log.Contains("inflates past"));
    EXPECT_TRUE(log.Contains("mirel2d: TiledMap: inflate data error"));
    auto* layer = dynamic_cast<TMXLayer*>(map->getChildByTag(0));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 0);
}

// The generator at the layer's size, and with a few bytes past it, loads its 24 tiles.
TEST_F(TmxBoundsTest, LayerDataOfTheLayersSizeLoads) {
    for (const uint64_t extra : {uint64_t{0}, uint64_t{100}}) {
        CapturedMirelLog log;
        TMXTiledMap* map = TMXTiledMap::createWithXML(LayerMap(Deflated(Gids(24), extra)), kTmxFixtures);
        ASSERT_NE(map, nullptr);
        auto* layer = dynamic_cast<TMXLayer*>(map->getChildByTag(0));
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getTiles(), nullptr);
        EXPECT_EQ(std::vector<uint32_t>(layer->getTiles(), layer->getTiles() + 24), Gids(24));
        EXPECT_EQ(layer->getTextureAtlas()->getTotalQuads(), 24);
        EXPECT_FALSE(log.Contains("inflate"));
    }
}

// Numbers the map's arithmetic cannot hold read as 0 with a line naming them; numbers it can are
// read as they stand.
TEST_F(TmxBoundsTest, NumbersOutOfRangeReadAsZero) {
    const std::string data = Deflated(Gids(24), 0);
    const struct {
        const char* attributes;
        float tileWidth;
        float tileHeight;
        const char* logged;
    } cases[] = {
        {"tilewidth=\"32\" tileheight=\"1e39\"", 32.0f, 0.0f, "tileheight"},
        {"tilewidth=\"-1e39\" tileheight=\"32\"", 0.0f, 32.0f, "tilewidth"},
        {"tilewidth=\"nan\" tileheight=\"inf\"", 0.0f, 0.0f, "tilewidth"},
        {"tilewidth=\"3e9\" tileheight=\"32\"", 0.0f, 32.0f, "tilewidth"},
        {"tilewidth=\"2147483520\" tileheight=\"32.5\"", 2147483520.0f, 32.5f, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        CapturedMirelLog log;
        TMXTiledMap* map = TMXTiledMap::createWithXML(LayerMap(data, c.attributes), kTmxFixtures);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getTileSize().width, c.tileWidth);
        EXPECT_EQ(map->getTileSize().height, c.tileHeight);
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.Contains(std::string("mirel2d: TMXFormat: ") + c.logged));
        }
        auto* layer = dynamic_cast<TMXLayer*>(map->getChildByTag(0));
        ASSERT_NE(layer, nullptr);
        EXPECT_FALSE(layer->getDescription().empty());
    }
    // Integers past 32 bits in an object read as 0 too.
    CapturedMirelLog log;
    const std::string objects =
        "<?xml version=\"1.0\"?><map version=\"1.0\" orientation=\"orthogonal\" width=\"4\" height=\"4\" "
        "tilewidth=\"8\" tileheight=\"8\"><objectgroup name=\"g\"><object name=\"o\" x=\"99999999999\" y=\"4\" "
        "width=\"-99999999999\" height=\"2\"/></objectgroup></map>";
    TMXTiledMap* map = TMXTiledMap::createWithXML(objects, kTmxFixtures);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->getObjectGroups().size(), 1u);
    const ValueMap object = map->getObjectGroups().at(0)->getObjects().at(0).asValueMap();
    EXPECT_EQ(object.at("x").asFloat(), 0.0f);
    EXPECT_EQ(object.at("width").asFloat(), 0.0f);
    EXPECT_EQ(object.at("y").asFloat(), 32.0f - 4.0f - 2.0f);
    EXPECT_TRUE(log.Contains("mirel2d: TMXFormat: x"));

    // A group offset past 32 bits (y of 100 tiles of 2147483520 pixels) leaves the points it would
    // shift at 0; points within range take the offset's integer part.
    const std::string shifted =
        "<?xml version=\"1.0\"?><map version=\"1.0\" orientation=\"orthogonal\" width=\"4\" height=\"4\" "
        "tilewidth=\"3\" tileheight=\"2147483520\"><objectgroup name=\"g\" x=\"1.5\" y=\"100\"><object "
        "name=\"p\"><polygon points=\"-5,-5 7,99999999999\"/></object></objectgroup></map>";
    map = TMXTiledMap::createWithXML(shifted, kTmxFixtures);
    ASSERT_NE(map, nullptr);
    const ValueVector& points =
        map->getObjectGroups().at(0)->getObjects().at(0).asValueMap().at("points").asValueVector();
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].asValueMap().at("x").asInt(), -5 + 4);
    EXPECT_EQ(points[0].asValueMap().at("y").asInt(), 0);
    EXPECT_EQ(points[1].asValueMap().at("x").asInt(), 7 + 4);
    EXPECT_EQ(points[1].asValueMap().at("y").asInt(), 0);
}

// What a mutation of a map inserts: numbers past the ranges, compressed-data attributes and tags.
const char* const kMapPieces[] = {"1e39",
                                  "-1",
                                  "99999999999",
                                  "nan",
                                  "inf",
                                  "2147483647",
                                  "\"",
                                  "<",
                                  "/>",
                                  " compression=\"gzip\"",
                                  " encoding=\"base64\"",
                                  "<layer name=\"x\" width=\"9\" height=\"9\"><data>",
                                  "</data>",
                                  "<tile gid=\"3\"/>",
                                  "<polygon points=\"1,2 3,4 -5,-99999999999\"/>"};

std::string MutateMap(const std::string& text, std::mt19937& random) {
    return zubo::testing::MutateText(
        text, random, {.pieces = kMapPieces, .longestSpan = 256, .replacements = "0123456789-.e\"<>/ =xAZaz+"});
}

// Maps of every encoding, orientation and object kind, mutated with a fixed seed: each loads or
// fails cleanly under the sanitizers and the memory ceiling. ZUBO_TMX_MUTATIONS sets the count; a
// run of its own prints the slowest case.
TEST_F(TmxBoundsTest, SeededMutationsLoadOrFailCleanly) {
    std::vector<std::string> seeds = {LayerMap(Deflated(Gids(24), 0)), LayerMap(Deflated(Gids(24), 1 << 20)),
                                      LayerMap(Deflated(Gids(24), 0), "tilewidth=\"16\" tileheight=\"8\"")};
    for (const char* file : {"ortho_zlib.tmx", "ortho_gzip.tmx", "ortho_plain.tmx", "xml.tmx", "staggered.tmx"}) {
        seeds.push_back(FileUtils::getInstance()->getStringFromFile(kTmxFixtures + file));
        ASSERT_FALSE(seeds.back().empty()) << file;
    }
    seeds.push_back(
        "<?xml version=\"1.0\"?><map version=\"1.0\" orientation=\"isometric\" width=\"4\" height=\"4\" "
        "tilewidth=\"8\" tileheight=\"8\"><objectgroup name=\"g\" x=\"2\" y=\"3\"><object name=\"o\" x=\"1\" y=\"4\" "
        "width=\"5\" height=\"2\"><properties><property name=\"p\" value=\"v\"/></properties><polyline "
        "points=\"0,0 4,5\"/></object></objectgroup></map>");
    const int count = zubo::testing::MutationCount("ZUBO_TMX_MUTATIONS", 200);
    std::mt19937 random(20260152);
    zubo::testing::SlowestCase slowest;
    int loaded = 0;
    CapturedMirelLog log;
    for (int i = 0; i < count; ++i) {
        const std::string text = MutateMap(seeds[random() % seeds.size()], random);
        slowest.Start();
        if (TMXTiledMap* map = TMXTiledMap::createWithXML(text, kTmxFixtures)) {
            ++loaded;
            for (Node* child : map->getChildren()) {
                if (auto* layer = dynamic_cast<TMXLayer*>(child)) {
                    layer->getDescription();
                }
            }
        }
        slowest.Stop(text.size());
        if (i % 100 == 99) {
            PoolManager::getInstance()->getCurrentPool()->clear();
            log.Clear();
        }
    }
    std::printf("%d mutated maps from %zu seeds: %d loaded; slowest %.3f s (%zu bytes)\n", count, seeds.size(), loaded,
                slowest.seconds, slowest.size);
    EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace mirel2d
