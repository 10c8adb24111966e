/*
 * Gives scripts the type render.material_group, a handle on a group of materials that they can
 * receive but not construct. Most changes (technique, textures, variables, macros, transparent
 * mode and alpha) go to the group's controller for script control, while alpha_ref and the
 * rebuilds act on the group itself, and reset can do either. A handle owns one reference to its
 * group, which Hold replaces and releases. A handle without a group is legal and answers with
 * zero, None or False.
 */
#include "engine/python/binding/script_material_group.h"

#include <Python.h>

#include <vector>

#include "engine/python/binding/material_script_args.h"
#include "engine/python/binding/script_material.h"
#include "engine/python/binding/script_texture.h"
#include "engine/python/engine_script_types.h"
#include "engine/python/type_object_init.h"
#include "engine/render/i_material_group.h"
#include "engine/render/i_shader_param.h"
#include "engine/utils/hashing.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

// Every change scripts make goes through their own source of control.
constexpr uint32_t kScriptControl = 1;
// Scripts reach this second source of control only through reset, when its first argument is
// nonzero.
constexpr uint32_t kOtherControl = 2;

// Instance layout: the Python header, then one owned reference, null until Hold stores a group.
struct GroupObject {
    PyObject_HEAD render::IMaterialGroup* group;
};

render::IMaterialGroup* GroupOf(PyObject* self) { return reinterpret_cast<GroupObject*>(self)->group; }

// The controller is borrowed from the group and is not released by callers. An empty handle gives
// null, so the callers' single null test covers that case too.
render::IMaterialController* ScriptControl(PyObject* self) {
    render::IMaterialGroup* group = GroupOf(self);
    return group != nullptr ? group->GetController(kScriptControl) : nullptr;
}

// Takes over the caller's reference to the group. The new pointer is stored before the old group
// is released, so code run by that release does not find the old one in the handle.
void Hold(PyObject* self, render::IMaterialGroup* group) {
    render::IMaterialGroup* old = GroupOf(self);
    reinterpret_cast<GroupObject*>(self)->group = group;
    if (old != nullptr) {
        old->Release();
    }
}

// As tp_init it makes every construction from a script raise TypeError. Handles made in C++ come
// from PyType_GenericNew, which does not run tp_init.
int RefuseInstancing(PyObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError, "material_group can not be instanced alone!");
    return -1;
}

// Also runs for the object left by a refused construction; its group is null, so Hold releases
// nothing.
void DeallocateGroup(PyObject* self) {
    Hold(self, nullptr);
    Py_TYPE(self)->tp_free(self);
}

PyObject* GroupText(PyObject*) { return PyString_FromString("material_group"); }

PyObject* GetCount(PyObject* self, void*) {
    render::IMaterialGroup* group = GroupOf(self);
    return PyInt_FromLong(group != nullptr ? static_cast<long>(group->GetMaterialCount()) : 0);
}

// Goes to the group itself, not to the script controller. Only the low eight bits are kept, so 256
// is set as 0.
int SetAlphaRef(PyObject* self, PyObject* value, void*) {
    long reference = 0;
    if (!ReadScriptInt(value, &reference)) {
        return -1;
    }
    if (render::IMaterialGroup* group = GroupOf(self)) {
        group->SetAlphaRef(static_cast<uint8_t>(reference));
    }
    return 0;
}

// An empty handle reads as 0, where an empty render.material gives None.
PyObject* GetTransparentMode(PyObject* self, void*) {
    render::IMaterialController* control = ScriptControl(self);
    return PyInt_FromLong(control != nullptr ? control->GetTransparentMode() : 0);
}

int SetTransparentMode(PyObject* self, PyObject* value, void*) {
    long mode = 0;
    if (!ReadScriptInt(value, &mode)) {
        return -1;
    }
    if (render::IMaterialController* control = ScriptControl(self)) {
        control->SetTransparentMode(static_cast<uint8_t>(mode));
    }
    return 0;
}

// Scripts see a group's alpha as an integer, unlike the fraction of render.material. The
// controller's fraction is scaled and cut: 0.5 gives 127.5 and reads as 127.
PyObject* GetAlpha(PyObject* self, void*) {
    render::IMaterialController* control = ScriptControl(self);
    return PyInt_FromLong(control != nullptr ? static_cast<long>(control->GetAlpha() * 255.0f) : 0);
}

