/*
 * Wraps a std::vector of raw pointers and keeps one reference for each stored slot, so an object
 * added twice is retained twice. Additions retain before storing, and removals take the pointer
 * out before releasing it, because the release may destroy the object. Copies take references of
 * their own, while moves pass the existing ones along without touching the counts. Pointers must
 * not be null, as they are dereferenced without a check.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref.h"

namespace mirel2d {

// An ordered array of toolkit objects that owns one reference to each element: adding retains,
// erasing and clearing release. T is a pointer to a Ref class.
template <class T>
class Vector {
    static_assert(std::is_pointer_v<T> && std::is_convertible_v<T, const Ref*>, "Vector holds Ref pointers");

public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;

    Vector() = default;
    // Reserves room only; the size stays 0.
    explicit Vector(size_t capacity) { data.reserve(capacity); }
    // Copying the array copies bare pointers, so retainAll must then add this vector's own
    // references.
    Vector(const Vector& other) : data(other.data) {
        log("In the copy constructor!");
        retainAll();
    }
    // The moved-from array is empty, so the source's destructor releases nothing.
    Vector(Vector&& other) noexcept : data(std::move(other.data)) {}
    ~Vector() {
        log("In the destructor of Vector.");
        clear();
    }
    Vector& operator=(const Vector& other) {
        if (this != &other) {
            log("In the copy assignment operator!");
            // Retained before the old elements go, so an element held by both survives.
            for (T object : other.data) {
                object->retain();
            }
            clear();
            // The loop above has already taken the references, so the pointers are copied without
            // another retain.
            data = other.data;
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            log("In the move assignment operator!");
            clear();
            data = std::move(other.data);
            // Makes sure the source holds no pointers whose references now belong to this vector.
            other.data.clear();
        }
        return *this;
    }

    iterator begin() { return data.begin(); }
    iterator end() { return data.end(); }
    const_iterator begin() const { return data.begin(); }
    const_iterator end() const { return data.end(); }

    void reserve(size_t capacity) { data.reserve(capacity); }
    size_t capacity() const { return data.capacity(); }
    size_t size() const { return data.size(); }
    bool empty() const { return data.empty(); }
    // No bounds check: the index must be below size(). Nothing is retained for the caller, so the
    // pointer is good only while someone holds a reference.
    T at(size_t index) const { return data[index]; }
    // Like back and popBack, this needs a non-empty vector.
    T front() const { return data.front(); }
    T back() const { return data.back(); }
    // -1 when absent.
    ptrdiff_t getIndex(T object) const {
        auto found = std::find(data.begin(), data.end(), object);
        return found == data.end() ? -1 : found - data.begin();
    }
    bool contains(T object) const { return getIndex(object) >= 0; }

    void pushBack(T object) {
        object->retain();
        data.push_back(object);
    }
    void insert(size_t index, T object) {
        object->retain();
        // An index equal to size() appends; anything larger is out of range.
        data.insert(data.begin() + static_cast<ptrdiff_t>(index), object);
    }
    void popBack() {
        // Kept aside because the slot is gone by the time the reference is released.
        T last = data.back();
        data.pop_back();
        last->release();
    }
    // The first occurrence, or every one.
    void eraseObject(T object, bool removeAll = false) {
        if (removeAll) {
            for (auto it = data.begin(); it != data.end();) {
                // erase returns the next position, so the iterator advances only past elements
                // that stay: removing A from A, A, B leaves B.
                it = *it == object ? erase(it) : it + 1;
            }
        } else if (auto found = std::find(data.begin(), data.end(), object); found != data.end()) {
            erase(found);
        }
    }
    // Answers the position after the erased element.
    iterator erase(iterator position) {
        T object = *position;
        // The array closes the gap before the release, so code run by the object's destruction no
        // longer finds it here.
        iterator next = data.erase(position);
        object->release();
        return next;
    }
    iterator erase(size_t index) { return erase(data.begin() + static_cast<ptrdiff_t>(index)); }
    void clear() {
        // Taken out first: a release may run code that looks at this vector.
        std::vector<T> released;
        // The swap gives the storage away too, so capacity set by an earlier reserve is lost.
        released.swap(data);
        for (T object : released) {
            object->release();
        }
    }

private:
    // For use only right after a plain pointer copy; calling it at any other time would leave
    // references that are never released.
    void retainAll() {
        for (T object : data) {
            object->retain();
        }
    }

    std::vector<T> data;
};

}  // namespace mirel2d
