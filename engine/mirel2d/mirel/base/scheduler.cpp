#include "engine/mirel2d/mirel/base/scheduler.h"

#include <utility>

#include "engine/mirel2d/mirel/base/c_array.h"
#include "engine/mirel2d/mirel/base/log.h"

namespace mirel2d {
namespace {

constexpr ptrdiff_t kTimersCapacity = 10;
constexpr size_t kFunctionsReserve = 30;

}  // namespace

Scheduler::TimerRecord::~TimerRecord() { ccArrayFree(timers); }

Scheduler::Scheduler() { functionsToPerform.reserve(kFunctionsReserve); }

Scheduler::~Scheduler() { removeAll(); }

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    scheduleSelector(selector, target, interval, kRepeatForever, 0.0f, paused);
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, uint32_t repeat, float delay,
                                 bool paused) {
    TimerRecord* record = timerTable.find(target);
    if (record == nullptr) {
        record = timerTable.append(target);
        record->paused = paused;
    }
    if (record->timers == nullptr) {
        record->timers = ccArrayNew(kTimersCapacity);
    } else {
        for (ptrdiff_t i = 0; i < record->timers->num; ++i) {
            auto* timer = dynamic_cast<TimerTargetSelector*>(record->timers->arr[i]);
            if (timer != nullptr && timer->getSelector() == selector) {
                logWithLevel(
                    0, "CCScheduler#scheduleSelector. Selector already scheduled. Updating interval from: %.4f to %.4f",
                    timer->getInterval(), interval);
                timer->setInterval(interval);
                return;
            }
        }
    }
    auto* timer = new TimerTargetSelector();
    timer->initWithSelector(this, selector, target, interval, repeat, delay);
    ccArrayAppendObjectWithResize(record->timers, timer);
    timer->release();
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
    if (target == nullptr || selector == nullptr) {
        return;
    }
    TimerRecord* record = timerTable.find(target);
    if (record == nullptr) {
        return;
    }
    for (ptrdiff_t i = 0; i < record->timers->num; ++i) {
        auto* timer = dynamic_cast<TimerTargetSelector*>(record->timers->arr[i]);
        if (timer == nullptr || timer->getSelector() != selector) {
            continue;
        }
        if (timer == record->currentTimer && !record->currentTimerSalvaged) {
            timer->retain();
            record->currentTimerSalvaged = true;
        }
        ccArrayRemoveObjectAtIndex(record->timers, i, true);
        // The walk in progress must not skip the timer that moved into this place.
        if (i <= record->timerIndex) {
            record->timerIndex--;
        }
        if (record->timers->num == 0) {
            removeTimerRecordOrDefer(record);
        }
        return;
    }
}

Scheduler::PerFrameList& Scheduler::listFor(int32_t priority) {
    return priority < 0 ? negativeList : priority == 0 ? zeroList : positiveList;
}

void Scheduler::schedulePerFrame(const PerFrameCallback& callback, const void* target, int32_t priority, bool paused) {
    if (auto found = perFrameTable.find(target); found != perFrameTable.end()) {
        PerFrameEntry& entry = *found->second.entry;
        if (entry.priority == priority || updateLocked) {
            if (entry.priority != priority) {
                logWithLevel(0, "warning: you CANNOT change update priority in scheduled function");
            }
            entry.markedForDeletion = false;
            entry.paused = paused;
            return;
        }
        unschedulePerFrame(target);
    }
    PerFrameList& list = listFor(priority);
    auto position = list.end();
    if (priority != 0) {
        // After every entry of equal priority.
        for (position = list.begin(); position != list.end() && position->priority <= priority; ++position) {
        }
    }
    auto entry = list.insert(position, PerFrameEntry{callback, target, priority, paused, false});
    perFrameTable.emplace(target, PerFramePlace{&list, entry});
}

void Scheduler::unschedulePerFrame(const void* target) {
    auto found = perFrameTable.find(target);
    if (found == perFrameTable.end()) {
        return;
    }
    if (updateLocked) {
        found->second.entry->markedForDeletion = true;
        return;
    }
    found->second.list->erase(found->second.entry);
    perFrameTable.erase(found);
}

void Scheduler::salvageCurrentTimer(TimerRecord* record) {
    if (record->currentTimer != nullptr && !record->currentTimerSalvaged &&
        ccArrayContainsObject(record->timers, record->currentTimer)) {
        record->currentTimer->retain();
        record->currentTimerSalvaged = true;
    }
}