int SetAlpha(PyObject* self, PyObject* value, void*) {
    long alpha = 0;
    if (!ReadScriptInt(value, &alpha)) {
        return -1;
    }
    if (render::IMaterialController* control = ScriptControl(self)) {
        // The inverse of the getter's scaling: 255 becomes 1.0 and 51 becomes 0.2. No range is
        // applied here, so 510 is passed on as 2.0.
        control->SetAlpha(static_cast<float>(alpha) / 255.0f);
    }
    return 0;
}

// A null setter makes count read-only, and a null getter makes alpha_ref write-only; Python raises
// AttributeError for the side that is not there.
PyGetSetDef g_attributes[] = {
    {const_cast<char*>("count"), GetCount, nullptr, nullptr, nullptr},
    {const_cast<char*>("alpha_ref"), nullptr, SetAlphaRef, nullptr, nullptr},
    {const_cast<char*>("transparent_mode"), GetTransparentMode, SetTransparentMode, nullptr, nullptr},
    {const_cast<char*>("alpha"), GetAlpha, SetAlpha, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* GetAt(PyObject* self, PyObject* args) {
    int index = 0;
    if (!PyArg_ParseTuple(args, "i", &index)) {
        return nullptr;
    }
    render::IMaterialGroup* group = GroupOf(self);
    // Negative indexes are turned away before the cast, which would make 4294967295 of -1.
    // Python's counting from the end is therefore not supported.
    if (group == nullptr || index < 0) {
        Py_RETURN_NONE;
    }
    // The new object holds its own reference, so the material stays valid in the script after the
    // group handle is gone. A null material becomes None.
    return NewScriptMaterial(group->GetMaterial(static_cast<uint32_t>(index)));
}

PyObject* SetTechnique(PyObject* self, PyObject* args) {
    int type = 0;
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "is", &type, &name)) {
        return nullptr;
    }
    render::IMaterialController* control = ScriptControl(self);
    return PyBool_FromLong(control != nullptr && control->SetTechniqueByName(type, name));
}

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
    if (render::IMaterialController* control = ScriptControl(self)) {
        // A null path means the value was read as a texture; otherwise the controller gets the
        // file path.
        if (path == nullptr) {
            control->SetTexture(id, texture, name);
        } else {
            control->SetTextureFile(id, path, name);
        }
    }
    Py_RETURN_NONE;
}

// Accepts (id, name, target) or (name, target), each with an optional clear flag that is on by
// default. In the short form the id is the hash of the name.
PyObject* SetRenderTargetTexture(PyObject* self, PyObject* args) {
    unsigned int id = 0;
    const char* name = nullptr;
    const char* target = nullptr;
    int clearType = 1;
    if (!PyArg_ParseTuple(args, "Iss|i", &id, &name, &target, &clearType)) {
        // The failed first attempt leaves an error pending. It has to go before the second
        // attempt, or a call in the short form would return a result with an error still set. If
        // both attempts fail, the script sees the error of the short form.
        PyErr_Clear();
        if (!PyArg_ParseTuple(args, "ss|i", &name, &target, &clearType)) {
            return nullptr;
        }
        id = common::HashString(name);
    }
    if (render::IMaterialController* control = ScriptControl(self)) {
        control->SetRenderTargetTexture(id, name, target, clearType != 0);
    }
    Py_RETURN_NONE;
}

// The setters answer whether the group has a variable of the name with the kind given.
PyObject* SetVar(PyObject* self, PyObject* args) {
    uint32_t id = 0;
    const char* name = nullptr;
    PyObject* value = nullptr;
    if (!ParseVarValue(args, false, &id, &name, &value)) {
        return nullptr;
    }
    render::IMaterialController* control = ScriptControl(self);
    // An empty handle returns None before the value's type is examined, so even an unsupported
    // value raises nothing.
    if (control == nullptr) {
        Py_RETURN_NONE;
    }
    // Holds the message of whichever branch failed, so that the TypeError is raised in one place
    // below.
    const char* refused = nullptr;
    // The order matters: bool derives from int in Python, so after the int test a bool would never
    // get here.
    if (PyBool_Check(value)) {
        if (!control->SetBool(id, value == Py_True, name)) {
            refused = "SetMaterialCtrlVar error, input type(bool) mismatched,or name(var_value) not right!";
        }
    } else if (PyInt_Check(value)) {
        if (!control->SetInt(id, static_cast<int32_t>(PyInt_AS_LONG(value)), name)) {
            refused = "SetMaterialCtrlVar error, input  type(int) mismatched,or name(var_value) not right!";
        }
    } else if (PyLong_Check(value)) {
        // Takes the low 32 bits without an overflow error and hands them on as signed, so
        // 0xFFFFFFFFL is set as -1.
        const auto number = static_cast<uint32_t>(PyLong_AsUnsignedLongMask(value));
        if (!control->SetInt(id, static_cast<int32_t>(number), name)) {
            refused = "SetMaterialCtrlVar error, input  type(long) mismatched,or name(var_value) not right!";
        }
    } else if (PyFloat_Check(value)) {
        if (!control->SetFloat(id, static_cast<float>(PyFloat_AS_DOUBLE(value)), name)) {
            refused = "SetMaterialCtrlVar error, input  type(float) mismatched,or name(var_value) not right!";
        }
    } else if (IsFloatTuple(value)) {
        std::vector<float> values;
        if (!ReadFloatTuple(value, &values)) {
            return nullptr;
        }
        // No answer is read for a float array, so a name or type the group does not have raises
        // nothing here, unlike in the branches above.
        control->SetFloatArray(id, values.data(), static_cast<uint32_t>(values.size()), name);
    } else {
        // Textures land here too: SetScriptVar accepts them for a single material, but for a group
        // they go through set_texture.
        refused = "Materail var type unsupported!";
    }
    if (refused != nullptr) {
        PyErr_SetString(PyExc_TypeError, refused);
        return nullptr;
    }
    Py_RETURN_NONE;
}

