// The effects' rows: frame animations, targeted and tween actions, cameras, progress actions, the
// spline initialisers, grids, the grid and tile effects with the engine's page turn, and the scene
// transitions.
#include <Python.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/mirel2d/mirel/actions/action_camera.h"
#include "engine/mirel2d/mirel/actions/action_catmull_rom.h"
#include "engine/mirel2d/mirel/actions/action_grid.h"
#include "engine/mirel2d/mirel/actions/action_grid3d.h"
#include "engine/mirel2d/mirel/actions/action_page_turn.h"
#include "engine/mirel2d/mirel/actions/action_progress.h"
#include "engine/mirel2d/mirel/actions/action_reverse_targeted.h"
#include "engine/mirel2d/mirel/actions/action_tiled_grid.h"
#include "engine/mirel2d/mirel/actions/action_tween.h"
#include "engine/mirel2d/mirel/actions/animate.h"
#include "engine/mirel2d/mirel/actions/transition_fade.h"
#include "engine/mirel2d/mirel/actions/transition_flip.h"
#include "engine/mirel2d/mirel/actions/transition_grid.h"
#include "engine/mirel2d/mirel/actions/transition_move.h"
#include "engine/mirel2d/mirel/actions/transition_progress.h"
#include "engine/mirel2d/mirel/actions/transition_scene.h"
#include "engine/mirel2d/mirel/nodes/grid_base.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"
#include "engine/pymirel/pymirel_callback.h"

namespace zubo::pymirel {
namespace {

using python::bind::DeclaredOverload;

// The percent is read by the interpreter's own float format: a non-number is its TypeError.
PyObject* PageTurnPercent(PyObject* self, PyObject* args) {
    // The native pointer is fetched before the arguments are looked at, so a call on an object
    // without one reports the null self even when its argument is bad as well. The method name is
    // spelled out by hand here, because this function is not built from pymirel_method, which
    // takes the name as a template argument. If the method is renamed, this string has to change
    // with it.
    auto* action = NativeOf<mirel2d::PageTurn3DT62>(self);
    if (action == nullptr) {
        return python::bind::pymirel_self_null("pymirel_mirel2d_PageTurn3DT62_setPercent");
    }
    // The variable must be a C float: the "f" format writes through a pointer to float, so a
    // double here would be filled with the wrong number of bytes.
    float percent = 0.0f;
    // The format takes exactly one argument. The call setPercent(1) gives 1.0f, since integers
    // convert, while setPercent() and setPercent("50") both fail. On failure the interpreter has
    // already set the exception, so returning nullptr is enough, and setting another error here
    // would replace its message.
    if (!PyArg_ParseTuple(args, "f", &percent)) {
        return nullptr;
    }
    // The value goes to the engine as it was parsed. Nothing here limits it, so 150 arrives as
    // 150.0f, and any range rule has to come from the engine's own setPercent.
    action->setPercent(percent);
    Py_RETURN_NONE;
}

// The grid's drawing steps with the engine's render-target and projection handling on, and its
// one-size forms over a grab texture of the window's size.
void GridBeforeDraw(mirel2d::GridBase& grid) { grid.beforeDraw(true); }
// The instance comes first as a reference and the script's argument follows, which lets a free
// function stand in a row where a member function would. The fixed true is the engine's second
// argument, so a Python caller passes the target and has no way to turn the flag off.
// GridBeforeDraw fixes the same flag, which keeps the two halves of a draw in step.
void GridAfterDraw(mirel2d::GridBase& grid, mirel2d::Node* target) { grid.afterDraw(target, true); }
// The engine function called here takes two sizes, while the script's short form gives one. A
// function pointer carries no default arguments, so the short form needs a real function with one
// size parameter. A grid size of 15 by 10 becomes the engine call initWithSize((15, 10), ZERO),
// and its bool result is passed back unchanged.
bool GridInitWithSize(mirel2d::GridBase& grid, const mirel2d::Size& gridSize) {
    return grid.initWithSize(gridSize, mirel2d::Size::ZERO);
}
// This is the factory twin of GridInitWithSize and must go on passing the same Size::ZERO, so that
// creating a grid and initialising an existing one from a single size mean the same thing. It has
// no instance parameter because its row is a static one.
mirel2d::GridBase* GridCreate(const mirel2d::Size& gridSize) {
    return mirel2d::GridBase::create(gridSize, mirel2d::Size::ZERO);
}

// A free function in the place of a member: the action is the instance and the std::function is
// the one argument the script supplies. The callable is taken by value, so this function owns its
// copy and can give it away.
void SetLastFrameCall(mirel2d::PageTurn3DT62& action, std::function<void()> function) {
    // The move hands the callable's state to the engine without a second copy. The parameter must
    // not be used after this line, because a moved-from std::function is left in an unspecified
    // state.
    action.setLastFrameCallFunc(std::move(function));
}

// These texts are plain data that the compiler does not compare with the engine's headers, so a
// changed signature has to be carried over by hand. Two forms are declared, const and non-const,
// and the row below gives its dispatcher two slots to go with them.
constexpr DeclaredOverload kAnimate_getAnimation[] = {{"Animation* getAnimation() const { return animation; }", ""},
                                                      {"Animation* getAnimation() { return animation; }", ""}};
// One array is kept for each method, and the row names it in its last field. The arrays sit at
// namespace scope and so exist for the whole run, which means a row may refer to its array without
// owning a copy.
constexpr DeclaredOverload kAnimate_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
constexpr DeclaredOverload kAnimate_setAnimation[] = {{"void setAnimation(Animation* value);", ""}};
constexpr DeclaredOverload kAnimate_create[] = {{"static Animate* create(Animation* animation);", ""}};
// A row gives the Python name, the C function, a flag and the declared texts. The flag is true for
// create, which is called without an instance, and false for the methods that work on one. Both
// getAnimation slots name the same member function, so either slot gives the same result. That
// member can be named without a cast as long as the engine has a single function of that name.
const Row kAnimateRows[] = {
    Row{"getAnimation",
        &pymirel_dispatcher<"pymirel_mirel2d_Animate_getAnimation",
                            &pymirel_overload<"pymirel_mirel2d_Animate_getAnimation", &mirel2d::Animate::getAnimation>,
                            &pymirel_overload<"pymirel_mirel2d_Animate_getAnimation", &mirel2d::Animate::getAnimation>>,
        false, kAnimate_getAnimation},
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_Animate_GetMemSize", &mirel2d::Animate::GetMemSize>, false,
        kAnimate_GetMemSize},
    Row{"setAnimation", &pymirel_method<"pymirel_mirel2d_Animate_setAnimation", &mirel2d::Animate::setAnimation>, false,
        kAnimate_setAnimation},
    Row{"create", &pymirel_method<"pymirel_mirel2d_Animate_create_static", &mirel2d::Animate::create>, true,
        kAnimate_create},
};

// The same const and non-const pair as for getAnimation: two declared forms, served by one engine
// function that fills both slots of the dispatcher.
constexpr DeclaredOverload kTargetedAction_getForcedTarget[] = {
    {"Node* getForcedTarget() const { return forcedTarget; }", ""},
    {"Node* getForcedTarget() { return forcedTarget; }", ""}};
constexpr DeclaredOverload kTargetedAction_setForcedTarget[] = {{"void setForcedTarget(Node* node);", ""}};
// The target comes before the action, and there is no duration argument: the signature has no
// place for one, so a script sets timing on the action it passes in.
constexpr DeclaredOverload kTargetedAction_create[] = {
    {"static TargetedAction* create(Node* target, FiniteTimeAction* action);", ""}};
// The method name is a template argument of the wrapper, and in the dispatched row it is written
// three times: once for the dispatcher and once for each slot. The copies must be kept alike when
// the row is edited. The _static suffix on the create name goes with the true flag.
const Row kTargetedActionRows[] = {
    Row{"getForcedTarget",
        &pymirel_dispatcher<"pymirel_mirel2d_TargetedAction_getForcedTarget",
                            &pymirel_overload<"pymirel_mirel2d_TargetedAction_getForcedTarget",
                                              &mirel2d::TargetedAction::getForcedTarget>,
                            &pymirel_overload<"pymirel_mirel2d_TargetedAction_getForcedTarget",
                                              &mirel2d::TargetedAction::getForcedTarget>>,
        false, kTargetedAction_getForcedTarget},
    Row{"setForcedTarget",
        &pymirel_method<"pymirel_mirel2d_TargetedAction_setForcedTarget", &mirel2d::TargetedAction::setForcedTarget>,
        false, kTargetedAction_setForcedTarget},
    Row{"create", &pymirel_method<"pymirel_mirel2d_TargetedAction_create_static", &mirel2d::TargetedAction::create>,
        true, kTargetedAction_create},
};

// The key is a string and the two values after it are plain floats, so create(2.0, "width", 100,
// 200) asks for a tween of "width" from 100 to 200 over a duration of 2. Swapping the two values
// raises no type error and simply reverses the tween.
constexpr DeclaredOverload kActionTween_create[] = {
    {"static ActionTween* create(float duration, const std::string& key, float from, float to);", ""}};
const Row kActionTweenRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ActionTween_create_static", &mirel2d::ActionTween::create>, true,
        kActionTween_create},
};

// The two forms differ in argument count, three floats or one Vec3, so setEye(0, 0, 5) fits the
// first and setEye(v) fits the second. The texts are listed in the order of the dispatcher's slots
// below.
constexpr DeclaredOverload kActionCamera_setEye[] = {{"void setEye(float x, float y, float z);", ""},
                                                     {"void setEye(const Vec3& eye);", ""}};
// The getters of this class are declared to return a const reference to the camera's own vector.
// C++ callers may read through it but cannot change the camera that way; a change goes through the
// matching setter.
constexpr DeclaredOverload kActionCamera_getEye[] = {{"const Vec3& getEye() const { return eye; }", ""}};
constexpr DeclaredOverload kActionCamera_setUp[] = {{"void setUp(const Vec3& up);", ""}};
constexpr DeclaredOverload kActionCamera_getCenter[] = {{"const Vec3& getCenter() const { return center; }", ""}};
constexpr DeclaredOverload kActionCamera_setCenter[] = {{"void setCenter(const Vec3& center);", ""}};
constexpr DeclaredOverload kActionCamera_getUp[] = {{"const Vec3& getUp() const { return up; }", ""}};
// setEye is overloaded, so its bare address is ambiguous as a template argument, and each
// static_cast picks one form by its full type. The cast must match the engine's signature exactly:
// should a parameter type change there, this row stops compiling instead of binding something
// else. The other methods are named without a cast, which holds until one of them gains an
// overload.
const Row kActionCameraRows[] = {
    Row{"setEye",
        &pymirel_dispatcher<"pymirel_mirel2d_ActionCamera_setEye",
                            &pymirel_overload<"pymirel_mirel2d_ActionCamera_setEye",
                                              static_cast<void (mirel2d::ActionCamera::*)(float, float, float)>(
                                                  &mirel2d::ActionCamera::setEye)>,
                            &pymirel_overload<"pymirel_mirel2d_ActionCamera_setEye",
                                              static_cast<void (mirel2d::ActionCamera::*)(const mirel2d::Vec3&)>(
                                                  &mirel2d::ActionCamera::setEye)>>,
        false, kActionCamera_setEye},
    Row{"getEye", &pymirel_method<"pymirel_mirel2d_ActionCamera_getEye", &mirel2d::ActionCamera::getEye>, false,
        kActionCamera_getEye},
    Row{"setUp", &pymirel_method<"pymirel_mirel2d_ActionCamera_setUp", &mirel2d::ActionCamera::setUp>, false,
        kActionCamera_setUp},
    Row{"getCenter", &pymirel_method<"pymirel_mirel2d_ActionCamera_getCenter", &mirel2d::ActionCamera::getCenter>,
        false, kActionCamera_getCenter},
    Row{"setCenter", &pymirel_method<"pymirel_mirel2d_ActionCamera_setCenter", &mirel2d::ActionCamera::setCenter>,
        false, kActionCamera_setCenter},
    Row{"getUp", &pymirel_method<"pymirel_mirel2d_ActionCamera_getUp", &mirel2d::ActionCamera::getUp>, false,
        kActionCamera_getUp},
};

