#pragma once

#include <cstdint>

#include "engine/client/interface/i_window_listeners.h"
#include "engine/python/py_callback.h"

namespace zubo::python::game3d {

// A message box's answer for the scripts: 0 (OK) calls the OK callable, anything else the
// Cancel callable; an absent one is skipped.
class MyMessageBoxCallback final : public toolkit::MessageBoxCallback {
public:
    MyMessageBoxCallback(PyObject* ok, PyObject* cancel);
    void OnResult(int32_t result) override;

private:
    PyCallback ok;
    PyCallback cancel;
};

// The text-input dialog's confirmed text, handed to the callable as (text, False) under the
// interpreter lock.
class MyInputFinishCallback final : public toolkit::InputFinishCallback {
public:
    explicit MyInputFinishCallback(PyObject* callable);
    void OnInputFinished(const char* text) override;

private:
    PyCallback callable;
};

}  // namespace zubo::python::game3d
