// world.scene: explosions and impulses through the scene's collision world (nothing without one); one
// above the module's lower limit breaks the scene's buildings first.
#include <Python.h>

#include "engine/collision/interface/i_scene_col.h"
#include "engine/python/bind/parsed_call.h"
#include "engine/world/python/py_scene.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/scene/scene.h"
#include "engine/world/space/world_options.h"

namespace zubo::world {
namespace {

using python::bind::kEndOfTable;
using python::bind::TargetFunction;

constexpr const char* kInvalidParameter = "Invalid parameter!";

// Only a blast above the module's lower limit breaks the buildings it reaches.
bool AboveLowerLimit(float strength) { return strength > GetWorldSwitches().sceneExplodeLowerLimit; }

// The two steps reach differently: buildings are broken in a box with the radius along each axis,
// while the collision world gets the radius itself. A radius of 5 gives a box reaching 5 units
// either way on x, y and z.
PyObject* Explode(Scene& scene, PyObject* centre, float radius, float impulse) {
    if (!IsScriptVector(centre)) {
        PyErr_SetString(PyExc_TypeError, kInvalidParameter);
        return nullptr;
    }
    // The limit test is strict, so an impulse equal to the limit leaves the buildings whole. A NaN
    // compares false and breaks none either.
    if (AboveLowerLimit(impulse))
        scene.BreakBuildings(math3d::BoundingBox::FromCenter(ScriptVectorValue(centre), {radius, radius, radius}));
    // A scene without a collision world is no error: scripts still get None, and buildings may
    // already have been broken above.
    if (collision::ISceneCol* world = scene.GetCollisionScene(false))
        world->Explode(ScriptVectorValue(centre), radius, impulse);
    Py_RETURN_NONE;
}

// All three arguments are checked before anything is touched, so a wrong type leaves buildings and
// bodies as they were.
PyObject* ApplyImpulse(Scene& scene, PyObject* centre, PyObject* halfExtents, PyObject* impulse) {
    if (!IsScriptVector(centre) || !IsScriptVector(halfExtents) || !IsScriptVector(impulse)) {
        PyErr_SetString(PyExc_TypeError, kInvalidParameter);
        return nullptr;
    }
    // Only the impulse's length counts, not its direction: (3, 0, -4) has length 5 and breaks
    // buildings at a limit of 4.
    if (AboveLowerLimit(ScriptVectorValue(impulse).Length()))
        scene.BreakBuildings(
            math3d::BoundingBox::FromCenter(ScriptVectorValue(centre), ScriptVectorValue(halfExtents)));
    if (collision::ISceneCol* world = scene.GetCollisionScene(false))
        world->ApplyImpulse(ScriptVectorValue(centre), ScriptVectorValue(halfExtents), ScriptVectorValue(impulse));
    Py_RETURN_NONE;
}

const PyMethodDef kPhysicsMethods[] = {
    TargetFunction<"explode", "Off", SceneOwner, &Explode>(
        "explode(center, radius, impulse): throws the bodies of the scene's collision world outward."),
    TargetFunction<"apply_impulse", "OOO", SceneOwner, &ApplyImpulse>(
        "apply_impulse(center, half_extents, impulse): pushes the bodies in the box."),
    kEndOfTable,
};

}  // namespace

const PyMethodDef* ScenePhysicsMethods() { return kPhysicsMethods; }

}  // namespace zubo::world
