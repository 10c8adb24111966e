#pragma once

namespace mirel2d {

// Runs the initialiser on a newly made object: autoreleased when it succeeds, released and null
// when it fails (or when nothing was made).
template <typename T, typename Init>
T* autoreleasedIfInitialised(T* object, Init init) {
    if (object != nullptr && init(object)) {
        object->autorelease();
        return object;
    }
    if (object != nullptr) {
        object->release();
    }
    return nullptr;
}

}  // namespace mirel2d
