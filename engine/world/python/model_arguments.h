#pragma once

#include <cstdint>

typedef struct _object PyObject;

namespace zubo::world {

class Model;

// The bone and socket arguments of the model, animation and effect methods: an int index or a name.
// Quiet: an int as it is, a name looked up, anything else or a missing name -1; no range check.
int32_t ResolveBoneIndex(Model& model, PyObject* argument);
// With warnings: an index outside the bones, a name the model lacks or another object logs its warning
// and gives -1; nothing is raised.
int32_t ResolveBoneArg(Model& model, PyObject* argument);
// The same over the sockets.
int32_t ResolveSocketArg(Model& model, PyObject* argument);
// A switch that takes only True or False; anything else raises TypeError with the text and gives false.
bool StrictSwitch(PyObject* value, const char* error, bool& out);
// A quiet bone the model has; -1 with ValueError "Bone index is out of range" raised for an index past
// the bones (a missing name stays -1 without an error).
int32_t CheckedBoneIndex(Model& model, PyObject* argument);

}  // namespace zubo::world
