#include "engine/battle/distance_heap.h"

namespace zubo::game {

void DistanceHeap::Climb(size_t hole, size_t top, Entry value) {
    while (hole > top) {
        const size_t parent = (hole - 1) / 2;
        if (!(entries[parent].squared > value.squared)) {
            break;
        }
        entries[hole] = entries[parent];
        hole = parent;
    }
    entries[hole] = value;
}

void DistanceHeap::Push(int32_t id, float squared) {
    entries.push_back({id, squared});
    Climb(entries.size() - 1, 0, {id, squared});
}

int32_t DistanceHeap::Pop() {
    const int32_t nearest = entries.front().id;
    const Entry value = entries.back();
    entries.pop_back();
    const size_t length = entries.size();
    if (length == 0) {
        return nearest;
    }
    size_t hole = 0;
    size_t child = 0;
    while (child < (length - 1) / 2) {
        child = 2 * (child + 1);
        if (entries[child].squared > entries[child - 1].squared) {
            --child;
        }
        entries[hole] = entries[child];
        hole = child;
    }
    if ((length & 1) == 0 && child == (length - 2) / 2) {
        child = 2 * (child + 1);
        entries[hole] = entries[child - 1];
        hole = child - 1;
    }
    Climb(hole, 0, value);
    return nearest;
}

}  // namespace zubo::game
