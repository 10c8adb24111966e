#pragma once

#include <cstdint>
#include <vector>

namespace zubo::game {

// A min-heap of object ids by squared distance whose ties fall as libstdc++'s std::push_heap and
// std::pop_heap (with a greater-than comparison) let them, written out so that no library change
// can move them: a push climbs past parents that are strictly farther; a pop moves the root's hole
// down by the right child unless it is strictly farther than the left, then pushes the last entry
// into the hole.
class DistanceHeap {
public:
    void Push(int32_t id, float squared);
    // The nearest; the heap must not be empty.
    int32_t Pop();
    bool Empty() const { return entries.empty(); }

private:
    struct Entry {
        int32_t id;
        float squared;
    };
    void Climb(size_t hole, size_t top, Entry value);

    std::vector<Entry> entries;
};

}  // namespace zubo::game
