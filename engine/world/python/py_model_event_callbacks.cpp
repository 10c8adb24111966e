// world.model: registering script callbacks on a skinned model's animation keys, transits and ends,
// removing them, and the events its animations carry.
#include <Python.h>

#include <cstring>

#include "engine/game/i_game.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/py_callback.h"
#include "engine/world/python/model_anim_selector.h"
#include "engine/world/python/model_event_queries.h"
#include "engine/world/python/model_events.h"
#include "engine/world/python/py_model.h"
#include "engine/world/anim/animation_component.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/space/world_services.h"

namespace zubo::world {
namespace model_event_callbacks {
namespace {

using python::bind::kEndOfTable;
using python::bind::TargetFunction;
using python::bind::UnparsedTargetFunction;

// The animation kind used throughout: for the check that a model is skinned, for turning names
// into indices and for the animation count in an error text.
constexpr int32_t kSkeletal = AnimationComponent::kKindSkeletal;
// Given to the event queries when a callback is not tied to one animation. It lies outside the
// valid indices, which start at 0.
constexpr int32_t kNoAnimation = -1;
constexpr const char* kSameCallback = "Do not register same callback for same condition!";

// Answers null so that a refused argument can be reported and left with a single return statement.
PyObject* Raise(PyObject* type, const char* text) {
    PyErr_SetString(type, text);
    return nullptr;
}

bool IsSkeletal(Model& model) { return model.HasAnimType(kSkeletal); }

// The null test comes first because PyCallable_Check is reached only with an object to look at.
bool IsCallback(PyObject* callback) { return callback != nullptr && PyCallable_Check(callback) != 0; }

// The model's queued events hold one like this.
bool HasSame(Model& model, const char* typeName, PyObject* callback, const char* key, int32_t animation) {
    // Without a game there is no queue to search, so nothing counts as a duplicate. Post makes the
    // matching choice and drops the event.
    game::IGame* game = GetWorldServices().game;
    if (game == nullptr)
        return false;
    // The query lives on the stack and collects its result during QueryEvents; Found means
    // something only after that call. A match is sought by type name, callable, key and animation,
    // while the user data is not passed and so plays no part.
    FindSameEvent query(typeName, callback, key, animation);
    game->QueryEvents(&model, &query);
    return query.Found();
}

// The callback's arguments: the wrapper, the given items, then the data when there is any.
PyObject* Arguments(PyObject* self, std::initializer_list<PyObject*> items, PyObject* data) {
    const bool withData = data != nullptr && data != Py_None;
    // One slot for the wrapper, one per item and one more for data. An action key with data takes
    // 1 + 2 + 1 = 4 slots, and 3 without. None passed as data counts as no data, so the callback
    // then gets one argument fewer.
    PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(1 + items.size() + (withData ? 1 : 0)));
    if (tuple == nullptr) {
        // No tuple exists to own the items, so their references are given up here; otherwise they
        // would leak.
        for (PyObject* item : items)
            Py_XDECREF(item);
        return nullptr;
    }
    // PyTuple_SET_ITEM takes over a reference, and self is only borrowed from the caller, so it
    // needs one of its own first. The same holds for data below.
    Py_INCREF(self);
    PyTuple_SET_ITEM(tuple, 0, self);
    Py_ssize_t i = 1;
    bool whole = true;
    for (PyObject* item : items) {
        whole = whole && item != nullptr;
        // None takes the place of a failed item so that the loop can go on and hand every other
        // reference to the tuple. The tuple is then dropped as a whole below.
        PyTuple_SET_ITEM(tuple, i++, item != nullptr ? item : (Py_INCREF(Py_None), Py_None));
    }
    if (withData) {
        Py_INCREF(data);
        PyTuple_SET_ITEM(tuple, i, data);
    }
    // Dropping the tuple also releases all it took over, and the null left in its place tells Post
    // to stop.
    if (!whole)
        Py_CLEAR(tuple);
    return tuple;
}

// Posts the event the maker builds over the callback; None.
template <typename Make>
PyObject* Post(PyObject* callable, PyObject* arguments, Make&& make) {
    // Null means that Arguments failed, so the pending exception is passed on and nothing is
    // posted.
    if (arguments == nullptr)
        return nullptr;
    const python::PyCallback callback(callable, arguments, nullptr);
    // Gives up the reference received from Arguments. Post thus consumes the tuple, and callers
    // must not use it afterwards.
    Py_DECREF(arguments);
    // The maker runs only when there is a game to take the event, so no event is created and left
    // without an owner. It runs before Post returns, which is why the callers' lambdas can capture
    // by reference. Without a game the script still gets None.
    if (game::IGame* game = GetWorldServices().game)
        game->PostEvent(make(callback));
    Py_RETURN_NONE;
}

// All checks come before Arguments is called, so a refused registration has created no objects to
// clean up. The same order is kept in the other register functions.
PyObject* RegisterActionKeyEvent(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return nullptr;
    if (!IsSkeletal(*model))
        return Raise(PyExc_TypeError, "Only a skeletal model can register action key event!");
    const char* key = nullptr;
    PyObject* callback = nullptr;
    PyObject* data = nullptr;
    int grouped = 0;
    if (!PyArg_ParseTuple(args, "sO|Oi", &key, &callback, &data, &grouped))
        return nullptr;
    if (!IsCallback(callback))
        return Raise(PyExc_TypeError, "Invalid callback");
    // Searched with kNoAnimation, because an action key is not bound to one animation: the same
    // callable and key count as a repeat whatever is playing.
    if (HasSame(*model, "ModelActionKeyEvent", callback, key, kNoAnimation))
        return Raise(PyExc_TypeError, kSameCallback);
    return Post(
        callback, Arguments(self, {PyString_FromString(""), PyString_FromString(key)}, data),
        [&](const python::PyCallback& made) { return new ModelActionKeyEvent(*model, key, made, grouped != 0); });
}

PyObject* RegisterAnimKeyEvent(PyObject* self, PyObject* args, PyObject* keywords) {
    // The names must follow the order of the format string, six names for "OsO|Oib", and end with
    // null, which is how Python finds the end of the list.
    static const char* names[] = {"aim_name",           "event",           "callback", "user_data",
                                  "for_grouped_events", "find_same_event", nullptr};
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return nullptr;
    if (!IsSkeletal(*model))
        return Raise(PyExc_TypeError, "Only a skeletal model can register anim key event!");
    PyObject* anim = nullptr;
    const char* event = nullptr;
    PyObject* callback = nullptr;
    PyObject* data = nullptr;
    int grouped = 0;
    // The format letter b writes an unsigned char, so this must not become an int or a bool. It
    // starts at 1, so the search for a repeat is on unless the script turns it off.
    unsigned char findSame = 1;
    if (!PyArg_ParseTupleAndKeywords(args, keywords, "OsO|Oib", const_cast<char**>(names), &anim, &event, &callback,
                                     &data, &grouped, &findSame))
        return nullptr;
    long index = 0;
    if (PyInt_Check(anim))
        index = PyInt_AsLong(anim);
    else if (PyString_Check(anim))
        index = model->GetAnimIndex(PyString_AsString(anim), kSkeletal);
    else
        return Raise(PyExc_TypeError, "Invalid anim type!");
    // Tested while still a long, before the cast to uint16_t. kNone is refused along with
    // everything above it, because EventAnimation uses that value for the current animation and it
    // cannot name one here.
    if (index < 0 || index >= AnimationComponent::kNone)
        return Raise(PyExc_ValueError, "Invalid anim id or name!");
    if (!IsCallback(callback))
        return Raise(PyExc_TypeError, "Invalid callback");
    const auto animation = static_cast<uint16_t>(index);
    // An event the animation does not carry is no error: the script gets None, the same answer as
    // after a successful registration, and nothing is posted. has_anim_event can be asked
    // beforehand to tell the two apart.
    if (!model->HasAnimEvent(animation, event))
        Py_RETURN_NONE;
    // With find_same_event off the queue is not searched, and the same callable can be registered
    // again for the same event and would be posted each time.
    if (findSame != 0 && HasSame(*model, "ModelAnimKeyEvent", callback, event, animation))
        return Raise(PyExc_TypeError, kSameCallback);
    // The name is looked up from the index, so the callback receives the animation's name even
    // when the script registered by number. A null name becomes an empty string.
    const char* animName = model->GetAnimName(animation);
    return Post(
        callback,
        Arguments(self, {PyString_FromString(animName != nullptr ? animName : ""), PyString_FromString(event)}, data),
        [&](const python::PyCallback& made) {
            return new ModelAnimKeyEvent(*model, animation, event, made, grouped != 0);
        });
}

// Shared body for the two kinds of end event. Event decides what is created and typeName what is
// searched for, so the two must name the same class; otherwise repeats would go unnoticed.
template <typename Event>
PyObject* RegisterEndEvent(Model& model, PyObject* self, PyObject* args, const char* typeName) {
    if (!IsSkeletal(model))
        return Raise(PyExc_TypeError, "Only a skeletal model can register on-end event!");
    PyObject* callback = nullptr;
    unsigned char multiple = 1;
    PyObject* data = nullptr;
    // Here the data is the third argument, after multiple, whereas the transit event takes it
    // second. A script that passes data by position has to give multiple as well.
    if (!PyArg_ParseTuple(args, "O|bO", &callback, &multiple, &data))
        return nullptr;
    if (!IsCallback(callback))
        return Raise(PyExc_TypeError, "Invalid callback");
    if (HasSame(model, typeName, callback, "end", kNoAnimation))
        return Raise(PyExc_TypeError, kSameCallback);
    // No items are given, so the callback receives the model alone, or the model and the data.
    return Post(callback, Arguments(self, {}, data),
                [&](const python::PyCallback& made) { return new Event(model, made, multiple != 0); });
}

PyObject* RegisterOnEndEvent(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    return model != nullptr ? RegisterEndEvent<ModelSkeletalEndEvent>(*model, self, args, "ModelSkeletalEndEvent")
                            : nullptr;
}

PyObject* RegisterSeqEndEvent(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    return model != nullptr ? RegisterEndEvent<ModelSeqEndEvent>(*model, self, args, "ModelSeqEndEvent") : nullptr;
}

PyObject* RegisterOnTransitEvent(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return nullptr;
    if (!IsSkeletal(*model))
        return Raise(PyExc_TypeError, "Only a skeletal model can register on transit event!");
    PyObject* callback = nullptr;
    PyObject* data = nullptr;
    if (!PyArg_ParseTuple(args, "O|O", &callback, &data))
        return nullptr;
    if (!IsCallback(callback))
        return Raise(PyExc_TypeError, "Invalid callback");
    // The search uses a fixed key, so a callable can be waiting for a transit only once per model,
    // whatever its data. Registering it again raises TypeError.
    if (HasSame(*model, "ModelBeginTransitEvent", callback, "OnTransitBegin", kNoAnimation))
        return Raise(PyExc_TypeError, "Do not register same callback for transit event!");
    return Post(callback, Arguments(self, {PyString_FromString("")}, data),
                [&](const python::PyCallback& made) { return new ModelBeginTransitEvent(*model, made); });
}

// Every queued match of the query, one walk after another.
template <typename Query>
long RemoveAll(Model& model, Query& query) {
    game::IGame* game = GetWorldServices().game;
    long removed = 0;
    while (game != nullptr) {
        game->QueryEvents(&model, &query);
        if (!query.RemoveFound())
            break;
        ++removed;
    }
    return removed;
}

PyObject* UnregisterEvent(Model& model, PyObject* callback, const char* key, PyObject* anim) {
    long animation = kNoAnimation;
    // When the script leaves anim out, the query gets kNoAnimation. An int is passed on as it is,
    // and a name is first turned into an index.
    if (anim != nullptr) {
        if (PyInt_Check(anim))
            animation = PyInt_AsLong(anim);
        else if (PyString_Check(anim))
            animation = model.GetAnimIndex(PyString_AsString(anim), kSkeletal);
        else
            return Raise(PyExc_TypeError, "Invalid anim type!");
    }
    if (callback != Py_None && !IsCallback(callback))
        return Raise(PyExc_TypeError, "Invalid callback");
    // None as the callback becomes null for the query, which sets it apart from a real callable.
    // The number removed is not reported; the script gets None.
    UnregisterEventQuery query(callback != Py_None ? callback : nullptr, key, static_cast<int32_t>(animation));
    RemoveAll(model, query);
    Py_RETURN_NONE;
}

PyObject* ClearAnimKeyEvent(Model& model, PyObject* anim) {
    // A static model answers False before the argument is even looked at, so a wrong type raises
    // nothing there. False equals 0 in Python, so a script that must tell it from "nothing
    // removed" has to compare with "is False".
    if (!IsSkeletal(model))
        Py_RETURN_FALSE;
    long animation = 0;
    if (PyInt_Check(anim))
        animation = PyInt_AsLong(anim);
    else if (PyString_Check(anim))
        animation = model.GetAnimIndex(PyString_AsString(anim), kSkeletal);
    else
        return Raise(PyExc_TypeError, "Invalid anim type!");
    // The message carries the file name and the number of skeletal animations, which helps to find
    // the script that used a stale name or index.
    if (animation < 0) {
        PyErr_Format(PyExc_ValueError, "Invalid anim id or name! model:%s, animcount: %d", model.GetFilename().c_str(),
                     static_cast<int>(model.GetAnimCount(kSkeletal)));
        return nullptr;
    }
    ClearAnimEventQuery query(static_cast<int32_t>(animation));
    return PyInt_FromLong(RemoveAll(model, query));
}

void ClearEvents(Model& model) {
    game::IGame* game = GetWorldServices().game;
    if (game == nullptr)
        return;
    ClearEventQuery query;
    // A single walk does all the work, with no result read afterwards, unlike the repeated rounds
    // of RemoveAll.
    game->QueryEvents(&model, &query);
}

// None: the current animation; otherwise the raising selector.
bool EventAnimation(Model& model, PyObject* anim, uint16_t& index) {
    // Set before the test, so that None leaves kNone in index and succeeds without a lookup. For
    // anything else FindAnimOrRaise decides, and on false the callers return null at once.
    index = AnimationComponent::kNone;
    return anim == Py_None || FindAnimOrRaise(model, anim, index);
}

PyObject* GetAnimEventCount(Model& model, PyObject* anim) {
    uint16_t index = 0;
    if (!EventAnimation(model, anim, index))
        return nullptr;
    return PyInt_FromLong(model.GetAnimEventCount(index));
}

PyObject* GetAnimEventName(Model& model, PyObject* anim, int event) {
    uint16_t index = 0;
    if (!EventAnimation(model, anim, index))
        return nullptr;
    // A negative event is stopped before the cast, since -1 would otherwise turn into 65535. It
    // shares the null path with an event that has no name, and both answer None.
    const char* name = event >= 0 ? model.GetAnimEventName(index, static_cast<uint16_t>(event)) : nullptr;
    if (name == nullptr)
        Py_RETURN_NONE;
    return PyString_FromString(name);
}

PyObject* GetAnimEventTime(Model& model, PyObject* anim, PyObject* event) {
    uint16_t index = 0;
    if (!EventAnimation(model, anim, index))
        return nullptr;
    uint16_t eventIndex = 0;
    if (PyInt_Check(event) || PyLong_Check(event)) {
        eventIndex = static_cast<uint16_t>(PyInt_AsUnsignedLongMask(event));
    } else if (PyString_Check(event)) {
        const int32_t found = model.FindAnimEvent(index, PyString_AsString(event));
        // A name that is not found answers -1.0 and raises nothing, so scripts should check the
        // sign before using the time.
        if (found < 0)
            return PyFloat_FromDouble(-1.0);
        eventIndex = static_cast<uint16_t>(found);
    }
    return PyFloat_FromDouble(model.GetAnimEventTime(index, eventIndex));
}

bool HasAnimEvent(Model& model, PyObject* anim, const char* event) {
    uint16_t index = AnimationComponent::kNone;
    // Uses the quiet lookup, so an unknown animation answers False where the three getters above
    // raise. None skips the lookup and keeps kNone, the current animation.
    if (anim != Py_None && !FindAnimQuietly(model, anim, index))
        return false;
    const uint16_t count = model.GetAnimEventCount(index);
    // Compares the names one by one and exactly, so upper and lower case differ. Null names are
    // skipped because strcmp must not be given one, and an animation without events answers False.
    for (uint16_t i = 0; i < count; ++i) {
        const char* name = model.GetAnimEventName(index, i);
        if (name != nullptr && std::strcmp(name, event) == 0)
            return true;
    }
    return false;
}

// The register functions are entered by hand because they need the wrapper object itself as the
// callback's first argument, while the bound ones receive only the Model. RegisterAnimKeyEvent
// takes three parameters, so it has to be cast to fit the table, and METH_KEYWORDS must stay
// beside it: that flag makes Python pass the third argument.
const PyMethodDef g_methods[] = {
    TargetFunction<"get_anim_event_count", "O", ModelOwner, &GetAnimEventCount>(
        "get_anim_event_count(anim): the animation's events; None for the current animation."),
    TargetFunction<"get_anim_event_name", "Oi", ModelOwner, &GetAnimEventName>(
        "get_anim_event_name(anim, idx): the event's name, None."),
    TargetFunction<"get_anim_event_time", "OO", ModelOwner, &GetAnimEventTime>(
        "get_anim_event_time(anim, event): milliseconds; -1.0 for a name the animation lacks."),
    TargetFunction<"has_anim_event", "Os", ModelOwner, &HasAnimEvent>("has_anim_event(anim, event) -> bool"),
    {"register_on_transit_event", RegisterOnTransitEvent, METH_VARARGS,
     "register_on_transit_event(callback, data=None): callback(model, anim_name[, data]) once the current animation "
     "passes its transit time."},
    {"register_on_end_event", RegisterOnEndEvent, METH_VARARGS,
     "register_on_end_event(callback, multiple=True, data=None): callback(model[, data]) at the animation's end."},
    {"register_seq_end_event", RegisterSeqEndEvent, METH_VARARGS,
     "register_seq_end_event(callback, multiple=True, data=None): callback(model[, data]) at the sequence's end."},
    {"register_action_key_event", RegisterActionKeyEvent, METH_VARARGS,
     "register_action_key_event(key, callback, data=None, isForGroupedEvents=0): callback(model, anim_name, key[, "
     "data]) when any animation passes the key."},
    {"register_anim_key_event", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(RegisterAnimKeyEvent)),
     METH_VARARGS | METH_KEYWORDS,
     "register_anim_key_event(aim_name, event, callback, user_data=None, for_grouped_events=0, "
     "find_same_event=True): callback(model, anim_name, event[, user_data]) when the animation passes the event."},
    TargetFunction<"clear_anim_key_event", "O", ModelOwner, &ClearAnimKeyEvent>(
        "clear_anim_key_event(anim): removes the animation's callbacks and answers how many; False for a static "
        "model."),
    TargetFunction<"unregister_event", "Os|O", ModelOwner, &UnregisterEvent, nullptr>(
        "unregister_event(callback, key, anim=None): removes every callback of the callable, key and animation."),
    UnparsedTargetFunction<"clear_events", ModelOwner, &ClearEvents>("clear_events(): removes every callback."),
    kEndOfTable,
};

}  // namespace
}  // namespace model_event_callbacks

const PyMethodDef* ModelEventCallbackMethods() { return model_event_callbacks::g_methods; }

}  // namespace zubo::world
