/*
 * Collects time-stamped movement records in one growing pool and shows them to readers only once
 * they are as old as the clock's history window. The Add methods append records, Flush thins out
 * repeated walks, and MovementInfoIterator steps over the records its reader should not get.
 * Cleanup then drops the records whose time has come, so reading has to happen before it. Only the
 * first count slots of the pool are live; the rest are spare room.
 */
#include "engine/battle/message_scheduler.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/battle/battle_log.h"
#include "engine/battle/battle_text.h"
#include "engine/battle/truncation.h"

namespace zubo::game {

// The threshold is fixed here, so a clock that advances during the walk does not change which
// records pass. Skipping at once makes Get valid right after construction, unless nothing passes.
MovementInfoIterator::MovementInfoIterator(const MessageScheduler& owner, bool filterOn, uint8_t mask,
                                           uint8_t extraByte)
    : scheduler(owner), filter(filterOn), receiverMask(mask), extra(extraByte), threshold(owner.VisibilityThreshold()) {
    SkipPassedOver();
}

bool MovementInfoIterator::Passes(const MovementInfo& record) const {
    // The time rule holds even with the filter off. Records above the threshold are still held
    // back.
    if (record.timestamp > threshold) {
        return false;
    }
    if (!filter) {
        return true;
    }
    // One shared bit is enough: a reader's mask of 6 passes a record with mask 2. A reader's mask
    // of 0 gets every kind except kFrameAoi, whatever the record's own mask.
    if (receiverMask != 0) {
        return (record.receiverMask & receiverMask) != 0;
    }
    return record.kind != MovementInfo::kFrameAoi;
}

void MovementInfoIterator::SkipPassedOver() {
    // IsEnd is tested first, so At is not asked for a position past the last record.
    while (!IsEnd() && !Passes(scheduler.At(position))) {
        ++position;
    }
}

void MovementInfoIterator::Next() {
    if (!IsEnd()) {
        ++position;
        SkipPassedOver();
    }
}

bool MovementInfoIterator::IsEnd() const { return position >= static_cast<size_t>(scheduler.Count()); }

// The pointer refers to the scheduler's own record, so copy the record if it is needed after the
// scheduler changes.
const MovementInfo* MovementInfoIterator::Get() const { return IsEnd() ? nullptr : &scheduler.At(position); }

MessageScheduler::MessageScheduler(const IMessageClock& owner) : pool(kInitialCapacity, MovementInfo{}), clock(owner) {}

// Counts the whole pool, spare slots included; Flush and Cleanup lower count without shrinking it.
uint64_t MessageScheduler::GetMemoryUsed() const { return sizeof(MovementInfo) * pool.size() + 32; }

// The returned reference lasts only until the next call, because growing the pool may move every
// record. Only the timestamp is set here; the other fields are the caller's work.
MovementInfo& MessageScheduler::Allocate() {
    if (count >= capacity) {
        capacity *= 2;
        pool.resize(static_cast<size_t>(capacity), MovementInfo{});
    }
    MovementInfo& record = pool[static_cast<size_t>(count)];
    record.timestamp = clock.ElapsedTime();
    ++count;
    return record;
}

namespace {

constexpr uint32_t kNoClientMessages = 0x100;

// Writes the fields that all stop records share; priority and the value fields are left to each
// caller.
void FillStop(MovementInfo& record, const MovingUnitSnapshot& unit, uint8_t receiverMask) {
    record.id = unit.id;
    record.kind = MovementInfo::kStop;
    record.x = unit.position.x;
    record.y = unit.position.y;
    record.height = unit.height;
    record.receiverMask = receiverMask;
    record.orientation = unit.orientation;
}

}  // namespace

void MessageScheduler::AddUnitRecord(const MovingUnitSnapshot& unit, uint8_t receiverMask, int32_t tracedId) {
    // STOP 0, PENDING 1 and WAITING 3 only.
    if ((unit.state != 0 && unit.state != 1 && unit.state != 3) || (unit.flags & kNoClientMessages) != 0) {
        return;
    }
    MovementInfo& record = Allocate();
    FillStop(record, unit, receiverMask);
    record.priority = static_cast<uint8_t>(unit.priority);
    record.valueE = 0;
    if (unit.id == tracedId) {
        DumpMovementInfo(record);
    }
}

// Unlike units, buildings are recorded in state 0 only, and the no-messages flag is not consulted.
void MessageScheduler::AddBuildingRecord(const MovingUnitSnapshot& building, uint8_t receiverMask) {
    constexpr uint8_t kBuildingPriority = 2;
    if (building.state != 0) {
        return;
    }
    MovementInfo& record = Allocate();
    FillStop(record, building, receiverMask);
    record.priority = kBuildingPriority;
    record.valueE = 0;
}

void MessageScheduler::AddStopRequest(int32_t code, const MovingUnitSnapshot& unit, int32_t value, uint8_t receiverMask,
                                      int32_t tracedId) {
    // Any code other than kStop is ignored without a log line. The unit's state is not tested
    // here, unlike in AddUnitRecord.
    if (code != MovementInfo::kStop || (unit.flags & kNoClientMessages) != 0) {
        return;
    }
    MovementInfo& record = Allocate();
    FillStop(record, unit, receiverMask);
    record.priority = receiverMask;
    record.valueA = value;
    if (unit.id == tracedId) {
        DumpMovementInfo(record);
    }
}

// Keeps just the newest walk record of each id, and all records of other kinds, in their old
// order. With walks of unit 7 at positions 0, 2 and 5 and its stop at 3, the stop and the walk at
// 5 remain; a stop in between does not protect an earlier walk.
void MessageScheduler::Flush() {
    std::map<int32_t, size_t> latestWalk;
    std::vector<bool> merged(static_cast<size_t>(count), false);
    for (size_t position = 0; position < static_cast<size_t>(count); ++position) {
        if (pool[position].kind != MovementInfo::kWalk) {
            continue;
        }
        const auto [entry, fresh] = latestWalk.try_emplace(pool[position].id, position);
        if (!fresh) {
            // The map holds the latest walk seen so far, so meeting a newer one marks the former
            // for removal.
            merged[entry->second] = true;
            entry->second = position;
        }
    }
    size_t kept = 0;
    for (size_t position = 0; position < static_cast<size_t>(count); ++position) {
        if (!merged[position]) {
            // kept never runs ahead of position, so no record is overwritten before it has been
            // read.
            pool[kept++] = pool[position];
        }
    }
    count = static_cast<int32_t>(kept);
}

uint32_t MessageScheduler::VisibilityThreshold() const {
    const uint32_t elapsed = clock.ElapsedTime();
    const uint32_t window = clock.HistoryWindow();
    // Tested before subtracting, since the unsigned difference would wrap to a huge value and
    // release everything. At time 1000 with a window of 200 the threshold is 800: a record stamped
    // 750 is visible, one stamped 850 is held.
    return window > elapsed ? 0 : elapsed - window;
}

void MessageScheduler::Cleanup() {
    const uint32_t threshold = VisibilityThreshold();
    const auto begin = pool.begin();
    const auto end = begin + count;
    // Records are appended as time passes, so the first held one marks where the part to keep
    // begins. If none is held, the search ends at end and count becomes 0.
    const auto firstHeld =
        std::find_if(begin, end, [threshold](const MovementInfo& record) { return record.timestamp > threshold; });
    // Nothing is due, or there are no records; this also avoids moving the records onto
    // themselves.
    if (firstHeld == begin) {
        return;
    }
    const auto left = std::move(firstHeld, end, begin);
    count = static_cast<int32_t>(left - begin);
}

std::unique_ptr<MovementInfoIterator> MessageScheduler::CreateMovementInfoIterator(uint8_t receiverMask,
                                                                                   uint8_t extra) const {
    return std::make_unique<MovementInfoIterator>(*this, filter, receiverMask, extra);
}

// Appends to out without clearing it, so a reused vector keeps its earlier records.
void MessageScheduler::GetAllMovementInfo(std::vector<MovementInfo>& out, uint8_t receiverMask, uint8_t extra) const {
    for (MovementInfoIterator records(*this, filter, receiverMask, extra); !records.IsEnd(); records.Next()) {
        out.push_back(*records.Get());
    }
}

void MessageScheduler::DumpMovementInfo(const MovementInfo& r) {
    // Cut to whole numbers for the log text only; the record keeps its fractions.
    const int32_t x = TruncateToInt32(r.x);
    const int32_t y = TruncateToInt32(r.y);
    const double facing = r.orientation;
    std::string text;
    switch (r.kind) {
        case MovementInfo::kWalk:
            text = FormatText("MOVEMENT_WALK\n%d %d\n%d %d %d\n%d %d %d\n%.2f\n", x, y, r.valueA, r.valueB, r.valueE,
                              r.valueC, r.valueD, r.valueF, facing);
            break;
        case MovementInfo::kStop:
            text = FormatText("MOVEMENT_STOP\n%d %d %.2f\n", x, y, facing);
            break;
        case MovementInfo::kTele:
            text = FormatText("MOVEMENT_TELE\n%d %d %.2f\n", x, y, facing);
            break;
        case MovementInfo::kSync:
            text = FormatText("MOVEMENT_SYNC\n%d %d\n", x, y);
            break;
        case MovementInfo::kFrameSync:
            text = FormatText("MOVEMENT_FRAME_SYNC\n%s\n", r.valueA != 0 ? "ON" : "OFF");
            break;
        case MovementInfo::kFrameAoi:
            text = FormatText("MOVEMENT_FRAME_AOI\n%d %s\n", r.receiverMask, r.valueA != 0 ? "ENTER" : "LEAVE");
            break;
        default:
            break;
    }
    // An unknown kind logs an empty text. The text goes through "%s" so that it is not itself read
    // as a format.
    BattleLog(kBattleLogTrace, "%s", text.c_str());
}

}  // namespace zubo::game
