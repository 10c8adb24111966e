/*
 * Reads, changes and makes math3d script objects by casting them to structs that mirror their
 * memory layout. The casts check nothing, so a caller tests an object with the matching Is
 * function before taking its value, and the structs must stay in step with the types that allocate
 * the objects. The New functions allocate an object of the type, fill in its value and pass null
 * on when the allocation fails.
 */
#include "engine/world/python/script_vector.h"

#include <Python.h>

#include "engine/python/engine_script_types.h"

namespace zubo::world {
namespace {

// Three floats after the object header.
struct VectorObject {
    PyObject_HEAD float x, y, z;
};

// A rotation holds its quaternion after the object header.
struct RotationObject {
    PyObject_HEAD Quaternion value;
};

// A matrix object owns its 16 floats from its allocation on.
struct MatrixObject {
    PyObject_HEAD Matrix* block;
};

}  // namespace

bool IsScriptVector(PyObject* object) {
    return python::IsEngineScriptObject(python::EngineScriptType::kVector, object);
}

Vector3 ScriptVectorValue(PyObject* object) {
    const auto* vector = reinterpret_cast<const VectorObject*>(object);
    return {vector->x, vector->y, vector->z};
}

// No new object is made, so whoever holds a reference to this one sees the new value.
void SetScriptVectorValue(PyObject* object, const Vector3& value) {
    auto* vector = reinterpret_cast<VectorObject*>(object);
    vector->x = value.x;
    vector->y = value.y;
    vector->z = value.z;
}

PyObject* NewScriptVector(const Vector3& value) {
    PyObject* object = python::NewEngineScriptObject(python::EngineScriptType::kVector);
    if (object != nullptr)
        SetScriptVectorValue(object, value);
    return object;
}

bool IsScriptRotation(PyObject* object) {
    return python::IsEngineScriptObject(python::EngineScriptType::kRotation, object);
}

Quaternion ScriptRotationValue(PyObject* object) { return reinterpret_cast<const RotationObject*>(object)->value; }

PyObject* NewScriptRotation(const Quaternion& value) {
    PyObject* object = python::NewEngineScriptObject(python::EngineScriptType::kRotation);
    if (object != nullptr)
        reinterpret_cast<RotationObject*>(object)->value = value;
    return object;
}

bool IsScriptMatrix(PyObject* object) {
    return python::IsEngineScriptObject(python::EngineScriptType::kMatrix, object);
}

// Copies the floats out, so the result does not depend on how long the object lives.
Matrix ScriptMatrixValue(PyObject* object) { return *reinterpret_cast<const MatrixObject*>(object)->block; }

PyObject* NewScriptMatrix(const Matrix& value) {
    PyObject* object = python::NewEngineScriptObject(python::EngineScriptType::kMatrix);
    // Writes into the block the object already owns; the pointer itself must not be replaced.
    if (object != nullptr)
        *reinterpret_cast<MatrixObject*>(object)->block = value;
    return object;
}

}  // namespace zubo::world
