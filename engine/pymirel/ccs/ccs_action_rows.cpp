// The rows of the older editor's actions: the manager that files each layout's named animations,
// the animations (played with or without a toolkit call-function action run at their end), the
// per-widget nodes and the key frames of five kinds, whose actions come back as the toolkit's own
// (most-derived) action types. A frame's easing parameters cannot be given from a script: the list
// form is refused, and the frame keeps its own.
#include <Python.h>

#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_frame.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_manager_ex.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_node.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_object.h"
#include "engine/mirel2d/mirel/ui/widget.h"
#include "engine/pymirel/ccs/ccs_rows.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::ActionInterval;
using mirel2d::CallFunc;
using mirel2d::ui::Widget;
using mirelstudio::ActionFadeFrame;
using mirelstudio::ActionFrame;
using mirelstudio::ActionManagerEx;
using mirelstudio::ActionMoveFrame;
using mirelstudio::ActionNode;
using mirelstudio::ActionObject;
using mirelstudio::ActionRotationFrame;
using mirelstudio::ActionScaleFrame;
using mirelstudio::ActionTintFrame;

// The form of getAction that also takes a source frame. The cast is made on Kind itself: a class
// that declares one form of getAction hides the inherited ones from this lookup, so the template
// compiles just for a Kind that offers the two-argument form. Here that is ActionFrame and
// ActionRotationFrame.
template <typename Kind>
constexpr auto kFromSource = static_cast<ActionInterval* (Kind::*)(float, ActionFrame*)>(&Kind::getAction);
// The form with a duration alone, used for the base and for the five kinds. getAction is virtual,
// so a call through the pointer for ActionFrame still runs the override of the frame's real class.
template <typename Kind>
constexpr auto kForDuration = static_cast<ActionInterval* (Kind::*)(float)>(&Kind::getAction);

// A row of the base frame: script name, wrapper, not static, and the C++ declaration as text. The
// text is a string that the compiler does not compare with the class, so it has to be changed by
// hand together with the method.
#define F(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_ActionFrame_" #NAME, FN>, false, kDeclared < DECL> }
// A kind's own row.
#define K(KIND, NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_" #KIND "_" #NAME, FN>, false, kDeclared < DECL> }
// The row calls StudioMemoryOf for the kind, not the method quoted in the text. By that text the
// size is the object plus the room reserved for easing parameters: a capacity of 4 floats adds 16
// bytes to sizeof(Self).
#define KIND_MEMORY(KIND)                      \
    K(KIND, GetMemSize, &StudioMemoryOf<KIND>, \
      "size_t GetMemSize() const override { return sizeof(Self) + easingParameters.capacity() * sizeof(float); }")
// For kinds with the duration form alone. ActionRotationFrame has two forms and therefore writes
// its own row with a dispatcher.
#define KIND_ACTION(KIND) \
    K(KIND, getAction, kForDuration<KIND>, "mirel2d::ActionInterval* getAction(float duration) override;")

