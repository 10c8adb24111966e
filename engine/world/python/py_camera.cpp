/*
 * Gives Python scripts the world.camera type, a space-object wrapper with projection, coordinate
 * conversion and visibility calls. Methods and properties get their ICamera through
 * CameraOwner::Find, which raises once the camera is gone, and vectors and matrices are
 * type-checked before they are read. A script can make a camera itself, in which case InitCamera
 * creates the native one and binds it to the wrapper, or receive a wrapper for an existing one
 * through WrapCamera. AddCameraType has to run first: it readies the type, registers the wrapping
 * function for the camera kind and sets the flag that CameraScriptType and IsCameraScript rely on.
 */
#include "engine/world/python/py_camera.h"

#include <Python.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/python/bind/class_type.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/python/bind/target_property.h"
#include "engine/world/space/camera.h"
#include "engine/world/python/py_space_object.h"
#include "engine/world/python/space_object_kinds.h"
#include "engine/world/scene/scene.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/scene/scene_script.h"
#include "engine/world/service/script_numbers.h"
#include "engine/world/python/script_vector.h"

namespace zubo::world {
namespace camera_script {
namespace {

using python::bind::kEndOfProperties;
using python::bind::kEndOfTable;
using python::bind::Real;
using python::bind::TargetFunction;
using python::bind::TargetProperty;

PyTypeObject g_cameraType;
// Holds the outcome of AddCameraType. While false, CameraScriptType answers null and
// IsCameraScript answers false, so the blank type object is not handed out.
bool g_cameraMade = false;

constexpr const char* kCameraDestroyed = "Invalid camera which has been destroy!";
// The default for rt_id. The target is narrowed to uint8_t before the camera sees it, so 255 is
// the largest value that passes unchanged and 256 would arrive as 0.
constexpr int kMainTarget = 255;
// What world_to_screen answers for a point it cannot project.
constexpr float kUnprojectable = -99999.0f;

// Methods and properties alike look for the camera first.
struct CameraOwner {
    using Native = ICamera;
    static constexpr bool kFindFirst = true;
    // Raises here so that the functions below can take a reference and skip the null test.
    static ICamera* Find(PyObject* self) {
        ICamera* camera = CameraOfScript(self);
        if (camera == nullptr)
            PyErr_SetString(PyExc_RuntimeError, kCameraDestroyed);
        return camera;
    }
};

// NaN and either infinity are refused: none of them gives a usable projection or distance.
bool IsValidFloat(float value) { return std::isfinite(value); }

void RotateX(ICamera& camera, float angle, float distance) { camera.RotateX(angle, distance); }
void RotateY(ICamera& camera, float angle, float distance) { camera.RotateY(angle, distance); }

// Returns an object, unlike SetOrtho, because it has an error of its own to report. A refused
// aspect leaves the camera's projection as it was.
PyObject* SetPerspect(ICamera& camera, float fov, float aspect, float nearZ, float farZ) {
    if (!IsValidFloat(aspect)) {
        PyErr_SetString(PyExc_ValueError, "aspect is invalid!");
        return nullptr;
    }
    camera.SetPerspective(fov, aspect, nearZ, farZ);
    Py_RETURN_NONE;
}

void SetOrtho(ICamera& camera, float width, float height, float nearZ, float farZ) {
    camera.SetOrtho(width, height, nearZ, farZ);
}

// False with the type error raised for anything but a math3d.vector.
bool ReadVector(PyObject* object, Vector3& out, const char* notVector) {
    // The type has to be checked before ScriptVectorValue reads the object. The message comes from
    // the caller, so each method and property keeps its own wording.
    if (!IsScriptVector(object)) {
        PyErr_SetString(PyExc_TypeError, notVector);
        return false;
    }
    out = ScriptVectorValue(object);
    return true;
}

PyObject* WorldToCamera(ICamera& camera, PyObject* object) {
    Vector3 point;
    if (!ReadVector(object, point, "a math3d.vector is required!"))
        return nullptr;
    // Starts as a copy of the input so that it holds a defined value before the camera writes the
    // result.
    Vector3 out = point;
    camera.WorldToCamera(point, out);
    return NewScriptVector(out);
}

PyObject* CameraToWorld(ICamera& camera, PyObject* object) {
    Vector3 point;
    if (!ReadVector(object, point, "a math3d.vector is required!"))
        return nullptr;
    Vector3 out = point;
    camera.CameraToWorld(point, out);
    return NewScriptVector(out);
}

// A point near the eye's plane projects far off the screen, a NaN nowhere: held to what an int can say, as
// converting a float beyond it is undefined.
int ScreenCoordinate(float value) {
    // Has to come before the clamp: comparisons with NaN are false, so clamp would return the NaN
    // and the conversion to int would be undefined.
    if (std::isnan(value))
        return static_cast<int>(kUnprojectable);
    // 2147483520 is 2^31 - 128, the largest float below 2^31; 2147483647 itself would round up to
    // 2^31 and no longer fit an int. So 3e9 gives 2147483520, while 12.9 is cut towards zero and
    // gives 12.
    return static_cast<int>(std::clamp(value, -2147483520.0f, 2147483520.0f));
}

PyObject* WorldToScreen(ICamera& camera, PyObject* object, int target) {
    Vector3 point;
    if (!ReadVector(object, point, "a math3d.vector is required!"))
        return nullptr;
    Vector2 screen{kUnprojectable, kUnprojectable};
    // Whatever a failed projection left in screen is overwritten, so the script gets exactly
    // (-99999, -99999) and not a half-written pair.
    if (!camera.WorldToScreen(point, screen, static_cast<uint8_t>(target)))
        screen = {kUnprojectable, kUnprojectable};
    return Py_BuildValue("(ii)", ScreenCoordinate(screen.x), ScreenCoordinate(screen.y));
}

PyObject* ScreenToWorld(ICamera& camera, float x, float y, int target) {
    render::Ray ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    camera.ScreenToWorld({x, y}, ray, static_cast<uint8_t>(target));
    PyObject* origin = NewScriptVector(ray.origin);
    // Each step runs only if the one before succeeded, so no further interpreter call is made with
    // an error pending, and pair ends up null after any failure.
    PyObject* direction = origin != nullptr ? NewScriptVector(ray.direction) : nullptr;
    PyObject* pair = direction != nullptr ? PyTuple_Pack(2, origin, direction) : nullptr;
    // PyTuple_Pack takes its own references, so these two are dropped on success and failure
    // alike. The X form accepts the nulls a failed step leaves.
    Py_XDECREF(origin);
    Py_XDECREF(direction);
    return pair;
}

PyObject* IsInside(ICamera& camera, PyObject* object) {
    Vector3 point;
    if (!ReadVector(object, point, "arg supposed to be math3d.vector"))
        return nullptr;
    // The view volume follows the node at the frame's update; a script may have moved it since.
    camera.NotifyMoved();
    // A sphere of radius 0 is the point itself, and the point is inside when the frustum does not
    // cull it.
    return PyBool_FromLong(!camera.GetFrustum().CullsSphere(point, 0.0f));
}

// Answers True on success, where the other setters among the methods answer None.
PyObject* SetShadowDistance(ICamera& camera, float distance) {
    if (!IsValidFloat(distance)) {
        PyErr_SetString(PyExc_ValueError, "dis is invalid!");
        return nullptr;
    }
    camera.SetShadowDistance(distance);
    Py_RETURN_TRUE;
}

double GetAspect(ICamera& camera) { return camera.GetAspect(); }

// Two separate refusals: ScriptFloat turns down a value it can't read as a float, and the check
// after it turns down NaN and infinity. Either way the camera keeps its aspect.
bool SetAspect(ICamera& camera, PyObject* value) {
    float aspect = 0.0f;
    if (!ScriptFloat(value, aspect))
        return false;
    if (!IsValidFloat(aspect)) {
        PyErr_SetString(PyExc_ValueError, "aspect is invalid!");
        return false;
    }
    camera.SetAspect(aspect);
    return true;
}

double GetFov(ICamera& camera) { return camera.GetFov(); }

bool SetFov(ICamera& camera, PyObject* value) {
    float fov = 0.0f;
    if (!ScriptFloat(value, fov))
        return false;
    // There is no call for the angle alone, so the present aspect is passed back in. The two zeros
    // are the same values set_perspect uses when a script leaves out min_z and max_z.
    camera.SetPerspective(fov, camera.GetAspect(), 0.0f, 0.0f);
    return true;
}

// The pair reaches the script as (min_z, max_z), the same order SetZRange reads.
std::tuple<float, float> GetZRange(ICamera& camera) {
    float nearZ = 0.0f, farZ = 0.0f;
    camera.GetZRange(nearZ, farZ);
    return {nearZ, farZ};
}

bool SetZRange(ICamera& camera, PyObject* value) {
    float nearZ = 0.0f, farZ = 0.0f;
    // Both numbers are read before the camera is touched, so a bad pair changes neither end of the
    // range.
    if (!ScriptZRange(value, nearZ, farZ))
        return false;
    camera.SetZRange(nearZ, farZ);
    return true;
}

// The camera's placement is its node's: the old matrix property only points there.
PyObject* GetTransformMatrix(ICamera&) {
    PyErr_SetString(PyExc_TypeError, "use camera.transformation instead please!");
    return nullptr;
}

bool SetTransformMatrix(ICamera&, PyObject*) {
    PyErr_SetString(PyExc_TypeError, "use camera.transformation instead please!");
    return false;
}

PyObject* GetProjectionMatrix(ICamera& camera) { return NewScriptMatrix(camera.GetProjectionMatrix()); }

bool SetProjectionMatrix(ICamera& camera, PyObject* value) {
    // Checked first because ScriptMatrixValue is to be used only on a math3d.matrix.
    if (!IsScriptMatrix(value)) {
        PyErr_SetString(PyExc_TypeError, "project_matrix is a math3d.matrix!");
        return false;
    }
    camera.SetProjectionMatrix(ScriptMatrixValue(value));
    return true;
}

PyObject* GetLookAt(ICamera& camera) { return NewScriptVector(camera.GetLookAt()); }

bool SetLookAt(ICamera& camera, PyObject* value) {
    Vector3 point;
    if (!ReadVector(value, point, "lookat is a math3d.vector!"))
        return false;
    camera.SetLookAt(point);
    return true;
}

// The letters after the bar in a format are optional and take the trailing defaults in order:
// world_to_screen with "O|i" gets kMainTarget when rt_id is left out. A changed native signature
// needs its format and defaults changed with it.
PyMethodDef g_cameraMethods[] = {
    TargetFunction<"rotate_x", "f|f", CameraOwner, &RotateX, Real(0.0f)>(
        "rotate_x(angle, dist=0): orbits about the x axis dist ahead."),
    TargetFunction<"rotate_y", "f|f", CameraOwner, &RotateY, Real(0.0f)>(
        "rotate_y(angle, dist=0): orbits about the y axis dist ahead."),
    TargetFunction<"set_perspect", "ff|ff", CameraOwner, &SetPerspect, Real(0.0f), Real(0.0f)>(
        "set_perspect(angle, aspect, min_z=0, max_z=0)"),
    TargetFunction<"set_ortho", "ffff", CameraOwner, &SetOrtho>("set_ortho(width, height, min_z, max_z)"),
    TargetFunction<"world_to_camera", "O", CameraOwner, &WorldToCamera>("world_to_camera(world_pos) -> math3d.vector"),
    TargetFunction<"camera_to_world", "O", CameraOwner, &CameraToWorld>("camera_to_world(camera_pos) -> math3d.vector"),
    TargetFunction<"world_to_screen", "O|i", CameraOwner, &WorldToScreen, kMainTarget>(
        "world_to_screen(world_pos, rt_id=render.BACKBUFFER_ID) -> (x, y); (-99999, -99999) when it cannot project."),
    TargetFunction<"screen_to_world", "ff|i", CameraOwner, &ScreenToWorld, kMainTarget>(
        "screen_to_world(screen_x, screen_y, rt_id=render.BACKBUFFER_ID) -> (origin, direction)"),
    TargetFunction<"is_inside", "O", CameraOwner, &IsInside>(
        "is_inside(point): whether the point is in the view volume."),
    TargetFunction<"set_shadow_distance", "f", CameraOwner, &SetShadowDistance>("set_shadow_distance(dis)"),
    kEndOfTable,
};

PyGetSetDef g_cameraProperties[] = {
    TargetProperty<"aspect", CameraOwner, &GetAspect, &SetAspect>("aspect (float, read and write): the aspect ratio."),
    TargetProperty<"fov", CameraOwner, &GetFov, &SetFov>(
        "fov (float, read and write): the vertical field of view in degrees."),
    TargetProperty<"z_range", CameraOwner, &GetZRange, &SetZRange>("z_range ((min_z, max_z), read and write)"),
    TargetProperty<"transform_matrix", CameraOwner, &GetTransformMatrix, &SetTransformMatrix>(
        "transform_matrix: use camera.transformation."),
    TargetProperty<"projection_matrix", CameraOwner, &GetProjectionMatrix, &SetProjectionMatrix>(
        "projection_matrix (math3d.matrix, read and write): the projection matrix."),
    TargetProperty<"look_at", CameraOwner, &GetLookAt, &SetLookAt>(
        "look_at (math3d.vector, read and write): the point looked at."),
    kEndOfProperties,
};

int InitCamera(PyObject* self, PyObject* args, PyObject* keywords) {
    static char* names[] = {const_cast<char*>("active"), const_cast<char*>("scn"), nullptr};
    // The "b" format writes a single unsigned char, so this can't be a bool or an int. The parser
    // raises OverflowError for a value outside 0 to 255.
    unsigned char active = 0;
    PyObject* sceneObject = Py_None;
    if (!PyArg_ParseTupleAndKeywords(args, keywords, "|bO", names, &active, &sceneObject))
        return -1;
    // A second __init__ on the same wrapper is refused, since binding again would replace the
    // camera it already has.
    if (SpaceObjectOf(self) != nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the camera is bound already!");
        return -1;
    }
    Scene* scene = nullptr;
    // None, or any object that is not a scene wrapper, leaves scene null and the camera is made
    // without a scene. A scene wrapper whose scene is gone is an error instead.
    if (IsSceneScript(sceneObject)) {
        scene = SceneOfScript(sceneObject);
        if (scene == nullptr) {
            PyErr_SetString(PyExc_TypeError, "invalid scene !");
            return -1;
        }
    }
    // Created only after the arguments, the wrapper and the scene have passed, so none of those
    // failures leaves a camera behind.
    Camera* camera = CameraFactory::Instance().CreateCamera();
    if (camera == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the renderer made no camera!");
        return -1;
    }
    // The order of the tests matters: the camera is added to the scene even when active is 0, and
    // becomes the active one only if the scene accepted it. Without a scene, active has no effect.
    if (scene != nullptr && scene->AddObject(camera) && active != 0)
        scene->SetActiveCamera(camera);
    // Reached even when the scene refused the camera, so the script still gets a working wrapper.
    BindSpaceObject(self, *camera);
    return 0;
}

PyObject* RepresentCamera(PyObject* self) {
    // Doesn't go through CameraOwner, so it makes its own test for a missing camera and raises its
    // own message.
    ICamera* camera = CameraOfScript(self);
    if (camera == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "Invalid camera which has been destroyed!");
        return nullptr;
    }
    return PyString_FromString(camera->GetName().c_str());
}

}  // namespace
}  // namespace camera_script

