#pragma once

typedef struct _object PyObject;

namespace zubo::python::game3d {

// Adds the functions that serve facilities this desktop build lacks: each parses its arguments
// as on the platforms that have the facility, then answers its fixed value.
void AddFixedAnswers(PyObject* module);

}  // namespace zubo::python::game3d
