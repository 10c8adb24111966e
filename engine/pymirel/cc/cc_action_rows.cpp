// The actions' rows: the base kinds, the instant actions, sequences and spawns given as one list,
// repeats and speed, follow, the moves, turns, scales, skews, jumps, blinks, fades and tints, and
// the eases. Factories answer under the action's own registered type.
#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/mirel2d/mirel/actions/action.h"
#include "engine/mirel2d/mirel/actions/action_ease.h"
#include "engine/mirel2d/mirel/actions/action_fade_tint.h"
#include "engine/mirel2d/mirel/actions/action_fillers.h"
#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/actions/action_move.h"
#include "engine/mirel2d/mirel/actions/action_repeat.h"
#include "engine/mirel2d/mirel/actions/action_rotate.h"
#include "engine/mirel2d/mirel/actions/action_scale_skew.h"
#include "engine/mirel2d/mirel/actions/action_sequence.h"
#include "engine/mirel2d/mirel/actions/follow.h"
#include "engine/mirel2d/mirel/actions/speed.h"
#include "engine/mirel2d/mirel/base/ref_vector.h"
#include "engine/pymirel/cc/cc_rows.h"
#include "engine/pymirel/pymirel_call.h"
#include "engine/pymirel/pymirel_callback.h"

namespace zubo::pymirel {

// The actions of a sequence or spawn: exactly a list (or a list subclass) of live actions, each
// retained while the call lasts.
struct ActionList {
    // Filled by ArgumentOf<ActionList>::From in the order of the script list, then handed on
    // unchanged to Sequence::create or Spawn::create. Nothing here looks for duplicates, so an
    // action listed twice stands in the vector twice.
    mirel2d::Vector<mirel2d::FiniteTimeAction*> actions;
};

// Teaches the call templates to read an ActionList parameter. The specialization stands outside
// the unnamed namespace because C++ requires it in a namespace that encloses the primary template.
// It also has to come before the rows for CreateSequence and CreateSpawn, whose parameter type
// makes the compiler look for it.
template <>
struct ArgumentOf<ActionList> {
    using Stored = ActionList;
    // Gives the toolkit's spelling of the parameter type and not ActionList, so the name of this
    // local helper does not appear wherever the text is used.
    static const char* Text() { return "mirel2d::Vector<mirel2d::FiniteTimeAction*>"; }
    static bool From(PyObject* object, ActionList& out) {
        // A tuple or another iterable is refused here. The check has to come first, because the
        // GET_SIZE and GET_ITEM macros below do no type check of their own. This path sets no
        // script exception: the false result is the whole answer.
        if (!PyList_Check(object)) {
            return false;
        }
        const Py_ssize_t count = PyList_GET_SIZE(object);
        // An empty list is not refused: count is 0, the loop makes no turn and the result is true,
        // so create is called with a vector that holds no actions.
        out.actions.reserve(static_cast<size_t>(count));
        for (Py_ssize_t i = 0; i < count; ++i) {
            mirel2d::FiniteTimeAction* action = nullptr;
            // PyList_GET_ITEM lends its reference, so there is nothing to release after the
            // conversion. Each item goes through the same conversion as a lone FiniteTimeAction
            // argument, which keeps the rules for list items and single arguments alike.
            if (!ArgumentOf<mirel2d::FiniteTimeAction*>::From(PyList_GET_ITEM(object, i), action)) {
                // One bad item refuses the whole list. With [move, 5, fade], move is pushed at i =
                // 0, 5 fails at i = 1, the clear drops move again and fade is never looked at. The
                // caller finds an empty vector and not a half-filled one.
                out.actions.clear();
                return false;
            }
            out.actions.pushBack(action);
        }
        return true;
    }
};

namespace {

using python::bind::DeclaredOverload;

// These two wrappers exist for their parameter type: a const ActionList& leads the call template
// to the specialization above. They also name one toolkit create each, the one that takes a
// vector. The list's own references end with the call, so they do not keep the actions alive for
// the new sequence or spawn.
mirel2d::Sequence* CreateSequence(const ActionList& list) { return mirel2d::Sequence::create(list.actions); }
mirel2d::Spawn* CreateSpawn(const ActionList& list) { return mirel2d::Spawn::create(list.actions); }

// The elastic eases' first form: the toolkit's own period.
template <typename Ease>
Ease* Elastic(mirel2d::ActionInterval* action) {
    // A default argument is not part of a function's type, so a pointer to create stands for the
    // form with two parameters. Calling it here with the action alone lets the compiler fill in
    // the period. The address of Elastic is then a real function of one parameter, which can stand
    // beside create in a dispatcher.
    return Ease::create(action);
}

// From here on, declaration texts come before the rows that use them: an array named after a type
// and a method holds the C++ declaration of each overload, and the row for that method refers to
// it. These are plain strings that the compiler does not compare with the headers, so a signature
// changed in the toolkit has to be changed here by hand.
constexpr DeclaredOverload kAction_startWithTarget[] = {{"virtual void startWithTarget(Node* target);", ""}};
// As declared, the setter stores the pointer and does nothing else, so setting an original target
// does not by itself make the action retain the node. The same holds for setTarget below.
constexpr DeclaredOverload kAction_setOriginalTarget[] = {
    {"void setOriginalTarget(Node* value) { originalTarget = value; }", ""}};
// Where a method is defined inside its class, the text carries the body as well as the signature.
// A change to such a body makes the text out of date even when the signature stays the same.
constexpr DeclaredOverload kAction_GetMemSize[] = {
    {"size_t GetMemSize() const override { return sizeof(Action); }", ""}};
constexpr DeclaredOverload kAction_clone[] = {{"Action* clone() const override;", ""}};
constexpr DeclaredOverload kAction_getOriginalTarget[] = {
    {"Node* getOriginalTarget() const { return originalTarget; }", ""}};
constexpr DeclaredOverload kAction_stop[] = {{"virtual void stop();", ""}};
constexpr DeclaredOverload kAction_update[] = {{"virtual void update(float t);", ""}};
constexpr DeclaredOverload kAction_getTarget[] = {{"Node* getTarget() const { return target; }", ""}};
// A pointer to a virtual member still dispatches on the object. The Action row for step therefore
// runs the override of the action's real class, and so do the rows for update, stop, isDone,
// reverse and startWithTarget.
constexpr DeclaredOverload kAction_step[] = {{"virtual void step(float dt);", ""}};
constexpr DeclaredOverload kAction_setTag[] = {{"void setTag(int32_t value) { tag = value; }", ""}};
constexpr DeclaredOverload kAction_getTag[] = {{"int32_t getTag() const { return tag; }", ""}};
constexpr DeclaredOverload kAction_setTarget[] = {{"void setTarget(Node* value) { target = value; }", ""}};
constexpr DeclaredOverload kAction_isDone[] = {{"virtual bool isDone() const;", ""}};
constexpr DeclaredOverload kAction_reverse[] = {{"virtual Action* reverse() const;", ""}};
// A row holds the method's script name, the C function that the template makes for it, whether the
// method is static, and its declaration texts. The template is given the full name as a string and
// the function as a pointer. The compiler cannot tell that the string names one class and the
// pointer another, so the two have to be changed together.
const Row kActionRows[] = {
    Row{"startWithTarget", &pymirel_method<"pymirel_mirel2d_Action_startWithTarget", &mirel2d::Action::startWithTarget>,
        false, kAction_startWithTarget},
    Row{"setOriginalTarget",
        &pymirel_method<"pymirel_mirel2d_Action_setOriginalTarget", &mirel2d::Action::setOriginalTarget>, false,
        kAction_setOriginalTarget},
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_Action_GetMemSize", &mirel2d::Action::GetMemSize>, false,
        kAction_GetMemSize},
    Row{"clone", &pymirel_method<"pymirel_mirel2d_Action_clone", &mirel2d::Action::clone>, false, kAction_clone},
    Row{"getOriginalTarget",
        &pymirel_method<"pymirel_mirel2d_Action_getOriginalTarget", &mirel2d::Action::getOriginalTarget>, false,
        kAction_getOriginalTarget},
    Row{"stop", &pymirel_method<"pymirel_mirel2d_Action_stop", &mirel2d::Action::stop>, false, kAction_stop},
    Row{"update", &pymirel_method<"pymirel_mirel2d_Action_update", &mirel2d::Action::update>, false, kAction_update},
    Row{"getTarget", &pymirel_method<"pymirel_mirel2d_Action_getTarget", &mirel2d::Action::getTarget>, false,
        kAction_getTarget},
    Row{"step", &pymirel_method<"pymirel_mirel2d_Action_step", &mirel2d::Action::step>, false, kAction_step},
    Row{"setTag", &pymirel_method<"pymirel_mirel2d_Action_setTag", &mirel2d::Action::setTag>, false, kAction_setTag},
    Row{"getTag", &pymirel_method<"pymirel_mirel2d_Action_getTag", &mirel2d::Action::getTag>, false, kAction_getTag},
    Row{"setTarget", &pymirel_method<"pymirel_mirel2d_Action_setTarget", &mirel2d::Action::setTarget>, false,
        kAction_setTarget},
    Row{"isDone", &pymirel_method<"pymirel_mirel2d_Action_isDone", &mirel2d::Action::isDone>, false, kAction_isDone},
    Row{"reverse", &pymirel_method<"pymirel_mirel2d_Action_reverse", &mirel2d::Action::reverse>, false,
        kAction_reverse},
};

// The declared setter assigns the value as it comes, with no limit on its range, so a zero or
// negative duration is stored as given.
constexpr DeclaredOverload kFiniteTimeAction_setDuration[] = {
    {"void setDuration(float value) { duration = value; }", ""}};
constexpr DeclaredOverload kFiniteTimeAction_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
constexpr DeclaredOverload kFiniteTimeAction_getDuration[] = {{"float getDuration() const { return duration; }", ""}};
// Tag, target and stepping calls are not repeated for this type: their rows stand under Action
// alone. What is listed here is the duration and the type's own GetMemSize override.
const Row kFiniteTimeActionRows[] = {
    Row{"setDuration",
        &pymirel_method<"pymirel_mirel2d_FiniteTimeAction_setDuration", &mirel2d::FiniteTimeAction::setDuration>, false,
        kFiniteTimeAction_setDuration},
    Row{"GetMemSize",
        &pymirel_method<"pymirel_mirel2d_FiniteTimeAction_GetMemSize", &mirel2d::FiniteTimeAction::GetMemSize>, false,
        kFiniteTimeAction_GetMemSize},
    Row{"getDuration",
        &pymirel_method<"pymirel_mirel2d_FiniteTimeAction_getDuration", &mirel2d::FiniteTimeAction::getDuration>, false,
        kFiniteTimeAction_getDuration},
};

// As declared, the getter answers 0.0 whatever was set before, and the setter below has an empty
// body. A script that sets 2.0 reads back 0.0, so the pair cannot be used to carry a value.
constexpr DeclaredOverload kActionInterval_getAmplitudeRate[] = {
    {"float getAmplitudeRate() const { return 0.0f; }", ""}};
// The member pointer in the matching row names the class that has the override. For a class
// without an override, the same expression would still compile, but C++ would give it the type of
// a pointer into the base class that declares the method.
constexpr DeclaredOverload kActionInterval_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
constexpr DeclaredOverload kActionInterval_setAmplitudeRate[] = {{"void setAmplitudeRate(float amp) {}", ""}};
// There is a getter for the elapsed time and no setter row beside it, so these rows let a script
// read the value but not move it.
constexpr DeclaredOverload kActionInterval_getElapsed[] = {{"float getElapsed() const { return elapsed; }", ""}};
const Row kActionIntervalRows[] = {
    Row{"getAmplitudeRate",
        &pymirel_method<"pymirel_mirel2d_ActionInterval_getAmplitudeRate", &mirel2d::ActionInterval::getAmplitudeRate>,
        false, kActionInterval_getAmplitudeRate},
    Row{"GetMemSize",
        &pymirel_method<"pymirel_mirel2d_ActionInterval_GetMemSize", &mirel2d::ActionInterval::GetMemSize>, false,
        kActionInterval_GetMemSize},
    Row{"setAmplitudeRate",
        &pymirel_method<"pymirel_mirel2d_ActionInterval_setAmplitudeRate", &mirel2d::ActionInterval::setAmplitudeRate>,
        false, kActionInterval_setAmplitudeRate},
    Row{"getElapsed",
        &pymirel_method<"pymirel_mirel2d_ActionInterval_getElapsed", &mirel2d::ActionInterval::getElapsed>, false,
        kActionInterval_getElapsed},
};

constexpr DeclaredOverload kShow_create[] = {{"static Show* create();", ""}};
// The true in this row marks a static method: create is called on the type and needs no existing
// action. The generated name ends in _static to match. In all the tables here, true and that
// ending go with the create rows, and the other rows have false and no ending.
const Row kShowRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_Show_create_static", &mirel2d::Show::create>, true, kShow_create},
};

