/*
 * Exercises the battle field's debug side: text commands are parsed into a word and integers, Exec
 * acts on them and answers with text, and a profiler sorts update times into buckets. The field
 * tests run commands in sequence on one field, so later checks rely on state left by earlier
 * commands. Dumps are written out as map bytes, loaded into a second field and compared with the
 * first cell by cell.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/battle/battle_field.h"
#include "engine/battle/debug_state.h"
#include "engine/battle/field_of_vision.h"
#include "engine/battle/map_file.h"
#include "engine/battle/tiling.h"
#include "field_expectations.inc"
#include "file_bytes.h"
#include "tests/support/temp_path.h"

namespace zubo::game {
namespace {

using testing::ReadAll;
using testing::WriteAll;

TEST(DebugCommandTest, WordsAndIntegers) {
    struct Case {
        const char* text;
        const char* word;
        std::array<int32_t, 4> arguments;
        int32_t count;
    };
    // Parsing stops at the first thing that is not an integer, so "1 x 3" yields just 1, and a
    // fifth number is dropped. A minus sign starts a new number even without a space, which splits
    // "12-3" into 12 and -3, while a lone minus adds no argument. Unused slots stay 0, so count is
    // what tells a given 0 from a missing one. An overlong word is cut, but its tail is skipped
    // and the 9 after it is still read.
    const Case cases[] = {
        {"delay -5", "delay", {-5, 0, 0, 0}, 1},
        {"unit 3   200", "unit", {3, 200, 0, 0}, 2},
        {"trace", "trace", {0, 0, 0, 0}, 0},
        {"sight 1 2 3 4 5", "sight", {1, 2, 3, 4}, 4},
        {"sight 1 x 3", "sight", {1, 0, 0, 0}, 1},
        {"god 12-3", "god", {12, -3, 0, 0}, 2},
        {"p -", "p", {0, 0, 0, 0}, 0},
        {"speed 4294967297", "speed", {1, 0, 0, 0}, 1},  // wraps as 32 bits do
        {"averyveryverylongword 9", "averyveryverylo", {9, 0, 0, 0}, 1},
        {"", "", {0, 0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DebugCommand command = ParseDebugCommand(c.text);
        EXPECT_EQ(command.word, c.word);
        EXPECT_EQ(command.arguments, c.arguments);
        EXPECT_EQ(command.count, c.count);
    }
    // A word of any length: the first 15 characters count.
    const std::string longWord(100000, 'x');
    EXPECT_EQ(ParseDebugCommand(longWord + " 5").word, std::string(15, 'x'));
}

// The profiler takes its clock as a plain function, so the time it reports lives in a global that
// the test moves between ProfileBegin and ProfileEnd.
double gNow = 0.0;
double FakeClock() { return gNow; }

TEST(DebugStateTest, ProfilerBuckets) {
    DebugState state(FakeClock);
    EXPECT_EQ(state.ProfileText(),
              "update time max: 0.000, average: 0.000\n0-4: 0.00%\n5-9: 0.00%\n10-14: 0.00%\n15-19: 0.00%\n"
              "20-24: 0.00%\n25-29: 0.00%\n30-34: 0.00%\n35-39: 0.00%\n40-44: 0.00%\n45-49: 0.00%\n>= 50: 0.00%\n");
    // Buckets are 5 wide and the last takes everything from 50 up: 7.3 lands in bucket 1, 49.99 in
    // 9, and both 50 and 80 in 10. Times of 0.5 and 1.0 are left out altogether, marked by bucket
    // -1, which matches no index. The counted column is a running total, so the order of the rows
    // matters.
    struct Case {
        double taken;
        int32_t counted;
        int32_t bucket;
    };
    for (const Case c : {Case{0.5, 0, -1}, Case{1.0, 0, -1}, Case{7.3, 1, 1}, Case{80.0, 2, 10}, Case{4.99, 3, 0},
                         Case{50.0, 4, 10}, Case{49.99, 5, 9}}) {
        const std::array<uint32_t, 11> before = state.buckets;
        gNow = 1000.0;
        state.ProfileBegin();
        gNow += c.taken;
        state.ProfileEnd();
        EXPECT_EQ(state.counted, c.counted) << c.taken;
        for (int32_t bucket = 0; bucket < 11; ++bucket) {
            EXPECT_EQ(state.buckets[bucket], before[bucket] + (bucket == c.bucket ? 1 : 0)) << c.taken;
        }
    }
    EXPECT_DOUBLE_EQ(state.longest, 80.0);
    // The sum is 192.28 over five counted samples, giving 38.456; the two ignored times would have
    // pulled it down.
    EXPECT_NEAR(state.average, (7.3 + 80.0 + 4.99 + 50.0 + 49.99) / 5, 1e-9);
    const std::string text = state.ProfileText();
    EXPECT_NE(text.find("update time max: 80.000, average: 38.456\n0-4: 20.00%\n5-9: 20.00%\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("45-49: 20.00%\n>= 50: 40.00%\n"), std::string::npos) << text;
}

BattleField Field(const uint8_t* map, size_t size) { return BattleField("field", {map, size}, 0, {}); }

TEST(BattleFieldDebugTest, Words) {
    BattleField field = Field(kFieldMapV6, sizeof(kFieldMapV6));
    // The field holds no units, so looking up unit 3 fails with a message, while unit 0 gets an
    // empty answer. An empty answer does not mean nothing happened: "package 9" is silent yet
    // stores its id. Wrong argument counts must leave stored ids alone, which the checks for 7 and
    // 9 after the loop confirm.
    struct Case {
        const char* command;
        const char* answer;
    };
    const Case cases[] = {
        {"trace 7", "Trace id 7"},
        {"trace", ""},
        {"trace 1 2", ""},
        {"package 9", ""},
        {"package", ""},
        {"delay -5", ""},
        {"god 3", ""},
        {"speed 3 100", ""},
        {"unit 3", "id not exist"},
        {"unit 3 200", "id not exist"},
        {"unit 0", ""},
        {"nonsense 1 2", ""},
        {"sight 1", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(field.Exec(c.command), c.answer) << c.command;
    }
    EXPECT_EQ(field.Debug()->traceId, 7);
    EXPECT_EQ(field.Debug()->recordTraceId, 9);
    // Setting 250 first gives the negative delay something to undo; otherwise a command that
    // ignored -5 would pass as well.
    field.Exec("delay 250");
    field.Exec("delay -5");
    // The window is 0 again: a record is visible at once.
    field.Messages()->Allocate().kind = MovementInfo::kStop;
    std::vector<MovementInfo> records;
    field.GetAllMovementInfo(records, 0, 0);
    EXPECT_EQ(records.size(), 1u);

    const std::string sight = field.Exec("sight 10 -20");
    // The height is cut to a whole number towards zero, as the cast does.
    const std::string expected =
        "x = 10, y = -20, z = " + std::to_string(static_cast<int32_t>(field.GetHeight({10.0f, -20.0f}))) + "\n" +
        field.Vision()->DescribeCell({10.0f, -20.0f});
    EXPECT_EQ(sight, expected);

    const std::string p = field.Exec("p");
    // Searching backwards from position 0 can match just at the start, so this is a prefix test.
    // It ends before the memory figure, whose value is not fixed here.
    EXPECT_EQ(p.rfind("units: 0\nbullets: 0\nbuildings: 0\ntrees: 0\n" + field.Vision()->Describe() +
                          "\npeak pool size: 256\nmemory: ",
                      0),
              0u)
        << p;
    EXPECT_NE(p.find("update time max: "), std::string::npos);

    // Given just the first 50 bytes, the field still constructs, but then answers nothing even to
    // a command that worked above.
    BattleField failed = Field(kFieldMapV6, 50);
    EXPECT_EQ(failed.Exec("trace 7"), "");
    EXPECT_TRUE(failed.DumpMapFile().empty());
}

// A dump of a version 4 or 6 map is a version-4 map that loads back with the tiles' high nibbles
// and the heights in whole units.
TEST(BattleFieldDebugTest, DumpsLoadBack) {
    // The pair keeps a bare pointer to the map array, so its size has to travel beside it.
    for (const auto& [data, size] :
         {std::pair{kFieldMapV4Wide, sizeof(kFieldMapV4Wide)}, std::pair{kFieldMapV6, sizeof(kFieldMapV6)}}) {
        const BattleField field("field", {data, size}, 0, {});
        ASSERT_TRUE(field.Initialized());
        const std::vector<uint8_t> dump = field.DumpMapFile();
        const auto file = ReadMapFile(dump, "dump");
        ASSERT_TRUE(file);
        EXPECT_EQ(file->header.version, 4);
        EXPECT_EQ(dump.size(), MapFileSize(file->header).value());
        EXPECT_EQ(file->header.firstSearchCapacity, 4);
        EXPECT_EQ(file->header.heightCellFormat, 1);
        const BattleField back("back", dump, 0, {});
        ASSERT_TRUE(back.Initialized());
        EXPECT_EQ(back.GetMapSize(), field.GetMapSize());

        const auto original = ReadMapFile({data, size}, "original");
        ASSERT_TRUE(original);
        const std::span<const uint8_t> grid = field.Grid()->LayerCells(field.Grid()->CurrentLayer());
        const std::span<const uint8_t> reloaded = back.Grid()->LayerCells(back.Grid()->CurrentLayer());
        ASSERT_EQ(grid.size(), reloaded.size());
        for (size_t cell = 0; cell < grid.size(); ++cell) {
            // The low nibble is lost in the dump: a tile of 0x37 comes back as 0x30.
            EXPECT_EQ(reloaded[cell], grid[cell] & 0xF0) << cell;
        }
        const MapHeader& h = field.Header();
        for (int32_t row = 0; row < h.heightHeight; ++row) {
            for (int32_t column = 0; column < h.heightWidth; ++column) {
                // Sampling the middle of a cell keeps rounding at the edges from picking a
                // neighbour.
                const Vector2 centre{h.minX + (column + 0.5f) * h.heightCellSize,
                                     h.minY + (row + 0.5f) * h.heightCellSize};
                // Truncation goes towards zero, so -3.7 becomes -3 where rounding down would give
                // -4.
                EXPECT_EQ(back.Vision()->GetCellHeight(centre), std::trunc(field.Vision()->GetCellHeight(centre)))
                    << row << "," << column;
            }
        }
    }
}

TEST(BattleFieldDebugTest, DumpWritesTheMapsFile) {
    const std::string folder = testing::TempPath("dumps");
    std::filesystem::create_directories(folder);
    // The dump goes to a relative path named after the map, so the test moves into its own folder.
    // The working directory belongs to the whole process and must be put back for later tests; the
    // written file is read before that.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    BattleField field("plains", {kFieldMapV6, sizeof(kFieldMapV6)}, 0, {});
    EXPECT_EQ(field.Exec("dump"), "dumped");
    const std::vector<uint8_t> written = ReadAll("plains.map");
    // A name that climbs out of the folder is refused, and the last check confirms that no file
    // appeared in the parent.
    BattleField outside("../plains", {kFieldMapV6, sizeof(kFieldMapV6)}, 0, {});
    EXPECT_EQ(outside.Exec("dump"), "failed");
    std::filesystem::current_path(previous);
    EXPECT_EQ(written, field.DumpMapFile());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder).parent_path() / "plains.map"));
}

}  // namespace
}  // namespace zubo::game
