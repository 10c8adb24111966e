// The script types "FaceToWorldDirTwistNode" and "FaceToWorldPosTwistNode".
#include <Python.h>

#include "engine/python/binding/script_vector.h"
#include "engine/python/script_conversions.h"
#include "engine/world/anim/anim_tree_type.h"
#include "engine/world/anim/face_to_world_twist_node.h"

namespace zubo::world {
namespace {

// The cast is unchecked. It holds because the handlers that use it are registered on the direction
// type, whose objects, and those of the derived position type, are all FaceToWorldDirTwistNode.
FaceToWorldDirTwistNode& DirOf(python::PyObjectPlus& self) { return static_cast<FaceToWorldDirTwistNode&>(self); }
// Only for the position attribute, which is registered on the derived type alone; a plain
// direction node must not come through here.
FaceToWorldPosTwistNode& PosOf(python::PyObjectPlus& self) { return static_cast<FaceToWorldPosTwistNode&>(self); }

// False, with the TypeError set, for anything but a math3d.vector.
bool ReadVector(PyObject* value, Vector3& out) {
    if (!python::math3d_vector_Check(value)) {
        PyErr_SetString(PyExc_TypeError, python::ScriptVectorKind::kRequired);
        return false;
    }
    // Written only after the check, so a refused value leaves the caller's vector as it was.
    out = python::ScriptVectorValue(value);
    return true;
}

PyObject* GetDirection(python::PyObjectPlus& self) { return python::NewScriptVector(DirOf(self).GetDirection()); }
int SetDirection(python::PyObjectPlus& self, PyObject* value) {
    Vector3 degrees;
    if (!ReadVector(value, degrees)) {
        return -1;
    }
    // Scripts assign degrees; the node converts them and rebuilds its world rotation at the same
    // time.
    DirOf(self).SetDirectionDegrees(degrees);
    return 0;
}
PyObject* GetPointingBone(python::PyObjectPlus& self) { return python::Script::toPython(DirOf(self).pointingBone); }
int SetPointingBone(python::PyObjectPlus& self, PyObject* value) {
    // Changes the name only. The node goes on using the bone index it found until it is activated
    // again.
    return python::Script::setData(value, DirOf(self).pointingBone, "pointingBone");
}
PyObject* GetAxis(python::PyObjectPlus& self) { return python::NewScriptVector(DirOf(self).axis); }
// Reads straight into the node's field, which is unchanged on a TypeError. The next evaluation
// uses the new axis, but the rest offset to a base bone stays as computed at activation.
int SetAxis(python::PyObjectPlus& self, PyObject* value) { return ReadVector(value, DirOf(self).axis) ? 0 : -1; }
PyObject* GetMaxAngle(python::PyObjectPlus& self) { return python::Script::toPython(DirOf(self).maxAngle); }
int SetMaxAngle(python::PyObjectPlus& self, PyObject* value) {
    // In radians, unlike the assigned direction, and read at the next evaluation that limits the
    // twist.
    return python::Script::setData(value, DirOf(self).maxAngle, "maxAngle");
}
PyObject* GetMinAngle(python::PyObjectPlus& self) { return python::Script::toPython(DirOf(self).minAngle); }
int SetMinAngle(python::PyObjectPlus& self, PyObject* value) {
    return python::Script::setData(value, DirOf(self).minAngle, "minAngle");
}
PyObject* GetPosition(python::PyObjectPlus& self) { return python::NewScriptVector(PosOf(self).position); }
int SetPosition(python::PyObjectPlus& self, PyObject* value) {
    return ReadVector(value, PosOf(self).position) ? 0 : -1;
}

// Both types have only their bases' methods.
PyMethodDef g_noFaceMethods[] = {{nullptr, nullptr, 0, nullptr}};

// Static storage starts these out zeroed; the two functions below pass them to MakeTreeType to be
// set up.
PyTypeObject g_dirType;
PyTypeObject g_posType;

}  // namespace

PyTypeObject* FaceToWorldDirTwistNodeType() {
    return MakeTreeType(g_dirType, "FaceToWorldDirTwistNode", sizeof(FaceToWorldDirTwistNode), TwistNodeType(),
                        g_noFaceMethods,
                        {{"direction", GetDirection, SetDirection},
                         {"pointingBone", GetPointingBone, SetPointingBone},
                         {"axis", GetAxis, SetAxis},
                         {"maxAngle", GetMaxAngle, SetMaxAngle},
                         {"minAngle", GetMinAngle, SetMinAngle}});
}

PyTypeObject* FaceToWorldPosTwistNodeType() {
    // The base type is an argument, so it is obtained before this type is made. The direction
    // attributes are not listed again, as they belong to that base.
    return MakeTreeType(g_posType, "FaceToWorldPosTwistNode", sizeof(FaceToWorldPosTwistNode),
                        FaceToWorldDirTwistNodeType(), g_noFaceMethods, {{"position", GetPosition, SetPosition}});
}

}  // namespace zubo::world
