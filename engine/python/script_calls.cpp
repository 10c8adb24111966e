#include "engine/python/script_calls.h"

#include <Python.h>

#include <cstring>
#include <string>

#include "engine/python/python.h"
#include "engine/utils/log_front.h"

namespace zubo::python {
namespace {

constexpr int32_t kMissingLevel = 30;

void ReportError() { Python::Instance().PrintError(); }

// Exactly this exception class pending (a subclass does not count).
bool PendingIs(PyObject* exceptionClass) { return PyErr_Occurred() == exceptionClass; }

}  // namespace

bool BuildScriptArguments(const char* format, va_list arguments, PyObject*& built) {
    built = nullptr;
    if (format == nullptr) {
        return true;
    }
    va_list copy;
    va_copy(copy, arguments);
    built = Py_VaBuildValue(const_cast<char*>(format), copy);
    va_end(copy);
    return built != nullptr;
}

int32_t ParseScriptResult(PyObject* result, const char* resultFormat, void* out) {
    if (result == nullptr) {
        if (PyErr_Occurred() != nullptr) {
            ReportError();
            return kScriptFailed;
        }
        return kScriptOk;
    }
    if (out == nullptr) {
        Py_DECREF(result);
        return kScriptOk;
    }
    if (resultFormat == nullptr || !PyArg_Parse(result, const_cast<char*>(resultFormat), out)) {
        if (PyErr_Occurred() == nullptr) {
            PyErr_SetString(PyExc_TypeError, "no result format");
        }
        ReportError();
        Py_DECREF(result);
        return kScriptFailed;
    }
    if (std::strcmp(resultFormat, "O") == 0) {
        return kScriptOk;
    }
    Py_DECREF(result);
    return kScriptOk;
}

namespace {

// Calls the callable, whose reference this takes over, and reads its result; badArguments is the
// answer when the arguments cannot be built.
int32_t CallWithArguments(PyObject* callable, const char* resultFormat, void* result, const char* argumentFormat,
                          va_list arguments, int32_t badArguments) {
    PyObject* argumentTuple = nullptr;
    if (!BuildScriptArguments(argumentFormat, arguments, argumentTuple)) {
        Py_DECREF(callable);
        ReportError();
        return badArguments;
    }
    PyObject* returned = PyObject_CallObject(callable, argumentTuple);
    Py_DECREF(callable);
    Py_XDECREF(argumentTuple);
    if (returned == nullptr) {
        ReportError();
        return kScriptFailed;
    }
    return ParseScriptResult(returned, resultFormat, result);
}

}  // namespace

int32_t CallScriptFunction(bool ifExists, const char* module, const char* function, const char* resultFormat,
                           void* result, const char* argumentFormat, va_list arguments) {
    PyObject* moduleObject = PyImport_ImportModule(module);
    if (moduleObject == nullptr) {
        if (ifExists && PendingIs(PyExc_NameError)) {
            PyErr_Clear();
            return kScriptOk;
        }
        ReportError();
        return kScriptFailed;
    }
    PyObject* callable = PyObject_GetAttrString(moduleObject, function);
    Py_DECREF(moduleObject);
    if (callable == nullptr) {
        if (ifExists && PendingIs(PyExc_AttributeError)) {
            PyErr_Clear();
            return kScriptOk;
        }
        ReportError();
        return kScriptMissing;
    }
    if (ifExists && callable == Py_None) {
        Py_DECREF(callable);
        return kScriptOk;
    }
    return CallWithArguments(callable, resultFormat, result, argumentFormat, arguments, kScriptBadArguments);
}

int32_t CallScriptObject(PyObject* callable, const char* resultFormat, void* result, const char* argumentFormat,
                         va_list arguments) {
    if (callable == nullptr || callable == Py_None) {
        return kScriptOk;
    }
    Py_INCREF(callable);
    return CallWithArguments(callable, resultFormat, result, argumentFormat, arguments, kScriptBadArguments);
}

int32_t CallScriptMethod(PyObject* object, const char* method, const char* resultFormat, void* result,
                         const char* argumentFormat, va_list arguments) {
    PyObject* bound = object != nullptr ? PyObject_GetAttrString(object, method) : nullptr;
    if (bound == nullptr) {
        PyErr_Clear();
        common::LogMessage(kMissingLevel, "Can't get method: %s", method);
        return kScriptFailed;
    }
    return CallWithArguments(bound, resultFormat, result, argumentFormat, arguments, kScriptFailed);
}

int32_t GetScriptModuleAttr(bool ifExists, const char* module, const char* attribute, const char* resultFormat,
                            void* result) {
    PyObject* moduleObject = PyImport_ImportModule(module);
    if (moduleObject == nullptr) {
        if (ifExists) {
            if (PendingIs(PyExc_NameError)) {
                PyErr_Clear();
                return kScriptAbsent;
            }
        } else {
            common::LogMessage(kMissingLevel, "Can't load \"%s\"", module);
        }
        ReportError();
        return kScriptFailed;
    }
    PyObject* value = PyObject_GetAttrString(moduleObject, attribute);
    Py_DECREF(moduleObject);
    if (value == nullptr) {
        if (!ifExists) {
            PyErr_Clear();
            common::LogMessage(kMissingLevel, "Can't get \"%s.%s\"", module, attribute);
            return kScriptFailed;
        }
        if (PendingIs(PyExc_AttributeError)) {
            PyErr_Clear();
            return kScriptAbsent;
        }
        // Reported here so that no exception outlives a failed lookup.
        ReportError();
        return kScriptMissing;
    }
    if (ifExists && value == Py_None) {
        Py_DECREF(value);
        return kScriptAbsent;
    }
    return ParseScriptResult(value, resultFormat, result);
}

int32_t SetScriptModuleAttr(const char* module, const char* attribute, const char* valueFormat, va_list values) {
    PyObject* moduleObject = PyImport_ImportModule(module);
    if (moduleObject == nullptr) {
        common::LogMessage(kMissingLevel, "Can't load %s", module);
        ReportError();
        return kScriptFailed;
    }
    PyObject* value = nullptr;
    if (valueFormat == nullptr || !BuildScriptArguments(valueFormat, values, value)) {
        Py_DECREF(moduleObject);
        if (PyErr_Occurred() != nullptr) {
            ReportError();
        }
        return kScriptFailed;
    }
    const int stored = PyObject_SetAttrString(moduleObject, attribute, value);
    Py_DECREF(value);
    Py_DECREF(moduleObject);
    if (stored < 0) {
        ReportError();
    }
    return stored;
}

PyObject* LocateScriptObject(const char* module, const char* dottedPath) {
    PyObject* current = PyImport_ImportModule(module);
    if (current == nullptr) {
        common::LogMessage(kMissingLevel, "Can't load module \"%s\"", module);
        ReportError();
        return nullptr;
    }
    const std::string path = dottedPath != nullptr ? dottedPath : "";
    size_t start = 0;
    for (size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', start)) {
        PyObject* next = PyObject_GetAttrString(current, path.substr(start, dot - start).c_str());
        Py_DECREF(current);
        if (next == nullptr) {
            PyErr_Clear();
            common::LogMessage(kMissingLevel, "Can't get object \"%s.%s\"", module, dottedPath);
            return nullptr;
        }
        current = next;
        start = dot + 1;
    }
    PyObject* found = PyObject_GetAttrString(current, path.substr(start).c_str());
    Py_DECREF(current);
    if (found == nullptr) {
        PyErr_Clear();
        common::LogMessage(kMissingLevel, "Failed to locate object \"%s.%s\"!", module, dottedPath);
    }
    return found;
}

}  // namespace zubo::python
