/*
 * Wraps renderer materials as the Python type render.material, through which scripts create a
 * material, read and change it and rebuild its techniques. An object owns one reference to its
 * material or holds none; an object without one is legal, and its methods then answer with None,
 * False or an empty string, or ignore the change. SetScriptMaterial is where a held material is
 * replaced and released, so creation, repeated initialisation and destruction run through it.
 * Values for shader variables pass through SetScriptVar, which picks a sink method by Python type;
 * SetMaterialVar supplies the sink that writes to a material.
 */
#include "engine/python/binding/script_material.h"

#include <Python.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/python/binding/material_script_args.h"
#include "engine/python/binding/script_technique.h"
#include "engine/python/binding/script_texture.h"
#include "engine/python/engine_script_types.h"
#include "engine/python/py_callback.h"
#include "engine/python/script_interfaces.h"
#include "engine/python/shared_object_type.h"
#include "engine/python/type_object_init.h"
#include "engine/render/i_material.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"
#include "engine/render/i_texture.h"
#include "engine/render/mat_i_callback.h"

namespace zubo::python {
namespace {

// Instance layout: the Python object header, then one owned reference. PyType_GenericNew hands out
// zeroed memory, so a fresh object starts with a null material.
struct MaterialObject {
    PyObject_HEAD render::IMaterial* material;
};

// The cast is unchecked: pass only the self of a render.material method or an object that
// render_material_Check has accepted. The result is borrowed.
render::IMaterial* MaterialOf(PyObject* self) { return reinterpret_cast<MaterialObject*>(self)->material; }

// Runs the script callback with (data,) when the material's rebuild is done.
class RebuildTechAsyncCallback final : public render::MatICallBack {
public:
    // Takes ownership of the callback. Null is allowed and means that the script asked for no
    // notice.
    explicit RebuildTechAsyncCallback(PyCallback* callback) : callback(callback) {}
    ~RebuildTechAsyncCallback() override { delete callback; }
    void OnRebuildDone() override {
        if (callback != nullptr) {
            callback->Call();
        }
    }

private:
    PyCallback* callback;
};

// Picks the way of creation by the Python type of the source. The result counts as a reference the
// caller owns, since InitMaterial stores it without an AddRef. Failures return null without
// setting a Python error here; InitMaterial turns them into a ValueError.
render::IMaterial* CreateMaterial(PyObject* source) {
    auto* renderer = static_cast<render::IRenderer*>(GetScriptInterface(ScriptInterface::kRenderer));
    if (renderer == nullptr) {
        return nullptr;
    }
    // Only a byte string counts as a path. A unicode object matches none of the tests and ends as
    // null.
    if (PyString_Check(source)) {
        return renderer->LoadMaterial(PyString_AS_STRING(source));
    }
    if (IsSharedObject(source)) {
        common::AsyncData* resource = GetSharedObjectResource(source);
        return resource != nullptr ? renderer->CreateMaterialFromResource(resource) : nullptr;
    }
    if (render_technique_Check(source)) {
        render::ITechnique* technique = GetScriptTechnique(source);
        return technique != nullptr ? renderer->CreateMaterialFromTechnique(technique) : nullptr;
    }
    // A material as the source is cloned, whereas NewScriptMaterial shares the material it is
    // given.
    if (render_material_Check(source)) {
        render::IMaterial* material = MaterialOf(source);
        return material != nullptr ? renderer->CloneMaterial(material) : nullptr;
    }
    return nullptr;
}

// Python code may call __init__ again on a live object. The new material is made before the old
// one is let go, so a failed call leaves the object as it was, and an object may even be its own
// source.
int InitMaterial(PyObject* self, PyObject* args, PyObject*) {
    PyObject* source = nullptr;
    if (!PyArg_ParseTuple(args, "O", &source)) {
        return -1;
    }
    render::IMaterial* made = CreateMaterial(source);
    if (made == nullptr) {
        PyErr_SetString(PyExc_ValueError, "Material create error!");
        return -1;
    }
    SetScriptMaterial(self, made);
    return 0;
}

// Storing null releases the held material, if there is one. The memory goes back through the
// tp_free of the object's actual type, which may be a script subclass.
void DeallocateMaterial(PyObject* self) {
    SetScriptMaterial(self, nullptr);
    Py_TYPE(self)->tp_free(self);
}

// Serves both repr() and str(). An empty object gives an empty string, since PyString_FromString
// must not get null.
PyObject* MaterialName(PyObject* self) {
    render::IMaterial* material = MaterialOf(self);
    return PyString_FromString(material != nullptr ? material->GetName() : "");
}

PyObject* GetTransparentMode(PyObject* self, void*) {
    render::IMaterial* material = MaterialOf(self);
    if (material == nullptr) {
        Py_RETURN_NONE;
    }
    return PyInt_FromLong(material->GetTransparentMode());
}

// Only the low eight bits reach the material, so 257 is set as 1. On an empty object a readable
// value is accepted and dropped.
int SetTransparentMode(PyObject* self, PyObject* value, void*) {
    long mode = 0;
    if (!ReadScriptInt(value, &mode)) {
        return -1;
    }
    if (render::IMaterial* material = MaterialOf(self)) {
        material->SetTransparentMode(static_cast<uint8_t>(mode));
    }
    return 0;
}

// None has two meanings here: the object is empty, or FindAlphaRef found no value in the material.
PyObject* GetAlphaRef(PyObject* self, void*) {
    render::IMaterial* material = MaterialOf(self);
    uint8_t value = 0;
    if (material == nullptr || !material->FindAlphaRef(&value)) {
        Py_RETURN_NONE;
    }
    return PyInt_FromLong(value);
}

int SetAlphaRef(PyObject* self, PyObject* value, void*) {
    long reference = 0;
    if (!ReadScriptInt(value, &reference)) {
        return -1;
    }
    if (render::IMaterial* material = MaterialOf(self)) {
        material->SetAlphaRef(static_cast<uint8_t>(reference));
    }
    return 0;
}

// The material's alpha is a byte and scripts see a fraction: 255 reads as 1.0 and 51 as 0.2. As
// with alpha_ref, None stands for an empty object or a material without the value.
PyObject* GetAlpha(PyObject* self, void*) {
    render::IMaterial* material = MaterialOf(self);
    uint8_t value = 0;
    if (material == nullptr || !material->FindAlpha(&value)) {
        Py_RETURN_NONE;
    }
    return PyFloat_FromDouble(value / 255.0);
}

int SetAlpha(PyObject* self, PyObject* value, void*) {
    // Python passes a null value for "del material.alpha", so this must be tested before the type
    // checks. A bool passes as an int, which makes True an alpha of 1.0.
    if (value == nullptr || !(PyFloat_Check(value) || PyInt_Check(value) || PyLong_Check(value))) {
        PyErr_SetString(PyExc_TypeError, "a float is required!");
        return -1;
    }
    const double alpha = PyFloat_AsDouble(value);
    // -1.0 is also what PyFloat_AsDouble returns on failure, for instance for a long too large for
    // a double. Only a pending error tells the two apart; a real -1.0 goes on to the range test.
    if (alpha == -1.0 && PyErr_Occurred()) {
        return -1;
    }
    // Written so that NaN fails too: it would reach an undefined float-to-byte conversion.
    if (!(alpha >= 0.0 && alpha <= 1.0)) {
        PyErr_SetString(PyExc_TypeError, "alpha should between [0, 1]");
        return -1;
    }
    if (render::IMaterial* material = MaterialOf(self)) {
        // The fraction is cut, not rounded: 0.5 gives 127.5, is stored as 127 and reads back as
        // about 0.498.
        material->SetAlpha(static_cast<uint8_t>(alpha * 255.0));
    }
    return 0;
}

PyGetSetDef g_attributes[] = {
    {const_cast<char*>("transparent_mode"), GetTransparentMode, SetTransparentMode, nullptr, nullptr},
    {const_cast<char*>("alpha_ref"), GetAlphaRef, SetAlphaRef, nullptr, nullptr},
    {const_cast<char*>("alpha"), GetAlpha, SetAlpha, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* SetTexture(PyObject* self, PyObject* args) {
    uint32_t id = 0;
    const char* name = nullptr;
    PyObject* value = nullptr;
    if (!ParseVarValue(args, true, &id, &name, &value)) {
        return nullptr;
    }
    render::ITexture* texture = nullptr;
    const char* path = nullptr;
    if (!ReadScriptTextureOrPath(value, &texture, &path)) {
        return nullptr;
    }
    if (render::IMaterial* material = MaterialOf(self)) {
        // A null path means the value was read as a texture, which is bound directly; otherwise
        // the material gets the file path.
        if (path == nullptr) {
            material->SetTexture(id, texture, name);
        } else {
            material->SetTextureFile(id, path, name);
        }
    }
    Py_RETURN_NONE;
}

// Returns the texture's name, not a texture object; get_var on a texture variable returns the
// object. None when the object is empty or the id has no texture.
PyObject* GetTexture(PyObject* self, PyObject* args) {
    uint32_t id = 0;
    const char* name = nullptr;
    if (!ParseVarName(args, &id, &name)) {
        return nullptr;
    }
    render::IMaterial* material = MaterialOf(self);
    render::ITexture* texture = material != nullptr ? material->GetTexture(id) : nullptr;
    if (texture == nullptr) {
        Py_RETURN_NONE;
    }
    return PyString_FromString(texture->GetName());
}

PyObject* GetTechniqueName(PyObject* self, PyObject*) {
    render::IMaterial* material = MaterialOf(self);
    render::ITechnique* technique = material != nullptr ? material->GetTechnique() : nullptr;
    return PyString_FromString(technique != nullptr ? technique->GetName() : "");
}

// Reports the outcome as a bool instead of raising: False covers both an empty object and a
// technique the material did not accept. Only badly typed arguments raise.
PyObject* SetTechnique(PyObject* self, PyObject* args) {
    int type = 0;
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "is", &type, &name)) {
        return nullptr;
    }
    render::IMaterial* material = MaterialOf(self);
    return PyBool_FromLong(material != nullptr && material->SetTechniqueByName(type, name));
}

PyObject* SetVar(PyObject* self, PyObject* args) {
    uint32_t id = 0;
    const char* name = nullptr;
    PyObject* value = nullptr;
    if (!ParseVarValue(args, false, &id, &name, &value)) {
        return nullptr;
    }
    render::IMaterial* material = MaterialOf(self);
    // False from SetMaterialVar comes with a Python error set, so null must be returned to raise
    // it. With an empty object the value is never looked at, and even an unsupported type gives
    // None.
    if (material != nullptr && !SetMaterialVar(material, id, name, value)) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* GetVar(PyObject* self, PyObject* args) {
    uint32_t id = 0;
    const char* name = nullptr;
    if (!ParseVarName(args, &id, &name)) {
        return nullptr;
    }
    render::IMaterial* material = MaterialOf(self);
    if (material == nullptr) {
        Py_RETURN_NONE;
    }
    // The material's own type for the variable decides which getter runs and which Python type
    // comes back. A type without a case, or a getter that reports failure, leaves the switch and
    // gives None.
    switch (material->GetVarType(id)) {
        case render::IMaterial::kVarBool: {
            bool value = false;
            if (material->GetVarBool(id, &value)) {
                return PyBool_FromLong(value);
            }
            break;
        }
        case render::IMaterial::kVarFloat: {
            float value = 0.0f;
            if (material->GetVarFloat(id, &value)) {
                return PyFloat_FromDouble(value);
            }
            break;
        }
        case render::IMaterial::kVarVector4: {
            float value[4] = {};
            if (material->GetVarVector4(id, value)) {
                return Py_BuildValue("(ffff)", value[0], value[1], value[2], value[3]);
            }
            break;
        }
        case render::IMaterial::kVarTexture:
            return NewScriptTexture(material->GetTexture(id));
        default:
            break;
    }
    Py_RETURN_NONE;
}

// Has three results: None when the object is empty or the material has no macro set, True when the
// value is exactly "TRUE", and False otherwise. A macro defined as "1" or "true", or not defined,
// therefore reads as False.
PyObject* GetMacro(PyObject* self, PyObject* args) {
    const char* key = nullptr;
    if (!PyArg_ParseTuple(args, "s", &key)) {
        return nullptr;
    }
    render::IMaterial* material = MaterialOf(self);
    if (material == nullptr || !material->HasMacroSet()) {
        Py_RETURN_NONE;
    }
    const char* value = material->GetMacro(key);
    return PyBool_FromLong(value != nullptr && std::strcmp(value, "TRUE") == 0);
}

PyObject* SetMacro(PyObject* self, PyObject* args) {
    const char* key = nullptr;
    const char* value = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &key, &value)) {
        return nullptr;
    }
    render::IMaterial* material = MaterialOf(self);
    return PyBool_FromLong(material != nullptr && material->SetMacro(key, value));
}

// Returns True even for an empty object, so the result does not tell whether a macro was removed.
PyObject* DelMacro(PyObject* self, PyObject* args) {
    const char* key = nullptr;
    if (!PyArg_ParseTuple(args, "s", &key)) {
        return nullptr;
    }
    if (render::IMaterial* material = MaterialOf(self)) {
        material->UndoMacro(key);
    }
    Py_RETURN_TRUE;
}

PyObject* RebuildTech(PyObject* self, PyObject*) {
    if (render::IMaterial* material = MaterialOf(self)) {
        material->RebuildTechniques();
    }
    Py_RETURN_NONE;
}

// Takes a callable and one data object, both required; None as the callable rebuilds without
// notice. For an empty object nothing is started and the callable is never run.
PyObject* RebuildTechAsync(PyObject* self, PyObject* args) {
    PyObject* callable = nullptr;
    PyObject* data = nullptr;
    if (!PyArg_ParseTuple(args, "OO", &callable, &data)) {
        return nullptr;
    }
    render::IMaterial* material = MaterialOf(self);
    if (material == nullptr) {
        Py_RETURN_NONE;
    }
    PyCallback* callback = nullptr;
    if (callable != Py_None) {
        // The callback's arguments must be a tuple, so the data is packed into one of length one.
        // PyTuple_Pack takes its own reference to the data and returns a new tuple, and this
        // function drops its reference once the PyCallback is built.
        PyObject* arguments = PyTuple_Pack(1, data);
        if (arguments == nullptr) {
            return nullptr;
        }
        callback = new PyCallback(callable, arguments, nullptr);
        Py_DECREF(arguments);
    }
    // The wrapper is passed even without a script callback. Nothing here touches it after this
    // call, and its destructor deletes the PyCallback.
    material->RebuildTechniquesAsync(new RebuildTechAsyncCallback(callback));
    Py_RETURN_NONE;
}

// Each forced rebuild defines a macro no earlier one used, so the technique changes for sure.
std::atomic<int> g_forcedRebuilds{0};

PyObject* ForceRebuildTech(PyObject* self, PyObject*) {
    if (render::IMaterial* material = MaterialOf(self)) {
        // The fixed text has 24 characters, a 32-bit int needs at most 11 and the terminator one,
        // so 36 of the 48 bytes can be used.
        char macro[48];
        // The counter is shared by all materials and read and raised in one atomic step, so two
        // calls do not get the same number. The first call defines the name ending in 0, the next
        // the one ending in 1. The macro is not removed afterwards.
        std::snprintf(macro, sizeof(macro), "MY_CUSTOM_DEBUG_REBUILD_%d", g_forcedRebuilds++);
        material->SetMacro(macro, "1");
        material->RebuildTechniques();
    }
    Py_RETURN_NONE;
}

// The names are what scripts call, including the spelling "rebuild_tech_asyn"; changing one breaks
// those scripts. The null entry ends the table.
PyMethodDef g_methods[] = {
    {"set_texture", SetTexture, METH_VARARGS, nullptr},
    {"get_texture", GetTexture, METH_VARARGS, nullptr},
    {"get_technique_name", GetTechniqueName, METH_NOARGS, nullptr},
    {"set_technique", SetTechnique, METH_VARARGS, nullptr},
    {"set_var", SetVar, METH_VARARGS, nullptr},
    {"get_var", GetVar, METH_VARARGS, nullptr},
    {"get_macro", GetMacro, METH_VARARGS, nullptr},
    {"set_macro", SetMacro, METH_VARARGS, nullptr},
    {"del_macro", DelMacro, METH_VARARGS, nullptr},
    {"rebuild_tech", RebuildTech, METH_NOARGS, nullptr},
    {"rebuild_tech_asyn", RebuildTechAsync, METH_VARARGS, nullptr},
    {"force_rebuild_tech", ForceRebuildTech, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_materialType;

}  // namespace

// Being a zeroed static, the type has a null tp_name until the first call, which marks it as not
// yet set up. The slots have to be filled before PyType_Ready, which builds the type's dictionary
// from them. Registration comes last and passes the function that creates empty objects.
PyTypeObject* ScriptMaterialType() {
    if (g_materialType.tp_name == nullptr) {
        InitTypeObject(g_materialType, "render.material", sizeof(MaterialObject));
        g_materialType.tp_flags |= Py_TPFLAGS_BASETYPE;
        g_materialType.tp_new = PyType_GenericNew;
        g_materialType.tp_init = InitMaterial;
        g_materialType.tp_dealloc = DeallocateMaterial;
        g_materialType.tp_repr = MaterialName;
        g_materialType.tp_str = MaterialName;
        g_materialType.tp_methods = g_methods;
        g_materialType.tp_getset = g_attributes;
        PyType_Ready(&g_materialType);
        RegisterEngineScriptType(EngineScriptType::kMaterial, ScriptMaterialType, render_material_New);
    }
    return &g_materialType;
}

bool AddMaterialType(PyObject* module) {
    PyTypeObject* type = ScriptMaterialType();
    // PyType_Ready returns at once for a type that is already ready, so this call serves to report
    // a failure that ScriptMaterialType does not pass on.
    if (module == nullptr || PyType_Ready(type) < 0) {
        return false;
    }
    // PyModule_AddObject takes over a reference when it succeeds. Without this one the module
    // would consume a reference the static type still needs.
    Py_INCREF(type);
    return PyModule_AddObject(module, "material", reinterpret_cast<PyObject*>(type)) == 0;
}

bool render_material_Check(PyObject* object) {
    return object != nullptr && PyObject_TypeCheck(object, ScriptMaterialType()) != 0;
}

// Calling PyType_GenericNew directly skips InitMaterial, which would insist on a source.
PyObject* render_material_New() { return PyType_GenericNew(ScriptMaterialType(), nullptr, nullptr); }

PyObject* NewScriptMaterial(render::IMaterial* material) {
    if (material == nullptr) {
        Py_RETURN_NONE;
    }
    PyObject* object = render_material_New();
    if (object != nullptr) {
        // The reference is taken only once the object exists, so a failed allocation leaks
        // nothing. The field is written directly because a new object has no earlier material to
        // release.
        material->AddRef();
        reinterpret_cast<MaterialObject*>(object)->material = material;
    }
    return object;
}

render::IMaterial* GetScriptMaterial(PyObject* object) {
    return render_material_Check(object) ? MaterialOf(object) : nullptr;
}

// The object must be a render.material, as the cast is unchecked. The new pointer is stored before
// the old one is released, so code run by that release finds the object already updated. Setting
// the material it already holds works if the caller brings a reference of its own: the count goes
// from 2 back to 1.
void SetScriptMaterial(PyObject* object, render::IMaterial* material) {
    auto* held = reinterpret_cast<MaterialObject*>(object);
    render::IMaterial* old = held->material;
    held->material = material;
    if (old != nullptr) {
        old->Release();
    }
}

bool SetScriptVar(PyObject* value, IScriptVarSink& sink) {
    // bool must be tested before int: Python's bool derives from int, so True would otherwise
    // reach the sink as the integer 1.
    if (PyBool_Check(value)) {
        sink.SetBool(value == Py_True);
    } else if (PyInt_Check(value)) {
        sink.SetInt(static_cast<int32_t>(PyInt_AS_LONG(value)));
    } else if (PyLong_Check(value)) {
        // The mask keeps the low bits instead of raising an overflow error, so values above the
        // signed range keep their bit pattern: 0xFFFFFFFFL arrives as -1.
        sink.SetInt(static_cast<int32_t>(static_cast<uint32_t>(PyLong_AsUnsignedLongMask(value))));
    } else if (PyFloat_Check(value)) {
        sink.SetFloat(static_cast<float>(PyFloat_AS_DOUBLE(value)));
    } else if (IsFloatTuple(value)) {
        std::vector<float> values;
        // The whole tuple is converted before the sink is called, so a bad item in the middle
        // changes nothing.
        if (!ReadFloatTuple(value, &values)) {
            return false;
        }
        sink.SetFloats(values);
    } else if (render_texture_Check(value)) {
        sink.SetTexture(GetScriptTexture(value));
    } else {
        PyErr_SetString(PyExc_TypeError, "Materail var type unsupported!");
        return false;
    }
    return true;
}

bool SetMaterialVar(render::IMaterial* material, uint32_t id, const char* name, PyObject* value) {
    // Forwards each typed value to the matching setter of one material, adding the id and name. It
    // lives on the stack for a single SetScriptVar call and borrows both the material and the
    // name. The material must not be null, since it is dereferenced to build the sink.
    class MaterialSink final : public IScriptVarSink {
    public:
        MaterialSink(render::IMaterial& material, uint32_t id, const char* name)
            : material(material), id(id), name(name) {}
        void SetBool(bool on) override { material.SetVarBool(id, on, name); }
        void SetInt(int32_t number) override { material.SetVarInt(id, number, name); }
        void SetFloat(float number) override { material.SetVarFloat(id, number, name); }
        void SetFloats(const std::vector<float>& values) override {
            // The size is the number of floats, not of vectors: a tuple of eight floats passes 8.
            material.SetFloatArray(id, values.data(), static_cast<uint32_t>(values.size()), name);
        }
        void SetTexture(render::ITexture* texture) override { material.SetTexture(id, texture, name); }

    private:
        render::IMaterial& material;
        uint32_t id;
        const char* name;
    } sink(*material, id, name);
    return SetScriptVar(value, sink);
}

}  // namespace zubo::python
