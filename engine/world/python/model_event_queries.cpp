/*
 * Searches a model's queued events for script callbacks and removes them. Visit gets one event at
 * a time and returns true to go on or false to stop. Events that are not ModelEvents are passed
 * over. Removal waits until the walk is over, in RemoveFound or in ClearEventQuery's destructor,
 * so the queue is not changed under the walk.
 */
#include "engine/world/python/model_event_queries.h"

#include <cstring>

#include "engine/game/i_game.h"
#include "engine/world/python/model_events.h"
#include "engine/utils/hashing.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace {

// The model events among what the queue holds for the model.
ModelEvent* AsModelEvent(common::IEvent* event) { return dynamic_cast<ModelEvent*>(event); }

// All three must agree. Events without an animation of their own carry -1, so a query for them
// must pass -1.
bool MatchesKey(ModelEvent& event, PyObject* callable, uint32_t key, int32_t animation) {
    return event.GetAnimation() == animation && event.GetKey() == key && event.Matches(callable);
}

bool Remove(common::IEvent*& found) {
    if (found == nullptr)
        return false;
    if (game::IGame* game = GetWorldServices().game)
        game->RemoveEvent(found);
    // Forgotten once handed over, so a second call returns false and does not remove the same
    // event twice.
    found = nullptr;
    return true;
}

}  // namespace

// The name is hashed at once, but `typeName` and `callable` are kept as bare pointers and must
// outlive the query.
FindSameEvent::FindSameEvent(const char* typeName, PyObject* callable, const char* keyName, int32_t animation)
    : typeName(typeName), callable(callable), key(common::HashString(keyName)), animation(animation) {}

bool FindSameEvent::Visit(common::IEvent* event) {
    ModelEvent* own = AsModelEvent(event);
    if (own == nullptr || callable == nullptr || typeName == nullptr)
        return true;
    // The type name is needed because the sequence end and skeletal end events share the key "end"
    // and the animation -1.
    found = std::strcmp(own->GetName(), typeName) == 0 && MatchesKey(*own, callable, key, animation);
    return !found;
}

UnregisterEventQuery::UnregisterEventQuery(PyObject* callable, const char* keyName, int32_t animation)
    : callable(callable), key(common::HashString(keyName)), animation(animation) {}

// The kind is not compared: for "end" and -1 the first event met is taken, be it a sequence end or
// a skeletal end.
bool UnregisterEventQuery::Visit(common::IEvent* event) {
    ModelEvent* own = AsModelEvent(event);
    if (own == nullptr || callable == nullptr || !MatchesKey(*own, callable, key, animation))
        return true;
    found = event;
    return false;
}

bool UnregisterEventQuery::RemoveFound() { return Remove(found); }

// One walk finds one event, so clearing several takes a new walk for each.
bool ClearAnimEventQuery::Visit(common::IEvent* event) {
    ModelEvent* own = AsModelEvent(event);
    if (own == nullptr || own->GetAnimation() != animation)
        return true;
    found = event;
    return false;
}

bool ClearAnimEventQuery::RemoveFound() { return Remove(found); }

ClearEventQuery::~ClearEventQuery() {
    game::IGame* game = GetWorldServices().game;
    for (common::IEvent* event : events) {
        if (game != nullptr)
            game->RemoveEvent(event);
    }
}

// The model's own events (its socket objects' loads) stay: only the scripts' callbacks go.
bool ClearEventQuery::Visit(common::IEvent* event) {
    if (AsModelEvent(event) != nullptr)
        events.push_back(event);
    // Goes on after a match as well, since all the callbacks are wanted.
    return true;
}

}  // namespace zubo::world
