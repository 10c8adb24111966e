/*
 * Provides the native arithmetic behind the script module FastLogic. Each function parses its
 * tuple, checks the script objects it was given and returns plain numbers, or null with the
 * exception set. The functions keep no state between calls; AdaptCameraPos and TurnToDirection
 * also change an object that was passed in. InitFastLogicModule binds a dictionary of versions to
 * the module's functions as their first argument, which only GetMethodVersion reads.
 */
#include "engine/world/python/py_fast_logic.h"

#include <Python.h>

#include <algorithm>
#include <cmath>

#include "engine/math3d/matrix3.h"
#include "engine/math3d/relative_pos_angle.h"
#include "engine/math3d/vector2.h"
#include "engine/battle/python/mapper_object.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/space/i_space_object.h"
#include "engine/world/space/space_node.h"

namespace zubo::world {
namespace {

// π/180 and π as the battle scripts have them: single precision, widened.
constexpr double kDegree = 0.01745329238474369;
constexpr float kPi = 3.1415927410125732f;
constexpr float kHalfPi = 1.5707963705062866f;
// How far beside the target the two side rays start, and the ray's back-off and reach.
constexpr float kSideOffset = 11.3f;
constexpr float kRayBackOff = 0.01f;
constexpr float kRayReach = 500.0f;
// The shortest distance from the target that a blocked camera is scaled to, even if the obstacle
// is nearer.
constexpr float kNearestBlockedDistance = 15.0f;
constexpr float kCameraOverGround = 5.0f;

constexpr char kVectorRequired[] = "a math3d.vector is required!";
constexpr char kSpaceObjectRequired[] = "a world.space_object with a scene node is required!";
constexpr char kBattlefieldRequired[] = "a mapper_object with a battlefield is required!";

// A horizontal direction too short to turn by: each part within 0.0001, or shorter than 0.01.
bool IsDegenerate(float x, float z) {
    // Callers divide by this length, so the check has to come first. (0.006, 0.006) has length
    // 0.0085 and is refused; (0.008, 0.008) with 0.0113 passes.
    if (std::fabs(x) <= 0.0001f && std::fabs(z) <= 0.0001f)
        return true;
    return std::sqrt(x * x + z * z) < 0.01f;
}

// The array at out needs room for as many vectors as there are objects. On failure TypeError is
// set and the vectors before the bad object have already been written.
bool ReadVectors(std::initializer_list<PyObject*> objects, Vector3* out) {
    for (PyObject* object : objects) {
        if (!IsScriptVector(object)) {
            PyErr_SetString(PyExc_TypeError, kVectorRequired);
            return false;
        }
        *out++ = ScriptVectorValue(object);
    }
    return true;
}

PyObject* IsReachTargetPos(PyObject*, PyObject* args) {
    double radius = 0.0, fallback = 0.0, x1 = 0.0, z1 = 0.0, x2 = 0.0, z2 = 0.0;
    if (!PyArg_ParseTuple(args, "dddddd", &radius, &fallback, &x1, &z1, &x2, &z2))
        return nullptr;
    // A radius of zero or less selects the fallback. With radius 0, fallback 5 and the points (0,
    // 0) and (3, 4), the distance is exactly 5 and the answer is 1, since the border counts as
    // reached.
    if (radius <= 0.0)
        radius = fallback;
    const bool reached = std::sqrt((z1 - z2) * (z1 - z2) + (x1 - x2) * (x1 - x2)) <= radius;
    return PyInt_FromLong(reached ? 1 : 0);
}

// Measures the signed angle in the x-z plane from the given direction to c + a - b and returns its
// sine times a factor. The amount therefore peaks at a right angle and falls towards 0 both when
// aligned and when facing the opposite way. A direction too short to normalise gives 0.
PyObject* ProcessQuaternion(PyObject*, PyObject* args) {
    unsigned char blend = 0;
    float turnFactor = 0.0f, dirX = 0.0f, dirZ = 0.0f, blendFactor = 0.0f;
    PyObject *referenceObject = nullptr, *aObject = nullptr, *bObject = nullptr, *cObject = nullptr;
    if (!PyArg_ParseTuple(args, "bffffOOOO", &blend, &turnFactor, &dirX, &dirZ, &blendFactor, &referenceObject,
                          &aObject, &bObject, &cObject))
        return nullptr;
    Vector3 vectors[4];
    if (!ReadVectors({referenceObject, aObject, bObject, cObject}, vectors))
        return nullptr;
    const Vector3& reference = vectors[0];
    const Vector3 &a = vectors[1], &b = vectors[2], &c = vectors[3];
    const float wx = c.x + a.x - b.x;
    const float wz = c.z + a.z - b.z;
    if (IsDegenerate(dirX, dirZ) || IsDegenerate(wx, wz))
        return PyFloat_FromDouble(0.0);
    const float vLength = std::sqrt(dirX * dirX + dirZ * dirZ);
    const float vx = dirX / vLength, vz = dirZ / vLength;
    const float wLength = std::sqrt(wx * wx + wz * wz);
    const float nx = wx / wLength, nz = wz / wLength;
    const float cosine = (vx * nx + vz * nz) / (std::sqrt(nx * nx + nz * nz) * std::sqrt(vx * vx + vz * vz));
    // Rounding can push the cosine of two parallel directions slightly past 1, for which acos
    // would return NaN; the clamp prevents that.
    double theta = std::acos(std::clamp(static_cast<double>(cosine), -1.0, 1.0));
    // The cross product supplies the side that acos cannot. From (1, 0) to (0, 1) it is 1, so the
    // angle stays positive; towards (0, -1) it is -1 and the angle is negated.
    if (nz * vx - nx * vz < 0.0f)
        theta = -theta;
    // Keeps the division by the absolute angle below from becoming 0/0.
    if (theta == 0.0)
        return PyFloat_FromDouble(0.0);
    const double sign = theta / std::fabs(theta);
    float factor = turnFactor;
    if (blend != 0) {
        // Shows how far the direction points along the reference, with opposite directions counted
        // as 0. For t = 0.25, a turn factor of 0.5 and a blend factor of 0.1, the result is 0.375
        // + 0.025 = 0.4.
        const float t = std::max(0.0f, vx * reference.x + vz * reference.z);
        factor = (1.0f - t) * turnFactor + blendFactor * t;
    }
    return PyFloat_FromDouble(static_cast<float>(std::fabs(std::sin(theta)) * factor * sign));
}

PyObject* CalcBattleRelativePos(PyObject*, PyObject* args) {
    double distance = 0.0, elevation = 0.0, azimuth = 0.0, height = 0.0;
    if (!PyArg_ParseTuple(args, "dddd", &distance, &elevation, &azimuth, &height))
        return nullptr;
    // Chooses the largest elevation, in degrees. The ratio is formed only when the height does not
    // exceed the distance; a greater height uses the fixed limit. Elevation is capped from above
    // only.
    const double limit =
        height > distance ? math3d::RelativePosAngleLimit : math3d::RelativePosAngleBound(height / distance);
    if (elevation > limit)
        elevation = limit;
    const double a = elevation * kDegree;
    const double b = azimuth * kDegree;
    // Elevation is counted from the negative y axis: 0 gives (0, -distance, 0). If the limit
    // allows 30 degrees, distance 10 and azimuth 0 give about (-5, -8.66, 0). Each part is rounded
    // to single precision before it is returned.
    const float x = static_cast<float>(-distance * std::sin(a) * std::cos(b));
    const float y = static_cast<float>(-distance * std::cos(a));
    const float z = static_cast<float>(-distance * std::sin(a) * std::sin(b));
    return Py_BuildValue("(ddd)", static_cast<double>(x), static_cast<double>(y), static_cast<double>(z));
}

float HorizontalLength(const Vector2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Casts three parallel rays from the target towards the camera, derives one scale from the hits
// and moves the camera along the line to the target by it. The result holds the new position, a
// blocked flag, the hit point and the scale used.
PyObject* AdaptCameraPos(PyObject*, PyObject* args) {
    PyObject *targetObject = nullptr, *cameraObject = nullptr, *fieldObject = nullptr;
    unsigned char blend = 0;
    float bx = 0.0f, bz = 0.0f, ratio = 0.0f;
    if (!PyArg_ParseTuple(args, "OOObfff", &targetObject, &cameraObject, &fieldObject, &blend, &bx, &bz, &ratio))
        return nullptr;
    Vector3 vectors[2];
    if (!ReadVectors({targetObject, cameraObject}, vectors))
        return nullptr;
    // The type test has to precede the cast, which is unchecked. A mapper object that has no field
    // fails with the same error.
    game::BattleField* field =
        mapper::IsMapperObject(fieldObject) ? reinterpret_cast<mapper::MapperObject*>(fieldObject)->field : nullptr;
    if (field == nullptr) {
        PyErr_SetString(PyExc_TypeError, kBattlefieldRequired);
        return nullptr;
    }
    const Vector3& t = vectors[0];
    Vector3 c = vectors[1];
    const float dx = c.x - t.x;
    const float dz = c.z - t.z;
    float yaw = std::fabs(dx) >= 0.001f ? std::atan2(dz, dx) : (dz > 0.0f ? kHalfPi : -kHalfPi);
    yaw = std::fmod(yaw, 2.0f * kPi);
    // A camera straight above or below the target has no horizontal direction. It is returned
    // unmoved, before the division by sideLength, and the script's vector is not written.
    if (std::fabs(dz) <= 0.0001f && std::fabs(dx) <= 0.0001f)
        return Py_BuildValue("(fffifff)", c.x, c.y, c.z, 0, 0.0f, 0.0f, 0.0f);
    const float sideLength = std::sqrt(dz * dz + dx * dx);
    // The unit vector across the view line: for dx = 10 and dz = 0 it is (0, 1), so the side rays
    // start 11.3 to either side of the target in z.
    const float sx = -dz / sideLength, sz = dx / sideLength;
    const Vector2 origin(t.x, t.z);
    Vector2 h0 = field->RayCast(origin, yaw, kRayReach, kRayBackOff);
    const Vector2 h1 =
        field->RayCast(Vector2(t.x + kSideOffset * sx, t.z + kSideOffset * sz), yaw, kRayReach, kRayBackOff);
    const Vector2 h2 =
        field->RayCast(Vector2(t.x - kSideOffset * sx, t.z - kSideOffset * sz), yaw, kRayReach, kRayBackOff);
    // Averages only the middle hit with the caller's point; the side hits stay as cast. The
    // averaged point feeds the distance test and is also what the script gets back.
    if (blend != 0)
        h0 = Vector2(0.5f * h0.x + 0.5f * bx, 0.5f * h0.y + 0.5f * bz);
    const float d0 = HorizontalLength(h0 - origin);
    const float d1 = HorizontalLength(h1 - origin);
    const float d2 = HorizontalLength(h2 - origin);
    const float e = sideLength;
    int blocked = 0;
    float hx = 0.0f, hz = 0.0f;
    float scale = 0.0f;
    // The camera counts as blocked only if all three hits are nearer to the target than the
    // camera, so an obstacle met by a single ray does not pull it in. With the camera at 50, a
    // middle hit at 30 gives scale 0.6 and one at 5 gives 15 / 50 = 0.3.
    if (e > d0 && e > d1 && e > d2 && d0 > 0.1f) {
        scale = std::max(kNearestBlockedDistance, d0) / e;
        blocked = 1;
        hx = h0.x;
        hz = h0.y;
    } else {
        // When nothing blocks, the scale is 0.05 above the caller's ratio, up to 1. A script that
        // passes the returned scale back in as ratio thus lets the camera out gradually: 0.6,
        // 0.65, 0.7.
        scale = std::min(ratio + 0.05f, 1.0f);
    }
    c.x = dx * scale + t.x;
    c.z = dz * scale + t.z;
    c.y = (c.y - t.y) * scale + t.y;
    // Read at the moved position, so it has to follow the scaling. It can lift the camera off the
    // line to the target.
    const float ground = field->GetHeight(Vector2(c.x, c.z)) + kCameraOverGround;
    if (c.y < ground)
        c.y = ground;
    // The script's own camera vector is changed as well, not just the returned tuple.
    SetScriptVectorValue(cameraObject, c);
    return Py_BuildValue("(fffifff)", c.x, c.y, c.z, blocked, hx, hz, scale);
}

// The module's functions receive the table of method versions as their context.
PyObject* GetMethodVersion(PyObject* versions, PyObject* args) {
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "s", &name))
        return nullptr;
    PyObject* version = PyDict_GetItemString(versions, name);
    // A missing key gives null without an exception, so an unversioned name such as
    // is_reach_target_pos answers 0.
    if (version == nullptr)
        return PyInt_FromLong(0);
    // The dictionary lookup only lends the reference, while the interpreter expects a returned
    // object to carry its own.
    Py_INCREF(version);
    return version;
}

PyObject* TurnToDirection(PyObject*, PyObject* args) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    PyObject* object = nullptr;
    const bool parsed = PyTuple_GET_SIZE(args) == 3 ? PyArg_ParseTuple(args, "fff", &a, &b, &c) != 0
                                                    : PyArg_ParseTuple(args, "fff|O", &a, &b, &c, &object) != 0;
    if (!parsed)
        return nullptr;
    // The angle is measured from the second part of the pair: (0, 1) gives 0 and (1, 0) gives half
    // of π.
    float yaw = std::fmod(std::atan2(b, c), 2.0f * kPi);
    if (yaw > kPi)
        yaw -= 2.0f * kPi;
    if (object != nullptr) {
        ISpaceObject* spaceObject = IsSpaceObjectScript(object) ? SpaceObjectOf(object) : nullptr;
        auto* node = spaceObject != nullptr ? static_cast<SpaceNode*>(spaceObject->GetSpaceNode()) : nullptr;
        // One error covers both an object of the wrong type and a space object without a node; in
        // either case nothing has been turned.
        if (node == nullptr) {
            PyErr_SetString(PyExc_TypeError, kSpaceObjectRequired);
            return nullptr;
        }
        node->SetRotation(math3d::Matrix3::FromMatrix4(Matrix::MakeRotationY(yaw)));
    }
    return PyFloat_FromDouble(yaw);
}

