#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::render {
class IMaterialGroup;
}

namespace zubo::python {

// The type render.material_group, readied on the first use and entered in the engine's script-type
// table. Scripts cannot make one; engine functions hand groups out.
PyTypeObject* ScriptMaterialGroupType();
// Adds it to the module as "material_group"; false when the type cannot be readied.
bool AddMaterialGroupType(PyObject* module);

// True for a render.material_group or an instance of a type derived from it; false for null.
bool render_material_group_Check(PyObject* object);
// A new object without group; the caller sets one and passes its own reference.
PyObject* render_material_group_New();

// A new object holding a new reference to the group; None for null.
PyObject* NewScriptMaterialGroup(render::IMaterialGroup* group);
// The group the object holds (no new reference); null for an empty object or any other object.
render::IMaterialGroup* GetScriptMaterialGroup(PyObject* object);

}  // namespace zubo::python
