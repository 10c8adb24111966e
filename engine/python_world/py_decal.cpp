/*
 * Publishes decals to Python as world.decal, a type derived from the visible object's. Most
 * members act on the decal's projector, a camera that places and shapes the projected image, while
 * alpha and debug_draw act on the decal itself. GuardedDecal raises the error for a destroyed
 * decal, but a live decal with no projector is tolerated: writes do nothing and reads give zeros.
 * Scripts can't construct the type; its wrappers come from WrapDecal or from the kind function
 * that AddDecalType registers.
 */
#include "engine/python_world/py_decal.h"

#include <Python.h>

#include "engine/math3d/matrix4.h"
#include "engine/render/i_camera_base.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_decal_object.h"
#include "engine/python_world/py_space_object.h"
#include "engine/python_world/py_visible_object.h"
#include "engine/python_world/space_object_kinds.h"
#include "engine/world/service/script_numbers.h"
#include "engine/python_world/script_vector.h"

namespace zubo::world {
namespace {

PyTypeObject g_decalType;
bool g_decalMade = false;

constexpr const char* kDecalDestroyed = "Decal object has been destroy already!";

// Null means that the Python error is already set, so callers just return. The lookup is made anew
// on each access because the decal can go away before its wrapper does.
IDecalObject* GuardedDecal(PyObject* self) {
    IDecalObject* decal = DecalOfScript(self);
    if (decal == nullptr)
        PyErr_SetString(PyExc_RuntimeError, kDecalDestroyed);
    return decal;
}

PyObject* DecalSetPerspect(PyObject* self, PyObject* args) {
    float angle = 0.0f, aspect = 0.0f, nearZ = 0.0f, farZ = 0.0f;
    // Here the arguments are parsed before the decal is looked up, so wrong arguments are reported
    // first even on a destroyed decal.
    if (!PyArg_ParseTuple(args, "ff|ff", &angle, &aspect, &nearZ, &farZ))
        return nullptr;
    IDecalObject* decal = GuardedDecal(self);
    if (decal == nullptr)
        return nullptr;
    // Without a projector the call still answers None, so the script can't tell that nothing was
    // set.
    if (render::ICameraBase* projector = decal->GetProjector())
        projector->SetPerspective(angle, aspect, nearZ, farZ);
    Py_RETURN_NONE;
}

PyObject* DecalSetOrtho(PyObject* self, PyObject* args) {
    float width = 0.0f, height = 0.0f, nearZ = 0.0f, farZ = 0.0f;
    if (!PyArg_ParseTuple(args, "ffff", &width, &height, &nearZ, &farZ))
        return nullptr;
    IDecalObject* decal = GuardedDecal(self);
    if (decal == nullptr)
        return nullptr;
    if (render::ICameraBase* projector = decal->GetProjector())
        projector->SetOrthographic(width, height, nearZ, farZ);
    Py_RETURN_NONE;
}

PyObject* DecalSetPlacement(PyObject* self, PyObject* args) {
    PyObject* position = nullptr;
    PyObject* forward = nullptr;
    PyObject* up = nullptr;
    if (!PyArg_ParseTuple(args, "OOO", &position, &forward, &up))
        return nullptr;
    IDecalObject* decal = GuardedDecal(self);
    if (decal == nullptr)
        return nullptr;
    // All three are tested before any is read, so a wrong type in the last argument leaves the
    // placement unchanged.
    if (!IsScriptVector(position) || !IsScriptVector(forward) || !IsScriptVector(up)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return nullptr;
    }
    const Vector3 direction = ScriptVectorValue(forward);
    const Vector3 upward = ScriptVectorValue(up);
    // A zero vector has no direction, so no orientation could be built from it.
    if (direction.IsZero() || upward.IsZero()) {
        PyErr_SetString(PyExc_TypeError, "forward or up must be a non-zero vector!");
        return nullptr;
    }
    // The rotation comes first, as it creates the whole matrix; the position is then written into
    // it. The projector receives the finished matrix in one call.
    Matrix placement = Matrix::FromDirectionAndUp(direction, upward);
    placement.SetTranslation(ScriptVectorValue(position));
    if (render::ICameraBase* projector = decal->GetProjector())
        projector->SetWorldMatrix(placement);
    Py_RETURN_NONE;
}

PyObject* DecalGetAspect(PyObject* self, void*) {
    IDecalObject* decal = GuardedDecal(self);
    if (decal == nullptr)
        return nullptr;
    const render::ICameraBase* projector = decal->GetProjector();
    // A decal without a projector reports an aspect of 0.0 and not an error.
    return PyFloat_FromDouble(projector != nullptr ? projector->GetAspect() : 0.0);
}

int DecalSetAspect(PyObject* self, PyObject* value, void*) {
    IDecalObject* decal = GuardedDecal(self);
    float aspect = 0.0f;
    if (decal == nullptr || value == nullptr || !ScriptFloat(value, aspect))
        return -1;
    if (render::ICameraBase* projector = decal->GetProjector())
        projector->SetAspect(aspect);
    return 0;
}

PyObject* DecalGetZRange(PyObject* self, void*) {
    IDecalObject* decal = GuardedDecal(self);
    if (decal == nullptr)
        return nullptr;
    // These zeros are what the script sees, as (0.0, 0.0), when there is no projector to fill
    // them.
    float nearZ = 0.0f, farZ = 0.0f;
    if (const render::ICameraBase* projector = decal->GetProjector())
        projector->GetNearFar(nearZ, farZ);
    return Py_BuildValue("(ff)", nearZ, farZ);
}

int DecalSetZRange(PyObject* self, PyObject* value, void*) {
    IDecalObject* decal = GuardedDecal(self);
    if (decal == nullptr || value == nullptr)
        return -1;
    float nearZ = 0.0f, farZ = 0.0f;
    if (!ScriptZRange(value, nearZ, farZ))
        return -1;
    if (render::ICameraBase* projector = decal->GetProjector())
        projector->SetNearFar(nearZ, farZ);
    return 0;
}

// Any value is accepted and dropped: the write logs a warning and reports success, so the script
// goes on. The property table gives it no getter, so reading it raises AttributeError.
int DecalSetBlendMode(PyObject* self, PyObject* value, void*) {
    if (GuardedDecal(self) == nullptr || value == nullptr)
        return -1;
    common::LogWarning("decal.blend_mode property has been removed!!");
    return 0;
}

PyObject* DecalGetAlpha(PyObject* self, void*) {
    IDecalObject* decal = GuardedDecal(self);
    // Alpha is the top byte of the packed colour: 0x80102030 >> 24 gives 0x80, which is 128.
    return decal != nullptr ? PyInt_FromLong(static_cast<long>(decal->GetColor() >> 24)) : nullptr;
}

int DecalSetAlpha(PyObject* self, PyObject* value, void*) {
    IDecalObject* decal = GuardedDecal(self);
    if (decal == nullptr || value == nullptr)
        return -1;
    // Floats are refused and not rounded. True and False pass, since bool derives from int in
    // Python.
    if (!PyInt_Check(value) && !PyLong_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "an int is required!");
        return -1;
    }
    const unsigned long alpha = PyInt_AsUnsignedLongMask(value);
    // Any number can be a valid result of the mask conversion, so only the error flag tells a
    // failure.
    if (PyErr_Occurred())
        return -1;
    // Keeps the low three colour bytes and replaces the top one: 0xFF102030 with alpha 128 becomes
    // 0x80102030. The shift leaves only the low eight bits of alpha, so values outside 0 to 255
    // wrap, as 300 does to 44.
    decal->SetColor((decal->GetColor() & 0xFFFFFF) | static_cast<uint32_t>(alpha) << 24);
    return 0;
}

PyObject* DecalGetDebugDraw(PyObject* self, void*) {
    IDecalObject* decal = GuardedDecal(self);
    return decal != nullptr ? PyBool_FromLong(decal->IsDebugDraw()) : nullptr;
}

int DecalSetDebugDraw(PyObject* self, PyObject* value, void*) {
    IDecalObject* decal = GuardedDecal(self);
    if (decal == nullptr || value == nullptr)
        return -1;
    // Compares identity, not truth: only the True object turns the lines on, and other values, 1
    // included, turn them off.
    decal->SetDebugDraw(value == Py_True);
    return 0;
}

PyMethodDef g_decalMethods[] = {
    {"set_perspect", DecalSetPerspect, METH_VARARGS,
     "set_perspect(angle, aspect, min_z=0, max_z=0): a perspective projector."},
    {"set_ortho", DecalSetOrtho, METH_VARARGS, "set_ortho(width, height, min_z, max_z): an orthographic projector."},
    {"set_placement", DecalSetPlacement, METH_VARARGS, "set_placement(pos, forward, up): the projector's placement."},
    {nullptr, nullptr, 0, nullptr},
};

// The casts are needed because the Python 2 table has plain char* fields. The macro is undefined
// right after the table to keep it local.
#define ZUBO_DECAL_PROPERTY(name, get, set, doc) \
    { const_cast<char*>(name), get, set, const_cast<char*>(doc), nullptr }

PyGetSetDef g_decalProperties[] = {
    ZUBO_DECAL_PROPERTY("aspect", DecalGetAspect, DecalSetAspect, "The projector's aspect ratio."),
    ZUBO_DECAL_PROPERTY("z_range", DecalGetZRange, DecalSetZRange, "(min_z, max_z) of the projector."),
    ZUBO_DECAL_PROPERTY("blend_mode", nullptr, DecalSetBlendMode, "Removed; writing it only warns."),
    ZUBO_DECAL_PROPERTY("alpha", DecalGetAlpha, DecalSetAlpha, "The colour's alpha, 0 to 255."),
    ZUBO_DECAL_PROPERTY("debug_draw", DecalGetDebugDraw, DecalSetDebugDraw, "Whether the box is drawn in lines."),
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

#undef ZUBO_DECAL_PROPERTY

// Calling the type from a script ends here, so a script can't get a decal wrapper with no decal
// behind it that way.
int InitDecal(PyObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError, "render.decal can't be instantiated alone!");
    return -1;
}

PyObject* RepresentDecal(PyObject* self) {
    IDecalObject* decal = DecalOfScript(self);
    if (decal == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "Invalid decal which has been destroyed!");
        return nullptr;
    }
    return PyString_FromString(decal->GetName().c_str());
}

}  // namespace

