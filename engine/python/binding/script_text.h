#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::render {
class IFont;
}

namespace zubo::python {

// render.text: a piece of 2D screen text the renderer draws; the object owns the renderer's text
// record.
PyTypeObject* ScriptTextType();
// Adds render.text to the module as "text". False when the type cannot be readied. Interpreter
// lock held.
bool AddTextType(PyObject* module);

// Every render.text drawn with the font goes without it from now on (the font is being released).
void DropFontFromScriptTexts(render::IFont* font);

}  // namespace zubo::python
