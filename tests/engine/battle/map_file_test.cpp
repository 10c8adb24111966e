/*
 * Checks how the battle map reader decides whether a buffer holds a whole map, and what a
 * BattleField does with the answer. MapFileSize works out the needed bytes from a header alone,
 * ReadMapFile holds the buffer to that size and splits it into blocks, and BattleField loads the
 * same bytes and reports the outcome through Initialized. The tests copy a fixture array into a
 * vector, cut it or edit its header, and compare results and log lines. Each log recorder lives in
 * its own scope, so a case sees just the lines logged while it runs.
 */
#include "engine/battle/map_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/tiling.h"
#include "field_expectations.inc"
#include "tests/support/recording_log.h"

namespace zubo::game {
namespace {

std::vector<uint8_t> Bytes(const uint8_t* data, size_t size) { return {data, data + size}; }

// Copies the header out with memcpy, since a byte buffer need not be aligned for MapHeader. The
// caller must pass at least sizeof(MapHeader) bytes.
MapHeader HeaderOf(const std::vector<uint8_t>& bytes) {
    MapHeader header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    return header;
}

// HeaderOf returns a copy, so an edited header reaches the buffer only through this write back.
void PutHeader(std::vector<uint8_t>& bytes, const MapHeader& header) {
    std::memcpy(bytes.data(), &header, sizeof(header));
}

// The fixture maps' block sizes, worked out by hand from their header.
TEST(MapFileTest, ExactSizeLoadsAndOneByteLessIsRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        uint64_t expected;
    };
    // The sums run header, tiles, heights, then two small blocks: 104 + 320 + 160 + 20 + 16 = 620
    // bytes. The 80 height cells take 4 bytes each in the first case, which makes it 780. The
    // version 6 fixture ends in 4 extra bytes, dropped here so that the size fits exactly.
    const Case cases[] = {
        {"version 4, four-byte heights", Bytes(kFieldMapV4Wide, sizeof(kFieldMapV4Wide)), 104 + 320 + 320 + 20 + 16},
        {"version 5", Bytes(kFieldMapV5, sizeof(kFieldMapV5)), 104 + 320 + 160 + 20 + 16},
        {"version 6 with a tail", Bytes(kFieldMapV6, sizeof(kFieldMapV6) - 4), 104 + 320 + 160 + 20 + 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(MapFileSize(HeaderOf(c.bytes)), c.expected);
        ASSERT_EQ(c.bytes.size(), c.expected);
        const auto file = ReadMapFile(c.bytes, "m");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->tiles.size(), 320u);
        // The blocks are views into the caller's buffer, not copies: tiles begin right after the
        // 104-byte header and strategy ends at the last needed byte. The buffer therefore has to
        // outlive the file.
        EXPECT_EQ(file->tiles.data(), c.bytes.data() + 104);
        EXPECT_EQ(file->strategy.data() + file->strategy.size(), c.bytes.data() + c.expected);
        EXPECT_TRUE(file->regions.empty());

        testing::EngineWideLog log;
        log.SetMinLevel(0);
        const std::vector<uint8_t> cut(c.bytes.begin(), c.bytes.end() - 1);
        EXPECT_FALSE(ReadMapFile(cut, "m"));
        EXPECT_TRUE(log.Contains("Bad buffer size, expect = " + std::to_string(c.expected) +
                                 ", actual = " + std::to_string(c.expected - 1)));
    }
}

TEST(MapFileTest, HeadersTheReaderRefuses) {
    const std::vector<uint8_t> good = Bytes(kFieldMapV5, sizeof(kFieldMapV5));
    struct Case {
        const char* name;
        void (*change)(MapHeader&);
        const char* message;
    };
    // Each case spoils a header that otherwise loads and names the text that must be logged. Two
    // sides of -20 multiply to a positive 400, so the product alone hides the signs. 46341 x 46341
    // is 2147488281, which no longer fits in int32_t. -0.0f compares equal to zero, and NaN fails
    // every ordered comparison, so a plain "at or below zero" test would let it by.
    const Case cases[] = {
        {"magic", [](MapHeader& h) { h.magic = 0x544e4157; }, "Bad header in map field"},
        {"version 3", [](MapHeader& h) { h.version = 3; }, "map version is wrong 3"},
        {"version -1", [](MapHeader& h) { h.version = -1; }, "map version is wrong -1"},
        {"negative tile width", [](MapHeader& h) { h.tileWidth = -20; }, "Bad buffer size"},
        {"both tile sides negative", [](MapHeader& h) { h.tileWidth = h.tileHeight = -20; }, "Bad buffer size"},
        {"negative region size", [](MapHeader& h) { h.regionDataSize = -1; }, "Bad buffer size"},
        {"2^31 tile cells", [](MapHeader& h) { h.tileWidth = h.tileHeight = 46341; }, "Bad buffer size"},
        {"largest height grid, 4 bytes a cell",
         [](MapHeader& h) {
             // At 4 bytes a cell this is 4 x (2^31 - 1)^2, about 2^34 short of 2^64, so the
             // block's size still fits in uint64_t.
             h.heightWidth = h.heightHeight = INT32_MAX;
             h.heightCellFormat = 0;
         },
         "Bad buffer size"},
        {"every size largest",
         [](MapHeader& h) {
             // Here the sum of the blocks passes 2^64. The reported size stays at the uint64_t
             // maximum instead of wrapping to a small number that a real buffer could satisfy.
             h.tileWidth = h.tileHeight = h.heightWidth = h.heightHeight = INT32_MAX;
             h.terrainWidth = h.terrainHeight = h.strategyWidth = h.strategyHeight = INT32_MAX;
             h.regionDataSize = INT32_MAX;
             h.heightCellFormat = 0;
         },
         "expect = 18446744073709551615"},
        {"tile cell size 0", [](MapHeader& h) { h.tileCellSize = 0; }, "Bad cell size in map field"},
        {"tile cell size negative", [](MapHeader& h) { h.tileCellSize = -32; }, "Bad cell size"},
        {"height cell size 0", [](MapHeader& h) { h.heightCellSize = 0.0f; }, "Bad cell size"},
        {"height cell size -0", [](MapHeader& h) { h.heightCellSize = -0.0f; }, "Bad cell size"},
        {"height cell size NaN", [](MapHeader& h) { h.heightCellSize = std::nanf(""); }, "Bad cell size"},
        {"height cell size infinite", [](MapHeader& h) { h.heightCellSize = std::numeric_limits<float>::infinity(); },
         "Bad cell size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = good;
        MapHeader header = HeaderOf(bytes);
        c.change(header);
        PutHeader(bytes, header);
        testing::EngineWideLog log;
        log.SetMinLevel(0);
        EXPECT_FALSE(ReadMapFile(bytes, "field"));
        EXPECT_TRUE(log.Contains(c.message));
        // Counted before the BattleField below is built from the same bytes, so the single line is
        // ReadMapFile's own.
        EXPECT_EQ(log.Lines().size(), 1u);

        // The constructor returns normally on a refused map. The field then has no grid and
        // answers height queries with -10000, so callers have to look at Initialized before they
        // use Grid.
        const BattleField field("field", bytes, 0, {});
        EXPECT_FALSE(field.Initialized());
        EXPECT_EQ(field.Grid(), nullptr);
        EXPECT_EQ(field.GetHeight({0.0f, 0.0f}), -10000.0f);
    }
}

TEST(MapFileTest, ShortBuffersFailWithoutAMessage) {
    // 103 is one byte short of a whole header. Without a header there is no expected size to
    // report, and the refusal is silent, unlike the mismatches above.
    for (const size_t size : {size_t{0}, size_t{1}, size_t{103}}) {
        testing::EngineWideLog log;
        log.SetMinLevel(0);
        const std::vector<uint8_t> bytes(kFieldMapV5, kFieldMapV5 + size);
        EXPECT_FALSE(ReadMapFile(bytes, "m"));
        EXPECT_TRUE(log.Lines().empty()) << size;
    }
}

// Format 0 gives height cells 4 bytes in the size check, and the height map still reads the
// block's first width x height 16-bit values.
TEST(MapFileTest, FourByteHeightCellsReadTheirFirstHalf) {
    const std::vector<uint8_t> wide = Bytes(kFieldMapV4Wide, sizeof(kFieldMapV4Wide));
    const BattleField field("wide", wide, 0, {});
    ASSERT_TRUE(field.Initialized());
    const MapHeader& header = field.Header();
    const auto file = ReadMapFile(wide, "wide");
    ASSERT_TRUE(file);
    ASSERT_EQ(file->heights.size(), 80u * 4);
    for (int32_t row = 0; row < header.heightHeight; ++row) {
        for (int32_t column = 0; column < header.heightWidth; ++column) {
            int16_t stored;
            // Values are read 2 bytes apart although the block holds 4 for each cell: the last of
            // the 80, index 79, comes from offset 158 of 320.
            std::memcpy(&stored, file->heights.data() + 2 * (row * header.heightWidth + column), 2);
            const Vector2 centre{header.minX + (column + 0.5f) * header.heightCellSize,
                                 header.minY + (row + 0.5f) * header.heightCellSize};
            // Version 4 heights are whole units.
            EXPECT_EQ(field.Vision()->GetCellHeight(centre), static_cast<float>(stored)) << row << "," << column;
        }
    }
}

TEST(MapFileTest, MapSizeComesFromTheHeader) {
    // The 4 bytes after the version 6 blocks do not stop the load. In the size array each minimum
    // comes before its maximum.
    const BattleField field("v6", {kFieldMapV6, sizeof(kFieldMapV6)}, 0, {});
    ASSERT_TRUE(field.Initialized());
    EXPECT_EQ(field.map_type(), "v6");
    EXPECT_EQ(field.GetMapSize(), (std::array<int32_t, 4>{-320, 320, -256, 256}));
}

// Every cut of a fixture and random byte changes in its header and blocks either load or are
// refused; the sanitizers watch the rest.
TEST(MapFileTest, MutatedMapsRunClean) {
    std::mt19937 random(87);
    for (const auto& [data, size] :
         {std::pair{kFieldMapV4Wide, sizeof(kFieldMapV4Wide)}, std::pair{kFieldMapV6, sizeof(kFieldMapV6)}}) {
        const uint64_t needed = MapFileSize(HeaderOf(Bytes(data, size))).value();
        for (size_t cut = 0; cut <= size; ++cut) {
            const BattleField field("cut", {data, cut}, 0, {});
            // Loading turns on exactly at the needed size. Version 6 has 4 spare bytes, so its
            // last five cuts load; version 4 loads only uncut.
            EXPECT_EQ(field.Initialized(), cut >= needed) << cut;
        }
        for (int round = 0; round < 300; ++round) {
            std::vector<uint8_t> bytes(data, data + size);
            const int changes = 1 + static_cast<int>(random() % 6);
            for (int change = 0; change < changes; ++change) {
                // An even draw aims the change at the 104-byte header, whose fields decide all the
                // block sizes; the other draws may land anywhere.
                const size_t at = random() % (random() % 2 == 0 ? 104 : bytes.size());
                bytes[at] = static_cast<uint8_t>(random());
            }
            BattleField field("mutated", bytes, 1, {});
            field.Update(100.0f);
            if (field.Initialized()) {
                // Whatever loads must fit its buffer. A changed header that asks for more bytes
                // than there are has to be refused, or later reads would run past the end.
                EXPECT_LE(MapFileSize(field.Header()).value(), bytes.size());
                (void)field.GetHeight({0.0f, 0.0f});
                (void)field.GetMemoryUsed();
            }
        }
    }
}

}  // namespace
}  // namespace zubo::game
