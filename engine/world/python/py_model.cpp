/*
 * Makes world.model, the script wrapper of a Model, and looks after the tie between the two.
 * InitModel builds a new model from a path, a shared mesh or another model, while WrapModel gives
 * an existing model its wrapper; both end in BindModel, which lists the wrapper, binds it and
 * makes four animation controllers. When the model dies first, DetachModel clears the pointers to
 * it; when the wrapper dies first, ReleaseModel undoes the binding. The method and property tables
 * are merged here from those of the separate model families.
 */
#include "engine/world/python/py_model.h"

#include <Python.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/python/bind/class_type.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/python/shared_object_type.h"
#include "engine/world/python/live_handle_list.h"
#include "engine/world/python/model_row_order.h"
#include "engine/world/python/py_anim_ctrl.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/py_visible_object.h"
#include "engine/world/python/space_object_kinds.h"
#include "engine/world/model/mesh_data.h"
#include "engine/world/model_objects/model_factory.h"
#include "engine/world/model_objects/model_object.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/attach_counter.h"
#include "engine/world/space/i_attribute.h"
#include "engine/world/space/i_space_node.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace model_script {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::TargetFunction;
using python::bind::TargetProperty;
using python::bind::UnparsedTargetFunction;

PyTypeObject g_modelType;
bool g_modelMade = false;

// Wrappers from both InitModel and WrapModel are linked here. DetachModel does not unlink, so a
// wrapper that outlives its model stays linked until ReleaseModel.
LiveHandleList<PyModel> g_live;

constexpr const char* kModelDestroyed = "Invalid model which has beed destroy!";

// An unchecked cast: the caller must know that the object is a world.model, as ModelOfScript makes
// sure with its type test.
PyModel* AsModel(PyObject* self) { return reinterpret_cast<PyModel*>(self); }

// The model's hook: the wrapper and its controllers forget the model before it goes.
void DetachModel(PyObject* self) {
    PyModel* wrapper = AsModel(self);
    InvalidateSpaceObject(self);
    wrapper->model = nullptr;
    // The controllers lose their model but are not released here; the wrapper holds them until its
    // own end, and scripts may hold them too.
    for (PyObject* controller : wrapper->controllers) {
        if (controller != nullptr)
            SetAnimCtrlModel(controller, nullptr);
    }
}

// Binding: the list, the space object's binding with the model's hook, then the four controllers.
bool BindModel(PyObject* self, Model& model) {
    PyModel* wrapper = AsModel(self);
    g_live.Link(wrapper);
    BindSpaceObject(self, model, DetachModel);
    wrapper->model = &model;
    for (int i = 0; i < 4; ++i) {
        // Slot i holds the controller numbered i + 1, so the slots 0 to 3 carry the numbers 1 to
        // 4.
        wrapper->controllers[i] = NewAnimCtrl(&model, i + 1);
        // A failure here leaves the wrapper linked and bound with the controllers made so far.
        // Nothing is undone at this point; ReleaseModel does it when the wrapper is freed, and it
        // skips empty slots.
        if (wrapper->controllers[i] == nullptr)
            return false;
    }
    return true;
}

void ReleaseModel(PyObject* self) {
    PyModel* wrapper = AsModel(self);
    g_live.Unlink(wrapper);
    // Taken by reference so that Py_CLEAR empties the slot itself.
    for (PyObject*& controller : wrapper->controllers) {
        if (controller != nullptr) {
            // A script may still hold the controller after the wrapper lets go of it, so it must
            // forget the model before the reference is dropped.
            SetAnimCtrlModel(controller, nullptr);
            Py_CLEAR(controller);
        }
    }
    wrapper->model = nullptr;
    ReleaseSpaceObject(self);
}

