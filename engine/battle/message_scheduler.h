#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/battle/i_object.h"
#include "engine/math3d/vector2.h"

namespace zubo::game {

// One change of an object's movement, as the scripts read it.
struct MovementInfo {
    enum Kind : int32_t { kWalk = 1, kStop = 2, kTele = 3, kSync = 4, kFrameSync = 5, kFrameAoi = 6 };

    int32_t id;
    int32_t kind;
    float x;
    float y;
    float height;
    int32_t valueA;
    int32_t valueB;
    int32_t valueC;
    int32_t valueD;
    float orientation;
    int32_t valueE;
    int32_t valueF;
    uint8_t receiverMask;
    uint8_t priority;
    uint32_t timestamp;  // battlefield milliseconds when made
};
static_assert(sizeof(MovementInfo) == 56);

// What the scheduler reads of its battlefield's time.
class IMessageClock {
public:
    virtual ~IMessageClock() = default;
    virtual uint32_t ElapsedTime() const = 0;
    // Milliseconds records are held back before the scripts see them.
    virtual uint32_t HistoryWindow() const = 0;
};

class MessageScheduler;

// What a STOP record takes of a unit when its movement changes.
struct MovingUnitSnapshot {
    int32_t id;
    int32_t state;  // the movement state number
    uint32_t flags;
    Vector2 position;
    float height;
    float orientation;
    int32_t priority;
};

// Walks the visible records that pass its filter, by pool position, so records made while it
// walks never leave it pointing into freed memory.
class MovementInfoIterator {
public:
    MovementInfoIterator(const MessageScheduler& scheduler, bool filter, uint8_t receiverMask, uint8_t extra);

    void Next();
    bool IsEnd() const;
    const MovementInfo* Get() const;

private:
    bool Passes(const MovementInfo& record) const;
    void SkipPassedOver();

    const MessageScheduler& scheduler;
    bool filter;
    uint8_t receiverMask;
    uint8_t extra;  // kept, not consulted
    uint32_t threshold;
    size_t position = 0;
};

// A battlefield's movement records in time order, in a pool reused between updates.
class MessageScheduler : public IObject {
public:
    static constexpr int32_t kInitialCapacity = 256;

    explicit MessageScheduler(const IMessageClock& clock);

    uint64_t GetMemoryUsed() const override;

    // A slot stamped with the battlefield's time; the other fields keep what the slot held.
    MovementInfo& Allocate();
    // A STOP record when the unit stands, waits or pends and sends client messages; a traced
    // unit's record is also written to the battle log.
    void AddUnitRecord(const MovingUnitSnapshot& unit, uint8_t receiverMask, int32_t tracedId);
    // A STOP record of priority 2 for a building (whose movement state is always 0).
    void AddBuildingRecord(const MovingUnitSnapshot& building, uint8_t receiverMask);
    // Of the stop (2), teleport (3), sync (4) and frame-sync (5) requests only stops make a record.
    void AddStopRequest(int32_t code, const MovingUnitSnapshot& unit, int32_t value, uint8_t receiverMask,
                        int32_t tracedId);
    // Keeps only the latest WALK record of each object, in pool order.
    void Flush();
    // Drops the records the scripts can see.
    void Cleanup();
    std::unique_ptr<MovementInfoIterator> CreateMovementInfoIterator(uint8_t receiverMask, uint8_t extra) const;
    void GetAllMovementInfo(std::vector<MovementInfo>& out, uint8_t receiverMask, uint8_t extra) const;
    // Writes the record as text to the battle log.
    static void DumpMovementInfo(const MovementInfo& record);

    void SetFilter(bool on) { filter = on; }
    int32_t Count() const { return count; }
    int32_t Capacity() const { return capacity; }
    const MovementInfo& At(size_t position) const { return pool[position]; }
    // Timestamps at or below this are visible.
    uint32_t VisibilityThreshold() const;

private:
    bool filter = false;
    std::vector<MovementInfo> pool;
    int32_t count = 0;
    int32_t capacity = kInitialCapacity;
    const IMessageClock& clock;
};

}  // namespace zubo::game
