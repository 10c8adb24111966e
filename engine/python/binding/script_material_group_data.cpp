/*
 * Lets scripts load, share or clone a group of materials and read or replace its entries through a
 * Python object that owns one engine reference. The constructor, the engine-side maker and the
 * deallocator change the held pointer only through Hold, which keeps the reference count in
 * balance. An object may hold no data, so readers test for null first: count gives 0, the name is
 * an empty string and get gives None. The type object is filled on the first request, and a null
 * tp_name marks it as not yet filled.
 */
#include "engine/python/binding/script_material_group_data.h"

#include <Python.h>

#include "engine/python/binding/script_material.h"
#include "engine/python/engine_script_types.h"
#include "engine/python/script_interfaces.h"
#include "engine/python/shared_object_type.h"
#include "engine/python/type_object_init.h"
#include "engine/render/i_material_group_data.h"
#include "engine/render/interface/i_renderer.h"

namespace zubo::python {
namespace {

struct GroupDataObject {
    PyObject_HEAD render::IMaterialGroupData* data;
};

render::IMaterialGroupData* DataOf(PyObject* self) { return reinterpret_cast<GroupDataObject*>(self)->data; }

// Takes over the caller's reference without adding one. The new pointer is stored before the old
// data is released, so the object never points at data it has given up. Passing null just empties
// the object.
void Hold(PyObject* self, render::IMaterialGroupData* data) {
    render::IMaterialGroupData* old = DataOf(self);
    reinterpret_cast<GroupDataObject*>(self)->data = data;
    if (old != nullptr) {
        old->Release();
    }
}

int InitGroupData(PyObject* self, PyObject* args, PyObject*) {
    PyObject* source = nullptr;
    if (!PyArg_ParseTuple(args, "O", &source)) {
        return -1;
    }
    const bool isPath = PyString_Check(source);
    const bool isShared = IsSharedObject(source);
    if (!isPath && !isShared && !render_material_group_data_Check(source)) {
        PyErr_SetString(PyExc_TypeError, "a path or a material_group_data is required!");
        return -1;
    }
    auto* renderer = static_cast<render::IRenderer*>(GetScriptInterface(ScriptInterface::kRenderer));
    render::IMaterialGroupData* made = nullptr;
    if (renderer != nullptr) {
        if (isPath) {
            made = renderer->LoadMaterialGroupData(PyString_AS_STRING(source));
        } else if (isShared) {
            // A shared object whose resource is missing leaves made null, and so ends in the
            // ValueError below rather than in a call with a null resource.
            common::AsyncData* resource = GetSharedObjectResource(source);
            made = resource != nullptr ? renderer->CreateMaterialGroupDataFromResource(resource) : nullptr;
        } else if (render::IMaterialGroupData* other = DataOf(source)) {
            // An empty source object is not cloned and also ends in the ValueError. For
            // x.__init__(x) the clone is made while the old data is still held, since Hold runs
            // last.
            made = renderer->CloneMaterialGroupData(other);
        }
    }
    // A missing renderer, a failed load and an empty source all meet here. Self has not been
    // touched yet, so a failed second __init__ keeps the data it had.
    if (made == nullptr) {
        PyErr_SetString(PyExc_ValueError, "MaterialGroupData create error!");
        return -1;
    }
    // The reference that came with made passes to self, so there is no AddRef. Data from an
    // earlier __init__ is released here.
    Hold(self, made);
    return 0;
}

void DeallocateGroupData(PyObject* self) {
    // The reference must go before tp_free, which ends the memory that holds the pointer.
    Hold(self, nullptr);
    Py_TYPE(self)->tp_free(self);
}

PyObject* GroupDataName(PyObject* self) {
    render::IMaterialGroupData* data = DataOf(self);
    return PyString_FromString(data != nullptr ? data->GetName() : "");
}

PyObject* GetCount(PyObject* self, void*) {
    render::IMaterialGroupData* data = DataOf(self);
    return PyInt_FromLong(data != nullptr ? static_cast<long>(data->GetMaterialCount()) : 0);
}

// No setter is given, so a script that assigns count gets an AttributeError.
PyGetSetDef g_attributes[] = {
    {const_cast<char*>("count"), GetCount, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* Get(PyObject* self, PyObject* args) {
    PyObject* key = nullptr;
    if (!PyArg_ParseTuple(args, "O", &key)) {
        return nullptr;
    }
    const bool byName = PyString_Check(key);
    if (!byName && !PyInt_Check(key)) {
        PyErr_SetString(PyExc_TypeError, "an int or string is required!");
        return nullptr;
    }
    render::IMaterialGroupData* data = DataOf(self);
    if (data == nullptr) {
        Py_RETURN_NONE;
    }
    const long index = byName ? 0 : PyInt_AS_LONG(key);
    if (!byName && (index < 0 || index > static_cast<long>(UINT32_MAX))) {
        Py_RETURN_NONE;
    }
    return NewScriptMaterial(byName ? data->GetMaterialByName(PyString_AS_STRING(key))
                                    : data->GetMaterial(static_cast<uint32_t>(index)));
}

PyObject* Set(PyObject* self, PyObject* args) {
    int index = 0;
    PyObject* material = nullptr;
    if (!PyArg_ParseTuple(args, "iO", &index, &material)) {
        return nullptr;
    }
    if (!render_material_Check(material)) {
        PyErr_SetString(PyExc_TypeError, "a render.material is required!");
        return nullptr;
    }
    render::IMaterialGroupData* data = DataOf(self);
    // An empty object or a negative index changes nothing and still returns None. An index past
    // the end is passed on to SetMaterial.
    if (data != nullptr && index >= 0) {
        data->SetMaterial(static_cast<uint32_t>(index), GetScriptMaterial(material));
    }
    Py_RETURN_NONE;
}

PyMethodDef g_methods[] = {
    {"get", Get, METH_VARARGS, nullptr},
    {"set", Set, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_groupDataType;

}  // namespace

PyTypeObject* ScriptMaterialGroupDataType() {
    if (g_groupDataType.tp_name == nullptr) {
        InitTypeObject(g_groupDataType, "render.material_group_data", sizeof(GroupDataObject));
        g_groupDataType.tp_flags |= Py_TPFLAGS_BASETYPE;
        g_groupDataType.tp_new = PyType_GenericNew;
        g_groupDataType.tp_init = InitGroupData;
        g_groupDataType.tp_dealloc = DeallocateGroupData;
        g_groupDataType.tp_repr = GroupDataName;
        g_groupDataType.tp_str = GroupDataName;
        g_groupDataType.tp_methods = g_methods;
        g_groupDataType.tp_getset = g_attributes;
        // Comes after the slots are filled, because readying builds the type's dictionary from
        // them and inherits the empty ones from the base.
        PyType_Ready(&g_groupDataType);
        // The table gets this very function. By now tp_name is set, so a call from there returns
        // the type without filling it again.
        RegisterEngineScriptType(EngineScriptType::kMaterialGroupData, ScriptMaterialGroupDataType,
                                 render_material_group_data_New);
    }
    return &g_groupDataType;
}

bool AddMaterialGroupDataType(PyObject* module) {
    PyTypeObject* type = ScriptMaterialGroupDataType();
    // The getter drops the result of its own PyType_Ready. Calling it again returns 0 at once for
    // a ready type and otherwise reports the failure.
    if (module == nullptr || PyType_Ready(type) < 0) {
        return false;
    }
    // PyModule_AddObject takes over a reference, and the static type must keep one of its own.
    Py_INCREF(type);
    return PyModule_AddObject(module, "material_group_data", reinterpret_cast<PyObject*>(type)) == 0;
}

bool render_material_group_data_Check(PyObject* object) {
    return object != nullptr && PyObject_TypeCheck(object, ScriptMaterialGroupDataType()) != 0;
}

PyObject* render_material_group_data_New() {
    // Runs no __init__, so no source is needed. The allocator zeroes the object, which makes data
    // null from the start.
    return PyType_GenericNew(ScriptMaterialGroupDataType(), nullptr, nullptr);
}

PyObject* NewScriptMaterialGroupData(render::IMaterialGroupData* data) {
    if (data == nullptr) {
        Py_RETURN_NONE;
    }
    PyObject* object = render_material_group_data_New();
    if (object != nullptr) {
        // Hold consumes a reference, so one is added for the object and the caller keeps its own.
        data->AddRef();
        Hold(object, data);
    }
    return object;
}

render::IMaterialGroupData* GetScriptMaterialGroupData(PyObject* object) {
    return render_material_group_data_Check(object) ? DataOf(object) : nullptr;
}

}  // namespace zubo::python
