/*
 * Ties an engine space object to its one script wrapper and takes the tie apart from either side.
 * WrapSpaceObject hands back the wrapper recorded on the object or allocates one for
 * BindSpaceObject to fill, which also leaves the back-pointer on the object. After that, either
 * the hook clears the wrapper because the object goes first, or ReleaseSpaceObject clears both
 * sides because the wrapper goes first. The owner classes' Find functions read the same pointers
 * and set a Python error on null. The base type has to be ready before kinds are added on top of
 * it.
 */
#include "engine/world/python/py_space_object.h"

#include <Python.h>

#include <cstddef>

#include "engine/utils/log_front.h"
#include "engine/world/python/space_object_owners.h"
#include "engine/world/space/attach_counter.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/i_visible_object.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

using python::bind::EngineInstance;

// The engine's counted header and the binding layer's instance head are one layout.
static_assert(sizeof(AttachCounter) == offsetof(EngineInstance, native));
// BindSpaceObject casts the wrapper itself to AttachCounter, so the head must start at offset zero
// for the cast to land on the counted header.
static_assert(offsetof(PySpaceObject, head) == 0);
// With 8-byte pointers and a 16-byte PyObject, the weak-reference slot is at 16 and the hook at
// 24.
static_assert(offsetof(EngineInstance, weakReferences) == sizeof(PyObject));
static_assert(offsetof(EngineInstance, detach) == sizeof(PyObject) + sizeof(PyObject*),
              "the hook sits where the engine's counted header keeps it");

PyTypeObject g_spaceObjectType;

// An array, unlike the texts below, because it is a template argument of RefuseConstruction: a
// static array's address may be one, a pointer to a string literal may not.
constexpr char kAbstract[] = "you can not use world.space_object directly!";
constexpr const char* kDeletedObject = "invalid space object which has been deleted!";
constexpr const char* kNoNode = "Object doesn't has space node!";
constexpr const char* kInvalidProperty = "Invalid space object!";
constexpr const char* kNoNodeProperty = "Object doesn't have space node!";

PySpaceObject* Wrapper(PyObject* self) { return reinterpret_cast<PySpaceObject*>(self); }

// Null comes back with the error already set, so callers only pass on their own failure value.
ISpaceObject* Raising(PyObject* self, const char* invalid) {
    ISpaceObject* object = SpaceObjectOf(self);
    if (object == nullptr)
        PyErr_SetString(PyExc_RuntimeError, invalid);
    return object;
}

// Tells a gone object from a live one without a node by separate texts. The downcast is unchecked
// and rests on the object's node being a SpaceNode.
SpaceNode* NodeOf(PyObject* self, const char* invalid, const char* noNode) {
    ISpaceObject* object = Raising(self, invalid);
    if (object == nullptr)
        return nullptr;
    auto* node = static_cast<SpaceNode*>(object->GetSpaceNode());
    if (node == nullptr)
        PyErr_SetString(PyExc_RuntimeError, noNode);
    return node;
}

PyObject* RepresentSpaceObject(PyObject*) { return PyString_FromString("world.space_object"); }

const char* TableName(const PyMethodDef& entry) { return entry.ml_name; }
const char* TableName(const PyGetSetDef& entry) { return entry.name; }

// Copies each family up to its null-named closing entry, which is left out: copied along, it would
// end the joined table early. Families of 2 and 3 entries give 6 with the one closing entry. Order
// and duplicate names are kept.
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

ISpaceObject* SpaceObjectMethodOwner::Find(PyObject* self) { return Raising(self, kDeletedObject); }
SpaceNode* SpaceNodeMethodOwner::Find(PyObject* self) { return NodeOf(self, kDeletedObject, kNoNode); }
ISpaceObject* SpaceObjectPropertyOwner::Find(PyObject* self) { return Raising(self, kInvalidProperty); }
SpaceNode* SpaceNodePropertyOwner::Find(PyObject* self) { return NodeOf(self, kInvalidProperty, kNoNodeProperty); }
SpaceNode* SpaceNodePropertyOwner::FindToWrite(PyObject* self) { return NodeOf(self, kInvalidProperty, kNoNode); }

// Null for a kind that is not drawn as well as for an object that is gone; one message covers
// both.
IVisibleObject* VisibleObjectPropertyOwner::Find(PyObject* self) {
    IVisibleObject* object = Wrapper(self)->visibleObject;
    if (object == nullptr)
        PyErr_SetString(PyExc_RuntimeError, "Invalid visible object!");
    return object;
}

// The ready flag tells a made type from the zeroed static, so asking too early gives null.
PyTypeObject* SpaceObjectScriptType() {
    return (g_spaceObjectType.tp_flags & Py_TPFLAGS_READY) != 0 ? &g_spaceObjectType : nullptr;
}

