/*
 * Runs Python source in the interpreter's __main__ and hands the outcome back as plain C++ values.
 * Exec and Eval share that one namespace, so a name bound by one call is there for the next, and
 * the library and unittest helpers build on this. MarshalCompiled goes its own way, since it may
 * run before an interpreter exists.
 */
#include "tests/engine/python/support/script_eval.h"

#include <Python.h>
#include <marshal.h>

#include "engine/python/python.h"

namespace zubo::python::testing {
namespace {

// Declared first in Exec and Eval, so the lock outlasts their use of Python objects, early returns
// included.
class Lock {
public:
    Lock() : state(Python::Instance().EnsureGIL()) {}
    ~Lock() { Python::Instance().ReleaseGIL(state); }

private:
    int32_t state;
};

std::string TakeError() {
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    // The fetched value may still be a bare argument or null. Normalizing makes it an exception
    // instance, whose str() is the message: 1/0 gives "<error: exceptions.ZeroDivisionError:
    // integer division or modulo by zero>".
    PyErr_NormalizeException(&type, &value, &traceback);
    std::string text = "<error: ";
    PyObject* shown = value != nullptr ? PyObject_Str(value) : nullptr;
    if (type != nullptr && PyType_Check(type)) {
        text += reinterpret_cast<PyTypeObject*>(type)->tp_name;
        text += ": ";
    }
    if (shown != nullptr && PyString_Check(shown)) {
        text += PyString_AS_STRING(shown);
    }
    text += ">";
    Py_XDECREF(shown);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    PyErr_Clear();
    return text;
}

// Both calls return borrowed references, so callers release nothing.
PyObject* MainDict() { return PyModule_GetDict(PyImport_AddModule("__main__")); }

}  // namespace

bool Exec(const std::string& code) {
    Lock lock;
    PyObject* result = PyRun_String(code.c_str(), Py_file_input, MainDict(), MainDict());
    if (result == nullptr) {
        PyErr_Print();
        return false;
    }
    Py_DECREF(result);
    return true;
}

std::string Eval(const std::string& expression) {
    Lock lock;
    PyObject* result = PyRun_String(expression.c_str(), Py_eval_input, MainDict(), MainDict());
    if (result == nullptr) {
        return TakeError();
    }
    PyObject* shown = PyObject_Repr(result);
    Py_DECREF(result);
    if (shown == nullptr) {
        return TakeError();
    }
    std::string text(PyString_AS_STRING(shown), static_cast<size_t>(PyString_GET_SIZE(shown)));
    Py_DECREF(shown);
    return text;
}

bool AddStandardLibrary(const std::string& folder) {
    std::string code = "import sys\nsys.path.extend('" + std::string(Py_GetPath()) + "'.split(':'))\n";
    if (!folder.empty()) {
        code += "sys.path.append('" + folder + "')\n";
    }
    return Exec(code);
}

bool RunUnittestModule(const std::string& module) {
    const std::string driver =
        "import sys\nimport unittest\n"
        "_result = unittest.TextTestRunner(stream=sys.__stderr__, verbosity=2).run("
        "unittest.defaultTestLoader.loadTestsFromName('" +
        module + "'))\n_ok = _result.wasSuccessful() and _result.testsRun > 0\n";
    // A run of no tests counts as successful, hence the testsRun check in the driver.
    return Exec(driver) && Eval("_ok") == "True";
}

// The explicit length keeps the four zero bytes, which would otherwise end the string after four
// characters.
std::string CompiledScriptHeader() { return std::string("\x04\xf3\r\n\0\0\0\0", 8); }

std::string MarshalCompiled(const std::string& source, const std::string& name) {
    const bool scratch = Py_IsInitialized() == 0;
    if (scratch) {
        // Must be set before Py_Initialize, which would otherwise import the site module.
        Py_NoSiteFlag = 1;
        Py_Initialize();
    }
    std::string bytes;
    PyObject* code = Py_CompileString(source.c_str(), name.c_str(), Py_file_input);
    PyObject* dumped = code != nullptr ? PyMarshal_WriteObjectToString(code, Py_MARSHAL_VERSION) : nullptr;
    if (dumped != nullptr) {
        bytes.assign(PyString_AS_STRING(dumped), static_cast<size_t>(PyString_GET_SIZE(dumped)));
    } else {
        PyErr_Print();
    }
    Py_XDECREF(dumped);
    Py_XDECREF(code);
    // An interpreter that was already running stays up for its owner.
    if (scratch) {
        Py_Finalize();
    }
    return bytes;
}

}  // namespace zubo::python::testing
