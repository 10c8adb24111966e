#include "engine/python/py_object_plus.h"

#include <Python.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "engine/python/type_object_init.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

PyObject* RefuseObjectPlusConstruction(PyTypeObject* type, PyObject*, PyObject*) {
    PyErr_Format(PyExc_TypeError, "%s() Cannot directly construct objects of this type", type->tp_name);
    return nullptr;
}

int InitialiseNothing(PyObject*, PyObject*, PyObject*) { return 0; }

// The attribute tables by type; written on the main thread while types are made.
std::map<const PyTypeObject*, std::vector<PyObjectPlus::AttributeHook>>& AttributeTables() {
    static std::map<const PyTypeObject*, std::vector<PyObjectPlus::AttributeHook>> tables;
    return tables;
}

// The hook of that name in the type's table or a base's; null when none has it.
const PyObjectPlus::AttributeHook* FindHook(PyTypeObject* type, PyObject* name) {
    if (!PyString_Check(name)) {
        return nullptr;
    }
    const char* text = PyString_AS_STRING(name);
    auto& tables = AttributeTables();
    for (PyTypeObject* at = type; at != nullptr; at = at->tp_base) {
        const auto found = tables.find(at);
        if (found == tables.end()) {
            continue;
        }
        for (const auto& hook : found->second) {
            if (std::strcmp(hook.name, text) == 0) {
                return &hook;
            }
        }
    }
    return nullptr;
}

int CompareAddresses(PyObject* left, PyObject* right) {
    if (left == right) {
        return 0;
    }
    return reinterpret_cast<uintptr_t>(left) < reinterpret_cast<uintptr_t>(right) ? -1 : 1;
}

