// The script types "ITwistNode" and "SimpleTwistNode".
#include <Python.h>

#include "engine/python/binding/script_vector.h"
#include "engine/python/script_conversions.h"
#include "engine/world/anim/anim_tree_type.h"
#include "engine/world/anim/twist_node.h"

namespace zubo::world {
namespace {

// The casts are unchecked, so the accessors below may only be attached to a type whose objects
// really are nodes of that class.
ITwistNode& TwistOf(python::PyObjectPlus& self) { return static_cast<ITwistNode&>(self); }
SimpleTwistNode& SimpleOf(python::PyObjectPlus& self) { return static_cast<SimpleTwistNode&>(self); }

PyObject* GetStartBone(python::PyObjectPlus& self) { return python::Script::toPython(TwistOf(self).startBone); }
// Stores the name only. The bone is looked up on activation, so an active node keeps its present
// chain until it is activated again.
int SetStartBone(python::PyObjectPlus& self, PyObject* value) {
    return python::Script::setData(value, TwistOf(self).startBone, "startBone");
}
PyObject* GetEndBone(python::PyObjectPlus& self) { return python::Script::toPython(TwistOf(self).endBone); }
int SetEndBone(python::PyObjectPlus& self, PyObject* value) {
    return python::Script::setData(value, TwistOf(self).endBone, "endBone");
}
PyObject* GetAngleMethod(python::PyObjectPlus& self) { return python::Script::toPython(TwistOf(self).setAngleMethod); }
// Copied into the chain on activation, as the halflife is, so a running node does not notice a new
// value.
int SetAngleMethod(python::PyObjectPlus& self, PyObject* value) {
    return python::Script::setData(value, TwistOf(self).setAngleMethod, "setAngleMethod");
}
PyObject* GetHalflife(python::PyObjectPlus& self) { return python::Script::toPython(TwistOf(self).halflife); }
int SetHalflife(python::PyObjectPlus& self, PyObject* value) {
    return python::Script::setData(value, TwistOf(self).halflife, "halflife");
}

PyObject* GetTwistAxis(python::PyObjectPlus& self) { return python::NewScriptVector(SimpleOf(self).twistAxis); }
// The axis may have any length, since evaluation normalizes it; a zero vector switches the twist
// off. A value of the wrong type leaves the old axis in place.
int SetTwistAxis(python::PyObjectPlus& self, PyObject* value) {
    if (!python::math3d_vector_Check(value)) {
        PyErr_SetString(PyExc_TypeError, python::ScriptVectorKind::kRequired);
        return -1;
    }
    SimpleOf(self).twistAxis = python::ScriptVectorValue(value);
    return 0;
}
// Gives the wrapped target, not the eased angle: after 270 is set it reads -90, even while the
// twist is still on its way there.
PyObject* GetTwistAngle(python::PyObjectPlus& self) { return python::Script::toPython(SimpleOf(self).twistAngle); }
int SetTwistAngle(python::PyObjectPlus& self, PyObject* value) {
    // Converted into a local first, because the angle has to go through the node's own method,
    // which wraps it and works out the easing speed. Writing the field directly would skip both.
    float degrees = 0.0f;
    if (python::Script::setData(value, degrees, "twistAngle") < 0) {
        return -1;
    }
    SimpleOf(self).SetTwistAngle(degrees);
    return 0;
}
PyObject* GetCoordinate(python::PyObjectPlus& self) { return python::Script::toPython(SimpleOf(self).coordinate); }
// Unlike the angle method, this is handed to the chain at evaluation, so it takes effect on a
// running node.
int SetCoordinate(python::PyObjectPlus& self, PyObject* value) {
    return python::Script::setData(value, SimpleOf(self).coordinate, "coordinate");
}
PyObject* GetAdditive(python::PyObjectPlus& self) { return python::Script::toPython(SimpleOf(self).isAdditive); }
int SetAdditive(python::PyObjectPlus& self, PyObject* value) {
    return python::Script::setData(value, SimpleOf(self).isAdditive, "isAdditive");
}
PyObject* GetSmoothDuration(python::PyObjectPlus& self) {
    return python::Script::toPython(SimpleOf(self).smoothDuration);
}
// A new duration counts from the next change of angle; an ease already under way keeps its speed.
int SetSmoothDurationHook(python::PyObjectPlus& self, PyObject* value) {
    float seconds = 0.0f;
    if (python::Script::setData(value, seconds, "smoothDuration") < 0) {
        return -1;
    }
    if (!SimpleOf(self).SetSmoothDuration(seconds)) {
        PyErr_SetString(PyExc_ValueError, "smoothDuration should be great than 0.");
        return -1;
    }
    return 0;
}

// Both types have only their bases' methods.
PyMethodDef g_noTwistMethods[] = {{nullptr, nullptr, 0, nullptr}};

// Kept at file scope because Python objects refer to their type for as long as they live.
PyTypeObject g_twistType;
PyTypeObject g_simpleType;

}  // namespace

PyTypeObject* TwistNodeType() {
    return MakeTreeType(g_twistType, "ITwistNode", sizeof(ITwistNode), BlendNodeType(), g_noTwistMethods,
                        {{"startBone", GetStartBone, SetStartBone},
                         {"endBone", GetEndBone, SetEndBone},
                         {"setAngleMethod", GetAngleMethod, SetAngleMethod},
                         {"halflife", GetHalflife, SetHalflife}});
}

// Naming TwistNodeType as the base gives this type the bone, method and halflife attributes as
// well. The accessors listed here cast to SimpleTwistNode, so they must not move to the base type.
PyTypeObject* SimpleTwistNodeType() {
    return MakeTreeType(g_simpleType, "SimpleTwistNode", sizeof(SimpleTwistNode), TwistNodeType(), g_noTwistMethods,
                        {{"twistAxis", GetTwistAxis, SetTwistAxis},
                         {"twistAngle", GetTwistAngle, SetTwistAngle},
                         {"coordinate", GetCoordinate, SetCoordinate},
                         {"isAdditive", GetAdditive, SetAdditive},
                         {"smoothDuration", GetSmoothDuration, SetSmoothDurationHook}});
}

}  // namespace zubo::world
