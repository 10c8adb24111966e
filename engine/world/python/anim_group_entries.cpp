/*
 * Turns a script's list of tuples into animation group members. ReadGroupEntries walks the list
 * and ReadEntry checks and converts one tuple, leaving the choice of the animation to the caller's
 * resolver. The first bad entry ends the walk with its Python error still set.
 */
#include "engine/world/python/anim_group_entries.h"

#include <Python.h>

#include "engine/world/anim/animation_component.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {
namespace {

constexpr size_t kLeastItems = 5;
// The loop item's default: the animation's own setting.
constexpr long kLoopFromFile = 2;

// Fills `entry` item by item, so after a failure it may be half written; the caller drops it then.
bool ReadEntry(Model& model, PyObject* item, size_t maxItems, const AnimResolver& resolve, AnimGroupMember& entry) {
    if (!PyTuple_Check(item)) {
        PyErr_SetString(PyExc_TypeError, "a tuple is required!");
        return false;
    }
    const auto size = static_cast<size_t>(PyTuple_GET_SIZE(item));
    if (size < kLeastItems || size > maxItems) {
        PyErr_SetString(PyExc_ValueError, maxItems == kLeastItems ? "a tuple with 5 items is required!"
                                                                  : "a tuple with 5 or 6 or 7 items is required!");
        return false;
    }
    uint16_t index = 0;
    // The resolver has to raise its own error on refusal, since none is set here.
    if (!resolve(PyTuple_GET_ITEM(item, 0), index))
        return false;
    entry.animIndex = index;
    entry.priority = static_cast<int16_t>(PyInt_AsLong(PyTuple_GET_ITEM(item, 1)));
    // PyInt_AsLong returns -1 on failure, which is also a valid priority, so only the pending
    // error tells them apart. The same holds for the numbers below.
    if (PyErr_Occurred())
        return false;
    entry.weight = static_cast<float>(PyFloat_AsDouble(PyTuple_GET_ITEM(item, 2)));
    if (PyErr_Occurred())
        return false;
    entry.startTime = static_cast<float>(PyFloat_AsDouble(PyTuple_GET_ITEM(item, 3)));
    if (PyErr_Occurred())
        return false;
    entry.syncTo = static_cast<int32_t>(PyInt_AsLong(PyTuple_GET_ITEM(item, 4)));
    if (PyErr_Occurred())
        return false;
    // In the five-item form the loop and the rate keep the record's defaults. In the longer form a
    // five-item tuple goes on and takes the animation's own loop setting.
    if (maxItems == kLeastItems)
        return true;
    const long loop = size > 5 ? PyInt_AsLong(PyTuple_GET_ITEM(item, 5)) : kLoopFromFile;
    if (PyErr_Occurred())
        return false;
    // Bit 1 wins over bit 0: 0 is no loop, 1 is loop, 2 and 3 both ask the model.
    entry.loop = (loop & 2) != 0 ? model.GetAnimDefaultLoop(index, AnimationComponent::kKindSkeletal) : (loop & 1);
    if (size > 6) {
        entry.speedRate = static_cast<float>(PyFloat_AsDouble(PyTuple_GET_ITEM(item, 6)));
        if (PyErr_Occurred())
            return false;
    }
    return true;
}

}  // namespace

// `list` must be a real list, because PyList_GET_SIZE does not check the type. An empty one
// succeeds and empties `out`.
bool ReadGroupEntries(Model& model, PyObject* list, size_t maxItems, const AnimResolver& resolve,
                      std::vector<AnimGroupMember>& out) {
    std::vector<AnimGroupMember> entries(static_cast<size_t>(PyList_GET_SIZE(list)));
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!ReadEntry(model, PyList_GET_ITEM(list, static_cast<Py_ssize_t>(i)), maxItems, resolve, entries[i]))
            return false;
    }
    // The entries are built aside and moved in only when all have converted, so a failure leaves
    // `out` as it was.
    out = std::move(entries);
    return true;
}

}  // namespace zubo::world
