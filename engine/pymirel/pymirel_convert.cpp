#include "engine/pymirel/pymirel_convert.h"

#include <utility>
#include <vector>

namespace zubo::pymirel {

bool ArgumentOf<mirel2d::BlendFunc>::From(PyObject* object, mirel2d::BlendFunc& out) {
    if (!PyTuple_Check(object)) {
        return false;
    }
    unsigned int source = 0;
    unsigned int destination = 0;
    if (PyArg_ParseTuple(object, "II", &source, &destination) == 0) {
        return false;
    }
    out.src = source;
    out.dst = destination;
    return true;
}

bool ArgumentOf<std::vector<mirel2d::Vec2>>::From(PyObject* object, std::vector<mirel2d::Vec2>& out) {
    if (!PyList_Check(object)) {
        return false;
    }
    out.assign(static_cast<size_t>(PyList_GET_SIZE(object)), mirel2d::Vec2());
    for (size_t i = 0; i < out.size(); ++i) {
        if (!ArgumentOf<mirel2d::Vec2>::From(PyList_GET_ITEM(object, static_cast<Py_ssize_t>(i)), out[i])) {
            return false;
        }
    }
    return true;
}

bool ArgumentOf<std::vector<float>>::From(PyObject* object, std::vector<float>& out) {
    if (!PyList_Check(object)) {
        return false;
    }
    std::vector<float> values(static_cast<size_t>(PyList_GET_SIZE(object)));
    for (size_t i = 0; i < values.size(); ++i) {
        if (!ArgumentOf<float>::From(PyList_GET_ITEM(object, static_cast<Py_ssize_t>(i)), values[i])) {
            return false;
        }
    }
    out = std::move(values);
    return true;
}

}  // namespace zubo::pymirel
