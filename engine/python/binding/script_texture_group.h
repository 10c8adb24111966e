#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::render {
class ITextureGroup;
}

namespace zubo::python {

// The type render.texture_group, readied on the first use and entered in the engine's script-type
// table. Its object holds one reference on its engine texture group.
PyTypeObject* ScriptTextureGroupType();
// Adds render.texture_group to the module as "texture_group"; the render module's creation calls
// it. False when the type cannot be readied. Interpreter lock held.
bool AddTextureGroupType(PyObject* module);

// True for a render.texture_group or an instance of a type derived from it; false for null.
bool render_texture_group_Check(PyObject* object);
// The group the object holds (no new reference); null for any other object.
render::ITextureGroup* GetScriptTextureGroup(PyObject* object);

}  // namespace zubo::python
