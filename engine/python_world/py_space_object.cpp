/*
 * Exposes engine space objects to Python as wrappers and supplies the base type that other kinds
 * of object are built on. BindSpaceObject links a wrapper and its object in both directions; the
 * link is cut either from the engine's side through the invalidate hook or from Python's side in
 * DeallocateSpaceObject. Script calls therefore start by testing the wrapper's pointer, mostly
 * through NodeOf, and raise once it is null. AddSpaceObjectType has to succeed before
 * AddSpaceObjectKindType can build a kind, because kinds use the base type as their tp_base.
 */
#include "engine/python_world/py_space_object.h"

#include <Python.h>

#include <cstddef>

#include "engine/math3d/vector3.h"
#include "engine/python/type_object_init.h"
#include "engine/world/space/i_space_object.h"
#include "engine/python_world/script_vector.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

// The same memory is read as a PyObject, a PySpaceObject and an AttachCounter through
// reinterpret_cast, so the layouts have to agree. An interpreter built with Py_TRACE_REFS puts two
// extra pointers ahead of the count and would stop the build here.
static_assert(offsetof(PySpaceObject, refCount) == offsetof(PyObject, ob_refcnt) &&
                  offsetof(PySpaceObject, type) == offsetof(PyObject, ob_type),
              "a wrapper begins with the interpreter's object header");
// With a plain 64-bit header the count is at 0, the type at 8 and the hook at 16, which is
// sizeof(PyObject). A field inserted before the hook breaks this.
static_assert(offsetof(PySpaceObject, invalidate) == sizeof(PyObject),
              "the hook sits where the engine's counted header keeps it");

// Wrappers and kind types hold this address, so it needs static storage. The flag below tells
// whether it has been readied; until then SpaceObjectScriptType returns null.
PyTypeObject g_spaceObjectType;
bool g_spaceObjectMade = false;

// The first two texts are raised by methods, the last two by properties. Scripts can see the
// difference, so keep the pairs apart.
constexpr const char* kDeletedObject = "invalid space object which has been deleted!";
constexpr const char* kNoNode = "Object doesn't has space node!";
constexpr const char* kInvalidProperty = "Invalid space object!";
constexpr const char* kNoNodeProperty = "Object doesn't have space node!";
constexpr int kFullMask = 7;

PySpaceObject* Wrapper(PyObject* self) { return reinterpret_cast<PySpaceObject*>(self); }

// Clears only the pointer. The wrapper's memory stays valid for scripts that still hold it, and
// their next call finds null.
void InvalidateSpaceObject(AttachCounter* counter) { reinterpret_cast<PySpaceObject*>(counter)->spaceObject = nullptr; }

// The node a method or property works on; null with the error raised (methods and properties word
// their errors apart).
SpaceNode* NodeOf(PyObject* self, const char* invalidObject, const char* noNode) {
    ISpaceObject* object = Wrapper(self)->spaceObject;
    if (object == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, invalidObject);
        return nullptr;
    }
    // The cast is unchecked, so a node returned here has to be a SpaceNode. Casting null gives
    // null, which keeps the test below valid.
    auto* node = static_cast<SpaceNode*>(object->GetSpaceNode());
    if (node == nullptr)
        PyErr_SetString(PyExc_RuntimeError, noNode);
    return node;
}

SpaceNode* MethodNode(PyObject* self) { return NodeOf(self, kDeletedObject, kNoNode); }
SpaceNode* PropertyNode(PyObject* self) { return NodeOf(self, kInvalidProperty, kNoNodeProperty); }

// The optional starting point: true with `start` null for None or absent; false with the error raised
// for anything but a vector.
bool ReadStartingPoint(PyObject* object, Vector3& value, const Vector3*& start) {
    // Cleared first, so the early return for None leaves the caller with null. The vector is
    // stored in the caller's `value` because `start` points at it and has to outlive this
    // function.
    start = nullptr;
    if (object == nullptr || object == Py_None)
        return true;
    if (!IsScriptVector(object)) {
        PyErr_SetString(PyExc_TypeError, "Invalid starting_point which is not a math3d.vector!");
        return false;
    }
    value = ScriptVectorValue(object);
    start = &value;
    return true;
}