// The mesh data a model is built from, with `owned` set when the caller must drop its reference; null
// with the error raised for a source of another kind.
MeshData* SourceData(PyObject* source, bool& owned) {
    owned = false;
    if (PyString_Check(source)) {
        // Loading from a path is the one case that hands the caller a reference to release. Set
        // before the load, the flag also tells InitModel that a null result means an unreadable
        // file.
        owned = true;
        return ModelFactory::LoadMeshData(PyString_AsString(source));
    }
    if (IsModelScript(source)) {
        // A world.model whose model is gone gives no data and falls through to the TypeError at
        // the end. Otherwise the new model is built from the mesh data of the source's first
        // segment.
        if (Model* model = ModelOfScript(source))
            return model->GetResObject(0);
    } else if (python::IsSharedObject(source)) {
        // A shared object holding some other resource gives null without an error; InitModel
        // raises one for it.
        return dynamic_cast<MeshData*>(python::GetSharedObjectResource(source));
    }
    PyErr_SetString(PyExc_TypeError, "a path, resource object or a model is required!");
    return nullptr;
}

int InitModel(PyObject* self, PyObject* args, PyObject* keywords) {
    static char* names[] = {const_cast<char*>("model_source"), const_cast<char*>("scene"),
                            const_cast<char*>("load_gis"), nullptr};
    PyObject* source = nullptr;
    PyObject* sceneObject = nullptr;
    // The b format writes an unsigned char, so the variable has that type. It starts at 1, which
    // loads the gis when the argument is left out.
    unsigned char loadGis = 1;
    if (!PyArg_ParseTupleAndKeywords(args, keywords, "OO|b", names, &source, &sceneObject, &loadGis))
        return -1;
    // One wrapper stands for one model for its whole life, so a second __init__ is refused before
    // anything is loaded.
    if (AsModel(self)->linked) {
        PyErr_SetString(PyExc_RuntimeError, "the model is bound already!");
        return -1;
    }
    Scene* scene = nullptr;
    // None means a model outside any scene. Other values must yield a scene, and this is settled
    // before the mesh is loaded, so the early return has nothing to clean up.
    if (sceneObject != Py_None) {
        scene = ConstructorScene(sceneObject);
        if (scene == nullptr)
            return -1;
    }
    bool owned = false;
    MeshData* data = SourceData(source, owned);
    if (data == nullptr) {
        // A file that cannot be read gives the factory nothing to build from.
        if (owned)
            PyErr_SetString(PyExc_RuntimeError, "failed to create model!");
        else if (!PyErr_Occurred())
            PyErr_SetString(PyExc_RuntimeError, "Invalid model resource object!");
        return -1;
    }
    Model* model = ModelFactory::Instance().CreateModel(data, true, loadGis != 0, 0);
    // A model that comes from the factory without a node gets one here, before it joins the scene;
    // uuid and the detour methods work through that node. If the node will not take the model, it
    // is released and the model goes on without one.
    if (model != nullptr && model->GetSpaceNode() == nullptr) {
        SpaceNode* node = SpaceNode::Create(nullptr);
        if (node != nullptr && !node->AttachObject(model))
            node->Release();
    }
    // Done after CreateModel, which reads the data, and before the null test, so the reference is
    // dropped on success and failure alike.
    if (owned)
        data->Release();
    if (model == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "failed to create model!");
        return -1;
    }
    if (loadGis == 0)
        model->ResetBoneMatrices();
    if (scene != nullptr)
        scene->AddObject(model);
    // Marks models built by this constructor; WrapModel leaves the mark alone, so scripts can tell
    // the two apart through script_created.
    model->SetScriptCreated(true);
    // If a controller cannot be made, the constructor fails although the model exists and may have
    // joined the scene already.
    return BindModel(self, *model) ? 0 : -1;
}

PyObject* RepresentModel(PyObject* self) {
    // A wrapper whose model is gone makes repr raise RuntimeError instead of returning a text.
    Model* model = GuardedModel(self);
    return model != nullptr ? PyString_FromString(model->GetName().c_str()) : nullptr;
}

void Update(Model& model) { model.Update(); }

void SetRotateSpeed(Model& model, float speed) { model.SetRotateSpeed(speed); }

void SetFinalRotate(Model& model) { model.ApplyFinalRotate(); }

// The value scripts see as DETOUR_MODEL_NONE. It is not stored in the model: a cleared navigation
// flag on the node stands for it.
constexpr long kDetourNone = 2;

