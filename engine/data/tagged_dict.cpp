/*
 * Implements the Python type taggeddict, a dictionary whose table is built anew for each change
 * instead of being edited in place. Lookups hash the key and search the table through Find; item
 * changes go through Rebuild, which collects the remaining pairs, adds the new one and hands the
 * list to InstallTaggedTable. Code that walks the entries while calling into the interpreter works
 * on a TaggedSnapshot. One lock flag, shared by all these dictionaries and set at the start, makes
 * item assignment, deletion, pop and the adding side of setdefault raise RuntimeError.
 */
#include "engine/data/tagged_dict.h"

#include <Python.h>

#include <string>

#include "engine/data/tagged_dict_iterator.h"
#include "engine/data/tagged_dict_table.h"
#include "engine/data/key_error.h"
#include "engine/python/type_object_init.h"

namespace zubo::data {
namespace {

constexpr const char* kLockedMessage = "tagged dictionary locked as const";
// The object's own words and two words per slot, in this build's 8-byte words.
constexpr Py_ssize_t kObjectBytes = 16;
constexpr Py_ssize_t kSlotBytes = 16;

// Starts locked, yet new dictionaries can still be filled, because Init asks about the lock only
// when there are entries already.
uint32_t g_locked = 1;

TaggedDictObject* AsTagged(PyObject* self) { return reinterpret_cast<TaggedDictObject*>(self); }

bool RefusedWhileLocked() {
    if (g_locked != 0) {
        PyErr_SetString(PyExc_RuntimeError, kLockedMessage);
        return true;
    }
    return false;
}

// Returns a new reference; the slot must come from a successful Find on the table as it is now.
PyObject* Found(TaggedDictObject* dict, int64_t slot) {
    PyObject* value = SlotValue(dict->table[slot]);
    Py_INCREF(value);
    return value;
}

// Looks the key up: its slot, -1 when absent, -2 with the error set.
int64_t Find(TaggedDictObject* dict, PyObject* key) {
    uint32_t hash = 0;
    if (!TaggedHash(key, hash)) {
        return -2;
    }
    return FindTaggedSlot(dict, key, hash);
}

// Rebuilds the table without the key's entry and, when value is given, with (key, value)
// appended; the removed value goes to removed when asked for. 1 when done, 0 when removing an
// absent key, -1 with the error set.
int Rebuild(TaggedDictObject* dict, PyObject* key, PyObject* value, PyObject** removed = nullptr) {
    // The hash is kept for the new pair as well, so the key is hashed once for both the search and
    // the insertion.
    uint32_t hash = 0;
    if (!TaggedHash(key, hash)) {
        return -1;
    }
    const int64_t slot = FindTaggedSlot(dict, key, hash);
    if (slot == -2 || (slot == -1 && value == nullptr)) {
        return slot == -2 ? -1 : 0;
    }
    // The slot was found on this table and nothing has run since, so the snapshot matches it.
    TaggedSnapshot snapshot(dict);
    // The snapshot lists only used slots, so the slot number is turned into a position by counting
    // the used slots before it. With slots 0, 2 and 5 in use, slot 5 is position 2. A value of -1
    // leaves nothing out.
    int64_t skip = -1;
    if (slot >= 0) {
        skip = 0;
        for (uint32_t i = 0; i < static_cast<uint32_t>(slot); ++i) {
            skip += dict->table[i].key != 0 ? 1 : 0;
        }
        if (removed != nullptr) {
            *removed = snapshot.Pairs()[static_cast<size_t>(skip)].value;
            // The caller gets its own reference, taken before the new table replaces the one that
            // holds the value.
            Py_INCREF(*removed);
        }
    }
    std::vector<TaggedPair> pairs;
    // The kept pairs come with their hashes, so the other keys need not be hashed again.
    if (!snapshot.TakeHashed(skip, pairs)) {
        if (removed != nullptr) {
            Py_CLEAR(*removed);
        }
        return -1;
    }
    // Replacing a value therefore stores the key object passed in now, not the equal one that was
    // there before.
    if (value != nullptr) {
        Py_INCREF(key);
        Py_INCREF(value);
        pairs.push_back({key, value, hash});
    }
    // The list is handed over with its references: neither outcome releases the pairs here, in
    // contrast to the failed hashing in FillFromDict.
    if (!InstallTaggedTable(dict, pairs)) {
        if (removed != nullptr) {
            Py_CLEAR(*removed);
        }
        return -1;
    }
    return 1;
}

// The new table holds the source's entries only; nothing already in the dictionary is merged in.
bool FillFromDict(TaggedDictObject* dict, PyObject* source) {
    std::vector<TaggedPair> pairs;
    pairs.reserve(static_cast<size_t>(PyDict_Size(source)));
    Py_ssize_t position = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    // Only references are gathered in this loop. Hashing a key can run script code, which might
    // change the source while PyDict_Next is walking it, so it waits for the second loop, when the
    // pairs hold their own references.
    while (PyDict_Next(source, &position, &key, &value)) {
        Py_INCREF(key);
        Py_INCREF(value);
        pairs.push_back({key, value, 0});
    }
    for (TaggedPair& pair : pairs) {
        if (!TaggedHash(pair.key, pair.hash)) {
            ReleasePairs(pairs);
            return false;
        }
    }
    return InstallTaggedTable(dict, pairs);
}

// Leaves a valid empty dictionary, since a subclass may override __init__ and never reach Init.
PyObject* New(PyTypeObject* type, PyObject*, PyObject*) {
    PyObject* self = type->tp_alloc(type, 0);
    if (self != nullptr) {
        AsTagged(self)->table = nullptr;
        AsTagged(self)->count = 0;
        AsTagged(self)->stamp = 0;
    }
    return self;
}

int Init(PyObject* self, PyObject* args, PyObject* kwargs) {
    static const char* keywords[] = {"src_dict", nullptr};
    PyObject* source = nullptr;
    if (!PyArg_ParseTupleAndKeywords(args, kwargs, "|O:taggeddict", const_cast<char**>(keywords), &source)) {
        return -1;
    }
    // Called without a source, Init leaves the contents as they are.
    if (source == nullptr) {
        return 0;
    }
    // Dict subclasses are accepted; another mapping or a list of pairs raises KeyError carrying
    // the argument itself.
    if (!PyDict_Check(source)) {
        RaiseKeyError(source);
        return -1;
    }
    // Calling __init__ again on a filled dictionary would change it behind the lock.
    if (AsTagged(self)->count > 0 && RefusedWhileLocked()) {
        return -1;
    }
    return FillFromDict(AsTagged(self), source) ? 0 : -1;
}

// Serves the garbage collector, Deallocate and the clear method alike: installing an empty list of
// pairs empties the dictionary.
int Clear(PyObject* self) {
    std::vector<TaggedPair> none;
    InstallTaggedTable(AsTagged(self), none);
    return 0;
}

void Deallocate(PyObject* self) {
    // Untracked first, so that a collection started while the entries are being dropped does not
    // visit a half-destroyed object.
    PyObject_GC_UnTrack(self);
    // The trashcan macros postpone deeply nested deallocations, which could otherwise exhaust the
    // C stack.
    Py_TRASHCAN_SAFE_BEGIN(self) Clear(self);
    Py_TYPE(self)->tp_free(self);
    Py_TRASHCAN_SAFE_END(self)
}

int Traverse(PyObject* self, visitproc visit, void* arg) {
    const TaggedDictObject* dict = AsTagged(self);
    // The number of slots is not stored but derived from the count, so table and count must always
    // change together.
    const uint32_t capacity = TaggedCapacity(dict->count);
    for (uint32_t i = 0; i < capacity; ++i) {
        // A zero key word marks an empty slot, whose value must not be visited.
        if (dict->table[i].key != 0) {
            Py_VISIT(SlotKey(dict->table[i]));
            Py_VISIT(SlotValue(dict->table[i]));
        }
    }
    return 0;
}

Py_ssize_t Length(PyObject* self) { return AsTagged(self)->count; }

// Gives subclasses the __missing__ hook that dict subclasses have; the exact type skips the lookup
// and raises KeyError at once. The hook's result is returned but not stored.
PyObject* CallMissing(PyObject* self, PyObject* key) {
    if (Py_TYPE(self) != TaggedDictType()) {
        static PyObject* name = PyString_InternFromString("__missing__");
        // Looked up on the type, as for other special methods, so an attribute on the instance has
        // no effect. The reference is borrowed.
        PyObject* missing = _PyType_Lookup(Py_TYPE(self), name);
        if (missing != nullptr) {
            // The lookup gives the raw attribute, so a function has to be bound to self by hand;
            // one that is no descriptor is called with the key alone.
            if (descrgetfunc get = Py_TYPE(missing)->tp_descr_get) {
                PyObject* bound = get(missing, self, reinterpret_cast<PyObject*>(Py_TYPE(self)));
                if (bound == nullptr) {
                    return nullptr;
                }
                PyObject* result = PyObject_CallFunctionObjArgs(bound, key, nullptr);
                Py_DECREF(bound);
                return result;
            }
            return PyObject_CallFunctionObjArgs(missing, key, nullptr);
        }
    }
    RaiseKeyError(key);
    return nullptr;
}

PyObject* Subscript(PyObject* self, PyObject* key) {
    const int64_t slot = Find(AsTagged(self), key);
    if (slot == -2) {
        return nullptr;
    }
    return slot >= 0 ? Found(AsTagged(self), slot) : CallMissing(self, key);
}

// The interpreter passes a null value for del, and only then can Rebuild return 0, for an absent
// key. The lock is tested first, so a locked dictionary raises RuntimeError even if the key is
// absent.
int AssignSubscript(PyObject* self, PyObject* key, PyObject* value) {
    if (RefusedWhileLocked()) {
        return -1;
    }
    const int done = Rebuild(AsTagged(self), key, value);
    if (done == 0) {
        RaiseKeyError(key);
    }
    return done == 1 ? 0 : -1;
}

// Follows the sequence protocol, with -1 for an error, which ContainsMethod turns into a null
// result.
int Contains(PyObject* self, PyObject* key) {
    const int64_t slot = Find(AsTagged(self), key);
    return slot == -2 ? -1 : (slot >= 0 ? 1 : 0);
}

PyObject* ContainsMethod(PyObject* self, PyObject* key) {
    const int found = Contains(self, key);
    return found < 0 ? nullptr : PyBool_FromLong(found);
}

PyObject* HasKey(PyObject* self, PyObject* key) {
    // The warning is issued only when Python 3 warnings are on, and the result is negative when a
    // filter turns it into an exception.
    if (PyErr_WarnPy3k("dict.has_key() not supported in 3.x; use the in operator", 1) < 0) {
        return nullptr;
    }
    return ContainsMethod(self, key);
}

PyObject* SizeOf(PyObject* self, PyObject*) {
    // With a capacity of 8 slots this gives 16 + 16 * 8 = 144 bytes; the keys and values
    // themselves are not counted.
    return PyInt_FromSsize_t(kObjectBytes + kSlotBytes * TaggedCapacity(AsTagged(self)->count));
}

PyObject* IsTagged(PyObject*, PyObject*) { Py_RETURN_TRUE; }

// An absent key gives the fallback, without calling __missing__.
PyObject* Get(PyObject* self, PyObject* args) {
    PyObject* key = nullptr;
    PyObject* fallback = Py_None;
    if (!PyArg_UnpackTuple(args, "get", 1, 2, &key, &fallback)) {
        return nullptr;
    }
    const int64_t slot = Find(AsTagged(self), key);
    if (slot == -2) {
        return nullptr;
    }
    if (slot >= 0) {
        return Found(AsTagged(self), slot);
    }
    // PyArg_UnpackTuple lends its results, so the fallback needs a reference of its own before it
    // is returned.
    Py_INCREF(fallback);
    return fallback;
}

PyObject* SetDefault(PyObject* self, PyObject* args) {
    PyObject* key = nullptr;
    PyObject* fallback = Py_None;
    if (!PyArg_UnpackTuple(args, "setdefault", 1, 2, &key, &fallback)) {
        return nullptr;
    }
    const int64_t slot = Find(AsTagged(self), key);
    if (slot == -2) {
        return nullptr;
    }
    if (slot >= 0) {
        return Found(AsTagged(self), slot);
    }
    // The lock matters only now that something must be added; a key already present is returned
    // from a locked dictionary too. With a value given Rebuild never returns 0, so testing for a
    // negative result is enough.
    if (RefusedWhileLocked() || Rebuild(AsTagged(self), key, fallback) < 0) {
        return nullptr;
    }
    Py_INCREF(fallback);
    return fallback;
}

PyObject* Pop(PyObject* self, PyObject* args) {
    PyObject* key = nullptr;
    PyObject* fallback = nullptr;
    // The lock is tested before the key is looked up, so a locked dictionary refuses pop even when
    // a fallback is given.
    if (!PyArg_UnpackTuple(args, "pop", 1, 2, &key, &fallback) || RefusedWhileLocked()) {
        return nullptr;
    }
    PyObject* value = nullptr;
    const int done = Rebuild(AsTagged(self), key, nullptr, &value);
    // Rebuild has already taken the reference, which passes straight to the caller.
    if (done == 1) {
        return value;
    }
    if (done == 0 && fallback != nullptr) {
        Py_INCREF(fallback);
        return fallback;
    }
    if (done == 0) {
        RaiseKeyError(key);
    }
    return nullptr;
}

enum class Part { kKey, kValue, kItem };

// Shared by keys, values and items. Creating the list or a tuple can start a garbage collection
// and with it script code, so the loop walks a snapshot and not the live table.
PyObject* EntryList(PyObject* self, Part part) {
    TaggedSnapshot snapshot(AsTagged(self));
    const std::vector<TaggedPair>& pairs = snapshot.Pairs();
    PyObject* list = PyList_New(static_cast<Py_ssize_t>(pairs.size()));
    for (size_t i = 0; list != nullptr && i < pairs.size(); ++i) {
        PyObject* entry = part == Part::kKey     ? pairs[i].key
                          : part == Part::kValue ? pairs[i].value
                                                 : PyTuple_Pack(2, pairs[i].key, pairs[i].value);
        if (entry == nullptr) {
            Py_CLEAR(list);
            break;
        }
        // PyList_SET_ITEM takes over a reference. A key or value needs a new one for that, while a
        // tuple just packed already comes with its own.
        if (part != Part::kItem) {
            Py_INCREF(entry);
        }
        PyList_SET_ITEM(list, static_cast<Py_ssize_t>(i), entry);
    }
    return list;
}

PyObject* Keys(PyObject* self, PyObject*) { return EntryList(self, Part::kKey); }
PyObject* Values(PyObject* self, PyObject*) { return EntryList(self, Part::kValue); }
PyObject* Items(PyObject* self, PyObject*) { return EntryList(self, Part::kItem); }

PyObject* ClearMethod(PyObject* self, PyObject*) {
    Clear(self);
    Py_RETURN_NONE;
}

PyObject* CopyMethod(PyObject* self, PyObject*) { return TaggedDictPlainCopy(self); }

PyObject* Reduce(PyObject* self, PyObject*) {
    // A failed copy is passed on: pickling it as an empty dictionary would lose the data.
    PyObject* copy = TaggedDictPlainCopy(self);
    if (copy == nullptr) {
        return nullptr;
    }
    // N hands the copy over without another reference. Unpickling calls the type with the plain
    // dictionary, which reaches Init on an empty object and so works while the lock is set.
    PyObject* result = Py_BuildValue("(O(N))", Py_TYPE(self), copy);
    return result;
}

// One function is made for each kind, because an entry in the method table has no place for an
// extra argument.
template <TaggedIteration Kind>
PyObject* Iterate(PyObject* self, PyObject*) {
    return NewTaggedDictIterator(AsTagged(self), Kind);
}

PyObject* IterateKeys(PyObject* self) { return NewTaggedDictIterator(AsTagged(self), TaggedIteration::kKeys); }

PyObject* Repr(PyObject* self) {
    // Positive when this dictionary is already being printed further up, as when it contains
    // itself; the inner one is then shown as {...}. Negative means an error is set.
    const int entered = Py_ReprEnter(self);
    if (entered != 0) {
        return entered > 0 ? PyString_FromString("{...}") : nullptr;
    }
    std::string text = "{";
    bool failed = false;
    {
        TaggedSnapshot snapshot(AsTagged(self));
        for (const TaggedPair& pair : snapshot.Pairs()) {
            PyObject* key = PyObject_Repr(pair.key);
            PyObject* value = key != nullptr ? PyObject_Repr(pair.value) : nullptr;
            failed = value == nullptr;
            if (!failed) {
                // A length above 1 means that a pair already follows the opening brace, so a comma
                // is due.
                text += text.size() > 1 ? ", " : "";
                text.append(PyString_AS_STRING(key), PyString_GET_SIZE(key));
                text += ": ";
                text.append(PyString_AS_STRING(value), PyString_GET_SIZE(value));
            }
            Py_XDECREF(key);
            Py_XDECREF(value);
            if (failed) {
                // Leaves the loop instead of returning, so that Py_ReprLeave runs on failure too;
                // otherwise the next repr of this object would take it for a recursive one.
                break;
            }
        }
    }
    Py_ReprLeave(self);
    if (failed) {
        return nullptr;
    }
    text += "}";
    return PyString_FromStringAndSize(text.data(), static_cast<Py_ssize_t>(text.size()));
}

// METH_COEXIST puts the first two functions in place of the wrappers that would be made from the
// type's slots, so calling them by name goes directly to the C function.
PyMethodDef g_methods[] = {
    {"__contains__", ContainsMethod, METH_O | METH_COEXIST, "D.__contains__(k) -> True if D has a key k, else False"},
    {"__getitem__", Subscript, METH_O | METH_COEXIST, "x.__getitem__(y) <==> x[y]"},
    {"__sizeof__", SizeOf, METH_NOARGS, "D.__sizeof__() -> size of D in memory, in bytes"},
    {"__tagged_dict__", IsTagged, METH_NOARGS, nullptr},
    {"has_key", HasKey, METH_O, "D.has_key(k) -> True if D has a key k, else False"},
    {"get", Get, METH_VARARGS, "D.get(k[,d]) -> D[k] if k in D, else d.  d defaults to None."},
    {"setdefault", SetDefault, METH_VARARGS, "D.setdefault(k[,d]) -> D.get(k,d), also set D[k]=d if k not in D"},
    {"pop", Pop, METH_VARARGS,
     "D.pop(k[,d]) -> v, remove specified key and return the corresponding value.\n\t\tIf key is not found, d is "
     "returned if given, otherwise KeyError is raised"},
    {"keys", Keys, METH_NOARGS, "D.keys() -> list of D's keys"},
    {"items", Items, METH_NOARGS, "D.items() -> list of D's (key, value) pairs, as 2-tuples"},
    {"values", Values, METH_NOARGS, "D.values() -> list of D's values"},
    {"clear", ClearMethod, METH_NOARGS, "D.clear() -> None.  Remove all items from D."},
    {"copy", CopyMethod, METH_NOARGS, "D.copy() -> a shallow copy of D"},
    {"__copy__", CopyMethod, METH_NOARGS, nullptr},
    {"__deepcopy__", CopyMethod, METH_O, nullptr},
    {"__reduce__", Reduce, METH_NOARGS, nullptr},
    {"iterkeys", Iterate<TaggedIteration::kKeys>, METH_NOARGS, "D.iterkeys() -> an iterator over the keys of D"},
    {"itervalues", Iterate<TaggedIteration::kValues>, METH_NOARGS,
     "D.itervalues() -> an iterator over the values of D"},
    {"iteritems", Iterate<TaggedIteration::kItems>, METH_NOARGS,
     "D.iteritems() -> an iterator over the (key, value) items of D"},
    {nullptr, nullptr, 0, nullptr},
};

PyMappingMethods g_mapping = {Length, Subscript, AssignSubscript};
PySequenceMethods g_sequence = {};
PyTypeObject g_type;

}  // namespace

PyTypeObject* TaggedDictType() {
    // The type object is filled in on the first call, and a set name marks it as done.
    // PyType_Ready is left to NewTaggedDict or another caller.
    if (g_type.tp_name == nullptr) {
        python::InitTypeObject(g_type, "taggeddict.taggeddict", sizeof(TaggedDictObject));
        g_type.tp_flags |= Py_TPFLAGS_BASETYPE | Py_TPFLAGS_HAVE_GC;
        g_type.tp_doc = "TaggedDict objects";
        g_type.tp_new = New;
        g_type.tp_init = Init;
        g_type.tp_alloc = PyType_GenericAlloc;
        g_type.tp_free = PyObject_GC_Del;
        g_type.tp_dealloc = Deallocate;
        g_type.tp_traverse = Traverse;
        g_type.tp_clear = Clear;
        g_type.tp_repr = Repr;
        // The contents can change, so the dictionary itself cannot be used as a key.
        g_type.tp_hash = PyObject_HashNotImplemented;
        // Makes the in operator search by hash; without it the interpreter would iterate over all
        // keys.
        g_sequence.sq_contains = Contains;
        g_type.tp_as_sequence = &g_sequence;
        g_type.tp_as_mapping = &g_mapping;
        g_type.tp_iter = IterateKeys;
        g_type.tp_getattro = PyObject_GenericGetAttr;
        g_type.tp_methods = g_methods;
    }
    return &g_type;
}

bool IsTaggedDictLocked() { return g_locked != 0; }

// Returns true only when the state changed, so a caller can tell whether it has anything to
// restore afterwards.
bool SetTaggedDictLocked(bool locked) {
    if ((g_locked != 0) == locked) {
        return false;
    }
    g_locked = locked ? 1 : 0;
    return true;
}

PyObject* NewTaggedDict(PyObject* dict) {
    PyTypeObject* type = TaggedDictType();
    // Returns at once when the type is ready already, so repeating it for each new dictionary
    // costs little.
    if (PyType_Ready(type) < 0) {
        return nullptr;
    }
    // Goes through New and Init, so the argument must be a dict. A null one ends the argument list
    // early and gives an empty dictionary.
    return PyObject_CallFunctionObjArgs(reinterpret_cast<PyObject*>(type), dict, nullptr);
}

// Builds an ordinary dict with the same keys and values. Values of exactly this type are copied
// into plain dicts as well, at any depth of direct nesting; subclass instances and tagged
// dictionaries inside lists or other containers are shared as they are.
PyObject* TaggedDictPlainCopy(PyObject* tagged) {
    // A dictionary that contains itself would recurse without end; the interpreter's recursion
    // limit turns that into an error.
    if (Py_EnterRecursiveCall(" while copying a tagged dictionary") != 0) {
        return nullptr;
    }
    PyObject* copy = PyDict_New();
    TaggedSnapshot snapshot(AsTagged(tagged));
    for (const TaggedPair& pair : snapshot.Pairs()) {
        // Covers both a failed PyDict_New and an entry that failed in the previous round.
        if (copy == nullptr) {
            break;
        }
        const bool nested = Py_TYPE(pair.value) == TaggedDictType();
        PyObject* value = nested ? TaggedDictPlainCopy(pair.value) : pair.value;
        if (value == nullptr || PyDict_SetItem(copy, pair.key, value) < 0) {
            Py_CLEAR(copy);
        }
        // PyDict_SetItem takes its own reference, so the nested copy made here must be dropped,
        // whereas a plain value was only borrowed.
        if (nested) {
            Py_XDECREF(value);
        }
    }
    // Has to match the successful enter above on failure too, which is why the loop breaks and
    // does not return.
    Py_LeaveRecursiveCall();
    return copy;
}

}  // namespace zubo::data