using camera_script::g_cameraMade;
using camera_script::g_cameraMethods;
using camera_script::g_cameraProperties;
using camera_script::g_cameraType;
using camera_script::InitCamera;
using camera_script::RepresentCamera;

PyTypeObject* CameraScriptType() { return g_cameraMade ? &g_cameraType : nullptr; }

bool AddCameraType(PyObject* module) {
    // The type adds no fields to the base wrapper, hence the size of PySpaceObject.
    // Py_TPFLAGS_CHECKTYPES tells Python 2 that the number slots check their operand types
    // themselves, so it does not coerce them first.
    g_cameraMade = AddSpaceObjectKindType(
        module, g_cameraType,
        {{.name = "camera",
          .qualifiedName = "world.camera",
          .doc = "render.camera camera, __init__(active = False, scn = None): active (bool) whether it becomes the "
                 "active camera of the given scene, scn (world.scene) the scene it belongs to, None for none.",
          .basicSize = sizeof(PySpaceObject),
          .base = SpaceObjectScriptType(),
          .weakReferences = true,
          .methods = g_cameraMethods,
          .properties = g_cameraProperties,
          .repr = RepresentCamera,
          .init = InitCamera,
          .extraFlags = Py_TPFLAGS_CHECKTYPES},
         {}});
    // Registered only after success, because the function hands out wrappers of g_cameraType and
    // needs it ready.
    if (g_cameraMade)
        RegisterSpaceObjectKind(kCameraObject,
                                [](ISpaceObject& object) { return WrapSpaceObject(object, &g_cameraType); });
    return g_cameraMade;
}

// Accepts null, and counts instances of subclasses too. True says only what type the wrapper has;
// CameraOfScript tells whether its camera still exists.
bool IsCameraScript(PyObject* object) {
    return g_cameraMade && object != nullptr && PyObject_TypeCheck(object, &g_cameraType);
}

PyObject* WrapCamera(ICamera& camera) { return WrapSpaceObject(camera, CameraScriptType()); }

// dynamic_cast gives null both for a wrapper with no object and for a space object that is not a
// camera, so callers need just one test.
ICamera* CameraOfScript(PyObject* wrapper) { return dynamic_cast<ICamera*>(SpaceObjectOf(wrapper)); }

}  // namespace zubo::world