// The node of a model a navigation method works on; null with the error raised.
ISpaceNode* DetourNode(Model& model) {
    ISpaceNode* node = model.GetSpaceNode();
    if (node == nullptr)
        PyErr_SetString(PyExc_RuntimeError, "model is not in scene!");
    return node;
}

PyObject* GetDetourAttr(Model& model) {
    ISpaceNode* node = DetourNode(model);
    if (node == nullptr)
        return nullptr;
    // With the flag off, the type and area still held by the model are ignored. After
    // set_detour_attr(1, 5) and then set_detour_attr(2, 0) the model keeps 1 and 5, but this
    // returns (2, 0).
    if ((node->GetSceneFlag() & Model::kNavigationSceneFlag) == 0)
        return Py_BuildValue("(ii)", static_cast<int>(kDetourNone), 0);
    return Py_BuildValue("(II)", model.GetDetourType(), model.GetDetourArea());
}

PyObject* SetDetourAttr(Model& model, int type, int area) {
    ISpaceNode* node = DetourNode(model);
    if (node == nullptr)
        return nullptr;
    // Tested before any change: -1 and 3 raise and leave both node and model as they were, while
    // 0, 1 and 2 go on.
    if (type < 0 || type > kDetourNone) {
        PyErr_SetString(PyExc_TypeError,
                        "invalid detour type, use world.DETOUR_MODEL_GEOM / world.DETOUR_MODEL_AREA / "
                        "world.DETOUR_MODEL_NONE please!");
        return nullptr;
    }
    // The flag word is read, changed in the navigation bit and written back, so the node's other
    // scene flags survive.
    int32_t flags = node->GetSceneFlag();
    if (type == kDetourNone) {
        flags &= ~Model::kNavigationSceneFlag;
    } else {
        flags |= Model::kNavigationSceneFlag;
        model.SetDetourType(static_cast<uint32_t>(type));
        model.SetDetourArea(static_cast<uint32_t>(area));
    }
    // Written last, so navigation is switched on after the model holds its new type and area.
    node->SetSceneFlag(flags);
    Py_RETURN_TRUE;
}

// The node's attribute first, then the text logic property of the first mesh's description.
PyObject* GetAttr(Model& model, const char* name) {
    if (ISpaceNode* node = model.GetSpaceNode()) {
        // An attribute found on the node wins, even if the mesh has a property of the same name.
        if (const char* value = node->GetAttributes().GetAttribute(name))
            return PyString_FromString(value);
    }
    LogicProperty property;
    // The segment count is tested first because a model without segments has no entry 0 to ask
    // for.
    MeshData* data = model.GetSegmentCount() > 0 ? model.GetResObject(0) : nullptr;
    // A property that exists but is not text counts as not found, and the script gets None.
    if (data != nullptr && data->GetLogicProperty(name, property) && property.type == LogicProperty::kText)
        return PyString_FromString(property.value);
    Py_RETURN_NONE;
}

bool GetIsSfxModel(Model& model) { return model.IsEffectModel(); }

bool GetScriptCreated(Model& model) { return model.IsScriptCreated(); }

bool SetScriptCreated(Model& model, PyObject* value) {
    // Compared with the True object itself, so assigning 1 writes false.
    model.SetScriptCreated(value == Py_True);
    return true;
}

std::string GetUuid(Model& model) {
    ISpaceNode* node = model.GetSpaceNode();
    // No node gives an empty text on reading, whereas SetUuid raises in the same case.
    if (node == nullptr)
        return {};
    const ISpaceNode::Identifier& words = node->GetIdentifier();
    // Four words of eight digits, three dashes and the closing zero take 36 characters. The words
    // 1, 0xAB, 0 and 0xFFFFFFFF read as 00000001-000000AB-00000000-FFFFFFFF.
    char text[40];
    std::snprintf(text, sizeof(text), "%08X-%08X-%08X-%08X", words[0], words[1], words[2], words[3]);
    return text;
}

