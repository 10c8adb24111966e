#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/python/py_callback.h"

typedef struct _object PyObject;

namespace zubo::common {
class AsyncData;
}

namespace zubo::python::render_module {

// The callback of a screen capture into a file, run on the main thread once the capture task has
// ended: the script callable gets (success,), success being whether the task ended in state 0.
class SaveScreenToFileCallback {
public:
    static constexpr bool kIsScript = true;

    explicit SaveScreenToFileCallback(PyObject* callable);
    void operator()(common::AsyncData* task) const;
    // The game finds an event by its callable: the same object, or a bound method of the same
    // function, instance and class.
    bool Matches(const void* key) const;

private:
    PyCallback callback;
};

// The callback of a screen capture into a script array: once the task has ended with success, the
// pixels the task captured into its own buffer are copied into the array (as far as the array still
// reaches), then the script callable runs with no arguments. The array is kept alive meanwhile.
class SaveScreenToArrayCallback {
public:
    static constexpr bool kIsScript = true;

    SaveScreenToArrayCallback(PyObject* callable, PyObject* array, std::shared_ptr<std::vector<uint8_t>> pixels);
    void operator()(common::AsyncData* task) const;
    bool Matches(const void* key) const { return callback.Matches(key); }

private:
    void CopyIntoArray() const;

    // The array rides along as the callback's kept object.
    PyCallback callback;
    std::shared_ptr<std::vector<uint8_t>> pixels;
};

}  // namespace zubo::python::render_module
