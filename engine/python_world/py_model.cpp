/*
 * Exposes models to scripts as world.model. InitModel turns a mesh path or another model into mesh
 * data, has the factory build a model, gives it a space node, adds it to a scene if one was passed
 * and binds it to the wrapper. Later calls go from the wrapper to the model through GuardedModel,
 * which raises an error once the model is gone. The method and property tables join this code's
 * entries with those of the mesh, part, socket, level of detail and animation code. AddModelType
 * builds the type from them and registers a callback that wraps models the engine made.
 */
#include "engine/python_world/py_model.h"

#include <Python.h>

#include <vector>

#include "engine/world/space/i_space_node.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/python_world/py_scene.h"
#include "engine/python_world/py_space_object.h"
#include "engine/python_world/py_visible_object.h"
#include "engine/python_world/space_object_kinds.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

PyTypeObject g_modelType;
// False until registration succeeds; the type object must not be handed out or compared against
// before that.
bool g_modelMade = false;

constexpr const char* kModelDestroyed = "Invalid model which has beed destroy!";

// The mesh data a model is built from, with `owned` set when the caller must drop its reference; null
// with the error raised for a source of another kind.
MeshData* SourceData(PyObject* source, bool& owned) {
    owned = false;
    if (PyString_Check(source)) {
        // A load hands its reference to the caller. A null result raises nothing here; InitModel
        // adds the error.
        owned = true;
        return ModelFactory::LoadMeshData(PyString_AsString(source));
    }
    if (IsModelScript(source)) {
        // The data still belongs to the source model, so owned stays false and the caller must not
        // release it. A wrapper whose model is gone falls through to the TypeError below.
        if (Model* model = ModelOfScript(source))
            return model->GetResObject(0);
    }
    PyErr_SetString(PyExc_TypeError, "a path, resource object or a model is required!");
    return nullptr;
}

// Arguments, wrapper and scene are all checked before mesh data is loaded, so a bad call costs no
// load and has nothing to undo. Binding is the last step: a failure on the way leaves the wrapper
// unbound.
int InitModel(PyObject* self, PyObject* args, PyObject* keywords) {
    static char* names[] = {const_cast<char*>("model_source"), const_cast<char*>("scene"),
                            const_cast<char*>("load_gis"), nullptr};
    PyObject* source = nullptr;
    PyObject* sceneObject = nullptr;
    // GIS loading is on unless the script passes 0 or False.
    unsigned char loadGis = 1;
    if (!PyArg_ParseTupleAndKeywords(args, keywords, "OO|b", names, &source, &sceneObject, &loadGis))
        return -1;
    // Calling __init__ a second time must not swap the model under an existing wrapper.
    if (SpaceObjectOf(self) != nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the model is bound already!");
        return -1;
    }
    Scene* scene = nullptr;
    // None means no scene. Anything else has to be a wrapper with a live scene; a wrong type and a
    // destroyed scene give the same error.
    if (sceneObject != Py_None) {
        scene = IsSceneScript(sceneObject) ? SceneOfScript(sceneObject) : nullptr;
        if (scene == nullptr) {
            PyErr_SetString(PyExc_TypeError, "Invalid scene!");
            return -1;
        }
    }
    bool owned = false;
    MeshData* data = SourceData(source, owned);
    if (data == nullptr) {
        // SourceData raises only for an unusable source. A failed load, or a model without a first
        // resource object, comes back as plain null and gets its error here, while an error
        // already raised is kept.
        if (!PyErr_Occurred())
            PyErr_SetString(PyExc_RuntimeError, "Invalid model resource object!");
        return -1;
    }
    Model* model = ModelFactory::Instance().CreateModel(data, true, loadGis != 0, 0);
    // The reference from a path load is dropped whether or not the model was created, so it does
    // not leak on the failure path below. Data borrowed from another model is left alone.
    if (owned)
        data->Release();
    if (model == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "failed to create model!");
        return -1;
    }
    // The factory may return a model without a node. One is created and attached before the model
    // joins the scene, since the navigation methods refuse a model that has none.
    if (model->GetSpaceNode() == nullptr) {
        SpaceNode* node = SpaceNode::Create(nullptr);
        // A node that could not take the model is of no use and is released. Construction goes on,
        // and the model is then left without a node.
        if (node != nullptr && !node->AttachObject(model))
            node->Release();
    }
    if (scene != nullptr)
        scene->AddObject(model);
    // Marks the origin for the script_created property, which scripts may change later.
    model->SetScriptCreated(true);
    BindSpaceObject(self, *model);
    return 0;
}

