// The properties and methods of collision.col_object; each finds the held object first and raises the
// destroyed-object error once it went. Vectors for the body itself cross into the physics frame here.
#include <Python.h>

#include "engine/collision/bullet/col_object.h"
#include "engine/collision/bullet/frame_conversion.h"
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include "engine/collision/bullet/scene_col.h"
#include "engine/collision/python/col_object_script.h"
#include "engine/collision/python/script_wrapper.h"
#include "engine/python/bind/engine_instance.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/python/binding/script_matrix.h"
#include "engine/python/binding/script_vector.h"

namespace zubo::collision {
namespace col_object_members {
namespace {

using python::bind::TargetFunction;
using python::bind::TargetProperty;

// An array with static storage, not a pointer like the messages below, because its address is a
// template argument of Owner and a string literal cannot be one.
constexpr char kDestroyed[] = "Invalid collision object which has been destroyed!";
using Owner = python::bind::EngineOwner<ColObject, &PyExc_RuntimeError, kDestroyed>;

constexpr const char* kVectorRequired = "math3d.vector required!";
constexpr const char* kMatrixRequired = "math3d.matrix required!";
constexpr const char* kGravityVector = "scene_col.gravity is a math3d.vector!";
constexpr const char* kImpulseVector = "impulse should be a vector!";

// Checks the type before ScriptVectorValue reads the value. On a wrong type the TypeError is set
// and out stays as it was, so callers return at once: false from a setter, null from a method.
bool ReadVector(PyObject* value, Vector3& out, const char* error) {
    if (!python::math3d_vector_Check(value)) {
        PyErr_SetString(PyExc_TypeError, error);
        return false;
    }
    out = python::ScriptVectorValue(value);
    return true;
}

bool ReadMatrix(PyObject* value, Matrix& out) {
    if (!python::math3d_matrix_Check(value)) {
        PyErr_SetString(PyExc_TypeError, kMatrixRequired);
        return false;
    }
    out = python::ScriptMatrixValue(value);
    return true;
}

// A script int (or long); the error names the property.
bool ReadInt(PyObject* value, long& out, const char* error) {
    // In Python 2 a bool is a subtype of int, so True passes as 1; a float is refused, even 2.0.
    if (!PyInt_Check(value) && !PyLong_Check(value)) {
        PyErr_SetString(PyExc_TypeError, error);
        return false;
    }
    // Takes a long as well; one too big for a C long gives -1 with an OverflowError pending.
    out = PyInt_AsLong(value);
    // -1 is also a legal value, so it counts as failure just when an error is pending. A script's
    // mask = -1 gets through here.
    return !(out == -1 && PyErr_Occurred() != nullptr);
}

// Position, rotation and bone matrix go through ColObject's own accessors with no frame conversion
// here, unlike gravity, velocity and pushes, which reach the Bullet body directly and need
// ToPhysics or FromPhysics.
PyObject* GetPosition(ColObject& object) { return python::NewScriptVector(object.GetPosition()); }
bool SetPosition(ColObject& object, PyObject* value) {
    Vector3 position;
    if (!ReadVector(value, position, kVectorRequired))
        return false;
    object.SetPosition(position);
    return true;
}

PyObject* GetRotation(ColObject& object) { return python::NewScriptMatrix(object.GetRotationMatrix().ToMatrix4()); }
bool SetRotation(ColObject& object, PyObject* value) {
    Matrix matrix;
    if (!ReadMatrix(value, matrix))
        return false;
    // Scripts have one matrix type, so a 3x3 rotation travels as a 4x4; a translation in the given
    // matrix has no place in a Matrix3 and is dropped.
    object.SetRotationMatrix(math3d::Matrix3::FromMatrix4(matrix));
    return true;
}

PyObject* GetBoneMatrix(ColObject& object) { return python::NewScriptMatrix(object.GetBoneMatrix()); }
bool SetBoneMatrix(ColObject& object, PyObject* value) {
    Matrix matrix;
    if (!ReadMatrix(value, matrix))
        return false;
    object.SetBoneMatrix(matrix);
    return true;
}

int32_t GetMask(ColObject& object) { return object.GetMask(); }
bool SetMask(ColObject& object, PyObject* value) {
    long mask = 0;
    if (!ReadInt(value, mask, "mask must be an int!"))
        return false;
    // The cast keeps the low 16 bits and raises nothing: 0x10001 is stored as 1, and -1 as 0xFFFF.
    object.SetMask(static_cast<uint16_t>(mask));
    return true;
}

int32_t GetGroup(ColObject& object) { return object.GetGroup(); }
bool SetGroup(ColObject& object, PyObject* value) {
    long group = 0;
    if (!ReadInt(value, group, "group must be an int!"))
        return false;
    object.SetGroup(static_cast<uint16_t>(group));
    return true;
}

double GetMass(ColObject& object) {
    const btScalar inverse = object.getInvMass();
    // Bullet keeps the inverse mass, with 0 for a body that cannot be moved, so the test also
    // avoids a division by zero. A mass of 4 is held as 0.25 and reads back as 4.0.
    return inverse > 0 ? 1.0 / inverse : 0.0;
}
bool SetMass(ColObject& object, PyObject* value) {
    const double mass = PyFloat_AsDouble(value);
    // -1.0 doubles as the error return of PyFloat_AsDouble. Without a pending error it is a real
    // -1.0, which the range check below refuses with its own message.
    if (mass == -1.0 && PyErr_Occurred() != nullptr)
        return false;
    if (mass < 0.0) {
        PyErr_SetString(PyExc_TypeError, "invalid mass value!");
        return false;
    }
    object.activate();
    // Stays zero for mass 0 or a missing shape. Bullet turns a zero component into a zero inverse,
    // so torque then cannot spin the body.
    btVector3 inertia(0, 0, 0);
    if (object.getCollisionShape() != nullptr && mass > 0.0)
        object.getCollisionShape()->calculateLocalInertia(btScalar(mass), inertia);
    // Also switches Bullet's static flag: mass 0 sets it and any other mass clears it, so a write
    // to mass can change what the flag property reads.
    object.setMassProps(btScalar(mass), inertia);
    // setMassProps changes the inertia in body axes; this carries it over to world axes at the
    // body's present orientation, which is what torque and off-centre impulses use.
    object.updateInertiaTensor();
    return true;
}

// An acceleration and not a force, so the value read does not depend on the mass.
PyObject* GetGravity(ColObject& object) { return python::NewScriptVector(FromPhysics(object.getGravity())); }
bool SetGravity(ColObject& object, PyObject* value) {
    Vector3 gravity;
    if (!ReadVector(value, gravity, kGravityVector))
        return false;
    // Bullet does not integrate a sleeping body, so without the wake-up a resting one would hang
    // where it is despite its new gravity. On a static or kinematic object this call does nothing.
    object.activate();
    object.setGravity(ToPhysics(gravity));
    return true;
}

int32_t GetFlag(ColObject& object) { return object.getCollisionFlags(); }
bool SetFlag(ColObject& object, PyObject* value) {
    long flags = 0;
    if (!ReadInt(value, flags, "flag must be an int!"))
        return false;
    // Replaces the whole set of flags, so a script that wants to add one has to combine it with
    // the value read: 1 read, 1 | 2 = 3 written.
    object.setCollisionFlags(static_cast<int>(flags));
    return true;
}

int32_t GetId(ColObject& object) { return object.GetUserData().id; }

int32_t GetActivationState(ColObject& object) { return object.getActivationState(); }
bool SetActivationState(ColObject& object, PyObject* value) {
    long state = 0;
    if (!ReadInt(value, state, "activation_state must be an int!"))
        return false;
    // Bullet ignores this call while the state is DISABLE_DEACTIVATION (4) or DISABLE_SIMULATION
    // (5); leaving those takes forceActivationState.
    object.setActivationState(static_cast<int>(state));
    return true;
}

int32_t GetType(ColObject& object) { return object.GetType(); }

// Readable after the object went too.
PyObject* GetValid(PyObject* self, void*) { return PyBool_FromLong(HeldObject(self) != nullptr ? 1 : 0); }

// Useful after a move between two steps, when queries would still meet the old box in the broad
// phase. Does nothing for an object that is in no scene.
void ForceUpdate(ColObject& object) {
    if (SceneCol* scene = object.GetSceneCol())
        scene->GetDynamicsWorld().updateSingleAabb(&object);
}

// The optional offset from the centre of mass: absent, None or a vector; false with the error raised.
bool ReadOffset(PyObject* value, const btVector3*& offset, btVector3& storage) {
    // A null offset with a true result means a central push; false means a raised error. Callers
    // have to test the result first, as the offset is null in both cases.
    offset = nullptr;
    if (value == nullptr || value == Py_None)
        return true;
    if (!python::math3d_vector_Check(value)) {
        PyErr_SetString(PyExc_TypeError, "rel_pos should be a vector/None!");
        return false;
    }
    storage = ToPhysics(python::ScriptVectorValue(value));
    // Points into the caller's storage, which therefore has to outlive each use of offset.
    offset = &storage;
    return true;
}

// An impulse or a force: at an offset from the centre of mass, or central.
template <void (btRigidBody::*Central)(const btVector3&),
          void (btRigidBody::*AtPoint)(const btVector3&, const btVector3&)>
PyObject* Push(ColObject& object, PyObject* amountValue, PyObject* offsetValue) {
    // Both arguments are read before the body is touched, so a bad rel_pos leaves it asleep and
    // without a partial push.
    Vector3 amount;
    if (!ReadVector(amountValue, amount, kImpulseVector))
        return nullptr;
    btVector3 storage;
    const btVector3* offset = nullptr;
    if (!ReadOffset(offsetValue, offset, storage))
        return nullptr;
    // A force is gathered until the next step and an impulse changes the velocity at once, but
    // neither moves a body that stays asleep.
    object.activate();
    // The offset is already in the physics frame, converted by ReadOffset; the amount is converted
    // here. A push at an offset adds spin, a central one does not.
    if (offset != nullptr)
        (object.*AtPoint)(ToPhysics(amount), *offset);
    else
        (object.*Central)(ToPhysics(amount));
    Py_RETURN_NONE;
}

PyObject* SetLinearVelocity(ColObject& object, PyObject* value) {
    Vector3 velocity;
    if (!ReadVector(value, velocity, kImpulseVector))
        return nullptr;
    object.activate();
    // Overwrites the velocity instead of adding to it, and leaves the angular velocity alone.
    object.setLinearVelocity(ToPhysics(velocity));
    Py_RETURN_NONE;
}

// Bullet clamps both factors to 0..1, so 1.5 acts as 1.
void SetDamping(ColObject& object, float linear, float angular) { object.setDamping(linear, angular); }

// Owner turns the script object into the ColObject& the functions take. The trailing nullptr of
// the two pushes is the default for an omitted rel_pos, which ReadOffset treats like None.
PyMethodDef g_methods[] = {
    TargetFunction<"force_update", "", Owner, ForceUpdate>(
        "force_update(): the object's world recomputes its bounding box at once."),
    TargetFunction<"apply_impulse", "O|O", Owner, Push<&btRigidBody::applyCentralImpulse, &btRigidBody::applyImpulse>,
                   nullptr>(
        "apply_impulse(impulse, rel_pos = None): an impulse at rel_pos from the centre of mass, or a central one."),
    TargetFunction<"apply_force", "O|O", Owner, Push<&btRigidBody::applyCentralForce, &btRigidBody::applyForce>,
                   nullptr>(
        "apply_force(force, rel_pos = None): a force at rel_pos from the centre of mass, or a central one."),
    TargetFunction<"set_linear_velocity", "O", Owner, SetLinearVelocity>(
        "set_linear_velocity(velocity): the body's linear velocity (math3d.vector)."),
    TargetFunction<"set_damping", "ff", Owner, SetDamping>("set_damping(linear, angular): the body's damping."),
    python::bind::kEndOfTable,
};

// An entry without a setter, such as cid or type, is read-only. The valid entry is written by hand
// because Owner would raise for a destroyed object, the very case it has to answer with False.
PyGetSetDef g_properties[] = {
    TargetProperty<"position", Owner, GetPosition, SetPosition>("The position (math3d.vector)."),
    TargetProperty<"rotation_matrix", Owner, GetRotation, SetRotation>("The rotation (math3d.matrix)."),
    TargetProperty<"bone_matrix", Owner, GetBoneMatrix, SetBoneMatrix>(
        "The local matrix by which the object follows a model or bone (math3d.matrix)."),
    TargetProperty<"mask", Owner, GetMask, SetMask>("The collision mask (int)."),
    TargetProperty<"group", Owner, GetGroup, SetGroup>("The collision group (int)."),
    TargetProperty<"mass", Owner, GetMass, SetMass>("The mass (float); 0 is static."),
    TargetProperty<"gravity", Owner, GetGravity, SetGravity>("The body's gravity (math3d.vector)."),
    TargetProperty<"flag", Owner, GetFlag, SetFlag>("The collision flags: STATIC_OBJECT, KINEMATIC_OBJECT."),
    TargetProperty<"cid", Owner, GetId>("The object's running id (read-only)."),
    TargetProperty<"activation_state", Owner, GetActivationState, SetActivationState>(
        "The activation state: ACTIVE_TAG ... DISABLE_SIMULATION."),
    TargetProperty<"type", Owner, GetType>("0 plain object, 1 triangle mesh, 4 ragdoll part, 5 vehicle chassis."),
    {const_cast<char*>("valid"), GetValid, nullptr, const_cast<char*>("Whether the object is still there."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

}  // namespace
}  // namespace col_object_members

// Hands out the file's static table, which has to live as long as the type, since Python's
// descriptors keep pointers into it.
PyMethodDef* ColObjectMethods() { return col_object_members::g_methods; }
PyGetSetDef* ColObjectProperties() { return col_object_members::g_properties; }

}  // namespace zubo::collision