// After the time come three pairs, each a starting value followed by its change: radius, angleZ
// and angleX. As all seven are floats, arguments in the wrong order pass the type check, so the
// order has to be kept by eye. With radius 10 and deltaRadius 5, the second number is the change
// and not the end value.
constexpr DeclaredOverload kOrbitCamera_create[] = {
    {"static OrbitCamera* create(float t, float radius, float deltaRadius, float angleZ, float deltaAngleZ, float "
     "angleX, float deltaAngleX);",
     ""}};
const Row kOrbitCameraRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_OrbitCamera_create_static", &mirel2d::OrbitCamera::create>, true,
        kOrbitCamera_create},
};

// There is one percentage here, the goal. ProgressFromTo below takes both ends, so for a script
// the choice between the two classes is whether it states the starting value itself.
constexpr DeclaredOverload kProgressTo_create[] = {{"static ProgressTo* create(float duration, float percent);", ""}};
const Row kProgressToRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ProgressTo_create_static", &mirel2d::ProgressTo::create>, true,
        kProgressTo_create},
};

// The start stands before the end: create(1.0, 0, 100) runs upwards and create(1.0, 100, 0) runs
// downwards, both with valid types.
constexpr DeclaredOverload kProgressFromTo_create[] = {
    {"static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);", ""}};
const Row kProgressFromToRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ProgressFromTo_create_static", &mirel2d::ProgressFromTo::create>,
        true, kProgressFromTo_create},
};

// The argument list is the same as that of ProgressFromTo, but the result is a different class.
// The two factories keep separate rows and separate wrapper names, so a script has to choose the
// class that goes with what it animates.
constexpr DeclaredOverload kLoadingBarProgressFromTo_create[] = {
    {"static LoadingBarProgressFromTo* create(float duration, float fromPercentage, float toPercentage);", ""}};
const Row kLoadingBarProgressFromToRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_LoadingBarProgressFromTo_create_static",
                        &mirel2d::LoadingBarProgressFromTo::create>,
        true, kLoadingBarProgressFromTo_create},
};

// The factory takes no arguments, neither a duration nor a grid size, unlike the grid effects
// further down.
constexpr DeclaredOverload kStopGrid_create[] = {{"static StopGrid* create();", ""}};
const Row kStopGridRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_StopGrid_create_static", &mirel2d::StopGrid::create>, true,
        kStopGrid_create},
};

// The count is a signed 32-bit integer, the same type that GridBase uses for its getReuseGrid and
// setReuseGrid below.
constexpr DeclaredOverload kReuseGrid_create[] = {{"static ReuseGrid* create(int32_t times);", ""}};
const Row kReuseGridRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ReuseGrid_create_static", &mirel2d::ReuseGrid::create>, true,
        kReuseGrid_create},
};

// getGrid is virtual and is bound through a member pointer. Calling a virtual function that way
// still picks the override of the object's real class, so this row also gives the right grid for
// an action of a more derived type.
constexpr DeclaredOverload kGridAction_getGrid[] = {{"virtual GridBase* getGrid();", ""}};
const Row kGridActionRows[] = {
    Row{"getGrid", &pymirel_method<"pymirel_mirel2d_GridAction_getGrid", &mirel2d::GridAction::getGrid>, false,
        kGridAction_getGrid},
};

// The method has the same name and signature as in GridAction but is bound through Grid3DAction's
// own member and under its own wrapper name. The name is part of the template arguments, so the
// result is a separate function whose name carries this class.
constexpr DeclaredOverload kGrid3DAction_getGrid[] = {{"virtual GridBase* getGrid();", ""}};
const Row kGrid3DActionRows[] = {
    Row{"getGrid", &pymirel_method<"pymirel_mirel2d_Grid3DAction_getGrid", &mirel2d::Grid3DAction::getGrid>, false,
        kGrid3DAction_getGrid},
};

// This is the third getGrid binding, again named after its own class. No create row goes with
// these three types, so this table offers scripts no way to build one directly.
constexpr DeclaredOverload kTiledGrid3DAction_getGrid[] = {{"virtual GridBase* getGrid();", ""}};
const Row kTiledGrid3DActionRows[] = {
    Row{"getGrid", &pymirel_method<"pymirel_mirel2d_TiledGrid3DAction_getGrid", &mirel2d::TiledGrid3DAction::getGrid>,
        false, kTiledGrid3DAction_getGrid},
};

// The amplitude and the amplitude rate are two separate values, each with its own getter and
// setter. In the declared bodies a setter stores its argument and nothing more, so setting one
// leaves the other as it was and no range is enforced.
constexpr DeclaredOverload kJumpTiles3D_getAmplitudeRate[] = {
    {"float getAmplitudeRate() const { return amplitudeRate; }", ""}};
constexpr DeclaredOverload kJumpTiles3D_setAmplitude[] = {
    {"void setAmplitude(float value) { amplitude = value; }", ""}};
constexpr DeclaredOverload kJumpTiles3D_setAmplitudeRate[] = {
    {"void setAmplitudeRate(float value) { amplitudeRate = value; }", ""}};
constexpr DeclaredOverload kJumpTiles3D_getAmplitude[] = {{"float getAmplitude() const { return amplitude; }", ""}};
// The jump count is unsigned and stands between the grid size and the float amplitude. create(3.0,
// size, 2, 30.0) asks for two jumps with an amplitude of 30. The amplitude rate is not a factory
// argument and is reached through its setter.
constexpr DeclaredOverload kJumpTiles3D_create[] = {
    {"static JumpTiles3D* create(float duration, const Size& gridSize, uint32_t numberOfJumps, float amplitude);", ""}};
// Four instance rows and one static factory. Liquid, Waves3D and Waves repeat this shape, each
// bound to its own class, so a change meant for the whole family has to be made in each table.
const Row kJumpTiles3DRows[] = {
    Row{"getAmplitudeRate",
        &pymirel_method<"pymirel_mirel2d_JumpTiles3D_getAmplitudeRate", &mirel2d::JumpTiles3D::getAmplitudeRate>, false,
        kJumpTiles3D_getAmplitudeRate},
    Row{"setAmplitude",
        &pymirel_method<"pymirel_mirel2d_JumpTiles3D_setAmplitude", &mirel2d::JumpTiles3D::setAmplitude>, false,
        kJumpTiles3D_setAmplitude},
    Row{"setAmplitudeRate",
        &pymirel_method<"pymirel_mirel2d_JumpTiles3D_setAmplitudeRate", &mirel2d::JumpTiles3D::setAmplitudeRate>, false,
        kJumpTiles3D_setAmplitudeRate},
    Row{"getAmplitude",
        &pymirel_method<"pymirel_mirel2d_JumpTiles3D_getAmplitude", &mirel2d::JumpTiles3D::getAmplitude>, false,
        kJumpTiles3D_getAmplitude},
    Row{"create", &pymirel_method<"pymirel_mirel2d_JumpTiles3D_create_static", &mirel2d::JumpTiles3D::create>, true,
        kJumpTiles3D_create},
};

// From here the amplitude accessors have the same texts as for JumpTiles3D. They are repeated per
// class because the array names carry the class name, so a row can be checked against its texts at
// a glance.
constexpr DeclaredOverload kLiquid_getAmplitudeRate[] = {
    {"float getAmplitudeRate() const { return amplitudeRate; }", ""}};
constexpr DeclaredOverload kLiquid_setAmplitude[] = {{"void setAmplitude(float value) { amplitude = value; }", ""}};
constexpr DeclaredOverload kLiquid_setAmplitudeRate[] = {
    {"void setAmplitudeRate(float value) { amplitudeRate = value; }", ""}};
constexpr DeclaredOverload kLiquid_getAmplitude[] = {{"float getAmplitude() const { return amplitude; }", ""}};
// The wave count comes before the amplitude. Both are numbers, so a script that swaps 4 waves and
// an amplitude of 20 asks for 20 waves with an amplitude of 4.
constexpr DeclaredOverload kLiquid_create[] = {
    {"static Liquid* create(float duration, const Size& gridSize, uint32_t waves, float amplitude);", ""}};
// The class name appears in three places in a row: in the wrapper name, in the member pointer and
// in the texts array. When a table is copied for a new effect, a forgotten member pointer would
// still compile and would bind the method of the other class, so all three need checking.
const Row kLiquidRows[] = {
    Row{"getAmplitudeRate",
        &pymirel_method<"pymirel_mirel2d_Liquid_getAmplitudeRate", &mirel2d::Liquid::getAmplitudeRate>, false,
        kLiquid_getAmplitudeRate},
    Row{"setAmplitude", &pymirel_method<"pymirel_mirel2d_Liquid_setAmplitude", &mirel2d::Liquid::setAmplitude>, false,
        kLiquid_setAmplitude},
    Row{"setAmplitudeRate",
        &pymirel_method<"pymirel_mirel2d_Liquid_setAmplitudeRate", &mirel2d::Liquid::setAmplitudeRate>, false,
        kLiquid_setAmplitudeRate},
    Row{"getAmplitude", &pymirel_method<"pymirel_mirel2d_Liquid_getAmplitude", &mirel2d::Liquid::getAmplitude>, false,
        kLiquid_getAmplitude},
    Row{"create", &pymirel_method<"pymirel_mirel2d_Liquid_create_static", &mirel2d::Liquid::create>, true,
        kLiquid_create},
};

constexpr DeclaredOverload kWaves3D_getAmplitudeRate[] = {
    {"float getAmplitudeRate() const { return amplitudeRate; }", ""}};
constexpr DeclaredOverload kWaves3D_setAmplitude[] = {{"void setAmplitude(float value) { amplitude = value; }", ""}};
constexpr DeclaredOverload kWaves3D_setAmplitudeRate[] = {
    {"void setAmplitudeRate(float value) { amplitudeRate = value; }", ""}};
