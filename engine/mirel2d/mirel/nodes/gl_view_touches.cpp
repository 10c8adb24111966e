/*
 * Turns batches of platform touches into touch events. A began touch takes the lowest free slot
 * and gets a Touch object, moves look that object up by platform id and update it, and an end or
 * cancel removes it from the table, dispatches it and then releases it. The bit mask, the slot
 * array and the id map describe the same set of live touches and have to be changed together.
 * Coordinates arrive in frame pixels and are stored in design points, so the view's scales and
 * viewport must already be set.
 */
#include <array>
#include <map>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/nodes/touch.h"

// The platform's touches as the UI's: fifteen slots shared by every view; a touch's id in the UI
// is its slot.
namespace mirel2d {

namespace {

constexpr int32_t kTouchSlots = static_cast<int32_t>(EventTouch::kMaxTouches);

struct TouchTable {
    std::array<Touch*, EventTouch::kMaxTouches> slots{};
    // One bit per slot, set while the slot is in use. Sixteen bits are enough for the fifteen
    // slots; a larger kMaxTouches would need a wider type.
    uint16_t taken = 0;
    std::map<TouchId, int32_t> slotOf;
};

// Built on first use and kept for the life of the program, so touches stay known when the view is
// replaced.
TouchTable& touchTable() {
    static TouchTable table;
    return table;
}

// Searches from bit 0 upwards, so ids given up are reused lowest first: with taken = 0b0101 it
// returns 1 and leaves 0b0111. Returns -1 when all slots are in use.
int32_t takeFreeSlot() {
    TouchTable& table = touchTable();
    for (int32_t i = 0; i < kTouchSlots; ++i) {
        if ((table.taken & (1u << i)) == 0) {
            table.taken = static_cast<uint16_t>(table.taken | (1u << i));
            return i;
        }
    }
    return -1;
}

void freeSlot(int32_t index) {
    if (index >= 0 && index < kTouchSlots) {
        touchTable().taken = static_cast<uint16_t>(touchTable().taken & ~(1u << index));
    }
}

// The event lives on the stack and ends with this call, so a listener must not keep a pointer to
// it. The stop flag is read only after dispatch has returned.
bool dispatchTouches(EventTouch::EventCode code, const std::vector<Touch*>& touches) {
    EventTouch event;
    event.setEventCode(code);
    event.setTouches(touches);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&event);
    return event.isStopped();
}

}  // namespace

// Removes the viewport offset before dividing by the scale: pixel x = 1000 with an origin of 100
// and a scale of 2 becomes 450 points.
void GLView::setTouchInView(Touch* touch, int32_t slot, float x, float y, double pressure, double maxPressure) const {
    touch->setTouchInfo(slot, (x - viewportRect.origin.x) / scaleX, (y - viewportRect.origin.y) / scaleY, pressure,
                        maxPressure);
}

bool GLView::touchesBegan(int32_t count, const TouchId ids[], const float xs[], const float ys[],
                          const double pressures[], const double maxPressures[]) {
    TouchTable& table = touchTable();
    std::vector<Touch*> began;
    for (int32_t i = 0; i < count; ++i) {
        // An id that is already down is skipped, including one repeated within the same batch,
        // because the map is filled inside this loop.
        if (table.slotOf.count(ids[i]) != 0) {
            continue;
        }
        int32_t slot = takeFreeSlot();
        // With the slots exhausted the touch is dropped and never enters the map, so its later
        // moves and end are logged as unknown ids and skipped.
        if (slot < 0) {
            logWithLevel(0, "The touches is more than MAX_TOUCHES, unusedIndex = %d", slot);
            continue;
        }
        // The table owns this object from here until endTouches takes it out and releases it.
        auto* touch = new Touch();
        table.slots[static_cast<size_t>(slot)] = touch;
        setTouchInView(touch, slot, xs[i], ys[i], pressures[i], maxPressures[i]);
        logWithLevel(20, "x = %f y = %f", static_cast<double>(touch->getLocationInView().x),
                     static_cast<double>(touch->getLocationInView().y));
        table.slotOf[ids[i]] = slot;
        began.push_back(touch);
    }
    // Nothing is dispatched for a batch without a new touch, so listeners do not receive an empty
    // event.
    if (began.empty()) {
        logWithLevel(0, "touchesBegan: size = 0");
        return false;
    }
    return dispatchTouches(EventTouch::EventCode::BEGAN, began);
}