// Shows the model's name, so unlike the light's version it needs a live model: repr of a dead
// wrapper raises a RuntimeError.
PyObject* RepresentModel(PyObject* self) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyString_FromString(model->GetName().c_str()) : nullptr;
}

PyObject* UpdateModel(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return nullptr;
    model->Update();
    Py_RETURN_NONE;
}

PyObject* SetRotateSpeed(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    float speed = 0.0f;
    // The order matters: a missing model ends the test before the parse, so its error is not
    // replaced by one about the arguments.
    if (model == nullptr || !PyArg_ParseTuple(args, "f", &speed))
        return nullptr;
    model->SetRotateSpeed(speed);
    Py_RETURN_NONE;
}

PyObject* SetFinalRotate(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return nullptr;
    model->ApplyFinalRotate();
    Py_RETURN_NONE;
}

// This type is never stored on the model; it stands for a cleared navigation flag on the node.
constexpr long kDetourNone = 2;

// The node of a model a navigation method works on; null with the error raised.
ISpaceNode* DetourNode(Model& model) {
    ISpaceNode* node = model.GetSpaceNode();
    if (node == nullptr)
        PyErr_SetString(PyExc_RuntimeError, "model is not in scene!");
    return node;
}

// Whether the model takes part in navigation is a flag on its node, while type and area live on
// the model. With the flag off the pair is (2, 0), whatever type and area the model still holds.
PyObject* GetDetourAttr(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    // A null node here has its exception raised already, either by GuardedModel or by DetourNode.
    ISpaceNode* node = model != nullptr ? DetourNode(*model) : nullptr;
    if (node == nullptr)
        return nullptr;
    if ((node->GetSceneFlag() & Model::kNavigationSceneFlag) == 0)
        return Py_BuildValue("(ii)", static_cast<int>(kDetourNone), 0);
    return Py_BuildValue("(II)", model->GetDetourType(), model->GetDetourArea());
}

// Type 0 or 1 turns the navigation flag on and stores type and area; type 2 only turns the flag
// off. For example (1, 5) stores type 1 and area 5, and a later (2, 9) ignores the 9 and makes
// get_detour_attr answer (2, 0).
PyObject* SetDetourAttr(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    int type = 0;
    int area = 0;
    if (model == nullptr || !PyArg_ParseTuple(args, "ii", &type, &area))
        return nullptr;
    ISpaceNode* node = DetourNode(*model);
    if (node == nullptr)
        return nullptr;
    // Checked before any change, so a bad type leaves node and model as they were. The area is not
    // checked.
    if (type < 0 || type > kDetourNone) {
        PyErr_SetString(PyExc_TypeError,
                        "invalid detour type, use world.DETOUR_MODEL_GEOM / world.DETOUR_MODEL_AREA / "
                        "world.DETOUR_MODEL_NONE please!");
        return nullptr;
    }
    int32_t flags = node->GetSceneFlag();
    if (type == kDetourNone) {
        // Clears the navigation bits only; the node's other scene flags stay.
        flags &= ~Model::kNavigationSceneFlag;
    } else {
        flags |= Model::kNavigationSceneFlag;
        model->SetDetourType(static_cast<uint32_t>(type));
        model->SetDetourArea(static_cast<uint32_t>(area));
    }
    // Written last, when the model already has its type and area, so the flag does not go on ahead
    // of them.
    node->SetSceneFlag(flags);
    Py_RETURN_TRUE;
}

PyObject* GetUniqueId(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyLong_FromUnsignedLong(model->GetUniqueId()) : nullptr;
}

PyObject* SetOccludeId(PyObject* self, PyObject* args) {
    Model* model = GuardedModel(self);
    // The parse overwrites this, since the argument is required; -1 is the value for no occlusion
    // id.
    int id = -1;
    if (model == nullptr || !PyArg_ParseTuple(args, "i", &id))
        return nullptr;
    model->SetOccludeId(id);
    Py_RETURN_NONE;
}

