/*
 * Turns script values into MessagePack bytes through msgpack-c and offers this to scripts as a
 * type. PackObject chooses an encoding by the value's type and recurses through PackMap and
 * PackSequence, while the header methods and PackExtType write single pieces. They all append to
 * the one buffer inside Packer, and TakeBytes then turns the outcome into a str or an exception.
 * init_packer fills in the type object and adds it to the module.
 */
#include "engine/python/msgpack/packer_module.h"

#include <Python.h>

#include <msgpack/pack.h>
#include <msgpack/sbuffer.h>

#include <cstring>

#include "engine/python/msgpack/option_text.h"
#include "engine/python/script_module_table.h"
#include "engine/python/type_object_init.h"

namespace zubo::msgpack {
namespace {

// Deeper values are taken for cycles.
constexpr int kRecursionLimit = 511;

// PyObject_HEAD has to come first, because the interpreter's PyObject pointer is cast to this
// struct and back. The packer field keeps a pointer to buffer, so an instance must stay where it
// was allocated.
struct Packer {
    PyObject_HEAD msgpack_sbuffer buffer;
    msgpack_packer packer;
    // An owned reference, or null when no hook was given.
    PyObject* defaultHook;
    // An own copy; null makes PackUnicode refuse unicode objects.
    char* encoding;
    char* unicodeErrors;
    bool useSingleFloat;
    // When false, bytes pile up over several calls until reset(), a failed pack or another
    // __init__ empties them.
    bool autoreset;
    bool useBinType;
};

PyObject* RaiseFull() { return PyErr_NoMemory(); }

int PackBytes(Packer* self, const char* bytes, Py_ssize_t size) {
    // The header states the length and the body must follow with exactly that many bytes. A
    // 40-byte str gets the bin 8 header c4 28 with useBinType, and the older raw 16 header da 00
    // 28 without it.
    const int header =
        self->useBinType ? msgpack_pack_bin(&self->packer, size) : msgpack_pack_v4raw(&self->packer, size);
    if (header != 0) {
        return -1;
    }
    return self->useBinType ? msgpack_pack_bin_body(&self->packer, bytes, size)
                            : msgpack_pack_v4raw_body(&self->packer, bytes, size);
}

// Declared early because the container functions below and PackObject call each other.
int PackObject(Packer* self, PyObject* object, int depth);

int PackInteger(Packer* self, PyObject* object) {
    if (PyInt_Check(object)) {
        return msgpack_pack_long(&self->packer, PyInt_AS_LONG(object));
    }
    // A result of -1 is also a legal value, so only the pending exception tells a failure apart.
    // Values above the signed range get a second try as unsigned: 2**63 overflows here and is
    // packed as unsigned, while 2**64 fails both times and leaves the second exception set.
    const PY_LONG_LONG value = PyLong_AsLongLong(object);
    if (value == -1 && PyErr_Occurred() != nullptr) {
        if (!PyErr_ExceptionMatches(PyExc_OverflowError)) {
            return -1;
        }
        // The overflow must be cleared first, or the check after the unsigned conversion would see
        // the old exception and reject a good value.
        PyErr_Clear();
        const unsigned PY_LONG_LONG large = PyLong_AsUnsignedLongLong(object);
        if (large == static_cast<unsigned PY_LONG_LONG>(-1) && PyErr_Occurred() != nullptr) {
            return -1;
        }
        return msgpack_pack_unsigned_long_long(&self->packer, large);
    }
    return msgpack_pack_long_long(&self->packer, value);
}

int PackUnicode(Packer* self, PyObject* object) {
    if (self->encoding == nullptr) {
        PyErr_SetString(PyExc_TypeError, "Can't encode unicode string: no encoding is specified");
        return -1;
    }
    // The length packed is that of the encoded bytes, not of the characters: one "é" in utf-8
    // gives a size of 2.
    PyObject* encoded = PyUnicode_AsEncodedString(object, self->encoding, self->unicodeErrors);
    if (encoded == nullptr) {
        return -1;
    }
    // A codec may return any object, and the PyString macros used from here on do not check the
    // type.
    if (!PyString_Check(encoded)) {
        Py_DECREF(encoded);
        PyErr_SetString(PyExc_TypeError, "encoder did not return a str");
        return -1;
    }
    // Without bin types the old format's raw headers (no str 8) keep old readers reading.
    const Py_ssize_t size = PyString_GET_SIZE(encoded);
    int packed = self->useBinType ? msgpack_pack_str(&self->packer, size) : msgpack_pack_v4raw(&self->packer, size);
    if (packed == 0) {
        packed = self->useBinType ? msgpack_pack_str_body(&self->packer, PyString_AS_STRING(encoded), size)
                                  : msgpack_pack_v4raw_body(&self->packer, PyString_AS_STRING(encoded), size);
    }
    Py_DECREF(encoded);
    return packed;
}

int PackMap(Packer* self, PyObject* object, int depth) {
    // The header promises a number of pairs, so each key must be followed directly by its value,
    // with nothing in between.
    if (msgpack_pack_map(&self->packer, PyDict_Size(object)) != 0) {
        return -1;
    }
    Py_ssize_t position = 0;
    PyObject* key = nullptr;
    PyObject* value = nullptr;
    // PyDict_Next lends its references, so neither key nor value is released here. Pairs come out
    // in the dict's own iteration order.
    while (PyDict_Next(object, &position, &key, &value)) {
        if (PackObject(self, key, depth + 1) < 0 || PackObject(self, value, depth + 1) < 0) {
            return -1;
        }
    }
    return 0;
}

int PackSequence(Packer* self, PyObject* object, int depth) {
    // The PySequence_Fast macros work without checks on a list or a tuple only; PackObject makes
    // sure of that before calling.
    const Py_ssize_t size = PySequence_Fast_GET_SIZE(object);
    if (msgpack_pack_array(&self->packer, size) != 0) {
        return -1;
    }
    for (Py_ssize_t index = 0; index < size; ++index) {
        if (PackObject(self, PySequence_Fast_GET_ITEM(object, index), depth + 1) < 0) {
            return -1;
        }
    }
    return 0;
}

int PackExt(Packer* self, long code, PyObject* data) {
    if (!PyString_Check(data)) {
        PyErr_SetString(PyExc_TypeError, "ExtType data must be a str");
        return -1;
    }
    // Checked before the cast to int8_t, which would otherwise change the code silently: 200 would
    // become -56.
    if (code < -128 || code > 127) {
        PyErr_SetString(PyExc_ValueError, "ExtType code must be in -128..127");
        return -1;
    }
    return msgpack_pack_ext_with_body(&self->packer, PyString_AS_STRING(data), PyString_GET_SIZE(data),
                                      static_cast<int8_t>(code));
}

// ExtType is the package's named pair (code, data); it is recognised by that name and shape.
int PackIfExtType(Packer* self, PyObject* object, bool* packed) {
    *packed = false;
    // For a class made in script, tp_name is the bare class name, so a subclass under another name
    // is not matched. Neither is a pair whose code is a long instead of an int; both are then
    // packed as ordinary tuples.
    if (!PyTuple_Check(object) || PyTuple_GET_SIZE(object) != 2 ||
        std::strcmp(Py_TYPE(object)->tp_name, "ExtType") != 0 || !PyInt_Check(PyTuple_GET_ITEM(object, 0))) {
        return 0;
    }
    *packed = true;
    return PackExt(self, PyInt_AS_LONG(PyTuple_GET_ITEM(object, 0)), PyTuple_GET_ITEM(object, 1));
}

int PackObject(Packer* self, PyObject* object, int depth) {
    // The outermost value has depth 0, so depths 0 to 511 pass. Of 512 lists inside each other the
    // innermost sits at 511 and may be empty, but an element in it would be at 512 and is refused.
    if (depth > kRecursionLimit) {
        PyErr_SetString(PyExc_ValueError, "recursion limit exceeded.");
        return -1;
    }
    if (object == Py_None) {
        return msgpack_pack_nil(&self->packer);
    }
    // Must come before the integer test: bool is a subclass of int, and True would otherwise be
    // packed as the number 1.
    if (PyBool_Check(object)) {
        return object == Py_True ? msgpack_pack_true(&self->packer) : msgpack_pack_false(&self->packer);
    }
    if (PyInt_Check(object) || PyLong_Check(object)) {
        return PackInteger(self, object);
    }
    if (PyFloat_Check(object)) {
        const double value = PyFloat_AS_DOUBLE(object);
        // A single float takes 5 bytes instead of 9 but loses precision: 0.1 reads back as
        // 0.10000000149011612.
        return self->useSingleFloat ? msgpack_pack_float(&self->packer, static_cast<float>(value))
                                    : msgpack_pack_double(&self->packer, value);
    }
    if (PyString_Check(object)) {
        return PackBytes(self, PyString_AS_STRING(object), PyString_GET_SIZE(object));
    }
    if (PyUnicode_Check(object)) {
        return PackUnicode(self, object);
    }
    if (PyDict_Check(object)) {
        return PackMap(self, object, depth);
    }
    bool packedExt = false;
    if (PackIfExtType(self, object, &packedExt) < 0 || packedExt) {
        return packedExt ? 0 : -1;
    }
    // ExtType pairs are looked for earlier because they are tuples too, and would come out here as
    // plain arrays of two.
    if (PyTuple_Check(object) || PyList_Check(object)) {
        return PackSequence(self, object, depth);
    }
    if (self->defaultHook != nullptr) {
        // The hook returns a new reference, which is needed only until its replacement is packed.
        // The replacement counts as one level deeper, so a hook that keeps returning its own
        // argument ends at the recursion limit instead of looping forever.
        PyObject* replaced = PyObject_CallFunctionObjArgs(self->defaultHook, object, nullptr);
        if (replaced == nullptr) {
            return -1;
        }
        const int packed = PackObject(self, replaced, depth + 1);
        Py_DECREF(replaced);
        return packed;
    }
    // If repr itself fails, text is null and the TypeError takes the place of the exception repr
    // raised.
    PyObject* text = PyObject_Repr(object);
    PyErr_Format(PyExc_TypeError, "can't serialize %s", text != nullptr ? PyString_AsString(text) : "object");
    Py_XDECREF(text);
    return -1;
}

// The bytes packed so far, emptied when autoreset is on; any failure drops them.
PyObject* TakeBytes(Packer* self, int status) {
    // A failure may leave half a value behind, such as an array header without its items, so the
    // whole buffer is dropped. With autoreset off this also loses the values packed before it.
    if (status != 0) {
        msgpack_sbuffer_clear(&self->buffer);
        // msgpack-c reports a failed write by its result alone. A failure without a pending
        // exception therefore comes from the buffer not growing, and is raised as MemoryError.
        return PyErr_Occurred() != nullptr ? nullptr : RaiseFull();
    }
    PyObject* bytes = PyString_FromStringAndSize(self->buffer.data, static_cast<Py_ssize_t>(self->buffer.size));
    if (self->autoreset) {
        msgpack_sbuffer_clear(&self->buffer);
    }
    return bytes;
}

int PackerInit(PyObject* object, PyObject* args, PyObject* keywords) {
    auto* self = reinterpret_cast<Packer*>(object);
    static const char* names[] = {"default",   "encoding",     "unicode_errors", "use_single_float",
                                  "autoreset", "use_bin_type", nullptr};
    PyObject* defaultHook = Py_None;
    const char* encoding = "utf-8";
    const char* unicodeErrors = "strict";
    int useSingleFloat = 0;
    int autoreset = 1;
    int useBinType = 0;
    // The z format turns None into null. For encoding that is a setting of its own, while for
    // unicode_errors it falls back to "strict" further down.
    if (!PyArg_ParseTupleAndKeywords(args, keywords, "|Ozziii:Packer", const_cast<char**>(names), &defaultHook,
                                     &encoding, &unicodeErrors, &useSingleFloat, &autoreset, &useBinType)) {
        return -1;
    }
    // Tested before any field changes, so a rejected call leaves an already initialised object as
    // it was.
    if (defaultHook != Py_None && !PyCallable_Check(defaultHook)) {
        PyErr_SetString(PyExc_TypeError, "default must be a callable.");
        return -1;
    }
    // Scripts may call __init__ again on a live object, so the earlier hook and texts are released
    // before new ones are stored.
    Py_CLEAR(self->defaultHook);
    if (defaultHook != Py_None) {
        Py_INCREF(defaultHook);
        self->defaultHook = defaultHook;
    }
    PyMem_Free(self->encoding);
    PyMem_Free(self->unicodeErrors);
    // The parsed pointers belong to the argument objects and may not outlast this call, hence the
    // copies.
    self->encoding = CopyOptionText(encoding);
    self->unicodeErrors = CopyOptionText(unicodeErrors != nullptr ? unicodeErrors : "strict");
    // A null encoding copy is an error only if a text was given; encoding=None leaves it null on
    // purpose.
    if ((encoding != nullptr && self->encoding == nullptr) || self->unicodeErrors == nullptr) {
        PyErr_NoMemory();
        return -1;
    }
    self->useSingleFloat = useSingleFloat != 0;
    self->autoreset = autoreset != 0;
    self->useBinType = useBinType != 0;
    msgpack_sbuffer_clear(&self->buffer);
    return 0;
}

// The buffer is set up here and not in __init__, so a subclass that never calls the base __init__
// still has a usable one. tp_alloc zeroes the rest, which then means no hook, no encoding and
// autoreset off.
PyObject* PackerNew(PyTypeObject* type, PyObject*, PyObject*) {
    auto* self = reinterpret_cast<Packer*>(type->tp_alloc(type, 0));
    if (self != nullptr) {
        msgpack_sbuffer_init(&self->buffer);
        msgpack_packer_init(&self->packer, &self->buffer, msgpack_sbuffer_write);
    }
    return reinterpret_cast<PyObject*>(self);
}

// Also runs for objects whose __init__ failed or never ran; the fields left null are accepted by
// Py_CLEAR and PyMem_Free.
void PackerDealloc(PyObject* object) {
    auto* self = reinterpret_cast<Packer*>(object);
    msgpack_sbuffer_destroy(&self->buffer);
    Py_CLEAR(self->defaultHook);
    PyMem_Free(self->encoding);
    PyMem_Free(self->unicodeErrors);
    // Freed through the object's actual type, which may be a script subclass.
    Py_TYPE(object)->tp_free(object);
}

PyObject* Pack(PyObject* object, PyObject* value) {
    auto* self = reinterpret_cast<Packer*>(object);
    return TakeBytes(self, PackObject(self, value, 0));
}

PyObject* PackArrayHeader(PyObject* object, PyObject* args) {
    auto* self = reinterpret_cast<Packer*>(object);
    Py_ssize_t size = 0;
    if (!PyArg_ParseTuple(args, "n:pack_array_header", &size)) {
        return nullptr;
    }
    // The format stores counts in at most 32 bits, so a larger size would be cut short. Only the
    // header is written: for 3 it is the single byte 93, and the caller must pack the 3 items
    // itself.
    if (size < 0 || size > 0xffffffffLL) {
        PyErr_SetString(PyExc_ValueError, "array header size out of range");
        return nullptr;
    }
    return TakeBytes(self, msgpack_pack_array(&self->packer, static_cast<size_t>(size)));
}

PyObject* PackMapHeader(PyObject* object, PyObject* args) {
    auto* self = reinterpret_cast<Packer*>(object);
    Py_ssize_t size = 0;
    if (!PyArg_ParseTuple(args, "n:pack_map_header", &size)) {
        return nullptr;
    }
    if (size < 0 || size > 0xffffffffLL) {
        PyErr_SetString(PyExc_ValueError, "map header size out of range");
        return nullptr;
    }
    // The size counts pairs, so a header for 3 must be followed by 6 values, keys and values in
    // turn.
    return TakeBytes(self, msgpack_pack_map(&self->packer, static_cast<size_t>(size)));
}

PyObject* PackExtType(PyObject* object, PyObject* args) {
    auto* self = reinterpret_cast<Packer*>(object);
    long code = 0;
    PyObject* data = nullptr;
    if (!PyArg_ParseTuple(args, "lO:pack_ext_type", &code, &data)) {
        return nullptr;
    }
    const int packed = PackExt(self, code, data);
    // PackExt raises for a bad code or data before it writes anything, so the bytes packed earlier
    // are kept. A failed write sets no exception and goes on to TakeBytes, which empties the
    // buffer.
    if (packed < 0 && PyErr_Occurred() != nullptr) {
        return nullptr;
    }
    return TakeBytes(self, packed);
}

PyObject* Bytes(PyObject* object, PyObject*) {
    auto* self = reinterpret_cast<Packer*>(object);
    // Copies without emptying. After a pack() with autoreset on, the buffer is already empty and
    // this gives an empty str.
    return PyString_FromStringAndSize(self->buffer.data, static_cast<Py_ssize_t>(self->buffer.size));
}

PyObject* Reset(PyObject* object, PyObject*) {
    msgpack_sbuffer_clear(&reinterpret_cast<Packer*>(object)->buffer);
    Py_RETURN_NONE;
}

PyMethodDef g_packerMethods[] = {
    {"pack", Pack, METH_O, "Pack one value; with autoreset the bytes are returned and dropped."},
    {"pack_array_header", PackArrayHeader, METH_VARARGS, "Pack the header of an array of n items."},
    {"pack_map_header", PackMapHeader, METH_VARARGS, "Pack the header of a map of n pairs."},
    {"pack_ext_type", PackExtType, METH_VARARGS, "Pack an extension value (code, data)."},
    {"bytes", Bytes, METH_NOARGS, "The bytes packed so far."},
    {"reset", Reset, METH_NOARGS, "Drop the bytes packed so far."},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_packerType;

PyMethodDef g_packerFunctions[] = {
    {nullptr, nullptr, 0, nullptr},
};

// The bool exists only so that the registration runs while the program's static objects are
// initialised.
[[maybe_unused]] const bool g_packerInTable = python::RegisterScriptModule("msgpack._packer", init_packer);

}  // namespace
}  // namespace zubo::msgpack

extern "C" void init_packer() {
    using namespace zubo::msgpack;
    // Static storage starts zeroed, so a null tp_name means the type has not been filled in yet; a
    // call that finds a name skips the slots.
    if (g_packerType.tp_name == nullptr) {
        zubo::python::InitTypeObject(g_packerType, "msgpack._packer.Packer", sizeof(Packer));
        g_packerType.tp_flags |= Py_TPFLAGS_BASETYPE;
        g_packerType.tp_doc = "MessagePack packer";
        g_packerType.tp_new = PackerNew;
        g_packerType.tp_init = PackerInit;
        g_packerType.tp_dealloc = PackerDealloc;
        g_packerType.tp_methods = g_packerMethods;
    }
    // The slots must be set by now, because PyType_Ready builds the type's dictionary from them.
    if (PyType_Ready(&g_packerType) < 0) {
        return;
    }
    PyObject* module = Py_InitModule4("msgpack._packer", g_packerFunctions, nullptr, nullptr, PYTHON_API_VERSION);
    if (module == nullptr) {
        return;
    }
    // PyModule_AddObject takes over a reference, and the static type has to keep one of its own.
    Py_INCREF(&g_packerType);
    PyModule_AddObject(module, "Packer", reinterpret_cast<PyObject*>(&g_packerType));
}
