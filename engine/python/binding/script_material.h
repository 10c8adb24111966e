#pragma once

#include <cstdint>
#include <vector>

typedef struct _object PyObject;
typedef struct _typeobject PyTypeObject;

namespace zubo::render {
class IMaterial;
class ITexture;
}  // namespace zubo::render

namespace zubo::python {

// The type render.material, readied on the first use and entered in the engine's script-type table.
PyTypeObject* ScriptMaterialType();
// Adds render.material to the module as "material"; the render module's creation calls it. False
// when the type cannot be readied. Interpreter lock held.
bool AddMaterialType(PyObject* module);

// True for a render.material or an instance of a type derived from it; false for null.
bool render_material_Check(PyObject* object);
// A new render.material without material; the caller sets one and passes its own reference.
PyObject* render_material_New();

// A new render.material holding a new reference to the material; None for a null material.
PyObject* NewScriptMaterial(render::IMaterial* material);
// The material the object holds (no new reference); null for an empty object or any other object.
render::IMaterial* GetScriptMaterial(PyObject* object);
// Gives the object the material with the caller's reference, releasing the one it held.
void SetScriptMaterial(PyObject* object, render::IMaterial* material);

// Where a script value for a variable goes, by its type.
class IScriptVarSink {
public:
    virtual void SetBool(bool value) = 0;
    virtual void SetInt(int32_t value) = 0;
    virtual void SetFloat(float value) = 0;
    virtual void SetFloats(const std::vector<float>& values) = 0;
    virtual void SetTexture(render::ITexture* texture) = 0;

protected:
    ~IScriptVarSink() = default;
};

// Hands a script value to the sink by the value's type, first match: bool, int, long (as unsigned
// 32 bits), float, a non-empty tuple starting with a float (float array), render.texture. Any other
// value: TypeError "Materail var type unsupported!" and false; a float array item that is no number
// leaves the conversion's error and false.
bool SetScriptVar(PyObject* value, IScriptVarSink& sink);

// SetScriptVar into the material's variable.
bool SetMaterialVar(render::IMaterial* material, uint32_t id, const char* name, PyObject* value);

}  // namespace zubo::python
