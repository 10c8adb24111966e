#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::render {
class ITexture;
}

namespace zubo::python {

// The object of render.texture: one reference on its engine texture, null when creation failed.
// Readies the type on the first use and enters it in the engine's script-type table.
PyTypeObject* ScriptTextureType();
// Adds render.texture to the module as "texture" with the texture-type, pixel-format and filter
// constants, then makes the dyntex module; the render module's creation calls it. False when the
// type cannot be readied. Interpreter lock held.
bool AddTextureType(PyObject* module);

// True for a render.texture or an instance of a type derived from it; false for null.
bool render_texture_Check(PyObject* object);
// A new render.texture without texture; the caller sets one and passes its own reference.
PyObject* render_texture_New();

// A new render.texture holding a new reference to the texture; None for a null texture.
PyObject* NewScriptTexture(render::ITexture* texture);
// The texture the object holds (no new reference); null for an empty object or any other object.
render::ITexture* GetScriptTexture(PyObject* object);
// Gives the object the texture with the caller's reference, releasing the one it held.
void SetScriptTexture(PyObject* object, render::ITexture* texture);

// A texture variable's value from script: a render.texture (its texture, maybe null, with a null
// path) or a file path. Anything else: TypeError "a string or render.texture is required!" and false.
bool ReadScriptTextureOrPath(PyObject* value, render::ITexture** texture, const char** path);

}  // namespace zubo::python