constexpr DeclaredOverload kWaves3D_getAmplitude[] = {{"float getAmplitude() const { return amplitude; }", ""}};
// The parameters are the same as for Liquid, in the same order, and just the class returned
// differs.
constexpr DeclaredOverload kWaves3D_create[] = {
    {"static Waves3D* create(float duration, const Size& gridSize, uint32_t waves, float amplitude);", ""}};
const Row kWaves3DRows[] = {
    Row{"getAmplitudeRate",
        &pymirel_method<"pymirel_mirel2d_Waves3D_getAmplitudeRate", &mirel2d::Waves3D::getAmplitudeRate>, false,
        kWaves3D_getAmplitudeRate},
    Row{"setAmplitude", &pymirel_method<"pymirel_mirel2d_Waves3D_setAmplitude", &mirel2d::Waves3D::setAmplitude>, false,
        kWaves3D_setAmplitude},
    Row{"setAmplitudeRate",
        &pymirel_method<"pymirel_mirel2d_Waves3D_setAmplitudeRate", &mirel2d::Waves3D::setAmplitudeRate>, false,
        kWaves3D_setAmplitudeRate},
    Row{"getAmplitude", &pymirel_method<"pymirel_mirel2d_Waves3D_getAmplitude", &mirel2d::Waves3D::getAmplitude>, false,
        kWaves3D_getAmplitude},
    Row{"create", &pymirel_method<"pymirel_mirel2d_Waves3D_create_static", &mirel2d::Waves3D::create>, true,
        kWaves3D_create},
};

constexpr DeclaredOverload kWaves_getAmplitudeRate[] = {
    {"float getAmplitudeRate() const { return amplitudeRate; }", ""}};
constexpr DeclaredOverload kWaves_setAmplitude[] = {{"void setAmplitude(float value) { amplitude = value; }", ""}};
constexpr DeclaredOverload kWaves_setAmplitudeRate[] = {
    {"void setAmplitudeRate(float value) { amplitudeRate = value; }", ""}};
constexpr DeclaredOverload kWaves_getAmplitude[] = {{"float getAmplitude() const { return amplitude; }", ""}};
// Two flags end this list, horizontal first and vertical second, which the factories of Liquid and
// Waves3D do not have. create(3.0, size, 4, 20.0, True, False) asks for the horizontal part alone.
// The flags have no default here, so both must be given.
constexpr DeclaredOverload kWaves_create[] = {
    {"static Waves* create(float duration, const Size& gridSize, uint32_t waves, float amplitude, bool horizontal, "
     "bool vertical);",
     ""}};
const Row kWavesRows[] = {
    Row{"getAmplitudeRate",
        &pymirel_method<"pymirel_mirel2d_Waves_getAmplitudeRate", &mirel2d::Waves::getAmplitudeRate>, false,
        kWaves_getAmplitudeRate},
    Row{"setAmplitude", &pymirel_method<"pymirel_mirel2d_Waves_setAmplitude", &mirel2d::Waves::setAmplitude>, false,
        kWaves_setAmplitude},
    Row{"setAmplitudeRate",
        &pymirel_method<"pymirel_mirel2d_Waves_setAmplitudeRate", &mirel2d::Waves::setAmplitudeRate>, false,
        kWaves_setAmplitudeRate},
    Row{"getAmplitude", &pymirel_method<"pymirel_mirel2d_Waves_getAmplitude", &mirel2d::Waves::getAmplitude>, false,
        kWaves_getAmplitude},
    Row{"create", &pymirel_method<"pymirel_mirel2d_Waves_create_static", &mirel2d::Waves::create>, true, kWaves_create},
};

constexpr DeclaredOverload kTwirl_getAmplitudeRate[] = {
    {"float getAmplitudeRate() const { return amplitudeRate; }", ""}};
constexpr DeclaredOverload kTwirl_setAmplitude[] = {{"void setAmplitude(float value) { amplitude = value; }", ""}};
constexpr DeclaredOverload kTwirl_setAmplitudeRate[] = {
    {"void setAmplitudeRate(float value) { amplitudeRate = value; }", ""}};
constexpr DeclaredOverload kTwirl_getAmplitude[] = {{"float getAmplitude() const { return amplitude; }", ""}};
// The position can be changed after creation as well as given to create. The setter takes the
// vector by const reference, so the engine reads the caller's vector and does not write to it.
constexpr DeclaredOverload kTwirl_setPosition[] = {{"void setPosition(const Vec2& position);", ""}};
constexpr DeclaredOverload kTwirl_getPosition[] = {{"const Vec2& getPosition() const { return position; }", ""}};
// The position stands between the grid size and the number of twirls, which makes this list one
// longer than that of Liquid or Waves3D. A call copied from one of those has its third argument, a
// number, in the place of a vector.
constexpr DeclaredOverload kTwirl_create[] = {
    {"static Twirl* create(float duration, const Size& gridSize, const Vec2& position, uint32_t twirls, float "
     "amplitude);",
     ""}};
// The amplitude rows follow the pattern of the wave effects, and the two position rows are what
// this class adds.
const Row kTwirlRows[] = {
    Row{"getAmplitudeRate",
        &pymirel_method<"pymirel_mirel2d_Twirl_getAmplitudeRate", &mirel2d::Twirl::getAmplitudeRate>, false,
        kTwirl_getAmplitudeRate},
    Row{"setAmplitude", &pymirel_method<"pymirel_mirel2d_Twirl_setAmplitude", &mirel2d::Twirl::setAmplitude>, false,
        kTwirl_setAmplitude},
    Row{"setAmplitudeRate",
        &pymirel_method<"pymirel_mirel2d_Twirl_setAmplitudeRate", &mirel2d::Twirl::setAmplitudeRate>, false,
        kTwirl_setAmplitudeRate},
    Row{"getAmplitude", &pymirel_method<"pymirel_mirel2d_Twirl_getAmplitude", &mirel2d::Twirl::getAmplitude>, false,
        kTwirl_getAmplitude},
    Row{"setPosition", &pymirel_method<"pymirel_mirel2d_Twirl_setPosition", &mirel2d::Twirl::setPosition>, false,
        kTwirl_setPosition},
    Row{"getPosition", &pymirel_method<"pymirel_mirel2d_Twirl_getPosition", &mirel2d::Twirl::getPosition>, false,
        kTwirl_getPosition},
    Row{"create", &pymirel_method<"pymirel_mirel2d_Twirl_create_static", &mirel2d::Twirl::create>, true, kTwirl_create},
};

// The range is a signed integer, and the last flag says whether the z axis is shaken too. Neither
// can be changed later through this table, which holds the factory alone.
constexpr DeclaredOverload kShaky3D_create[] = {
    {"static Shaky3D* create(float duration, const Size& gridSize, int32_t range, bool shakeZ);", ""}};
const Row kShaky3DRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_Shaky3D_create_static", &mirel2d::Shaky3D::create>, true,
        kShaky3D_create},
};

// The flip actions take a duration and no grid size, so the size they work with is not the
// script's choice. FlipY3D below has the same form.
constexpr DeclaredOverload kFlipX3D_create[] = {{"static FlipX3D* create(float duration);", ""}};
const Row kFlipX3DRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_FlipX3D_create_static", &mirel2d::FlipX3D::create>, true,
        kFlipX3D_create},
};

constexpr DeclaredOverload kFlipY3D_create[] = {{"static FlipY3D* create(float duration);", ""}};
const Row kFlipY3DRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_FlipY3D_create_static", &mirel2d::FlipY3D::create>, true,
        kFlipY3D_create},
};

// The duration comes first and the grid size second. The engine's other page turn, PageTurn3DT62,
// puts a page rectangle in front of these two, so calls for the two classes are not
// interchangeable.
constexpr DeclaredOverload kPageTurn3D_create[] = {
    {"static PageTurn3D* create(float duration, const Size& gridSize);", ""}};
const Row kPageTurn3DRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_PageTurn3D_create_static", &mirel2d::PageTurn3D::create>, true,
        kPageTurn3D_create},
};

// The tile position is passed as a Size and the result is a Size too, returned by value. It is
// therefore independent of the action and stays valid after the action has gone.
constexpr DeclaredOverload kShuffleTiles_getDelta[] = {{"Size getDelta(const Size& position) const;", ""}};
// The seed is a required argument: there is one form of create here, whereas TurnOffTiles below
// also has one without a seed.
constexpr DeclaredOverload kShuffleTiles_create[] = {
    {"static ShuffleTiles* create(float duration, const Size& gridSize, uint32_t seed);", ""}};
const Row kShuffleTilesRows[] = {
    Row{"getDelta", &pymirel_method<"pymirel_mirel2d_ShuffleTiles_getDelta", &mirel2d::ShuffleTiles::getDelta>, false,
        kShuffleTiles_getDelta},
    Row{"create", &pymirel_method<"pymirel_mirel2d_ShuffleTiles_create_static", &mirel2d::ShuffleTiles::create>, true,
        kShuffleTiles_create},
};

// The tile position is a Vec2 in the methods that turn a tile on or off or transform it, but a
// Size in testFunc. A script that walks over the tiles therefore needs both types for the same
// pair of numbers.
constexpr DeclaredOverload kFadeOutTRTiles_turnOnTile[] = {{"void turnOnTile(const Vec2& position);", ""}};
constexpr DeclaredOverload kFadeOutTRTiles_turnOffTile[] = {{"void turnOffTile(const Vec2& position);", ""}};
constexpr DeclaredOverload kFadeOutTRTiles_transformTile[] = {
    {"virtual void transformTile(const Vec2& position, float distance);", ""}};
// As a virtual function reached through a member pointer, testFunc runs the override of the
// object's real class. The same holds for transformTile, so a call from a script gives what the
// engine itself would get from a virtual call on that object.
constexpr DeclaredOverload kFadeOutTRTiles_testFunc[] = {
    {"virtual float testFunc(const Size& position, float time);", ""}};
constexpr DeclaredOverload kFadeOutTRTiles_create[] = {
    {"static FadeOutTRTiles* create(float duration, const Size& gridSize);", ""}};
// These rows open up single steps of the effect, so a script can change one tile directly. The
// factory takes no seed, unlike that of ShuffleTiles.
const Row kFadeOutTRTilesRows[] = {
    Row{"turnOnTile",
        &pymirel_method<"pymirel_mirel2d_FadeOutTRTiles_turnOnTile", &mirel2d::FadeOutTRTiles::turnOnTile>, false,
        kFadeOutTRTiles_turnOnTile},
    Row{"turnOffTile",
        &pymirel_method<"pymirel_mirel2d_FadeOutTRTiles_turnOffTile", &mirel2d::FadeOutTRTiles::turnOffTile>, false,
        kFadeOutTRTiles_turnOffTile},
    Row{"transformTile",
        &pymirel_method<"pymirel_mirel2d_FadeOutTRTiles_transformTile", &mirel2d::FadeOutTRTiles::transformTile>, false,
        kFadeOutTRTiles_transformTile},
    Row{"testFunc", &pymirel_method<"pymirel_mirel2d_FadeOutTRTiles_testFunc", &mirel2d::FadeOutTRTiles::testFunc>,
        false, kFadeOutTRTiles_testFunc},
    Row{"create", &pymirel_method<"pymirel_mirel2d_FadeOutTRTiles_create_static", &mirel2d::FadeOutTRTiles::create>,
        true, kFadeOutTRTiles_create},
};