PyObject* GetOccludeId(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyInt_FromLong(model->GetOccludeId()) : nullptr;
}

PyObject* IsTransparent(PyObject* self, PyObject*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyBool_FromLong(model->IsTransparent()) : nullptr;
}

int SetKeepPrivateVisible(PyObject* self, PyObject* value, void*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return -1;
    // Python calls a setter with null for a del statement. Each setter here turns that into a
    // TypeError before it looks at the value.
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "keep_private_visible cannot be deleted");
        return -1;
    }
    // Only the object True switches this on; 1 counts as off. The switches built with SetSwitch
    // follow normal truth rules instead.
    model->SetKeepPrivateVisible(value == Py_True);
    return 0;
}

PyObject* GetVolume(PyObject* self, void*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyFloat_FromDouble(model->GetVolume()) : nullptr;
}

int SetVolume(PyObject* self, PyObject* value, void*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return -1;
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "volume cannot be deleted");
        return -1;
    }
    const double volume = PyFloat_AsDouble(value);
    // -1.0 may be a real number or the error result; only a pending exception makes it a failure.
    if (volume == -1.0 && PyErr_Occurred())
        return -1;
    model->SetVolume(static_cast<float>(volume));
    return 0;
}

PyObject* GetFlagWord(PyObject* self, void*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyLong_FromUnsignedLong(model->GetFlag()) : nullptr;
}

// Replaces the whole word, so a script that wants to change one bit must read it first: flag |=
// ENABLE_PHYSICS turns 1 into 9, while flag = ENABLE_PHYSICS would drop bit 0.
int SetFlagWord(PyObject* self, PyObject* value, void*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return -1;
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "flag cannot be deleted");
        return -1;
    }
    // Keeps the low bits without an overflow error, so -1 sets all 32 bits. Every result is a
    // possible word, which is why the error state alone is tested.
    const unsigned long word = PyInt_AsUnsignedLongMask(value);
    if (PyErr_Occurred())
        return -1;
    model->SetFlag(static_cast<uint32_t>(word));
    return 0;
}

PyObject* GetScriptCreated(PyObject* self, void*) {
    Model* model = GuardedModel(self);
    return model != nullptr ? PyBool_FromLong(model->IsScriptCreated()) : nullptr;
}

int SetScriptCreated(PyObject* self, PyObject* value, void*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return -1;
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "script_created cannot be deleted");
        return -1;
    }
    // As with keep_private_visible, nothing but True itself counts as true.
    model->SetScriptCreated(value == Py_True);
    return 0;
}

// The model's switches as script attributes.
template <bool (Model::*Get)() const>
PyObject* GetSwitch(PyObject* self, void*) {
    // Get is a const member function, fixed at compile time, so each property gets its own plain
    // function and needs no closure data.
    Model* model = GuardedModel(self);
    return model != nullptr ? PyBool_FromLong((model->*Get)()) : nullptr;
}

template <void (Model::*Set)(bool)>
int SetSwitch(PyObject* self, PyObject* value, void*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return -1;
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "the attribute cannot be deleted");
        return -1;
    }
    // Any object works by its truth value: 1 and a non-empty list are on, 0, None and an empty
    // list are off. A truth test that raises returns -1, and the model is not changed.
    const int on = PyObject_IsTrue(value);
    if (on < 0)
        return -1;
    (model->*Set)(on != 0);
    return 0;
}

int SetVegHitterRadius(PyObject* self, PyObject* value, void*) {
    Model* model = GuardedModel(self);
    if (model == nullptr)
        return -1;
    if (value == nullptr) {
        PyErr_SetString(PyExc_TypeError, "veg_hitter_radius cannot be deleted");
        return -1;
    }
    const double radius = PyFloat_AsDouble(value);
    if (radius == -1.0 && PyErr_Occurred())
        return -1;
    // Zero and negative numbers are passed through on purpose, because they select the model's
    // bounds as the radius.
    model->SetVegHitterRadius(static_cast<float>(radius));
    return 0;
}