// getAction is offered in two forms, the longer one tried first: getAction(0.5, frame) takes it
// and getAction(0.5) goes on to the second. kDeclaredTwo lists the declarations in the same order
// as the overloads, and they should be kept so. The index, time, type and easing rows are for the
// data the kinds share.
const Row kActionFrameRows[] = {
    Row{"getAction",
        &pymirel_dispatcher<
            "pymirel_mirel2d_studio_ActionFrame_getAction",
            &pymirel_overload<"pymirel_mirel2d_studio_ActionFrame_getAction", kFromSource<ActionFrame>>,
            &pymirel_overload<"pymirel_mirel2d_studio_ActionFrame_getAction", kForDuration<ActionFrame>>>,
        false,
        kDeclaredTwo<"virtual mirel2d::ActionInterval* getAction(float duration, ActionFrame* sourceFrame);",
                     "virtual mirel2d::ActionInterval* getAction(float duration);">},
    F(setFrameIndex, &ActionFrame::setFrameIndex, "void setFrameIndex(int32_t index) { frameIndex = index; }"),
    F(getFrameIndex, &ActionFrame::getFrameIndex, "int32_t getFrameIndex() const { return frameIndex; }"),
    F(setFrameTime, &ActionFrame::setFrameTime, "void setFrameTime(float time) { frameTime = time; }"),
    F(getFrameTime, &ActionFrame::getFrameTime, "float getFrameTime() const { return frameTime; }"),
    F(setFrameType, &ActionFrame::setFrameType, "void setFrameType(int32_t type) { frameType = type; }"),
    F(getFrameType, &ActionFrame::getFrameType, "int32_t getFrameType() const { return frameType; }"),
    F(setEasingType, &ActionFrame::setEasingType, "void setEasingType(int32_t type) { easingType = type; }"),
    F(getEasingType, &ActionFrame::getEasingType, "int32_t getEasingType() const { return easingType; }"),
    F(setEasingParameter, &ActionFrame::setEasingParameter,
      "virtual void setEasingParameter(const std::vector<float>& parameters);"),
    F(GetMemSize, &StudioMemoryOf<ActionFrame>, "size_t GetMemSize() const override;"),
};

// The rows here are those particular to a move: its own getAction and size, and the position. The
// wrapper names carry ActionMoveFrame, so they stay distinct from the rows of the base. The
// position is copied in and out, so changing a vector returned by getPosition does not move the
// frame.
const Row kActionMoveFrameRows[] = {
    KIND_ACTION(ActionMoveFrame),
    KIND_MEMORY(ActionMoveFrame),
    K(ActionMoveFrame, setPosition, &ActionMoveFrame::setPosition,
      "void setPosition(const mirel2d::Vec2& value) { position = value; }"),
    K(ActionMoveFrame, getPosition, &ActionMoveFrame::getPosition,
      "mirel2d::Vec2 getPosition() const { return position; }"),
};

// The two axes are stored apart: setting x to 2 leaves y as it was, and an even scale takes two
// calls.
const Row kActionScaleFrameRows[] = {
    KIND_ACTION(ActionScaleFrame),
    KIND_MEMORY(ActionScaleFrame),
    K(ActionScaleFrame, setScaleX, &ActionScaleFrame::setScaleX, "void setScaleX(float value) { scaleX = value; }"),
    K(ActionScaleFrame, getScaleX, &ActionScaleFrame::getScaleX, "float getScaleX() const { return scaleX; }"),
    K(ActionScaleFrame, setScaleY, &ActionScaleFrame::setScaleY, "void setScaleY(float value) { scaleY = value; }"),
    K(ActionScaleFrame, getScaleY, &ActionScaleFrame::getScaleY, "float getScaleY() const { return scaleY; }"),
};

// The one kind here with both forms of getAction, hence the dispatcher in place of KIND_ACTION.
// With KIND_ACTION a script could still ask by duration, but a call with a source frame would no
// longer match this class's own row.
const Row kActionRotationFrameRows[] = {
    Row{"getAction",
        &pymirel_dispatcher<
            "pymirel_mirel2d_studio_ActionRotationFrame_getAction",
            &pymirel_overload<"pymirel_mirel2d_studio_ActionRotationFrame_getAction", kFromSource<ActionRotationFrame>>,
            &pymirel_overload<"pymirel_mirel2d_studio_ActionRotationFrame_getAction",
                              kForDuration<ActionRotationFrame>>>,
        false,
        kDeclaredTwo<"mirel2d::ActionInterval* getAction(float duration, ActionFrame* sourceFrame) override;",
                     "mirel2d::ActionInterval* getAction(float duration) override;">},
    KIND_MEMORY(ActionRotationFrame),
    K(ActionRotationFrame, setRotation, &ActionRotationFrame::setRotation,
      "void setRotation(float value) { rotation = value; }"),
    K(ActionRotationFrame, getRotation, &ActionRotationFrame::getRotation,
      "float getRotation() const { return rotation; }"),
};

