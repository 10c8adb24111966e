#pragma once

#include "engine/game/event_base.h"
#include "engine/game/i_event_query.h"
#include "engine/python/py_callback.h"

typedef struct _object PyObject;

namespace zubo::world {

class SfxBase;

// A script callback run once an effect has shut down: ready while the effect's state is shut down,
// run once unless registered as multiple (then again on every pass while it stays so). It belongs to
// its effect, whose release drops it from the game's queue, so it never reads an effect that is gone.
class SfxEndEvent final : public common::EventBase {
public:
    SfxEndEvent(SfxBase& effect, const python::PyCallback& callback, bool multiple)
        : callback(callback), effect(&effect), multiple(multiple) {}
    const char* GetName() override { return " SfxEndEvent"; }
    bool IsReady() override;
    void Execute() override { callback.Call(); }
    bool IsRunOnce() override { return !multiple; }
    bool IsScript() override { return true; }
    bool IsFor(const void* object) override;
    bool Matches(const void* callable) override { return callback.Matches(callable); }

private:
    python::PyCallback callback;
    SfxBase* effect;
    bool multiple;
};

// Walks one effect's queued events for the end event of a callable; stops at the first.
class SfxEventQuery final : public game::IEventQuery {
public:
    explicit SfxEventQuery(PyObject* callable) : callable(callable) {}
    bool Visit(common::IEvent* event) override;
    common::IEvent* Found() const { return found; }

private:
    PyObject* callable;
    common::IEvent* found = nullptr;
};

}  // namespace zubo::world