// The parameter kinds that GetVar can turn into Python values. The numbers are compared with what
// GetValueType returns, so they must stay equal to it.
enum ParamType : uint32_t { kParamBool = 1, kParamFloat = 5, kParamTexture = 9 };

PyObject* GetVar(PyObject* self, PyObject* args) {
    uint32_t id = 0;
    const char* name = nullptr;
    if (!ParseVarName(args, &id, &name)) {
        return nullptr;
    }
    render::IMaterialController* control = ScriptControl(self);
    render::IShaderParam* param = control != nullptr ? control->GetParam(id) : nullptr;
    // Covers both an empty handle and an id for which the controller has no parameter.
    if (param == nullptr) {
        Py_RETURN_NONE;
    }
    switch (param->GetValueType()) {
        case kParamBool:
            return PyBool_FromLong(param->GetBool());
        case kParamFloat:
            return PyFloat_FromDouble(param->GetFloat());
        case kParamTexture:
            return NewScriptTexture(param->GetTexture());
        default:
            // A parameter of another kind is logged and reads as None, so a script cannot tell it
            // from one that does not exist.
            common::LogError("not support the param type, contact the developer");
            Py_RETURN_NONE;
    }
}

PyObject* Reset(PyObject* self, PyObject* args) {
    // The "b" format writes exactly one unsigned char, so these variables must keep that type.
    // Both are optional and default to 0.
    unsigned char all = 0;
    unsigned char resetMaterials = 0;
    if (!PyArg_ParseTuple(args, "|bb", &all, &resetMaterials)) {
        return nullptr;
    }
    render::IMaterialGroup* group = GroupOf(self);
    if (group == nullptr) {
        Py_RETURN_NONE;
    }
    // The second argument takes precedence: reset(1, 1) does the same as reset(0, 1), and the
    // controllers are not reset from here. Without it, reset() resets the script controller and
    // reset(1) the other one as well.
    if (resetMaterials != 0) {
        group->ResetToData();
        Py_RETURN_NONE;
    }
    group->GetController(kScriptControl)->Reset(false);
    if (all != 0) {
        group->GetController(kOtherControl)->Reset(false);
    }
    Py_RETURN_NONE;
}

// Does nothing and returns None, but the name has to stay in the method table for scripts that
// call it.
PyObject* EnableCopy(PyObject*, PyObject*) { Py_RETURN_NONE; }

PyObject* HasMacro(PyObject* self, PyObject* args) {
    const char* key = nullptr;
    if (!PyArg_ParseTuple(args, "s", &key)) {
        return nullptr;
    }
    render::IMaterialController* control = ScriptControl(self);
    return PyBool_FromLong(control != nullptr && control->HasMacro(key));
}

// Returns the macro's text, where get_macro of render.material answers with a bool. None means an
// empty handle or a macro without a value.
PyObject* GetMacro(PyObject* self, PyObject* args) {
    const char* key = nullptr;
    if (!PyArg_ParseTuple(args, "s", &key)) {
        return nullptr;
    }
    render::IMaterialController* control = ScriptControl(self);
    const char* value = control != nullptr ? control->GetMacro(key) : nullptr;
    if (value == nullptr) {
        Py_RETURN_NONE;
    }
    return PyString_FromString(value);
}

