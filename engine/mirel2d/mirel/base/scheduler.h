#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/mirel2d/mirel/base/ref.h"
#include "engine/mirel2d/mirel/base/target_table.h"
#include "engine/mirel2d/mirel/base/timer.h"

namespace mirel2d {

struct ccArray;

// Runs, once a logic update, every per-frame callback by priority, then every timer, then the
// functions other threads queued. Targets are held by address, never retained: a target is
// unscheduled before it goes. Callbacks may schedule and unschedule anything, themselves
// included: the walk in progress stays valid. UI thread only, but for
// performFunctionInMainThread.
class Scheduler : public Ref {
public:
    // The action manager's priority, ahead of everything.
    static constexpr int32_t PRIORITY_SYSTEM = std::numeric_limits<int32_t>::min();

    using PerFrameCallback = std::function<void(float)>;

    Scheduler();
    ~Scheduler() override;
    size_t GetMemSize() const override { return sizeof(Scheduler); }

    float getTimeScale() const { return timeScale; }
    void setTimeScale(float scale) { timeScale = scale; }

    // A selector already scheduled for the target only takes the new interval.
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, uint32_t repeat, float delay,
                          bool paused);
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);

    // One per-frame callback a target; a target already scheduled keeps its callback.
    void schedulePerFrame(const PerFrameCallback& callback, const void* target, int32_t priority, bool paused);
    // Calls target->update(dt) every frame.
    template <class T>
    void scheduleUpdate(T* target, int32_t priority, bool paused) {
        schedulePerFrame([target](float dt) { target->update(dt); }, target, priority, paused);
    }
    void unschedulePerFrame(const void* target);

    // Every timer and the per-frame callback of the target.
    void unscheduleTarget(const void* target);
    void removeAllWithMinPriority(int32_t minPriority);
    void removeAll() { removeAllWithMinPriority(PRIORITY_SYSTEM); }

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    // No keyed timers exist: always false.
    bool isScheduled(const std::string& key, const void* target) const { return false; }

    // Any thread: the function runs on the UI thread at the end of the next update.
    void performFunctionInMainThread(std::function<void()> function);

    void update(float dt);

private:
    struct PerFrameEntry {
        PerFrameCallback callback;
        const void* target;
        int32_t priority;
        bool paused;
        bool markedForDeletion;
    };
    using PerFrameList = std::list<PerFrameEntry>;
    struct PerFramePlace {
        PerFrameList* list;
        PerFrameList::iterator entry;
    };
    struct TimerRecord : TargetTableEntry<TimerRecord> {
        ~TimerRecord();
        ccArray* timers = nullptr;
        // The timer being run and its place, while the record's timers run.
        int32_t timerIndex = 0;
        Timer* currentTimer = nullptr;
        bool currentTimerSalvaged = false;
        bool paused = false;
    };

    PerFrameList& listFor(int32_t priority);
    void eraseMarkedEntries();
    // Keeps the running timer alive until its update returns.
    static void salvageCurrentTimer(TimerRecord* record);
    void removeTimerRecordOrDefer(TimerRecord* record);

    float timeScale = 1.0f;
    PerFrameList negativeList;
    PerFrameList zeroList;
    PerFrameList positiveList;
    std::unordered_map<const void*, PerFramePlace> perFrameTable;
    TargetTable<TimerRecord> timerTable;
    TimerRecord* currentTarget = nullptr;
    bool currentTargetSalvaged = false;
    bool updateLocked = false;

    std::mutex functionsLock;
    std::vector<std::function<void()>> functionsToPerform;
    std::atomic<bool> hasFunctionsToPerform{false};
};

}  // namespace mirel2d
