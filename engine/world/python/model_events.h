#pragma once

#include <cstdint>

#include "engine/game/event_base.h"
#include "engine/python/py_callback.h"

typedef struct _object PyObject;

namespace zubo::world {

class Model;

// A script callback on a model's animation: posted to the game's queue, asked each frame whether the
// model's last frame brought what it waits for, and run on the main thread. It belongs to its model
// (the queue's IsFor), so the model's destruction, which drops every event of the model, never leaves
// one behind that reads it. The callback's first argument is the model's wrapper; the kinds write the
// animation's name and the fired event's name into its next items.
class ModelEvent : public common::EventBase {
public:
    ModelEvent(Model& model, const python::PyCallback& callback, bool repeat, bool grouped);
    bool IsRunOnce() override { return !repeat; }
    bool IsScript() override { return true; }
    bool IsFor(const void* object) override;
    // The callable (a bound method by its function, instance and class).
    bool Matches(const void* callable) override { return callback.Matches(callable); }
    int32_t GetAnimation() const { return animation; }
    uint32_t GetKey() const { return key; }

protected:
    // Puts the value (a new reference, taken) into the callback's arguments in place of the item.
    void SetArgument(Py_ssize_t index, PyObject* value);
    void SetAnimationName(Py_ssize_t index, uint16_t animation);
    void Run(const char* trace);

    python::PyCallback callback;
    Model* model;
    bool repeat;
    int32_t animation = -1;
    uint32_t key = 0xFFFFFFFF;
    bool grouped;
};

// A key of any animation: (model, animation name, key[, data]), the fired event's own name in place of
// the key for a grouped key.
class ModelActionKeyEvent final : public ModelEvent {
public:
    ModelActionKeyEvent(Model& model, const char* keyName, const python::PyCallback& callback, bool grouped);
    const char* GetName() override { return "ModelActionKeyEvent"; }
    bool IsRunOnce() override { return false; }
    bool IsReady() override;
    void Execute() override { Run("Model action key"); }
};

// A key of one animation: (model, animation name, event[, data]).
class ModelAnimKeyEvent final : public ModelEvent {
public:
    ModelAnimKeyEvent(Model& model, uint16_t animation, const char* keyName, const python::PyCallback& callback,
                      bool grouped);
    const char* GetName() override { return "ModelAnimKeyEvent"; }
    bool IsRunOnce() override { return false; }
    bool IsReady() override;
    void Execute() override { Run(nullptr); }
};

// The current animation passing its transit time, once a pass: (model, animation name[, data]).
class ModelBeginTransitEvent final : public ModelEvent {
public:
    ModelBeginTransitEvent(Model& model, const python::PyCallback& callback);
    const char* GetName() override { return "ModelBeginTransitEvent"; }
    bool IsReady() override;
    void Execute() override { Run("Model transit begin"); }

private:
    bool fired = false;
};

// The animation sequence finished: (model[, data]); every time when multiple.
class ModelSeqEndEvent final : public ModelEvent {
public:
    ModelSeqEndEvent(Model& model, const python::PyCallback& callback, bool multiple);
    const char* GetName() override { return "ModelSeqEndEvent"; }
    bool IsReady() override;
    void Execute() override { Run("Model seq end"); }
};

// The skeletal animation ended: (model[, data]); every time when multiple.
class ModelSkeletalEndEvent final : public ModelEvent {
public:
    ModelSkeletalEndEvent(Model& model, const python::PyCallback& callback, bool multiple);
    const char* GetName() override { return "ModelSkeletalEndEvent"; }
    bool IsReady() override;
    void Execute() override;
};

}  // namespace zubo::world
