/*
 * Gives scripts one joint of an IK chain as a value object, and a function that solves a list of
 * such joints toward a target. A bone is built from a local transform and limits in degrees, and
 * its record sits inside the script object. SolveIKChain copies the records into solver joints,
 * runs IKChain and writes the results back into the same records, where the property getters find
 * them. AddIKBoneType has to fill in the type before bones can be made, since RecordOf tells a
 * bone by that type object.
 */
#include "engine/world/python/py_ik_bone.h"

#include <Python.h>

#include <array>
#include <vector>

#include "engine/python/bind/call.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/python/bind/value_instance.h"
#include "engine/world/python/script_vector.h"
#include "engine/utils/log_front.h"
#include "engine/world/anim/ik_chain.h"

namespace zubo::world {
namespace {

using python::bind::NoTarget;
using python::bind::Real;
using python::bind::TargetFunction;
using python::bind::TargetProperty;

constexpr float kDegreesToRadians = 0.017453292f;

// The record inside the script object; the interpreter's allocation clears it.
struct IKBoneRecord {
    // Relative to the root bone, like position below: SolveIKChain writes both, and scripts can
    // read them but not set them.
    Quaternion rotation;
    Vector3 position;
    Quaternion localRotation;
    Vector3 localPosition;
    // Kept in radians, in the constructor's order: min_x, max_x, min_y, max_y, min_z, max_z.
    std::array<float, 6> limits;
    float word;
};

PyTypeObject g_ikBoneType;

// Gives null for an object that is not a world.ikbone; the copy form of InitIKBone and
// SolveIKChain rely on that to reject wrong arguments.
IKBoneRecord* RecordOf(PyObject* object) { return python::bind::RecordOf<IKBoneRecord, &g_ikBoneType>(object); }

using IKBoneOwner = python::bind::ValueOwner<IKBoneRecord, &g_ikBoneType>;

// Two forms: the joint's local transform and its limits in degrees, or another bone to copy.
int InitIKBone(PyObject* self, PyObject* args, PyObject*) {
    PyObject* position = nullptr;
    PyObject* rotation = nullptr;
    // Parsed into a local array, so that a failed parse or a wrong first argument leaves the
    // bone's record as it was.
    std::array<float, 6> limits{};
    if (PyArg_ParseTuple(args, "OOffffff", &position, &rotation, &limits[0], &limits[1], &limits[2], &limits[3],
                         &limits[4], &limits[5])) {
        if (!IsScriptVector(position) || !IsScriptRotation(rotation)) {
            PyErr_SetString(PyExc_TypeError, "first two args must be a math3d.vector and a math3d.rotation!");
            return -1;
        }
        // This form leaves rotation and position alone; they get values from ik_solve or from the
        // copying form.
        IKBoneRecord& record = *RecordOf(self);
        record.localPosition = ScriptVectorValue(position);
        record.localRotation = ScriptRotationValue(rotation);
        // A max_x of 90 is stored as 90 * 0.017453292, about 1.5708.
        for (size_t i = 0; i < limits.size(); ++i) {
            record.limits[i] = limits[i] * kDegreesToRadians;
        }
        return 0;
    }
    // The first parse has left an error that must go before the second form is tried. Eight
    // arguments with one bad limit therefore end in the second parse's complaint about the
    // argument count.
    PyErr_Clear();
    PyObject* other = nullptr;
    if (!PyArg_ParseTuple(args, "O", &other))
        return -1;
    // The whole record is taken over, solved transform included. The limits are in radians
    // already, so they must not pass through the degree conversion again.
    const IKBoneRecord* copied = RecordOf(other);
    if (copied == nullptr) {
        PyErr_SetString(PyExc_TypeError, "arg must be a world.ikbone!");
        return -1;
    }
    *RecordOf(self) = *copied;
    return 0;
}

PyObject* GetLocalPosition(IKBoneRecord& record) { return NewScriptVector(record.localPosition); }
bool SetLocalPosition(IKBoneRecord& record, PyObject* value) {
    if (!IsScriptVector(value)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return false;
    }
    record.localPosition = ScriptVectorValue(value);
    return true;
}
PyObject* GetLocalRotation(IKBoneRecord& record) { return NewScriptRotation(record.localRotation); }
bool SetLocalRotation(IKBoneRecord& record, PyObject* value) {
    if (!IsScriptRotation(value)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.rotation is required!");
        return false;
    }
    record.localRotation = ScriptRotationValue(value);
    return true;
}
PyObject* GetPosition(IKBoneRecord& record) { return NewScriptVector(record.position); }
PyObject* GetRotation(IKBoneRecord& record) { return NewScriptRotation(record.rotation); }

PyGetSetDef g_ikBoneProperties[] = {
    TargetProperty<"local_pos", IKBoneOwner, &GetLocalPosition, &SetLocalPosition>(
        "Position relative to the parent bone."),
    TargetProperty<"local_rot", IKBoneOwner, &GetLocalRotation, &SetLocalRotation>(
        "Rotation relative to the parent bone."),
    TargetProperty<"position", IKBoneOwner, &GetPosition>("Position relative to the root bone."),
    TargetProperty<"rotation", IKBoneOwner, &GetRotation>("Rotation relative to the root bone."),
    python::bind::kEndOfProperties,
};

PyObject* RepresentIKBone(PyObject*) { return PyString_FromString("ikbone"); }

PyObject* IKSolve(NoTarget&, PyObject* target, PyObject* chain, int method, int iterations, float epsilon) {
    return SolveIKChain(target, chain, method, iterations, epsilon);
}

}  // namespace

// The chain's joints solve in place: each bone's local rotation and its transform relative to the
// root are written back.
PyObject* SolveIKChain(PyObject* target, PyObject* chain, int method, int iterations, float epsilon) {
    if (!IsScriptVector(target)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return nullptr;
    }
    if (chain == Py_None) {
        PyErr_SetString(PyExc_TypeError, "a list is required!");
        return nullptr;
    }
    // The items are read below with the list macros, which do no checking of their own, so a tuple
    // or another sequence is refused here.
    if (!PyList_Check(chain) || PyList_GET_SIZE(chain) < 2) {
        PyErr_SetString(PyExc_TypeError, "a list with number of element larger then 1 is required!");
        return nullptr;
    }
    const Py_ssize_t count = PyList_GET_SIZE(chain);
    // Records are gathered in a first pass and written in a second one after the solve, so a wrong
    // item at any index returns before a single bone has changed.
    std::vector<IKBoneRecord*> bones(static_cast<size_t>(count));
    std::vector<IKJoint> joints(static_cast<size_t>(count));
    for (Py_ssize_t i = 0; i < count; ++i) {
        // The list lends this reference, so neither the error return nor the end of the function
        // has anything to release.
        IKBoneRecord* record = RecordOf(PyList_GET_ITEM(chain, i));
        if (record == nullptr) {
            PyErr_SetString(PyExc_TypeError, "arg must be a world.ikbone!");
            return nullptr;
        }
        bones[static_cast<size_t>(i)] = record;
        IKJoint& joint = joints[static_cast<size_t>(i)];
        joint.localPosition = record->localPosition;
        joint.localRotation = record->localRotation;
        joint.limits = record->limits;
    }
    IKChain solver;
    solver.SetChain(joints);
    solver.Solve(ScriptVectorValue(target), method, iterations, epsilon);
    // The list holds each bone while no script code runs, so the records stay where they were.
    for (size_t i = 0; i < bones.size(); ++i) {
        // Joint i belongs to bone i, in the order of the list. The local position and the limits
        // are inputs and are not written back. A bone listed twice keeps the result of its later
        // place.
        const IKJoint& joint = solver.GetJoints()[i];
        bones[i]->localRotation = joint.localRotation;
        bones[i]->rotation = joint.worldRotation;
        bones[i]->position = joint.worldPosition;
    }
    return PyTuple_New(0);
}

namespace {

// The arguments after the bar are optional and take the defaults named here: ik_solve(target,
// chain, 1) runs method 1 with 20 iterations and a tolerance of 0.0001.
const PyMethodDef kIKFunctions[] = {
    TargetFunction<"ik_solve", "OO|iif", NoTarget, &IKSolve, IKChain::kMethodJacobianTranspose, kIKSolveIterations,
                   Real(kIKSolveEpsilon)>(
        "ik_solve(target, ikbone_chain, method=0, iter_max=20, epsilon=0.0001): turns the chain of world.ikbone "
        "toward the target by the Jacobian transpose (0) or cyclic coordinate descent (1); each bone's local_rot, "
        "rotation and position hold the result."),
    python::bind::kEndOfTable,
};

}  // namespace

const PyMethodDef* IKFunctions() { return kIKFunctions; }

bool AddIKBoneType(PyObject* module) {
    if (!python::bind::AddValueType<IKBoneRecord>(
            module, g_ikBoneType,
            {.name = "ikbone",
             .qualifiedName = "world.ikbone",
             .doc = "Bone data for IK computation, __init__(local_pos, local_rot, min_x, max_x, min_y, max_y, min_z, "
                    "max_z): the limits are Euler angles in degrees relative to the parent bone.",
             .properties = g_ikBoneProperties,
             .repr = RepresentIKBone,
             .init = InitIKBone})) {
        common::LogError("Unable to register world.ikbone module!");
        return false;
    }
    return true;
}

}  // namespace zubo::world
