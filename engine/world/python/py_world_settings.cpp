/*
 * Gives scripts the display settings: effect merging and level, particle share, camera shake,
 * fading, decals and level of detail. Most handlers parse their arguments by hand and pass them to
 * the WorldController singleton or store them in the shared world switches. Others are plain C++
 * functions that ParsedFunction wraps, with the name and argument format given in the table. The
 * open-world functions instead look up the current scene on each call, so their setting belongs to
 * that scene. Values are checked here only where a handler says so; otherwise they go on as
 * passed.
 */
#include "engine/world/space/world_options.h"
#include "engine/world/python/py_world_settings.h"

#include <Python.h>

#include <cmath>

#include "engine/python/bind/exception_translation.h"
#include "engine/python/bind/module.h"
#include "engine/world/effects/decal_factory.h"
#include "engine/world/python/script_vector.h"
#include "engine/world/effects/world_controller.h"
#include "engine/world/scene/scene.h"
#include "engine/world/service/world.h"
#include "engine/world/space/i_open_world_lod.h"

namespace zubo::world {
namespace {

using python::bind::ParsedFunction;

WorldController& Controller() { return WorldController::Instance(); }

PyObject* SetSfxMergeRender(PyObject*, PyObject* args) {
    unsigned char on = 0;
    if (!PyArg_ParseTuple(args, "b", &on))
        return nullptr;
    Controller().SetIsSfxMergeRender(on != 0);
    Py_RETURN_NONE;
}

PyObject* GetSfxMergeRender(PyObject*, PyObject*) { return PyBool_FromLong(Controller().GetIsSfxMergeRender()); }

PyObject* SetSpritesPercent(PyObject*, PyObject* args) {
    double percent = 0.0;
    if (!PyArg_ParseTuple(args, "d", &percent))
        return nullptr;
    // NaN slips past the clamp into every particle count.
    if (std::isnan(percent)) {
        PyErr_SetString(PyExc_ValueError, "Invalid sprites percent");
        return nullptr;
    }
    // Reached only with a real number; keeping it within range is left to the controller's clamp.
    Controller().SetSpritesPercent(static_cast<float>(percent));
    Py_RETURN_NONE;
}

PyObject* GetSpritesPercent(PyObject*, PyObject*) { return PyFloat_FromDouble(Controller().GetSpritesPercent()); }

PyObject* SetSfxRenderLevel(PyObject*, PyObject* args) {
    int level = 0;
    // Stays null when the script leaves the second argument out.
    PyObject* immediate = nullptr;
    if (!PyArg_ParseTuple(args, "i|O", &level, &immediate))
        return nullptr;
    // Only the object False asks for a change that is not immediate. A missing argument is null
    // here and therefore counts as immediate, and so do None and 0. The level is passed on without
    // a range check.
    Controller().SetSfxRenderLevel(level, immediate != Py_False);
    Py_RETURN_NONE;
}

PyObject* GetSfxRenderLevel(PyObject*, PyObject*) { return PyInt_FromLong(Controller().GetSfxRenderLevel()); }

// The one argument, a math3d.vector; false with the interpreter's error set.
bool ParseVector(PyObject* args, Vector3& out) {
    PyObject* position = nullptr;
    if (!PyArg_ParseTuple(args, "O", &position))
        return false;
    // The type must be tested before the value is read from the object. On failure the caller's
    // vector is left untouched and the caller has only to return null.
    if (!IsScriptVector(position)) {
        PyErr_SetString(PyExc_TypeError, "a math3d.vector is required!");
        return false;
    }
    out = ScriptVectorValue(position);
    return true;
}

PyObject* SetShakeReceiver(PyObject*, PyObject* args) {
    Vector3 value;
    if (!ParseVector(args, value))
        return nullptr;
    Controller().SetSfxShakeRecvPos(value.x, value.y, value.z);
    Py_RETURN_NONE;
}

PyObject* GetShakeReceiver(PyObject*, PyObject*) {
    Vector3 value;
    // The controller writes the position into the three components by reference, and the script
    // gets a new vector, so changing that vector does not move the receiver.
    Controller().GetSfxShakeRecvPos(value.x, value.y, value.z);
    return NewScriptVector(value);
}

PyObject* SetShakeWorkDistance(PyObject*, PyObject* args) {
    double distance = 0.0;
    if (!PyArg_ParseTuple(args, "d", &distance))
        return nullptr;
    // Written as a negated comparison so that NaN is refused too: comparisons with NaN are false,
    // while a plain test for less than 0 would let it through. So -1 and NaN raise ValueError, and
    // 0 is accepted.
    if (!(distance >= 0.0)) {
        PyErr_SetString(PyExc_ValueError, "Invalid shake work distance");
        return nullptr;
    }
    Controller().SetSfxShakeWorkDist(static_cast<float>(distance));
    Py_RETURN_NONE;
}

PyObject* SetProgressHidingTime(PyObject*, PyObject* args) {
    int time = 0;
    if (!PyArg_ParseTuple(args, "i", &time))
        return nullptr;
    Controller().SetProgressHidingTime(time);
    Py_RETURN_NONE;
}

PyObject* GetProgressHidingTime(PyObject*, PyObject*) { return PyInt_FromLong(Controller().GetProgressHidingTime()); }

PyObject* EnablePixelDecal(PyObject*, PyObject* args) {
    PyObject* on = nullptr;
    if (!PyArg_ParseTuple(args, "O", &on))
        return nullptr;
    // Only the object True turns this on; 1 or another true value turns it off.
    DecalObjFactory::Instance().SetPixelDecal(on == Py_True);
    Py_RETURN_NONE;
}

PyObject* SetLodType(PyObject*, PyObject* args) {
    int type = 0;
    if (!PyArg_ParseTuple(args, "i", &type))
        return nullptr;
    // Stored as given, without a range check, and read back unchanged by get_lod_type.
    GetWorldSwitches().lodType = type;
    Py_RETURN_NONE;
}

PyObject* GetLodType(PyObject*, PyObject*) { return PyInt_FromLong(GetWorldSwitches().lodType); }

// Called through ParsedFunction, so the byte is already parsed; any value but 0 is on.
void SetLodUsePlayerPosition(unsigned char on) { GetWorldSwitches().lodUsePlayerPosition = on != 0; }

PyObject* SetPlayerPosition(PyObject*, PyObject* args) {
    Vector3 value;
    if (!ParseVector(args, value))
        return nullptr;
    // The switches keep the position as three floats in x, y, z order. It is a copy, so scripts
    // must call again whenever the player moves.
    float* stored = GetWorldSwitches().lodPlayerPosition;
    stored[0] = value.x;
    stored[1] = value.y;
    stored[2] = value.z;
    Py_RETURN_NONE;
}

void SetLodDistancePercent(float first, float second, float third) {
    // The three scales are stored together and unchecked; there is no way to set just one of them
    // from here.
    float* scales = GetWorldSwitches().lodScales;
    scales[0] = first;
    scales[1] = second;
    scales[2] = third;
}

// Only levels 0 to 2 can be passed over; another raises the module's parse error.
void SkipLodLevel(int level) {
    if (level < 0 || level > 2) {
        PyErr_SetString(PyExc_TypeError, "invalid parameter!");
        // A function without a return value cannot signal failure by returning null, so it sets
        // the interpreter's error first and then throws to tell the wrapper that an error is
        // already waiting. A level of 3 ends here and the stored level stays as it was.
        throw python::bind::ErrorAlreadySet();
    }
    GetWorldSwitches().lodSkippedLevel = level;
}

// The current scene's open-world system; null without a scene.
IOpenWorldLod* CurrentOpenWorld() {
    // The cast gives null both when there is no current scene and when the current one is not a
    // Scene, so one test covers both.
    auto* scene = dynamic_cast<Scene*>(World::Instance().GetCurrentWorldScene());
    return scene != nullptr ? scene->GetOpenWorldLod() : nullptr;
}

// Without a current scene the switch is ignored.
void SetOpenWorldLodEnable(unsigned char on) {
    // The scene itself may also have no open-world system; the switch is ignored then as well.
    if (IOpenWorldLod* system = CurrentOpenWorld())
        system->SetOn(on != 0);
}

PyObject* GetOpenWorldLodEnable(PyObject*, PyObject*) {
    const IOpenWorldLod* system = CurrentOpenWorld();
    // The null test guards the call after it, so a missing system reads as False instead of
    // raising an error.
    return PyBool_FromLong(system != nullptr && system->IsOn());
}

// In the ParsedFunction entries the format must agree with the C++ parameters: "b" goes with an
// unsigned char, "i" with an int and "fff" with three floats. Change the two together.
PyMethodDef kFunctions[] = {
    {"set_is_sfx_merge_render", SetSfxMergeRender, METH_VARARGS, "Whether like effects are drawn merged."},
    {"get_is_sfx_merge_render", GetSfxMergeRender, METH_NOARGS, "Whether like effects are drawn merged."},
    {"set_sprites_percent", SetSpritesPercent, METH_VARARGS, "The share of particles shown, 0 to 1."},
    {"get_sprites_percent", GetSpritesPercent, METH_NOARGS, "The share of particles shown."},
    {"set_sfx_render_level", SetSfxRenderLevel, METH_VARARGS, "The effects' render level, 0 to 4."},
    {"get_sfx_render_level", GetSfxRenderLevel, METH_NOARGS, "The effects' render level."},
    {"set_sfx_shake_recv_pos", SetShakeReceiver, METH_VARARGS, "Where camera shakes are felt."},
    {"get_sfx_shake_recv_pos", GetShakeReceiver, METH_NOARGS, "Where camera shakes are felt."},
    {"set_sfx_shake_work_dist", SetShakeWorkDistance, METH_VARARGS, "How far camera shakes reach."},
    {"set_progress_hiding_time", SetProgressHidingTime, METH_VARARGS, "The fade time in milliseconds, at least 0."},
    {"get_progress_hiding_time", GetProgressHidingTime, METH_NOARGS, "The fade time in milliseconds."},
    {"enable_pixel_decal", EnablePixelDecal, METH_VARARGS, "enable_pixel_decal(on): new decals project per pixel."},
    {"set_lod_type", SetLodType, METH_VARARGS, "set_lod_type(t): 0 fades between levels, 2 keeps level 0."},
    {"get_lod_type", GetLodType, METH_NOARGS, "The models' level-of-detail type."},
    ParsedFunction<"set_lod_use_player_pos", "b", &SetLodUsePlayerPosition>(
        "set_lod_use_player_pos(on): level of detail measures from the player's position, not the camera's."),
    {"set_player_pos", SetPlayerPosition, METH_VARARGS,
     "set_player_pos(pos): the player's position level of detail uses."},
    ParsedFunction<"set_lod_distance_percent", "fff", &SetLodDistancePercent>(
        "set_lod_distance_percent(a, b, c): the scales of the first three level-of-detail thresholds."),
    ParsedFunction<"skip_lod_level", "i", &SkipLodLevel>("skip_lod_level(level): level 0 to 2 is passed over."),
    ParsedFunction<"set_open_world_lod_enable", "b", &SetOpenWorldLodEnable>(
        "set_open_world_lod_enable(on): the current scene's open-world level of detail draws, or not."),
    {"get_open_world_lod_enable", GetOpenWorldLodEnable, METH_NOARGS,
     "Whether the current scene's open-world level of detail is on; False without a scene."},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

const PyMethodDef* WorldSettingFunctions() { return kFunctions; }

}  // namespace zubo::world
