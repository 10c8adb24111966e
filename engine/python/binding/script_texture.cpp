#include "engine/python/binding/script_texture.h"

#include <Python.h>

#include "engine/python/engine_script_types.h"
#include "engine/python/type_object_init.h"
#include "engine/render/i_texture.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

struct TextureObject {
    PyObject_HEAD render::ITexture* texture;
};

void DeallocateTexture(PyObject* self) {
    SetScriptTexture(self, nullptr);
    Py_TYPE(self)->tp_free(self);
}

PyObject* TextureName(PyObject* self) {
    render::ITexture* texture = reinterpret_cast<TextureObject*>(self)->texture;
    if (texture == nullptr) {
        common::LogWarning("Access violation to texture!");
        return PyString_FromString("");
    }
    return PyString_FromString(texture->GetName());
}

PyTypeObject g_textureType;

}  // namespace

PyTypeObject* ScriptTextureType() {
    if (g_textureType.tp_name == nullptr) {
        InitTypeObject(g_textureType, "render.texture", sizeof(TextureObject));
        g_textureType.tp_flags |= Py_TPFLAGS_BASETYPE;
        g_textureType.tp_new = PyType_GenericNew;
        g_textureType.tp_dealloc = DeallocateTexture;
        g_textureType.tp_repr = TextureName;
        g_textureType.tp_str = TextureName;
        PyType_Ready(&g_textureType);
        RegisterEngineScriptType(EngineScriptType::kTexture, ScriptTextureType, render_texture_New);
    }
    return &g_textureType;
}

bool render_texture_Check(PyObject* object) {
    return object != nullptr && PyObject_TypeCheck(object, ScriptTextureType()) != 0;
}

PyObject* render_texture_New() { return PyType_GenericNew(ScriptTextureType(), nullptr, nullptr); }

PyObject* NewScriptTexture(render::ITexture* texture) {
    if (texture == nullptr) {
        Py_RETURN_NONE;
    }
    PyObject* object = render_texture_New();
    if (object != nullptr) {
        texture->AddRef();
        reinterpret_cast<TextureObject*>(object)->texture = texture;
    }
    return object;
}

render::ITexture* GetScriptTexture(PyObject* object) {
    return render_texture_Check(object) ? reinterpret_cast<TextureObject*>(object)->texture : nullptr;
}

void SetScriptTexture(PyObject* object, render::ITexture* texture) {
    auto* held = reinterpret_cast<TextureObject*>(object);
    render::ITexture* old = held->texture;
    held->texture = texture;
    if (old != nullptr) {
        old->Release();
    }
}

bool ReadScriptTextureOrPath(PyObject* value, render::ITexture** texture, const char** path) {
    *texture = nullptr;
    *path = nullptr;
    if (render_texture_Check(value)) {
        *texture = GetScriptTexture(value);
        return true;
    }
    if (value != nullptr && PyString_Check(value)) {
        *path = PyString_AS_STRING(value);
        return true;
    }
    PyErr_SetString(PyExc_TypeError, "a string or render.texture is required!");
    return false;
}

}  // namespace zubo::python
