// world.model: its level of detail (thresholds, level models and the level callback).
#include <Python.h>

#include <memory>

#include "engine/world/model_objects/model_lod.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/python_world/py_model.h"

namespace zubo::world {

// Calls the script's callable with the new level; holds a reference to it.
class PyModelLODCallback final : public IModelLODCallback {
public:
    // The parameter hides the member of the same name, but both hold the same pointer once the
    // body runs, so the reference taken belongs to the stored callable.
    explicit PyModelLODCallback(PyObject* callable) : callable(callable) { Py_INCREF(callable); }
    ~PyModelLODCallback() override { Py_DECREF(callable); }
    // A copy would share the pointer without a reference of its own, and the two destructors would
    // then release one reference twice.
    PyModelLODCallback(const PyModelLODCallback&) = delete;
    PyModelLODCallback& operator=(const PyModelLODCallback&) = delete;
    void OnLodChanged(int32_t level) override {
        // The format builds a one-element argument tuple: level 2 calls callable(2).
        PyObject* result = PyObject_CallFunction(callable, const_cast<char*>("i"), level);
        // This method returns nothing, so an exception cannot be handed on. Printing it also
        // clears it, which keeps it from surfacing in some later, unrelated call.
        if (result == nullptr)
            PyErr_Print();
        Py_XDECREF(result);
    }

private:
    PyObject* callable;
};

namespace {

PyObject* SetLodModel(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    const char* path = nullptr;
    int level = 0;
    if (model == nullptr || !PyArg_ParseTuple(args, "si", &path, &level))
        return nullptr;
    model->SetLodModel(path, level);
    Py_RETURN_NONE;
}

PyObject* GetLodConfig(PyObject* self, void*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return nullptr;
    float farAway = 0.0f;
    float maxVisible = 0.0f;
    // Threshold 0 is far_away and threshold 1 is max_visible_distance; SetLodConfig must keep the
    // same order, so that a script can write back the tuple it read.
    model->GetLodDistance(farAway, 0);
    model->GetLodDistance(maxVisible, 1);
    return Py_BuildValue("(ff)", static_cast<double>(farAway), static_cast<double>(maxVisible));
}

int SetLodConfig(PyObject* self, PyObject* value, void*) {
    Model* model = GuardedModel(self);
    float farAway = 0.0f;
    float maxVisible = 0.0f;
    if (model == nullptr || value == nullptr || !PyArg_ParseTuple(value, "ff", &farAway, &maxVisible))
        return -1;
    // Nothing is set until both floats have parsed, so a bad value leaves the two thresholds as
    // they were.
    model->SetLodDistance(farAway, 0);
    model->SetLodDistance(maxVisible, 1);
    return 0;
}

PyObject* GetLodCallback(PyObject*, void*) {
    PyErr_SetString(PyExc_AttributeError, "lod_callback is write only");
    return nullptr;
}

int SetLodCallback(PyObject* self, PyObject* value, void*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return -1;
    // A null value means the script deleted the attribute; it clears the callback just as
    // assigning None does.
    if (value == nullptr || value == Py_None) {
        model->SetLodCallback(nullptr);
        return 0;
    }
    if (PyCallable_Check(value) == 0) {
        PyErr_SetString(PyExc_TypeError, "lod_callback must be callable");
        return -1;
    }
    // The model owns the wrapper from here on, and the wrapper's reference keeps the callable
    // alive even if the script drops its own.
    model->SetLodCallback(std::make_unique<PyModelLODCallback>(value));
    return 0;
}

const PyMethodDef kModelLodMethods[] = {
    {"set_lod_model", SetLodModel, METH_VARARGS,
     "set_lod_model(path, level): the model of level 1 or 2; a path of '' or '0' clears the level."},
    {nullptr, nullptr, 0, nullptr},
};

const PyGetSetDef kModelLodProperties[] = {
    {const_cast<char*>("lod_config"), GetLodConfig, SetLodConfig,
     const_cast<char*>("(far_away, max_visible_distance): the first two level-of-detail thresholds."), nullptr},
    {const_cast<char*>("lod_callback"), GetLodCallback, SetLodCallback,
     const_cast<char*>("Called with the new level when the level of detail changes (write only)."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

const PyMethodDef* ModelLodMethods() { return kModelLodMethods; }
const PyGetSetDef* ModelLodProperties() { return kModelLodProperties; }

}  // namespace zubo::world