// The text is marked override: the function replaces a virtual one from a base class. Binding it
// again through this class keeps the class name in the wrapper's name.
constexpr DeclaredOverload kFadeOutUpTiles_transformTile[] = {
    {"void transformTile(const Vec2& position, float distance) override;", ""}};
constexpr DeclaredOverload kFadeOutUpTiles_create[] = {
    {"static FadeOutUpTiles* create(float duration, const Size& gridSize);", ""}};
const Row kFadeOutUpTilesRows[] = {
    Row{"transformTile",
        &pymirel_method<"pymirel_mirel2d_FadeOutUpTiles_transformTile", &mirel2d::FadeOutUpTiles::transformTile>, false,
        kFadeOutUpTiles_transformTile},
    Row{"create", &pymirel_method<"pymirel_mirel2d_FadeOutUpTiles_create_static", &mirel2d::FadeOutUpTiles::create>,
        true, kFadeOutUpTiles_create},
};

// This class and FadeOutDownTiles below contribute a factory and nothing more, with the same two
// parameters as FadeOutTRTiles.
constexpr DeclaredOverload kFadeOutBLTiles_create[] = {
    {"static FadeOutBLTiles* create(float duration, const Size& gridSize);", ""}};
const Row kFadeOutBLTilesRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_FadeOutBLTiles_create_static", &mirel2d::FadeOutBLTiles::create>,
        true, kFadeOutBLTiles_create},
};

constexpr DeclaredOverload kFadeOutDownTiles_create[] = {
    {"static FadeOutDownTiles* create(float duration, const Size& gridSize);", ""}};
const Row kFadeOutDownTilesRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_FadeOutDownTiles_create_static", &mirel2d::FadeOutDownTiles::create>,
        true, kFadeOutDownTiles_create},
};

constexpr DeclaredOverload kTurnOffTiles_turnOnTile[] = {{"void turnOnTile(const Vec2& position);", ""}};
constexpr DeclaredOverload kTurnOffTiles_turnOffTile[] = {{"void turnOffTile(const Vec2& position);", ""}};
// The form with a seed is listed first, in step with the dispatcher's first slot. create(2.0,
// size, 7) has three arguments and fits that one, while create(2.0, size) fits the second, so the
// argument count alone separates them.
constexpr DeclaredOverload kTurnOffTiles_create[] = {
    {"static TurnOffTiles* create(float duration, const Size& gridSize, uint32_t seed);", ""},
    {"static TurnOffTiles* create(float duration, const Size& gridSize);", ""}};
// For a static member function the cast names an ordinary function pointer type, (*), and not a
// member pointer. Keep the order of the two slots in line with the two texts above, and change
// both when a form is added or removed.
const Row kTurnOffTilesRows[] = {
    Row{"turnOnTile", &pymirel_method<"pymirel_mirel2d_TurnOffTiles_turnOnTile", &mirel2d::TurnOffTiles::turnOnTile>,
        false, kTurnOffTiles_turnOnTile},
    Row{"turnOffTile", &pymirel_method<"pymirel_mirel2d_TurnOffTiles_turnOffTile", &mirel2d::TurnOffTiles::turnOffTile>,
        false, kTurnOffTiles_turnOffTile},
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_TurnOffTiles_create_static",
            &pymirel_overload<"pymirel_mirel2d_TurnOffTiles_create_static",
                              static_cast<mirel2d::TurnOffTiles* (*)(float, const mirel2d::Size&, uint32_t)>(
                                  &mirel2d::TurnOffTiles::create)>,
            &pymirel_overload<"pymirel_mirel2d_TurnOffTiles_create_static",
                              static_cast<mirel2d::TurnOffTiles* (*)(float, const mirel2d::Size&)>(
                                  &mirel2d::TurnOffTiles::create)>>,
        true, kTurnOffTiles_create},
};

// The effect is described by a number of columns and not by a grid size, so passing a Size as in
// the other tile effects does not fit this signature. SplitRows below does the same with a number
// of rows.
constexpr DeclaredOverload kSplitCols_create[] = {{"static SplitCols* create(float duration, uint32_t cols);", ""}};
const Row kSplitColsRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_SplitCols_create_static", &mirel2d::SplitCols::create>, true,
        kSplitCols_create},
};

constexpr DeclaredOverload kSplitRows_create[] = {{"static SplitRows* create(float duration, uint32_t rows);", ""}};
const Row kSplitRowsRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_SplitRows_create_static", &mirel2d::SplitRows::create>, true,
        kSplitRows_create},
};

// The page rectangle leads the list, so the duration is the second argument and not the first as
// in the other grid effects.
constexpr DeclaredOverload kPageTurn3DT62_create[] = {
    {"static PageTurn3DT62* create(const Rect& pageRect, float duration, const Size& gridSize);", ""}};
constexpr DeclaredOverload kPageTurn3DT62_setCullFace[] = {{"void setCullFace(uint32_t value);", ""}};
constexpr DeclaredOverload kPageTurn3DT62_setReversed[] = {{"virtual void setReversed(bool value);", ""}};
constexpr DeclaredOverload kPageTurn3DT62_play[] = {{"virtual void play();", ""}};
constexpr DeclaredOverload kPageTurn3DT62_pause[] = {{"virtual void pause();", ""}};
constexpr DeclaredOverload kPageTurn3DT62_resume[] = {{"virtual void resume();", ""}};
// The text has the form of the others, but the function behind this row is written by hand. A
// change to setPercent's signature must be made both here and in PageTurnPercent, where the format
// string fixes the argument type.
constexpr DeclaredOverload kPageTurn3DT62_setPercent[] = {{"virtual void setPercent(float percent);", ""}};
// The Python name ends in Callback while the engine's function ends in CallFunc. Scripts depend on
// the first and the text shows the second, so the two must not be brought into line by changing
// the row's name.
constexpr DeclaredOverload kPageTurn3DT62_setLastFrameCallback[] = {
    {"void setLastFrameCallFunc(std::function<void()> function);", ""}};
constexpr DeclaredOverload kPageTurn3DT62_clearLastFrameCallback[] = {{"void clearLastFrameCallFunc();", ""}};
// The two control point methods differ in how they take the vector: this one by const reference,
// updateControlPoint by value, which gives the engine a copy of its own to work on.
constexpr DeclaredOverload kPageTurn3DT62_setControlPoint[] = {{"void setControlPoint(const Vec2& point);", ""}};
constexpr DeclaredOverload kPageTurn3DT62_updateControlPoint[] = {{"void updateControlPoint(Vec2 point);", ""}};
// Three kinds of function share this table: wrappers made from engine members, a wrapper made from
// the free function SetLastFrameCall, and PageTurnPercent, which already has the interpreter's
// calling form and is named directly. The last two carry the false flag like the other instance
// methods, because both work on an existing action. Wrapper names follow the engine's function
// names, so the callback rows have CallFunc in the string and Callback in the Python name.
const Row kPageTurn3DT62Rows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_PageTurn3DT62_create_static", &mirel2d::PageTurn3DT62::create>, true,
        kPageTurn3DT62_create},
    Row{"setCullFace",
        &pymirel_method<"pymirel_mirel2d_PageTurn3DT62_setCullFace", &mirel2d::PageTurn3DT62::setCullFace>, false,
        kPageTurn3DT62_setCullFace},
    Row{"setReversed",
        &pymirel_method<"pymirel_mirel2d_PageTurn3DT62_setReversed", &mirel2d::PageTurn3DT62::setReversed>, false,
        kPageTurn3DT62_setReversed},
    Row{"play", &pymirel_method<"pymirel_mirel2d_PageTurn3DT62_play", &mirel2d::PageTurn3DT62::play>, false,
        kPageTurn3DT62_play},
    Row{"pause", &pymirel_method<"pymirel_mirel2d_PageTurn3DT62_pause", &mirel2d::PageTurn3DT62::pause>, false,
        kPageTurn3DT62_pause},
    Row{"resume", &pymirel_method<"pymirel_mirel2d_PageTurn3DT62_resume", &mirel2d::PageTurn3DT62::resume>, false,
        kPageTurn3DT62_resume},
    Row{"setPercent", &PageTurnPercent, false, kPageTurn3DT62_setPercent},
    Row{"setLastFrameCallback",
        &pymirel_method<"pymirel_mirel2d_PageTurn3DT62_setLastFrameCallFunc", &SetLastFrameCall>, false,
        kPageTurn3DT62_setLastFrameCallback},
    Row{"clearLastFrameCallback",
        &pymirel_method<"pymirel_mirel2d_PageTurn3DT62_clearLastFrameCallFunc",
                        &mirel2d::PageTurn3DT62::clearLastFrameCallFunc>,
        false, kPageTurn3DT62_clearLastFrameCallback},
    Row{"setControlPoint",
        &pymirel_method<"pymirel_mirel2d_PageTurn3DT62_setControlPoint", &mirel2d::PageTurn3DT62::setControlPoint>,
        false, kPageTurn3DT62_setControlPoint},
    Row{"updateControlPoint",
        &pymirel_method<"pymirel_mirel2d_PageTurn3DT62_updateControlPoint",
                        &mirel2d::PageTurn3DT62::updateControlPoint>,
        false, kPageTurn3DT62_updateControlPoint},
};

constexpr DeclaredOverload kGridBase_setGridSize[] = {
    {"void setGridSize(const Size& value) { gridSize = value; }", ""}};
// The declared body is empty, and the same goes for beforeBlit, blit, calculateVertexPoints and
// reuse. On a plain GridBase these calls do nothing, and the work is left to classes that override
// them.
constexpr DeclaredOverload kGridBase_afterBlit[] = {{"virtual void afterBlit() {}", ""}};
// The text shows the engine's full signature with its grab flag. The row binds GridAfterDraw,
// which supplies that flag itself, so the Python call is afterDraw(target).
constexpr DeclaredOverload kGridBase_afterDraw[] = {{"void afterDraw(Node* target, bool grab);", ""}};
// As with afterDraw, the flag in the text is filled in on the C++ side, by GridBeforeDraw, and a
// script calls beforeDraw() with no arguments.
constexpr DeclaredOverload kGridBase_beforeDraw[] = {{"void beforeDraw(bool grab);", ""}};
constexpr DeclaredOverload kGridBase_calculateVertexPoints[] = {{"virtual void calculateVertexPoints() {}", ""}};
constexpr DeclaredOverload kGridBase_isTextureFlipped[] = {
    {"bool isTextureFlipped() const { return textureFlipped; }", ""}};