bool AddSpaceObjectType(PyObject* module) {
    return python::bind::AddEngineType(module, g_spaceObjectType,
                                       {.name = "space_object",
                                        .qualifiedName = "world.space_object",
                                        .doc = "An object placed in a scene: models, effects, cameras, lights and "
                                               "the other kinds; scripts receive its kinds, never it.",
                                        .basicSize = sizeof(PySpaceObject),
                                        .methods = SpaceObjectMethods(),
                                        .properties = SpaceObjectProperties(),
                                        .repr = RepresentSpaceObject,
                                        .init = python::bind::RefuseConstruction<kAbstract>,
                                        .dealloc = python::bind::EngineDealloc<ReleaseSpaceObject>});
}

bool AddSpaceObjectKindType(PyObject* module, PyTypeObject& type, const SpaceObjectKindType& kind) {
    // A null base is what SpaceObjectScriptType answers too early, so this catches kinds added in
    // the wrong order.
    if (kind.spec.base == nullptr || (kind.spec.base->tp_flags & Py_TPFLAGS_READY) == 0) {
        PyErr_Format(PyExc_RuntimeError, "the base of %s is not made", kind.spec.qualifiedName);
        return false;
    }
    if (!python::bind::AddEngineType(module, type, kind.spec))
        return false;
    // Stops at the first refusal; constants added before it stay in the module.
    for (const python::bind::IntConstant& constant : kind.constants) {
        if (PyModule_AddIntConstant(module, constant.name, constant.value) < 0)
            return false;
    }
    return true;
}

std::vector<PyMethodDef> JoinMethodTables(std::initializer_list<const PyMethodDef*> families) {
    return JoinTables(families);
}

std::vector<PyGetSetDef> JoinPropertyTables(std::initializer_list<const PyGetSetDef*> families) {
    return JoinTables(families);
}

// Sets no Python error when it answers false, so the caller raises its own, as SetParent does.
bool IsSpaceObjectScript(PyObject* object) {
    if (SpaceObjectScriptType() == nullptr) {
        common::LogError("PySpaceObjectType is not initialized!");
        return false;
    }
    return object != nullptr && PyObject_TypeCheck(object, &g_spaceObjectType);
}

PyObject* WrapSpaceObject(ISpaceObject& object, PyTypeObject* type) {
    // An existing wrapper is returned whatever its type; `type` counts only when a new one is
    // made.
    if (AttachCounter* existing = object.GetScriptObject()) {
        PyObject* wrapper = existing->AsScriptObject();
        Py_INCREF(wrapper);
        return wrapper;
    }
    if (type == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the object's script type is not made");
        return nullptr;
    }
    // Allocates without running __init__, so a type that refuses construction by scripts can still
    // be made here.
    PyObject* made = type->tp_alloc(type, 0);
    if (made != nullptr)
        BindSpaceObject(made, object);
    return made;
}

// A new wrapper has one reference, the caller's. If the object's node has a parent it leaves here
// with two, so a script dropping its own does not destroy an object still in the scene.
void BindSpaceObject(PyObject* made, ISpaceObject& object, python::bind::DetachHook hook) {
    PySpaceObject* wrapper = Wrapper(made);
    // The weak-reference list stays: a subclass's __init__ may have taken some before binding.
    wrapper->head.native = &object;
    wrapper->visibleObject = object.AsVisibleObject();
    wrapper->head.detach = hook;
    object.SetScriptObject(reinterpret_cast<AttachCounter*>(wrapper));
    // Placed in a scene, the engine holds the wrapper as it holds the object.
    if (ISpaceNode* node = object.GetSpaceNode(); node != nullptr && node->GetParent() != nullptr)
        Py_INCREF(made);
}

// Both pointers lead to the same object, so they are cleared together. The object's back-pointer
// is left alone; ReleaseSpaceObject clears that itself.
void InvalidateSpaceObject(PyObject* self) {
    PySpaceObject* wrapper = Wrapper(self);
    wrapper->head.native = nullptr;
    wrapper->visibleObject = nullptr;
}

void BorrowFor(PyObject* wrapper, bool madeNow) {
    if (wrapper != nullptr && madeNow)
        Wrapper(wrapper)->borrowed = true;
}

// The pointers on both sides are cleared before the release, so the object's destruction cannot
// reach a wrapper that is being deallocated.
void ReleaseSpaceObject(PyObject* self) {
    ISpaceObject* object = SpaceObjectOf(self);
    // The hook ran first and the object is gone, so nothing is left to release.
    if (object == nullptr)
        return;
    const bool borrowed = Wrapper(self)->borrowed;
    InvalidateSpaceObject(self);
    object->SetScriptObject(nullptr);
    if (borrowed)
        return;
    // One release, not two: the node takes its object with it.
    if (ISpaceNode* node = object->GetSpaceNode())
        node->Release();
    else
        object->Release();
}

ISpaceObject* SpaceObjectOf(PyObject* wrapper) { return static_cast<ISpaceObject*>(Wrapper(wrapper)->head.native); }

}  // namespace zubo::world
