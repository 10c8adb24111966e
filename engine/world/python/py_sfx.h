#pragma once

#include <cstddef>

#include "engine/world/python/py_space_object.h"

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;
struct PyMethodDef;
struct PyGetSetDef;

namespace zubo::common {
class AsyncData;
}

namespace zubo::world {

class SfxBase;

// The handle of world.sfx: the space object's head, the effect (null once it is gone) and its links in
// the list of live effect handles (newest first).
struct PySfx {
    PySpaceObject base;
    SfxBase* effect;
    // The next older and the next newer handle of the list.
    PySfx* next;
    PySfx* previous;
    bool linked;
};

// world.sfx, built on world.visibleobject: the scripts' handle on one effect, made from an effect file
// or a shared effect description, played, shut down, reloaded and tuned. A handle whose effect is gone
// raises on every use. Main thread, under the interpreter lock.
PyTypeObject* SfxScriptType();
// Readies the type and adds it to the module as `sfx`, with the effect states and kinds.
bool AddSfxType(PyObject* module);
bool IsSfxScript(PyObject* object);
// The effect's handle with a new reference (its own, else a new one bound to it); null with the
// interpreter's error.
PyObject* WrapSfx(SfxBase& effect);
// The handle's effect; null once it is gone.
SfxBase* SfxOfScript(PyObject* handle);
// The effect a method or property works on; null with "Invalid sfx which has been destroyed!" raised.
SfxBase* GuardedSfx(PyObject* handle);
// The live effect handles, newest first, as a new tuple; and how many there are.
PyObject* LiveSfxTuple();
size_t LiveSfxCount();
// Binds the handle to another effect in place of its own (reload): the old effect is forgotten, not
// released.
void RebindSfx(PyObject* handle, SfxBase& effect);
// The loaded description of an effect file with one reference for the caller; null when neither the
// file nor the fallback effect gives one.
common::AsyncData* LoadSfxData(const char* path);

// Where the binding layer's rows of world.sfx find their effect.
struct SfxOwner {
    using Native = SfxBase;
    static constexpr bool kFindFirst = true;
    static SfxBase* Find(PyObject* self) { return GuardedSfx(self); }
};

// The type's rows: methods (py_sfx_methods.cpp), end events and reload (py_sfx_events.cpp) and
// properties (py_sfx_properties.cpp), each ending with an empty entry.
const PyMethodDef* SfxMethods();
const PyMethodDef* SfxEventMethods();
const PyGetSetDef* SfxProperties();

}  // namespace zubo::world
