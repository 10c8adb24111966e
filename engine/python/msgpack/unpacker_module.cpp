/*
 * Offers MessagePack reading to scripts in two forms. Unpackb and Unpack read exactly one value
 * from a complete input through UnpackWhole, and treat missing or extra bytes as errors. The
 * Unpacker type reads a stream: bytes enter its buffer by Feed or from a file-like object, and
 * NextValue takes whole values off it for iteration and unpack(). Both forms check their options
 * with CheckOptions and parse with ScriptUnpacker. Hooks and read() run script code in the middle
 * of a value, so the busy flag keeps them from changing the buffer meanwhile.
 */
#include "engine/python/msgpack/unpacker_module.h"

#include <Python.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "engine/python/msgpack/script_unpacker.h"
#include "engine/python/msgpack/option_text.h"
#include "engine/python/script_module_table.h"
#include "engine/python/type_object_init.h"

namespace zubo::msgpack {
namespace {

// Read size when the caller names none, 1048576 bytes, lowered to max_buffer_size if that is
// smaller.
constexpr Py_ssize_t kDefaultReadSize = 1024 * 1024;

// The package's own exception classes when it is importable, else the built-in they derive from.
PyObject* RaisePackageError(const char* name, PyObject* fallback, const char* text) {
    PyObject* exceptions = PyImport_ImportModule("msgpack.exceptions");
    PyObject* type = exceptions != nullptr ? PyObject_GetAttrString(exceptions, name) : nullptr;
    // Drops the error of a failed import or lookup, so that only the exception set next is seen.
    PyErr_Clear();
    PyErr_SetString(type != nullptr ? type : fallback, text);
    Py_XDECREF(type);
    Py_XDECREF(exceptions);
    return nullptr;
}

// The package's ExtraData carries the value and the bytes after it; the value is released here.
PyObject* RaiseExtraData(PyObject* value, const char* rest, size_t size) {
    PyObject* exceptions = PyImport_ImportModule("msgpack.exceptions");
    PyObject* type = exceptions != nullptr ? PyObject_GetAttrString(exceptions, "ExtraData") : nullptr;
    PyErr_Clear();
    // Built only when the package's class was found; without it the plain ValueError below is
    // raised.
    PyObject* restBytes = type != nullptr ? PyString_FromStringAndSize(rest, static_cast<Py_ssize_t>(size)) : nullptr;
    PyObject* details = restBytes != nullptr ? PyTuple_Pack(2, value, restBytes) : nullptr;
    if (details != nullptr) {
        // The tuple becomes the exception's arguments, so the class is called with the value and
        // the remaining bytes.
        PyErr_SetObject(type, details);
    } else if (PyErr_Occurred() == nullptr) {
        PyErr_SetString(PyExc_ValueError, "unpack(b) received extra data.");
    }
    Py_XDECREF(details);
    Py_XDECREF(restBytes);
    Py_XDECREF(type);
    Py_XDECREF(exceptions);
    Py_DECREF(value);
    return nullptr;
}

// Scripts pass None for "no hook", while the rest of the code tests for null. The reference stays
// borrowed.
PyObject* NoneToNull(PyObject* object) { return object == Py_None ? nullptr : object; }

// Options as the keyword arguments give them; the objects stay borrowed from the call or the owner.
bool CheckOptions(UnpackOptions& options) {
    options.objectHook = NoneToNull(options.objectHook);
    options.objectPairsHook = NoneToNull(options.objectPairsHook);
    options.listHook = NoneToNull(options.listHook);
    options.extHook = NoneToNull(options.extHook);
    // One hook wants a dict and the other a list of pairs, and a map is built as only one of them.
    if (options.objectHook != nullptr && options.objectPairsHook != nullptr) {
        PyErr_SetString(PyExc_ValueError, "object_pairs_hook and object_hook are mutually exclusive");
        return false;
    }
    for (PyObject* hook : {options.objectHook, options.objectPairsHook, options.listHook, options.extHook}) {
        if (hook != nullptr && !PyCallable_Check(hook)) {
            PyErr_SetString(PyExc_TypeError, "hooks must be callable");
            return false;
        }
    }
    // unicode_errors=None arrives as null through the z format.
    if (options.unicodeErrors == nullptr) {
        options.unicodeErrors = "strict";
    }
    return true;
}

PyObject* UnpackWhole(const char* data, size_t size, const UnpackOptions& options) {
    ScriptUnpacker unpacker(options);
    size_t offset = 0;
    PyObject* value = nullptr;
    switch (unpacker.Execute(data, size, &offset, &value)) {
        case UnpackStep::kFailed:
            return nullptr;
        case UnpackStep::kIncomplete:
            // The bytes are complete by contract, so a value that wants more of them is an error
            // here and not a reason to wait.
            return RaisePackageError("UnpackValueError", PyExc_ValueError, "Unpack failed: incomplete input");
        case UnpackStep::kValue:
            break;
    }
    // With 5 bytes given and a value that ends after 3, the last 2 go into ExtraData together with
    // the value.
    if (offset < size) {
        return RaiseExtraData(value, data + offset, size - offset);
    }
    return value;
}

PyObject* Unpackb(PyObject*, PyObject* args, PyObject* keywords) {
    static const char* names[] = {"packed",         "object_hook",       "list_hook", "use_list", "encoding",
                                  "unicode_errors", "object_pairs_hook", "ext_hook",  nullptr};
    PyObject* packed = nullptr;
    UnpackOptions options;
    int useList = 1;
    // Arguments that are left out keep the defaults of UnpackOptions, since the parser writes only
    // the ones it gets.
    if (!PyArg_ParseTupleAndKeywords(args, keywords, "O|OOizzOO:unpackb", const_cast<char**>(names), &packed,
                                     &options.objectHook, &options.listHook, &useList, &options.encoding,
                                     &options.unicodeErrors, &options.objectPairsHook, &options.extHook)) {
        return nullptr;
    }
    options.useList = useList != 0;
    const void* data = nullptr;
    Py_ssize_t size = 0;
    // The options come first, so a bad hook is reported before the input is looked at. The buffer
    // obtained is borrowed from packed, which the call's arguments keep alive.
    if (!CheckOptions(options) || PyObject_AsReadBuffer(packed, &data, &size) < 0) {
        return nullptr;
    }
    return UnpackWhole(static_cast<const char*>(data), static_cast<size_t>(size), options);
}

// unpack(stream, **options): the whole of stream.read(), as unpackb.
PyObject* Unpack(PyObject* module, PyObject* args, PyObject* keywords) {
    PyObject* stream = nullptr;
    if (!PyArg_ParseTuple(args, "O:unpack", &stream)) {
        return nullptr;
    }
    PyObject* bytes = PyObject_CallMethod(stream, const_cast<char*>("read"), nullptr);
    if (bytes == nullptr) {
        return nullptr;
    }
    // Unpackb parses an argument tuple, so the bytes are wrapped in one; it also keeps them alive
    // while they are read. The stream's keyword options pass through unchanged.
    PyObject* packed = PyTuple_Pack(1, bytes);
    Py_DECREF(bytes);
    if (packed == nullptr) {
        return nullptr;
    }
    PyObject* value = Unpackb(module, packed, keywords);
    Py_DECREF(packed);
    return value;
}

// The object comes from the interpreter's allocator, which zeroes memory but runs no C++
// constructors. The unpacker and the string are therefore pointers, null until __init__ creates
// them.
struct Unpacker {
    PyObject_HEAD ScriptUnpacker* unpacker;
    std::string* buffer;
    // Bytes at the front of buffer that are already parsed; from here to the end they are unread.
    size_t consumed;
    // An owned reference, or null when the bytes come through feed().
    PyObject* fileLike;
    PyObject* hooks[4];  // object, pairs, list, ext: kept alive for the options that borrow them
    char* encoding;
    char* unicodeErrors;
    Py_ssize_t readSize;
    // Limits the unread bytes, not the whole string, which may also hold used ones.
    Py_ssize_t maxBufferSize;
    bool busy;  // a value is being read: hooks may not feed, read or re-initialise meanwhile
};

// Serves both a repeated __init__ and deallocation, so each pointer is set to null after its
// release. The unpacker goes first because it borrows the hooks and texts freed after it.
void ClearUnpacker(Unpacker* self) {
    delete self->unpacker;
    self->unpacker = nullptr;
    delete self->buffer;
    self->buffer = nullptr;
    Py_CLEAR(self->fileLike);
    for (PyObject*& hook : self->hooks) {
        Py_CLEAR(hook);
    }
    PyMem_Free(self->encoding);
    self->encoding = nullptr;
    PyMem_Free(self->unicodeErrors);
    self->unicodeErrors = nullptr;
}

// A hook run while a value is read must not move or free the buffer being read.
bool Idle(const Unpacker* self) {
    if (self->busy) {
        PyErr_SetString(PyExc_RuntimeError, "Unpacker is busy reading a value");
        return false;
    }
    return true;
}

PyObject* Keep(PyObject* object) {
    Py_XINCREF(object);
    return object;
}

int UnpackerInit(PyObject* object, PyObject* args, PyObject* keywords) {
    auto* self = reinterpret_cast<Unpacker*>(object);
    // Re-initialising from inside a hook would delete the unpacker that is running the hook.
    if (!Idle(self)) {
        return -1;
    }
    static const char* names[] = {"file_like",         "read_size", "use_list", "object_hook",
                                  "object_pairs_hook", "list_hook", "encoding", "unicode_errors",
                                  "max_buffer_size",   "ext_hook",  nullptr};
    PyObject* fileLike = Py_None;
    Py_ssize_t readSize = 0;
    int useList = 1;
    Py_ssize_t maxBufferSize = 0;
    UnpackOptions options;
    if (!PyArg_ParseTupleAndKeywords(args, keywords, "|OniOOOzznO:Unpacker", const_cast<char**>(names), &fileLike,
                                     &readSize, &useList, &options.objectHook, &options.objectPairsHook,
                                     &options.listHook, &options.encoding, &options.unicodeErrors, &maxBufferSize,
                                     &options.extHook)) {
        return -1;
    }
    options.useList = useList != 0;
    if (!CheckOptions(options)) {
        return -1;
    }
    if (fileLike != Py_None && !PyObject_HasAttrString(fileLike, "read")) {
        PyErr_SetString(PyExc_TypeError, "`file_like.read` must be a callable.");
        return -1;
    }
    // Zero or a negative size means the default. With neither size given the limits are INT_MAX
    // and 1048576; with max_buffer_size=4096 alone, read_size becomes 4096 too. An explicit
    // read_size of 8192 would then be refused.
    maxBufferSize = maxBufferSize > 0 ? maxBufferSize : INT_MAX;
    readSize = readSize > 0 ? readSize : (maxBufferSize < kDefaultReadSize ? maxBufferSize : kDefaultReadSize);
    if (readSize > maxBufferSize) {
        PyErr_SetString(PyExc_ValueError, "read_size should be less or equal to max_buffer_size");
        return -1;
    }
    // Everything has been checked by now, so a call with bad arguments leaves the earlier state
    // untouched.
    ClearUnpacker(self);
    self->fileLike = fileLike != Py_None ? Keep(fileLike) : nullptr;
    // ScriptUnpacker only borrows the hooks, so these references must last as long as it does.
    self->hooks[0] = Keep(options.objectHook);
    self->hooks[1] = Keep(options.objectPairsHook);
    self->hooks[2] = Keep(options.listHook);
    self->hooks[3] = Keep(options.extHook);
    self->encoding = CopyOptionText(options.encoding);
    self->unicodeErrors = CopyOptionText(options.unicodeErrors);
    // The parsed texts belong to the call's arguments. The options are pointed at the copies
    // before the unpacker takes them over, or later decoding would read freed memory.
    options.encoding = self->encoding;
    options.unicodeErrors = self->unicodeErrors;
    self->readSize = readSize;
    self->maxBufferSize = maxBufferSize;
    self->consumed = 0;
    try {
        self->buffer = new std::string();
        self->unpacker = new ScriptUnpacker(options);
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
        return -1;
    }
    return 0;
}

void UnpackerDealloc(PyObject* object) {
    ClearUnpacker(reinterpret_cast<Unpacker*>(object));
    Py_TYPE(object)->tp_free(object);
}

bool Ready(Unpacker* self) {
    if (!Idle(self)) {
        return false;
    }
    // Happens when a subclass does not call the base __init__, or when __init__ failed.
    if (self->unpacker == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "Unpacker is not initialised");
        return false;
    }
    return true;
}

// Appends bytes; the unread ones never pass max_buffer_size. Used bytes are dropped once they make
// up half the buffer, so feeding between single values does not move the whole rest every time.
bool Append(Unpacker* self, const char* bytes, size_t size) {
    std::string& buffer = *self->buffer;
    const size_t unread = buffer.size() - self->consumed;
    // Written as a subtraction so that the sum of size and unread cannot overflow, while min keeps
    // the difference from going below zero. With a limit of 100 and 70 unread, 30 more bytes fit
    // and 31 raise BufferFull.
    if (size > static_cast<size_t>(self->maxBufferSize) - std::min(unread, static_cast<size_t>(self->maxBufferSize))) {
        RaisePackageError("BufferFull", PyExc_ValueError, "Unpack failed: buffer full");
        return false;
    }
    // Of 100 bytes with 60 used, the 40 unread ones are moved to the front; with 30 used nothing
    // moves yet. Each move therefore copies no more bytes than it frees.
    if (self->consumed >= unread) {
        buffer.erase(0, self->consumed);
        self->consumed = 0;
    }
    try {
        buffer.append(bytes, size);
    } catch (const std::bad_alloc&) {
        PyErr_NoMemory();
        return false;
    }
    return true;
}

PyObject* Feed(PyObject* object, PyObject* args) {
    auto* self = reinterpret_cast<Unpacker*>(object);
    PyObject* data = nullptr;
    const void* bytes = nullptr;
    Py_ssize_t size = 0;
    // Ready comes first, so a feed() from inside a hook is refused before its arguments are
    // touched.
    if (!Ready(self) || !PyArg_ParseTuple(args, "O:feed", &data) || PyObject_AsReadBuffer(data, &bytes, &size) < 0) {
        return nullptr;
    }
    // The two sources are kept apart: with file_like, more bytes come only from its read().
    if (self->fileLike != nullptr) {
        PyErr_SetString(PyExc_AssertionError, "unpacker.feed() is not be able to use with `file_like`.");
        return nullptr;
    }
    if (!Append(self, static_cast<const char*>(bytes), static_cast<size_t>(size))) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

// Reads more from file_like; false with no exception set when it has nothing more.
bool ReadMore(Unpacker* self) {
    if (self->fileLike == nullptr) {
        return false;
    }
    PyObject* bytes =
        PyObject_CallMethod(self->fileLike, const_cast<char*>("read"), const_cast<char*>("n"), self->readSize);
    // The exception raised by read() stays set, which tells the caller that this is not the end of
    // the data.
    if (bytes == nullptr) {
        return false;
    }
    if (!PyString_Check(bytes)) {
        Py_DECREF(bytes);
        PyErr_SetString(PyExc_TypeError, "file_like.read must return a str");
        return false;
    }
    // An empty str means the end of the stream. A read() that returns more than was asked for is
    // still held to max_buffer_size by Append.
    const bool more = PyString_GET_SIZE(bytes) > 0 &&
                      Append(self, PyString_AS_STRING(bytes), static_cast<size_t>(PyString_GET_SIZE(bytes)));
    Py_DECREF(bytes);
    return more;
}

// The next whole value, or null: with an exception set on a failure, without one at the end of the data.
PyObject* ReadValue(Unpacker* self) {
    for (;;) {
        PyObject* value = nullptr;
        const std::string& buffer = *self->buffer;
        // The buffer's address is fetched anew on each round, because ReadMore may have moved the
        // bytes and lowered consumed. The unpacker's own state holds the part of the value already
        // parsed.
        switch (self->unpacker->Execute(buffer.data(), buffer.size(), &self->consumed, &value)) {
            case UnpackStep::kValue:
                return value;
            case UnpackStep::kFailed:
                return nullptr;
            case UnpackStep::kIncomplete:
                if (!ReadMore(self)) {
                    // Running dry does not reset the unpacker, so after another feed() the next
                    // call carries on inside the same value.
                    return nullptr;
                }
                break;
        }
    }
}

PyObject* NextValue(Unpacker* self) {
    if (!Ready(self)) {
        return nullptr;
    }
    // Set for the whole read, because both the hooks and file_like.read can call back into this
    // object.
    self->busy = true;
    PyObject* value = ReadValue(self);
    self->busy = false;
    return value;
}

PyObject* Iterate(PyObject* object) {
    PyObject* value = NextValue(reinterpret_cast<Unpacker*>(object));
    // A null without an exception is how ReadValue reports the end of the data; real failures pass
    // through unchanged.
    if (value == nullptr && PyErr_Occurred() == nullptr) {
        PyErr_SetNone(PyExc_StopIteration);
    }
    return value;
}

PyObject* UnpackOne(PyObject* object, PyObject*) {
    PyObject* value = NextValue(reinterpret_cast<Unpacker*>(object));
    if (value == nullptr && PyErr_Occurred() == nullptr) {
        // The fallback is StopIteration, so the end can still be told from bad data when the
        // package cannot be imported.
        return RaisePackageError("OutOfData", PyExc_StopIteration, "");
    }
    return value;
}

// The object is its own iterator, so each loop over it goes on where the last one stopped.
PyObject* Self(PyObject* object) {
    Py_INCREF(object);
    return object;
}

PyMethodDef g_unpackerMethods[] = {
    {"feed", Feed, METH_VARARGS, "Append bytes to the buffer."},
    {"unpack", UnpackOne, METH_NOARGS, "The next value; OutOfData when the bytes end first."},
    {nullptr, nullptr, 0, nullptr},
};

PyTypeObject g_unpackerType;

// The interpreter calls an entry with keywords as its flags say; the table stores one function type.
PyCFunction KeywordEntry(PyObject* (*function)(PyObject*, PyObject*, PyObject*)) {
    // METH_KEYWORDS in the table is what makes the interpreter pass the third argument; an entry
    // cast here must carry that flag.
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

PyMethodDef g_unpackerFunctions[] = {
    {"unpackb", KeywordEntry(Unpackb), METH_VARARGS | METH_KEYWORDS, "Unpack one value from a str."},
    {"unpack", KeywordEntry(Unpack), METH_VARARGS | METH_KEYWORDS, "Unpack one value from the whole of stream.read()."},
    {nullptr, nullptr, 0, nullptr},
};

[[maybe_unused]] const bool g_unpackerInTable = python::RegisterScriptModule("msgpack._unpacker", init_unpacker);

}  // namespace
}  // namespace zubo::msgpack

extern "C" void init_unpacker() {
    using namespace zubo::msgpack;
    // Guards the slots against being filled in again when the init function runs more than once.
    if (g_unpackerType.tp_name == nullptr) {
        zubo::python::InitTypeObject(g_unpackerType, "msgpack._unpacker.Unpacker", sizeof(Unpacker));
        g_unpackerType.tp_flags |= Py_TPFLAGS_BASETYPE;
        g_unpackerType.tp_doc = "Streaming MessagePack unpacker";
        // The generic constructor only allocates zeroed memory; the checks for null in Ready and
        // ClearUnpacker rely on that.
        g_unpackerType.tp_new = PyType_GenericNew;
        g_unpackerType.tp_init = UnpackerInit;
        g_unpackerType.tp_dealloc = UnpackerDealloc;
        g_unpackerType.tp_iter = Self;
        g_unpackerType.tp_iternext = Iterate;
        g_unpackerType.tp_methods = g_unpackerMethods;
    }
    if (PyType_Ready(&g_unpackerType) < 0) {
        return;
    }
    PyObject* module = Py_InitModule4("msgpack._unpacker", g_unpackerFunctions, nullptr, nullptr, PYTHON_API_VERSION);
    if (module == nullptr) {
        return;
    }
    // The extra reference is the one the module takes over.
    Py_INCREF(&g_unpackerType);
    PyModule_AddObject(module, "Unpacker", reinterpret_cast<PyObject*>(&g_unpackerType));
}
