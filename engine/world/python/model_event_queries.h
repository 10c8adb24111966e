#pragma once

#include <cstdint>
#include <vector>

#include "engine/game/i_event_query.h"

typedef struct _object PyObject;

namespace zubo::common {
class IEvent;
}

namespace zubo::world {

// Walks over one model's queued events. Each stops at its first match; a removing query keeps the
// match for RemoveFound, which takes it out of the game's queue once the walk is over.

// An event of the same type name (exact text), animation, key and callable.
class FindSameEvent final : public game::IEventQuery {
public:
    FindSameEvent(const char* typeName, PyObject* callable, const char* keyName, int32_t animation);
    bool Visit(common::IEvent* event) override;
    bool Found() const { return found; }

private:
    const char* typeName;
    PyObject* callable;
    uint32_t key;
    int32_t animation;
    bool found = false;
};

// An event of the callable, key and animation; a query without a callable finds nothing.
class UnregisterEventQuery final : public game::IEventQuery {
public:
    UnregisterEventQuery(PyObject* callable, const char* keyName, int32_t animation);
    bool Visit(common::IEvent* event) override;
    bool RemoveFound();

private:
    PyObject* callable;
    uint32_t key;
    int32_t animation;
    common::IEvent* found = nullptr;
};

// An event of the animation.
class ClearAnimEventQuery final : public game::IEventQuery {
public:
    explicit ClearAnimEventQuery(int32_t animation) : animation(animation) {}
    bool Visit(common::IEvent* event) override;
    bool RemoveFound();

private:
    int32_t animation;
    common::IEvent* found = nullptr;
};

// Every script callback of the model; they leave the queue when the query goes, after the walk.
class ClearEventQuery final : public game::IEventQuery {
public:
    ClearEventQuery() = default;
    ~ClearEventQuery() override;
    bool Visit(common::IEvent* event) override;

private:
    std::vector<common::IEvent*> events;
};

}  // namespace zubo::world
