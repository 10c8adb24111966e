#pragma once

namespace mirel2d {

// Stores a pointer that the holder retains: the new value is retained (when not null) before the
// old one is released (when not null); storing the value held already changes nothing.
template <typename T>
void replaceRetained(T** slot, T* value) {
    if (*slot == value) {
        return;
    }
    if (value != nullptr) {
        value->retain();
    }
    if (*slot != nullptr) {
        (*slot)->release();
    }
    *slot = value;
}

}  // namespace mirel2d
