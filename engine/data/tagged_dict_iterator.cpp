#include "engine/data/tagged_dict_iterator.h"

#include <Python.h>

#include <array>

#include "engine/data/tagged_dict_table.h"
#include "engine/python/type_object_init.h"

namespace zubo::data {
namespace {

struct TaggedDictIterator {
    PyObject_HEAD TaggedDictObject* dict;  // null once exhausted
    uint32_t count;
    uint32_t position;
    Py_ssize_t remaining;
    PyObject* item;  // the item iterator's reusable 2-tuple
    bool changed;
};

TaggedDictIterator* AsIterator(PyObject* self) { return reinterpret_cast<TaggedDictIterator*>(self); }

void DeallocateIterator(PyObject* self) {
    PyObject_GC_UnTrack(self);
    Py_XDECREF(AsIterator(self)->dict);
    Py_XDECREF(AsIterator(self)->item);
    PyObject_GC_Del(self);
}

int TraverseIterator(PyObject* self, visitproc visit, void* arg) {
    Py_VISIT(AsIterator(self)->dict);
    Py_VISIT(AsIterator(self)->item);
    return 0;
}

// The next filled slot, or null when the iteration ends (with RuntimeError once the
// dictionary changed size).
const TaggedSlot* NextSlot(TaggedDictIterator* it) {
    if (it->dict == nullptr) {
        return nullptr;
    }
    if (it->changed || it->dict->count != it->count) {
        it->changed = true;
        PyErr_SetString(PyExc_RuntimeError, "dictionary changed size during iteration");
        return nullptr;
    }
    const uint32_t capacity = TaggedCapacity(it->dict->count);
    while (it->remaining > 0 && it->position < capacity) {
        const TaggedSlot& slot = it->dict->table[it->position++];
        if (slot.key != 0) {
            --it->remaining;
            return &slot;
        }
    }
    Py_CLEAR(it->dict);
    return nullptr;
}

PyObject* NextKey(PyObject* self) {
    const TaggedSlot* slot = NextSlot(AsIterator(self));
    if (slot == nullptr) {
        return nullptr;
    }
    Py_INCREF(SlotKey(*slot));
    return SlotKey(*slot);
}

PyObject* NextValue(PyObject* self) {
    const TaggedSlot* slot = NextSlot(AsIterator(self));
    if (slot == nullptr) {
        return nullptr;
    }
    Py_INCREF(SlotValue(*slot));
    return SlotValue(*slot);
}

PyObject* NextItem(PyObject* self) {
    TaggedDictIterator* it = AsIterator(self);
    const TaggedSlot* slot = NextSlot(it);
    if (slot == nullptr) {
        return nullptr;
    }
    PyObject* key = SlotKey(*slot);
    PyObject* value = SlotValue(*slot);
    Py_INCREF(key);
    Py_INCREF(value);
    PyObject* item = it->item;
    if (item != nullptr && Py_REFCNT(item) == 1) {
        // Nobody else holds the tuple: it is refilled instead of made anew.
        Py_INCREF(item);
        PyObject* oldKey = PyTuple_GET_ITEM(item, 0);
        PyObject* oldValue = PyTuple_GET_ITEM(item, 1);
        PyTuple_SET_ITEM(item, 0, key);
        PyTuple_SET_ITEM(item, 1, value);
        Py_DECREF(oldKey);
        Py_DECREF(oldValue);
        return item;
    }
    item = PyTuple_New(2);
    if (item == nullptr) {
        Py_DECREF(key);
        Py_DECREF(value);
        return nullptr;
    }
    PyTuple_SET_ITEM(item, 0, key);
    PyTuple_SET_ITEM(item, 1, value);
    return item;
}

PyObject* LengthHint(PyObject* self, PyObject*) {
    TaggedDictIterator* it = AsIterator(self);
    const bool live = it->dict != nullptr && !it->changed && it->dict->count == it->count;
    return PyInt_FromSsize_t(live ? it->remaining : 0);
}

PyMethodDef g_iteratorMethods[] = {
    {"__length_hint__", LengthHint, METH_NOARGS, "Private method returning an estimate of len(list(it))."},
    {nullptr, nullptr, 0, nullptr},
};

struct IteratorKind {
    const char* name;
    iternextfunc next;
};

constexpr std::array<IteratorKind, 3> kKinds = {{
    {"taggeddictionary-keyiterator", NextKey},
    {"taggeddictionary-valueiterator", NextValue},
    {"taggeddictionary-itemiterator", NextItem},
}};

std::array<PyTypeObject, 3> g_types;

}  // namespace

PyTypeObject* TaggedDictIteratorType(TaggedIteration kind) {
    const size_t index = static_cast<size_t>(kind);
    PyTypeObject& type = g_types[index];
    if (type.tp_name == nullptr) {
        python::InitTypeObject(type, kKinds[index].name, sizeof(TaggedDictIterator));
        type.tp_flags |= Py_TPFLAGS_HAVE_GC;
        type.tp_dealloc = DeallocateIterator;
        type.tp_traverse = TraverseIterator;
        type.tp_getattro = PyObject_GenericGetAttr;
        type.tp_iter = PyObject_SelfIter;
        type.tp_iternext = kKinds[index].next;
        type.tp_methods = g_iteratorMethods;
    }
    return &type;
}

PyObject* NewTaggedDictIterator(TaggedDictObject* dict, TaggedIteration kind) {
    PyTypeObject* type = TaggedDictIteratorType(kind);
    if (PyType_Ready(type) < 0) {
        return nullptr;
    }
    TaggedDictIterator* it = PyObject_GC_New(TaggedDictIterator, type);
    if (it == nullptr) {
        return nullptr;
    }
    Py_INCREF(dict);
    it->dict = dict;
    it->count = dict->count;
    it->position = 0;
    it->remaining = dict->count;
    it->item = nullptr;
    it->changed = false;
    if (kind == TaggedIteration::kItems) {
        it->item = PyTuple_Pack(2, Py_None, Py_None);
        if (it->item == nullptr) {
            Py_DECREF(it);
            return nullptr;
        }
    }
    PyObject_GC_Track(it);
    return reinterpret_cast<PyObject*>(it);
}

}  // namespace zubo::data
