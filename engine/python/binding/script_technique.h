#pragma once

typedef struct _object PyObject;

namespace zubo::render {
class ITechnique;
}

namespace zubo::python {

// Readies the type render.technique and adds it to the module as "technique", followed by the
// technique and render-state constants. The render module's creation calls it; false when the type
// cannot be readied. Interpreter lock held.
bool AddTechniqueType(PyObject* module);

// True for a render.technique or an instance of a type derived from it; false for null.
bool render_technique_Check(PyObject* object);

// The technique the object holds (no new reference), null for any other object.
render::ITechnique* GetScriptTechnique(PyObject* object);

}  // namespace zubo::python
