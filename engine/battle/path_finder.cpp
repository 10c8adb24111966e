/*
 * Keeps waiting units in a list ordered by ascending priority number and flags them while they
 * wait; serving takes them from the front.
 */
#include "engine/battle/path_finder.h"

#include "engine/battle/unit.h"

namespace zubo::game {

void PathFinder::AddRequest(Unit& unit) {
    const int32_t priority = unit.Priority();
    if (priority == 0 && !servedThisStep.contains(unit.Id())) {
        unit.Replan();
        servedThisStep.insert(unit.Id());
        return;
    }
    auto place = queue.begin();
    for (; place != queue.end(); ++place) {
        if (*place == &unit) {
            return;
        }
        if ((*place)->Priority() > priority) {
            break;
        }
    }
    unit.SetFlagBit(kUnitPathQueued, true);
    queue.insert(place, &unit);
}

void PathFinder::ServeRequests(int32_t bound) {
    servedThisStep.clear();
    int32_t counted = 0;
    while (!queue.empty()) {
        Unit* unit = queue.front();
        // The short circuit leaves priority 0 uncounted. With a bound of 2, the third non-zero
        // request stays at the front, still flagged.
        if (unit->Priority() != 0 && ++counted > bound) {
            return;
        }
        // Leaves the queue before replanning, so a request made inside Replan is not taken for a
        // duplicate of this entry.
        queue.pop_front();
        unit->SetFlagBit(kUnitPathQueued, false);
        unit->Replan();
    }
}

void PathFinder::RemoveRequest(Unit& unit) {
    if (queue.remove(&unit) > 0) {
        unit.SetFlagBit(kUnitPathQueued, false);
    }
}

}  // namespace zubo::game
