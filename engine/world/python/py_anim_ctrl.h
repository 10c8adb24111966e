#pragma once

typedef struct _object PyObject;
struct PyMethodDef;

namespace zubo::world {

class Model;

// world.anim_ctrl: one animation kind (1 skeletal, 2 morph, 3, 4 track) of one model, played, stopped
// and asked about through the model's animation operations. Every world.model makes its four when it
// is bound; a controller whose model is gone, or one a script made, raises on every use. Main thread,
// under the interpreter lock.
bool AddAnimCtrlType(PyObject* module);
// A new controller of the kind on the model; null with the interpreter's error.
PyObject* NewAnimCtrl(Model* model, int kind);
// The model goes, or the wrapper lets the controller go.
void SetAnimCtrlModel(PyObject* controller, Model* model);

// An animation argument of a kind: an int's low 16 bits, or a name the model has; 65535 with TypeError
// raised for a missing name ("anim [%s] does not exists! model:[%s]") or another object.
unsigned AnimArgument(Model& model, PyObject* argument, int kind);

}  // namespace zubo::world