constexpr DeclaredOverload kGridBase_getGridSize[] = {{"const Size& getGridSize() const { return gridSize; }", ""}};
constexpr DeclaredOverload kGridBase_getStep[] = {{"const Vec2& getStep() const { return step; }", ""}};
constexpr DeclaredOverload kGridBase_set2DProjection[] = {{"void set2DProjection();", ""}};
constexpr DeclaredOverload kGridBase_setStep[] = {{"void setStep(const Vec2& value) { step = value; }", ""}};
constexpr DeclaredOverload kGridBase_setTextureFlipped[] = {{"void setTextureFlipped(bool value);", ""}};
constexpr DeclaredOverload kGridBase_blit[] = {{"virtual void blit() {}", ""}};
constexpr DeclaredOverload kGridBase_setActive[] = {{"void setActive(bool value);", ""}};
constexpr DeclaredOverload kGridBase_getReuseGrid[] = {{"int32_t getReuseGrid() const { return reuseGrid; }", ""}};
// The short form is served by the local GridInitWithSize and the long one by the engine's own
// overload. One argument or three decides which fits. In the long form the texture and the flipped
// flag go together, and no form takes a texture alone.
constexpr DeclaredOverload kGridBase_initWithSize[] = {
    {"bool initWithSize(const Size& gridSize);", ""},
    {"bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped);", ""}};
constexpr DeclaredOverload kGridBase_beforeBlit[] = {{"virtual void beforeBlit() {}", ""}};
constexpr DeclaredOverload kGridBase_setReuseGrid[] = {{"void setReuseGrid(int32_t value) { reuseGrid = value; }", ""}};
constexpr DeclaredOverload kGridBase_isActive[] = {{"bool isActive() const { return active; }", ""}};
constexpr DeclaredOverload kGridBase_reuse[] = {{"virtual void reuse() {}", ""}};
// The forms mirror those of initWithSize argument for argument, with GridCreate behind the short
// one. A form added to one of the pair should be added to the other too.
constexpr DeclaredOverload kGridBase_create[] = {
    {"static GridBase* create(const Size& gridSize);", ""},
    {"static GridBase* create(const Size& gridSize, Texture2D* texture, bool flipped);", ""}};
// Most rows bind engine members directly. The exceptions are beforeDraw, afterDraw and the short
// forms of initWithSize and create, which go through the local functions near the top. In the two
// dispatched rows just the engine overload needs a cast, as the local functions are not
// overloaded. The cast also keeps the engine's two-size form from being chosen by mistake, because
// its type does not match.
const Row kGridBaseRows[] = {
    Row{"setGridSize", &pymirel_method<"pymirel_mirel2d_GridBase_setGridSize", &mirel2d::GridBase::setGridSize>, false,
        kGridBase_setGridSize},
    Row{"afterBlit", &pymirel_method<"pymirel_mirel2d_GridBase_afterBlit", &mirel2d::GridBase::afterBlit>, false,
        kGridBase_afterBlit},
    Row{"afterDraw", &pymirel_method<"pymirel_mirel2d_GridBase_afterDraw", &GridAfterDraw>, false, kGridBase_afterDraw},
    Row{"beforeDraw", &pymirel_method<"pymirel_mirel2d_GridBase_beforeDraw", &GridBeforeDraw>, false,
        kGridBase_beforeDraw},
    Row{"calculateVertexPoints",
        &pymirel_method<"pymirel_mirel2d_GridBase_calculateVertexPoints", &mirel2d::GridBase::calculateVertexPoints>,
        false, kGridBase_calculateVertexPoints},
    Row{"isTextureFlipped",
        &pymirel_method<"pymirel_mirel2d_GridBase_isTextureFlipped", &mirel2d::GridBase::isTextureFlipped>, false,
        kGridBase_isTextureFlipped},
    Row{"getGridSize", &pymirel_method<"pymirel_mirel2d_GridBase_getGridSize", &mirel2d::GridBase::getGridSize>, false,
        kGridBase_getGridSize},
    Row{"getStep", &pymirel_method<"pymirel_mirel2d_GridBase_getStep", &mirel2d::GridBase::getStep>, false,
        kGridBase_getStep},
    Row{"set2DProjection",
        &pymirel_method<"pymirel_mirel2d_GridBase_set2DProjection", &mirel2d::GridBase::set2DProjection>, false,
        kGridBase_set2DProjection},
    Row{"setStep", &pymirel_method<"pymirel_mirel2d_GridBase_setStep", &mirel2d::GridBase::setStep>, false,
        kGridBase_setStep},
    Row{"setTextureFlipped",
        &pymirel_method<"pymirel_mirel2d_GridBase_setTextureFlipped", &mirel2d::GridBase::setTextureFlipped>, false,
        kGridBase_setTextureFlipped},
    Row{"blit", &pymirel_method<"pymirel_mirel2d_GridBase_blit", &mirel2d::GridBase::blit>, false, kGridBase_blit},
    Row{"setActive", &pymirel_method<"pymirel_mirel2d_GridBase_setActive", &mirel2d::GridBase::setActive>, false,
        kGridBase_setActive},
    Row{"getReuseGrid", &pymirel_method<"pymirel_mirel2d_GridBase_getReuseGrid", &mirel2d::GridBase::getReuseGrid>,
        false, kGridBase_getReuseGrid},
    Row{"initWithSize",
        &pymirel_dispatcher<
            "pymirel_mirel2d_GridBase_initWithSize",
            &pymirel_overload<"pymirel_mirel2d_GridBase_initWithSize", &GridInitWithSize>,
            &pymirel_overload<"pymirel_mirel2d_GridBase_initWithSize",
                              static_cast<bool (mirel2d::GridBase::*)(const mirel2d::Size&, mirel2d::Texture2D*, bool)>(
                                  &mirel2d::GridBase::initWithSize)>>,
        false, kGridBase_initWithSize},
    Row{"beforeBlit", &pymirel_method<"pymirel_mirel2d_GridBase_beforeBlit", &mirel2d::GridBase::beforeBlit>, false,
        kGridBase_beforeBlit},
    Row{"setReuseGrid", &pymirel_method<"pymirel_mirel2d_GridBase_setReuseGrid", &mirel2d::GridBase::setReuseGrid>,
        false, kGridBase_setReuseGrid},
    Row{"isActive", &pymirel_method<"pymirel_mirel2d_GridBase_isActive", &mirel2d::GridBase::isActive>, false,
        kGridBase_isActive},
    Row{"reuse", &pymirel_method<"pymirel_mirel2d_GridBase_reuse", &mirel2d::GridBase::reuse>, false, kGridBase_reuse},
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_GridBase_create_static",
            &pymirel_overload<"pymirel_mirel2d_GridBase_create_static", &GridCreate>,
            &pymirel_overload<"pymirel_mirel2d_GridBase_create_static",
                              static_cast<mirel2d::GridBase* (*)(const mirel2d::Size&, mirel2d::Texture2D*, bool)>(
                                  &mirel2d::GridBase::create)>>,
        true, kGridBase_create},
};

// The points are returned as a pointer to the array object itself, so the declaration makes no
// copy of the points for the caller.
constexpr DeclaredOverload kCardinalSplineTo_getPoints[] = {{"PointArray* getPoints() const { return points; }", ""}};
// The tension is the third argument and has to be given. This row initialises an action that
// already exists, and the bool tells the script whether the engine accepted it.
constexpr DeclaredOverload kCardinalSplineTo_initWithDuration[] = {
    {"bool initWithDuration(float duration, PointArray* points, float tension);", ""}};
// The point is taken by non-const reference, so the engine is free to write to the vector it
// receives. That also rules out binding a temporary to this parameter on the C++ side.
constexpr DeclaredOverload kCardinalSplineTo_updatePosition[] = {{"virtual void updatePosition(Vec2& newPos);", ""}};
// The rows stand in a different order from the text arrays above. That does no harm, because a row
// is tied to its texts by the array named in its last field and not by position.
const Row kCardinalSplineToRows[] = {
    Row{"updatePosition",
        &pymirel_method<"pymirel_mirel2d_CardinalSplineTo_updatePosition", &mirel2d::CardinalSplineTo::updatePosition>,
        false, kCardinalSplineTo_updatePosition},
    Row{"getPoints",
        &pymirel_method<"pymirel_mirel2d_CardinalSplineTo_getPoints", &mirel2d::CardinalSplineTo::getPoints>, false,
        kCardinalSplineTo_getPoints},
    Row{"initWithDuration",
        &pymirel_method<"pymirel_mirel2d_CardinalSplineTo_initWithDuration",
                        &mirel2d::CardinalSplineTo::initWithDuration>,
        false, kCardinalSplineTo_initWithDuration},
};

// A Catmull-Rom spline is a cardinal spline with a fixed tension, which is why this form takes the
// duration and the points but no third number. A call written for CardinalSplineTo has one
// argument too many here.
constexpr DeclaredOverload kCatmullRomTo_initWithDuration[] = {
    {"bool initWithDuration(float dt, PointArray* points);", ""}};
const Row kCatmullRomToRows[] = {
    Row{"initWithDuration",
        &pymirel_method<"pymirel_mirel2d_CatmullRomTo_initWithDuration", &mirel2d::CatmullRomTo::initWithDuration>,
        false, kCatmullRomTo_initWithDuration},
};

// The signature is the same as for CatmullRomTo, yet the row needs its own entry so that the
// member of CatmullRomBy is the one that runs.
constexpr DeclaredOverload kCatmullRomBy_initWithDuration[] = {
    {"bool initWithDuration(float dt, PointArray* points);", ""}};
const Row kCatmullRomByRows[] = {
    Row{"initWithDuration",
        &pymirel_method<"pymirel_mirel2d_CatmullRomBy_initWithDuration", &mirel2d::CatmullRomBy::initWithDuration>,
        false, kCatmullRomBy_initWithDuration},
};

// finish and hideOutShowIn take nothing and return nothing, so a script learns of no result from
// either.
constexpr DeclaredOverload kTransitionScene_finish[] = {{"void finish();", ""}};
constexpr DeclaredOverload kTransitionScene_hideOutShowIn[] = {{"void hideOutShowIn();", ""}};
constexpr DeclaredOverload kTransitionScene_create[] = {{"static TransitionScene* create(float t, Scene* scene);", ""}};
// The scene passed to create is the second argument, after the time. The transitions below keep
// these two in front, and where a class needs more, such as an orientation, a colour or a
// direction flag, it follows them.
const Row kTransitionSceneRows[] = {
    Row{"finish", &pymirel_method<"pymirel_mirel2d_TransitionScene_finish", &mirel2d::TransitionScene::finish>, false,
        kTransitionScene_finish},
    Row{"hideOutShowIn",
        &pymirel_method<"pymirel_mirel2d_TransitionScene_hideOutShowIn", &mirel2d::TransitionScene::hideOutShowIn>,
        false, kTransitionScene_hideOutShowIn},
    Row{"create", &pymirel_method<"pymirel_mirel2d_TransitionScene_create_static", &mirel2d::TransitionScene::create>,
        true, kTransitionScene_create},
};

