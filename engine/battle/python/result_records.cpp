/*
 * Turns battle results into script dictionaries and lists. Small fixed records go through one
 * Py_BuildValue format each, while lists are built item by item. A builder returns a new reference
 * that the caller owns, or null with the script exception set. When an item fails, the partly
 * filled list is dropped, so a script never sees half a result.
 */
#include "engine/battle/python/result_records.h"

#include <algorithm>
#include <iterator>

namespace zubo::mapper {

PyObject* PositionToPython(const game::Position& position) {
    return Py_BuildValue("{s:d,s:d}", "x", static_cast<double>(position.x), "z", static_cast<double>(position.z));
}

PyObject* TriggerUpdatesToPython(const std::vector<game::TriggerEvent>& events) {
    using IdList = python::bind::Converter<std::vector<int32_t>>;
    // The new list has the right length but null slots, which must all be filled before a script
    // sees it. Dropping it early is fine, since list destruction skips null slots.
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(events.size()));
    for (size_t i = 0; list != nullptr && i < events.size(); ++i) {
        PyObject* enter = IdList::ToPython(events[i].enter);
        PyObject* leave = IdList::ToPython(events[i].leave);
        // The O format adds references of its own, so the two id lists are released below in every
        // case. If either conversion failed, no dictionary is built and the exception already set
        // is kept.
        PyObject* item = enter != nullptr && leave != nullptr
                             ? Py_BuildValue("{s:i,s:O,s:O}", "id", events[i].id, "enter", enter, "leave", leave)
                             : nullptr;
        Py_XDECREF(enter);
        Py_XDECREF(leave);
        if (item == nullptr) {
            Py_CLEAR(list);
            break;
        }
        // Takes over the reference to item, which is why it is not released here.
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), item);
    }
    if (list == nullptr) {
        return nullptr;
    }
    // Without events the answer is still a dictionary, with an empty list under "triggers".
    PyObject* result = Py_BuildValue("{s:O}", "triggers", list);
    Py_DECREF(list);
    return result;
}

}  // namespace zubo::mapper

namespace zubo::python::bind {

PyObject* Converter<mapper::Position3f>::ToPython(const mapper::Position3f& value) {
    return Py_BuildValue("{s:d,s:d,s:d}", "x", static_cast<double>(value.x), "z", static_cast<double>(value.z), "y",
                         static_cast<double>(value.y));
}

PyObject* Converter<mapper::PositionInfo>::ToPython(const mapper::PositionInfo& value) {
    return Py_BuildValue("{s:d,s:d,s:d,s:d}", "x", static_cast<double>(value.x), "z", static_cast<double>(value.z), "r",
                         static_cast<double>(value.r), "o", static_cast<double>(value.o));
}

PyObject* Converter<mapper::UnitCmd>::ToPython(const mapper::UnitCmd& value) {
    return Py_BuildValue("{s:i,s:i,s:i}", "type", value.type, "param1", value.param1, "param2", value.param2);
}

PyObject* Converter<mapper::UnitIdRecord>::ToPython(const mapper::UnitIdRecord& value) {
    return Py_BuildValue("{s:i}", "id", value.id);
}

namespace {

// Takes the value over.
bool SetValue(PyObject* dict, PyObject* key, PyObject* value) {
    // PyDict_SetItem does not take over the value's reference, hence the release below. A null
    // value fails here with its maker's exception still set.
    const bool set = value != nullptr && PyDict_SetItem(dict, key, value) == 0;
    Py_XDECREF(value);
    return set;
}

PyObject* MovementRecord(const game::MovementInfo& record, PyObject* const (&keys)[6]) {
    PyObject* dict = PyDict_New();
    if (dict == nullptr) {
        return nullptr;
    }
    // The record's y goes under "z1" and its height under "y1": x 3, y 8 and height 2 become x1
    // 3.0, z1 8.0 and y1 2.0. The order must match that of the key array in the caller. The chain
    // stops at the first failure, so no later value is made.
    if (SetValue(dict, keys[0], PyInt_FromLong(record.id)) && SetValue(dict, keys[1], PyInt_FromLong(record.kind)) &&
        SetValue(dict, keys[2], PyFloat_FromDouble(record.x)) &&
        SetValue(dict, keys[3], PyFloat_FromDouble(record.y)) &&
        SetValue(dict, keys[4], PyFloat_FromDouble(record.height)) &&
        SetValue(dict, keys[5], PyFloat_FromDouble(record.orientation))) {
        return dict;
    }
    Py_DECREF(dict);
    return nullptr;
}

}  // namespace

PyObject* Converter<std::vector<game::MovementInfo>>::ToPython(const std::vector<game::MovementInfo>& records) {
    PyObject* const keys[6] = {PyString_FromString("id"), PyString_FromString("type"), PyString_FromString("x1"),
                               PyString_FromString("z1"), PyString_FromString("y1"),   PyString_FromString("o")};
    PyObject* list = nullptr;
    // A key that could not be made leaves the list null. Both that case and a failed item fall
    // through to the loop that releases the keys.
    if (std::all_of(std::begin(keys), std::end(keys), [](PyObject* key) { return key != nullptr; })) {
        list = PyList_New(static_cast<Py_ssize_t>(records.size()));
    }
    for (size_t i = 0; list != nullptr && i < records.size(); ++i) {
        PyObject* item = MovementRecord(records[i], keys);
        if (item == nullptr) {
            Py_CLEAR(list);
            break;
        }
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), item);
    }
    // The dictionaries hold their own references to the keys, so these can go once the list is
    // built.
    for (PyObject* key : keys) {
        Py_XDECREF(key);
    }
    return list;
}

PyObject* Converter<game::CommonConfig>::ToPython(const game::CommonConfig& value) {
    // Py_BuildValue cannot check its arguments, so the format letters must follow their order and
    // types: six ints, then one double.
    return Py_BuildValue("{s:i,s:i,s:i,s:i,s:i,s:i,s:d}", "sight_map_update_interval_main",
                         value.sight_map_update_interval_main, "sight_map_update_interval_secondary",
                         value.sight_map_update_interval_secondary, "sight_fade_away_time", value.sight_fade_away_time,
                         "sight_fade_away_time_ex", value.sight_fade_away_time_ex, "sight_height_threshold",
                         value.sight_height_threshold, "num_path_finding_processing", value.num_path_finding_processing,
                         "near_sqr_distance", static_cast<double>(value.near_sqr_distance));
}

PyObject* Converter<std::array<int32_t, 4>>::ToPython(const std::array<int32_t, 4>& value) {
    return Py_BuildValue("[iiii]", value[0], value[1], value[2], value[3]);
}

}  // namespace zubo::python::bind