void Scheduler::removeTimerRecordOrDefer(TimerRecord* record) {
    if (record == currentTarget) {
        currentTargetSalvaged = true;
    } else {
        timerTable.remove(record);
    }
}

void Scheduler::unscheduleTarget(const void* target) {
    if (target == nullptr) {
        return;
    }
    if (TimerRecord* record = timerTable.find(target); record != nullptr) {
        salvageCurrentTimer(record);
        ccArrayRemoveAllObjects(record->timers);
        removeTimerRecordOrDefer(record);
    }
    unschedulePerFrame(target);
}

void Scheduler::removeAllWithMinPriority(int32_t minPriority) {
    for (TimerRecord* record = timerTable.first(); record != nullptr;) {
        TimerRecord* next = record->next;
        unscheduleTarget(record->target);
        record = next;
    }
    auto unscheduleFrom = [this](PerFrameList& list, int32_t lowest) {
        for (auto it = list.begin(); it != list.end();) {
            const auto next = std::next(it);
            if (it->priority >= lowest) {
                unschedulePerFrame(it->target);
            }
            it = next;
        }
    };
    if (minPriority < 0) {
        unscheduleFrom(negativeList, minPriority);
    }
    if (minPriority <= 0) {
        unscheduleFrom(zeroList, minPriority);
    }
    unscheduleFrom(positiveList, minPriority);
}

void Scheduler::pauseTarget(const void* target) {
    if (TimerRecord* record = timerTable.find(target); record != nullptr) {
        record->paused = true;
    }
    if (auto found = perFrameTable.find(target); found != perFrameTable.end()) {
        found->second.entry->paused = true;
    }
}

void Scheduler::resumeTarget(const void* target) {
    if (TimerRecord* record = timerTable.find(target); record != nullptr) {
        record->paused = false;
    }
    if (auto found = perFrameTable.find(target); found != perFrameTable.end()) {
        found->second.entry->paused = false;
    }
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    std::lock_guard<std::mutex> guard(functionsLock);
    functionsToPerform.push_back(std::move(function));
    hasFunctionsToPerform.store(true, std::memory_order_release);
}

void Scheduler::eraseMarkedEntries() {
    for (PerFrameList* list : {&negativeList, &zeroList, &positiveList}) {
        for (auto it = list->begin(); it != list->end();) {
            if (it->markedForDeletion) {
                perFrameTable.erase(it->target);
                it = list->erase(it);
            } else {
                ++it;
            }
        }
    }
}

void Scheduler::update(float dt) {
    updateLocked = true;
    if (timeScale != 1.0f) {
        dt *= timeScale;
    }
    for (PerFrameList* list : {&negativeList, &zeroList, &positiveList}) {
        // Entries are only marked while the lists are walked, never erased.
        for (auto it = list->begin(); it != list->end();) {
            const auto next = std::next(it);
            if (!it->paused && !it->markedForDeletion) {
                it->callback(dt);
            }
            it = next;
        }
    }
    for (TimerRecord* record = timerTable.first(); record != nullptr;) {
        currentTarget = record;
        currentTargetSalvaged = false;
        if (!record->paused) {
            // The count is read again each time: timers added meanwhile run in this pass.
            for (record->timerIndex = 0; record->timerIndex < record->timers->num; ++record->timerIndex) {
                record->currentTimer = static_cast<Timer*>(record->timers->arr[record->timerIndex]);
                record->currentTimerSalvaged = false;
                record->currentTimer->update(dt);
                if (record->currentTimerSalvaged) {
                    record->currentTimer->release();
                }
                record->currentTimer = nullptr;
            }
        }
        TimerRecord* next = record->next;
        if (currentTargetSalvaged && record->timers->num == 0) {
            timerTable.remove(record);
        }
        record = next;
    }
    eraseMarkedEntries();
    updateLocked = false;
    currentTarget = nullptr;

    if (hasFunctionsToPerform.load(std::memory_order_acquire)) {
        std::vector<std::function<void()>> functions;
        {
            std::lock_guard<std::mutex> guard(functionsLock);
            functions.swap(functionsToPerform);
            functionsToPerform.reserve(kFunctionsReserve);
            hasFunctionsToPerform.store(false, std::memory_order_relaxed);
        }
        for (const std::function<void()>& function : functions) {
            // An empty one queued by mistake is passed over rather than thrown at.
            if (function) {
                function();
            }
        }
    }
}

}  // namespace mirel2d