bool SetUuid(Model& model, PyObject* value) {
    ISpaceNode* node = model.GetSpaceNode();
    if (node == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "model dont have node!");
        return false;
    }
    if (!PyString_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "uuid need string");
        return false;
    }
    const char* text = PyString_AsString(value);
    // An empty text is accepted and leaves the identifier as it is, instead of clearing it to
    // zeros.
    if (*text == '\0')
        return true;
    // Words the text does not give are 0, never what the stack held.
    ISpaceNode::Identifier words{};
    // The format is the one GetUuid prints, so its text can be assigned to another model. A
    // shorter text such as 0000000A-0000000B gives the words 10, 11, 0 and 0.
    std::sscanf(text, "%08X-%08X-%08X-%08X", &words[0], &words[1], &words[2], &words[3]);
    node->SetIdentifier(words);
    return true;
}

PyMethodDef g_ownMethods[] = {
    UnparsedTargetFunction<"update", ModelOwner, &Update>("update(): updates the model now."),
    UnparsedTargetFunction<"get_detour_attr", ModelOwner, &GetDetourAttr>(
        "get_detour_attr(): (navigation model type, area type); (DETOUR_MODEL_NONE, 0) while the model is not "
        "taken."),
    TargetFunction<"set_detour_attr", "ii", ModelOwner, &SetDetourAttr>(
        "set_detour_attr(type, area): DETOUR_MODEL_GEOM, DETOUR_MODEL_AREA or DETOUR_MODEL_NONE, and the area type."),
    TargetFunction<"get_attr", "s", ModelOwner, &GetAttr>(
        "get_attr(name): the node's attribute, else the mesh description's text property; None."),
    UnparsedTargetFunction<"get_is_sfx_model", ModelOwner, &GetIsSfxModel>(
        "get_is_sfx_model(): whether the model belongs to a model effect."),
    TargetFunction<"set_rotate_speed", "f", ModelOwner, &SetRotateSpeed>(
        "set_rotate_speed(speed): the angle of each turning step."),
    UnparsedTargetFunction<"set_final_rotate", ModelOwner, &SetFinalRotate>(
        "set_final_rotate(): turns by what remains at once."),
    kEndOfTable,
};

PyGetSetDef g_ownProperties[] = {
    TargetProperty<"script_created", ModelOwner, &GetScriptCreated, &SetScriptCreated>(
        "script_created (bool): whether a script made the model; only True sets it."),
    TargetProperty<"uuid", ModelOwner, &GetUuid, &SetUuid>(
        "uuid (str): the node's identifier as \"%08X-%08X-%08X-%08X\"; empty without a node."),
    kEndOfProperties,
};

// The type's tables in the order of its rows, from every family's.
PyMethodDef* ModelMethods() {
    // Built once, at the first call. The type keeps pointers into the table for as long as it
    // lives, so the vector must be static and must not grow or shrink afterwards.
    static std::vector<PyMethodDef> table = OrderModelMethods({g_ownMethods,
                                                               ModelBoneMethods(),
                                                               ModelSocketMethods(),
                                                               ModelAnimCtrlMethods(),
                                                               ModelAnimationMethods(),
                                                               ModelEventCallbackMethods(),
                                                               ModelIKMethods(),
                                                               ModelMeshMethods(),
                                                               ModelGeometryMethods(),
                                                               ModelRenderingMethods(),
                                                               ModelMaterialMethods(),
                                                               ModelPartMethods(),
                                                               ModelSwitchMethods(),
                                                               ModelLodMethods(),
                                                               ModelAnimEventMethods(),
                                                               ModelSoundMethods(),
                                                               ModelTrackingMethods(),
                                                               ModelExtTechniqueMethods(),
                                                               ModelAnimFileMethods(),
                                                               ModelPhysicsMethods()});
    return table.data();
}

PyGetSetDef* ModelProperties() {
    // Static for the same reason as the method table.
    static std::vector<PyGetSetDef> table =
        OrderModelProperties({g_ownProperties, ModelBoneProperties(), ModelAnimationProperties(), ModelMeshProperties(),
                              ModelSwitchProperties(), ModelRenderingProperties(), ModelMaterialProperties(),
                              ModelLodProperties(), ModelSoundProperties(), ModelPhysicsProperties()});
    return table.data();
}

}  // namespace
}  // namespace model_script

