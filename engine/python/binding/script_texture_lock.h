#pragma once

typedef struct _object PyObject;

namespace zubo::python {

// get_data ("|b"): locks mip level 0 of a 32-bit texture and hands out an array.array('I') holding
// a copy of its texels, (pitch / 4) * height of them, row after row from the top.
PyObject* LockScriptTextureData(PyObject* self, PyObject* args);
// flush_data ("O"): takes an array.array; when it is the one get_data handed out, writes it back
// (at most the locked size) and unlocks; the array is left empty.
PyObject* FlushScriptTextureData(PyObject* self, PyObject* args);

}  // namespace zubo::python
