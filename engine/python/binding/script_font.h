#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::render {
class IFont;
class IRenderer;
}  // namespace zubo::render

namespace zubo::python {

// render.font: a script handle on one of the renderer's fonts, empty once the font is released.
// Only the render module's functions make them.
PyTypeObject* ScriptFontType();
// Adds render.font to the module as "font" with the feather-mode constants. False when the type
// cannot be readied. Interpreter lock held.
bool AddFontType(PyObject* module);

bool render_font_Check(PyObject* object);
// A new render.font over the font; None for a null font.
PyObject* NewScriptFont(render::IFont* font);
// The renderer releases the object's font; every render.font over that font is emptied and every
// render.text drawn with it goes without. False (nothing done) for any object but a render.font.
bool ReleaseScriptFont(render::IRenderer& renderer, PyObject* object);

}  // namespace zubo::python