// Show, Hide and ToggleVisibility have factories without parameters that differ only in the type
// they return. Nothing but the pointer in the row decides which action a script gets.
constexpr DeclaredOverload kHide_create[] = {{"static Hide* create();", ""}};
const Row kHideRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_Hide_create_static", &mirel2d::Hide::create>, true, kHide_create},
};

constexpr DeclaredOverload kToggleVisibility_create[] = {{"static ToggleVisibility* create();", ""}};
const Row kToggleVisibilityRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_ToggleVisibility_create_static", &mirel2d::ToggleVisibility::create>,
        true, kToggleVisibility_create},
};

constexpr DeclaredOverload kRemoveSelf_create[] = {{"static RemoveSelf* create(bool needCleanup = true);", ""}};
const Row kRemoveSelfRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_RemoveSelf_create_static", &mirel2d::RemoveSelf::create>, true,
        kRemoveSelf_create},
};

constexpr DeclaredOverload kFlipX_create[] = {{"static FlipX* create(bool x);", ""}};
const Row kFlipXRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_FlipX_create_static", &mirel2d::FlipX::create>, true, kFlipX_create},
};

// FlipX and FlipY take one bool each and are easy to swap when a row is copied. A row called
// create under FlipY that still points at FlipX::create would compile and hand the script the
// action for the other axis.
constexpr DeclaredOverload kFlipY_create[] = {{"static FlipY* create(bool y);", ""}};
const Row kFlipYRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_FlipY_create_static", &mirel2d::FlipY::create>, true, kFlipY_create},
};

// The position is taken by const reference, so the value converted from the script argument has to
// last until create returns.
constexpr DeclaredOverload kPlace_create[] = {{"static Place* create(const Vec2& position);", ""}};
const Row kPlaceRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_Place_create_static", &mirel2d::Place::create>, true, kPlace_create},
};

constexpr DeclaredOverload kCallFunc_execute[] = {{"virtual void execute();", ""}};
// The callback target is a Ref pointer, a wider type than the Node pointer that Action's getTarget
// answers. The two are separate values with separate rows.
constexpr DeclaredOverload kCallFunc_getTargetCallback[] = {
    {"Ref* getTargetCallback() const { return targetCallback; }", ""}};
constexpr DeclaredOverload kCallFunc_setTargetCallback[] = {{"void setTargetCallback(Ref* callback);", ""}};
// The parameter is a std::function<void()>, so the callable is called without arguments and has no
// way to return a result to the action. A script function that needs data has to bring it along
// itself, for instance as a closure.
constexpr DeclaredOverload kCallFunc_create[] = {
    {"static CallFunc* create(const std::function<void()>& function);", ""}};
const Row kCallFuncRows[] = {
    Row{"execute", &pymirel_method<"pymirel_mirel2d_CallFunc_execute", &mirel2d::CallFunc::execute>, false,
        kCallFunc_execute},
    Row{"getTargetCallback",
        &pymirel_method<"pymirel_mirel2d_CallFunc_getTargetCallback", &mirel2d::CallFunc::getTargetCallback>, false,
        kCallFunc_getTargetCallback},
    Row{"setTargetCallback",
        &pymirel_method<"pymirel_mirel2d_CallFunc_setTargetCallback", &mirel2d::CallFunc::setTargetCallback>, false,
        kCallFunc_setTargetCallback},
    Row{"create", &pymirel_method<"pymirel_mirel2d_CallFunc_create_static", &mirel2d::CallFunc::create>, true,
        kCallFunc_create},
};

