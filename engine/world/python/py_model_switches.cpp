// world.model: the model's switches (shadows, decals, the vegetation hitter, private visibility), its
// occlusion id and the flag word.
#include <Python.h>

#include "engine/world/model_objects/model_object.h"
#include "engine/world/python/py_model.h"

namespace zubo::world {
namespace {

// Model and arguments share one failure path. The model is looked up first, so with a dead model
// the script gets that error even when its arguments are wrong too.
PyObject* SetOccludeId(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    int id = -1;
    if (model == nullptr || !PyArg_ParseTuple(args, "i", &id))
        return nullptr;
    model->SetOccludeId(id);
    Py_RETURN_NONE;
}

PyObject* GetOccludeId(PyObject* self, PyObject*) {
    // A null from GuardedModel goes straight back to Python as a failure, so the exception has to
    // be set by then. The functions here add none of their own for it.
    Model* model = GuardedModel(self);
    // An id of -1 is an ordinary result. Failure is told by the null pointer alone.
    return model != nullptr ? PyInt_FromLong(model->GetOccludeId()) : nullptr;
}

PyObject* IsTransparent(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyBool_FromLong(model->IsTransparent()) : nullptr;
}

int SetKeepPrivateVisible(PyObject* self, PyObject* value, void*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return -1;
    // Python calls a setter with a null value for "del model.keep_private_visible", so this check
    // has to come before the value is used.
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "keep_private_visible cannot be deleted");
        return -1;
    }
    // Only the True object itself turns this on. Another value, 1 included, turns it off without
    // an error, unlike the attributes that go through SetSwitch.
    model->SetKeepPrivateVisible(value == Py_True);
    return 0;
}

PyObject* GetFlagWord(PyObject* self, void*) {
    Model* model = GuardedModel(self);
    // The unsigned conversion keeps a word with bit 31 set positive: 0x80000000 reads as
    // 2147483648.
    return model != nullptr ? PyLong_FromUnsignedLong(model->GetFlag()) : nullptr;
}

int SetFlagWord(PyObject* self, PyObject* value, void*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return -1;
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "flag cannot be deleted");
        return -1;
    }
    // The mask conversion wraps instead of raising an overflow, so -1 is accepted and sets all 32
    // bits.
    const unsigned long word = PyInt_AsUnsignedLongMask(value);
    // Every possible return value is a valid word, so there is no special number to test first and
    // the pending error is the sole sign of failure.
    if (PyErr_Occurred())
        return -1;
    model->SetFlag(static_cast<uint32_t>(word));
    return 0;
}

// The model's switches as script attributes.
template <bool (Model::*Get)() const>
PyObject* GetSwitch(PyObject* self, void*) {
    // The Model getter is a template argument, so each attribute gets its own plain C function for
    // the table and needs no closure pointer.
    Model* model = GuardedModel(self);
    return model != nullptr ? PyBool_FromLong((model->*Get)()) : nullptr;
}

// The setter twin of GetSwitch. The member to call is fixed per table row, and the shared body
// does the same three checks in order: live model, not a deletion, a real bool.
template <void (Model::*Set)(bool)>
int SetSwitch(PyObject* self, PyObject* value, void*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return -1;
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "the attribute cannot be deleted");
        return -1;
    }
    // Only True or False.
    if (!PyBool_Check(value)) {
        // Integers are refused as well, so 1 and 0 raise here. Past this check the value is one of
        // two singletons, and comparing with Py_True settles it.
        PyErr_SetString(PyExc_TypeError, "a bool is required!");
        return -1;
    }
    (model->*Set)(value == Py_True);
    return 0;
}

int SetVegHitterRadius(PyObject* self, PyObject* value, void*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return -1;
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "veg_hitter_radius cannot be deleted");
        return -1;
    }
    const double radius = PyFloat_AsDouble(value);
    // A radius of -1.0 is legal, as 0 or less means the model's bounds, so the pending error must
    // be checked before treating it as a failure.
    if (radius == -1.0 && PyErr_Occurred())
        return -1;
    model->SetVegHitterRadius(static_cast<float>(radius));
    return 0;
}

PyObject* SetStencilParams(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    // The seven integers are passed on in the order given. Exactly seven are needed: with fewer or
    // more the parse raises and the model's state is left alone.
    int32_t values[7] = {};
    if (model == nullptr || !PyArg_ParseTuple(args, "iiiiiii", &values[0], &values[1], &values[2], &values[3],
                                              &values[4], &values[5], &values[6]))
        return nullptr;
    model->SetStencilParams(values);
    Py_RETURN_TRUE;
}

// The all-null row ends the table. Python walks the rows until it meets a null name, so new
// methods go above it.
const PyMethodDef kSwitchMethods[] = {
    {"set_occlude_id", SetOccludeId, METH_VARARGS, "set_occlude_id(id): the model's occlusion id."},
    {"get_occlude_id", GetOccludeId, METH_NOARGS, "get_occlude_id(): the model's occlusion id, -1 for none."},
    {"set_stencil_params", SetStencilParams, METH_VARARGS,
     "set_stencil_params(a, b, c, d, e, f, g): the model's own stencil state; negative values keep the "
     "defaults, all negative drops it."},
    {"is_transparent", IsTransparent, METH_NOARGS, "is_transparent(): whether the model is drawn semi-transparent."},
    {nullptr, nullptr, 0, nullptr},
};

// The const_casts are there because this Python's PyGetSetDef takes plain char pointers. Rows with
// a null getter are write-only, and reading them raises AttributeError.
const PyGetSetDef kSwitchProperties[] = {
    {const_cast<char*>("keep_private_visible"), nullptr, SetKeepPrivateVisible,
     const_cast<char*>("The model keeps its own visibility."), nullptr},
    {const_cast<char*>("flag"), GetFlagWord, SetFlagWord,
     const_cast<char*>("The model's flag word: ENABLE_PHYSICS puts it into the scene's physics; bit 0 makes its "
                       "position the player's."),
     nullptr},
    {const_cast<char*>("cast_shadow"), GetSwitch<&Model::IsCastShadow>, SetSwitch<&Model::SetCastShadow>,
     const_cast<char*>("The model casts shadows."), nullptr},
    {const_cast<char*>("receive_shadow"), GetSwitch<&Model::IsReceiveShadow>, SetSwitch<&Model::SetReceiveShadow>,
     const_cast<char*>("The model receives shadows."), nullptr},
    {const_cast<char*>("decal_recievable"), GetSwitch<&Model::IsDecalReceivable>, SetSwitch<&Model::SetDecalReceivable>,
     const_cast<char*>("Decals paint the model."), nullptr},
    {const_cast<char*>("veg_hitter_enable"), nullptr, SetSwitch<&Model::SetVegHitterEnable>,
     const_cast<char*>("The model bends the scene's vegetation around itself."), nullptr},
    {const_cast<char*>("veg_hitter_radius"), nullptr, SetVegHitterRadius,
     const_cast<char*>("The radius of the model's vegetation hitter; 0 or less takes its bounds."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

// The tables are private to this namespace block, and these two functions are the way in for the
// code that assembles the model type.
const PyMethodDef* ModelSwitchMethods() { return kSwitchMethods; }
const PyGetSetDef* ModelSwitchProperties() { return kSwitchProperties; }

}  // namespace zubo::world
