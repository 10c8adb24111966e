// Battle map files, made here (rooms with their saved regions in the full and the short form, a
// board of single-cell regions, rooms joined by doors, a corridor), mutated with a fixed seed and
// loaded as battlefields: every one loads or is refused, under the sanitizers and the program's
// memory ceiling, and answers region queries. ZUBO_BATTLE_MAP_MUTATIONS sets the count; a run of
// its own prints the slowest case.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/map_header.h"
#include "engine/battle/tiling.h"
#include "scenarios/test_maps.h"
#include "tests/support/mutation_run.h"
#include "tests/support/recording_log.h"

namespace zubo::game {
namespace {

// Cell value for a solid wall in the grids built here; 0 is an open cell.
constexpr uint8_t kMapWall = 0x80;

// Gives a row-major grid, one byte a cell, open inside a one-cell border of walls. The product is
// taken in int32_t before the cast, so it must fit there; the largest grid here is 40 x 40.
std::vector<uint8_t> WalledCells(int32_t width, int32_t height) {
    std::vector<uint8_t> cells(static_cast<size_t>(width * height), 0);
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            if (row == 0 || column == 0 || row == height - 1 || column == width - 1) {
                cells[row * width + column] = kMapWall;
            }
        }
    }
    return cells;
}

// Draws six vertical walls at random columns; two may fall on the same column, and the later one
// then overwrites the earlier. The width must be above 6, or the modulo below has no valid
// divisor. With width 36 the columns run from 3 to 32.
std::vector<uint8_t> Rooms(int32_t width, int32_t height, std::mt19937& random) {
    std::vector<uint8_t> cells = WalledCells(width, height);
    for (int wall = 0; wall < 6; ++wall) {
        const int32_t at = 3 + static_cast<int32_t>(random() % static_cast<uint32_t>(width - 6));
        for (int32_t row = 1; row < height - 1; ++row) {
            // Rows 3, 10 and 17 of a 24-row map are doors. They are the same in every wall, so
            // those rows stay open from border to border. Elsewhere about a third of the cells get
            // 0x40 in place of a solid wall.
            cells[row * width + at] = (row % 7 == 3) ? 0 : (random() % 3 == 0 ? 0x40 : kMapWall);
        }
    }
    return cells;
}

std::vector<uint8_t> Board(int32_t side) {
    std::vector<uint8_t> cells = WalledCells(side, side);
    for (int32_t row = 1; row < side - 1; ++row) {
        for (int32_t column = 1; column < side - 1; ++column) {
            // Open cells touch only at their corners, since the four side neighbours of an even
            // cell are odd. The exception is the block of rows and columns 1 to 7, which is open
            // throughout.
            cells[row * side + column] = (row < 8 && column < 8) || (row + column) % 2 == 0 ? 0 : kMapWall;
        }
    }
    return cells;
}

// Builds a map file without regions, lets a Tiling over the same cells work out its region data,
// and appends that data to the file. Header and block must agree on the size, so the header is
// patched as well.
std::vector<uint8_t> WithRegions(int32_t width, int32_t height, const std::vector<uint8_t>& cells, bool shortForm) {
    std::vector<uint8_t> file = testing::MapFileWith(width, height, 10, cells, 2, 3);
    MapHeader header;
    std::memcpy(&header, file.data(), sizeof(header));
    const Tiling grid(header, cells, nullptr);
    std::vector<uint8_t> block(grid.RegionDataSize());
    grid.SaveRegionData(block);
    if (shortForm) {
        // The short form keeps the first 4 bytes and then 2 for each cell: 36 x 24 = 864 cells
        // give 4 + 1728 = 1732 bytes.
        block.resize(4 + 2 * cells.size());
    }
    header.regionDataSize = static_cast<int32_t>(block.size());
    std::memcpy(file.data(), &header, sizeof(header));
    file.insert(file.end(), block.begin(), block.end());
    return file;
}

// The same rooms go in without regions, with the full block and with the short one, so mutations
// reach each way of loading them. The generator is separate from the test's, so the seeds stay the
// same however many mutations run.
std::vector<std::vector<uint8_t>> Seeds() {
    std::mt19937 random(1520);
    std::vector<std::vector<uint8_t>> seeds;
    const std::vector<uint8_t> rooms = Rooms(36, 24, random);
    seeds.push_back(testing::MapFileWith(36, 24, 10, rooms, 2, 3));
    seeds.push_back(WithRegions(36, 24, rooms, false));
    seeds.push_back(WithRegions(36, 24, rooms, true));
    seeds.push_back(testing::MapFileWith(40, 40, 10, Board(40), 1, 1));
    seeds.push_back(WithRegions(30, 30, Board(30), false));
    return seeds;
}