// Sequence overrides the size query, so it has a row of its own next to the ones for Action,
// FiniteTimeAction and ActionInterval. The call still dispatches on the object held.
constexpr DeclaredOverload kSequence_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// CreateSequence has a single parameter, so a script passes one list, as in create([a, b]), and
// not the actions one by one. The empty braces mean that this row carries no declaration text; of
// all the rows here, only this one and Spawn's create do so.
const Row kSequenceRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_Sequence_GetMemSize", &mirel2d::Sequence::GetMemSize>, false,
        kSequence_GetMemSize},
    Row{"create", &pymirel_method<"pymirel_mirel2d_Sequence_create_static", &CreateSequence>, true, {}},
};

constexpr DeclaredOverload kSpawn_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// CreateSpawn takes the same ActionList as CreateSequence and differs in the type it returns. If
// the two pointers were exchanged, the rows would still compile, and a script asking for a spawn
// would get a sequence.
const Row kSpawnRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_Spawn_GetMemSize", &mirel2d::Spawn::GetMemSize>, false,
        kSpawn_GetMemSize},
    Row{"create", &pymirel_method<"pymirel_mirel2d_Spawn_create_static", &CreateSpawn>, true, {}},
};

// Repeat works on a FiniteTimeAction, the wider type, while RepeatForever and Speed below ask for
// an ActionInterval. The inner action's type in each setter is the same as in that class's create.
constexpr DeclaredOverload kRepeat_setInnerAction[] = {{"void setInnerAction(FiniteTimeAction* action);", ""}};
constexpr DeclaredOverload kRepeat_getInnerAction[] = {
    {"FiniteTimeAction* getInnerAction() const { return innerAction; }", ""}};
constexpr DeclaredOverload kRepeat_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// The count is an unsigned 32-bit number, so the toolkit side has no negative counts. Endless
// repetition is a type of its own, RepeatForever, whose create takes no count.
constexpr DeclaredOverload kRepeat_create[] = {
    {"static Repeat* create(FiniteTimeAction* action, uint32_t times);", ""}};
const Row kRepeatRows[] = {
    Row{"setInnerAction", &pymirel_method<"pymirel_mirel2d_Repeat_setInnerAction", &mirel2d::Repeat::setInnerAction>,
        false, kRepeat_setInnerAction},
    Row{"getInnerAction", &pymirel_method<"pymirel_mirel2d_Repeat_getInnerAction", &mirel2d::Repeat::getInnerAction>,
        false, kRepeat_getInnerAction},
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_Repeat_GetMemSize", &mirel2d::Repeat::GetMemSize>, false,
        kRepeat_GetMemSize},
    Row{"create", &pymirel_method<"pymirel_mirel2d_Repeat_create_static", &mirel2d::Repeat::create>, true,
        kRepeat_create},
};

// The parameter type is narrower than in Repeat::setInnerAction. An action that is a
// FiniteTimeAction but not an ActionInterval fits Repeat and does not fit here.
constexpr DeclaredOverload kRepeatForever_setInnerAction[] = {{"void setInnerAction(ActionInterval* action);", ""}};
constexpr DeclaredOverload kRepeatForever_getInnerAction[] = {
    {"ActionInterval* getInnerAction() const { return innerAction; }", ""}};
constexpr DeclaredOverload kRepeatForever_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
constexpr DeclaredOverload kRepeatForever_create[] = {{"static RepeatForever* create(ActionInterval* action);", ""}};
const Row kRepeatForeverRows[] = {
    Row{"setInnerAction",
        &pymirel_method<"pymirel_mirel2d_RepeatForever_setInnerAction", &mirel2d::RepeatForever::setInnerAction>, false,
        kRepeatForever_setInnerAction},
    Row{"getInnerAction",
        &pymirel_method<"pymirel_mirel2d_RepeatForever_getInnerAction", &mirel2d::RepeatForever::getInnerAction>, false,
        kRepeatForever_getInnerAction},
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_RepeatForever_GetMemSize", &mirel2d::RepeatForever::GetMemSize>,
        false, kRepeatForever_GetMemSize},
    Row{"create", &pymirel_method<"pymirel_mirel2d_RepeatForever_create_static", &mirel2d::RepeatForever::create>, true,
        kRepeatForever_create},
};

constexpr DeclaredOverload kSpeed_setInnerAction[] = {{"void setInnerAction(ActionInterval* action);", ""}};
// As declared, the new speed is stored as it is, with no check for zero or a negative number. The
// inner action is not touched by this call, only the factor.
constexpr DeclaredOverload kSpeed_setSpeed[] = {{"void setSpeed(float value) { speed = value; }", ""}};
constexpr DeclaredOverload kSpeed_getInnerAction[] = {
    {"ActionInterval* getInnerAction() const { return innerAction; }", ""}};
constexpr DeclaredOverload kSpeed_getSpeed[] = {{"float getSpeed() const { return speed; }", ""}};
// Both arguments are needed, since create has no default speed. The factor can be changed later
// through setSpeed, and the inner action through setInnerAction, without making a new Speed.
constexpr DeclaredOverload kSpeed_create[] = {{"static Speed* create(ActionInterval* action, float speed);", ""}};
const Row kSpeedRows[] = {
    Row{"setInnerAction", &pymirel_method<"pymirel_mirel2d_Speed_setInnerAction", &mirel2d::Speed::setInnerAction>,
        false, kSpeed_setInnerAction},
    Row{"setSpeed", &pymirel_method<"pymirel_mirel2d_Speed_setSpeed", &mirel2d::Speed::setSpeed>, false,
        kSpeed_setSpeed},
    Row{"getInnerAction", &pymirel_method<"pymirel_mirel2d_Speed_getInnerAction", &mirel2d::Speed::getInnerAction>,
        false, kSpeed_getInnerAction},
    Row{"getSpeed", &pymirel_method<"pymirel_mirel2d_Speed_getSpeed", &mirel2d::Speed::getSpeed>, false,
        kSpeed_getSpeed},
    Row{"create", &pymirel_method<"pymirel_mirel2d_Speed_create_static", &mirel2d::Speed::create>, true, kSpeed_create},
};

// As declared, this changes the flag alone. The rectangle given to create is neither set nor
// cleared by it.
constexpr DeclaredOverload kFollow_setBoundarySet[] = {
    {"void setBoundarySet(bool value) { boundarySet = value; }", ""}};
constexpr DeclaredOverload kFollow_isBoundarySet[] = {{"bool isBoundarySet() const { return boundarySet; }", ""}};
constexpr DeclaredOverload kFollow_create[] = {
    {"static Follow* create(Node* followedNode, const Rect& worldRect = Rect::ZERO);", ""}};
// The pointer to Follow::create carries no default for worldRect, so the row supplies one as a
// third template argument: a lambda without captures that builds a Rect when it is called. That
// lets a script leave the rectangle out. The declaration text speaks of Rect::ZERO, but the row
// does not read that static object.
const Row kFollowRows[] = {
    Row{"setBoundarySet", &pymirel_method<"pymirel_mirel2d_Follow_setBoundarySet", &mirel2d::Follow::setBoundarySet>,
        false, kFollow_setBoundarySet},
    Row{"isBoundarySet", &pymirel_method<"pymirel_mirel2d_Follow_isBoundarySet", &mirel2d::Follow::isBoundarySet>,
        false, kFollow_isBoundarySet},
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_Follow_create_static", &mirel2d::Follow::create,
                        [] { return mirel2d::Rect(); }>,
        true, kFollow_create},
};

// The whole action is described by one number, the seconds to wait. It takes no inner action, so a
// delay is put between other actions by placing it in a sequence's list.
constexpr DeclaredOverload kDelayTime_create[] = {{"static DelayTime* create(float seconds);", ""}};
const Row kDelayTimeRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_DelayTime_create_static", &mirel2d::DelayTime::create>, true,
        kDelayTime_create},
};

