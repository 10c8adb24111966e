/*
 * Gives scripts the type render.technique, whose instances own an engine technique made by the
 * renderer. The technique is created in the initialiser, swapped if the initialiser runs again,
 * and released with the object. The render-state methods only validate their arguments.
 * AddTechniqueType has to run before the type is usable; until then render_technique_Check answers
 * false and GetScriptTechnique null.
 */
#include <Python.h>

#include <cstdlib>

#include "engine/python/binding/script_technique.h"
#include "engine/python/engine_script_types.h"
#include "engine/python/script_interfaces.h"
#include "engine/python/type_object_init.h"
#include "engine/render/interface/i_renderer.h"
#include "engine/render/i_technique.h"

namespace zubo::python {
namespace {

// Scripts pass these numbers as the first constructor argument, so they must stay equal to
// TECH_TYPE_SIMPLE and TECH_TYPE_EFFECT in kConstants.
enum TechniqueKind : int { kTechTypeSimple = 0, kTechTypeEffect = 1 };

// The Python header must come first, since the code casts between PyObject* and this struct.
// PyType_GenericNew hands out zeroed memory, so technique is null until the initialiser succeeds.
struct TechniqueObject {
    PyObject_HEAD render::ITechnique* technique;
};

render::ITechnique* CreateTechnique(int kind, const char* file, const char* name) {
    auto* renderer = static_cast<render::IRenderer*>(GetScriptInterface(ScriptInterface::kRenderer));
    if (renderer == nullptr) {
        return nullptr;
    }
    if (kind == kTechTypeSimple) {
        // The two texts carry numbers, read as atoi reads them.
        return renderer->CreateSimpleTechnique(file != nullptr ? std::atoi(file) : 0,
                                               name != nullptr ? std::atoi(name) : 0);
    }
    // Both texts are non-null here, because InitTechnique turns away an effect without them.
    return renderer->CreateTechnique(file, name, nullptr, false, "");
}

// Every argument is optional: technique() means kind 0 with no texts, hence the simple technique
// (0, 0). The parsed texts belong to the argument tuple and are not freed here.
int InitTechnique(PyObject* self, PyObject* args, PyObject*) {
    int kind = kTechTypeSimple;
    const char* file = nullptr;
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "|iss", &kind, &file, &name)) {
        return -1;
    }
    if (kind == kTechTypeEffect && (file == nullptr || name == nullptr)) {
        PyErr_SetString(PyExc_ValueError, "Effect Technique arguments error!");
        return -1;
    }
    // Any other kind, such as 2, skips creation and ends in the RuntimeError below, as does a
    // missing renderer.
    render::ITechnique* made =
        kind == kTechTypeSimple || kind == kTechTypeEffect ? CreateTechnique(kind, file, name) : nullptr;
    if (made == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "Effect Technique create error!");
        return -1;
    }
    auto* object = reinterpret_cast<TechniqueObject*>(self);
    // A script may call __init__ again on a live object. The new technique already exists at this
    // point, so a failed second call has returned earlier and left the old one in place.
    if (object->technique != nullptr) {
        object->technique->Release();
    }
    object->technique = made;
    return 0;
}

// The pointer is null when the initialiser failed, since Python destroys such an object too.
// tp_free comes last because it gives back the memory that holds the pointer.
void DeallocateTechnique(PyObject* self) {
    auto* object = reinterpret_cast<TechniqueObject*>(self);
    if (object->technique != nullptr) {
        object->technique->Release();
        object->technique = nullptr;
    }
    Py_TYPE(self)->tp_free(self);
}

PyObject* TechniqueText(PyObject*) { return PyString_FromString("technique"); }