PyObject* MoveTo(PyObject* self, PyObject* args) {
    SpaceNode* node = MethodNode(self);
    if (node == nullptr)
        return nullptr;
    PyObject* destination = nullptr;
    float speed = 0.0f;
    PyObject* callback = Py_None;
    PyObject* userData = Py_None;
    PyObject* startingPoint = Py_None;
    unsigned char faceMovement = 1;
    // Destination and speed are required; absent optional arguments keep their initial values, so
    // a missing callback is passed on as Py_None and not as null. The `b` format writes an
    // unsigned char, which is why faceMovement is not a bool.
    if (!PyArg_ParseTuple(args, "Of|OOOb", &destination, &speed, &callback, &userData, &startingPoint, &faceMovement))
        return nullptr;
    if (!IsScriptVector(destination)) {
        PyErr_SetString(PyExc_TypeError, "Invalid dest which is not a math3d.vector!");
        return nullptr;
    }
    Vector3 startValue;
    const Vector3* start = nullptr;
    if (!ReadStartingPoint(startingPoint, startValue, start))
        return nullptr;
    node->MoveTo(ScriptVectorValue(destination), speed, callback, start, userData, faceMovement != 0);
    Py_RETURN_NONE;
}

PyObject* MoveToAdvanced(PyObject* self, PyObject* args) {
    SpaceNode* node = MethodNode(self);
    if (node == nullptr)
        return nullptr;
    PyObject* target = nullptr;
    SpaceNode::HomingParams params;
    int aimIndex = 0;
    int aimType = 0;
    PyObject* callback = Py_None;
    PyObject* userData = Py_None;
    PyObject* startingPoint = Py_None;
    unsigned char faceMovement = 1;
    // The order of the pointers must follow the format letter by letter: one object, three floats
    // and two ints are required, then acceleration, callback, user data, starting point, stop
    // distance and the facing flag. Acceleration and stop distance go straight into params, which
    // keeps its own values when they are absent.
    if (!PyArg_ParseTuple(args, "Offfii|fOOOfb", &target, &params.speed, &params.horizontalRate, &params.verticalRate,
                          &aimIndex, &aimType, &params.acceleration, &callback, &userData, &startingPoint,
                          &params.stopDistance, &faceMovement))
        return nullptr;
    params.faceMovement = faceMovement != 0;
    Vector3 startValue;
    const Vector3* start = nullptr;
    if (!ReadStartingPoint(startingPoint, startValue, start))
        return nullptr;
    // The aim arguments are checked only for a string target. With a vector target they still have
    // to be passed, but their values are ignored.
    if (PyString_Check(target)) {
        if (aimIndex < 0) {
            PyErr_SetString(PyExc_TypeError, "Invalid bone or socket !");
            return nullptr;
        }
        if (aimType != SpaceNode::kAimAtBone && aimType != SpaceNode::kAimAtSocket) {
            PyErr_SetString(PyExc_TypeError, "Invalid aim_type, must be BIND_TYPE_BONE or BIND_TYPE_SOCKET !");
            return nullptr;
        }
        // PyString_AsString returns the string's own buffer, which lives as long as the argument
        // tuple holds the string.
        node->MoveToModel(PyString_AsString(target), aimIndex, aimType, params, callback, userData, start);
        Py_RETURN_NONE;
    }
    if (IsScriptVector(target)) {
        node->MoveToPosition(ScriptVectorValue(target), params, callback, userData, start);
        Py_RETURN_NONE;
    }
    PyErr_SetString(PyExc_TypeError, "Invalid target which is not a world.model or string !");
    return nullptr;
}

PyObject* StopMoveTo(PyObject* self, PyObject*) {
    SpaceNode* node = MethodNode(self);
    if (node == nullptr)
        return nullptr;
    node->StopMoveTo();
    Py_RETURN_NONE;
}

PyObject* DetachFromTrack(PyObject* self, PyObject*) {
    SpaceNode* node = MethodNode(self);
    if (node == nullptr)
        return nullptr;
    node->DetachFromTrack(0.0f);
    Py_RETURN_NONE;
}

// Reads the object directly and not through MethodNode, so an object without a node can be
// destroyed too. Where there is a node, that is what gets released. The object must not be used
// after either call.
PyObject* DestroySpaceObject(PyObject* self, PyObject*) {
    ISpaceObject* object = Wrapper(self)->spaceObject;
    if (object == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, kDeletedObject);
        return nullptr;
    }
    if (ISpaceNode* node = object->GetSpaceNode())
        node->Release();
    else
        object->Release();
    Py_RETURN_TRUE;
}

// The one property here that answers for a dead wrapper instead of raising, so scripts can test it
// first.
PyObject* GetValid(PyObject* self, void*) { return PyBool_FromLong(Wrapper(self)->spaceObject != nullptr); }

// Needs the object but no node, unlike the movement and track properties. The characters are
// copied into a new Python string.
PyObject* GetName(PyObject* self, void*) {
    ISpaceObject* object = Wrapper(self)->spaceObject;
    if (object == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, kInvalidProperty);
        return nullptr;
    }
    return PyString_FromString(object->GetName().c_str());
}

