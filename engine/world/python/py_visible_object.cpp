/*
 * Defines the script base type that gives drawn objects their common properties, while refusing to
 * be constructed itself. A property access resolves the wrapper to an IVisibleObject through the
 * owner and then calls one of the small getters or setters. The type sits between the space-object
 * type and concrete kinds such as text, so it has to be added after the former and before the
 * latter.
 */
#include "engine/world/python/py_visible_object.h"

#include <Python.h>

#include <cstdint>

#include "engine/python/bind/class_type.h"
#include "engine/python/bind/target_property.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/space_object_owners.h"
#include "engine/world/space/i_visible_object.h"

namespace zubo::world {
namespace visible_object {
namespace {

using python::bind::TargetProperty;
using Visible = VisibleObjectPropertyOwner;

PyTypeObject g_visibleObjectType;

// A named array because it serves as a template argument below, where a string literal is not
// allowed.
constexpr char kAbstract[] = "You can not use world.visible_object directly!";

PyObject* RepresentVisibleObject(PyObject*) { return PyString_FromString("world.visible_object"); }

long GetRenderLevel(IVisibleObject& object) { return object.GetRenderLevel(); }

// A level outside -8 to 7 leaves the old one, without an error.
bool SetRenderLevel(IVisibleObject& object, PyObject* value) {
    const long level = PyInt_AsLong(value);
    // -1 is a valid level, so it means failure only with an error pending.
    if (level == -1 && PyErr_Occurred() != nullptr)
        return false;
    // The range is tested on the full long, before narrowing: 260 cast to int8_t would turn into 4
    // and pass as a valid level.
    if (level >= IVisibleObject::kMinRenderLevel && level <= IVisibleObject::kMaxRenderLevel)
        object.SetRenderLevel(static_cast<int8_t>(level));
    return true;
}

double GetBiasOffset(IVisibleObject& object) { return object.GetBiasOffset(); }

bool SetBiasOffset(IVisibleObject& object, PyObject* value) {
    const double bias = PyFloat_AsDouble(value);
    // A bias of -1.0 is legal; the pending error is what marks a value that is not a number.
    if (bias == -1.0 && PyErr_Occurred() != nullptr)
        return false;
    object.SetBiasOffset(static_cast<float>(bias));
    return true;
}

bool IsVisible(IVisibleObject& object) { return object.IsVisible(); }

// Only True itself shows it; 1 hides it as any other value does.
bool SetVisible(IVisibleObject& object, PyObject* value) {
    // Compares identity instead of asking for truth, so no script code runs and nothing can raise.
    object.SetVisible(value == Py_True, false, false);
    return true;
}

bool IsAffectByCamera(IVisibleObject& object) { return object.IsAffectedByCamera(); }

bool SetAffectByCamera(IVisibleObject& object, PyObject* value) {
    // The same identity test as for visible: writing 1 turns the influence off.
    object.SetAffectByCamera(value == Py_True);
    return true;
}

PyGetSetDef g_properties[] = {
    TargetProperty<"render_level", Visible, &GetRenderLevel, &SetRenderLevel>(
        "render_level (int, read and write): the drawing order level, -8 to 7; another value is ignored."),
    TargetProperty<"bias_offset", Visible, &GetBiasOffset, &SetBiasOffset>(
        "bias_offset (float, read and write): the depth bias the object is drawn with."),
    TargetProperty<"visible", Visible, &IsVisible, &SetVisible>(
        "visible (bool, read and write): whether the object is drawn; only True shows it."),
    TargetProperty<"affect_by_camera", Visible, &IsAffectByCamera, &SetAffectByCamera>(
        "affect_by_camera (bool, read and write): whether camera shakes move the object; only True turns it on."),
    python::bind::kEndOfProperties,
};

}  // namespace
}  // namespace visible_object

using visible_object::g_visibleObjectType;

PyTypeObject* VisibleObjectScriptType() {
    // Python sets this flag when the type is readied, so no separate variable is kept. Kinds that
    // name this type as their base get null before then.
    return (g_visibleObjectType.tp_flags & Py_TPFLAGS_READY) != 0 ? &g_visibleObjectType : nullptr;
}

bool AddVisibleObjectType(PyObject* module) {
    // The refusing init applies to this type alone as long as each kind brings its own, as the
    // text type does with InitTextObject. The dealloc gives up the wrapper's hold through
    // ReleaseSpaceObject, and a kind that sets none, such as text, relies on the one from here.
    return AddSpaceObjectKindType(module, g_visibleObjectType,
                                  {{.name = "visibleobject",
                                    .qualifiedName = "world.visibleobject",
                                    .doc = "A drawn object placed in a scene: models, effects, primitives, text and "
                                           "sim-UI objects and decals; scripts receive its kinds, never it.",
                                    .basicSize = sizeof(PySpaceObject),
                                    .base = SpaceObjectScriptType(),
                                    .properties = visible_object::g_properties,
                                    .repr = visible_object::RepresentVisibleObject,
                                    .init = python::bind::RefuseConstruction<visible_object::kAbstract>,
                                    .dealloc = python::bind::EngineDealloc<ReleaseSpaceObject>},
                                   {}});
}

}  // namespace zubo::world
