/*
 * Gives scripts the render.texture_group type, which wraps one engine texture group and hands out
 * its clips as render.texture objects. Construction takes either a path or a shared object, asks
 * the renderer for a group and stores the result; get_clip then looks a clip up by index or name.
 * The wrapper owns one reference on its group, and SetTextureGroup is the one place that replaces
 * or releases it.
 */
#include "engine/python/binding/script_texture_group.h"

#include <Python.h>

#include "engine/python/binding/script_texture.h"
#include "engine/python/engine_script_types.h"
#include "engine/python/script_interfaces.h"
#include "engine/python/shared_object_type.h"
#include "engine/python/type_object_init.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_texture.h"
#include "engine/render/i_texture_group.h"

namespace zubo::python {
namespace {

// The Python object header must come first, since the code casts between PyObject and this struct.
struct TextureGroupObject {
    PyObject_HEAD render::ITextureGroup* group;
};

// The cast is unchecked, so self must already be known to be a texture group;
// GetScriptTextureGroup tests that for objects from outside.
render::ITextureGroup* TextureGroupOf(PyObject* self) { return reinterpret_cast<TextureGroupObject*>(self)->group; }

// Takes over the caller's reference without adding one. The new group is stored before the old one
// is released, so the field does not point at a released group.
void SetTextureGroup(PyObject* self, render::ITextureGroup* group) {
    auto* held = reinterpret_cast<TextureGroupObject*>(self);
    render::ITextureGroup* old = held->group;
    held->group = group;
    if (old != nullptr) {
        old->Release();
    }
}

int InitTextureGroup(PyObject* self, PyObject* args, PyObject*) {
    PyObject* source = nullptr;
    if (!PyArg_ParseTuple(args, "O", &source)) {
        return -1;
    }
    // The type test comes before the renderer is asked for, so a wrong argument gives TypeError,
    // while a failed load or a missing renderer gives ValueError.
    const bool isPath = PyString_Check(source);
    if (!isPath && !IsSharedObject(source)) {
        PyErr_SetString(PyExc_TypeError, "a path or a shared_object is required!");
        return -1;
    }
    auto* renderer = static_cast<render::IRenderer*>(GetScriptInterface(ScriptInterface::kRenderer));
    render::ITextureGroup* made = nullptr;
    if (renderer != nullptr) {
        if (isPath) {
            // Loaded at once.
            made = renderer->LoadTextureGroup(PyString_AS_STRING(source), -1, 0, 0);
        } else if (common::AsyncData* resource = GetSharedObjectResource(source)) {
            made = renderer->CreateTextureGroup(resource);
        }
    }
    // A shared object without a resource also ends here, because made is then still null. An
    // earlier group held by the object stays untouched.
    if (made == nullptr) {
        PyErr_SetString(PyExc_ValueError, "TextureGroup create error!");
        return -1;
    }
    SetTextureGroup(self, made);
    return 0;
}

void DeallocateTextureGroup(PyObject* self) {
    SetTextureGroup(self, nullptr);
    Py_TYPE(self)->tp_free(self);
}

PyObject* TextureGroupText(PyObject*) { return PyString_FromString("texture_group"); }

PyObject* GetTextureGroupClipCount(PyObject* self, void*) {
    render::ITextureGroup* group = TextureGroupOf(self);
    // An object without a group, such as one whose __init__ failed, reports 0 clips instead of
    // raising; get_clip on it raises ValueError.
    return PyInt_FromLong(group != nullptr ? group->GetClipCount() : 0);
}

PyObject* GetTextureGroupClip(PyObject* self, PyObject* args) {
    PyObject* key = nullptr;
    if (!PyArg_ParseTuple(args, "O", &key)) {
        return nullptr;
    }
    // PyInt_Check accepts bools, so True asks for clip 1, but refuses a Python 2 long such as 1L,
    // which gets the TypeError below.
    const bool byIndex = PyInt_Check(key);
    if (!byIndex && !PyString_Check(key)) {
        PyErr_SetString(PyExc_TypeError, "an int or string is required!");
        return nullptr;
    }
    render::ITextureGroup* group = TextureGroupOf(self);
    render::ITexture* clip = nullptr;
    if (group != nullptr) {
        clip = byIndex ? group->GetClip(static_cast<int32_t>(PyInt_AS_LONG(key)))
                       : group->GetClip(PyString_AS_STRING(key));
    }
    if (clip == nullptr) {
        PyErr_SetString(PyExc_ValueError, "TextureClip not found!");
        return nullptr;
    }
    // The new script texture takes its own reference on the clip, so that reference does not
    // depend on this group object staying alive.
    return NewScriptTexture(clip);
}

PyGetSetDef g_textureGroupAttributes[] = {
    {const_cast<char*>("clip_count"), GetTextureGroupClipCount, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyMethodDef g_textureGroupMethods[] = {
    {"get_clip", GetTextureGroupClip, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_textureGroupType;

}  // namespace

PyTypeObject* ScriptTextureGroupType() {
    // The zeroed static type has a null tp_name until it is set up, so the slots are filled and
    // the type is registered on the first call only.
    if (g_textureGroupType.tp_name == nullptr) {
        InitTypeObject(g_textureGroupType, "render.texture_group", sizeof(TextureGroupObject));
        g_textureGroupType.tp_flags |= Py_TPFLAGS_BASETYPE;
        g_textureGroupType.tp_new = PyType_GenericNew;
        g_textureGroupType.tp_init = InitTextureGroup;
        g_textureGroupType.tp_dealloc = DeallocateTextureGroup;
        g_textureGroupType.tp_repr = TextureGroupText;
        g_textureGroupType.tp_str = TextureGroupText;
        g_textureGroupType.tp_methods = g_textureGroupMethods;
        g_textureGroupType.tp_getset = g_textureGroupAttributes;
        PyType_Ready(&g_textureGroupType);
        // Other modules test for texture groups through the engine's table; none makes one there.
        RegisterEngineScriptType(EngineScriptType::kTextureGroup, ScriptTextureGroupType, nullptr);
    }
    return &g_textureGroupType;
}

bool AddTextureGroupType(PyObject* module) {
    PyTypeObject* type = ScriptTextureGroupType();
    if (module == nullptr || PyType_Ready(type) < 0) {
        return false;
    }
    // The module takes over one reference when the add succeeds, and the static type must keep its
    // own.
    Py_INCREF(type);
    return PyModule_AddObject(module, "texture_group", reinterpret_cast<PyObject*>(type)) == 0;
}

bool render_texture_group_Check(PyObject* object) {
    return object != nullptr && PyObject_TypeCheck(object, ScriptTextureGroupType()) != 0;
}

render::ITextureGroup* GetScriptTextureGroup(PyObject* object) {
    // The type check guards the cast in TextureGroupOf. A null result can also mean a real texture
    // group object that holds no group.
    return render_texture_group_Check(object) ? TextureGroupOf(object) : nullptr;
}

}  // namespace zubo::python
