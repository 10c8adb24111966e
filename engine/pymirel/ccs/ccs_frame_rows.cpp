// The rows of the timelines' key frames: what every frame shares on `ccs.Frame`, and each kind's
// own accessors and its `create`. A frame index crosses as a script int; the two inner-action
// setters that the toolkit refuses by throwing raise the script error instead.
#include <Python.h>

#include <cstdint>
#include <string>

#include "engine/mirel2d/mirel/editor-support/timeline/event_frames.h"
#include "engine/mirel2d/mirel/editor-support/timeline/frame.h"
#include "engine/mirel2d/mirel/editor-support/timeline/timeline.h"
#include "engine/mirel2d/mirel/editor-support/timeline/transform_frames.h"
#include "engine/mirel2d/mirel/editor-support/timeline/value_frames.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/pymirel/ccs/ccs_rows.h"
#include "engine/pymirel/ccui/ccui_rows.h"
#include "engine/pymirel/pymirel_call.h"
#include "engine/python/bind/exception_translation.h"

namespace zubo::pymirel {
namespace {

using namespace mirelstudio::timeline;

// Stands in for the member function in the `setFrameIndex` row, so that the script argument is
// read as a signed 32-bit int. The conversion to unsigned wraps instead of failing: 12 stays 12,
// while -1 reaches the frame as 4294967295 where unsigned int has 32 bits. The frame is taken as
// the first parameter, by reference, and the call goes through the virtual setter, so an override
// in a derived frame still runs.
void SetFrameIndex(Frame& frame, int32_t index) { frame.setFrameIndex(static_cast<unsigned int>(index)); }

// Has the same signature as the plain wrapper, so it can take its place in a row. It is meant for
// methods that may throw: the caller is the Python interpreter, which is C code, and a C++
// exception must not unwind through it.
template <Name WrapperName, auto Fn>
PyObject* Refusable(PyObject* self, PyObject* args) {
    // The block covers the whole wrapper call, so anything thrown on the way in or out of the
    // bound method is translated too, not just what the method itself throws.
    try {
        // A result that comes back normally is passed on untouched, including a null that the
        // wrapper returns for an error it has already reported.
        return pymirel_method<WrapperName, Fn>(self, args);
    } catch (...) {
        // This has to run inside the handler, because the exception it reads is current only until
        // the handler ends.
        python::bind::SetScriptErrorFromCurrentException();
        // Null is how a C-level Python function reports failure, and it must go with an error
        // already set; a null without one makes the interpreter raise a SystemError instead. Hence
        // the order of these two lines.
        return nullptr;
    }
}

// KIND only goes into the wrapper name, giving for instance
// "pymirel_mirel2d_studio_AlphaFrame_getAlpha"; the function bound is whatever FN names. That is
// why a free function such as `SetFrameIndex` can fill a row of `Frame`. KIND also keeps the
// wrapper names apart where two kinds have a method of the same name.
#define M(KIND, NAME, FN, DECL) \
    Row { #NAME, &pymirel_method < "pymirel_mirel2d_studio_" #KIND "_" #NAME, FN>, false, kDeclared < DECL> }
// Everything follows from KIND, the declaration included: adjacent string literals are joined, so
// `CREATE(AlphaFrame)` declares "static AlphaFrame* create();". It takes the address of `create`
// without a cast and therefore works only for a kind with a single form of it.
#define CREATE(KIND)                                                                                      \
    Row {                                                                                                 \
        "create", &pymirel_method<"pymirel_mirel2d_studio_" #KIND "_create_static", &KIND::create>, true, \
            kDeclared<"static " #KIND "* create();">                                                      \
    }

// There is no `create` here, because `clone` is declared pure virtual and a bare `Frame` cannot be
// built. The methods are declared virtual, and a call through a member pointer is still dispatched
// at run time, so `apply` or `setNode` called through these rows lands in the override of the
// actual frame. `isEnterWhenPassed` is bound for reading only.
const Row kFrameRows[] = {
    M(Frame, clone, &Frame::clone, "virtual Frame* clone() = 0;"),
    M(Frame, apply, &Frame::apply, "virtual void apply(float percent);"),
    M(Frame, setFrameIndex, &SetFrameIndex, "virtual void setFrameIndex(unsigned int index) { frameIndex = index; }"),
    M(Frame, getFrameIndex, &Frame::getFrameIndex, "virtual unsigned int getFrameIndex() const { return frameIndex; }"),
    M(Frame, setTween, &Frame::setTween, "virtual void setTween(bool value) { tween = value; }"),
    M(Frame, isTween, &Frame::isTween, "virtual bool isTween() const { return tween; }"),
    M(Frame, isEnterWhenPassed, &Frame::isEnterWhenPassed,
      "virtual bool isEnterWhenPassed() const { return enterWhenPassed; }"),
    M(Frame, setNode, &Frame::setNode, "virtual void setNode(mirel2d::Node* target) { node = target; }"),
    M(Frame, getNode, &Frame::getNode, "virtual mirel2d::Node* getNode() const { return node; }"),
    M(Frame, setTimeline, &Frame::setTimeline, "virtual void setTimeline(Timeline* track) { timeline = track; }"),
    M(Frame, getTimeline, &Frame::getTimeline, "virtual Timeline* getTimeline() const { return timeline; }"),
};

const Row kVisibleFrameRows[] = {
    CREATE(VisibleFrame),
    M(VisibleFrame, isVisible, &VisibleFrame::isVisible, "bool isVisible() const { return visible; }"),
    M(VisibleFrame, setVisible, &VisibleFrame::setVisible, "void setVisible(bool value) { visible = value; }"),
};

// `setNode` gets a row of its own although `Frame` already has one, since this kind declares an
// override. The texture name is taken by value and moved into the frame, and the getter returns a
// copy, so a name read earlier does not change with a later set.
const Row kTextureFrameRows[] = {
    CREATE(TextureFrame),
    M(TextureFrame, getTextureName, &TextureFrame::getTextureName,
      "std::string getTextureName() const { return textureName; }"),
    M(TextureFrame, setTextureName, &TextureFrame::setTextureName,
      "void setTextureName(std::string name) { textureName = std::move(name); }"),
    M(TextureFrame, setNode, &TextureFrame::setNode, "void setNode(mirel2d::Node* target) override;"),
};

const Row kRotationFrameRows[] = {
    CREATE(RotationFrame),
    M(RotationFrame, getRotation, &RotationFrame::getRotation, "float getRotation() const { return rotation; }"),
    M(RotationFrame, setRotation, &RotationFrame::setRotation, "void setRotation(float value) { rotation = value; }"),
};

const Row kSkewFrameRows[] = {
    CREATE(SkewFrame),
    M(SkewFrame, getSkewX, &SkewFrame::getSkewX, "float getSkewX() const { return skewX; }"),
    M(SkewFrame, getSkewY, &SkewFrame::getSkewY, "float getSkewY() const { return skewY; }"),
    M(SkewFrame, setSkewX, &SkewFrame::setSkewX, "void setSkewX(float value) { skewX = value; }"),
    M(SkewFrame, setSkewY, &SkewFrame::setSkewY, "void setSkewY(float value) { skewY = value; }"),
};

// This kind adds no accessors here, yet it still needs its own table: its factory has a different
// return type and wrapper name from the one of `SkewFrame`.
const Row kRotationSkewFrameRows[] = {
    CREATE(RotationSkewFrame),
};

// The single-axis setters leave the other coordinate alone: from (10, 20), `setX` with 5 gives (5,
// 20). `setPosition` replaces both at once.
const Row kPositionFrameRows[] = {
    CREATE(PositionFrame),
    M(PositionFrame, getX, &PositionFrame::getX, "float getX() const { return position.x; }"),
    M(PositionFrame, getY, &PositionFrame::getY, "float getY() const { return position.y; }"),
    M(PositionFrame, setX, &PositionFrame::setX, "void setX(float x) { position.x = x; }"),
    M(PositionFrame, setY, &PositionFrame::setY, "void setY(float y) { position.y = y; }"),
    M(PositionFrame, getPosition, &PositionFrame::getPosition,
      "const mirel2d::Vec2& getPosition() const { return position; }"),
    M(PositionFrame, setPosition, &PositionFrame::setPosition,
      "void setPosition(const mirel2d::Vec2& value) { position = value; }"),
};

// `setScale` writes both axes, so the order of calls matters: `setScale` with 2 and then
// `setScaleY` with 3 leaves 2 and 3, while the reverse order leaves 2 and 2. There is no getter
// for a uniform scale, since the axes may differ.
const Row kScaleFrameRows[] = {
    CREATE(ScaleFrame),
    M(ScaleFrame, setScale, &ScaleFrame::setScale, "void setScale(float value) { scaleX = scaleY = value; }"),
    M(ScaleFrame, setScaleX, &ScaleFrame::setScaleX, "void setScaleX(float value) { scaleX = value; }"),
    M(ScaleFrame, setScaleY, &ScaleFrame::setScaleY, "void setScaleY(float value) { scaleY = value; }"),
    M(ScaleFrame, getScaleX, &ScaleFrame::getScaleX, "float getScaleX() const { return scaleX; }"),
    M(ScaleFrame, getScaleY, &ScaleFrame::getScaleY, "float getScaleY() const { return scaleY; }"),
};

// The anchor is read and written only as a whole vector. To change one axis, a script has to read
// the pair, alter it and set it again.
const Row kAnchorPointFrameRows[] = {
    CREATE(AnchorPointFrame),
    M(AnchorPointFrame, getAnchorPoint, &AnchorPointFrame::getAnchorPoint,
      "const mirel2d::Vec2& getAnchorPoint() const { return anchorPoint; }"),
    M(AnchorPointFrame, setAnchorPoint, &AnchorPointFrame::setAnchorPoint,
      "void setAnchorPoint(const mirel2d::Vec2& value) { anchorPoint = value; }"),
};

// Two setters are written out as full rows because `M` always binds the plain wrapper, and these
// two need `Refusable` around it. The other setters are declared as bare assignments and have
// nothing to throw. If one of them ever starts to reject its value by throwing, its row has to
// move to `Refusable` as well. The by-name flag and the animation name can be set here but have no
// getter.
const Row kInnerActionFrameRows[] = {
    CREATE(InnerActionFrame),
    M(InnerActionFrame, getInnerActionType, &InnerActionFrame::getInnerActionType,
      "InnerActionType getInnerActionType() const { return innerActionType; }"),
    M(InnerActionFrame, setInnerActionType, &InnerActionFrame::setInnerActionType,
      "void setInnerActionType(InnerActionType type) { innerActionType = type; }"),
    M(InnerActionFrame, getStartFrameIndex, &InnerActionFrame::getStartFrameIndex,
      "int32_t getStartFrameIndex() const { return startFrameIndex; }"),
    M(InnerActionFrame, getEndFrameIndex, &InnerActionFrame::getEndFrameIndex,
      "int32_t getEndFrameIndex() const { return endFrameIndex; }"),
    M(InnerActionFrame, getSingleFrameIndex, &InnerActionFrame::getSingleFrameIndex,
      "int32_t getSingleFrameIndex() const { return singleFrameIndex; }"),
    M(InnerActionFrame, setStartFrameIndex, &InnerActionFrame::setStartFrameIndex,
      "void setStartFrameIndex(int32_t index) { startFrameIndex = index; }"),
    Row{"setEndFrameIndex",
        &Refusable<"pymirel_mirel2d_studio_InnerActionFrame_setEndFrameIndex", &InnerActionFrame::setEndFrameIndex>,
        false, kDeclared<"void setEndFrameIndex(int32_t index);">},
    M(InnerActionFrame, setSingleFrameIndex, &InnerActionFrame::setSingleFrameIndex,
      "void setSingleFrameIndex(int32_t index) { singleFrameIndex = index; }"),
    M(InnerActionFrame, setEnterWithName, &InnerActionFrame::setEnterWithName,
      "void setEnterWithName(bool value) { enterWithName = value; }"),
    Row{"setAnimationName",
        &Refusable<"pymirel_mirel2d_studio_InnerActionFrame_setAnimationName", &InnerActionFrame::setAnimationName>,
        false, kDeclared<"void setAnimationName(const std::string& name);">},
};

// Colour and alpha are separate fields: `Color3B` holds no alpha, so setting the colour leaves the
// alpha as it was. Alpha is a single byte, from 0 to 255.
const Row kColorFrameRows[] = {
    CREATE(ColorFrame),
    M(ColorFrame, getColor, &ColorFrame::getColor, "const mirel2d::Color3B& getColor() const { return color; }"),
    M(ColorFrame, setColor, &ColorFrame::setColor, "void setColor(const mirel2d::Color3B& value) { color = value; }"),
    M(ColorFrame, getAlpha, &ColorFrame::getAlpha, "uint8_t getAlpha() const { return alpha; }"),
    M(ColorFrame, setAlpha, &ColorFrame::setAlpha, "void setAlpha(uint8_t value) { alpha = value; }"),
};

const Row kAlphaFrameRows[] = {
    CREATE(AlphaFrame),
    M(AlphaFrame, getAlpha, &AlphaFrame::getAlpha, "uint8_t getAlpha() const { return alpha; }"),
    M(AlphaFrame, setAlpha, &AlphaFrame::setAlpha, "void setAlpha(uint8_t value) { alpha = value; }"),
};

// `init` is bound as an ordinary method, so a script can call it on a frame that already exists.
// `setNode` has its own row for the same reason as in the texture frame: the kind declares an
// override.
const Row kEventFrameRows[] = {
    CREATE(EventFrame),
    M(EventFrame, getEvent, &EventFrame::getEvent, "std::string getEvent() const { return event; }"),
    M(EventFrame, setEvent, &EventFrame::setEvent, "void setEvent(std::string value) { event = std::move(value); }"),
    M(EventFrame, init, &EventFrame::init, "bool init();"),
    M(EventFrame, setNode, &EventFrame::setNode, "void setNode(mirel2d::Node* target) override;"),
};

// The order is a signed value all the way through, so negative numbers keep their meaning and no
// adapter like `SetFrameIndex` is needed.
const Row kZOrderFrameRows[] = {
    CREATE(ZOrderFrame),
    M(ZOrderFrame, getZOrder, &ZOrderFrame::getZOrder, "int32_t getZOrder() const { return zOrder; }"),
    M(ZOrderFrame, setZOrder, &ZOrderFrame::setZOrder, "void setZOrder(int32_t value) { zOrder = value; }"),
};

#undef M
#undef CREATE

// Joins each kind's class name to its rows, with the shared base listed first. A row array that is
// missing from this list is never handed out by `FrameMethods`, and its methods then do not reach
// scripts through it.
const CcTypeMethods kFrameMethods[] = {
    {"Frame", kFrameRows, nullptr},
    {"VisibleFrame", kVisibleFrameRows, nullptr},
    {"TextureFrame", kTextureFrameRows, nullptr},
    {"RotationFrame", kRotationFrameRows, nullptr},
    {"SkewFrame", kSkewFrameRows, nullptr},
    {"RotationSkewFrame", kRotationSkewFrameRows, nullptr},
    {"PositionFrame", kPositionFrameRows, nullptr},
    {"ScaleFrame", kScaleFrameRows, nullptr},
    {"AnchorPointFrame", kAnchorPointFrameRows, nullptr},
    {"InnerActionFrame", kInnerActionFrameRows, nullptr},
    {"ColorFrame", kColorFrameRows, nullptr},
    {"AlphaFrame", kAlphaFrameRows, nullptr},
    {"EventFrame", kEventFrameRows, nullptr},
    {"ZOrderFrame", kZOrderFrameRows, nullptr},
};

}  // namespace

// Returns a view of the static table above, not a copy, so it can be kept without any concern for
// lifetime or ownership. The function stands outside the unnamed namespace so that other source
// files can link to it.
std::span<const CcTypeMethods> FrameMethods() { return kFrameMethods; }

}  // namespace zubo::pymirel
