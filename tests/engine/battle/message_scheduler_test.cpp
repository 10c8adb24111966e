/*
 * Checks the pool of movement records that a battle hands to its readers. A record is stamped with
 * the clock's time when it is allocated, becomes readable once the history window has passed, and
 * is dropped by Cleanup after that, so reading has to come before cleaning up. Flush thins out
 * repeated walk records, and a mask can narrow what a reader gets. The tests move a hand-set
 * clock, add records through Add and compare what Read returns.
 */
#include "engine/battle/message_scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/recording_log.h"

namespace zubo::game {
namespace {

// A clock that moves only when a test sets its fields. The scheduler sees later changes to them,
// so the clock is declared first and outlives it. With both fields at 0 a new record is readable
// at once.
class TestClock : public IMessageClock {
public:
    uint32_t ElapsedTime() const override { return now; }
    uint32_t HistoryWindow() const override { return window; }
    uint32_t now = 0;
    uint32_t window = 0;
};

// Writes four fields and leaves the rest of the slot as Allocate gave it. The time is not among
// them: it comes from the clock, so a test sets clock.now before calling this.
void Add(MessageScheduler& scheduler, int32_t id, int32_t kind, float x = 0.0f, uint8_t mask = 0x0f) {
    MovementInfo& record = scheduler.Allocate();
    record.id = id;
    record.kind = kind;
    record.x = x;
    record.receiverMask = mask;
}

// Returns id and x in the scheduler's order. Tests give records of the same id different x values
// to tell which one survived.
std::vector<std::pair<int32_t, float>> Read(const MessageScheduler& scheduler, uint8_t mask = 0) {
    std::vector<MovementInfo> records;
    scheduler.GetAllMovementInfo(records, mask, 0);
    std::vector<std::pair<int32_t, float>> out;
    for (const MovementInfo& record : records) {
        out.emplace_back(record.id, record.x);
    }
    return out;
}

// Two steps moving unit 7 leave its later WALK record; its STOP between them stays, and a WALK
// record left from an earlier update goes when a new one arrives.
TEST(MessageSchedulerTest, FlushKeepsTheLatestWalkOfEachObject) {
    TestClock clock;
    MessageScheduler scheduler(clock);
    Add(scheduler, 7, MovementInfo::kWalk, 1.0f);
    Add(scheduler, 8, MovementInfo::kWalk, 10.0f);
    Add(scheduler, 7, MovementInfo::kStop, 2.0f);
    Add(scheduler, 7, MovementInfo::kWalk, 3.0f);
    // Only the walk with x 1 goes, because unit 7 has a later walk. The others keep their order.
    scheduler.Flush();
    EXPECT_EQ(Read(scheduler), (std::vector<std::pair<int32_t, float>>{{8, 10.0f}, {7, 2.0f}, {7, 3.0f}}));
    Add(scheduler, 8, MovementInfo::kWalk, 11.0f);
    Add(scheduler, 7, MovementInfo::kStop, 4.0f);
    // The older walk of unit 8 gives way to the new one even though it came through the first
    // flush. Unit 7 has just a new stop, which does not replace its walk with x 3.
    scheduler.Flush();
    EXPECT_EQ(Read(scheduler), (std::vector<std::pair<int32_t, float>>{{7, 2.0f}, {7, 3.0f}, {8, 11.0f}, {7, 4.0f}}));
}

TEST(MessageSchedulerTest, TheHistoryWindowHoldsRecordsBack) {
    TestClock clock;
    clock.window = 100;
    MessageScheduler scheduler(clock);
    clock.now = 1000;
    Add(scheduler, 1, MovementInfo::kStop);
    clock.now = 1050;
    Add(scheduler, 2, MovementInfo::kStop);
    struct Case {
        uint32_t now;
        size_t visible;
    };
    // A record shows when its time is at or below now minus the window. At 1099 the limit is 999
    // and the record of 1000 is still held back; at 1100 the limit reaches it.
    for (const Case c : {Case{1000, 0}, Case{1099, 0}, Case{1100, 1}, Case{1149, 1}, Case{1150, 2}}) {
        clock.now = c.now;
        EXPECT_EQ(Read(scheduler).size(), c.visible) << c.now;
    }
    clock.now = 1099;
    scheduler.Cleanup();
    EXPECT_EQ(scheduler.Count(), 2);
    // The limit is now 1020, so the record of 1000 is dropped and the one of 1050 moves to index
    // 0.
    clock.now = 1120;
    scheduler.Cleanup();
    ASSERT_EQ(scheduler.Count(), 1);
    EXPECT_EQ(scheduler.At(0).id, 2);
    clock.now = 5000;
    scheduler.Cleanup();
    EXPECT_EQ(scheduler.Count(), 0);
    // A window longer than the battle so far holds everything back.
    clock.window = 6000;
    Add(scheduler, 3, MovementInfo::kStop);
    EXPECT_TRUE(Read(scheduler).empty());
    // In uint32_t, 5000 - 6000 would wrap to 4294966296 and make every record readable, so the
    // threshold stops at 0.
    EXPECT_EQ(scheduler.VisibilityThreshold(), 0u);
}

TEST(MessageSchedulerTest, TheFilterPassesOverRecords) {
    TestClock clock;
    MessageScheduler scheduler(clock);
    Add(scheduler, 1, MovementInfo::kWalk, 0.0f, 0x01);
    Add(scheduler, 2, MovementInfo::kFrameAoi, 0.0f, 0x02);
    Add(scheduler, 3, MovementInfo::kStop, 0.0f, 0x06);
    EXPECT_EQ(Read(scheduler, 0).size(), 3u);  // filter off: everything
    EXPECT_EQ(Read(scheduler, 0x08).size(), 3u);
    scheduler.SetFilter(true);
    // With the filter on, mask 0 leaves out the kFrameAoi record and keeps the other two. A
    // nonzero mask keeps records that share a bit with it: 0x02 matches 0x02 and 0x06 but not
    // 0x01.
    EXPECT_EQ(Read(scheduler, 0), (std::vector<std::pair<int32_t, float>>{{1, 0.0f}, {3, 0.0f}}));
    EXPECT_EQ(Read(scheduler, 0x02), (std::vector<std::pair<int32_t, float>>{{2, 0.0f}, {3, 0.0f}}));
    EXPECT_TRUE(Read(scheduler, 0x08).empty());
}

// The 257th record doubles the pool to 512; an iterator made before keeps its place.
TEST(MessageSchedulerTest, ThePoolDoublesWithoutLosingRecords) {
    TestClock clock;
    MessageScheduler scheduler(clock);
    // The pool takes its first 256 slots before any record is added: 56 x 256 + 32 = 14368 bytes.
    EXPECT_EQ(scheduler.GetMemoryUsed(), 56u * 256 + 32);
    for (int32_t id = 0; id < 256; ++id) {
        Add(scheduler, id, MovementInfo::kStop, static_cast<float>(id));
    }
    EXPECT_EQ(scheduler.Capacity(), 256);
    // Made while the pool holds 256 records, then moved on to the one with id 200 before the pool
    // grows.
    auto records = scheduler.CreateMovementInfoIterator(0, 0);
    for (int step = 0; step < 200; ++step) {
        records->Next();
    }
    Add(scheduler, 256, MovementInfo::kStop, 256.0f);
    EXPECT_EQ(scheduler.Capacity(), 512);
    EXPECT_EQ(scheduler.Count(), 257);
    EXPECT_EQ(scheduler.GetMemoryUsed(), 56u * 512 + 32);
    ASSERT_NE(records->Get(), nullptr);
    EXPECT_EQ(records->Get()->id, 200);
    int32_t seen = 0;
    for (; !records->IsEnd(); records->Next()) {
        EXPECT_EQ(records->Get()->id, 200 + seen++);
    }
    // 257 - 200 = 57, so the iterator also reaches the record added after it was made. Its end is
    // not fixed at creation.
    EXPECT_EQ(seen, 57);
    EXPECT_EQ(records->Get(), nullptr);
    EXPECT_EQ(Read(scheduler).size(), 257u);
    // A slot reused after a cleanup keeps the fields its new record does not write.
    scheduler.Cleanup();
    // Clock and window are both 0, so the records stamped 0 are already due for cleanup, and the
    // slot of id 0 is handed out again. Callers must write each field that a reader of their kind
    // uses.
    MovementInfo& reused = scheduler.Allocate();
    EXPECT_EQ(reused.kind, MovementInfo::kStop);
    EXPECT_EQ(reused.id, 0);
}

TEST(MessageSchedulerTest, DumpTexts) {
    MovementInfo record{};
    record.x = -12.9f;
    record.y = 40.2f;
    record.orientation = 1.005f;
    record.valueA = 1;
    record.valueB = 2;
    record.valueC = 3;
    record.valueD = 4;
    record.valueE = 5;
    record.valueF = 6;
    record.receiverMask = 0x0b;
    struct Case {
        int32_t kind;
        const char* text;
    };
    // Coordinates lose their fraction toward zero, so -12.9 prints as -12, not -13. The walk text
    // groups the values as A B E and C D F. The mask 0x0b prints in decimal as 11. An unknown kind
    // still logs one line, with empty text.
    const Case cases[] = {
        {1, "MOVEMENT_WALK\n-12 40\n1 2 5\n3 4 6\n1.00\n"},
        {2, "MOVEMENT_STOP\n-12 40 1.00\n"},
        {3, "MOVEMENT_TELE\n-12 40 1.00\n"},
        {4, "MOVEMENT_SYNC\n-12 40\n"},
        {5, "MOVEMENT_FRAME_SYNC\nON\n"},
        {6, "MOVEMENT_FRAME_AOI\n11 ENTER\n"},
        {7, ""},
    };
    for (const Case& c : cases) {
        record.kind = c.kind;
        testing::EngineWideLog log;
        log.SetMinLevel(0);
        MessageScheduler::DumpMovementInfo(record);
        ASSERT_EQ(log.Lines().size(), 1u) << c.kind;
        EXPECT_EQ(log.Lines()[0].text, c.text) << c.kind;
    }
    // valueA is the switch for these two kinds: nonzero gave ON and ENTER above, and 0 gives OFF
    // and LEAVE.
    record.valueA = 0;
    for (const Case& c : {Case{5, "MOVEMENT_FRAME_SYNC\nOFF\n"}, Case{6, "MOVEMENT_FRAME_AOI\n11 LEAVE\n"}}) {
        record.kind = c.kind;
        testing::EngineWideLog log;
        log.SetMinLevel(0);
        MessageScheduler::DumpMovementInfo(record);
        EXPECT_EQ(log.Lines()[0].text, c.text);
    }
}

}  // namespace
}  // namespace zubo::game