PyMethodDef kFastLogicFunctions[] = {
    {"is_reach_target_pos", IsReachTargetPos, METH_VARARGS,
     "is_reach_target_pos(radius, fallback_radius, x1, z1, x2, z2): 1 when the points lie within the radius."},
    {"process_quaternion", ProcessQuaternion, METH_VARARGS,
     "process_quaternion(blend, turn, dir_x, dir_z, blend_factor, reference, a, b, c): the turning amount."},
    {"calc_battle_relative_pos", CalcBattleRelativePos, METH_VARARGS,
     "calc_battle_relative_pos(distance, elevation, azimuth, height): the point (x, y, z) around a unit."},
    {"adapt_camera_pos", AdaptCameraPos, METH_VARARGS,
     "adapt_camera_pos(target, camera, battlefield, blend, bx, bz, ratio): the camera kept clear of obstacles."},
    {"get_method_version", GetMethodVersion, METH_VARARGS, "get_method_version(name): the native version, or 0."},
    {"turn_to_direction", TurnToDirection, METH_VARARGS,
     "turn_to_direction(a, b, c[, obj]): the yaw of (b, c), turning obj's node to it."},
    {nullptr, nullptr, 0, nullptr},
};

// A name listed here is reported as version 1, any other as 0.
constexpr const char* kVersionedMethods[] = {"process_quaternion", "calc_battle_relative_pos", "adapt_camera_pos",
                                             "turn_to_direction"};

}  // namespace

bool InitFastLogicModule() {
    PyObject* versions = PyDict_New();
    if (versions == nullptr)
        return false;
    for (const char* name : kVersionedMethods) {
        PyObject* version = PyInt_FromLong(1);
        const bool stored = version != nullptr && PyDict_SetItemString(versions, name, version) == 0;
        // The dictionary holds its own reference, so this one is dropped whether or not storing
        // worked; the X form also accepts the null of a failed allocation.
        Py_XDECREF(version);
        if (!stored) {
            Py_DECREF(versions);
            return false;
        }
    }
    PyObject* module = Py_InitModule4("FastLogic", kFastLogicFunctions, nullptr, versions, PYTHON_API_VERSION);
    // The module's functions keep their own references to the dictionary. The module itself is a
    // borrowed reference and must not be released here.
    Py_DECREF(versions);
    return module != nullptr;
}

}  // namespace zubo::world