// Header fields a mutation may set to a value of its own: sizes, counts and capacities.
constexpr size_t kHeaderFields[] = {8, 12, 16, 20, 24, 28, 32, 36, 44, 48, 52, 56, 60, 64, 68, 72, 76, 80};
// Values around the edges where size arithmetic tends to break: zero, negatives, the 16-bit limit
// on both sides, and the ends of int32_t.
constexpr int32_t kFieldValues[] = {0, 1, 2, 3, -1, 7, 40, 255, 4000, 65535, 65536, 1 << 20, INT32_MAX, INT32_MIN};

// Applies one to four random edits, each on top of the last. The bytes come by value, so the seed
// stays as it was. The loop ends once a cut leaves nothing, because the modulo by bytes.size()
// needs at least one byte.
std::vector<uint8_t> Mutate(std::vector<uint8_t> bytes, std::mt19937& random) {
    const int steps = 1 + static_cast<int>(random() % 4);
    for (int step = 0; step < steps && !bytes.empty(); ++step) {
        switch (random() % 6) {
            case 0:
                bytes[random() % bytes.size()] = static_cast<uint8_t>(random());
                break;
            case 1: {
                const int32_t value = kFieldValues[random() % std::size(kFieldValues)];
                const size_t at = kHeaderFields[random() % std::size(kHeaderFields)];
                // An earlier step may have cut the file inside the header, so the field has to be
                // there before it is written.
                if (at + 4 <= bytes.size()) {
                    // Offset 64 gets a single byte, which leaves the three after it alone. On a
                    // little-endian machine that is the value's low byte, so 65536 writes 0 and
                    // 255 writes 255.
                    std::memcpy(bytes.data() + at, &value, at >= 64 && at < 68 ? 1 : 4);
                }
                break;
            }
            case 2:
                // The new length is at most one less than the old, so this step always shortens
                // and may empty the file.
                bytes.resize(random() % bytes.size());
                break;
            case 3: {
                // A run of one byte: walls, open cells, a region id's half.
                const size_t at = random() % bytes.size();
                // Clamped to the end of the file. A draw of 0 leaves the bytes as they are.
                const size_t span = std::min<size_t>(bytes.size() - at, random() % 300);
                std::memset(bytes.data() + at, static_cast<int>(random() % 4 == 0 ? 0 : random()), span);
                break;
            }
            case 4: {
                const uint16_t id = static_cast<uint16_t>(random());
                const size_t at = random() % bytes.size();
                // The offset may be odd, so the pair can straddle two stored values. At the very
                // last byte there is no room and the step does nothing.
                if (at + 2 <= bytes.size()) {
                    std::memcpy(bytes.data() + at, &id, 2);
                }
                break;
            }
            default: {
                const size_t at = random() % bytes.size();
                const size_t span = std::min<size_t>(bytes.size() - at, random() % 64);
                bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + span));
                break;
            }
        }
    }
    return bytes;
}

TEST(BattleMapMutation, SeededMutationsLoadOrAreRefused) {
    const std::vector<std::vector<uint8_t>> seeds = Seeds();
    const int count = testing::MutationCount("ZUBO_BATTLE_MAP_MUTATIONS", 200);
    std::mt19937 random(20260152);
    testing::EngineWideLog log;
    testing::SlowestCase slowest;
    int loaded = 0;
    for (int i = 0; i < count; ++i) {
        const std::vector<uint8_t> bytes = Mutate(seeds[random() % seeds.size()], random);
        // The timing covers loading, queries and saving, but not the making of the mutation.
        slowest.Start();
        BattleField field("mutated", bytes, static_cast<int32_t>(random() % 3), {});
        if (field.Initialized()) {
            ++loaded;
            const Tiling* grid = field.Grid();
            std::vector<Vector2> corridor;
            // The results are not compared with anything: on a damaged map the queries just have
            // to return without tripping a sanitizer.
            for (int query = 0; query < 8; ++query) {
                const Vector2 a{static_cast<float>(random() % 500), static_cast<float>(random() % 500)};
                const Vector2 b{static_cast<float>(random() % 500), static_cast<float>(random() % 500)};
                grid->RegionPathLength(a, b);
                grid->RegionCorridor(a, b, 20.0f, corridor);
                grid->IsNotReachable(a, b);
            }
            // A mutated map can ask for a huge region block. From 64 MiB up the buffer is left
            // empty, which keeps the test's own memory small, and SaveRegionData is still called
            // with it.
            std::vector<uint8_t> saved(grid->RegionDataSize() < (64u << 20) ? grid->RegionDataSize() : 0);
            grid->SaveRegionData(saved);
        }
        slowest.Stop(bytes.size());
        // Drops the recorded lines now and then so that they do not pile up over a long run; the
        // default 200 mutations never get here.
        if (i % 1000 == 999) {
            log.Clear();
        }
    }
    std::printf("%d mutated maps from %zu seeds: %d loaded; slowest %.3f s (%zu bytes)\n", count, seeds.size(), loaded,
                slowest.seconds, slowest.size);
    // Without this the test would pass even if every mutation were refused and no query ever ran.
    EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace zubo::game
