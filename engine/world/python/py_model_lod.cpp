// world.model: its level of detail (the thresholds, the level models and the level callback).
#include <Python.h>

#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/world/python/py_model.h"
#include "engine/world/python/py_model_lod_callback.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {
namespace model_lod {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::RaiseOnMismatch;
using python::bind::TargetFunctionRaising;
using python::bind::TargetProperty;

constexpr const char kInvalidParameters[] = "Invalid parameters";
// The scripts see the far-away distance (0) and the maximum visible distance (1); a write resets 2.
constexpr int32_t kFarAway = 0;
constexpr int32_t kMaxVisible = 1;
constexpr int32_t kReset = 2;

PyObject* SetLodModel(Model& model, PyObject* path, int level) {
    if (!PyString_Check(path)) {
        PyErr_SetString(PyExc_RuntimeError, "Invalid parameter for model");
        return nullptr;
    }
    model.SetLodModel(PyString_AsString(path), level);
    Py_RETURN_TRUE;
}

PyObject* GetLodConfig(Model& model) {
    float farAway = 0.0f;
    float maxVisible = 0.0f;
    model.GetLodDistance(farAway, kFarAway);
    model.GetLodDistance(maxVisible, kMaxVisible);
    return Py_BuildValue("(ff)", static_cast<double>(farAway), static_cast<double>(maxVisible));
}

// Anything but a tuple of at least two numbers is refused with the conversion's error; nothing changes.
bool SetLodConfig(Model& model, PyObject* value) {
    if (!PyTuple_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "a tuple is required!");
        return false;
    }
    double read[2] = {};
    for (Py_ssize_t i = 0; i < 2; ++i) {
        PyObject* item = PyTuple_GetItem(value, i);
        if (item == nullptr)
            return false;
        read[i] = PyFloat_AsDouble(item);
        if (read[i] == -1.0 && PyErr_Occurred())
            return false;
    }
    model.SetLodDistance(static_cast<float>(read[0]), kFarAway);
    model.SetLodDistance(static_cast<float>(read[1]), kMaxVisible);
    model.SetLodDistance(-1.0f, kReset);
    return true;
}

// Any value is taken: one that cannot be called prints the interpreter's error at each change of level.
bool SetLodCallback(Model& model, PyObject* value) {
    PyModelLODCallback* callback = PyModelLODCallback::Make(value);
    if (callback == nullptr)
        return false;
    model.SetLodCallback(LodCallbackPtr(callback));
    return true;
}

PyMethodDef g_methods[] = {
    TargetFunctionRaising<"set_lod_model", "Oi", ModelOwner, &SetLodModel,
                          RaiseOnMismatch<&PyExc_RuntimeError, kInvalidParameters>>(
        "set_lod_model(path, level) -> True: the model file shown at that level of detail; '' or '0' clears it."),
    kEndOfTable,
};

PyGetSetDef g_properties[] = {
    TargetProperty<"lod_config", ModelOwner, &GetLodConfig, &SetLodConfig>(
        "(far_away, max_visible_distance): the first two level-of-detail thresholds, read scaled by the world's "
        "level-of-detail factors."),
    TargetProperty<"lod_callback", ModelOwner, nullptr, &SetLodCallback>(
        "Called with the new level when the level of detail changes (write only)."),
    kEndOfProperties,
};

}  // namespace
}  // namespace model_lod

const PyMethodDef* ModelLodMethods() { return model_lod::g_methods; }
const PyGetSetDef* ModelLodProperties() { return model_lod::g_properties; }

}  // namespace zubo::world