constexpr DeclaredOverload kMoveBy_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// Both forms take two arguments, so their number cannot tell them apart; only the type of the
// second, Vec3 or Vec2, does. In this and every later dispatcher row, the declaration texts stand
// in the same order as the overloads, so the first text describes the first overload. Keep the two
// lists in step when a form is added.
constexpr DeclaredOverload kMoveBy_create[] = {{"static MoveBy* create(float duration, const Vec3& delta);", ""},
                                               {"static MoveBy* create(float duration, const Vec2& delta);", ""}};
// As create is overloaded, its bare address names a set of functions and not one of them. The
// static_cast spells out the full pointer type and so picks one. The const and the reference
// belong to that type: without them the cast matches no overload and does not compile. Both
// overloads carry the same name string as the dispatcher, so the pair stands for one script
// method.
const Row kMoveByRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_MoveBy_GetMemSize", &mirel2d::MoveBy::GetMemSize>, false,
        kMoveBy_GetMemSize},
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_MoveBy_create_static",
            &pymirel_overload<"pymirel_mirel2d_MoveBy_create_static",
                              static_cast<mirel2d::MoveBy* (*)(float, const mirel2d::Vec3&)>(&mirel2d::MoveBy::create)>,
            &pymirel_overload<"pymirel_mirel2d_MoveBy_create_static",
                              static_cast<mirel2d::MoveBy* (*)(float, const mirel2d::Vec2&)>(
                                  &mirel2d::MoveBy::create)>>,
        true, kMoveBy_create},
};

constexpr DeclaredOverload kMoveTo_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
constexpr DeclaredOverload kMoveTo_create[] = {{"static MoveTo* create(float duration, const Vec3& delta);", ""},
                                               {"static MoveTo* create(float duration, const Vec2& delta);", ""}};
// The cast guards against a copying slip that the plain rows let through. If MoveBy::create were
// left here under a cast to a function returning MoveTo*, no overload would match and the build
// would stop.
const Row kMoveToRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_MoveTo_GetMemSize", &mirel2d::MoveTo::GetMemSize>, false,
        kMoveTo_GetMemSize},
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_MoveTo_create_static",
            &pymirel_overload<"pymirel_mirel2d_MoveTo_create_static",
                              static_cast<mirel2d::MoveTo* (*)(float, const mirel2d::Vec3&)>(&mirel2d::MoveTo::create)>,
            &pymirel_overload<"pymirel_mirel2d_MoveTo_create_static",
                              static_cast<mirel2d::MoveTo* (*)(float, const mirel2d::Vec2&)>(
                                  &mirel2d::MoveTo::create)>>,
        true, kMoveTo_create},
};

constexpr DeclaredOverload kRotateBy_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// A call with three numbers can only be the first form: (1.0, 30.0, 60.0) gives angleX 30 and
// angleY 60. With two arguments the type decides: (1.0, 90.0) fits the single angle, and a
// duration with a Vec3 fits the last form.
constexpr DeclaredOverload kRotateBy_create[] = {
    {"static RotateBy* create(float duration, float angleX, float angleY);", ""},
    {"static RotateBy* create(float duration, float angle);", ""},
    {"static RotateBy* create(float duration, const Vec3& angles);", ""}};
const Row kRotateByRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_RotateBy_GetMemSize", &mirel2d::RotateBy::GetMemSize>, false,
        kRotateBy_GetMemSize},
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_RotateBy_create_static",
            &pymirel_overload<"pymirel_mirel2d_RotateBy_create_static",
                              static_cast<mirel2d::RotateBy* (*)(float, float, float)>(&mirel2d::RotateBy::create)>,
            &pymirel_overload<"pymirel_mirel2d_RotateBy_create_static",
                              static_cast<mirel2d::RotateBy* (*)(float, float)>(&mirel2d::RotateBy::create)>,
            &pymirel_overload<"pymirel_mirel2d_RotateBy_create_static",
                              static_cast<mirel2d::RotateBy* (*)(float, const mirel2d::Vec3&)>(
                                  &mirel2d::RotateBy::create)>>,
        true, kRotateBy_create},
};

constexpr DeclaredOverload kRotateTo_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// The single-angle form comes first here, while RotateBy starts with the form that has two angles.
// The overloads in the row below follow this same order, so the lists of the two types cannot be
// copied over each other unchanged.
constexpr DeclaredOverload kRotateTo_create[] = {
    {"static RotateTo* create(float duration, float angle);", ""},
    {"static RotateTo* create(float duration, float angleX, float angleY);", ""},
    {"static RotateTo* create(float duration, const Vec3& angles);", ""}};
const Row kRotateToRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_RotateTo_GetMemSize", &mirel2d::RotateTo::GetMemSize>, false,
        kRotateTo_GetMemSize},
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_RotateTo_create_static",
            &pymirel_overload<"pymirel_mirel2d_RotateTo_create_static",
                              static_cast<mirel2d::RotateTo* (*)(float, float)>(&mirel2d::RotateTo::create)>,
            &pymirel_overload<"pymirel_mirel2d_RotateTo_create_static",
                              static_cast<mirel2d::RotateTo* (*)(float, float, float)>(&mirel2d::RotateTo::create)>,
            &pymirel_overload<"pymirel_mirel2d_RotateTo_create_static",
                              static_cast<mirel2d::RotateTo* (*)(float, const mirel2d::Vec3&)>(
                                  &mirel2d::RotateTo::create)>>,
        true, kRotateTo_create},
};

constexpr DeclaredOverload kScaleTo_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// The number of arguments is enough to tell these forms apart. (1.0, 2.0) is one scale, (1.0, 2.0,
// 3.0) sets scaleX to 2 and scaleY to 3, and (1.0, 2.0, 3.0, 4.0) adds scaleZ 4. The first number
// is the duration in all three.
constexpr DeclaredOverload kScaleTo_create[] = {
    {"static ScaleTo* create(float duration, float scaleX, float scaleY);", ""},
    {"static ScaleTo* create(float duration, float scale);", ""},
    {"static ScaleTo* create(float duration, float scaleX, float scaleY, float scaleZ);", ""}};
const Row kScaleToRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_ScaleTo_GetMemSize", &mirel2d::ScaleTo::GetMemSize>, false,
        kScaleTo_GetMemSize},
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_ScaleTo_create_static",
            &pymirel_overload<"pymirel_mirel2d_ScaleTo_create_static",
                              static_cast<mirel2d::ScaleTo* (*)(float, float, float)>(&mirel2d::ScaleTo::create)>,
            &pymirel_overload<"pymirel_mirel2d_ScaleTo_create_static",
                              static_cast<mirel2d::ScaleTo* (*)(float, float)>(&mirel2d::ScaleTo::create)>,
            &pymirel_overload<"pymirel_mirel2d_ScaleTo_create_static",
                              static_cast<mirel2d::ScaleTo* (*)(float, float, float, float)>(
                                  &mirel2d::ScaleTo::create)>>,
        true, kScaleTo_create},
};

// The forms and their order are those of ScaleTo. A script that passes two numbers to either type
// therefore gives a duration and one scale, never scaleX and scaleY without a duration.
constexpr DeclaredOverload kScaleBy_create[] = {
    {"static ScaleBy* create(float duration, float scaleX, float scaleY);", ""},
    {"static ScaleBy* create(float duration, float scale);", ""},
    {"static ScaleBy* create(float duration, float scaleX, float scaleY, float scaleZ);", ""}};
// ScaleBy has only its factory here. Unlike ScaleTo, it has no GetMemSize row of its own.
const Row kScaleByRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_ScaleBy_create_static",
            &pymirel_overload<"pymirel_mirel2d_ScaleBy_create_static",
                              static_cast<mirel2d::ScaleBy* (*)(float, float, float)>(&mirel2d::ScaleBy::create)>,
            &pymirel_overload<"pymirel_mirel2d_ScaleBy_create_static",
                              static_cast<mirel2d::ScaleBy* (*)(float, float)>(&mirel2d::ScaleBy::create)>,
            &pymirel_overload<"pymirel_mirel2d_ScaleBy_create_static",
                              static_cast<mirel2d::ScaleBy* (*)(float, float, float, float)>(
                                  &mirel2d::ScaleBy::create)>>,
        true, kScaleBy_create},
};

