/*
 * Turns engine touches into Python tuples, leaving out null entries, so the list can be shorter
 * than the input.
 */
#include <Python.h>

#include "engine/python_game/touch_list_value.h"

namespace zubo::pyclient {

PyObject* MakeTouchListValue(const toolkit::TouchList& touches) {
    PyObject* list = PyList_New(0);
    if (list == nullptr)
        return nullptr;
    for (const std::shared_ptr<toolkit::Touch>& touch : touches) {
        if (touch == nullptr)
            continue;
        // The N code gives the new bool's reference to the tuple, so it is not released here.
        PyObject* item =
            Py_BuildValue("(iiiiiiNiff)", touch->id, touch->position.x, touch->position.y, touch->previous.x,
                          touch->previous.y, touch->tapCount, PyBool_FromLong(touch->primary ? 1 : 0), touch->phase,
                          static_cast<double>(touch->pressure), static_cast<double>(touch->timestamp));
        if (item == nullptr || PyList_Append(list, item) < 0) {
            Py_XDECREF(item);
            Py_DECREF(list);
            return nullptr;
        }
        // PyList_Append took its own reference; keeping this one would leak a tuple per touch.
        Py_DECREF(item);
    }
    return list;
}

}  // namespace zubo::pyclient
