#pragma once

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

}  // namespace zubo::world
