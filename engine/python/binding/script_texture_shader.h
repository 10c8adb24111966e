#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::python {

// render.texture_shader: composes a texture from others and from colours in stages, run once at
// once or as a task. The object owns the renderer's texture shader.
PyTypeObject* ScriptTextureShaderType();
// Adds render.texture_shader to the module as "texture_shader" with its operation constants.
// False when the type cannot be readied. Interpreter lock held.
bool AddTextureShaderType(PyObject* module);

}  // namespace zubo::python
