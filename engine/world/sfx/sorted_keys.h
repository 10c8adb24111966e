#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace zubo::world {

// Keys of a record with a float time, sorted by it.

// -2 without keys, -1 before the first, else the last key whose time is not after the time.
template <typename Key>
int32_t FindSortedKey(const std::vector<Key>& keys, float time) {
    if (keys.empty()) {
        return -2;
    }
    if (time < keys.front().time) {
        return -1;
    }
    size_t low = 0;
    size_t high = keys.size() - 1;
    while (low != high) {
        const size_t middle = (low + high) / 2;
        if (time >= keys[middle + 1].time) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return static_cast<int32_t>(low);
}

// Moves the key at `from`, whose time changed, to its sorted place among the others.
template <typename Key>
void ResortKey(std::vector<Key>& keys, size_t from) {
    while (from > 0 && keys[from - 1].time > keys[from].time) {
        std::swap(keys[from - 1], keys[from]);
        --from;
    }
    while (from + 1 < keys.size() && keys[from + 1].time < keys[from].time) {
        std::swap(keys[from + 1], keys[from]);
        ++from;
    }
}

// Removes the key of exactly that time; false when there is none.
template <typename Key>
bool RemoveKeyOfTime(std::vector<Key>& keys, float time) {
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        if (key->time == time) {
            keys.erase(key);
            return true;
        }
    }
    return false;
}

// Moves the key of exactly that time to the new one, where it takes its sorted place.
template <typename Key>
void MoveKeyTime(std::vector<Key>& keys, float time, float newTime) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].time == time) {
            keys[i].time = newTime;
            ResortKey(keys, i);
            return;
        }
    }
}

}  // namespace zubo::world
