#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/world/python/py_space_object.h"

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;
struct PyMethodDef;
struct PyGetSetDef;

namespace zubo::world {

class ISpaceObject;
class Model;

// The wrapper of world.model: the space object's head, the model, its four animation controllers
// (world.anim_ctrl for the kinds 1 to 4, made when the wrapper is bound) and its links in the list of
// live model wrappers (newest first). The model's hook clears the model here and in each controller.
struct PyModel {
    PySpaceObject base;
    Model* model;
    PyObject* controllers[4];
    // The next older and the next newer wrapper of the list.
    PyModel* next;
    PyModel* previous;
    bool linked;
};

// world.model, built on world.visibleobject: the scripts' handle on one model. A handle whose model is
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
// The live model wrappers, newest first, as a new tuple; and how many there are.
PyObject* LiveModelTuple();
size_t LiveModelCount();

// Where the binding layer's rows of world.model find their model.
struct ModelOwner {
    using Native = Model;
    static constexpr bool kFindFirst = true;
    static Model* Find(PyObject* self) { return GuardedModel(self); }
};

// A sub-mesh argument: an index, or a name the model has; -1 with the error raised otherwise.
int32_t SubMeshArgument(Model& model, PyObject* argument);
// A mesh to add: a path or a shared object holding mesh data. Adding re-cuts the bones when the model
// cuts them automatically.
inline constexpr const char* kMeshSourceRequired = "a path or a mesh_data is required!";
bool IsMeshSource(PyObject* source);
bool AddMeshSource(Model& model, PyObject* source);

// The type's rows by family, each table ending with an empty entry. The mesh, bounds and picking rows
// (py_model_meshes.cpp).
const PyMethodDef* ModelMeshMethods();
const PyGetSetDef* ModelMeshProperties();
// Changing a mesh, segment resources, triangles, the own bounding box and the normal update
// (py_model_geometry.cpp).
const PyMethodDef* ModelGeometryMethods();
// The round shadow, alpha, stencil, fog, mirror, light channels, instancing, extra techniques and the
// GPU skin cache (py_model_rendering.cpp).
const PyMethodDef* ModelRenderingMethods();
const PyGetSetDef* ModelRenderingProperties();
// The materials and the meshes' material group data (py_model_materials.cpp).
const PyMethodDef* ModelMaterialMethods();
const PyGetSetDef* ModelMaterialProperties();
// Removing and hiding meshes and hit masks (py_model_parts.cpp).
const PyMethodDef* ModelPartMethods();
// Level of detail and its script callback (py_model_lod.cpp).
const PyMethodDef* ModelLodMethods();
const PyGetSetDef* ModelLodProperties();
// The effects and sounds scripts tie to animation keys, the ignored trigger kinds and the attached
// sounds' pause (py_model_anim_events.cpp); most rows raise for a model without skeletal animation.
const PyMethodDef* ModelAnimEventMethods();
// The model's sounds, sound object ids and volume, and its attached effects' settings (py_model_sounds.cpp).
const PyMethodDef* ModelSoundMethods();
const PyGetSetDef* ModelSoundProperties();
// One model's socket following another's (py_model_tracking.cpp).
const PyMethodDef* ModelTrackingMethods();
// The variables of the model's extra techniques (py_model_ext_technique.cpp).
const PyMethodDef* ModelExtTechniqueMethods();
// The animation files of a skinned model: main files added and removed, action files merged
// (py_model_anim_files.cpp); other models change nothing.
const PyMethodDef* ModelAnimFileMethods();
// Bones, their cutting, locks and bounds (py_model_bones.cpp).
const PyMethodDef* ModelBoneMethods();
const PyGetSetDef* ModelBoneProperties();
// Sockets, the objects on them and binding to sockets and bones (py_model_sockets.cpp).
const PyMethodDef* ModelSocketMethods();
// Playing and asking about animations (py_model_animation.cpp).
const PyMethodDef* ModelAnimationMethods();
const PyGetSetDef* ModelAnimationProperties();
// Animation event callbacks and the animations' events (py_model_event_callbacks.cpp).
const PyMethodDef* ModelEventCallbackMethods();
// Inverse kinematics, twist, look-at and face morph (py_model_ik.cpp).
const PyMethodDef* ModelIKMethods();
// The model's animation controllers (py_anim_ctrl.cpp).
const PyMethodDef* ModelAnimCtrlMethods();
// Collision and physics switches, bound collision objects, the ragdoll and physical bones
// (py_model_physics.cpp).
const PyMethodDef* ModelPhysicsMethods();
const PyGetSetDef* ModelPhysicsProperties();
// Switches, occlusion and the flag word (py_model_switches.cpp).
const PyMethodDef* ModelSwitchMethods();
const PyGetSetDef* ModelSwitchProperties();

}  // namespace zubo::world
