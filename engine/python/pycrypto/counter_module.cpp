/*
 * Gives scripts a callable counter type, each call returning the next block as a string. _newBE
 * and _newLE both go through NewCounter, which checks the arguments and builds a Counter owned by
 * the Python object until FreeCounter deletes it. Native code reaches that same Counter through
 * AsCounter, so blocks taken there and blocks taken by script calls advance one shared position.
 * InitCounterModule has to run first, because it prepares the type that the objects are made from.
 */
#include "engine/python/pycrypto/counter_module.h"

#include <Python.h>

#include <new>
#include <string_view>

#include "engine/python/pycrypto/counter.h"
#include "engine/python/type_object_init.h"

namespace zubo::pycrypto {
namespace {

// The field of a counter is at most 65535 bytes, as the scripts' Counter.new allows.
constexpr Py_ssize_t kLargestField = 0xffff;

// The counter is held by pointer because PyObject_New only allocates memory and runs no C++
// constructor for the fields after the header.
struct CounterObject {
    PyObject_HEAD Counter* counter;
};

PyTypeObject g_counterType;

// Does no type check, so it is only for objects that Python has already matched to this type;
// AsCounter is the one for arbitrary objects.
Counter& CounterOf(PyObject* object) { return *reinterpret_cast<CounterObject*>(object)->counter; }

// Borrows the string's bytes without copying and keeps embedded zero bytes. The view is valid only
// while the string object lives, which is enough here because Counter copies the bytes into its
// block.
std::string_view View(PyObject* text) {
    return {PyString_AS_STRING(text), static_cast<size_t>(PyString_GET_SIZE(text))};
}

PyObject* NewCounter(PyObject* args, PyObject* keywords, bool littleEndian) {
    // Scripts pass the suffix before the initial value, while Counter takes them in block order,
    // so the pointers below follow this list and not the constructor.
    static const char* names[] = {"prefix", "suffix", "initval", "allow_wraparound", "disable_shortcut", nullptr};
    PyObject* prefix = nullptr;
    PyObject* suffix = nullptr;
    PyObject* initial = nullptr;
    PyObject* allowWraparound = Py_False;
    PyObject* disableShortcut = Py_False;  // the ciphers read every counter directly: nothing to disable
    // The S format accepts only string objects, which is what makes the unchecked string macros
    // below valid. The references are borrowed from the arguments and must not be released.
    if (!PyArg_ParseTupleAndKeywords(args, keywords, littleEndian ? "SSS|OO:_newLE" : "SSS|OO:_newBE",
                                     const_cast<char**>(names), &prefix, &suffix, &initial, &allowWraparound,
                                     &disableShortcut)) {
        return nullptr;
    }
    const Py_ssize_t fieldSize = PyString_GET_SIZE(initial);
    if (fieldSize < 1 || fieldSize > kLargestField) {
        PyErr_SetString(PyExc_ValueError, "initval must be 1 to 65535 bytes long");
        return nullptr;
    }
    // Truth testing can run script code and raise, so it is done before there is an object to
    // clean up.
    const int allow = PyObject_IsTrue(allowWraparound);
    if (allow < 0) {
        return nullptr;
    }
    CounterObject* object = PyObject_New(CounterObject, &g_counterType);
    if (object == nullptr) {
        return nullptr;
    }
    object->counter = new (std::nothrow) Counter(View(prefix), View(initial), View(suffix), littleEndian, allow != 0);
    if (object->counter == nullptr) {
        PyObject_Del(object);
        return PyErr_NoMemory();
    }
    return reinterpret_cast<PyObject*>(object);
}

PyObject* NewBigEndian(PyObject*, PyObject* args, PyObject* keywords) { return NewCounter(args, keywords, false); }
PyObject* NewLittleEndian(PyObject*, PyObject* args, PyObject* keywords) { return NewCounter(args, keywords, true); }

void FreeCounter(PyObject* object) {
    delete reinterpret_cast<CounterObject*>(object)->counter;
    PyObject_Del(object);
}

PyObject* CallCounter(PyObject* object, PyObject* args, PyObject* keywords) {
    // Python passes null for keywords when the call has none, so the pointer is tested before the
    // dictionary's size.
    if (PyTuple_GET_SIZE(args) != 0 || (keywords != nullptr && PyDict_Size(keywords) != 0)) {
        PyErr_SetString(PyExc_TypeError, "a counter takes no arguments");
        return nullptr;
    }
    Counter& counter = CounterOf(object);
    // The string is created unfilled and Take writes straight into it. That is allowed only
    // because nobody else holds the new string yet; if the counter has wrapped it is released
    // without being returned.
    PyObject* block = PyString_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(counter.Size()));
    if (block != nullptr && !counter.Take(reinterpret_cast<uint8_t*>(PyString_AS_STRING(block)))) {
        Py_DECREF(block);
        RaiseCounterWrapped();
        return nullptr;
    }
    return block;
}

// Reads the field without stepping it, as an unsigned integer of any length: a big-endian field 01
// 00 gives 256. After a wrap it gives 0.
PyObject* NextValue(PyObject* object, PyObject*) {
    const Counter& counter = CounterOf(object);
    return _PyLong_FromByteArray(counter.Field(), counter.FieldSize(), counter.LittleEndian() ? 1 : 0, 0);
}

// Turns to 1 as soon as the block with the field's highest value has been taken, before any call
// fails, and also when wrapping is allowed.
PyObject* GetCarry(PyObject* object, void*) { return PyInt_FromLong(CounterOf(object).Carry() ? 1 : 0); }
PyObject* GetAllowWraparound(PyObject* object, void*) { return PyBool_FromLong(CounterOf(object).AllowWraparound()); }

PyMethodDef g_counterMethods[] = {
    {"next_value", NextValue, METH_NOARGS, "The counter field's next value as an integer."},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef g_counterAttributes[] = {
    {const_cast<char*>("carry"), GetCarry, nullptr, nullptr, nullptr},
    {const_cast<char*>("allow_wraparound"), GetAllowWraparound, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Python stores methods under a two-argument type but calls them with three when METH_KEYWORDS is
// set, so the cast is right only for entries that carry that flag.
PyCFunction WithKeywords(PyObject* (*function)(PyObject*, PyObject*, PyObject*)) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(function));
}

PyMethodDef g_counterFunctions[] = {
    {"_newBE", WithKeywords(NewBigEndian), METH_VARARGS | METH_KEYWORDS,
     "_newBE(prefix, suffix, initval, allow_wraparound=False) -> a big-endian counter."},
    {"_newLE", WithKeywords(NewLittleEndian), METH_VARARGS | METH_KEYWORDS,
     "_newLE(prefix, suffix, initval, allow_wraparound=False) -> a little-endian counter."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

bool InitCounterModule() {
    // A null name marks a type not yet set up. Later calls keep the same type object, so counters
    // made earlier are still recognised by AsCounter.
    if (g_counterType.tp_name == nullptr) {
        python::InitTypeObject(g_counterType, "Crypto.Util._counter.Counter", sizeof(CounterObject));
        g_counterType.tp_dealloc = FreeCounter;
        g_counterType.tp_call = CallCounter;
        g_counterType.tp_methods = g_counterMethods;
        g_counterType.tp_getset = g_counterAttributes;
    }
    return PyType_Ready(&g_counterType) == 0 &&
           Py_InitModule4("Crypto.Util._counter", g_counterFunctions, nullptr, nullptr, PYTHON_API_VERSION) != nullptr;
}

Counter* AsCounter(PyObject* object) {
    // Matches the exact type, not subclasses. The pointer still belongs to the object, so a caller
    // must hold a reference to the object for as long as it uses the counter.
    return Py_TYPE(object) == &g_counterType ? reinterpret_cast<CounterObject*>(object)->counter : nullptr;
}

void RaiseCounterWrapped() { PyErr_SetString(PyExc_OverflowError, "counter wrapped without allow_wraparound"); }

}  // namespace zubo::pycrypto