// The orientation is required here: this class has a single form of create. The flip transitions
// below also offer a form without it.
constexpr DeclaredOverload kTransitionSceneOriented_create[] = {
    {"static TransitionSceneOriented* create(float t, Scene* scene, Orientation orientation);", ""}};
const Row kTransitionSceneOrientedRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionSceneOriented_create_static",
                        &mirel2d::TransitionSceneOriented::create>,
        true, kTransitionSceneOriented_create},
};

// Two arguments select the form without an orientation and three the form with one: create(0.5,
// scene) fits the first slot and create(0.5, scene, o) the second. The text can say Orientation
// alone because it is written as it would stand inside the class.
constexpr DeclaredOverload kTransitionFlipX_create[] = {
    {"static TransitionFlipX* create(float t, Scene* s);", ""},
    {"static TransitionFlipX* create(float t, Scene* s, Orientation o);", ""}};
// Outside the class the orientation type needs its full name, TransitionScene::Orientation, and
// the cast uses it to pick the longer overload. The five flip tables that follow have this same
// layout with their own class in the return type, so a change to the orientation type reaches
// every one of them.
const Row kTransitionFlipXRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_TransitionFlipX_create_static",
            &pymirel_overload<"pymirel_mirel2d_TransitionFlipX_create_static",
                              static_cast<mirel2d::TransitionFlipX* (*)(float, mirel2d::Scene*)>(
                                  &mirel2d::TransitionFlipX::create)>,
            &pymirel_overload<"pymirel_mirel2d_TransitionFlipX_create_static",
                              static_cast<mirel2d::TransitionFlipX* (*)(float, mirel2d::Scene*,
                                                                        mirel2d::TransitionScene::Orientation)>(
                                  &mirel2d::TransitionFlipX::create)>>,
        true, kTransitionFlipX_create},
};

constexpr DeclaredOverload kTransitionFlipY_create[] = {
    {"static TransitionFlipY* create(float t, Scene* s);", ""},
    {"static TransitionFlipY* create(float t, Scene* s, Orientation o);", ""}};
// The return type in the cast is part of the match: it must be TransitionFlipY here, since a cast
// that still named TransitionFlipX would find no such overload and would not compile. This makes
// the cast a check on tables made by copying.
const Row kTransitionFlipYRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_TransitionFlipY_create_static",
            &pymirel_overload<"pymirel_mirel2d_TransitionFlipY_create_static",
                              static_cast<mirel2d::TransitionFlipY* (*)(float, mirel2d::Scene*)>(
                                  &mirel2d::TransitionFlipY::create)>,
            &pymirel_overload<"pymirel_mirel2d_TransitionFlipY_create_static",
                              static_cast<mirel2d::TransitionFlipY* (*)(float, mirel2d::Scene*,
                                                                        mirel2d::TransitionScene::Orientation)>(
                                  &mirel2d::TransitionFlipY::create)>>,
        true, kTransitionFlipY_create},
};

// The forms are those of TransitionFlipX, and the shorter one again stands first in both the texts
// and the slots.
constexpr DeclaredOverload kTransitionFlipAngular_create[] = {
    {"static TransitionFlipAngular* create(float t, Scene* s);", ""},
    {"static TransitionFlipAngular* create(float t, Scene* s, Orientation o);", ""}};
const Row kTransitionFlipAngularRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_TransitionFlipAngular_create_static",
            &pymirel_overload<"pymirel_mirel2d_TransitionFlipAngular_create_static",
                              static_cast<mirel2d::TransitionFlipAngular* (*)(float, mirel2d::Scene*)>(
                                  &mirel2d::TransitionFlipAngular::create)>,
            &pymirel_overload<"pymirel_mirel2d_TransitionFlipAngular_create_static",
                              static_cast<mirel2d::TransitionFlipAngular* (*)(float, mirel2d::Scene*,
                                                                              mirel2d::TransitionScene::Orientation)>(
                                  &mirel2d::TransitionFlipAngular::create)>>,
        true, kTransitionFlipAngular_create},
};

constexpr DeclaredOverload kTransitionZoomFlipX_create[] = {
    {"static TransitionZoomFlipX* create(float t, Scene* s);", ""},
    {"static TransitionZoomFlipX* create(float t, Scene* s, Orientation o);", ""}};
// The zoom flips are classes of their own and not an option of the plain flips, so a script
// switches between them by calling create on another type with the same arguments.
const Row kTransitionZoomFlipXRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_TransitionZoomFlipX_create_static",
            &pymirel_overload<"pymirel_mirel2d_TransitionZoomFlipX_create_static",
                              static_cast<mirel2d::TransitionZoomFlipX* (*)(float, mirel2d::Scene*)>(
                                  &mirel2d::TransitionZoomFlipX::create)>,
            &pymirel_overload<"pymirel_mirel2d_TransitionZoomFlipX_create_static",
                              static_cast<mirel2d::TransitionZoomFlipX* (*)(float, mirel2d::Scene*,
                                                                            mirel2d::TransitionScene::Orientation)>(
                                  &mirel2d::TransitionZoomFlipX::create)>>,
        true, kTransitionZoomFlipX_create},
};

constexpr DeclaredOverload kTransitionZoomFlipY_create[] = {
    {"static TransitionZoomFlipY* create(float t, Scene* s);", ""},
    {"static TransitionZoomFlipY* create(float t, Scene* s, Orientation o);", ""}};
const Row kTransitionZoomFlipYRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_TransitionZoomFlipY_create_static",
            &pymirel_overload<"pymirel_mirel2d_TransitionZoomFlipY_create_static",
                              static_cast<mirel2d::TransitionZoomFlipY* (*)(float, mirel2d::Scene*)>(
                                  &mirel2d::TransitionZoomFlipY::create)>,
            &pymirel_overload<"pymirel_mirel2d_TransitionZoomFlipY_create_static",
                              static_cast<mirel2d::TransitionZoomFlipY* (*)(float, mirel2d::Scene*,
                                                                            mirel2d::TransitionScene::Orientation)>(
                                  &mirel2d::TransitionZoomFlipY::create)>>,
        true, kTransitionZoomFlipY_create},
};

constexpr DeclaredOverload kTransitionZoomFlipAngular_create[] = {
    {"static TransitionZoomFlipAngular* create(float t, Scene* s);", ""},
    {"static TransitionZoomFlipAngular* create(float t, Scene* s, Orientation o);", ""}};
// The second slot is wrapped differently from its neighbours because of its long names. Its
// meaning is the same: the form with the orientation.
const Row kTransitionZoomFlipAngularRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_TransitionZoomFlipAngular_create_static",
            &pymirel_overload<"pymirel_mirel2d_TransitionZoomFlipAngular_create_static",
                              static_cast<mirel2d::TransitionZoomFlipAngular* (*)(float, mirel2d::Scene*)>(
                                  &mirel2d::TransitionZoomFlipAngular::create)>,
            &pymirel_overload<
                "pymirel_mirel2d_TransitionZoomFlipAngular_create_static",
                static_cast<mirel2d::TransitionZoomFlipAngular* (*)(float, mirel2d::Scene*,
                                                                    mirel2d::TransitionScene::Orientation)>(
                    &mirel2d::TransitionZoomFlipAngular::create)>>,
        true, kTransitionZoomFlipAngular_create},
};

// The third argument is a colour and not an orientation, so create(1.0, scene, color) fits the
// long form, while an orientation in that place belongs to the flip transitions.
constexpr DeclaredOverload kTransitionFade_create[] = {
    {"static TransitionFade* create(float duration, Scene* scene);", ""},
    {"static TransitionFade* create(float duration, Scene* scene, const Color3B& color);", ""}};
// The colour is a const reference in the engine's signature, and the cast has to say so too.
// Writing Color3B by value would name a different function type and the cast would fail.
const Row kTransitionFadeRows[] = {
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_TransitionFade_create_static",
                            &pymirel_overload<"pymirel_mirel2d_TransitionFade_create_static",
                                              static_cast<mirel2d::TransitionFade* (*)(float, mirel2d::Scene*)>(
                                                  &mirel2d::TransitionFade::create)>,
                            &pymirel_overload<"pymirel_mirel2d_TransitionFade_create_static",
                                              static_cast<mirel2d::TransitionFade* (*)(float, mirel2d::Scene*,
                                                                                       const mirel2d::Color3B&)>(
                                                  &mirel2d::TransitionFade::create)>>,
        true, kTransitionFade_create},
};

// The function is pure virtual, so the class cannot be instantiated and the table has no create
// row.
constexpr DeclaredOverload kTransitionEaseScene_easeActionWithAction[] = {
    {"virtual ActionInterval* easeActionWithAction(ActionInterval* action) = 0;", ""}};
// A member pointer to a pure virtual function is valid, and calling through it runs the override
// of the object's real class. This one row therefore covers an object of any class that implements
// the interface, while several transitions below also bind their own override.
const Row kTransitionEaseSceneRows[] = {
    Row{"easeActionWithAction",
        &pymirel_method<"pymirel_mirel2d_TransitionEaseScene_easeActionWithAction",
                        &mirel2d::TransitionEaseScene::easeActionWithAction>,
        false, kTransitionEaseScene_easeActionWithAction},
};

constexpr DeclaredOverload kTransitionFadeTR_easeActionWithAction[] = {
    {"ActionInterval* easeActionWithAction(ActionInterval* action) override;", ""}};
// The function is virtual and takes the grid size for the effect, so a class that overrides it
// decides which action is built. TransitionPageTurn below binds its own actionWithSize.
constexpr DeclaredOverload kTransitionFadeTR_actionWithSize[] = {
    {"virtual ActionInterval* actionWithSize(const Size& size);", ""}};
constexpr DeclaredOverload kTransitionFadeTR_create[] = {
    {"static TransitionFadeTR* create(float t, Scene* scene);", ""}};
// The two instance rows give access to the parts of the transition: actionWithSize returns an
// action, and easeActionWithAction takes one and returns one. Both use ActionInterval, so the
// result of the first fits as the argument of the second.
const Row kTransitionFadeTRRows[] = {
    Row{"easeActionWithAction",
        &pymirel_method<"pymirel_mirel2d_TransitionFadeTR_easeActionWithAction",
                        &mirel2d::TransitionFadeTR::easeActionWithAction>,
        false, kTransitionFadeTR_easeActionWithAction},
    Row{"actionWithSize",
        &pymirel_method<"pymirel_mirel2d_TransitionFadeTR_actionWithSize", &mirel2d::TransitionFadeTR::actionWithSize>,
        false, kTransitionFadeTR_actionWithSize},
    Row{"create", &pymirel_method<"pymirel_mirel2d_TransitionFadeTR_create_static", &mirel2d::TransitionFadeTR::create>,
        true, kTransitionFadeTR_create},
};

