#pragma once

#include "engine/world/space/attach_counter.h"

#include <initializer_list>
#include <utility>
#include <vector>

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;
struct PyMethodDef;
struct PyGetSetDef;

namespace zubo::world {

class ISpaceObject;

// The script wrapper of an object placed in a scene (world.space_object and the kinds built on it).
// It begins as the engine's counted header does (AttachCounter): the interpreter's object header and
// the hook that clears the wrapper before the engine drops its last reference, so a wrapper whose
// object is gone holds null and every use of it raises. A wrapper the engine does not hold owns its
// object: dropping it destroys the object. Main thread, under the interpreter lock.
struct PySpaceObject {
    intptr_t refCount;
    PyTypeObject* type;
    AttachCounter::ReleaseHook invalidate;
    PyObject* weakReferences;
    ISpaceObject* spaceObject;
};

// world.space_object; null before the module made it.
PyTypeObject* SpaceObjectScriptType();
// Readies the type and adds it to the module as `space_object`.
bool AddSpaceObjectType(PyObject* module);
// True for a world.space_object or an instance of a subclass.
bool IsSpaceObjectScript(PyObject* object);

// The script type of one kind of space object, built on world.space_object.
struct SpaceObjectKindType {
    const char* fullName;
    const char* moduleName;
    const char* doc;
    PyMethodDef* methods;
    PyGetSetDef* properties;
    int (*init)(PyObject* self, PyObject* args, PyObject* keywords);
    PyObject* (*represent)(PyObject* self);
    // Module constants that come with the kind.
    std::initializer_list<std::pair<const char*, long>> constants;
};
// One type's method or property table from its families' tables, one after the other, closed by the
// empty entry. The caller keeps the result for as long as the type lives.
std::vector<PyMethodDef> JoinMethodTables(std::initializer_list<const PyMethodDef*> families);
std::vector<PyGetSetDef> JoinPropertyTables(std::initializer_list<const PyGetSetDef*> families);
// Readies the type once a process (a module made again shares it with the wrappers that live on) and
// adds it and its constants to the module; `made` is set when the module has it. False when
// world.space_object is not made or the module refuses the type.
bool AddSpaceObjectKindType(PyObject* module, PyTypeObject& type, bool& made, const SpaceObjectKindType& kind);

// The object's wrapper with a new reference: its own when it has one, else a new one of the type (a
// kind's type built on world.space_object) bound to it; null with the interpreter's error when the
// type cannot make one.
PyObject* WrapSpaceObject(ISpaceObject& object, PyTypeObject* type);
// Binds a wrapper the interpreter made (a kind's __init__) to its new object.
void BindSpaceObject(PyObject* wrapper, ISpaceObject& object);
// The wrapper's object, null once it is gone.
ISpaceObject* SpaceObjectOf(PyObject* wrapper);

}  // namespace zubo::world
