// world.model: the variables of the model's extra techniques (its outline colour, its glow strength).
#include <Python.h>

#include <cstdint>
#include <vector>

#include "engine/python/bind/parsed_call.h"
#include "engine/python_world/py_model.h"
#include "engine/utils/hashing.h"
#include "engine/world/model_objects/model_ext_technique.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {
namespace model_ext_technique {
namespace {

using python::bind::kEndOfTable;
using python::bind::UnparsedTargetFunction;

// Script integers are C longs: one beyond 32 bits is taken as the unsigned 32-bit value it gives.
int32_t LowWord(PyObject* value) {
    const unsigned long word = PyInt_Check(value) ? PyInt_AsUnsignedLongMask(value) : PyLong_AsUnsignedLongMask(value);
    return static_cast<int32_t>(static_cast<uint32_t>(word));
}

// The value by its type; false with the error raised. True and False are bools, not integers.
bool SetVariable(ModelExtTechnique& variables, uint32_t id, PyObject* value) {
    if (PyBool_Check(value)) {
        variables.SetBool(id, value == Py_True);
        return true;
    }
    if (PyInt_Check(value) || PyLong_Check(value)) {
        variables.SetInt(id, LowWord(value));
        return true;
    }
    if (PyFloat_Check(value)) {
        variables.SetFloat(id, static_cast<float>(PyFloat_AS_DOUBLE(value)));
        return true;
    }
    if (PyTuple_Check(value) && PyTuple_GET_SIZE(value) > 0 && PyFloat_Check(PyTuple_GET_ITEM(value, 0))) {
        std::vector<float> values;
        values.reserve(static_cast<size_t>(PyTuple_GET_SIZE(value)));
        for (Py_ssize_t i = 0; i < PyTuple_GET_SIZE(value); ++i) {
            const double item = PyFloat_AsDouble(PyTuple_GET_ITEM(value, i));
            if (item == -1.0 && PyErr_Occurred())
                return false;
            values.push_back(static_cast<float>(item));
        }
        variables.SetFloatArray(id, values.data(), static_cast<uint32_t>(values.size()));
        return true;
    }
    PyErr_SetString(PyExc_TypeError, "Materail var type unsupported!");
    return false;
}

// (type, id, name, value), or (type, name, value) with the id the engine's hash of the name.
PyObject* SetExtTechniqueVar(Model& model, PyObject* args) {
    unsigned int type = 0;
    unsigned int id = 0;
    const char* name = nullptr;
    PyObject* value = nullptr;
    if (!PyArg_ParseTuple(args, "IIsO", &type, &id, &name, &value)) {
        PyErr_Clear();
        if (!PyArg_ParseTuple(args, "IsO", &type, &name, &value))
            return nullptr;
        id = common::HashString(name);
    }
    ModelExtTechnique* variables = model.GetExtTechnique(type);
    if (variables != nullptr && !SetVariable(*variables, id, value))
        return nullptr;
    Py_RETURN_NONE;
}

PyMethodDef g_methods[] = {
    UnparsedTargetFunction<"set_ext_technique_var", ModelOwner, &SetExtTechniqueVar>(
        "set_ext_technique_var(tech_type, [var_nameid,] var_name, var_value): sets a variable of the model's extra "
        "technique of that type (bool, int, float or a tuple of floats); without the id the name is hashed, so "
        "scripts compute the id once and pass it."),
    kEndOfTable,
};

}  // namespace
}  // namespace model_ext_technique

const PyMethodDef* ModelExtTechniqueMethods() { return model_ext_technique::g_methods; }

}  // namespace zubo::world