constexpr DeclaredOverload kSkewTo_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// With a single create in the class, its address is already one function, so the plain template
// does without a cast. If the toolkit gained a second form, this row would stop compiling and
// would need a dispatcher like the ones above.
constexpr DeclaredOverload kSkewTo_create[] = {
    {"static SkewTo* create(float duration, float skewX, float skewY);", ""}};
const Row kSkewToRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_SkewTo_GetMemSize", &mirel2d::SkewTo::GetMemSize>, false,
        kSkewTo_GetMemSize},
    Row{"create", &pymirel_method<"pymirel_mirel2d_SkewTo_create_static", &mirel2d::SkewTo::create>, true,
        kSkewTo_create},
};

constexpr DeclaredOverload kSkewBy_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// Apart from the return type, the signature is that of SkewTo::create: three floats, the duration
// first. The compiler has no way to notice the two factories standing in each other's rows.
constexpr DeclaredOverload kSkewBy_create[] = {
    {"static SkewBy* create(float duration, float deltaSkewX, float deltaSkewY);", ""}};
const Row kSkewByRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_SkewBy_GetMemSize", &mirel2d::SkewBy::GetMemSize>, false,
        kSkewBy_GetMemSize},
    Row{"create", &pymirel_method<"pymirel_mirel2d_SkewBy_create_static", &mirel2d::SkewBy::create>, true,
        kSkewBy_create},
};

constexpr DeclaredOverload kJumpBy_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// The order is duration, position, height, jumps. The last is a signed whole number, while the
// height is a float, so swapping the two changes the meaning and not just the precision: height
// 2.5 cannot be carried by the jumps parameter.
constexpr DeclaredOverload kJumpBy_create[] = {
    {"static JumpBy* create(float duration, const Vec2& position, float height, int32_t jumps);", ""}};
const Row kJumpByRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_JumpBy_GetMemSize", &mirel2d::JumpBy::GetMemSize>, false,
        kJumpBy_GetMemSize},
    Row{"create", &pymirel_method<"pymirel_mirel2d_JumpBy_create_static", &mirel2d::JumpBy::create>, true,
        kJumpBy_create},
};

constexpr DeclaredOverload kJumpTo_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// The parameters are the same as for JumpBy, position included. What the position means is settled
// by the class whose create is called, so the pointer in the row is what keeps the two apart.
constexpr DeclaredOverload kJumpTo_create[] = {
    {"static JumpTo* create(float duration, const Vec2& position, float height, int32_t jumps);", ""}};
const Row kJumpToRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_JumpTo_GetMemSize", &mirel2d::JumpTo::GetMemSize>, false,
        kJumpTo_GetMemSize},
    Row{"create", &pymirel_method<"pymirel_mirel2d_JumpTo_create_static", &mirel2d::JumpTo::create>, true,
        kJumpTo_create},
};

constexpr DeclaredOverload kBlink_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// The count is signed, so the type itself lets zero and negative numbers through. Repeat, by
// contrast, takes its count unsigned.
constexpr DeclaredOverload kBlink_create[] = {{"static Blink* create(float duration, int32_t blinks);", ""}};
const Row kBlinkRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_Blink_GetMemSize", &mirel2d::Blink::GetMemSize>, false,
        kBlink_GetMemSize},
    Row{"create", &pymirel_method<"pymirel_mirel2d_Blink_create_static", &mirel2d::Blink::create>, true, kBlink_create},
};

constexpr DeclaredOverload kFadeTo_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// The opacity is a byte from 0 to 255 and not a fraction from 0 to 1. About half is 128, since 128
// / 255 is roughly 0.5, and a value such as 0.5 cannot be held by the parameter.
constexpr DeclaredOverload kFadeTo_create[] = {{"static FadeTo* create(float duration, uint8_t opacity);", ""}};
const Row kFadeToRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_FadeTo_GetMemSize", &mirel2d::FadeTo::GetMemSize>, false,
        kFadeTo_GetMemSize},
    Row{"create", &pymirel_method<"pymirel_mirel2d_FadeTo_create_static", &mirel2d::FadeTo::create>, true,
        kFadeTo_create},
};

// The parameter is the general FadeTo pointer, so the reverse action is not tied by its type to
// FadeOut.
constexpr DeclaredOverload kFadeIn_setReverseAction[] = {{"void setReverseAction(FadeTo* action);", ""}};
// Only the duration is given, since the factory has no opacity parameter. To fade to a chosen
// opacity, a script has to use FadeTo.
constexpr DeclaredOverload kFadeIn_create[] = {{"static FadeIn* create(float duration);", ""}};
const Row kFadeInRows[] = {
    Row{"setReverseAction",
        &pymirel_method<"pymirel_mirel2d_FadeIn_setReverseAction", &mirel2d::FadeIn::setReverseAction>, false,
        kFadeIn_setReverseAction},
    Row{"create", &pymirel_method<"pymirel_mirel2d_FadeIn_create_static", &mirel2d::FadeIn::create>, true,
        kFadeIn_create},
};

// This mirrors FadeIn: the same two methods with the same parameter types. A row copied between
// the two must have its name string, its pointer and its declaration text changed together.
constexpr DeclaredOverload kFadeOut_setReverseAction[] = {{"void setReverseAction(FadeTo* action);", ""}};
constexpr DeclaredOverload kFadeOut_create[] = {{"static FadeOut* create(float duration);", ""}};
const Row kFadeOutRows[] = {
    Row{"setReverseAction",
        &pymirel_method<"pymirel_mirel2d_FadeOut_setReverseAction", &mirel2d::FadeOut::setReverseAction>, false,
        kFadeOut_setReverseAction},
    Row{"create", &pymirel_method<"pymirel_mirel2d_FadeOut_create_static", &mirel2d::FadeOut::create>, true,
        kFadeOut_create},
};

constexpr DeclaredOverload kTintTo_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// Here the count decides: a duration with a Color3B is two arguments, and a duration with separate
// channels is four. (1.0, 255, 0, 0) gives red 255, green 0 and blue 0. Each channel is a byte, so
// the largest value is 255.
constexpr DeclaredOverload kTintTo_create[] = {
    {"static TintTo* create(float duration, const Color3B& color);", ""},
    {"static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);", ""}};
const Row kTintToRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_TintTo_GetMemSize", &mirel2d::TintTo::GetMemSize>, false,
        kTintTo_GetMemSize},
    Row{"create",
        &pymirel_dispatcher<"pymirel_mirel2d_TintTo_create_static",
                            &pymirel_overload<"pymirel_mirel2d_TintTo_create_static",
                                              static_cast<mirel2d::TintTo* (*)(float, const mirel2d::Color3B&)>(
                                                  &mirel2d::TintTo::create)>,
                            &pymirel_overload<"pymirel_mirel2d_TintTo_create_static",
                                              static_cast<mirel2d::TintTo* (*)(float, uint8_t, uint8_t, uint8_t)>(
                                                  &mirel2d::TintTo::create)>>,
        true, kTintTo_create},
};

constexpr DeclaredOverload kTintBy_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// The changes are signed 16-bit numbers where TintTo takes bytes. Going from one end of a channel
// to the other is a change between -255 and 255. An unsigned byte has no negative half and a
// signed one stops at 127, so neither could hold it.
constexpr DeclaredOverload kTintBy_create[] = {
    {"static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);", ""}};
const Row kTintByRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_TintBy_GetMemSize", &mirel2d::TintBy::GetMemSize>, false,
        kTintBy_GetMemSize},
    Row{"create", &pymirel_method<"pymirel_mirel2d_TintBy_create_static", &mirel2d::TintBy::create>, true,
        kTintBy_create},
};

// The method is declared virtual, so an ease that overrides it gives its own answer through this
// row. As declared, the base returns the pointer it already holds and makes no new action.
constexpr DeclaredOverload kActionEase_getInnerAction[] = {
    {"virtual ActionInterval* getInnerAction() const { return inner; }", ""}};