// The opacity crosses as an integer but is stored as a float: 127 becomes 127.0 and comes back as
// 127. By the declarations nothing clamps it, so 300 also comes back as 300. The cast in the
// getter cuts off a fraction, so 127.9 stored by native code would read as 127.
const Row kActionFadeFrameRows[] = {
    KIND_ACTION(ActionFadeFrame),
    KIND_MEMORY(ActionFadeFrame),
    K(ActionFadeFrame, setOpacity, &ActionFadeFrame::setOpacity,
      "void setOpacity(int32_t value) { opacity = static_cast<float>(value); }"),
    K(ActionFadeFrame, getOpacity, &ActionFadeFrame::getOpacity,
      "int32_t getOpacity() const { return static_cast<int32_t>(opacity); }"),
};

// Colour is passed as a Color3B value, without alpha; fading is a separate kind with its own
// opacity.
const Row kActionTintFrameRows[] = {
    KIND_ACTION(ActionTintFrame),
    KIND_MEMORY(ActionTintFrame),
    K(ActionTintFrame, setColor, &ActionTintFrame::setColor,
      "void setColor(const mirel2d::Color3B& value) { color = value; }"),
    K(ActionTintFrame, getColor, &ActionTintFrame::getColor, "mirel2d::Color3B getColor() const { return color; }"),
};

// MANAGER, OBJECT and NODE differ just in the class name put into the wrapper's name. They make
// instance rows with one form; static or overloaded methods are written out in the tables.
#define MANAGER(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_ActionManagerEx_" #NAME, FN>, false, kDeclared < DECL> }
#define OBJECT(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_ActionObject_" #NAME, FN>, false, kDeclared < DECL> }
#define NODE(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_ActionNode_" #NAME, FN>, false, kDeclared < DECL> }
// One form of an overloaded manager method. The variable part is the complete pointer-to-member
// type, which the cast uses to choose the overload; the result is an argument for
// pymirel_dispatcher.
#define MANAGER_FORM(NAME, ...) \
    &pymirel_overload<"pymirel_mirel2d_studio_ActionManagerEx_" #NAME, static_cast<__VA_ARGS__>(&ActionManagerEx::NAME)>

// Actions are reached in two ways, by layout file name or by root widget, and then by action name.
// Both play methods have a form with a CallFunc, tried first, and one without, so two arguments
// lead to the second. getInstance and destroyInstance are the static rows, with true and the
// suffix in their wrapper names. The release rows have three scopes: everything, one file name, or
// one root widget.
const Row kActionManagerExRows[] = {
    Row{"getInstance",
        &pymirel_method<"pymirel_mirel2d_studio_ActionManagerEx_getInstance_static", &ActionManagerEx::getInstance>,
        true, kDeclared<"static ActionManagerEx* getInstance();">},
    Row{"destroyInstance",
        &pymirel_method<"pymirel_mirel2d_studio_ActionManagerEx_destroyInstance_static",
                        &ActionManagerEx::destroyInstance>,
        true, kDeclared<"static void destroyInstance();">},
    MANAGER(getActionByName, &ActionManagerEx::getActionByName,
            "ActionObject* getActionByName(const char* jsonName, const char* actionName);"),
    MANAGER(getActionByWidget, &ActionManagerEx::getActionByWidget,
            "ActionObject* getActionByWidget(mirel2d::ui::Widget* root, const char* actionName);"),
    Row{"playActionByName",
        &pymirel_dispatcher<
            "pymirel_mirel2d_studio_ActionManagerEx_playActionByName",
            MANAGER_FORM(playActionByName, ActionObject* (ActionManagerEx::*)(const char*, const char*, CallFunc*)),
            MANAGER_FORM(playActionByName, ActionObject* (ActionManagerEx::*)(const char*, const char*))>,
        false,
        kDeclaredTwo<"ActionObject* playActionByName(const char* jsonName, const char* actionName, mirel2d::CallFunc* "
                     "callback);",
                     "ActionObject* playActionByName(const char* jsonName, const char* actionName);">},
    Row{"playActionByWidget",
        &pymirel_dispatcher<"pymirel_mirel2d_studio_ActionManagerEx_playActionByWidget",
                            MANAGER_FORM(playActionByWidget,
                                         ActionObject* (ActionManagerEx::*)(Widget*, const char*, CallFunc*)),
                            MANAGER_FORM(playActionByWidget, ActionObject* (ActionManagerEx::*)(Widget*, const char*))>,
        false,
        kDeclaredTwo<"ActionObject* playActionByWidget(mirel2d::ui::Widget* root, const char* actionName, "
                     "mirel2d::CallFunc* callback);",
                     "ActionObject* playActionByWidget(mirel2d::ui::Widget* root, const char* actionName);">},
    MANAGER(stopActionByName, &ActionManagerEx::stopActionByName,
            "ActionObject* stopActionByName(const char* jsonName, const char* actionName);"),
    MANAGER(releaseActions, &ActionManagerEx::releaseActions, "void releaseActions();"),
    MANAGER(releaseActionsByJsonName, &ActionManagerEx::releaseActionsByJsonName,
            "void releaseActionsByJsonName(const std::string& name);"),
    MANAGER(releaseActionsByWidget, &ActionManagerEx::releaseActionsByWidget,
            "void releaseActionsByWidget(mirel2d::ui::Widget* root);"),
};

