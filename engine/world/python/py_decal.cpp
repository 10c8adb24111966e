/*
 * Gives Python scripts the world.decal type, whose projection calls work on the decal's projector
 * while alpha and debug drawing work on the decal itself. Each call reaches the decal through
 * DecalOwner::Find, which raises once it is gone. Scripts can't construct one: wrappers come from
 * WrapDecal or from the function AddDecalType registers for the decal kind, so AddDecalType has to
 * run first. A decal without a projector is not an error here; setters then do nothing and getters
 * answer zeros.
 */
#include "engine/world/python/py_decal.h"

#include <Python.h>

#include <tuple>

#include "engine/math3d/matrix4.h"
#include "engine/python/bind/class_type.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/render/i_camera_base.h"
#include "engine/utils/log_front.h"
#include "engine/world/space/i_decal_object.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/py_visible_object.h"
#include "engine/world/python/space_object_kinds.h"
#include "engine/world/service/script_numbers.h"
#include "engine/world/python/script_vector.h"

namespace zubo::world {
namespace decal_script {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::Real;
using python::bind::TargetFunction;
using python::bind::TargetProperty;

PyTypeObject g_decalType;
// Holds the outcome of AddDecalType; DecalScriptType answers null while it is false.
bool g_decalMade = false;

// The methods read their arguments before they look for the decal.
struct DecalOwner {
    using Native = IDecalObject;
    // With false, a call with bad arguments on a destroyed decal reports the arguments, not the
    // missing decal.
    static constexpr bool kFindFirst = false;
    static IDecalObject* Find(PyObject* self) {
        IDecalObject* decal = DecalOfScript(self);
        // Null covers both a wrapper whose object is gone and an object of another kind, as
        // DecalOfScript casts dynamically.
        if (decal == nullptr)
            PyErr_SetString(PyExc_RuntimeError, "Decal object has been destroy already!");
        return decal;
    }
};

void SetPerspect(IDecalObject& decal, float angle, float aspect, float nearZ, float farZ) {
    // GetProjector may answer null, so each user tests it. The script sees an ordinary success
    // even when there was nothing to set.
    if (render::ICameraBase* projector = decal.GetProjector())
        projector->SetPerspective(angle, aspect, nearZ, farZ);
}

void SetOrtho(IDecalObject& decal, float width, float height, float nearZ, float farZ) {
    if (render::ICameraBase* projector = decal.GetProjector())
        projector->SetOrthographic(width, height, nearZ, farZ);
}

PyObject* SetPlacement(IDecalObject& decal, PyObject* position, PyObject* forward, PyObject* up) {
    // All three are checked before any is read, so one wrong argument leaves the placement
    // untouched.
    if (!IsScriptVector(position) || !IsScriptVector(forward) || !IsScriptVector(up)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return nullptr;
    }
    const Vector3 direction = ScriptVectorValue(forward);
    const Vector3 upward = ScriptVectorValue(up);
    // A zero vector has no direction to build a rotation from. This is raised as a TypeError too,
    // so scripts can't tell it from a wrong type except by the message.
    if (direction.IsZero() || upward.IsZero()) {
        PyErr_SetString(PyExc_TypeError, "forward or up must be a non-zero vector!");
        return nullptr;
    }
    Matrix placement = Matrix::FromDirectionAndUp(direction, upward);
    // Done after the matrix is built from the two directions, which says nothing of position; the
    // other way round, the new matrix would replace the translation.
    placement.SetTranslation(ScriptVectorValue(position));
    if (render::ICameraBase* projector = decal.GetProjector())
        projector->SetWorldMatrix(placement);
    Py_RETURN_NONE;
}

double GetAspect(IDecalObject& decal) {
    const render::ICameraBase* projector = decal.GetProjector();
    // 0.0 stands for no projector.
    return projector != nullptr ? projector->GetAspect() : 0.0;
}

bool SetAspect(IDecalObject& decal, PyObject* value) {
    float aspect = 0.0f;
    if (!ScriptFloat(value, aspect))
        return false;
    // The value has been read by now, so a bad one raises even when the decal has no projector.
    if (render::ICameraBase* projector = decal.GetProjector())
        projector->SetAspect(aspect);
    return true;
}

std::tuple<float, float> GetZRange(IDecalObject& decal) {
    // These zeros are what the script gets, as (0.0, 0.0), when there is no projector.
    float nearZ = 0.0f, farZ = 0.0f;
    if (const render::ICameraBase* projector = decal.GetProjector())
        projector->GetNearFar(nearZ, farZ);
    return {nearZ, farZ};
}

bool SetZRange(IDecalObject& decal, PyObject* value) {
    float nearZ = 0.0f, farZ = 0.0f;
    // Fills both ends or fails, so the projector never receives half a range.
    if (!ScriptZRange(value, nearZ, farZ))
        return false;
    if (render::ICameraBase* projector = decal.GetProjector())
        projector->SetNearFar(nearZ, farZ);
    return true;
}

// Answers true so that a script still assigning the property goes on running; the value is ignored
// and the decal stays as it was.
bool SetBlendMode(IDecalObject&, PyObject*) {
    common::LogWarning("decal.blend_mode property has been removed!!");
    return true;
}

// The alpha is the top byte of the 32-bit colour: 0x80102030 gives 128.
uint32_t GetAlpha(IDecalObject& decal) { return decal.GetColor() >> 24; }

// The value's low byte replaces the colour's top byte, as a shift by 24 leaves it.
bool SetAlpha(IDecalObject& decal, PyObject* value) {
    if (!PyInt_Check(value) && !PyLong_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "an int is required!");
        return false;
    }
    // Masks instead of raising on a negative or oversized int, so -1 ends up as alpha 255.
    const unsigned long alpha = PyInt_AsUnsignedLongMask(value);
    if (PyErr_Occurred())
        return false;
    // The low 24 bits keep the other channels. With colour 0x40102030 and a value of 300, which is
    // 0x12C, the shift drops the 1 and leaves 0x2C000000, so the colour becomes 0x2C102030 and
    // alpha reads back as 44.
    decal.SetColor((decal.GetColor() & 0xFFFFFF) | static_cast<uint32_t>(alpha) << 24);
    return true;
}

bool GetDebugDraw(IDecalObject& decal) { return decal.IsDebugDraw(); }

bool SetDebugDraw(IDecalObject& decal, PyObject* value) {
    // Compared by identity, so a 1 or any other true value turns the drawing off.
    decal.SetDebugDraw(value == Py_True);
    return true;
}

// The set_perspect and set_ortho formats match those of world.camera, with min_z and max_z
// optional only in set_perspect.
PyMethodDef g_decalMethods[] = {
    TargetFunction<"set_perspect", "ff|ff", DecalOwner, &SetPerspect, Real(0.0f), Real(0.0f)>(
        "set_perspect(angle, aspect, min_z=0, max_z=0): a perspective projector."),
    TargetFunction<"set_ortho", "ffff", DecalOwner, &SetOrtho>(
        "set_ortho(width, height, min_z, max_z): an orthographic projector."),
    TargetFunction<"set_placement", "OOO", DecalOwner, &SetPlacement>(
        "set_placement(pos, forward, up): the projector's placement."),
    kEndOfTable,
};

// blend_mode has a null getter and keeps a setter only for its warning.
PyGetSetDef g_decalProperties[] = {
    TargetProperty<"aspect", DecalOwner, &GetAspect, &SetAspect>(
        "aspect (float, read and write): the projector's aspect ratio."),
    TargetProperty<"z_range", DecalOwner, &GetZRange, &SetZRange>(
        "z_range ((min_z, max_z), read and write): the projector's depth range."),
    TargetProperty<"blend_mode", DecalOwner, nullptr, &SetBlendMode>("blend_mode: removed; writing it only warns."),
    TargetProperty<"alpha", DecalOwner, &GetAlpha, &SetAlpha>(
        "alpha (int, read and write): the colour's alpha, 0 to 255."),
    TargetProperty<"debug_draw", DecalOwner, &GetDebugDraw, &SetDebugDraw>(
        "debug_draw (bool, read and write): whether the box is drawn in lines; only True turns it on."),
    kEndOfProperties,
};

// Fails whatever the arguments, before any decal is involved, so calling the type from a script
// always raises.
int InitDecal(PyObject*, PyObject*, PyObject*) {
    PyErr_SetString(PyExc_TypeError, "render.decal can't be instantiated alone!");
    return -1;
}

PyObject* RepresentDecal(PyObject* self) {
    // Works outside DecalOwner, so the missing decal is tested and reported here.
    IDecalObject* decal = DecalOfScript(self);
    if (decal == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "Invalid decal which has been destroyed!");
        return nullptr;
    }
    return PyString_FromString(decal->GetName().c_str());
}

}  // namespace
}  // namespace decal_script

using decal_script::g_decalMade;
using decal_script::g_decalMethods;
using decal_script::g_decalProperties;
using decal_script::g_decalType;
using decal_script::InitDecal;
using decal_script::RepresentDecal;

PyTypeObject* DecalScriptType() { return g_decalMade ? &g_decalType : nullptr; }

bool AddDecalType(PyObject* module) {
    // Built on the visible object's type, whose members decals inherit. The size is
    // PySpaceObject's because no fields are added.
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
    // The registered function uses g_decalType directly, so it must not be installed when readying
    // the type failed.
    if (g_decalMade)
        RegisterSpaceObjectKind(kDecalObject,
                                [](ISpaceObject& object) { return WrapSpaceObject(object, &g_decalType); });
    return g_decalMade;
}

PyObject* WrapDecal(IDecalObject& decal) { return WrapSpaceObject(decal, DecalScriptType()); }

// A null from SpaceObjectOf passes through dynamic_cast as null, so no separate test is needed.
IDecalObject* DecalOfScript(PyObject* wrapper) { return dynamic_cast<IDecalObject*>(SpaceObjectOf(wrapper)); }

}  // namespace zubo::world
