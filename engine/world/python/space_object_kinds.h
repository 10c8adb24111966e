#pragma once

#include <cstdint>

typedef struct _object PyObject;

namespace zubo::world {

class ISpaceObject;

// The script types of the object kinds by kind bit (light 1, camera 2, model 4, effect 8, decal 0x100,
// ...): each kind enters itself when the module makes its type, so that a parent, child or scene lookup
// wraps whatever object it finds in one call. Main thread, under the interpreter lock.
using KindWrapper = PyObject* (*)(ISpaceObject& object);
void RegisterSpaceObjectKind(int32_t kind, KindWrapper wrap);

// The object's wrapper with a new reference: its own when it has one; else a new one of its kind when
// that kind is among `kinds` (a mask of kind bits) and entered; None otherwise, and for no object.
// Null with the interpreter's error when a wrapper cannot be made.
PyObject* WrapSpaceObjectOfKind(ISpaceObject* object, uint32_t kinds);

}  // namespace zubo::world