// ActionEase, EaseRateAction and EaseElastic have no create row. A script gets eases from the
// concrete types further down, and these three tables only add the calls that such eases have in
// common.
const Row kActionEaseRows[] = {
    Row{"getInnerAction",
        &pymirel_method<"pymirel_mirel2d_ActionEase_getInnerAction", &mirel2d::ActionEase::getInnerAction>, false,
        kActionEase_getInnerAction},
};

// As declared, the rate is replaced at once and without a check. This makes the rate given to
// EaseIn, EaseOut or EaseInOut at creation a starting value that can still be changed.
constexpr DeclaredOverload kEaseRateAction_setRate[] = {{"void setRate(float value) { rate = value; }", ""}};
constexpr DeclaredOverload kEaseRateAction_getRate[] = {{"float getRate() const { return rate; }", ""}};
const Row kEaseRateActionRows[] = {
    Row{"setRate", &pymirel_method<"pymirel_mirel2d_EaseRateAction_setRate", &mirel2d::EaseRateAction::setRate>, false,
        kEaseRateAction_setRate},
    Row{"getRate", &pymirel_method<"pymirel_mirel2d_EaseRateAction_getRate", &mirel2d::EaseRateAction::getRate>, false,
        kEaseRateAction_getRate},
};

// The period plays the part here that the rate plays above: it can be given at creation or set
// afterwards. The elastic factories can also leave it out, which the three rate factories cannot.
constexpr DeclaredOverload kEaseElastic_setPeriod[] = {{"void setPeriod(float value) { period = value; }", ""}};
constexpr DeclaredOverload kEaseElastic_getPeriod[] = {{"float getPeriod() const { return period; }", ""}};
const Row kEaseElasticRows[] = {
    Row{"setPeriod", &pymirel_method<"pymirel_mirel2d_EaseElastic_setPeriod", &mirel2d::EaseElastic::setPeriod>, false,
        kEaseElastic_setPeriod},
    Row{"getPeriod", &pymirel_method<"pymirel_mirel2d_EaseElastic_getPeriod", &mirel2d::EaseElastic::getPeriod>, false,
        kEaseElastic_getPeriod},
};

// The rate is a required second argument, as the declaration gives it no default. That is why this
// row needs neither a dispatcher nor a helper like Elastic.
constexpr DeclaredOverload kEaseIn_create[] = {{"static EaseIn* create(ActionInterval* action, float rate);", ""}};
const Row kEaseInRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_EaseIn_create_static", &mirel2d::EaseIn::create>, true,
        kEaseIn_create},
};

constexpr DeclaredOverload kEaseOut_create[] = {{"static EaseOut* create(ActionInterval* action, float rate);", ""}};
const Row kEaseOutRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_EaseOut_create_static", &mirel2d::EaseOut::create>, true,
        kEaseOut_create},
};

// EaseIn, EaseOut and EaseInOut share one parameter list, so the compiler accepts any of their
// create functions in any of the three rows. Only the pointer decides which ease is made.
constexpr DeclaredOverload kEaseInOut_create[] = {
    {"static EaseInOut* create(ActionInterval* action, float rate);", ""}};
const Row kEaseInOutRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_EaseInOut_create_static", &mirel2d::EaseInOut::create>, true,
        kEaseInOut_create},
};

// The number of arguments picks the form. A call with the action alone goes through Elastic and
// gets the toolkit's period, while (action, 0.5) goes straight to create with the period 0.5.
constexpr DeclaredOverload kEaseElasticIn_create[] = {
    {"static EaseElasticIn* create(ActionInterval* action);", ""},
    {"static EaseElasticIn* create(ActionInterval* action, float period);", ""}};
// Both overloads end in the same toolkit function, EaseElasticIn::create; the first just lets the
// compiler add the last argument. No cast is needed because the class has one create with a
// default argument and not two overloads.
const Row kEaseElasticInRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_EaseElasticIn_create_static",
            &pymirel_overload<"pymirel_mirel2d_EaseElasticIn_create_static", &Elastic<mirel2d::EaseElasticIn>>,
            &pymirel_overload<"pymirel_mirel2d_EaseElasticIn_create_static", &mirel2d::EaseElasticIn::create>>,
        true, kEaseElasticIn_create},
};

constexpr DeclaredOverload kEaseElasticOut_create[] = {
    {"static EaseElasticOut* create(ActionInterval* action);", ""},
    {"static EaseElasticOut* create(ActionInterval* action, float period);", ""}};
// The type given to Elastic and the class in front of create have to be the same. With
// Elastic<EaseElasticIn> left here, the code would compile, and calls without a period would
// return a different ease than calls with one.
const Row kEaseElasticOutRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_EaseElasticOut_create_static",
            &pymirel_overload<"pymirel_mirel2d_EaseElasticOut_create_static", &Elastic<mirel2d::EaseElasticOut>>,
            &pymirel_overload<"pymirel_mirel2d_EaseElasticOut_create_static", &mirel2d::EaseElasticOut::create>>,
        true, kEaseElasticOut_create},
};

constexpr DeclaredOverload kEaseElasticInOut_create[] = {
    {"static EaseElasticInOut* create(ActionInterval* action);", ""},
    {"static EaseElasticInOut* create(ActionInterval* action, float period);", ""}};
// As with the other two elastic eases, a change to the toolkit's default period reaches scripts
// when this code is built again, because the default is filled in where Elastic calls create.
const Row kEaseElasticInOutRows[] = {
    Row{"create",
        &pymirel_dispatcher<
            "pymirel_mirel2d_EaseElasticInOut_create_static",
            &pymirel_overload<"pymirel_mirel2d_EaseElasticInOut_create_static", &Elastic<mirel2d::EaseElasticInOut>>,
            &pymirel_overload<"pymirel_mirel2d_EaseElasticInOut_create_static", &mirel2d::EaseElasticInOut::create>>,
        true, kEaseElasticInOut_create},
};

// From here to EaseCircleActionInOut, each create takes one ActionInterval and nothing more: no
// rate and no period. The shape of such a curve is fixed by its type, so a script changes it by
// choosing another type.
constexpr DeclaredOverload kEaseBackIn_create[] = {{"static EaseBackIn* create(ActionInterval* action);", ""}};
const Row kEaseBackInRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_EaseBackIn_create_static", &mirel2d::EaseBackIn::create>, true,
        kEaseBackIn_create},
};

constexpr DeclaredOverload kEaseBackOut_create[] = {{"static EaseBackOut* create(ActionInterval* action);", ""}};
const Row kEaseBackOutRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_EaseBackOut_create_static", &mirel2d::EaseBackOut::create>, true,
        kEaseBackOut_create},
};

constexpr DeclaredOverload kEaseBackInOut_create[] = {{"static EaseBackInOut* create(ActionInterval* action);", ""}};
const Row kEaseBackInOutRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_EaseBackInOut_create_static", &mirel2d::EaseBackInOut::create>, true,
        kEaseBackInOut_create},
};

// To add an ease of this kind, five places have to agree on the type: the declaration array, the
// row array, the name string, the pointer and the entry in kActions. The compiler finds a
// misspelled identifier, but not a valid one that belongs to a neighbouring ease.
constexpr DeclaredOverload kEaseBounceIn_create[] = {{"static EaseBounceIn* create(ActionInterval* action);", ""}};
const Row kEaseBounceInRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_EaseBounceIn_create_static", &mirel2d::EaseBounceIn::create>, true,
        kEaseBounceIn_create},
};

constexpr DeclaredOverload kEaseBounceOut_create[] = {{"static EaseBounceOut* create(ActionInterval* action);", ""}};
const Row kEaseBounceOutRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_EaseBounceOut_create_static", &mirel2d::EaseBounceOut::create>, true,
        kEaseBounceOut_create},
};

constexpr DeclaredOverload kEaseBounceInOut_create[] = {
    {"static EaseBounceInOut* create(ActionInterval* action);", ""}};
const Row kEaseBounceInOutRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_EaseBounceInOut_create_static", &mirel2d::EaseBounceInOut::create>,
        true, kEaseBounceInOut_create},
};