PyTypeObject* ModelScriptType() { return model_script::g_modelMade ? &model_script::g_modelType : nullptr; }

bool AddModelType(PyObject* module) {
    // The visible object type is asked for as the base during this call, so it must have been
    // added before world.model.
    model_script::g_modelMade = AddSpaceObjectKindType(
        module, model_script::g_modelType,
        {{.name = "model",
          .qualifiedName = "world.model",
          .doc = "world.model, __init__(model_source, scene, load_gis = True): model_source a mesh file path, "
                 "a shared mesh resource or a world.model to copy, scene the world.scene it joins or None.",
          .basicSize = sizeof(PyModel),
          .base = VisibleObjectScriptType(),
          .weakReferences = true,
          .methods = model_script::ModelMethods(),
          .properties = model_script::ModelProperties(),
          .repr = model_script::RepresentModel,
          .init = model_script::InitModel,
          .dealloc = python::bind::EngineDealloc<model_script::ReleaseModel>},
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
    if (model_script::g_modelMade)
        RegisterSpaceObjectKind(Model::kModelKind, [](ISpaceObject& object) {
            // An object of the model kind that is not a Model gets a plain binding without
            // controllers. Its wrapper has no model pointer set by BindModel, so ModelOfScript
            // does not find a model in it.
            auto* model = dynamic_cast<Model*>(&object);
            return model != nullptr ? WrapModel(*model) : WrapSpaceObject(object, &model_script::g_modelType);
        });
    return model_script::g_modelMade;
}

// Instances of script subclasses pass, and so does a wrapper whose model is gone.
bool IsModelScript(PyObject* object) {
    return model_script::g_modelMade && object != nullptr && PyObject_TypeCheck(object, &model_script::g_modelType);
}

PyObject* WrapModel(Model& model) {
    // A model has one wrapper at a time: if it exists it is returned again, so scripts can compare
    // models by identity and the controllers are not made twice.
    if (AttachCounter* existing = model.GetScriptObject()) {
        PyObject* wrapper = existing->AsScriptObject();
        // The caller owns the result in both cases, so the existing wrapper needs a reference
        // added, just as a new one comes with its own.
        Py_INCREF(wrapper);
        return wrapper;
    }
    if (!model_script::g_modelMade) {
        PyErr_SetString(PyExc_RuntimeError, "the object's script type is not made");
        return nullptr;
    }
    // Allocated directly, without running __init__, which would build a second model.
    PyObject* made = model_script::g_modelType.tp_alloc(&model_script::g_modelType, 0);
    // Dropping the half-bound wrapper runs its dealloc, and ReleaseModel takes back what BindModel
    // had done; the error raised there reaches the caller with the null.
    if (made != nullptr && !model_script::BindModel(made, model))
        Py_CLEAR(made);
    return made;
}

PyObject* WrapFoundModel(ISpaceObject* object) {
    // The cast also gives null for a null object, so a search that found nothing and one that
    // found another kind both become None.
    if (auto* model = dynamic_cast<Model*>(object))
        return WrapModel(*model);
    Py_RETURN_NONE;
}

Model* ModelOfScript(PyObject* wrapper) {
    return IsModelScript(wrapper) ? model_script::AsModel(wrapper)->model : nullptr;
}

// The same error covers an object that is no world.model at all, so callers that want a TypeError
// for that test IsModelScript first, as set_target of footik does.
Model* GuardedModel(PyObject* wrapper) {
    Model* model = ModelOfScript(wrapper);
    if (model == nullptr)
        PyErr_SetString(PyExc_RuntimeError, model_script::kModelDestroyed);
    return model;
}

PyObject* LiveModelTuple() { return model_script::g_live.Tuple(); }

size_t LiveModelCount() { return model_script::g_live.Count(); }

}  // namespace zubo::world