PyObject* RichCompare(PyObject*, PyObject*, int) {
    if (PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    Py_INCREF(Py_NotImplemented);
    return Py_NotImplemented;
}

long HashAddress(PyObject* self) { return _Py_HashPointer(self); }

// The fields of the collector's record: they end where the object starts, and the record's tail
// (its alignment padding, which the collector never writes) holds the virtual-table pointer that
// comes before the script header.
using CollectorFields = decltype(PyGC_Head::gc);
constexpr size_t kRecordRoom = sizeof(PyGC_Head);

PyObject* Describe(PyObject* self) {
    char text[256];
    std::snprintf(text, sizeof(text), "%s at 0x%" PRIxPTR, Py_TYPE(self)->tp_name, reinterpret_cast<uintptr_t>(self));
    return PyString_FromString(text);
}

// The optional text is the caller's label; the description is the same with or without it.
PyObject* ToString(PyObject* self, PyObject* args) {
    const char* label = nullptr;
    if (!PyArg_ParseTuple(args, "|s:ToString", &label)) {
        return nullptr;
    }
    return Describe(self);
}

PyMethodDef g_objectPlusMethods[] = {
    {"ToString", ToString, METH_VARARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

void FillSharedSlots(PyTypeObject& type) {
    type.tp_new = RefuseObjectPlusConstruction;
    type.tp_init = InitialiseNothing;
    type.tp_compare = CompareAddresses;
    type.tp_richcompare = RichCompare;
    type.tp_hash = HashAddress;
    type.tp_methods = g_objectPlusMethods;
}

PyTypeObject g_objectPlusType;
PyTypeObject g_metaClassPlusType;

}  // namespace

PyObjectPlus::PyObjectPlus(PyTypeObject* type, bool deferReady) : PyTypeInit(type, false, deferReady) {}

PyObjectPlus::~PyObjectPlus() = default;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
ptrdiff_t PyObjectPlus::HeaderOffset() { return static_cast<ptrdiff_t>(offsetof(PyObjectPlus, header)); }

ptrdiff_t PyObjectPlus::WeakListOffset() {
    return static_cast<ptrdiff_t>(offsetof(PyObjectPlus, weakReferences)) - HeaderOffset();
}
#pragma GCC diagnostic pop

PyObjectPlus* PyObjectPlus::FromScript(PyObject* object) {
    if (object == nullptr || !PyObject_TypeCheck(object, Type())) {
        return nullptr;
    }
    return reinterpret_cast<PyObjectPlus*>(reinterpret_cast<char*>(object) - HeaderOffset());
}

void PyObjectPlus::IncRef() { Py_INCREF(GetScriptObject()); }

void PyObjectPlus::DecRef() { Py_DECREF(GetScriptObject()); }

void PyObjectPlus::Deallocate(PyObject* self) {
    PyObjectPlus* object = FromScript(self);
    // Before anything of the object goes: the collector may run while weak references are told.
    if (object->collected != 0) {
        PyObject_GC_UnTrack(self);
    }
    if (object->weakReferences != nullptr) {
        PyObject_ClearWeakRefs(self);
    }
    // The whole object starts where its most derived class starts, which need not be here.
    void* whole = dynamic_cast<void*>(object);
    PyTypeObject* type = Py_TYPE(self);
    const bool ownedByType = object->IsOwnedByType();
    object->~PyObjectPlus();
    if (ownedByType) {
        type->tp_free(whole);
    } else {
        operator delete(whole);
    }
}

int PyObjectPlus::CollectorTraverse(PyObject* self, ReferenceVisitor visit, void* argument) {
    return FromScript(self)->VisitReferences(visit, argument);
}

int PyObjectPlus::CollectorClear(PyObject* self) {
    FromScript(self)->ClearReferences();
    return 0;
}

int PyObjectPlus::VisitHeld(PyObjectPlus* held, ReferenceVisitor visit, void* argument) {
    // Not through GetScriptObject: the collector's walk must not ready anything.
    return held != nullptr && held->IsReady() ? visit(held->PyTypeInit::GetScriptObject(), argument) : 0;
}

void PyObjectPlus::EnableCollection(PyTypeObject* type) {
    if ((type->tp_flags & Py_TPFLAGS_READY) == 0) {
        type->tp_flags |= Py_TPFLAGS_HAVE_GC;
        type->tp_traverse = CollectorTraverse;
        type->tp_clear = CollectorClear;
    }
}

void PyObjectPlus::StartCollection() {
    if (collected != 0 || !IsReady() || !PyType_IS_GC(GetScriptType())) {
        return;
    }
    // The record lies in front of the header only in memory of this class's new, when the
    // script part starts the object and the fields fit in front of it.
    if (owned != 0 || dynamic_cast<void*>(this) != static_cast<void*>(this) ||
        static_cast<size_t>(HeaderOffset()) + sizeof(CollectorFields) > kRecordRoom) {
        common::LogError("A GC-aware object cannot be allocated with the standard new operator.");
        return;
    }
    collected = 1;
    PyObject_GC_Track(PyTypeInit::GetScriptObject());
}

void PyObjectPlus::SetAttributeTable(PyTypeObject* type, std::initializer_list<AttributeHook> hooks) {
    AttributeTables()[type] = std::vector<AttributeHook>(hooks);
}

void PyObjectPlus::EnableWeakReferences(PyTypeObject* type) { type->tp_weaklistoffset = WeakListOffset(); }

// The collector finds its record right in front of the script header: sizeof(PyGC_Head) before
// it, in the room left in front of the object.
void* PyObjectPlus::operator new(size_t size) {
    auto* memory = static_cast<char*>(std::malloc(kRecordRoom + size));
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    char* object = memory + kRecordRoom;
    if (static_cast<size_t>(HeaderOffset()) + sizeof(CollectorFields) <= kRecordRoom) {
        auto* fields = reinterpret_cast<CollectorFields*>(object + HeaderOffset() - sizeof(PyGC_Head));
        fields->gc_next = nullptr;
        fields->gc_prev = nullptr;
        fields->gc_refs = _PyGC_REFS_UNTRACKED;
    }
    return object;
}

void PyObjectPlus::operator delete(void* memory) {
    if (memory != nullptr) {
        std::free(static_cast<char*>(memory) - kRecordRoom);
    }
}

PyObject* PyObjectPlus::GetScriptObject() {
    if (!IsReady()) {
        Ready();
        StartCollection();
    }
    return PyTypeInit::GetScriptObject();
}

PyObject* PyObjectPlus::GetAttribute(PyObject* self, PyObject* name) {
    if (const AttributeHook* hook = FindHook(Py_TYPE(self), name); hook != nullptr && hook->get != nullptr) {
        return hook->get(*FromScript(self));
    }
    return PyObject_GenericGetAttr(self, name);
}

int PyObjectPlus::SetAttribute(PyObject* self, PyObject* name, PyObject* value) {
    if (const AttributeHook* hook = FindHook(Py_TYPE(self), name); hook != nullptr) {
        if (hook->set == nullptr || value == nullptr) {
            PyErr_Format(PyExc_TypeError, "Sorry, the attribute %s in %s is read-only", hook->name,
                         Py_TYPE(self)->tp_name);
            return -1;
        }
        return hook->set(*FromScript(self), value);
    }
    return PyObject_GenericSetAttr(self, name, value);
}

PyObject* PyObjectPlus::GetClassAttribute(PyObject* type, PyObject* name) {
    return PyType_Type.tp_getattro(type, name);
}

int PyObjectPlus::SetClassAttribute(PyObject* type, PyObject* name, PyObject* value) {
    Py_INCREF(name);
    if (PyString_Check(name)) {
        PyString_InternInPlace(&name);
    }
    const int result = PyObject_GenericSetAttr(type, name, value);
    Py_DECREF(name);
    // The interpreter caches attribute look-ups per type; a changed class must drop them.
    if (result == 0 && PyType_Check(type)) {
        PyType_Modified(reinterpret_cast<PyTypeObject*>(type));
    }
    return result;
}

// Filled at once; readied once an interpreter runs (engine objects whose script part waits can be
// made before).
PyTypeObject* PyObjectPlus::Type() {
    if (g_objectPlusType.tp_name == nullptr) {
        InitTypeObject(g_objectPlusType, "PyObjectPlus", sizeof(PyObjectPlus));
        FillSharedSlots(g_objectPlusType);
        g_objectPlusType.tp_dealloc = Deallocate;
        g_objectPlusType.tp_traverse = CollectorTraverse;
        g_objectPlusType.tp_clear = CollectorClear;
        g_objectPlusType.tp_repr = Describe;
        g_objectPlusType.tp_str = Describe;
        g_objectPlusType.tp_getattro = GetAttribute;
        g_objectPlusType.tp_setattro = SetAttribute;
    }
    if (!(g_objectPlusType.tp_flags & Py_TPFLAGS_READY) && Py_IsInitialized()) {
        PyType_Ready(&g_objectPlusType);
    }
    return &g_objectPlusType;
}

// Its instances are classes, so they keep the size, deallocation and collector slots of `type`.
PyTypeObject* PyMetaClassPlusType() {
    if (!(g_metaClassPlusType.tp_flags & Py_TPFLAGS_READY)) {
        InitTypeObject(g_metaClassPlusType, "PyMetaClassPlus", 0);
        FillSharedSlots(g_metaClassPlusType);
        g_metaClassPlusType.tp_base = &PyType_Type;
        g_metaClassPlusType.tp_repr = PyType_Type.tp_repr;
        g_metaClassPlusType.tp_getattro = PyObjectPlus::GetClassAttribute;
        g_metaClassPlusType.tp_setattro = PyObjectPlus::SetClassAttribute;
        PyType_Ready(&g_metaClassPlusType);
    }
    return &g_metaClassPlusType;
}

}  // namespace zubo::python
