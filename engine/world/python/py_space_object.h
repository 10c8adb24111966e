#pragma once

#include <initializer_list>
#include <vector>

#include "engine/python/bind/engine_instance.h"
#include "engine/python/bind/module.h"

namespace zubo::world {

class ISpaceObject;
class IVisibleObject;

// The script wrapper of an object placed in a scene (world.space_object and the kinds built on it):
// the binding layer's engine instance, whose pointer is the object, then the object as a drawn
// object; kinds append their own fields. The engine keeps a back-pointer to its one wrapper and calls the head's
// hook before the object goes, so a wrapper whose object is gone holds null and every use of it
// raises; the engine holds one reference to the wrapper while the object's node hangs under a parent.
// A wrapper the engine does not hold owns its object: dropping it destroys the object, unless the
// wrapper was made for an object its owner keeps (an effect's template model), which stays the
// owner's. Main thread, under the interpreter lock.
struct PySpaceObject {
    python::bind::EngineInstance head;
    // Drawn kinds only.
    IVisibleObject* visibleObject;
    // Made for an object another keeps and destroys: dropping the wrapper leaves it alone.
    bool borrowed;
};

// world.space_object; null before the module made it.
PyTypeObject* SpaceObjectScriptType();
// Readies the type and adds it to the module as `space_object`.
bool AddSpaceObjectType(PyObject* module);
// True for a world.space_object or an instance of a subclass; logs and answers false before the type
// is made.
bool IsSpaceObjectScript(PyObject* object);

// The script type of one kind of space object, built on world.space_object or world.visibleobject.
struct SpaceObjectKindType {
    python::bind::EngineTypeSpec spec;
    // Module constants that come with the kind.
    std::initializer_list<python::bind::IntConstant> constants;
};
// Readies the type once a process (its base made first) and adds it and its constants to the module;
// false with the interpreter's error when the module refuses it.
bool AddSpaceObjectKindType(PyObject* module, PyTypeObject& type, const SpaceObjectKindType& kind);
// One type's method or property table from its families' tables, one after the other, closed by the
// empty entry. The caller keeps the result for as long as the type lives.
std::vector<PyMethodDef> JoinMethodTables(std::initializer_list<const PyMethodDef*> families);
std::vector<PyGetSetDef> JoinPropertyTables(std::initializer_list<const PyGetSetDef*> families);

// The object's wrapper with a new reference: its own when it has one, else a new one of the type (a
// kind's type built on world.space_object) bound to it; null with the interpreter's error when the
// type cannot make one.
PyObject* WrapSpaceObject(ISpaceObject& object, PyTypeObject* type);
// Marks a wrapper made for an object that another owner keeps and destroys (ending the wrapper's
// hold on it then): dropping the wrapper leaves the object to that owner. A wrapper that was there
// before keeps what it had.
void BorrowFor(PyObject* wrapper, bool madeNow);
// The shared hook: clears the wrapper's pointers.
void InvalidateSpaceObject(PyObject* wrapper);
// Binds a wrapper to its object: the pointers, the hook, the engine's back-pointer, and the engine's
// reference when the object's node already hangs under a parent.
void BindSpaceObject(PyObject* wrapper, ISpaceObject& object, python::bind::DetachHook hook = InvalidateSpaceObject);
// The shared part of every kind's deallocation: the engine forgets the wrapper, and the node (with the
// object) or the object alone is released.
void ReleaseSpaceObject(PyObject* wrapper);
// The wrapper's object, null once it is gone.
ISpaceObject* SpaceObjectOf(PyObject* wrapper);

// The type's tables (py_space_object_methods.cpp, py_space_object_properties.cpp).
PyMethodDef* SpaceObjectMethods();
PyGetSetDef* SpaceObjectProperties();

}  // namespace zubo::world