// The state setters check their arguments and change nothing: states come from the effect.
PyObject* IntSetter(PyObject*, PyObject* args) {
    int value = 0;
    if (!PyArg_ParseTuple(args, "i", &value)) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* FlagSetter(PyObject*, PyObject* args) {
    unsigned char flag = 0;
    // "b" accepts 0 to 255, True and False included, and raises OverflowError outside that range.
    if (!PyArg_ParseTuple(args, "b", &flag)) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* SetSamplerFilter(PyObject*, PyObject* args) {
    unsigned int first = 0;
    unsigned int second = 0;
    // "I" does no overflow check, so only arguments of the wrong type or number are refused.
    if (!PyArg_ParseTuple(args, "II", &first, &second)) {
        return nullptr;
    }
    Py_RETURN_NONE;
}

PyObject* Commit(PyObject*, PyObject*) { Py_RETURN_NONE; }

// One function serves many names, so a name that is to have a real effect needs a function of its
// own first.
PyMethodDef g_techniqueMethods[] = {
    {"set_z_buffer_mode", IntSetter, METH_VARARGS, nullptr},
    {"set_alpha_test_mode", IntSetter, METH_VARARGS, nullptr},
    {"set_alpha_ref", IntSetter, METH_VARARGS, nullptr},
    {"set_fill_mode", IntSetter, METH_VARARGS, nullptr},
    {"set_cull_mode", IntSetter, METH_VARARGS, nullptr},
    {"set_filter_mode", IntSetter, METH_VARARGS, nullptr},
    {"set_src_blend", IntSetter, METH_VARARGS, nullptr},
    {"set_dest_blend", IntSetter, METH_VARARGS, nullptr},
    {"set_src_blend_alpha", IntSetter, METH_VARARGS, nullptr},
    {"set_dest_blend_alpha", IntSetter, METH_VARARGS, nullptr},
    {"set_z_enable", FlagSetter, METH_VARARGS, nullptr},
    {"set_z_write_enable", FlagSetter, METH_VARARGS, nullptr},
    {"enable_alpha_blend", FlagSetter, METH_VARARGS, nullptr},
    {"enable_separate_alpha_blend", FlagSetter, METH_VARARGS, nullptr},
    {"set_sampler_filter", SetSamplerFilter, METH_VARARGS, nullptr},
    {"commit", Commit, METH_NOARGS, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

// The value is a long because PyModule_AddIntConstant takes one.
struct Constant {
    const char* name;
    long value;
};

// In the order the registration adds them.
constexpr Constant kConstants[] = {
    {"TECH_TYPE_SIMPLE", 0},
    {"TECH_TYPE_EFFECT", 1},
    {"RS_BLEND_ZERO", 1},
    {"RS_BLEND_ONE", 2},
    {"RS_BLEND_SRCCOLOR", 3},
    {"RS_BLEND_INVSRCCOLOR", 4},
    {"RS_BLEND_SRCALPHA", 5},
    {"RS_BLEND_INVSRCALPHA", 6},
    {"RS_BLEND_DESTALPHA", 7},
    {"RS_BLEND_INVDESTALPHA", 8},
    {"RS_BLEND_DESTCOLOR", 9},
    {"RS_BLEND_INVDESTCOLOR", 10},
    {"RS_Z_READWRITE", 2},
    {"RS_Z_READONLY", 3},
    {"RS_NO_Z", 1},
    {"RS_CMP_LESS", 1},
    {"RS_CMP_LESSEQUAL", 3},
    {"RS_CMP_GREATER", 4},
    {"RS_CMP_GREATEREQUAL", 6},
    {"RS_CMP_EQUAL", 2},
    {"RS_CMP_NOTEQUAL", 5},
    {"RS_CMP_ALWAYS", 7},
    {"RS_CMP_NEVER", 0},
    {"RS_FILL_WIREFRAME", 1},
    {"RS_FILL_SOLID", 2},
    {"RS_NO_CULL", 0},
    {"RS_CULL_CCW", 2},
    {"RS_CULL_CW", 1},
    {"RS_CULL_NONE", 0},
    {"RS_CULL_BACK", 2},
    {"RS_CULL_FRONT", 1},
    {"RS_FOG_NONE", 1},
    {"RS_FOG_EXP", 2},
    {"RS_FOG_EXP2", 3},
    {"RS_FOG_LINEAR", 4},
    {"RS_NO_FOG", 1},
    {"RS_FOG_PIXEL", 2},
    {"RS_FOG_VERTEX", 3},
};

// Static and therefore zeroed: a null tp_name means the slots have not been filled yet.
PyTypeObject g_techniqueType;

// The engine's type table is given a function to call, not the type's address, hence this small
// wrapper.
PyTypeObject* TechniqueType() { return &g_techniqueType; }

}  // namespace

bool AddTechniqueType(PyObject* module) {
    // Filled once per process. A later call with another module skips the block, and PyType_Ready
    // returns at once for a type that is already prepared.
    if (g_techniqueType.tp_name == nullptr) {
        InitTypeObject(g_techniqueType, "render.technique", sizeof(TechniqueObject));
        g_techniqueType.tp_new = PyType_GenericNew;
        g_techniqueType.tp_init = InitTechnique;
        g_techniqueType.tp_dealloc = DeallocateTechnique;
        g_techniqueType.tp_repr = TechniqueText;
        g_techniqueType.tp_str = TechniqueText;
        g_techniqueType.tp_methods = g_techniqueMethods;
    }
    if (module == nullptr || PyType_Ready(&g_techniqueType) < 0) {
        return false;
    }
    // Other modules test for techniques through the engine's table; none makes one there.
    RegisterEngineScriptType(EngineScriptType::kTechnique, TechniqueType, nullptr);
    // PyModule_AddObject takes over a reference when it succeeds. The extra one keeps the static
    // type's count from falling to zero when the module goes away.
    Py_INCREF(&g_techniqueType);
    if (PyModule_AddObject(module, "technique", reinterpret_cast<PyObject*>(&g_techniqueType)) < 0) {
        return false;
    }
    for (const Constant& constant : kConstants) {
        PyModule_AddIntConstant(module, constant.name, constant.value);
    }
    return true;
}

bool render_technique_Check(PyObject* object) {
    // The null test must come first because PyObject_TypeCheck reads the object's type, and the
    // tp_name test avoids comparing with a type not yet set up.
    return object != nullptr && g_techniqueType.tp_name != nullptr && PyObject_TypeCheck(object, &g_techniqueType);
}

render::ITechnique* GetScriptTechnique(PyObject* object) {
    // The pointer is good only while the script object lives and is not initialised again. It is
    // also null for a render.technique whose initialiser failed.
    return render_technique_Check(object) ? reinterpret_cast<TechniqueObject*>(object)->technique : nullptr;
}

}  // namespace zubo::python
