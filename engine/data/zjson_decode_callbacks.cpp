/*
 * Builds Python 2 objects for the JSON decoder, which calls back for the strings, numbers,
 * containers and members it meets. Constructors hand out new references, and adding a member or an
 * item uses up the references of what is added. Strings pass through a small table that shares
 * repeated short texts, while new containers are held outside the garbage collector. The caller
 * runs TrackAll once the whole value stands; after a failure the destructors drop the held
 * references instead.
 */
#include "engine/data/zjson_decode_callbacks.h"

#include <Python.h>

#include <new>

#include "engine/data/script_ref.h"

namespace zubo::data {
namespace {

using telepat::ScriptRef;

// The scripts' identifier class, imported on the first identifier token and kept.
PyObject* g_objectIdClass = nullptr;

// A failed import leaves the pointer null, so the next identifier tries again.
PyObject* ObjectIdClass() {
    if (g_objectIdClass == nullptr) {
        ScriptRef module(PyImport_ImportModule("bson.objectid"));
        if (module) {
            g_objectIdClass = PyObject_GetAttrString(module.Get(), "ObjectId");
        }
    }
    return g_objectIdClass;
}

// UTF-16 units to the interpreter's four-byte characters; a surrogate without its pair stays as
// the lone unit it is.
PyObject* NewUnicode(const uint16_t* start, const uint16_t* end) {
    // The first pass counts characters to size the object. Its pair test must match the one in the
    // second loop, or the writes would run past the buffer.
    Py_ssize_t count = 0;
    for (const uint16_t* unit = start; unit < end; ++unit, ++count) {
        if (*unit >= 0xD800 && *unit <= 0xDBFF && unit + 1 < end && unit[1] >= 0xDC00 && unit[1] <= 0xDFFF) {
            ++unit;
        }
    }
    PyObject* text = PyUnicode_FromUnicode(nullptr, count);
    if (text == nullptr) {
        return nullptr;
    }
    Py_UNICODE* out = PyUnicode_AS_UNICODE(text);
    for (const uint16_t* unit = start; unit < end; ++unit) {
        // A pair becomes one character: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600.
        if (*unit >= 0xD800 && *unit <= 0xDBFF && unit + 1 < end && unit[1] >= 0xDC00 && unit[1] <= 0xDFFF) {
            *out++ = 0x10000 + ((static_cast<Py_UNICODE>(*unit) - 0xD800) << 10) + (unit[1] - 0xDC00);
            ++unit;
        } else {
            *out++ = *unit;
        }
    }
    return text;
}

// Units without surrogates map one to one onto the characters.
bool SameText(PyObject* text, const uint16_t* start, size_t count) {
    if (static_cast<size_t>(PyUnicode_GET_SIZE(text)) != count) {
        return false;
    }
    const Py_UNICODE* characters = PyUnicode_AS_UNICODE(text);
    for (size_t i = 0; i < count; ++i) {
        if (characters[i] != start[i]) {
            return false;
        }
    }
    return true;
}

JsonValue NewString(void* prv, uint16_t* start, uint16_t* end) {
    return static_cast<ScriptDecoding*>(prv)->strings.Make(start, end);
}

// PyDict_SetItem takes references of its own, so the two handed in are dropped whether or not it
// worked. A repeated name replaces the earlier value.
int AddMember(void* prv, JsonValue object, JsonValue name, JsonValue value) {
    const int result =
        PyDict_SetItem(static_cast<PyObject*>(object), static_cast<PyObject*>(name), static_cast<PyObject*>(value));
    static_cast<ScriptDecoding*>(prv)->containers.KeepOut(static_cast<PyObject*>(object));
    Py_DECREF(static_cast<PyObject*>(name));
    Py_DECREF(static_cast<PyObject*>(value));
    return result == 0;
}

int AddItem(void*, JsonValue array, JsonValue value) {
    const int result = PyList_Append(static_cast<PyObject*>(array), static_cast<PyObject*>(value));
    Py_DECREF(static_cast<PyObject*>(value));
    return result == 0;
}

// True, False and None are shared objects, but the codec gives up a reference to them as to any
// other value, so each use adds one.
JsonValue NewShared(PyObject* object) {
    Py_INCREF(object);
    return object;
}

JsonValue NewTrue(void*) { return NewShared(Py_True); }
JsonValue NewFalse(void*) { return NewShared(Py_False); }
JsonValue NewNull(void*) { return NewShared(Py_None); }
// Null with the error set when the container could not be made or kept.
JsonValue Kept(void* prv, PyObject* container) {
    if (container != nullptr && !static_cast<ScriptDecoding*>(prv)->containers.Keep(container)) {
        Py_DECREF(container);
        PyErr_NoMemory();
        return nullptr;
    }
    return container;
}

JsonValue NewObject(void* prv) { return Kept(prv, PyDict_New()); }
JsonValue NewArray(void* prv) { return Kept(prv, PyList_New(0)); }
JsonValue NewInt(void*, int32_t value) { return PyInt_FromLong(value); }
JsonValue NewLong(void*, int64_t value) { return PyLong_FromLongLong(value); }
JsonValue NewUnsignedLong(void*, uint64_t value) { return PyLong_FromUnsignedLongLong(value); }
JsonValue NewDouble(void*, double value) { return PyFloat_FromDouble(value); }

// A failure clears the script error, unlike in the other constructors: the codec gets a bare null.
JsonValue NewObjectId(void*, const char* text) {
    PyObject* type = ObjectIdClass();
    // The "s#" format reads an int length unless PY_SSIZE_T_CLEAN is defined, hence the cast.
    PyObject* id = type != nullptr ? PyObject_CallFunction(type, const_cast<char*>("s#"), text,
                                                           static_cast<int>(kJsonObjectIdLength))
                                   : nullptr;
    if (id == nullptr) {
        PyErr_Clear();
    }
    return id;
}

void Release(void*, JsonValue value) { Py_XDECREF(static_cast<PyObject*>(value)); }

}  // namespace

DecodedStrings::~DecodedStrings() {
    for (PyObject* text : slots) {
        Py_XDECREF(text);
    }
}

// The hash picks the slot and SameText decides. Two texts that share a slot evict each other,
// which costs a rebuild but cannot give the wrong text.
PyObject* DecodedStrings::Make(const uint16_t* start, const uint16_t* end) {
    const size_t count = static_cast<size_t>(end - start);
    if (count > kLongestKept) {
        return NewUnicode(start, end);
    }
    // FNV-1a over the units; a surrogate unit sends the text past the table.
    uint32_t hash = 2166136261u;
    for (const uint16_t* unit = start; unit < end; ++unit) {
        if (*unit >= 0xD800 && *unit <= 0xDFFF) {
            return NewUnicode(start, end);
        }
        hash = (hash ^ *unit) * 16777619u;
    }
    // Folds the upper half of the hash into the lower, as the remainder by 512 keeps just nine
    // bits.
    PyObject*& slot = slots[(hash ^ (hash >> 16)) % kSlots];
    if (slot == nullptr || !SameText(slot, start, count)) {
        // Made before the old text is let go, so that a failure leaves the slot as it was.
        PyObject* text = NewUnicode(start, end);
        if (text == nullptr) {
            return nullptr;
        }
        Py_XDECREF(slot);
        slot = text;
    }
    Py_INCREF(slot);
    return slot;
}

BuiltContainers::~BuiltContainers() {
    for (PyObject* container : kept) {
        Py_DECREF(container);
    }
}

bool BuiltContainers::Keep(PyObject* container) {
    try {
        kept.push_back(container);
    } catch (const std::bad_alloc&) {
        return false;
    }
    Py_INCREF(container);
    // A new list is tracked from the start, a new dict is not; untracking an untracked object does
    // nothing.
    PyObject_GC_UnTrack(container);
    return true;
}

void BuiltContainers::KeepOut(PyObject* dict) {
    // A dict retracks itself at each container member set: it is listed once.
    if (!_PyObject_GC_IS_TRACKED(dict)) {
        return;
    }
    // Only the last entry is compared. In {"a": {}, "b": {"c": {}}} the outer dict is listed at
    // "a", the inner one at "c", and the outer one again at "b".
    if (!trackedDicts.empty() && trackedDicts.back() == dict) {
        PyObject_GC_UnTrack(dict);
        return;
    }
    try {
        trackedDicts.push_back(dict);
    } catch (const std::bad_alloc&) {
        return;  // it stays in the collector, which only costs time
    }
    PyObject_GC_UnTrack(dict);
}

void BuiltContainers::TrackAll() {
    // Lists always join the collector; a dict joins it only if it tracked itself when a member was
    // set, as Python leaves a dict of plain values out.
    for (PyObject* container : kept) {
        if (!PyDict_CheckExact(container) && !_PyObject_GC_IS_TRACKED(container)) {
            PyObject_GC_Track(container);
        }
    }
    // The test also skips the second entry of a dict listed twice, since PyObject_GC_Track aborts
    // on an object already tracked.
    for (PyObject* dict : trackedDicts) {
        if (!_PyObject_GC_IS_TRACKED(dict)) {
            PyObject_GC_Track(dict);
        }
    }
    // These entries hold no reference, so they go first: a container replaced by a repeated name
    // may be freed in the loop below.
    trackedDicts.clear();
    for (PyObject* container : kept) {
        Py_DECREF(container);
    }
    kept.clear();
}

// The decoder keeps a bare pointer to decoding, which must outlive the run. The memory functions
// are Python's, so the interpreter lock must be held throughout.
void SetScriptDecoderCallbacks(JsonDecoder& decoder, ScriptDecoding& decoding) {
    decoder.prv = &decoding;
    decoder.newString = NewString;
    decoder.objectAddKey = AddMember;
    decoder.arrayAddItem = AddItem;
    decoder.newTrue = NewTrue;
    decoder.newFalse = NewFalse;
    decoder.newNull = NewNull;
    decoder.newObject = NewObject;
    decoder.newArray = NewArray;
    decoder.newInt = NewInt;
    decoder.newLong = NewLong;
    decoder.newUnsignedLong = NewUnsignedLong;
    decoder.newDouble = NewDouble;
    decoder.newObjectId = NewObjectId;
    decoder.releaseObject = Release;
    decoder.allocate = PyObject_Malloc;
    decoder.release = PyObject_Free;
    decoder.reallocate = PyObject_Realloc;
}

}  // namespace zubo::data
