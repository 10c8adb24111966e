#pragma once

#include "engine/game/event_base.h"
#include "engine/python/py_callback.h"

namespace zubo::python {

// What the audio service posts when a played event has finished: calls the script's callable,
// with no arguments, in the next event step. Two such events match when they hold the same
// callable.
class AudioEndEvent final : public common::EventBase {
public:
    explicit AudioEndEvent(PyObject* callable) : callback(callable, nullptr, nullptr) {}

    const char* GetName() override { return " AudioEndEvent"; }
    bool IsReady() override { return true; }
    void Execute() override { callback.Call(); }
    bool IsRunOnce() override { return true; }
    bool IsScript() override { return true; }
    bool Matches(const void* key) override { return key != nullptr && key == callback.GetCallable(); }

private:
    PyCallback callback;
};

}  // namespace zubo::python
