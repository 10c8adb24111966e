#pragma once

#include "engine/collision/interface/script_wrapper_slot.h"
#include "engine/python/bind/engine_instance.h"

namespace zubo::collision {

// The hook every collision script object has: its engine object is gone.
void ClearHeldObject(PyObject* self);
// Binds a new script object to its engine object: the held pointer, the hook and the engine's slot.
void BindScriptWrapper(PyObject* self, void* native, ScriptWrapperSlot& slot);
// True for an instance of the type (or of a subtype) once the type is ready; false for null.
bool IsInstanceOf(PyObject* object, PyTypeObject& type);
// The engine object a script object holds; null once it went.
inline void* HeldObject(PyObject* self) { return python::bind::AsEngineInstance(self)->native; }

}  // namespace zubo::collision
