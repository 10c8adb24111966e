/*
 * Checks the text helpers behind battle messages, then BattleLog, which formats a message and
 * hands it to the engine-wide log, or drops it when none is set.
 */
#include "engine/battle/battle_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/battle/battle_log.h"
#include "tests/support/recording_log.h"

namespace zubo::game {
namespace {

// The values sit on both sides of a group boundary: 999 has no comma, 1000 gets its first, and
// 100000 must not begin with one. The last is the largest 64-bit value.
TEST(BattleTextTest, NumberText) {
    const struct {
        uint64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {100000, "100,000"},
        {18446744073709551615ull, "18,446,744,073,709,551,615"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText(c.value), c.text) << c.value;
    }
}

TEST(BattleTextTest, PointAndFormattedText) {
    // 1.25 is exact in binary and so a tie at one decimal, which goes to the even digit and prints
    // 1.2.
    EXPECT_EQ(PointText({1.25f, -3.0f}), "(1.2, -3.0)");
    EXPECT_EQ(FormatText("%d-%s", 7, "x"), "7-x");
    // At most 1023 characters: a longer text is cut there.
    const std::string longer(3000, 'a');
    EXPECT_EQ(FormatText("%s", longer.c_str()), std::string(1023, 'a'));
}

// Every severity goes to the engine log at level 30 through "%s", so a "%" in the text stays.
TEST(BattleTextTest, BattleLogWritesLevel30Lines) {
    testing::EngineWideLog log;
    BattleLog(kBattleLogRejected, "Line %d: Unit id = %d not exist", 1474, 9);
    BattleLog(kBattleLogTrace, "%s", "100% sure");
    BattleLog(kBattleLogMissingUnit, "%s", std::string(2000, 'b').c_str());
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "Line 1474: Unit id = 9 not exist");
    EXPECT_EQ(lines[1].text, "100% sure");
    EXPECT_EQ(lines[2].text, std::string(1023, 'b'));
    for (const auto& line : lines) {
        EXPECT_EQ(line.level, 30);
    }
}

TEST(BattleTextTest, BattleLogWithoutAnEngineLogDoesNothing) {
    common::ILog* previous = common::GetEngineLog();
    common::SetEngineLog(nullptr);
    BattleLog(kBattleLogRejected, "nobody hears %d", 1);
    // The log pointer is shared by the whole process, so it must be put back for later tests.
    common::SetEngineLog(previous);
}

}  // namespace
}  // namespace zubo::game