// Returns None in every successful parse, so a script does not learn whether the macro was taken;
// set_macro of render.material does tell.
PyObject* SetMacro(PyObject* self, PyObject* args) {
    const char* key = nullptr;
    const char* value = nullptr;
    if (!PyArg_ParseTuple(args, "ss", &key, &value)) {
        return nullptr;
    }
    if (render::IMaterialController* control = ScriptControl(self)) {
        control->SetMacro(key, value);
    }
    Py_RETURN_NONE;
}

PyObject* RebuildTech(PyObject* self, PyObject*) {
    if (render::IMaterialGroup* group = GroupOf(self)) {
        group->RebuildTechniques();
    }
    Py_RETURN_NONE;
}

// Leaves the forcing to the group, where render.material defines a fresh macro of its own before
// rebuilding.
PyObject* ForceRebuildTech(PyObject* self, PyObject*) {
    if (render::IMaterialGroup* group = GroupOf(self)) {
        group->ForceRebuildTechniques();
    }
    Py_RETURN_NONE;
}

PyMethodDef g_methods[] = {
    {"get_at", GetAt, METH_VARARGS, nullptr},
    {"set_technique", SetTechnique, METH_VARARGS, nullptr},
    {"set_texture", SetTexture, METH_VARARGS, nullptr},
    {"set_rendertarget_texture", SetRenderTargetTexture, METH_VARARGS, nullptr},
    {"set_var", SetVar, METH_VARARGS, nullptr},
    {"get_var", GetVar, METH_VARARGS, nullptr},
    {"reset", Reset, METH_VARARGS, nullptr},
    {"enable_copy", EnableCopy, METH_NOARGS, nullptr},
    {"has_macro", HasMacro, METH_VARARGS, nullptr},
    {"get_macro", GetMacro, METH_VARARGS, nullptr},
    {"set_macro", SetMacro, METH_VARARGS, nullptr},
    {"rebuild_tech", RebuildTech, METH_NOARGS, nullptr},
    {"force_rebuild_tech", ForceRebuildTech, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_groupType;

}  // namespace

// Sets the type up on the first call, recognised by the null tp_name of the zeroed static. The
// slots must be complete before PyType_Ready reads them. Registration passes
// render_material_group_New, which makes handles without a group.
PyTypeObject* ScriptMaterialGroupType() {
    if (g_groupType.tp_name == nullptr) {
        InitTypeObject(g_groupType, "render.material_group", sizeof(GroupObject));
        g_groupType.tp_flags |= Py_TPFLAGS_BASETYPE;
        g_groupType.tp_new = PyType_GenericNew;
        g_groupType.tp_init = RefuseInstancing;
        g_groupType.tp_dealloc = DeallocateGroup;
        g_groupType.tp_repr = GroupText;
        g_groupType.tp_str = GroupText;
        g_groupType.tp_methods = g_methods;
        g_groupType.tp_getset = g_attributes;
        PyType_Ready(&g_groupType);
        RegisterEngineScriptType(EngineScriptType::kMaterialGroup, ScriptMaterialGroupType, render_material_group_New);
    }
    return &g_groupType;
}

bool AddMaterialGroupType(PyObject* module) {
    PyTypeObject* type = ScriptMaterialGroupType();
    // Readying again costs nothing for a ready type and brings out a failure that the accessor
    // does not report.
    if (module == nullptr || PyType_Ready(type) < 0) {
        return false;
    }
    // The module takes over one reference on success, so the static type needs an extra one to
    // give away.
    Py_INCREF(type);
    return PyModule_AddObject(module, "material_group", reinterpret_cast<PyObject*>(type)) == 0;
}

bool render_material_group_Check(PyObject* object) {
    return object != nullptr && PyObject_TypeCheck(object, ScriptMaterialGroupType()) != 0;
}

PyObject* render_material_group_New() { return PyType_GenericNew(ScriptMaterialGroupType(), nullptr, nullptr); }

PyObject* NewScriptMaterialGroup(render::IMaterialGroup* group) {
    if (group == nullptr) {
        Py_RETURN_NONE;
    }
    PyObject* object = render_material_group_New();
    if (object != nullptr) {
        // Hold takes over a reference without adding one, so the handle's own must be taken first.
        // This happens only after the allocation succeeded, which keeps the count right on
        // failure.
        group->AddRef();
        Hold(object, group);
    }
    return object;
}

// The group is borrowed: a caller that keeps it beyond the handle's life needs its own reference.
// Null stands for a foreign object as well as an empty handle.
render::IMaterialGroup* GetScriptMaterialGroup(PyObject* object) {
    return render_material_group_Check(object) ? GroupOf(object) : nullptr;
}

}  // namespace zubo::python
