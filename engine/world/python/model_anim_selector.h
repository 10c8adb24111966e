#pragma once

#include <cstdint>

typedef struct _object PyObject;

namespace zubo::world {

class Model;

// A skeletal animation argument of the model's methods: an int's low 16 bits, or a name the model has.
// Found: true with the index. The quiet form reports a missing name or another object as not found
// and sets no error; the raising form raises TypeError "anim name [%s] does not exists!" or "an int or
// string is required!".
bool FindAnimQuietly(Model& model, PyObject* argument, uint16_t& out);
bool FindAnimOrRaise(Model& model, PyObject* argument, uint16_t& out);

}  // namespace zubo::world
