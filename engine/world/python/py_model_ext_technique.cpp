// world.model: the variables of the model's extra techniques (its outline colour, its glow strength).
#include <Python.h>

#include <cstdint>
#include <vector>

#include "engine/python/bind/parsed_call.h"
#include "engine/python/binding/script_material.h"
#include "engine/python/binding/script_texture.h"
#include "engine/world/python/py_model.h"
#include "engine/utils/hashing.h"
#include "engine/world/model_objects/model_ext_technique.h"
#include "engine/world/model_objects/model_object.h"

namespace zubo::world {
namespace model_ext_technique {
namespace {

using python::bind::kEndOfTable;
using python::bind::UnparsedTargetFunction;

// The model's variable set as script values reach it; a name or type it lacks changes nothing.
class VariableSink final : public python::IScriptVarSink {
public:
    VariableSink(ModelExtTechnique& variables, uint32_t id) : variables(variables), id(id) {}
    void SetBool(bool value) override { variables.SetBool(id, value); }
    void SetInt(int32_t value) override { variables.SetInt(id, value); }
    void SetFloat(float value) override { variables.SetFloat(id, value); }
    void SetFloats(const std::vector<float>& values) override {
        variables.SetFloatArray(id, values.data(), static_cast<uint32_t>(values.size()));
    }
    // Refused before the value gets here.
    void SetTexture(render::ITexture*) override {}

private:
    ModelExtTechnique& variables;
    uint32_t id;
};

// By the value's type (bool first, an int beyond 32 bits as its low word, float, tuple of floats); a
// technique variable takes no texture. False with the error raised.
bool SetVariable(ModelExtTechnique& variables, uint32_t id, PyObject* value) {
    if (python::render_texture_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "Materail var type unsupported!");
        return false;
    }
    VariableSink sink(variables, id);
    return python::SetScriptVar(value, sink);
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