bool GLView::touchesMoved(int32_t count, const TouchId ids[], const float xs[], const float ys[],
                          const double pressures[], const double maxPressures[]) {
    TouchTable& table = touchTable();
    std::vector<Touch*> moved;
    for (int32_t i = 0; i < count; ++i) {
        auto found = table.slotOf.find(ids[i]);
        if (found == table.slotOf.end()) {
            logWithLevel(0, "if the index doesn't exist, it is an error");
            continue;
        }
        logWithLevel(20, "Moving touches with id: %ld, x=%f, y=%f", static_cast<long>(ids[i]),
                     static_cast<double>(xs[i]), static_cast<double>(ys[i]));
        Touch* touch = table.slots[static_cast<size_t>(found->second)];
        if (touch == nullptr) {
            logWithLevel(0, "Moving touches with id: %ld error", static_cast<long>(ids[i]));
            return false;
        }
        // The same Touch object is updated in place, so listeners see one object from began to
        // ended.
        setTouchInView(touch, found->second, xs[i], ys[i], pressures[i], maxPressures[i]);
        moved.push_back(touch);
    }
    if (moved.empty()) {
        logWithLevel(0, "touchesMoved: size = 0");
        return false;
    }
    return dispatchTouches(EventTouch::EventCode::MOVED, moved);
}

bool GLView::touchesEnded(int32_t count, const TouchId ids[], const float xs[], const float ys[],
                          const double pressures[], const double maxPressures[]) {
    // The number is cast to EventTouch::EventCode in endTouches, so it must keep matching that
    // enumeration, as must the 3 in touchesCancel.
    return endTouches(2, count, ids, xs, ys, pressures, maxPressures);
}

bool GLView::touchesCancel(int32_t count, const TouchId ids[], const float xs[], const float ys[],
                           const double pressures[], const double maxPressures[]) {
    return endTouches(3, count, ids, xs, ys, pressures, maxPressures);
}

bool GLView::endTouches(int32_t code, int32_t count, const TouchId ids[], const float xs[], const float ys[],
                        const double pressures[], const double maxPressures[]) {
    TouchTable& table = touchTable();
    std::vector<Touch*> ended;
    for (int32_t i = 0; i < count; ++i) {
        auto found = table.slotOf.find(ids[i]);
        if (found == table.slotOf.end()) {
            logWithLevel(0, "if the index doesn't exist, it is an error");
            continue;
        }
        int32_t slot = found->second;
        Touch* touch = table.slots[static_cast<size_t>(slot)];
        if (touch == nullptr) {
            logWithLevel(0, "Ending touches with id: %ld error", static_cast<long>(ids[i]));
            // Touches already taken out of the table this call are not lost.
            for (Touch* taken : ended) {
                taken->release();
            }
            return false;
        }
        logWithLevel(20, "Ending touches with id: %ld, x=%f, y=%f", static_cast<long>(ids[i]),
                     static_cast<double>(xs[i]), static_cast<double>(ys[i]));
        setTouchInView(touch, slot, xs[i], ys[i], pressures[i], maxPressures[i]);
        ended.push_back(touch);
        // Slot, bit and map entry are all cleared before listeners run, so a touch begun from
        // inside a listener can already take this slot. The finished Touch survives through the
        // ended list until it is released after the dispatch.
        table.slots[static_cast<size_t>(slot)] = nullptr;
        freeSlot(slot);
        table.slotOf.erase(found);
    }
    if (ended.empty()) {
        logWithLevel(0, "touchesEnded or touchesCancel: size = 0");
        return false;
    }
    bool stopped = dispatchTouches(static_cast<EventTouch::EventCode>(code), ended);
    // Drops the reference taken over from the table. A listener that wants the touch after its
    // callback has to retain it.
    for (Touch* touch : ended) {
        touch->release();
    }
    return stopped;
}

}  // namespace mirel2d
