#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/math3d/color_f.h"

typedef struct _object PyObject;

namespace zubo::world {

// A colour written by a script: an int or long 0xAARRGGBB (all four channels), or a tuple (r, g, b) of
// numbers 0 to 255 (alpha 0); false with TypeError "a dword or tuple is required!", ValueError "tuple size
// must be 3!" or the number's own error. Interpreter lock held.
bool ScriptColorValue(PyObject* value, ColorF& out);
// A pair written by a script: a tuple of exactly two numbers; false with TypeError "a tuple is required!",
// ValueError "tuple size must be 2!" or the number's own error.
bool ScriptFloatPair(PyObject* value, float& x, float& y);
// A new tuple of the strings in order; null with the script error set.
PyObject* NewStringTuple(const std::vector<std::string>& items);
// A new tuple of count items, item i the new reference make(i) gives; null with the script error set when
// one is null.
PyObject* NewTupleOf(size_t count, const std::function<PyObject*(size_t)>& make);
// The arguments' one object, on only when it is True itself; false with the parser's error.
bool ParseStrictFlag(PyObject* args, bool& out);

}  // namespace zubo::world
