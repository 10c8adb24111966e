#pragma once

#include <type_traits>

namespace mirel2d {

class Ref;

namespace weak_links {
// Files the slot under the object it points at (either may be null), so the object's destruction
// empties the slot.
void move(void** slot, const Ref* from, const Ref* to);
// Empties every slot that points at the object: called as it is destroyed.
void targetGone(const Ref* object);
}  // namespace weak_links

// A pointer to a counted object that does not hold it: once the object is destroyed it reads null.
// For back-links a script may set, where the object pointed at can go first.
template <typename T>
class WeakLink {
public:
    WeakLink() = default;
    WeakLink(const WeakLink&) = delete;
    WeakLink& operator=(const WeakLink&) = delete;
    ~WeakLink() { set(nullptr); }

    WeakLink& operator=(T* value) {
        set(value);
        return *this;
    }
    T* get() const { return target; }
    operator T*() const { return target; }
    T* operator->() const { return target; }

private:
    void set(T* value) {
        if (value != target) {
            weak_links::move(reinterpret_cast<void**>(&target), target, value);
            target = value;
        }
    }

    T* target = nullptr;
};

}  // namespace mirel2d