PyTypeObject* DecalScriptType() { return g_decalMade ? &g_decalType : nullptr; }

bool AddDecalType(PyObject* module) {
    g_decalMade = AddSpaceObjectKindType(module, g_decalType,
                                         {{.name = "decal",
                                           .qualifiedName = "world.decal",
                                           .doc = "decal object, created with scene.create_decal",
                                           .basicSize = sizeof(PySpaceObject),
                                           .base = VisibleObjectScriptType(),
                                           .weakReferences = true,
                                           .methods = g_decalMethods,
                                           .properties = g_decalProperties,
                                           .repr = RepresentDecal,
                                           .init = InitDecal},
                                          {}});
    // The kind function uses g_decalType directly, so it must not be registered if making the type
    // failed.
    if (g_decalMade)
        RegisterSpaceObjectKind(kDecalObject,
                                [](ISpaceObject& object) { return WrapSpaceObject(object, &g_decalType); });
    return g_decalMade;
}

PyObject* WrapDecal(IDecalObject& decal) { return WrapSpaceObject(decal, DecalScriptType()); }

// Null for a wrapper with no object or with one of another kind; GuardedDecal reports both as
// destroyed.
IDecalObject* DecalOfScript(PyObject* wrapper) { return dynamic_cast<IDecalObject*>(SpaceObjectOf(wrapper)); }

}  // namespace zubo::world
