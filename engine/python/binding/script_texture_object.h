#pragma once

#include <Python.h>

#include <cstdint>

namespace zubo::render {
class ITexture;
}

namespace zubo::python {

// Mip level 0 locked for a script: the array get_data handed out holds a copy of the pixels,
// written back by flush_data.
struct ScriptTextureLock {
    // The handed-out array (one reference), null while the texture is not locked.
    PyObject* array;
    uint8_t* pixels;
    uint32_t pitch;
    uint32_t height;
    bool readOnly;
};

// render.texture's object: the texture pointer directly after the header, as plug-ins expect.
struct ScriptTextureObject {
    PyObject_HEAD render::ITexture* texture;
    ScriptTextureLock lock;
};

inline ScriptTextureObject* AsScriptTexture(PyObject* self) { return reinterpret_cast<ScriptTextureObject*>(self); }

// The object's texture; null with AttributeError "Access violation to texture!" when it holds none.
render::ITexture* RequireTexture(PyObject* self);

// Unlocks a texture the object has locked and drops the array; the array keeps its copy.
void EndScriptTextureLock(PyObject* self);

extern PyGetSetDef g_scriptTextureAttributes[];
extern PyMethodDef g_scriptTextureMethods[];

}  // namespace zubo::python
