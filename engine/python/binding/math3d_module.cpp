#include "engine/python/binding/math3d_module.h"

#include <Python.h>

#include "engine/math3d/euler_angles.h"
#include "engine/python/align16.h"
#include "engine/python/binding/script_matrix.h"
#include "engine/python/binding/script_rotation.h"
#include "engine/python/binding/script_vector.h"
#include "engine/python/binding/script_vector2.h"
#include "engine/python/script_interfaces.h"
#include "engine/python/script_module_table.h"
#include "engine/utils/i_utils.h"

namespace zubo::python {
namespace {

constexpr int kModuleApiVersion = 1013;
constexpr const char* kVectorRequired = "a math3d.vector is required!";
constexpr const char* kMatrixRequired = "a math3d.matrix is required!";
constexpr const char* kRotationRequired = "a math3d.rotation is required!";

// The one argument of a conversion function when it passes the check, else null with the
// function's TypeError.
PyObject* Argument(PyObject* args, bool (*check)(PyObject*), const char* message) {
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object)) {
        return nullptr;
    }
    if (!check(object)) {
        PyErr_SetString(PyExc_TypeError, message);
        return nullptr;
    }
    return object;
}

PyObject* MatrixToRotation(PyObject*, PyObject* args) {
    PyObject* m = Argument(args, math3d_matrix_Check, kMatrixRequired);
    return m != nullptr ? NewScriptRotation(Quaternion::FromRotationMatrix(ScriptMatrixValue(m))) : nullptr;
}

PyObject* RotationToMatrix(PyObject*, PyObject* args) {
    PyObject* q = Argument(args, math3d_rotation_Check, kRotationRequired);
    return q != nullptr ? NewScriptMatrix(Matrix::FromQuaternion(ScriptRotationValue(q))) : nullptr;
}

PyObject* EulerToRotation(PyObject*, PyObject* args) {
    PyObject* v = Argument(args, math3d_vector_Check, kVectorRequired);
    return v != nullptr ? NewScriptRotation(math3d::EulerYZXToQuaternion(ScriptVectorValue(v))) : nullptr;
}

PyObject* RotationToEuler(PyObject*, PyObject* args) {
    PyObject* q = Argument(args, math3d_rotation_Check, kRotationRequired);
    return q != nullptr ? NewScriptVector(math3d::QuaternionToEulerYZX(ScriptRotationValue(q))) : nullptr;
}

PyObject* EulerToMatrix(PyObject*, PyObject* args) {
    // The rest of the result is the identity's, so that it is a whole transform (1 in the corner).
    PyObject* v = Argument(args, math3d_vector_Check, kVectorRequired);
    return v != nullptr ? NewScriptMatrix(math3d::EulerYZXToMatrix(ScriptVectorValue(v))) : nullptr;
}

PyObject* MatrixToEuler(PyObject*, PyObject* args) {
    PyObject* m = Argument(args, math3d_matrix_Check, kMatrixRequired);
    return m != nullptr ? NewScriptVector(math3d::MatrixToEulerYZX(ScriptMatrixValue(m))) : nullptr;
}

PyObject* VectorToEuler(PyObject*, PyObject* args) {
    PyObject* v = Argument(args, math3d_vector_Check, kVectorRequired);
    return v != nullptr ? NewScriptVector(math3d::DirectionToEulerYZX(ScriptVectorValue(v))) : nullptr;
}

PyMethodDef g_functions[] = {
    {"matrix_to_rotation", MatrixToRotation, METH_VARARGS,
     "matrix_to_rotation(m): a new rotation from the matrix's rotation part."},
    {"rotation_to_matrix", RotationToMatrix, METH_VARARGS,
     "rotation_to_matrix(r): a new matrix of the rotation, with no translation."},
    {"euler_to_rotation", EulerToRotation, METH_VARARGS,
     "euler_to_rotation(v): a new rotation from angles about x, y and z (order YZX)."},
    {"rotation_to_euler", RotationToEuler, METH_VARARGS,
     "rotation_to_euler(r): a new vector of angles about x, y and z (order YZX)."},
    {"euler_to_matrix", EulerToMatrix, METH_VARARGS,
     "euler_to_matrix(v): a new rotation matrix from angles about x, y and z (order YZX)."},
    {"matrix_to_euler", MatrixToEuler, METH_VARARGS,
     "matrix_to_euler(m): a new vector of angles about x, y and z (order YZX)."},
    {"vector_to_euler", VectorToEuler, METH_VARARGS,
     "vector_to_euler(v): a new vector (0, atan2(-z, x), atan2(y, sqrt(x*x + z*z))), the heading and "
     "elevation of the direction v."},
    {nullptr, nullptr, 0, nullptr},
};

bool AddType(PyObject* module, const char* name, PyTypeObject* type) {
    if (PyType_Ready(type) < 0) {
        return false;
    }
    Py_INCREF(type);
    return PyModule_AddObject(module, name, reinterpret_cast<PyObject*>(type)) == 0;
}

// Aligned engine objects created from now on follow the utilities' setting.
void CopyAlignedHeapFlag() {
    if (auto* utils = static_cast<utils::IUtils*>(GetScriptInterface(ScriptInterface::kUtils))) {
        SetAlignedHeap(utils->IsSseUsable());
    }
}

[[maybe_unused]] const bool g_inTable = RegisterScriptModule("math3d", InitMath3dModule);

}  // namespace

void InitMath3dModule() {
    PyObject* module = Py_InitModule4("math3d", g_functions, "Module math3d includes all the 3d math objects.",
                                      nullptr, kModuleApiVersion);
    if (module == nullptr || !AddType(module, "vector", ScriptVectorType()) ||
        !AddType(module, "vector2", ScriptVector2Type()) || !AddType(module, "matrix", ScriptMatrixType())) {
        return;
    }
    CopyAlignedHeapFlag();
    AddType(module, "rotation", ScriptRotationType());
}

}  // namespace zubo::python
