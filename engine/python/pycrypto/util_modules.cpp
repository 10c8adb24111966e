/*
 * Provides two small script modules: XOR over byte strings, and random bytes from the system. The
 * XOR functions check their arguments, allocate a result of the input's size and fill it in place.
 * For random bytes, a script calls new to get an object without state, and its get_bytes method
 * asks the kernel each time. The two Init functions register the modules and are independent of
 * each other.
 */
#include "engine/python/pycrypto/util_modules.h"

#include <Python.h>
#include <sys/random.h>

#include <cerrno>

#include "engine/python/type_object_init.h"

namespace zubo::pycrypto {
namespace {

PyObject* Strxor(PyObject*, PyObject* args) {
    PyObject* left = nullptr;
    PyObject* right = nullptr;
    if (!PyArg_ParseTuple(args, "SS:strxor", &left, &right)) {
        return nullptr;
    }
    const Py_ssize_t size = PyString_GET_SIZE(left);
    // Checked before the loop, which indexes both strings with the one size; two empty strings
    // pass and give an empty result.
    if (PyString_GET_SIZE(right) != size) {
        PyErr_SetString(PyExc_ValueError, "length of both strings must be equal");
        return nullptr;
    }
    PyObject* result = PyString_FromStringAndSize(nullptr, size);
    if (result != nullptr) {
        for (Py_ssize_t i = 0; i < size; ++i) {
            PyString_AS_STRING(result)[i] =
                static_cast<char>(PyString_AS_STRING(left)[i] ^ PyString_AS_STRING(right)[i]);
        }
    }
    return result;
}

PyObject* StrxorC(PyObject*, PyObject* args) {
    PyObject* text = nullptr;
    int mask = 0;
    if (!PyArg_ParseTuple(args, "Si:strxor_c", &text, &mask)) {
        return nullptr;
    }
    // A larger mask would lose its high bits in the cast below, so that 256 would act like 0; it
    // is refused instead.
    if (mask < 0 || mask > 255) {
        PyErr_SetString(PyExc_ValueError, "c must be in range(256)");
        return nullptr;
    }
    const Py_ssize_t size = PyString_GET_SIZE(text);
    PyObject* result = PyString_FromStringAndSize(nullptr, size);
    if (result != nullptr) {
        for (Py_ssize_t i = 0; i < size; ++i) {
            // For example, 65 XOR 32 is 97, so a mask of 32 turns "A" into "a".
            PyString_AS_STRING(result)[i] = static_cast<char>(PyString_AS_STRING(text)[i] ^ mask);
        }
    }
    return result;
}

PyMethodDef g_strxorFunctions[] = {
    {"strxor", Strxor, METH_VARARGS, "strxor(a:str, b:str) -> str: a XOR b, of equal lengths."},
    {"strxor_c", StrxorC, METH_VARARGS, "strxor_c(s:str, c:int) -> str: every byte of s XOR c."},
    {nullptr, nullptr, 0, nullptr},
};

struct RandomSource {
    PyObject_HEAD
};

PyTypeObject g_randomType;

PyObject* GetBytes(PyObject*, PyObject* args) {
    Py_ssize_t count = 0;
    if (!PyArg_ParseTuple(args, "n:get_bytes", &count)) {
        return nullptr;
    }
    if (count < 0) {
        PyErr_SetString(PyExc_ValueError, "nbytes must not be negative number.");
        return nullptr;
    }
    PyObject* result = PyString_FromStringAndSize(nullptr, count);
    if (result == nullptr) {
        return nullptr;
    }
    char* out = PyString_AS_STRING(result);
    Py_ssize_t done = 0;
    while (done < count) {
        // The call may give fewer bytes than asked: if 300 are wanted and 256 arrive, the next
        // turn asks for 44 at out + 256. A count of 0 never enters the loop and yields an empty
        // string.
        const ssize_t got = getrandom(out + done, static_cast<size_t>(count - done), 0);
        // An interrupted call returns -1 with EINTR, adds nothing to done and is repeated. Any
        // other error drops the partly filled string and raises SystemError.
        if (got < 0 && errno != EINTR) {
            Py_DECREF(result);
            return PyErr_SetFromErrno(PyExc_SystemError);
        }
        done += got > 0 ? got : 0;
    }
    return result;
}

PyMethodDef g_randomMethods[] = {
    {"get_bytes", GetBytes, METH_VARARGS, "get_bytes(n) -> n random bytes."},
    {nullptr, nullptr, 0, nullptr},
};

void FreeRandomSource(PyObject* object) { PyObject_Del(object); }

// The keywords of the original (hprov, provtype) choose a Windows provider; here there is one source.
PyObject* NewRandomSource(PyObject*, PyObject*, PyObject*) { return PyObject_New(PyObject, &g_randomType); }

// METH_KEYWORDS makes the interpreter pass three arguments, as NewRandomSource expects; the step
// through void (*)() lets its address fit the two-argument PyCFunction field.
PyMethodDef g_winrandomFunctions[] = {
    {"new", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(NewRandomSource)), METH_VARARGS | METH_KEYWORDS,
     "new() -> a source of random bytes."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

bool InitStrxorModule() {
    return Py_InitModule4("Crypto.Util.strxor", g_strxorFunctions, nullptr, nullptr, PYTHON_API_VERSION) != nullptr;
}

bool InitWinrandomModule() {
    // The type is filled in once only, with a null tp_name as the sign that this is still to be
    // done.
    if (g_randomType.tp_name == nullptr) {
        python::InitTypeObject(g_randomType, "winrandom.WinRandom", sizeof(RandomSource));
        g_randomType.tp_dealloc = FreeRandomSource;
        g_randomType.tp_methods = g_randomMethods;
    }
    // The type is readied first, so the module's new function is not registered with an unready
    // type behind it.
    return PyType_Ready(&g_randomType) == 0 &&
           Py_InitModule4("winrandom", g_winrandomFunctions, nullptr, nullptr, PYTHON_API_VERSION) != nullptr;
}

}  // namespace zubo::pycrypto
