#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

typedef struct _object PyObject;

namespace zubo::python::Script {

// Script value -> native variable. 0 on success; -1 with TypeError "<name> must be set to ..."
// on failure, the variable unchanged.
int setData(PyObject* object, int32_t& out, const char* name);
int setData(PyObject* object, uint32_t& out, const char* name);
int setData(PyObject* object, float& out, const char* name);
int setData(PyObject* object, double& out, const char* name);
int setData(PyObject* object, std::string& out, const char* name);
// The new text is allocated with malloc and owned by the caller; the old one is freed.
int setData(PyObject* object, char*& out, const char* name);
int setData(PyObject* object, bool& out, const char* name);
// None stores null; a held object is released (with a warning) and replaced. Always 0.
int setData(PyObject* object, PyObject*& slot);

// Native value -> new script reference.
PyObject* toPython(const std::string& value);
PyObject* toPython(float value);
PyObject* toPython(double value);
PyObject* toPython(bool value);
PyObject* toPython(PyObject* value);
PyObject* toPython(int32_t value);

// Doubles beyond float's range become infinities instead of undefined values.
float narrowToFloat(double value);

// Raises the binding's wrong-arguments TypeError and returns null. Only the first maxCount
// type names are listed.
PyObject* raiseArgumentError(const char* function, int minCount, int maxCount,
                             std::initializer_list<const char*> typeNames);

}  // namespace zubo::python::Script
