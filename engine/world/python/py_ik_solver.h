#pragma once

typedef struct _object PyObject;

namespace zubo::world {

class ICustomIKSolver;

// world.iksolver, the abstract script type of a custom IK solver a skinned model can be given, and
// world.footik, built on it, the foot placement solver it owns one reference of. Main thread, under
// the interpreter lock.
bool AddIKSolverType(PyObject* module);
bool AddFootIKType(PyObject* module);
// A world.iksolver or an instance of a subtype.
bool IsIKSolverScript(PyObject* object);
// The engine solver of such an object; null when it has none.
ICustomIKSolver* SolverOfScript(PyObject* object);

}  // namespace zubo::world
