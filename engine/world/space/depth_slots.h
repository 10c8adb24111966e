#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zubo::world {

// Per-depth lists whose entries keep their index: a cleared entry leaves a hole that the next insert at
// that depth fills, lowest hole first. A depth whose every entry is cleared is emptied.
template <typename T>
class DepthSlots {
public:
    static constexpr size_t kCompactAbove = 50;

    // The entry's index in its depth's list.
    int32_t Insert(uint32_t depth, T* item) {
        if (depth >= lists.size())
            lists.resize(depth + 1);
        List& list = lists[depth];
        ++list.live;
        if (!list.holes.empty()) {
            std::pop_heap(list.holes.begin(), list.holes.end(), std::greater<>());
            const int32_t index = list.holes.back();
            list.holes.pop_back();
            list.items[index] = item;
            return index;
        }
        list.items.push_back(item);
        return static_cast<int32_t>(list.items.size() - 1);
    }

    // Clears the entry when it holds item.
    void Clear(uint32_t depth, int32_t index, const T* item) {
        if (depth >= lists.size() || index < 0)
            return;
        List& list = lists[depth];
        if (static_cast<size_t>(index) >= list.items.size() || list.items[index] != item)
            return;
        list.items[index] = nullptr;
        if (--list.live == 0) {
            list.items.clear();
            list.holes.clear();
            return;
        }
        list.holes.push_back(index);
        std::push_heap(list.holes.begin(), list.holes.end(), std::greater<>());
    }

    // A depth with more than kCompactAbove slots of which fewer than half are live is rebuilt with only
    // its live entries, in their order; moved(item, newIndex) is told of every kept entry.
    template <typename Moved>
    void Compact(Moved&& moved) {
        for (List& list : lists) {
            if (list.items.size() <= kCompactAbove || list.live * 2 >= list.items.size())
                continue;
            std::vector<T*> kept;
            kept.reserve(list.live);
            for (T* item : list.items) {
                if (item == nullptr)
                    continue;
                moved(item, static_cast<int32_t>(kept.size()));
                kept.push_back(item);
            }
            list.items = std::move(kept);
            list.holes.clear();
        }
    }

    uint32_t GetDepthCount() const { return static_cast<uint32_t>(lists.size()); }
    // Slots of a depth, holes included; the length may change while an entry is visited.
    size_t GetSlotCount(uint32_t depth) const { return depth < lists.size() ? lists[depth].items.size() : 0; }
    T* Get(uint32_t depth, size_t index) const {
        return index < GetSlotCount(depth) ? lists[depth].items[index] : nullptr;
    }

    size_t GetMemorySize() const {
        size_t bytes = lists.capacity() * sizeof(List);
        for (const List& list : lists)
            bytes += list.items.capacity() * sizeof(T*) + list.holes.capacity() * sizeof(int32_t);
        return bytes;
    }

private:
    struct List {
        std::vector<T*> items;
        std::vector<int32_t> holes;
        size_t live = 0;
    };
    std::vector<List> lists;
};

}  // namespace zubo::world