// By their declarations several setters only store: setCurrentTime records a time without moving a
// widget, which is the business of updateToFrameByTime, and pause just sets a flag. setName turns
// null into an empty name. getName returns the characters of the stored string, valid until the
// name changes. setUnitTime has no inline body, so look at its definition before treating it as a
// plain store. play takes the callback form first.
const Row kActionObjectRows[] = {
    Row{"play",
        &pymirel_dispatcher<"pymirel_mirel2d_studio_ActionObject_play",
                            &pymirel_overload<"pymirel_mirel2d_studio_ActionObject_play",
                                              static_cast<void (ActionObject::*)(CallFunc*)>(&ActionObject::play)>,
                            &pymirel_overload<"pymirel_mirel2d_studio_ActionObject_play",
                                              static_cast<void (ActionObject::*)()>(&ActionObject::play)>>,
        false, kDeclaredTwo<"void play(mirel2d::CallFunc* callback);", "void play();">},
    OBJECT(pause, &ActionObject::pause, "void pause() { paused = true; }"),
    OBJECT(stop, &ActionObject::stop, "void stop();"),
    OBJECT(isPlaying, &ActionObject::isPlaying, "bool isPlaying() const { return playing; }"),
    OBJECT(setName, &ActionObject::setName,
           "void setName(const char* name) { this->name = name != nullptr ? name : \"\"; }"),
    OBJECT(getName, &ActionObject::getName, "const char* getName() const { return name.c_str(); }"),
    OBJECT(setLoop, &ActionObject::setLoop, "void setLoop(bool loop) { this->loop = loop; }"),
    OBJECT(getLoop, &ActionObject::getLoop, "bool getLoop() const { return loop; }"),
    OBJECT(setUnitTime, &ActionObject::setUnitTime, "void setUnitTime(float time);"),
    OBJECT(getUnitTime, &ActionObject::getUnitTime, "float getUnitTime() const { return unitTime; }"),
    OBJECT(setCurrentTime, &ActionObject::setCurrentTime, "void setCurrentTime(float time) { currentTime = time; }"),
    OBJECT(getCurrentTime, &ActionObject::getCurrentTime, "float getCurrentTime() const { return currentTime; }"),
    OBJECT(getTotalTime, &ActionObject::getTotalTime, "float getTotalTime() const { return totalTime; }"),
    OBJECT(addActionNode, &ActionObject::addActionNode, "void addActionNode(ActionNode* node);"),
    OBJECT(removeActionNode, &ActionObject::removeActionNode, "void removeActionNode(ActionNode* node);"),
    OBJECT(updateToFrameByTime, &ActionObject::updateToFrameByTime, "void updateToFrameByTime(float time);"),
    OBJECT(simulationActionUpdate, &ActionObject::simulationActionUpdate, "void simulationActionUpdate(float dt);"),
};

