#pragma once

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::python {

// The engine's script types that the plug-in table hands out. The modules that define them enter
// them here when they start; a type nobody entered has no new-object function and no instances.
enum class EngineScriptType {
    kVector,
    kVector2,
    kMatrix,
    kRotation,
    kTexture,
    kTextureGroup,
    kMaterialGroup,
    kMaterialGroupData,
    kMaterial,
    kTechnique,
    kSharedObject,
    kAsyncTask,
    kCount
};

struct EngineScriptTypeEntry {
    const char* name = nullptr;
    PyTypeObject* (*type)() = nullptr;
    // The type's own C-level New: a usable object with one reference, or null with the error set.
    PyObject* (*newObject)() = nullptr;
};

void RegisterEngineScriptType(EngineScriptType which, PyTypeObject* (*type)(), PyObject* (*newObject)());
const EngineScriptTypeEntry& GetEngineScriptType(EngineScriptType which);

// A new object of the type; null with a SystemError when the type is not built in.
PyObject* NewEngineScriptObject(EngineScriptType which);
// Whether the object is of the type or a subtype; false when the type is not built in.
bool IsEngineScriptObject(EngineScriptType which, PyObject* object);

}  // namespace zubo::python
