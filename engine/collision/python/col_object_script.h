#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::collision {

class ColObject;
class IColObject;

// collision.col_object: a collision object or rigid body. The script object holds one reference of its
// object; the object keeps the script object as its one wrapper and detaches it if it goes first. Main
// thread, under the interpreter lock.
PyTypeObject& ColObjectScriptType();
// Readies the type once a process and adds it to the module as `col_object`.
bool AddColObjectType(PyObject* module);
// True for a col_object or an instance of a subtype.
bool IsColObjectScript(PyObject* object);
// The held object of a col_object; null for anything else and once the object went.
ColObject* ColObjectOfScript(PyObject* object);
// None for null or an object of another module; else the object's own wrapper with a new reference, or a
// new one holding a reference of the object's; null with the script error set.
PyObject* WrapColObject(IColObject* object);
// The wrapper the object already has (a new reference), or None.
PyObject* ExistingColObjectScript(IColObject* object);

// The members (col_object_members.cpp).
PyMethodDef* ColObjectMethods();
PyGetSetDef* ColObjectProperties();

}  // namespace zubo::collision
