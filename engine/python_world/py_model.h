#pragma once

#include <cstdint>

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;
struct PyMethodDef;
struct PyGetSetDef;

namespace zubo::world {

class ISpaceObject;
class Model;

// world.model, built on world.space_object: the scripts' handle on one model. A handle whose model is
// gone raises on every use. Main thread, under the interpreter lock.
PyTypeObject* ModelScriptType();
// Readies the type and adds it to the module as `model`, with the model constants.
bool AddModelType(PyObject* module);
bool IsModelScript(PyObject* object);
// The model's handle with a new reference; null with the interpreter's error.
PyObject* WrapModel(Model& model);
// The handle of a model found in a scene, None (a new reference) for an object that is no model.
PyObject* WrapFoundModel(ISpaceObject* object);
// The handle's model; null once it is gone.
Model* ModelOfScript(PyObject* wrapper);
// The model a method or property works on; null with "Invalid model which has beed destroy!" raised.
Model* GuardedModel(PyObject* wrapper);

// A sub-mesh argument: an index, or a name the model has; -1 with the error raised otherwise.
int32_t SubMeshArgument(Model& model, PyObject* argument);

// The mesh, bounds and picking family of the type's methods and properties (py_model_meshes.cpp),
// each table ending with an empty entry.
const PyMethodDef* ModelMeshMethods();
const PyGetSetDef* ModelMeshProperties();
// Removing and hiding meshes, hit masks and the socket queries (py_model_parts.cpp).
const PyMethodDef* ModelPartMethods();
// Level of detail (py_model_lod.cpp).
const PyMethodDef* ModelLodMethods();
const PyGetSetDef* ModelLodProperties();
// Objects on sockets, binding and unbinding, reloading the sockets and the stencil state
// (py_model_sockets.cpp).
const PyMethodDef* ModelSocketMethods();
// The effects and sounds registered on animation events, and the triggers' sound pause
// (py_model_anim_events.cpp); a model without skeletal animation raises.
const PyMethodDef* ModelAnimEventMethods();
// The animation files of a skinned model: main files added and removed, action files merged
// (py_model_anim_files.cpp); other models change nothing.
const PyMethodDef* ModelAnimFileMethods();

}  // namespace zubo::world
