#pragma once

typedef struct _object PyObject;
struct PyMethodDef;

namespace zubo::world {

// world.ikbone, the value record of one joint of an IK chain; added to the module as `ikbone`.
bool AddIKBoneType(PyObject* module);
// The module's `ik_solve`(target, ikbone_chain, method, iter_max, epsilon).
const PyMethodDef* IKFunctions();

// ik_solve's defaults after its two arguments: the Jacobian transpose, its iterations and tolerance.
constexpr int kIKSolveIterations = 20;
constexpr float kIKSolveEpsilon = 0.0001f;

// Its work, shared with world.model's: the chain's world.ikbone items are solved in place; an empty
// tuple, or null with the error raised.
PyObject* SolveIKChain(PyObject* target, PyObject* chain, int method, int iterations, float epsilon);

}  // namespace zubo::world
