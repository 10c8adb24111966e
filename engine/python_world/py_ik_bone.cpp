/*
 * Gives scripts a bone type and a chain solver for inverse kinematics. A script fills each bone
 * with a local transform and angle limits, puts the bones in a list and calls ik_solve, which
 * copies the records into joints, runs IKChain over them and writes the results back into the same
 * bones. Argument checks come before the solve, so a refused call leaves the bones unchanged.
 * AddIKBoneType fills the one static type object, and g_ikBoneMade switches the type check on, so
 * registration has to come before a bone can be recognised.
 */
#include "engine/python_world/py_ik_bone.h"

#include <Python.h>

#include <array>
#include <vector>

#include "engine/python/type_object_init.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/ik_chain.h"
#include "engine/python_world/script_vector.h"

namespace zubo::world {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// The record inside the script object; the interpreter's allocation clears it.
struct IKBoneRecord {
    // Rotation and position relative to the root are solver output: the constructor's eight-value
    // form does not set them, so they read as zeros until ik_solve writes them or a copy brings
    // them along.
    Quaternion rotation;
    Vector3 position;
    Quaternion localRotation;
    Vector3 localPosition;
    // Radians, in pairs: min x, max x, min y, max y, min z, max z.
    std::array<float, 6> limits;
    float word;
};

struct PyIKBone {
    // The object header has to come first, because RecordOf casts a PyObject pointer straight to
    // this struct.
    PyObject_HEAD IKBoneRecord record;
};

PyTypeObject g_ikBoneType;
bool g_ikBoneMade = false;

// Accepts script subclasses as well, and answers false for everything until the type is
// registered.
bool IsIKBone(PyObject* object) {
    return g_ikBoneMade && object != nullptr && PyObject_TypeCheck(object, &g_ikBoneType);
}

IKBoneRecord& RecordOf(PyObject* self) { return reinterpret_cast<PyIKBone*>(self)->record; }

// Takes two forms: eight values, or one bone to copy. The eight-value form is tried first, and the
// copy form only when that parse fails.
int InitIKBone(PyObject* self, PyObject* args, PyObject*) {
    PyObject* position = nullptr;
    PyObject* rotation = nullptr;
    std::array<float, 6> limits{};
    if (PyArg_ParseTuple(args, "OOffffff", &position, &rotation, &limits[0], &limits[1], &limits[2], &limits[3],
                         &limits[4], &limits[5])) {
        if (!IsScriptVector(position) || !IsScriptRotation(rotation)) {
            PyErr_SetString(PyExc_TypeError, "first two args must be a math3d.vector and a math3d.rotation!");
            return -1;
        }
        IKBoneRecord& record = RecordOf(self);
        record.localPosition = ScriptVectorValue(position);
        record.localRotation = ScriptRotationValue(rotation);
        for (size_t i = 0; i < limits.size(); ++i) {
            // Scripts give degrees: 90 is stored as about 1.5708.
            record.limits[i] = limits[i] * kDegreesToRadians;
        }
        return 0;
    }
    // The failed first parse left an exception pending; it is cleared so that a successful copy
    // does not return with an error set.
    PyErr_Clear();
    PyObject* other = nullptr;
    if (!PyArg_ParseTuple(args, "O", &other))
        return -1;
    if (!IsIKBone(other)) {
        PyErr_SetString(PyExc_TypeError, "arg must be a world.ikbone!");
        return -1;
    }
    // Copies the whole record, including the solved rotation and position.
    RecordOf(self) = RecordOf(other);
    return 0;
}

PyObject* GetLocalPosition(PyObject* self, void*) { return NewScriptVector(RecordOf(self).localPosition); }
int SetLocalPosition(PyObject* self, PyObject* value, void*) {
    // Python passes null here when a script deletes the attribute.
    if (value == nullptr || !IsScriptVector(value)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return -1;
    }
    RecordOf(self).localPosition = ScriptVectorValue(value);
    return 0;
}
PyObject* GetLocalRotation(PyObject* self, void*) { return NewScriptRotation(RecordOf(self).localRotation); }
int SetLocalRotation(PyObject* self, PyObject* value, void*) {
    if (value == nullptr || !IsScriptRotation(value)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.rotation is required!");
        return -1;
    }
    RecordOf(self).localRotation = ScriptRotationValue(value);
    return 0;
}
PyObject* GetPosition(PyObject* self, void*) { return NewScriptVector(RecordOf(self).position); }
PyObject* GetRotation(PyObject* self, void*) { return NewScriptRotation(RecordOf(self).rotation); }

PyGetSetDef g_ikBoneProperties[] = {
    {const_cast<char*>("local_pos"), GetLocalPosition, SetLocalPosition,
     const_cast<char*>("Position relative to the parent bone."), nullptr},
    {const_cast<char*>("local_rot"), GetLocalRotation, SetLocalRotation,
     const_cast<char*>("Rotation relative to the parent bone."), nullptr},
    {const_cast<char*>("position"), GetPosition, nullptr, const_cast<char*>("Position relative to the root bone."),
     nullptr},
    {const_cast<char*>("rotation"), GetRotation, nullptr, const_cast<char*>("Rotation relative to the root bone."),
     nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

PyObject* RepresentIKBone(PyObject*) { return PyString_FromString("ikbone"); }

// The chain's joints solve in place: each bone's local rotation and its transform relative to the
// root are written back.
PyObject* IKSolve(PyObject*, PyObject* args) { return SolveIKChain(args); }

}  // namespace

PyObject* SolveIKChain(PyObject* args) {
    PyObject* target = nullptr;
    PyObject* chain = nullptr;
    int method = IKChain::kMethodJacobianTranspose;
    int iterations = 20;
    float epsilon = 0.0001f;
    if (!PyArg_ParseTuple(args, "OO|iif", &target, &chain, &method, &iterations, &epsilon))
        return nullptr;
    if (!IsScriptVector(target)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return nullptr;
    }
    if (chain == Py_None) {
        PyErr_SetString(PyExc_TypeError, "a list is required!");
        return nullptr;
    }
    if (!PyList_Check(chain) || PyList_GET_SIZE(chain) < 2) {
        PyErr_SetString(PyExc_TypeError, "a list with number of element larger then 1 is required!");
        return nullptr;
    }
    const Py_ssize_t count = PyList_GET_SIZE(chain);
    // Borrowed references: the list keeps the bones alive during the call.
    std::vector<PyObject*> bones(static_cast<size_t>(count));
    std::vector<IKJoint> joints(static_cast<size_t>(count));
    for (Py_ssize_t i = 0; i < count; ++i) {
        PyObject* item = PyList_GET_ITEM(chain, i);
        if (!IsIKBone(item)) {
            PyErr_SetString(PyExc_TypeError, "arg must be a world.ikbone!");
            return nullptr;
        }
        // A bone listed twice gets two joints; on write-back the later one overwrites the earlier.
        bones[static_cast<size_t>(i)] = item;
        const IKBoneRecord& record = RecordOf(item);
        IKJoint& joint = joints[static_cast<size_t>(i)];
        joint.localPosition = record.localPosition;
        joint.localRotation = record.localRotation;
        joint.limits = record.limits;
    }
    IKChain solver;
    solver.SetChain(joints);
    solver.Solve(ScriptVectorValue(target), method, iterations, epsilon);
    // Joint i belongs to list entry i. Local position and limits are input only, so they are not
    // written back.
    for (size_t i = 0; i < bones.size(); ++i) {
        const IKJoint& joint = solver.GetJoints()[i];
        IKBoneRecord& record = RecordOf(bones[i]);
        record.localRotation = joint.localRotation;
        record.rotation = joint.worldRotation;
        record.position = joint.worldPosition;
    }
    // Success gives an empty tuple, not None; both test false in a script.
    return PyTuple_New(0);
}

namespace {

const PyMethodDef kIKFunctions[] = {
    {"ik_solve", IKSolve, METH_VARARGS,
     "ik_solve(target, ikbone_chain, method=0, iter_max=20, epsilon=0.0001): turns the chain of world.ikbone "
     "toward the target by the Jacobian transpose (0) or cyclic coordinate descent (1); each bone's local_rot, "
     "rotation and position hold the result."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* IKFunctions() { return kIKFunctions; }

bool AddIKBoneType(PyObject* module) {
    // A repeated call skips the fill and only adds the existing type to the given module.
    if (!g_ikBoneMade) {
        python::InitTypeObject(g_ikBoneType, "world.ikbone", sizeof(PyIKBone));
        g_ikBoneType.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE;
        g_ikBoneType.tp_doc =
            "Bone data for IK computation, __init__(local_pos, local_rot, min_x, max_x, min_y, max_y, min_z, max_z): "
            "the limits are Euler angles in degrees relative to the parent bone.";
        g_ikBoneType.tp_getset = g_ikBoneProperties;
        g_ikBoneType.tp_init = InitIKBone;
        g_ikBoneType.tp_new = PyType_GenericNew;
        g_ikBoneType.tp_repr = RepresentIKBone;
        g_ikBoneType.tp_str = RepresentIKBone;
    }
    if (!python::AddTypeToModule(module, "ikbone", &g_ikBoneType)) {
        common::LogError("Unable to register world.ikbone module!");
        return false;
    }
    // Set only after the module accepted the type; a failed attempt leaves it false, and the next
    // call fills the type again.
    g_ikBoneMade = true;
    return true;
}

}  // namespace zubo::world