PyObject* GetIsAutoMoving(PyObject* self, void*) {
    SpaceNode* node = PropertyNode(self);
    return node != nullptr ? PyBool_FromLong(node->IsAutoMoving()) : nullptr;
}

PyObject* GetTrackPart(PyObject* self, bool position) {
    SpaceNode* node = PropertyNode(self);
    if (node == nullptr)
        return nullptr;
    // Without a track the sample stays zero.
    Vector3 value{0.0f, 0.0f, 0.0f};
    // Only the wanted part gets an output pointer. For track_pos the call receives (&value, null,
    // null), for track_scale (null, null, &value).
    node->GetTrackTransform(position ? &value : nullptr, nullptr, position ? nullptr : &value);
    return NewScriptVector(value);
}

PyObject* GetTrackPos(PyObject* self, void*) { return GetTrackPart(self, true); }
PyObject* GetTrackScale(PyObject* self, void*) { return GetTrackPart(self, false); }

PyMethodDef g_spaceObjectMethods[] = {
    {"move_to", MoveTo, METH_VARARGS, "Moves the object to a point at a speed; the callback runs on arrival."},
    {"move_to_advanced", MoveToAdvanced, METH_VARARGS,
     "Moves the object along a bent path towards a point or a bone or socket of a named model."},
    {"stop_move_to", StopMoveTo, METH_NOARGS, "Ends the move without calling back."},
    {"detach_from_track", DetachFromTrack, METH_NOARGS, "Leaves the motion track at once."},
    {"destroy", DestroySpaceObject, METH_NOARGS, "Destroys the object (with its node)."},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef g_spaceObjectProperties[] = {
    {const_cast<char*>("valid"), GetValid, nullptr, const_cast<char*>("Whether the object still exists."), nullptr},
    {const_cast<char*>("name"), GetName, nullptr, const_cast<char*>("The object's name."), nullptr},
    {const_cast<char*>("is_auto_moving"), GetIsAutoMoving, nullptr,
     const_cast<char*>("Whether the object is moving by itself."), nullptr},
    {const_cast<char*>("track_pos"), GetTrackPos, nullptr, const_cast<char*>("The track sample's position."), nullptr},
    {const_cast<char*>("track_scale"), GetTrackScale, nullptr, const_cast<char*>("The track sample's scale."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Blocks direct construction only: the exact type is compared, so a subclass passes. Such an
// instance starts with a null object, since tp_alloc zeroes its memory, and reads as invalid until
// BindSpaceObject runs.
int InitAbstract(PyObject* self, PyObject*, PyObject*) {
    if (Py_TYPE(self) == &g_spaceObjectType) {
        PyErr_SetString(PyExc_RuntimeError, "you can not use world.space_object directly!");
        return -1;
    }
    return 0;
}

// Runs when the last reference goes. If the engine cleared the pointer earlier there is nothing to
// release, and only the memory is freed.
void DeallocateSpaceObject(PyObject* self) {
    PySpaceObject* wrapper = Wrapper(self);
    if (wrapper->weakReferences != nullptr)
        PyObject_ClearWeakRefs(self);
    if (ISpaceObject* object = wrapper->spaceObject) {
        // Both directions of the link are cut before the release, so whatever the release tears
        // down cannot reach this dying wrapper through the object.
        wrapper->spaceObject = nullptr;
        object->SetScriptObject(nullptr);
        if (ISpaceNode* node = object->GetSpaceNode())
            node->Release();
        else
            object->Release();
    }
    // Goes through the instance's own type, so memory of a subclass returns to the allocator it
    // came from.
    Py_TYPE(self)->tp_free(self);
}

PyObject* RepresentSpaceObject(PyObject*) { return PyString_FromString("world.space_object"); }

// Overloads that let JoinTables read the name field of either table type, since a null name marks
// the end.
const char* TableName(const PyMethodDef& entry) { return entry.ml_name; }
const char* TableName(const PyGetSetDef& entry) { return entry.name; }

// Copies each family up to its null-named entry and adds a single terminator at the end: families
// of 3 and 2 entries give 6. A family without a terminator would be read past its end, and a null
// family pointer is not allowed.
template <typename Entry>
std::vector<Entry> JoinTables(std::initializer_list<const Entry*> families) {
    std::vector<Entry> joined;
    for (const Entry* family : families) {
        for (const Entry* entry = family; TableName(*entry) != nullptr; ++entry)
            joined.push_back(*entry);
    }
    joined.push_back(Entry{});
    return joined;
}

}  // namespace

PyTypeObject* SpaceObjectScriptType() { return g_spaceObjectMade ? &g_spaceObjectType : nullptr; }

bool AddSpaceObjectType(PyObject* module) {
    // Made once a process: a module made again shares the type with the wrappers that live on.
    if (g_spaceObjectMade)
        return python::AddTypeToModule(module, "space_object", &g_spaceObjectType);
    python::InitTypeObject(g_spaceObjectType, "world.space_object", sizeof(PySpaceObject));
    g_spaceObjectType.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
    g_spaceObjectType.tp_doc = "An object placed in a scene.";
    g_spaceObjectType.tp_methods = g_spaceObjectMethods;
    g_spaceObjectType.tp_getset = g_spaceObjectProperties;
    // Tells the interpreter where the weak reference list is, which makes wrappers weakly
    // referencable; DeallocateSpaceObject has to clear that list.
    g_spaceObjectType.tp_weaklistoffset = offsetof(PySpaceObject, weakReferences);
    g_spaceObjectType.tp_init = InitAbstract;
    g_spaceObjectType.tp_new = PyType_GenericNew;
    g_spaceObjectType.tp_dealloc = DeallocateSpaceObject;
    g_spaceObjectType.tp_repr = RepresentSpaceObject;
    g_spaceObjectType.tp_str = RepresentSpaceObject;
    // Slots are filled before this call, because readying a type builds its dictionary from the
    // method and property tables.
    g_spaceObjectMade = python::AddTypeToModule(module, "space_object", &g_spaceObjectType);
    return g_spaceObjectMade;
}

std::vector<PyMethodDef> JoinMethodTables(std::initializer_list<const PyMethodDef*> families) {
    return JoinTables(families);
}

std::vector<PyGetSetDef> JoinPropertyTables(std::initializer_list<const PyGetSetDef*> families) {
    return JoinTables(families);
}

// The slots are filled only while `made` is false, but the type and constants are added on each
// call, so a module made again receives them too.
bool AddSpaceObjectKindType(PyObject* module, PyTypeObject& type, bool& made, const SpaceObjectKindType& kind) {
    if (!made) {
        if (!g_spaceObjectMade)
            return false;
        python::InitTypeObject(type, kind.fullName, sizeof(PySpaceObject));
        type.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
        type.tp_doc = kind.doc;
        // Gives kinds the base's methods and properties. No tp_dealloc is assigned here; readying
        // fills an empty one from this base.
        type.tp_base = &g_spaceObjectType;
        type.tp_methods = kind.methods;
        type.tp_getset = kind.properties;
        type.tp_weaklistoffset = offsetof(PySpaceObject, weakReferences);
        type.tp_init = kind.init;
        type.tp_new = PyType_GenericNew;
        type.tp_repr = kind.represent;
        type.tp_str = kind.represent;
    }
    made = python::AddTypeToModule(module, kind.moduleName, &type);
    if (!made)
        return false;
    for (const auto& [name, value] : kind.constants) {
        if (PyModule_AddIntConstant(module, name, value) < 0)
            return false;
    }
    return true;
}

bool IsSpaceObjectScript(PyObject* object) {
    // The flag comes first so that an unreadied type is not used in the check. Null gives false.
    return g_spaceObjectMade && object != nullptr && PyObject_TypeCheck(object, &g_spaceObjectType);
}

// An existing wrapper wins and `type` is then ignored, so an object keeps one Python identity.
PyObject* WrapSpaceObject(ISpaceObject& object, PyTypeObject* type) {
    if (AttachCounter* existing = object.GetScriptObject()) {
        PyObject* wrapper = existing->AsScriptObject();
        Py_INCREF(wrapper);
        return wrapper;
    }
    // Calls tp_alloc directly, so no __init__ runs, neither InitAbstract nor a kind's constructor.
    // The new wrapper has a count of 1, which belongs to the caller.
    PyObject* made = type != nullptr ? type->tp_alloc(type, 0) : nullptr;
    if (made != nullptr)
        BindSpaceObject(made, object);
    return made;
}

// The object's pointer to the wrapper adds no reference by itself. A fresh wrapper stays at 1 for
// an object without a parent node, so dropping it releases the object; with a parent it goes to 2
// and outlives the script's reference.
void BindSpaceObject(PyObject* made, ISpaceObject& object) {
    PySpaceObject* wrapper = Wrapper(made);
    wrapper->spaceObject = &object;
    wrapper->invalidate = InvalidateSpaceObject;
    object.SetScriptObject(reinterpret_cast<AttachCounter*>(wrapper));
    // Placed in a scene, the engine holds the wrapper as it holds the object.
    if (ISpaceNode* node = object.GetSpaceNode(); node != nullptr && node->GetParent() != nullptr)
        Py_INCREF(made);
}

// Casts without checking the type, so call IsSpaceObjectScript first on an object that comes from
// a script.
ISpaceObject* SpaceObjectOf(PyObject* wrapper) { return Wrapper(wrapper)->spaceObject; }

}  // namespace zubo::world