// action() builds on the instance and takes no arguments. As it is virtual, the class of the
// object decides what comes back.
constexpr DeclaredOverload kTransitionMoveInL_action[] = {{"virtual ActionInterval* action();", ""}};
constexpr DeclaredOverload kTransitionMoveInL_easeActionWithAction[] = {
    {"ActionInterval* easeActionWithAction(ActionInterval* action) override;", ""}};
constexpr DeclaredOverload kTransitionMoveInL_create[] = {
    {"static TransitionMoveInL* create(float t, Scene* scene);", ""}};
// action and easeActionWithAction fit together in the same way as the pair in TransitionFadeTR:
// the first returns an ActionInterval, which is what the second accepts.
const Row kTransitionMoveInLRows[] = {
    Row{"action", &pymirel_method<"pymirel_mirel2d_TransitionMoveInL_action", &mirel2d::TransitionMoveInL::action>,
        false, kTransitionMoveInL_action},
    Row{"easeActionWithAction",
        &pymirel_method<"pymirel_mirel2d_TransitionMoveInL_easeActionWithAction",
                        &mirel2d::TransitionMoveInL::easeActionWithAction>,
        false, kTransitionMoveInL_easeActionWithAction},
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionMoveInL_create_static", &mirel2d::TransitionMoveInL::create>, true,
        kTransitionMoveInL_create},
};

constexpr DeclaredOverload kTransitionSlideInL_action[] = {{"virtual ActionInterval* action();", ""}};
constexpr DeclaredOverload kTransitionSlideInL_easeActionWithAction[] = {
    {"ActionInterval* easeActionWithAction(ActionInterval* action) override;", ""}};
constexpr DeclaredOverload kTransitionSlideInL_create[] = {
    {"static TransitionSlideInL* create(float t, Scene* scene);", ""}};
// The same three rows as for TransitionMoveInL, bound to this class's own members.
const Row kTransitionSlideInLRows[] = {
    Row{"action", &pymirel_method<"pymirel_mirel2d_TransitionSlideInL_action", &mirel2d::TransitionSlideInL::action>,
        false, kTransitionSlideInL_action},
    Row{"easeActionWithAction",
        &pymirel_method<"pymirel_mirel2d_TransitionSlideInL_easeActionWithAction",
                        &mirel2d::TransitionSlideInL::easeActionWithAction>,
        false, kTransitionSlideInL_easeActionWithAction},
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionSlideInL_create_static", &mirel2d::TransitionSlideInL::create>, true,
        kTransitionSlideInL_create},
};

constexpr DeclaredOverload kTransitionSplitCols_action[] = {{"virtual ActionInterval* action();", ""}};
constexpr DeclaredOverload kTransitionSplitCols_easeActionWithAction[] = {
    {"ActionInterval* easeActionWithAction(ActionInterval* action) override;", ""}};
constexpr DeclaredOverload kTransitionSplitCols_create[] = {
    {"static TransitionSplitCols* create(float t, Scene* scene);", ""}};
// This is the scene transition, not the SplitCols tile action bound earlier. Its factory takes a
// time and a scene, and there is no argument for the number of columns.
const Row kTransitionSplitColsRows[] = {
    Row{"action", &pymirel_method<"pymirel_mirel2d_TransitionSplitCols_action", &mirel2d::TransitionSplitCols::action>,
        false, kTransitionSplitCols_action},
    Row{"easeActionWithAction",
        &pymirel_method<"pymirel_mirel2d_TransitionSplitCols_easeActionWithAction",
                        &mirel2d::TransitionSplitCols::easeActionWithAction>,
        false, kTransitionSplitCols_easeActionWithAction},
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionSplitCols_create_static", &mirel2d::TransitionSplitCols::create>,
        true, kTransitionSplitCols_create},
};

// The table for this class has action and create but no easing row, unlike TransitionSlideInL. The
// same goes for the next two, TransitionSlideInR and TransitionSlideInT.
constexpr DeclaredOverload kTransitionSlideInB_action[] = {{"virtual ActionInterval* action();", ""}};
constexpr DeclaredOverload kTransitionSlideInB_create[] = {
    {"static TransitionSlideInB* create(float t, Scene* scene);", ""}};
const Row kTransitionSlideInBRows[] = {
    Row{"action", &pymirel_method<"pymirel_mirel2d_TransitionSlideInB_action", &mirel2d::TransitionSlideInB::action>,
        false, kTransitionSlideInB_action},
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionSlideInB_create_static", &mirel2d::TransitionSlideInB::create>, true,
        kTransitionSlideInB_create},
};

constexpr DeclaredOverload kTransitionSlideInR_action[] = {{"virtual ActionInterval* action();", ""}};
constexpr DeclaredOverload kTransitionSlideInR_create[] = {
    {"static TransitionSlideInR* create(float t, Scene* scene);", ""}};
const Row kTransitionSlideInRRows[] = {
    Row{"action", &pymirel_method<"pymirel_mirel2d_TransitionSlideInR_action", &mirel2d::TransitionSlideInR::action>,
        false, kTransitionSlideInR_action},
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionSlideInR_create_static", &mirel2d::TransitionSlideInR::create>, true,
        kTransitionSlideInR_create},
};

constexpr DeclaredOverload kTransitionSlideInT_action[] = {{"virtual ActionInterval* action();", ""}};
constexpr DeclaredOverload kTransitionSlideInT_create[] = {
    {"static TransitionSlideInT* create(float t, Scene* scene);", ""}};
// Of the four slide classes three have these two rows. When a method is added to one of them,
// check its siblings, because nothing in the code ties the tables together.
const Row kTransitionSlideInTRows[] = {
    Row{"action", &pymirel_method<"pymirel_mirel2d_TransitionSlideInT_action", &mirel2d::TransitionSlideInT::action>,
        false, kTransitionSlideInT_action},
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionSlideInT_create_static", &mirel2d::TransitionSlideInT::create>, true,
        kTransitionSlideInT_create},
};

// The class has an easing function but no action row, so here the action to be eased has to come
// from elsewhere.
constexpr DeclaredOverload kTransitionShrinkGrow_easeActionWithAction[] = {
    {"ActionInterval* easeActionWithAction(ActionInterval* action) override;", ""}};
constexpr DeclaredOverload kTransitionShrinkGrow_create[] = {
    {"static TransitionShrinkGrow* create(float t, Scene* scene);", ""}};
const Row kTransitionShrinkGrowRows[] = {
    Row{"easeActionWithAction",
        &pymirel_method<"pymirel_mirel2d_TransitionShrinkGrow_easeActionWithAction",
                        &mirel2d::TransitionShrinkGrow::easeActionWithAction>,
        false, kTransitionShrinkGrow_easeActionWithAction},
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionShrinkGrow_create_static", &mirel2d::TransitionShrinkGrow::create>,
        true, kTransitionShrinkGrow_create},
};

constexpr DeclaredOverload kTransitionTurnOffTiles_easeActionWithAction[] = {
    {"ActionInterval* easeActionWithAction(ActionInterval* action) override;", ""}};
constexpr DeclaredOverload kTransitionTurnOffTiles_create[] = {
    {"static TransitionTurnOffTiles* create(float t, Scene* scene);", ""}};
// TransitionTurnOffTiles and the TurnOffTiles action are separate types. The seed and grid size
// that the action's factory takes have no counterpart here, where create is given a time and a
// scene.
const Row kTransitionTurnOffTilesRows[] = {
    Row{"easeActionWithAction",
        &pymirel_method<"pymirel_mirel2d_TransitionTurnOffTiles_easeActionWithAction",
                        &mirel2d::TransitionTurnOffTiles::easeActionWithAction>,
        false, kTransitionTurnOffTiles_easeActionWithAction},
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionTurnOffTiles_create_static",
                        &mirel2d::TransitionTurnOffTiles::create>,
        true, kTransitionTurnOffTiles_create},
};

// There is no easing row in this table. The size argument decides the grid, as in
// TransitionFadeTR, but the text names the parameter vector although its type is Size.
constexpr DeclaredOverload kTransitionPageTurn_actionWithSize[] = {
    {"ActionInterval* actionWithSize(const Size& vector);", ""}};
// The arguments are the same as those of create below. The difference is that this one works on an
// existing transition and reports success as a bool, while create returns the new object.
constexpr DeclaredOverload kTransitionPageTurn_initWithDuration[] = {
    {"bool initWithDuration(float t, Scene* scene, bool backwards);", ""}};
// The direction flag is required. A two-argument call such as create(1.0, scene), which suits most
// of the other transitions, does not fit here and must become create(1.0, scene, False).
constexpr DeclaredOverload kTransitionPageTurn_create[] = {
    {"static TransitionPageTurn* create(float t, Scene* scene, bool backwards);", ""}};
const Row kTransitionPageTurnRows[] = {
    Row{"actionWithSize",
        &pymirel_method<"pymirel_mirel2d_TransitionPageTurn_actionWithSize",
                        &mirel2d::TransitionPageTurn::actionWithSize>,
        false, kTransitionPageTurn_actionWithSize},
    Row{"initWithDuration",
        &pymirel_method<"pymirel_mirel2d_TransitionPageTurn_initWithDuration",
                        &mirel2d::TransitionPageTurn::initWithDuration>,
        false, kTransitionPageTurn_initWithDuration},
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionPageTurn_create_static", &mirel2d::TransitionPageTurn::create>, true,
        kTransitionPageTurn_create},
};

// From here to the end of the tables the transitions contribute a static create alone, with a time
// and a scene. A method that a script needs on one of these types would have to be added as a new
// text array and a new row.
constexpr DeclaredOverload kTransitionCrossFade_create[] = {
    {"static TransitionCrossFade* create(float t, Scene* scene);", ""}};
const Row kTransitionCrossFadeRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionCrossFade_create_static", &mirel2d::TransitionCrossFade::create>,
        true, kTransitionCrossFade_create},
};

constexpr DeclaredOverload kTransitionFadeBL_create[] = {
    {"static TransitionFadeBL* create(float t, Scene* scene);", ""}};
const Row kTransitionFadeBLRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_TransitionFadeBL_create_static", &mirel2d::TransitionFadeBL::create>,
        true, kTransitionFadeBL_create},
};

// The text arrays are separate even where just the class name differs, because the return type is
// part of the declared text.
constexpr DeclaredOverload kTransitionFadeDown_create[] = {
    {"static TransitionFadeDown* create(float t, Scene* scene);", ""}};
const Row kTransitionFadeDownRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionFadeDown_create_static", &mirel2d::TransitionFadeDown::create>, true,
        kTransitionFadeDown_create},
};

constexpr DeclaredOverload kTransitionFadeUp_create[] = {
    {"static TransitionFadeUp* create(float t, Scene* scene);", ""}};
const Row kTransitionFadeUpRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_TransitionFadeUp_create_static", &mirel2d::TransitionFadeUp::create>,
        true, kTransitionFadeUp_create},
};

constexpr DeclaredOverload kTransitionJumpZoom_create[] = {
    {"static TransitionJumpZoom* create(float t, Scene* scene);", ""}};