// The inner action has to be an ActionInterval, as for the other eases. Since ActionEase's
// getInnerAction also answers an ActionInterval, what goes in through create can come out under
// the same type.
constexpr DeclaredOverload kEaseSineIn_create[] = {{"static EaseSineIn* create(ActionInterval* action);", ""}};
const Row kEaseSineInRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_EaseSineIn_create_static", &mirel2d::EaseSineIn::create>, true,
        kEaseSineIn_create},
};

constexpr DeclaredOverload kEaseSineOut_create[] = {{"static EaseSineOut* create(ActionInterval* action);", ""}};
const Row kEaseSineOutRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_EaseSineOut_create_static", &mirel2d::EaseSineOut::create>, true,
        kEaseSineOut_create},
};

constexpr DeclaredOverload kEaseSineInOut_create[] = {{"static EaseSineInOut* create(ActionInterval* action);", ""}};
const Row kEaseSineInOutRows[] = {
    Row{"create", &pymirel_method<"pymirel_mirel2d_EaseSineInOut_create_static", &mirel2d::EaseSineInOut::create>, true,
        kEaseSineInOut_create},
};

// The declaration text spells the return type in full, and it has to be the class whose pointer
// the row holds. The text is the one place among these where a wrong type name passes the compiler
// unseen even if no such class exists.
constexpr DeclaredOverload kEaseExponentialIn_create[] = {
    {"static EaseExponentialIn* create(ActionInterval* action);", ""}};
const Row kEaseExponentialInRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseExponentialIn_create_static", &mirel2d::EaseExponentialIn::create>, true,
        kEaseExponentialIn_create},
};

constexpr DeclaredOverload kEaseExponentialOut_create[] = {
    {"static EaseExponentialOut* create(ActionInterval* action);", ""}};
const Row kEaseExponentialOutRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseExponentialOut_create_static", &mirel2d::EaseExponentialOut::create>, true,
        kEaseExponentialOut_create},
};

constexpr DeclaredOverload kEaseExponentialInOut_create[] = {
    {"static EaseExponentialInOut* create(ActionInterval* action);", ""}};
const Row kEaseExponentialInOutRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseExponentialInOut_create_static", &mirel2d::EaseExponentialInOut::create>,
        true, kEaseExponentialInOut_create},
};

// From the quadratic eases to the circle ones, the class names have Action between the curve and
// the direction: EaseQuadraticActionIn, but EaseSineIn. The script type in kActions and the
// generated name both follow the C++ class exactly, so evening out the spelling on one side would
// break the match.
constexpr DeclaredOverload kEaseQuadraticActionIn_create[] = {
    {"static EaseQuadraticActionIn* create(ActionInterval* action);", ""}};
const Row kEaseQuadraticActionInRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseQuadraticActionIn_create_static", &mirel2d::EaseQuadraticActionIn::create>,
        true, kEaseQuadraticActionIn_create},
};

constexpr DeclaredOverload kEaseQuadraticActionOut_create[] = {
    {"static EaseQuadraticActionOut* create(ActionInterval* action);", ""}};
const Row kEaseQuadraticActionOutRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseQuadraticActionOut_create_static",
                        &mirel2d::EaseQuadraticActionOut::create>,
        true, kEaseQuadraticActionOut_create},
};

constexpr DeclaredOverload kEaseQuadraticActionInOut_create[] = {
    {"static EaseQuadraticActionInOut* create(ActionInterval* action);", ""}};
const Row kEaseQuadraticActionInOutRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseQuadraticActionInOut_create_static",
                        &mirel2d::EaseQuadraticActionInOut::create>,
        true, kEaseQuadraticActionInOut_create},
};

// In, Out and InOut are three separate classes and not settings of one. Each curve therefore has
// three row arrays and three entries in kActions, and dropping one of them takes away that
// direction's create and leaves the other two working.
constexpr DeclaredOverload kEaseCubicActionIn_create[] = {
    {"static EaseCubicActionIn* create(ActionInterval* action);", ""}};
const Row kEaseCubicActionInRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseCubicActionIn_create_static", &mirel2d::EaseCubicActionIn::create>, true,
        kEaseCubicActionIn_create},
};

constexpr DeclaredOverload kEaseCubicActionOut_create[] = {
    {"static EaseCubicActionOut* create(ActionInterval* action);", ""}};
const Row kEaseCubicActionOutRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseCubicActionOut_create_static", &mirel2d::EaseCubicActionOut::create>, true,
        kEaseCubicActionOut_create},
};

constexpr DeclaredOverload kEaseCubicActionInOut_create[] = {
    {"static EaseCubicActionInOut* create(ActionInterval* action);", ""}};
const Row kEaseCubicActionInOutRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseCubicActionInOut_create_static", &mirel2d::EaseCubicActionInOut::create>,
        true, kEaseCubicActionInOut_create},
};

// Quartic and quintic differ by a few letters and have the same parameters, so a mix-up between
// them shows only in how the motion looks. When editing, compare the class in the pointer with the
// name string next to it.
constexpr DeclaredOverload kEaseQuarticActionIn_create[] = {
    {"static EaseQuarticActionIn* create(ActionInterval* action);", ""}};
const Row kEaseQuarticActionInRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseQuarticActionIn_create_static", &mirel2d::EaseQuarticActionIn::create>,
        true, kEaseQuarticActionIn_create},
};

constexpr DeclaredOverload kEaseQuarticActionOut_create[] = {
    {"static EaseQuarticActionOut* create(ActionInterval* action);", ""}};
const Row kEaseQuarticActionOutRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseQuarticActionOut_create_static", &mirel2d::EaseQuarticActionOut::create>,
        true, kEaseQuarticActionOut_create},
};

constexpr DeclaredOverload kEaseQuarticActionInOut_create[] = {
    {"static EaseQuarticActionInOut* create(ActionInterval* action);", ""}};
const Row kEaseQuarticActionInOutRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseQuarticActionInOut_create_static",
                        &mirel2d::EaseQuarticActionInOut::create>,
        true, kEaseQuarticActionInOut_create},
};

// Apart from the type names, this table has the same form as the quartic one: a static create, one
// declaration text and no overloads.
constexpr DeclaredOverload kEaseQuinticActionIn_create[] = {
    {"static EaseQuinticActionIn* create(ActionInterval* action);", ""}};
const Row kEaseQuinticActionInRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseQuinticActionIn_create_static", &mirel2d::EaseQuinticActionIn::create>,
        true, kEaseQuinticActionIn_create},
};

constexpr DeclaredOverload kEaseQuinticActionOut_create[] = {
    {"static EaseQuinticActionOut* create(ActionInterval* action);", ""}};
const Row kEaseQuinticActionOutRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseQuinticActionOut_create_static", &mirel2d::EaseQuinticActionOut::create>,
        true, kEaseQuinticActionOut_create},
};

constexpr DeclaredOverload kEaseQuinticActionInOut_create[] = {
    {"static EaseQuinticActionInOut* create(ActionInterval* action);", ""}};
const Row kEaseQuinticActionInOutRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseQuinticActionInOut_create_static",
                        &mirel2d::EaseQuinticActionInOut::create>,
        true, kEaseQuinticActionInOut_create},
};

// The circle eases are the last with a fixed curve. The Bezier ease further down has the same
// one-argument create but takes its numbers through a separate call.
constexpr DeclaredOverload kEaseCircleActionIn_create[] = {
    {"static EaseCircleActionIn* create(ActionInterval* action);", ""}};
const Row kEaseCircleActionInRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseCircleActionIn_create_static", &mirel2d::EaseCircleActionIn::create>, true,
        kEaseCircleActionIn_create},
};

constexpr DeclaredOverload kEaseCircleActionOut_create[] = {
    {"static EaseCircleActionOut* create(ActionInterval* action);", ""}};
const Row kEaseCircleActionOutRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseCircleActionOut_create_static", &mirel2d::EaseCircleActionOut::create>,
        true, kEaseCircleActionOut_create},
};

constexpr DeclaredOverload kEaseCircleActionInOut_create[] = {
    {"static EaseCircleActionInOut* create(ActionInterval* action);", ""}};
const Row kEaseCircleActionInOutRows[] = {
    Row{"create",
        &pymirel_method<"pymirel_mirel2d_EaseCircleActionInOut_create_static", &mirel2d::EaseCircleActionInOut::create>,
        true, kEaseCircleActionInOut_create},
};