// addFrame, insertFrame and deleteFrame take the base type ActionFrame, so frames of the different
// kinds go through the same rows. Frames are passed as objects; insertFrame's index comes first
// and is an int. The four virtual methods, from updateActionToTimeLine to isActionDoneOnce, run
// the override of the node's real class when called through these rows. GetMemSize again goes
// through StudioMemoryOf.
const Row kActionNodeRows[] = {
    NODE(setObject, &ActionNode::setObject, "void setObject(mirel2d::Ref* object);"),
    NODE(getObject, &ActionNode::getObject, "mirel2d::Ref* getObject();"),
    NODE(setActionTag, &ActionNode::setActionTag, "void setActionTag(int32_t tag) { actionTag = tag; }"),
    NODE(getActionTag, &ActionNode::getActionTag, "int32_t getActionTag() const { return actionTag; }"),
    NODE(setUnitTime, &ActionNode::setUnitTime, "void setUnitTime(float time);"),
    NODE(getUnitTime, &ActionNode::getUnitTime, "float getUnitTime() const { return unitTime; }"),
    NODE(addFrame, &ActionNode::addFrame, "void addFrame(ActionFrame* frame);"),
    NODE(deleteFrame, &ActionNode::deleteFrame, "void deleteFrame(ActionFrame* frame);"),
    NODE(insertFrame, &ActionNode::insertFrame, "void insertFrame(int index, ActionFrame* frame);"),
    NODE(clearAllFrame, &ActionNode::clearAllFrame, "void clearAllFrame();"),
    NODE(getFirstFrameIndex, &ActionNode::getFirstFrameIndex, "int getFirstFrameIndex() const;"),
    NODE(getLastFrameIndex, &ActionNode::getLastFrameIndex, "int getLastFrameIndex() const;"),
    NODE(updateActionToTimeLine, &ActionNode::updateActionToTimeLine,
         "virtual bool updateActionToTimeLine(float time);"),
    NODE(playAction, &ActionNode::playAction, "virtual void playAction();"),
    NODE(stopAction, &ActionNode::stopAction, "virtual void stopAction();"),
    NODE(isActionDoneOnce, &ActionNode::isActionDoneOnce, "virtual bool isActionDoneOnce();"),
    NODE(GetMemSize, &StudioMemoryOf<ActionNode>, "size_t GetMemSize() const override;"),
};

#undef F
#undef MANAGER
#undef OBJECT
#undef NODE
#undef MANAGER_FORM
#undef K
#undef KIND_MEMORY
#undef KIND_ACTION

// Nine types with their rows, found by name, so an entry must carry exactly the name under which
// the type is registered. A new frame kind needs its own table above and an entry here; without
// the entry the table compiles but is not reachable through StudioActionMethods.
const CcTypeMethods kStudioActionMethods[] = {
    {"ActionManagerEx", kActionManagerExRows, nullptr},
    {"ActionObject", kActionObjectRows, nullptr},
    {"ActionNode", kActionNodeRows, nullptr},
    {"ActionFrame", kActionFrameRows, nullptr},
    {"ActionMoveFrame", kActionMoveFrameRows, nullptr},
    {"ActionScaleFrame", kActionScaleFrameRows, nullptr},
    {"ActionRotationFrame", kActionRotationFrameRows, nullptr},
    {"ActionFadeFrame", kActionFadeFrameRows, nullptr},
    {"ActionTintFrame", kActionTintFrameRows, nullptr},
};

}  // namespace

// Hands out a view of the static table; its order carries no meaning for a search by name, as long
// as names are not repeated.
std::span<const CcTypeMethods> StudioActionMethods() { return kStudioActionMethods; }

}  // namespace zubo::pymirel
