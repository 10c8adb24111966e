#pragma once

#include <cstddef>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {

// A hash map from keys to toolkit objects that owns one reference to each value: inserting
// retains, erasing, replacing and clearing release. V is a pointer to a Ref class.
template <class K, class V>
class Map {
    static_assert(std::is_pointer_v<V> && std::is_convertible_v<V, const Ref*>, "Map holds Ref pointers");

public:
    using Table = std::unordered_map<K, V>;
    using iterator = typename Table::iterator;
    using const_iterator = typename Table::const_iterator;

    Map() : data(kBuckets) { log("In the default constructor of Map!"); }
    explicit Map(size_t capacity) : data(capacity) { log("In the default constructor of Map!"); }
    Map(const Map& other) : data(other.data) {
        log("In the copy constructor of Map!");
        retainAll();
    }
    Map(Map&& other) noexcept : data(std::move(other.data)) {}
    ~Map() {
        log("In the destructor of Map!");
        clear();
    }
    Map& operator=(const Map& other) {
        if (this != &other) {
            log("In the copy assignment operator of Map!");
            for (const auto& entry : other.data) {
                entry.second->retain();
            }
            clear();
            data = other.data;
        }
        return *this;
    }
    Map& operator=(Map&& other) noexcept {
        if (this != &other) {
            clear();
            data = std::move(other.data);
            other.data.clear();
        }
        return *this;
    }

    iterator begin() { return data.begin(); }
    iterator end() { return data.end(); }
    const_iterator begin() const { return data.begin(); }
    const_iterator end() const { return data.end(); }

    size_t size() const { return data.size(); }
    bool empty() const { return data.empty(); }
    // Null when the key is absent.
    V at(const K& key) const {
        auto found = data.find(key);
        return found == data.end() ? nullptr : found->second;
    }
    const_iterator find(const K& key) const { return data.find(key); }

    // The key's old value is released first.
    void insert(const K& key, V object) {
        object->retain();
        erase(key);
        data.emplace(key, object);
    }
    // Answers how many values were erased (0 or 1).
    size_t erase(const K& key) {
        auto found = data.find(key);
        if (found == data.end()) {
            return 0;
        }
        V object = found->second;
        data.erase(found);
        object->release();
        return 1;
    }
    // Back to the table's first size of 8 buckets.
    void clear() {
        Table released(kBuckets);
        released.swap(data);
        for (const auto& entry : released) {
            entry.second->release();
        }
    }

private:
    static constexpr size_t kBuckets = 8;

    void retainAll() {
        for (const auto& entry : data) {
            entry.second->retain();
        }
    }

    Table data;
};

}  // namespace mirel2d