// Only a part of the type's methods; ModelMethods joins it with the other tables. The null entry
// marks the end and must stay last.
const PyMethodDef kOwnMethods[] = {
    {"update", UpdateModel, METH_NOARGS, "update(): updates the model now."},
    {"get_detour_attr", GetDetourAttr, METH_NOARGS,
     "get_detour_attr(): (navigation model type, area type); (DETOUR_MODEL_NONE, 0) while the model is not taken."},
    {"set_detour_attr", SetDetourAttr, METH_VARARGS,
     "set_detour_attr(type, area): DETOUR_MODEL_GEOM, DETOUR_MODEL_AREA or DETOUR_MODEL_NONE, and the area type."},
    {"get_unique_id", GetUniqueId, METH_NOARGS, "get_unique_id(): the number the factory gave the model."},
    {"set_occlude_id", SetOccludeId, METH_VARARGS, "set_occlude_id(id): the model's occlusion id."},
    {"get_occlude_id", GetOccludeId, METH_NOARGS, "get_occlude_id(): the model's occlusion id, -1 for none."},
    {"is_transparent", IsTransparent, METH_NOARGS, "is_transparent(): whether the model is drawn semi-transparent."},
    {"set_rotate_speed", SetRotateSpeed, METH_VARARGS, "set_rotate_speed(speed): the angle of each turning step."},
    {"set_final_rotate", SetFinalRotate, METH_NOARGS, "set_final_rotate(): turns by what remains at once."},
    {nullptr, nullptr, 0, nullptr},
};

