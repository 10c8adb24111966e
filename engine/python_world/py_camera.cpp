/*
 * Publishes the engine's camera to Python as the type world.camera. A method or property looks up
 * the engine camera behind its wrapper, converts the script values, calls the camera and converts
 * the answer back. The lookup is repeated on each access because the engine object can be
 * destroyed while the wrapper lives on. AddCameraType has to succeed first: g_cameraMade gates the
 * type for the functions at the end, which the rest of the engine uses to test, wrap and unwrap
 * cameras. InitCamera is the path by which a script makes a camera of its own and may place it in
 * a scene.
 */
#include "engine/python_world/py_camera.h"

#include <Python.h>

#include <cmath>

#include "engine/world/space/camera.h"
#include "engine/python_world/py_space_object.h"
#include "engine/python_world/space_object_kinds.h"
#include "engine/world/scene/scene.h"
#include "engine/python_world/py_scene.h"
#include "engine/world/scene/scene_script.h"
#include "engine/world/service/script_numbers.h"
#include "engine/python_world/script_vector.h"

namespace zubo::world {
namespace {

// Static storage, filled in by AddCameraType. Until g_cameraMade is true it is not a usable Python
// type and must not be handed out or checked against.
PyTypeObject g_cameraType;
bool g_cameraMade = false;

constexpr const char* kCameraDestroyed = "Invalid camera which has been destroy!";
// The render target used when a script names none. It is the largest value that fits the uint8_t
// the camera takes.
constexpr int kMainTarget = 255;
// What world_to_screen answers for a point it cannot project.
constexpr float kUnprojectable = -99999.0f;

// NaN and either infinity are refused: none of them gives a usable projection or distance.
bool IsValidFloat(float value) { return std::isfinite(value); }

// The wrapper's camera; null with the error raised.
ICamera* GuardedCamera(PyObject* self) {
    // A wrapper whose object is not an ICamera also ends up here as null, and so gets the same
    // message as a destroyed one.
    ICamera* camera = CameraOfScript(self);
    if (camera == nullptr)
        PyErr_SetString(PyExc_RuntimeError, kCameraDestroyed);
    return camera;
}

// Shared body of rotate_x and rotate_y. The camera is checked before the arguments, and the ||
// stops at the first failure, so a destroyed camera is reported even if the arguments are wrong
// too, and the first error is not overwritten. The other methods here follow the same order. A
// distance left out stays 0.
PyObject* Orbit(PyObject* self, PyObject* args, bool aboutX) {
    ICamera* camera = GuardedCamera(self);
    float angle = 0.0f, distance = 0.0f;
    if (camera == nullptr || !PyArg_ParseTuple(args, "f|f", &angle, &distance))
        return nullptr;
    if (aboutX)
        camera->RotateX(angle, distance);
    else
        camera->RotateY(angle, distance);
    Py_RETURN_NONE;
}

PyObject* RotateX(PyObject* self, PyObject* args) { return Orbit(self, args, true); }
PyObject* RotateY(PyObject* self, PyObject* args) { return Orbit(self, args, false); }

PyObject* SetPerspect(PyObject* self, PyObject* args) {
    ICamera* camera = GuardedCamera(self);
    float fov = 0.0f, aspect = 0.0f, nearZ = 0.0f, farZ = 0.0f;
    if (camera == nullptr || !PyArg_ParseTuple(args, "ff|ff", &fov, &aspect, &nearZ, &farZ))
        return nullptr;
    // The aspect alone is checked for NaN and infinity; the angle and the two depths go to the
    // camera as given. The depths are optional and arrive as 0 when left out.
    if (!IsValidFloat(aspect)) {
        PyErr_SetString(PyExc_ValueError, "aspect is invalid!");
        return nullptr;
    }
    camera->SetPerspective(fov, aspect, nearZ, farZ);
    Py_RETURN_NONE;
}

PyObject* SetOrtho(PyObject* self, PyObject* args) {
    ICamera* camera = GuardedCamera(self);
    float width = 0.0f, height = 0.0f, nearZ = 0.0f, farZ = 0.0f;
    if (camera == nullptr || !PyArg_ParseTuple(args, "ffff", &width, &height, &nearZ, &farZ))
        return nullptr;
    camera->SetOrtho(width, height, nearZ, farZ);
    Py_RETURN_NONE;
}

// The one vector argument; false with the error raised.
bool CameraVectorArgument(PyObject* args, Vector3& out, const char* notVector) {
    PyObject* object = nullptr;
    if (!PyArg_ParseTuple(args, "O", &object))
        return false;
    // The type must be tested before ScriptVectorValue reads the object, since the O format
    // accepts an object of any type.
    if (!IsScriptVector(object)) {
        PyErr_SetString(PyExc_TypeError, notVector);
        return false;
    }
    out = ScriptVectorValue(object);
    return true;
}

PyObject* ConvertPoint(PyObject* self, PyObject* args, bool toCamera) {
    ICamera* camera = GuardedCamera(self);
    Vector3 point;
    if (camera == nullptr || !CameraVectorArgument(args, point, "a math3d.vector is required!"))
        return nullptr;
    // Starts as a copy of the input, so the script gets its own point back if the camera leaves
    // the output unwritten.
    Vector3 out = point;
    if (toCamera)
        camera->WorldToCamera(point, out);
    else
        camera->CameraToWorld(point, out);
    return NewScriptVector(out);
}

PyObject* WorldToCamera(PyObject* self, PyObject* args) { return ConvertPoint(self, args, true); }
PyObject* CameraToWorld(PyObject* self, PyObject* args) { return ConvertPoint(self, args, false); }

PyObject* WorldToScreen(PyObject* self, PyObject* args) {
    ICamera* camera = GuardedCamera(self);
    PyObject* object = nullptr;
    int target = kMainTarget;
    if (camera == nullptr || !PyArg_ParseTuple(args, "O|i", &object, &target))
        return nullptr;
    if (!IsScriptVector(object)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return nullptr;
    }
    // The pair is set again after a failed call because the camera may have written part of a
    // result before giving up. Scripts can therefore rely on exactly (-99999, -99999) as the sign
    // of failure. On success the cast drops the fraction toward zero: 12.7 becomes 12 and -0.5
    // becomes 0.
    Vector2 screen{kUnprojectable, kUnprojectable};
    if (!camera->WorldToScreen(ScriptVectorValue(object), screen, static_cast<uint8_t>(target)))
        screen = {kUnprojectable, kUnprojectable};
    return Py_BuildValue("(ii)", static_cast<int>(screen.x), static_cast<int>(screen.y));
}

PyObject* ScreenToWorld(PyObject* self, PyObject* args) {
    ICamera* camera = GuardedCamera(self);
    float x = 0.0f, y = 0.0f;
    int target = kMainTarget;
    if (camera == nullptr || !PyArg_ParseTuple(args, "ff|i", &x, &y, &target))
        return nullptr;
    // Zeroed in advance, so the script never sees uninitialised numbers, whatever the camera
    // writes.
    render::Ray ray{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    camera->ScreenToWorld({x, y}, ray, static_cast<uint8_t>(target));
    PyObject* origin = NewScriptVector(ray.origin);
    // Each step runs only if the one before it worked, so no Python call is made while an error is
    // pending. PyTuple_Pack takes references of its own, which is why both vectors are released on
    // success as well as on failure; Py_XDECREF accepts the null ones.
    PyObject* direction = origin != nullptr ? NewScriptVector(ray.direction) : nullptr;
    PyObject* pair = direction != nullptr ? PyTuple_Pack(2, origin, direction) : nullptr;
    Py_XDECREF(origin);
    Py_XDECREF(direction);
    return pair;
}

PyObject* IsInside(PyObject* self, PyObject* args) {
    ICamera* camera = GuardedCamera(self);
    Vector3 point;
    if (camera == nullptr || !CameraVectorArgument(args, point, "arg supposed to be math3d.vector"))
        return nullptr;
    // A sphere of radius 0 is just the point, so the frustum's sphere test serves as a point test.
    // Its answer is turned round: culled means not inside.
    return PyBool_FromLong(!camera->GetFrustum().CullsSphere(point, 0.0f));
}

PyObject* SetShadowDistance(PyObject* self, PyObject* args) {
    ICamera* camera = GuardedCamera(self);
    float distance = 0.0f;
    if (camera == nullptr || !PyArg_ParseTuple(args, "f", &distance))
        return nullptr;
    if (!IsValidFloat(distance)) {
        PyErr_SetString(PyExc_ValueError, "dis is invalid!");
        return nullptr;
    }
    camera->SetShadowDistance(distance);
    // Answers True where the other setter methods answer None, so a script may test the result.
    Py_RETURN_TRUE;
}

PyObject* GetAspect(PyObject* self, void*) {
    ICamera* camera = GuardedCamera(self);
    return camera != nullptr ? PyFloat_FromDouble(camera->GetAspect()) : nullptr;
}

int SetAspect(PyObject* self, PyObject* value, void*) {
    ICamera* camera = GuardedCamera(self);
    float aspect = 0.0f;
    if (camera == nullptr || value == nullptr || !ScriptFloat(value, aspect))
        return -1;
    // The same rule as in set_perspect, so neither way of setting the aspect lets NaN or infinity
    // through.
    if (!IsValidFloat(aspect)) {
        PyErr_SetString(PyExc_ValueError, "aspect is invalid!");
        return -1;
    }
    camera->SetAspect(aspect);
    return 0;
}

PyObject* GetFov(PyObject* self, void*) {
    ICamera* camera = GuardedCamera(self);
    return camera != nullptr ? PyFloat_FromDouble(camera->GetFov()) : nullptr;
}

int SetFov(PyObject* self, PyObject* value, void*) {
    ICamera* camera = GuardedCamera(self);
    float fov = 0.0f;
    if (camera == nullptr || value == nullptr || !ScriptFloat(value, fov))
        return -1;
    // Passes the camera's current aspect back in, so that only the angle changes between the two.
    // The depths are given as 0, exactly what set_perspect sends when a script leaves them out.
    camera->SetPerspective(fov, camera->GetAspect(), 0.0f, 0.0f);
    return 0;
}

PyObject* GetZRange(PyObject* self, void*) {
    ICamera* camera = GuardedCamera(self);
    if (camera == nullptr)
        return nullptr;
    float nearZ = 0.0f, farZ = 0.0f;
    camera->GetZRange(nearZ, farZ);
    return Py_BuildValue("(ff)", nearZ, farZ);
}

int SetZRange(PyObject* self, PyObject* value, void*) {
    ICamera* camera = GuardedCamera(self);
    if (camera == nullptr || value == nullptr)
        return -1;
    float nearZ = 0.0f, farZ = 0.0f;
    // ScriptZRange fills both depths before the camera is touched, so a value it refuses leaves
    // the camera's range as it was.
    if (!ScriptZRange(value, nearZ, farZ))
        return -1;
    camera->SetZRange(nearZ, farZ);
    return 0;
}

PyObject* GetTransformMatrix(PyObject* self, void*) {
    // Reading fails in either case: a destroyed camera has its own error raised by GuardedCamera,
    // and a live one gets the hint. The test keeps the hint from replacing the first error.
    if (GuardedCamera(self) != nullptr)
        PyErr_SetString(PyExc_TypeError, "use camera.transformation instead please!");
    return nullptr;
}

int SetTransformMatrix(PyObject* self, PyObject*, void*) {
    if (GuardedCamera(self) != nullptr)
        PyErr_SetString(PyExc_TypeError, "use camera.transformation instead please!");
    return -1;
}

PyObject* GetProjectionMatrix(PyObject* self, void*) {
    ICamera* camera = GuardedCamera(self);
    return camera != nullptr ? NewScriptMatrix(camera->GetProjectionMatrix()) : nullptr;
}

int SetProjectionMatrix(PyObject* self, PyObject* value, void*) {
    ICamera* camera = GuardedCamera(self);
    if (camera == nullptr || value == nullptr)
        return -1;
    // Checked before ScriptMatrixValue, which reads the object as a matrix.
    if (!IsScriptMatrix(value)) {
        PyErr_SetString(PyExc_TypeError, "project_matrix is a math3d.matrix!");
        return -1;
    }
    camera->SetProjectionMatrix(ScriptMatrixValue(value));
    return 0;
}

PyObject* GetLookAt(PyObject* self, void*) {
    ICamera* camera = GuardedCamera(self);
    return camera != nullptr ? NewScriptVector(camera->GetLookAt()) : nullptr;
}

int SetLookAt(PyObject* self, PyObject* value, void*) {
    ICamera* camera = GuardedCamera(self);
    if (camera == nullptr || value == nullptr)
        return -1;
    if (!IsScriptVector(value)) {
        PyErr_SetString(PyExc_TypeError, "lookat is a math3d.vector!");
        return -1;
    }
    camera->SetLookAt(ScriptVectorValue(value));
    return 0;
}

// Python walks this table up to the entry with a null name, so new methods go above it. The table
// must stay in static storage, because the type keeps pointing to it.
PyMethodDef g_cameraMethods[] = {
    {"rotate_x", RotateX, METH_VARARGS, "rotate_x(angle, dist=0): orbits about the x axis dist ahead."},
    {"rotate_y", RotateY, METH_VARARGS, "rotate_y(angle, dist=0): orbits about the y axis dist ahead."},
    {"set_perspect", SetPerspect, METH_VARARGS, "set_perspect(angle, aspect, min_z=0, max_z=0)"},
    {"set_ortho", SetOrtho, METH_VARARGS, "set_ortho(width, height, min_z, max_z)"},
    {"world_to_camera", WorldToCamera, METH_VARARGS, "world_to_camera(world_pos) -> math3d.vector"},
    {"camera_to_world", CameraToWorld, METH_VARARGS, "camera_to_world(camera_pos) -> math3d.vector"},
    {"world_to_screen", WorldToScreen, METH_VARARGS,
     "world_to_screen(world_pos, rt_id=render.BACKBUFFER_ID) -> (x, y); (-99999, -99999) when it cannot project."},
    {"screen_to_world", ScreenToWorld, METH_VARARGS,
     "screen_to_world(screen_x, screen_y, rt_id=render.BACKBUFFER_ID) -> (origin, direction)"},
    {"is_inside", IsInside, METH_VARARGS, "is_inside(point): whether the point is in the view volume."},
    {"set_shadow_distance", SetShadowDistance, METH_VARARGS, "set_shadow_distance(dis)"},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef g_cameraProperties[] = {
    {const_cast<char*>("aspect"), GetAspect, SetAspect, const_cast<char*>("The aspect ratio."), nullptr},
    {const_cast<char*>("fov"), GetFov, SetFov, const_cast<char*>("The vertical field of view in degrees."), nullptr},
    {const_cast<char*>("z_range"), GetZRange, SetZRange, const_cast<char*>("(min_z, max_z)"), nullptr},
    {const_cast<char*>("transform_matrix"), GetTransformMatrix, SetTransformMatrix,
     const_cast<char*>("Use camera.transformation."), nullptr},
    {const_cast<char*>("projection_matrix"), GetProjectionMatrix, SetProjectionMatrix,
     const_cast<char*>("The projection matrix."), nullptr},
    {const_cast<char*>("look_at"), GetLookAt, SetLookAt, const_cast<char*>("The point looked at."), nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Runs for world.camera(active, scn). The b format takes an integer from 0 to 255, so True arrives
// as 1, and any nonzero value counts as active. Both arguments may be left out, which gives a
// camera in no scene.
int InitCamera(PyObject* self, PyObject* args, PyObject* keywords) {
    static char* names[] = {const_cast<char*>("active"), const_cast<char*>("scn"), nullptr};
    unsigned char active = 0;
    PyObject* sceneObject = Py_None;
    if (!PyArg_ParseTupleAndKeywords(args, keywords, "|bO", names, &active, &sceneObject))
        return -1;
    // Python lets a script call __init__ again on the same object. Refusing before CreateCamera
    // runs means that no second camera is made and the first binding stays.
    if (SpaceObjectOf(self) != nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the camera is bound already!");
        return -1;
    }
    Scene* scene = nullptr;
    // None leaves the scene null, and so does an object that is not a scene wrapper. The error is
    // kept for a scene wrapper with no scene behind it.
    if (IsSceneScript(sceneObject)) {
        scene = SceneOfScript(sceneObject);
        if (scene == nullptr) {
            PyErr_SetString(PyExc_TypeError, "invalid scene !");
            return -1;
        }
    }
    Camera* camera = CameraFactory::Instance().CreateCamera();
    if (camera == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "the renderer made no camera!");
        return -1;
    }
    // The order matters: the camera is added whether or not it is to be active, and it becomes the
    // active one only after the scene has accepted it. Without a scene the active flag has no
    // effect.
    if (scene != nullptr && scene->AddObject(camera) && active != 0)
        scene->SetActiveCamera(camera);
    // Reached even when there is no scene or the scene did not accept the camera, so a successful
    // __init__ leaves the wrapper bound.
    BindSpaceObject(self, *camera);
    return 0;
}

// repr() gives the camera's name. For a destroyed camera it raises instead of returning a text, so
// printing a stale wrapper fails as well.
PyObject* RepresentCamera(PyObject* self) {
    ICamera* camera = CameraOfScript(self);
    if (camera == nullptr) {
        PyErr_SetString(PyExc_RuntimeError, "Invalid camera which has been destroyed!");
        return nullptr;
    }
    return PyString_FromString(camera->GetName().c_str());
}

}  // namespace

PyTypeObject* CameraScriptType() { return g_cameraMade ? &g_cameraType : nullptr; }

bool AddCameraType(PyObject* module) {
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
    // Registered only once the type exists, because the function wraps generic space objects of
    // the camera kind with g_cameraType. It captures nothing and relies on that static object.
    if (g_cameraMade)
        RegisterSpaceObjectKind(kCameraObject,
                                [](ISpaceObject& object) { return WrapSpaceObject(object, &g_cameraType); });
    return g_cameraMade;
}

// Subclasses made by scripts pass too. The flag is tested first, so the type object is not
// consulted before it has been set up.
bool IsCameraScript(PyObject* object) {
    return g_cameraMade && object != nullptr && PyObject_TypeCheck(object, &g_cameraType);
}

PyObject* WrapCamera(ICamera& camera) { return WrapSpaceObject(camera, CameraScriptType()); }

// The dynamic_cast gives null for a space object of another kind, and null stays null, so callers
// need just one test.
ICamera* CameraOfScript(PyObject* wrapper) { return dynamic_cast<ICamera*>(SpaceObjectOf(wrapper)); }

}  // namespace zubo::world
