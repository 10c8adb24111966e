#pragma once

#include <cstdarg>
#include <cstdint>

typedef struct _object PyObject;

namespace zubo::python {

// The script-side work of the host's call and attribute operations, for a caller that holds
// the interpreter lock and has checked that the interpreter runs. Every script exception met
// here is either cleared (the tolerated ones) or printed; none is left pending.

// Takes the result over: null prints a pending exception (-1); a null out pointer drops it
// (0); "O" hands the reference to the caller.
int32_t ParseScriptResult(PyObject* result, const char* resultFormat, void* out);

int32_t CallScriptFunction(bool ifExists, const char* module, const char* function, const char* resultFormat,
                           void* result, const char* argumentFormat, va_list arguments);
int32_t CallScriptObject(PyObject* callable, const char* resultFormat, void* result, const char* argumentFormat,
                         va_list arguments);
int32_t CallScriptMethod(PyObject* object, const char* method, const char* resultFormat, void* result,
                         const char* argumentFormat, va_list arguments);
int32_t GetScriptModuleAttr(bool ifExists, const char* module, const char* attribute, const char* resultFormat,
                            void* result);
int32_t SetScriptModuleAttr(const char* module, const char* attribute, const char* valueFormat, va_list values);
PyObject* LocateScriptObject(const char* module, const char* dottedPath);

// Py_VaBuildValue, with a null format giving no arguments (null, no error).
bool BuildScriptArguments(const char* format, va_list arguments, PyObject*& built);

}  // namespace zubo::python
