#pragma once

#include <utility>

namespace zubo {

// The engine's intrusive reference: T counts its own references through AddRef and Release, and the
// release that brings the count to 0 deletes the object.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Takes a reference of its own on the object.
    RefPtr(T* object) : object(object) {
        if (object != nullptr) {
            object->AddRef();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other.object) {}
    RefPtr(RefPtr&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : RefPtr(other.Get()) {}
    ~RefPtr() { Reset(); }

    RefPtr& operator=(RefPtr other) noexcept {
        std::swap(object, other.object);
        return *this;
    }

    void Reset() {
        if (object != nullptr) {
            std::exchange(object, nullptr)->Release();
        }
    }

    // Gives the reference up without releasing it, for objects whose owner is already gone.
    T* Detach() { return std::exchange(object, nullptr); }
    T* Get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.object == b.object; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.object == nullptr; }

private:
    T* object = nullptr;
};

}  // namespace zubo
