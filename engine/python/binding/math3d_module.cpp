#include "engine/python/binding/math3d_module.h"

#include "engine/math3d/euler_angles.h"
#include "engine/python/align16.h"
#include "engine/python/binding/script_math_type.h"
#include "engine/python/binding/script_matrix.h"
#include "engine/python/binding/script_rotation.h"
#include "engine/python/binding/script_vector.h"
#include "engine/python/binding/script_vector2.h"
#include "engine/python/engine_script_types.h"
#include "engine/python/script_interfaces.h"
#include "engine/python/script_module_table.h"
#include "engine/python/type_object_init.h"
#include "engine/utils/i_utils.h"

namespace zubo::python {
namespace {

// A conversion function: one argument of kind From, a new object of kind To.
template <typename From, typename To, auto Convert>
PyObject* Conversion(PyObject*, PyObject* args) {
    const typename From::Value* value = OneKindArgument<From>(args);
    return value != nullptr ? To::New(Convert(*value)) : nullptr;
}

using VectorKind = ScriptVectorKind;
using MatrixKind = ScriptMatrixKind;
using RotationKind = ScriptRotationKind;

PyMethodDef g_math3dFunctions[] = {
    {"matrix_to_rotation", Conversion<MatrixKind, RotationKind, Quaternion::FromRotationMatrix>, METH_VARARGS,
     "matrix_to_rotation(m): a new rotation from the matrix's rotation part."},
    {"rotation_to_matrix", Conversion<RotationKind, MatrixKind, Matrix::FromQuaternion>, METH_VARARGS,
     "rotation_to_matrix(r): a new matrix of the rotation, with no translation."},
    {"euler_to_rotation", Conversion<VectorKind, RotationKind, math3d::EulerYZXToQuaternion>, METH_VARARGS,
     "euler_to_rotation(v): a new rotation from angles about x, y and z (order YZX)."},
    {"rotation_to_euler", Conversion<RotationKind, VectorKind, math3d::QuaternionToEulerYZX>, METH_VARARGS,
     "rotation_to_euler(r): a new vector of angles about x, y and z (order YZX)."},
    // The rest of the result is the identity's, so that it is a whole transform (1 in the corner).
    {"euler_to_matrix", Conversion<VectorKind, MatrixKind, math3d::EulerYZXToMatrix>, METH_VARARGS,
     "euler_to_matrix(v): a new rotation matrix from angles about x, y and z (order YZX)."},
    {"matrix_to_euler", Conversion<MatrixKind, VectorKind, math3d::MatrixToEulerYZX>, METH_VARARGS,
     "matrix_to_euler(m): a new vector of angles about x, y and z (order YZX)."},
    {"vector_to_euler", Conversion<VectorKind, VectorKind, math3d::DirectionToEulerYZX>, METH_VARARGS,
     "vector_to_euler(v): a new vector (0, atan2(-z, x), atan2(y, sqrt(x*x + z*z))), the heading and "
     "elevation of the direction v."},
    {nullptr, nullptr, 0, nullptr},
};

// Aligned engine objects created from now on follow the utilities' setting.
void CopyAlignedHeapFlag() {
    if (auto* utils = static_cast<utils::IUtils*>(GetScriptInterface(ScriptInterface::kUtils))) {
        SetAlignedHeap(utils->IsSseUsable());
    }
}

[[maybe_unused]] const bool g_math3dInTable = RegisterScriptModule("math3d", InitMath3dModule);

}  // namespace

void InitMath3dModule() {
    PyObject* module = Py_InitModule4("math3d", g_math3dFunctions, "Module math3d includes all the 3d math objects.",
                                      nullptr, PYTHON_API_VERSION);
    if (module == nullptr || !AddTypeToModule(module, "vector", ScriptVectorType()) ||
        !AddTypeToModule(module, "vector2", ScriptVector2Type()) ||
        !AddTypeToModule(module, "matrix", ScriptMatrixType())) {
        return;
    }
    CopyAlignedHeapFlag();
    if (!AddTypeToModule(module, "rotation", ScriptRotationType())) {
        return;
    }
    // Plug-ins make and check these types through the host's table from now on.
    RegisterEngineScriptType(EngineScriptType::kVector, ScriptVectorType, math3d_vector_New);
    RegisterEngineScriptType(EngineScriptType::kVector2, ScriptVector2Type, math3d_vector2_New);
    RegisterEngineScriptType(EngineScriptType::kMatrix, ScriptMatrixType, math3d_matrix_New);
    RegisterEngineScriptType(EngineScriptType::kRotation, ScriptRotationType, math3d_rotation_New);
}

}  // namespace zubo::python
