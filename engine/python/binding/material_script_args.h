#pragma once

#include <cstdint>
#include <vector>

typedef struct _object PyObject;

namespace zubo::python {

// Material variables are named by an id and the name, or by the name alone, the id then being
// the engine's string hash of the name.

// (id, name) or (name).
bool ParseVarName(PyObject* args, uint32_t* id, const char** name);
// (id, name, value) or (name, value); with the flag, an optional unused flag may follow.
bool ParseVarValue(PyObject* args, bool optionalFlag, uint32_t* id, const char** name, PyObject** value);

// A non-empty tuple whose first item is a float (or float subclass instance).
bool IsFloatTuple(PyObject* value);
// Every item of the tuple as a 32-bit float; false with the interpreter's error on an item that is
// no number.
bool ReadFloatTuple(PyObject* tuple, std::vector<float>* out);

// An int or an int subclass instance; otherwise TypeError "a int is required!" and false.
bool ReadScriptInt(PyObject* value, long* out);

}  // namespace zubo::python