// A null getter makes an attribute write-only, as for keep_private_visible and the vegetation
// hitter; reading it raises an AttributeError.
const PyGetSetDef kOwnProperties[] = {
    {const_cast<char*>("script_created"), GetScriptCreated, SetScriptCreated,
     const_cast<char*>("Whether a script made the model."), nullptr},
    {const_cast<char*>("keep_private_visible"), nullptr, SetKeepPrivateVisible,
     const_cast<char*>("The model keeps its own visibility."), nullptr},
    {const_cast<char*>("flag"), GetFlagWord, SetFlagWord,
     const_cast<char*>("The model's flag word: ENABLE_PHYSICS puts it into the scene's physics; bit 0 makes its "
                       "position the player's."),
     nullptr},
    {const_cast<char*>("volume"), GetVolume, SetVolume,
     const_cast<char*>("The volume of the sounds and effects on the model."), nullptr},
    {const_cast<char*>("cast_shadow"), GetSwitch<&Model::IsCastShadow>, SetSwitch<&Model::SetCastShadow>,
     const_cast<char*>("The model casts shadows."), nullptr},
    {const_cast<char*>("receive_shadow"), GetSwitch<&Model::IsReceiveShadow>, SetSwitch<&Model::SetReceiveShadow>,
     const_cast<char*>("The model receives shadows."), nullptr},
    {const_cast<char*>("decal_recievable"), GetSwitch<&Model::IsDecalReceivable>, SetSwitch<&Model::SetDecalReceivable>,
     const_cast<char*>("Decals paint the model."), nullptr},
    {const_cast<char*>("veg_hitter_enable"), nullptr, SetSwitch<&Model::SetVegHitterEnable>,
     const_cast<char*>("The model bends the scene's vegetation around itself."), nullptr},
    {const_cast<char*>("veg_hitter_radius"), nullptr, SetVegHitterRadius,
     const_cast<char*>("The radius of the model's vegetation hitter; 0 or less takes its bounds."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The type's tables: its own entries, then the mesh family's.
PyMethodDef* ModelMethods() {
    // Built once on the first call and static, because the Python type keeps the pointer returned
    // below. The vector must not be changed afterwards: growing it could move the entries.
    static std::vector<PyMethodDef> table =
        JoinMethodTables({kOwnMethods, ModelMeshMethods(), ModelPartMethods(), ModelSocketMethods(), ModelLodMethods(),
                          ModelAnimEventMethods(), ModelAnimFileMethods()});
    return table.data();
}

PyGetSetDef* ModelProperties() {
    // Kept for the whole run for the same reason as the method table.
    static std::vector<PyGetSetDef> table =
        JoinPropertyTables({kOwnProperties, ModelMeshProperties(), ModelLodProperties()});
    return table.data();
}

}  // namespace

// Null until AddModelType has succeeded, so callers can tell that the type is not ready.
PyTypeObject* ModelScriptType() { return g_modelMade ? &g_modelType : nullptr; }

// The base is the visible object type, asked for at this moment, so it has to be ready before
// models are registered. Success is stored in g_modelMade, which opens the type to the other
// functions.
bool AddModelType(PyObject* module) {
    // Several constants share numbers, so they mean something only with the call they are meant
    // for: BIND_TYPE_TRANSLATE and BIND_TYPE_SOCKET are both 1. Some groups are bits that can be
    // combined, as BIND_TYPE_ALL is 1 + 2 + 4 = 7, while the ROOT_MOTION_ values simply count from
    // 0 to 4.
    g_modelMade = AddSpaceObjectKindType(
        module, g_modelType,
        {{.name = "model",
          .qualifiedName = "world.model",
          .doc = "world.model, __init__(model_source, scene, load_gis = True): model_source a mesh file path "
                 "or a world.model to copy, scene the world.scene it joins or None.",
          .basicSize = sizeof(PySpaceObject),
          .base = VisibleObjectScriptType(),
          .weakReferences = true,
          .methods = ModelMethods(),
          .properties = ModelProperties(),
          .repr = RepresentModel,
          .init = InitModel},
         {{"HIT_DEFAULT", 0},
          {"HIT_SKIP", 1},
          {"HIT_ENFORCE", 2},
          {"SPACE_TYPE_PARENT", 0},
          {"SPACE_TYPE_WORLD", 1},
          {"SPACE_TYPE_LOCAL", 2},
          {"ANIM_TYPE_SKELETAL", 1},
          {"ANIM_TYPE_MORPH", 2},
          {"ANIM_TYPE_TRACK", 4},
          {"ANIM_TYPE_SEQUENCE", 8},
          {"BIND_TYPE_DEFAULT", 0},
          {"BIND_TYPE_TRANSLATE", 1},
          {"BIND_TYPE_ROTATE", 2},
          {"BIND_TYPE_SCALE", 4},
          {"BIND_TYPE_ALL", 7},
          {"BIND_TYPE_TRANSLATE_WORLD", 8},
          {"TRIGGER_SMOOTH_STOP", 16},
          {"TRIGGER_FADE_OUT_STOP", 8},
          {"TRIGGER_AUTO_STOP", 32},
          {"TRIGGER_PLAY_ONCE", 4},
          {"TRIGGER_DO_NOT_ATTACH", 64},
          {"ENABLE_PHYSICS", 8},
          {"BIND_TYPE_NONE", 0},
          {"BIND_TYPE_SOCKET", 1},
          {"BIND_TYPE_BONE", 2},
          {"ROOT_MOTION_NO_EXTRACT", 0},
          {"ROOT_MOTION_IGNORE", 1},
          {"ROOT_MOTION_XZ", 2},
          {"ROOT_MOTION_Y", 3},
          {"ROOT_MOTION_XYZ", 4}}});
    // The callback refers to g_modelType directly, so it is registered only when that type was
    // made.
    if (g_modelMade)
        RegisterSpaceObjectKind(kModelObject,
                                [](ISpaceObject& object) { return WrapSpaceObject(object, &g_modelType); });
    return g_modelMade;
}

// Tests the type only: a wrapper whose model was destroyed still passes, and so does a script
// subclass.
bool IsModelScript(PyObject* object) {
    return g_modelMade && object != nullptr && PyObject_TypeCheck(object, &g_modelType);
}

PyObject* WrapModel(Model& model) { return WrapSpaceObject(model, ModelScriptType()); }

// For search results: null, or an object that is not a model, becomes None and not an error.
PyObject* WrapFoundModel(ISpaceObject* object) {
    if (auto* model = dynamic_cast<Model*>(object))
        return WrapModel(*model);
    Py_RETURN_NONE;
}

// Quiet lookup: gives null without an exception for an unbound wrapper or another kind of object,
// so callers can raise an error of their own.
Model* ModelOfScript(PyObject* wrapper) { return dynamic_cast<Model*>(SpaceObjectOf(wrapper)); }

// The lookup for script calls: null always comes with a RuntimeError raised, so a caller returns
// its failure value at once. The model is looked up per call and should not be kept, since it can
// be destroyed while the wrapper lives on.
Model* GuardedModel(PyObject* wrapper) {
    Model* model = ModelOfScript(wrapper);
    if (model == nullptr)
        PyErr_SetString(PyExc_RuntimeError, kModelDestroyed);
    return model;
}

}  // namespace zubo::world
