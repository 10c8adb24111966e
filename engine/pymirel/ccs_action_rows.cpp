// The rows of the older editor's actions: the key frames and their five kinds, whose actions come
// back as the toolkit's own (most-derived) action types. A frame's easing parameters cannot be
// given from a script: the list form is refused, and the frame keeps its own.
#include <Python.h>

#include "engine/mirel2d/mirel/actions/action_interval.h"
#include "engine/mirel2d/mirel/editor-support/actions/action_frame.h"
#include "engine/pymirel/ccs_rows.h"
#include "engine/pymirel/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"

namespace zubo::pymirel {
namespace {

using mirel2d::ActionInterval;
using mirelstudio::ActionFadeFrame;
using mirelstudio::ActionFrame;
using mirelstudio::ActionMoveFrame;
using mirelstudio::ActionRotationFrame;
using mirelstudio::ActionScaleFrame;
using mirelstudio::ActionTintFrame;

// getAction is overloaded, so its bare address names no single function; the cast picks the form
// that takes a source frame as well as a duration. A variable template is instantiated only where
// it is used, here for ActionFrame and ActionRotationFrame, so the other kinds need not offer this
// form.
template <typename Kind>
constexpr auto kFromSource = static_cast<ActionInterval* (Kind::*)(float, ActionFrame*)>(&Kind::getAction);
// Picks the form with a duration alone, used for the base and for each of the five kinds. If a
// signature changes, the cast stops compiling instead of quietly binding another overload.
template <typename Kind>
constexpr auto kForDuration = static_cast<ActionInterval* (Kind::*)(float)>(&Kind::getAction);

// Builds an ActionFrame row from one NAME: F(getFrameTime, ...) gives the script name getFrameTime
// and, by joining adjacent literals, the binding name
// pymirel_mirel2d_studio_ActionFrame_getFrameTime. A comma inside angle brackets would split FN
// into two macro arguments, so a dispatcher row has to be written out in full.
#define F(NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_ActionFrame_" #NAME, FN>, false, kDeclared < DECL> }
// A kind's own row.
#define K(KIND, NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_" #KIND "_" #NAME, FN>, false, kDeclared < DECL> }
// The quoted declaration counts the object plus its easing floats by capacity, not by size: room
// for four floats of 4 bytes adds 16. StudioMemoryOf gets the kind itself, not ActionFrame,
// because the kinds have fields of their own.
#define KIND_MEMORY(KIND)                      \
    K(KIND, GetMemSize, &StudioMemoryOf<KIND>, \
      "size_t GetMemSize() const override { return sizeof(Self) + easingParameters.capacity() * sizeof(float); }")
// For kinds that bind the duration form alone. A row holds one function pointer, so a kind with
// both forms needs a dispatcher instead.
#define KIND_ACTION(KIND) \
    K(KIND, getAction, kForDuration<KIND>, "mirel2d::ActionInterval* getAction(float duration) override;")

// The two getAction forms differ in argument count: (0.5, frame) can fit only the first and (0.5)
// only the second. The declared texts stand in the same order as the overloads, so a new form
// belongs at the same place in both lists.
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

// By its declaration getPosition returns a Vec2 by value, so a changed result reaches the frame
// only through setPosition.
const Row kActionMoveFrameRows[] = {
    KIND_ACTION(ActionMoveFrame),
    KIND_MEMORY(ActionMoveFrame),
    K(ActionMoveFrame, setPosition, &ActionMoveFrame::setPosition,
      "void setPosition(const mirel2d::Vec2& value) { position = value; }"),
    K(ActionMoveFrame, getPosition, &ActionMoveFrame::getPosition,
      "mirel2d::Vec2 getPosition() const { return position; }"),
};

// The axes are separate fields, and setting one leaves the other as it was; a uniform scale takes
// two calls.
const Row kActionScaleFrameRows[] = {
    KIND_ACTION(ActionScaleFrame),
    KIND_MEMORY(ActionScaleFrame),
    K(ActionScaleFrame, setScaleX, &ActionScaleFrame::setScaleX, "void setScaleX(float value) { scaleX = value; }"),
    K(ActionScaleFrame, getScaleX, &ActionScaleFrame::getScaleX, "float getScaleX() const { return scaleX; }"),
    K(ActionScaleFrame, setScaleY, &ActionScaleFrame::setScaleY, "void setScaleY(float value) { scaleY = value; }"),
    K(ActionScaleFrame, getScaleY, &ActionScaleFrame::getScaleY, "float getScaleY() const { return scaleY; }"),
};

// Apart from the base, this is the one table whose getAction also takes a source frame, hence the
// dispatcher in place of KIND_ACTION.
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

// By the quoted bodies opacity is an integer to callers but a float in the frame. Setting 128
// stores 128.0 and reads back 128; a stored 127.9 would be cut toward zero and read as 127.
const Row kActionFadeFrameRows[] = {
    KIND_ACTION(ActionFadeFrame),
    KIND_MEMORY(ActionFadeFrame),
    K(ActionFadeFrame, setOpacity, &ActionFadeFrame::setOpacity,
      "void setOpacity(int32_t value) { opacity = static_cast<float>(value); }"),
    K(ActionFadeFrame, getOpacity, &ActionFadeFrame::getOpacity,
      "int32_t getOpacity() const { return static_cast<int32_t>(opacity); }"),
};

// The colour is set and read whole, as a Color3B; there is no row for a single channel.
const Row kActionTintFrameRows[] = {
    KIND_ACTION(ActionTintFrame),
    KIND_MEMORY(ActionTintFrame),
    K(ActionTintFrame, setColor, &ActionTintFrame::setColor,
      "void setColor(const mirel2d::Color3B& value) { color = value; }"),
    K(ActionTintFrame, getColor, &ActionTintFrame::getColor, "mirel2d::Color3B getColor() const { return color; }"),
};

#undef F
#undef K
#undef KIND_MEMORY
#undef KIND_ACTION

// Pairs each type name with its rows. A table left out here compiles but never reaches the caller
// of StudioActionMethods.
const CcTypeMethods kStudioActionMethods[] = {
    {"ActionFrame", kActionFrameRows, nullptr},           {"ActionMoveFrame", kActionMoveFrameRows, nullptr},
    {"ActionScaleFrame", kActionScaleFrameRows, nullptr}, {"ActionRotationFrame", kActionRotationFrameRows, nullptr},
    {"ActionFadeFrame", kActionFadeFrameRows, nullptr},   {"ActionTintFrame", kActionTintFrameRows, nullptr},
};

}  // namespace

// Hands out a view, not a copy. The array has static storage, so the span stays valid for the life
// of the program.
std::span<const CcTypeMethods> StudioActionMethods() { return kStudioActionMethods; }

}  // namespace zubo::pymirel