const Row kTransitionJumpZoomRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionJumpZoom_create_static", &mirel2d::TransitionJumpZoom::create>, true,
        kTransitionJumpZoom_create},
};

// TransitionMoveInL has rows for its action and its easing as well; the other three move classes
// bind the factory alone.
constexpr DeclaredOverload kTransitionMoveInB_create[] = {
    {"static TransitionMoveInB* create(float t, Scene* scene);", ""}};
const Row kTransitionMoveInBRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionMoveInB_create_static", &mirel2d::TransitionMoveInB::create>, true,
        kTransitionMoveInB_create},
};

constexpr DeclaredOverload kTransitionMoveInR_create[] = {
    {"static TransitionMoveInR* create(float t, Scene* scene);", ""}};
const Row kTransitionMoveInRRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionMoveInR_create_static", &mirel2d::TransitionMoveInR::create>, true,
        kTransitionMoveInR_create},
};

constexpr DeclaredOverload kTransitionMoveInT_create[] = {
    {"static TransitionMoveInT* create(float t, Scene* scene);", ""}};
const Row kTransitionMoveInTRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionMoveInT_create_static", &mirel2d::TransitionMoveInT::create>, true,
        kTransitionMoveInT_create},
};

// The progress transitions take a time and a scene but no percentages, unlike the ProgressTo and
// ProgressFromTo actions near the start.
constexpr DeclaredOverload kTransitionProgress_create[] = {
    {"static TransitionProgress* create(float t, Scene* scene);", ""}};
const Row kTransitionProgressRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionProgress_create_static", &mirel2d::TransitionProgress::create>, true,
        kTransitionProgress_create},
};

constexpr DeclaredOverload kTransitionProgressHorizontal_create[] = {
    {"static TransitionProgressHorizontal* create(float t, Scene* scene);", ""}};
const Row kTransitionProgressHorizontalRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionProgressHorizontal_create_static",
                        &mirel2d::TransitionProgressHorizontal::create>,
        true, kTransitionProgressHorizontal_create},
};

// The InOut and OutIn classes have identical argument lists and names that are easily swapped, so
// check the class in the wrapper name, the member pointer and the texts together.
constexpr DeclaredOverload kTransitionProgressInOut_create[] = {
    {"static TransitionProgressInOut* create(float t, Scene* scene);", ""}};
const Row kTransitionProgressInOutRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionProgressInOut_create_static",
                        &mirel2d::TransitionProgressInOut::create>,
        true, kTransitionProgressInOut_create},
};

constexpr DeclaredOverload kTransitionProgressOutIn_create[] = {
    {"static TransitionProgressOutIn* create(float t, Scene* scene);", ""}};
const Row kTransitionProgressOutInRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionProgressOutIn_create_static",
                        &mirel2d::TransitionProgressOutIn::create>,
        true, kTransitionProgressOutIn_create},
};

// The CCW and CW tables differ by a single letter throughout. Binding the wrong one would still
// compile, as both factories take the same arguments, and would show itself only when the script
// got back the other class.
constexpr DeclaredOverload kTransitionProgressRadialCCW_create[] = {
    {"static TransitionProgressRadialCCW* create(float t, Scene* scene);", ""}};
const Row kTransitionProgressRadialCCWRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionProgressRadialCCW_create_static",
                        &mirel2d::TransitionProgressRadialCCW::create>,
        true, kTransitionProgressRadialCCW_create},
};

constexpr DeclaredOverload kTransitionProgressRadialCW_create[] = {
    {"static TransitionProgressRadialCW* create(float t, Scene* scene);", ""}};
const Row kTransitionProgressRadialCWRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionProgressRadialCW_create_static",
                        &mirel2d::TransitionProgressRadialCW::create>,
        true, kTransitionProgressRadialCW_create},
};

constexpr DeclaredOverload kTransitionProgressVertical_create[] = {
    {"static TransitionProgressVertical* create(float t, Scene* scene);", ""}};
const Row kTransitionProgressVerticalRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionProgressVertical_create_static",
                        &mirel2d::TransitionProgressVertical::create>,
        true, kTransitionProgressVertical_create},
};

constexpr DeclaredOverload kTransitionRotoZoom_create[] = {
    {"static TransitionRotoZoom* create(float t, Scene* scene);", ""}};
const Row kTransitionRotoZoomRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionRotoZoom_create_static", &mirel2d::TransitionRotoZoom::create>, true,
        kTransitionRotoZoom_create},
};

// The row names here read SplitRowsRows because the class name itself ends in Rows and the suffix
// for a table is added to it. The SplitRows action earlier has the same double ending.
constexpr DeclaredOverload kTransitionSplitRows_create[] = {
    {"static TransitionSplitRows* create(float t, Scene* scene);", ""}};
const Row kTransitionSplitRowsRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_TransitionSplitRows_create_static", &mirel2d::TransitionSplitRows::create>,
        true, kTransitionSplitRows_create},
};

// This list is what makes the tables reachable: they have internal linkage, so a table that is not
// named here is never seen by other code. Entries follow the order in which the tables are
// defined, which makes a gap easy to spot. The string and the table name must agree, since the
// compiler would accept one class's name beside another's rows. The third field is null in every
// entry.
const CcTypeMethods kEffects[] = {
    {"Animate", kAnimateRows, nullptr},
    {"TargetedAction", kTargetedActionRows, nullptr},
    {"ActionTween", kActionTweenRows, nullptr},
    {"ActionCamera", kActionCameraRows, nullptr},
    {"OrbitCamera", kOrbitCameraRows, nullptr},
    {"ProgressTo", kProgressToRows, nullptr},
    {"ProgressFromTo", kProgressFromToRows, nullptr},
    {"LoadingBarProgressFromTo", kLoadingBarProgressFromToRows, nullptr},
    {"StopGrid", kStopGridRows, nullptr},
    {"ReuseGrid", kReuseGridRows, nullptr},
    {"GridAction", kGridActionRows, nullptr},
    {"Grid3DAction", kGrid3DActionRows, nullptr},
    {"TiledGrid3DAction", kTiledGrid3DActionRows, nullptr},
    {"JumpTiles3D", kJumpTiles3DRows, nullptr},
    {"Liquid", kLiquidRows, nullptr},
    {"Waves3D", kWaves3DRows, nullptr},
    {"Waves", kWavesRows, nullptr},
    {"Twirl", kTwirlRows, nullptr},
    {"Shaky3D", kShaky3DRows, nullptr},
    {"FlipX3D", kFlipX3DRows, nullptr},
    {"FlipY3D", kFlipY3DRows, nullptr},
    {"PageTurn3D", kPageTurn3DRows, nullptr},
    {"ShuffleTiles", kShuffleTilesRows, nullptr},
    {"FadeOutTRTiles", kFadeOutTRTilesRows, nullptr},
    {"FadeOutUpTiles", kFadeOutUpTilesRows, nullptr},
    {"FadeOutBLTiles", kFadeOutBLTilesRows, nullptr},
    {"FadeOutDownTiles", kFadeOutDownTilesRows, nullptr},
    {"TurnOffTiles", kTurnOffTilesRows, nullptr},
    {"SplitCols", kSplitColsRows, nullptr},
    {"SplitRows", kSplitRowsRows, nullptr},
    {"PageTurn3DT62", kPageTurn3DT62Rows, nullptr},
    {"GridBase", kGridBaseRows, nullptr},
    {"CardinalSplineTo", kCardinalSplineToRows, nullptr},
    {"CatmullRomTo", kCatmullRomToRows, nullptr},
    {"CatmullRomBy", kCatmullRomByRows, nullptr},
    {"TransitionScene", kTransitionSceneRows, nullptr},
    {"TransitionSceneOriented", kTransitionSceneOrientedRows, nullptr},
    {"TransitionFlipX", kTransitionFlipXRows, nullptr},
    {"TransitionFlipY", kTransitionFlipYRows, nullptr},
    {"TransitionFlipAngular", kTransitionFlipAngularRows, nullptr},
    {"TransitionZoomFlipX", kTransitionZoomFlipXRows, nullptr},
    {"TransitionZoomFlipY", kTransitionZoomFlipYRows, nullptr},
    {"TransitionZoomFlipAngular", kTransitionZoomFlipAngularRows, nullptr},
    {"TransitionFade", kTransitionFadeRows, nullptr},
    {"TransitionEaseScene", kTransitionEaseSceneRows, nullptr},
    {"TransitionFadeTR", kTransitionFadeTRRows, nullptr},
    {"TransitionMoveInL", kTransitionMoveInLRows, nullptr},
    {"TransitionSlideInL", kTransitionSlideInLRows, nullptr},
    {"TransitionSplitCols", kTransitionSplitColsRows, nullptr},
    {"TransitionSlideInB", kTransitionSlideInBRows, nullptr},
    {"TransitionSlideInR", kTransitionSlideInRRows, nullptr},
    {"TransitionSlideInT", kTransitionSlideInTRows, nullptr},
    {"TransitionShrinkGrow", kTransitionShrinkGrowRows, nullptr},
    {"TransitionTurnOffTiles", kTransitionTurnOffTilesRows, nullptr},
    {"TransitionPageTurn", kTransitionPageTurnRows, nullptr},
    {"TransitionCrossFade", kTransitionCrossFadeRows, nullptr},
    {"TransitionFadeBL", kTransitionFadeBLRows, nullptr},
    {"TransitionFadeDown", kTransitionFadeDownRows, nullptr},
    {"TransitionFadeUp", kTransitionFadeUpRows, nullptr},
    {"TransitionJumpZoom", kTransitionJumpZoomRows, nullptr},
    {"TransitionMoveInB", kTransitionMoveInBRows, nullptr},
    {"TransitionMoveInR", kTransitionMoveInRRows, nullptr},
    {"TransitionMoveInT", kTransitionMoveInTRows, nullptr},
    {"TransitionProgress", kTransitionProgressRows, nullptr},
    {"TransitionProgressHorizontal", kTransitionProgressHorizontalRows, nullptr},
    {"TransitionProgressInOut", kTransitionProgressInOutRows, nullptr},
    {"TransitionProgressOutIn", kTransitionProgressOutInRows, nullptr},
    {"TransitionProgressRadialCCW", kTransitionProgressRadialCCWRows, nullptr},
    {"TransitionProgressRadialCW", kTransitionProgressRadialCWRows, nullptr},
    {"TransitionProgressVertical", kTransitionProgressVerticalRows, nullptr},
    {"TransitionRotoZoom", kTransitionRotoZoomRows, nullptr},
    {"TransitionSplitRows", kTransitionSplitRowsRows, nullptr},
};

}  // namespace

// This is the one function here with external linkage, and so the way in to everything above. The
// span takes its length from the array, so a new entry needs no count to be updated. It refers to
// kEffects without copying it, and as the array lives until the program ends, the caller may keep
// the span.
std::span<const CcTypeMethods> EffectMethods() { return kEffects; }

}  // namespace zubo::pymirel
