#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::world {

class ITextObject;

// world.textobject, built on world.visibleobject: a line of text in one of the renderer's fonts, in a
// scene or outside every scene. Null before the module made it.
PyTypeObject* TextObjectScriptType();
// Readies the type and adds it to the module as `textobject`.
bool AddTextObjectType(PyObject* module);
// The wrapper's text object; null once it is gone.
ITextObject* TextObjectOfScript(PyObject* wrapper);

}  // namespace zubo::world