// The toolkit has no Bezier actions: the rows ask whatever action the wrapper holds, whose own
// class answers, as every GetMemSize row does.
size_t BezierMemSize(mirel2d::ActionInterval& action) { return action.GetMemSize(); }

// The text shows a const override, yet the function behind the row is the free BezierMemSize. The
// text is thus no guide to a member of that name in a BezierBy class of the toolkit.
constexpr DeclaredOverload kBezierBy_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// BezierMemSize takes the action as its first parameter, where a member function would have it as
// this. The row is still marked false, so it is called on an object. With no create row here, the
// table gives scripts no way to make a BezierBy.
const Row kBezierByRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_BezierBy_GetMemSize", &BezierMemSize>, false,
        kBezierBy_GetMemSize},
};
constexpr DeclaredOverload kBezierTo_GetMemSize[] = {{"size_t GetMemSize() const override;", ""}};
// BezierTo uses the same function as BezierBy; only the name string sets the two apart. The
// parameter is an ActionInterval reference because that is the type on which GetMemSize is called,
// and the virtual call then finds the real class.
const Row kBezierToRows[] = {
    Row{"GetMemSize", &pymirel_method<"pymirel_mirel2d_BezierTo_GetMemSize", &BezierMemSize>, false,
        kBezierTo_GetMemSize},
};

// The spelling Paramer is the toolkit member's own and is repeated in the text, the script name
// and the generated name. Scripts call it by this name, so correcting it in the row alone would
// break them.
constexpr DeclaredOverload kEaseBezierAction_setBezierParamer[] = {
    {"virtual void setBezierParamer(float p0, float p1, float p2, float p3);", ""}};
// The factory takes the action and none of the four curve numbers. They are given afterwards
// through setBezierParamer, in the order p0 to p3, all four in one call, so changing one of them
// means passing the other three again.
constexpr DeclaredOverload kEaseBezierAction_create[] = {
    {"static EaseBezierAction* create(ActionInterval* action);", ""}};
const Row kEaseBezierActionRows[] = {
    Row{"setBezierParamer",
        &pymirel_method<"pymirel_mirel2d_EaseBezierAction_setBezierParamer",
                        &mirel2d::EaseBezierAction::setBezierParamer>,
        false, kEaseBezierAction_setBezierParamer},
    Row{"create", &pymirel_method<"pymirel_mirel2d_EaseBezierAction_create_static", &mirel2d::EaseBezierAction::create>,
        true, kEaseBezierAction_create},
};

// This table joins each script type name to its rows. The row arrays have internal linkage, so one
// without an entry here cannot be reached from outside and its methods never get to scripts. The
// names are plain strings: an entry that pairs EaseIn with the rows of EaseOut would compile. The
// third field is null in every entry.
const CcTypeMethods kActions[] = {
    {"Action", kActionRows, nullptr},
    {"FiniteTimeAction", kFiniteTimeActionRows, nullptr},
    {"ActionInterval", kActionIntervalRows, nullptr},
    {"Show", kShowRows, nullptr},
    {"Hide", kHideRows, nullptr},
    {"ToggleVisibility", kToggleVisibilityRows, nullptr},
    {"RemoveSelf", kRemoveSelfRows, nullptr},
    {"FlipX", kFlipXRows, nullptr},
    {"FlipY", kFlipYRows, nullptr},
    {"Place", kPlaceRows, nullptr},
    {"CallFunc", kCallFuncRows, nullptr},
    {"Sequence", kSequenceRows, nullptr},
    {"Spawn", kSpawnRows, nullptr},
    {"Repeat", kRepeatRows, nullptr},
    {"RepeatForever", kRepeatForeverRows, nullptr},
    {"Speed", kSpeedRows, nullptr},
    {"Follow", kFollowRows, nullptr},
    {"DelayTime", kDelayTimeRows, nullptr},
    {"MoveBy", kMoveByRows, nullptr},
    {"MoveTo", kMoveToRows, nullptr},
    {"RotateBy", kRotateByRows, nullptr},
    {"RotateTo", kRotateToRows, nullptr},
    {"ScaleTo", kScaleToRows, nullptr},
    {"ScaleBy", kScaleByRows, nullptr},
    {"SkewTo", kSkewToRows, nullptr},
    {"SkewBy", kSkewByRows, nullptr},
    {"JumpBy", kJumpByRows, nullptr},
    {"JumpTo", kJumpToRows, nullptr},
    {"Blink", kBlinkRows, nullptr},
    {"FadeTo", kFadeToRows, nullptr},
    {"FadeIn", kFadeInRows, nullptr},
    {"FadeOut", kFadeOutRows, nullptr},
    {"TintTo", kTintToRows, nullptr},
    {"TintBy", kTintByRows, nullptr},
    {"ActionEase", kActionEaseRows, nullptr},
    {"EaseRateAction", kEaseRateActionRows, nullptr},
    {"EaseElastic", kEaseElasticRows, nullptr},
    {"EaseIn", kEaseInRows, nullptr},
    {"EaseOut", kEaseOutRows, nullptr},
    {"EaseInOut", kEaseInOutRows, nullptr},
    {"EaseElasticIn", kEaseElasticInRows, nullptr},
    {"EaseElasticOut", kEaseElasticOutRows, nullptr},
    {"EaseElasticInOut", kEaseElasticInOutRows, nullptr},
    {"EaseBackIn", kEaseBackInRows, nullptr},
    {"EaseBackOut", kEaseBackOutRows, nullptr},
    {"EaseBackInOut", kEaseBackInOutRows, nullptr},
    {"EaseBounceIn", kEaseBounceInRows, nullptr},
    {"EaseBounceOut", kEaseBounceOutRows, nullptr},
    {"EaseBounceInOut", kEaseBounceInOutRows, nullptr},
    {"EaseSineIn", kEaseSineInRows, nullptr},
    {"EaseSineOut", kEaseSineOutRows, nullptr},
    {"EaseSineInOut", kEaseSineInOutRows, nullptr},
    {"EaseExponentialIn", kEaseExponentialInRows, nullptr},
    {"EaseExponentialOut", kEaseExponentialOutRows, nullptr},
    {"EaseExponentialInOut", kEaseExponentialInOutRows, nullptr},
    {"EaseQuadraticActionIn", kEaseQuadraticActionInRows, nullptr},
    {"EaseQuadraticActionOut", kEaseQuadraticActionOutRows, nullptr},
    {"EaseQuadraticActionInOut", kEaseQuadraticActionInOutRows, nullptr},
    {"EaseCubicActionIn", kEaseCubicActionInRows, nullptr},
    {"EaseCubicActionOut", kEaseCubicActionOutRows, nullptr},
    {"EaseCubicActionInOut", kEaseCubicActionInOutRows, nullptr},
    {"EaseQuarticActionIn", kEaseQuarticActionInRows, nullptr},
    {"EaseQuarticActionOut", kEaseQuarticActionOutRows, nullptr},
    {"EaseQuarticActionInOut", kEaseQuarticActionInOutRows, nullptr},
    {"EaseQuinticActionIn", kEaseQuinticActionInRows, nullptr},
    {"EaseQuinticActionOut", kEaseQuinticActionOutRows, nullptr},
    {"EaseQuinticActionInOut", kEaseQuinticActionInOutRows, nullptr},
    {"EaseCircleActionIn", kEaseCircleActionInRows, nullptr},
    {"EaseCircleActionOut", kEaseCircleActionOutRows, nullptr},
    {"EaseCircleActionInOut", kEaseCircleActionInOutRows, nullptr},
    {"EaseBezierAction", kEaseBezierActionRows, nullptr},
    {"BezierBy", kBezierByRows, nullptr},
    {"BezierTo", kBezierToRows, nullptr},
};

}  // namespace

// The span refers to kActions and copies nothing. The table and the row arrays behind it have
// static storage, so the result stays valid after the call and the caller has nothing to free. Its
// length comes from the array itself, so a new entry needs no count to be changed.
std::span<const CcTypeMethods> ActionMethods() { return kActions; }

}  // namespace zubo::pymirel
