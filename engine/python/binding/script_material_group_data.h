#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::render {
class IMaterialGroupData;
}

namespace zubo::python {

// The type render.material_group_data, readied on the first use and entered in the engine's
// script-type table.
PyTypeObject* ScriptMaterialGroupDataType();
// Adds it to the module as "material_group_data"; false when the type cannot be readied.
bool AddMaterialGroupDataType(PyObject* module);

// True for a render.material_group_data or an instance of a type derived from it; false for null.
bool render_material_group_data_Check(PyObject* object);
// A new object without data; the caller sets it and passes its own reference.
PyObject* render_material_group_data_New();

// A new object holding a new reference to the data; None for null.
PyObject* NewScriptMaterialGroupData(render::IMaterialGroupData* data);
// The data the object holds (no new reference); null for an empty object or any other object.
render::IMaterialGroupData* GetScriptMaterialGroupData(PyObject* object);

}  // namespace zubo::python
