#pragma once

#include <cstdint>
#include <vector>

typedef struct _object PyObject;

namespace zubo::world {

// The items of a script list as float32: a float, int, bool or long (or an instance of a subclass of
// one) gives what the interpreter's float() gives for it (beyond float32's range, an infinity), 0.0 when
// float() fails; any other item 0.0.
// A non-list gives no values. Main thread, with the interpreter lock held.
std::vector<float> ScriptNumbersToFloats(PyObject* list);
// A script number as float32, as float() reads it (beyond float32's range, an infinity); false with the interpreter's
// error when it is not a number. Main thread, with the interpreter lock held.
bool ScriptFloat(PyObject* value, float& out);
// A script int or long as an unsigned 32-bit word (a colour, a channel mask), as a 32-bit interpreter's
// unsigned conversion reads it: a negative value or one above 2^32 - 1 raises OverflowError, anything
// but an int or long TypeError "an integer is required"; false with the error raised.
bool ScriptUnsignedWord(PyObject* value, uint32_t& out);
// A depth range written by a script: a tuple of exactly two floats or ints; false with the
// interpreter's TypeError otherwise.
bool ScriptZRange(PyObject* value, float& nearZ, float& farZ);

}  // namespace zubo::world
