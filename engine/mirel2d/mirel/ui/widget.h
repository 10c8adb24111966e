/*
 * Declares the widget base that the clone, focus, geometry and touch code implements. A touch goes
 * through onTouchBegan, onTouchMoved and onTouchEnded or onTouchCancelled, which set the
 * highlight, tell the parent widgets and end in the user callbacks. Geometry is held twice, in
 * points and as fractions of the parent; sizeType and positionType choose which of the two is the
 * source when updateSizeAndPosition runs. Once usingLayoutComponent is set, the percent setters
 * hand their values to the attached layout component instead. Subclasses plug in through empty
 * virtual hooks for painting, adapting renderers and copying their own properties.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/mirel2d/mirel/nodes/protected_node.h"
#include "engine/mirel2d/mirel/ui/layout_parameter.h"

namespace mirel2d {
class EventListenerTouchOneByOne;
class Event;
}  // namespace mirel2d

namespace mirel2d::ui {

class LayoutComponent;

// The base of every UI widget: touches with a press state machine, the enabled / bright /
// highlighted states and their repaint hooks, sizes and positions in points or fractions of the
// parent, flips, deep clones, a layout parameter per layout type and keyboard focus.
class Widget : public ProtectedNode, public LayoutParameterProtocol {
public:
    enum class FocusDirection : int32_t { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };
    // ABSOLUTE keeps the point position when the parent is resized and recomputes the fraction;
    // PERCENT recomputes the points from the stored fraction. SizeType makes the same choice for
    // the size.
    enum class PositionType : int32_t { ABSOLUTE = 0, PERCENT = 1 };
    enum class SizeType : int32_t { ABSOLUTE = 0, PERCENT = 1 };
    // CANCELED also reports an ordinary release that finds the widget no longer highlighted, so a
    // callback gets either ENDED or CANCELED at the end of a press.
    enum class TouchEventType : int32_t { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    enum class TextureResType : int32_t { LOCAL = 0, PLIST = 1 };
    // The field starts at NONE, which differs from both real styles.
    enum class BrightStyle : int32_t { NONE = -1, NORMAL = 0, HIGHLIGHT = 1 };

    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;
    using ccWidgetEventCallback = std::function<void(Ref*, int32_t)>;

    static constexpr size_t kMemSize = 1284;
    static constexpr size_t kMemSizeWithTouchListener = 1572;

    static Widget* create();
    static Ref* createInstance() { return create(); }
    ~Widget() override;
    // A widget can't be copied by value; clone() is the way to duplicate one, since it also copies
    // children, the layout component and the layout parameters.
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    bool init() override;
    size_t GetMemSize() const override;
    std::string getDescription() const override { return "Widget"; }
    void onEnter() override;
    void onExit() override;

    // States.
    virtual void setEnabled(bool enabled) { this->enabled = enabled; }
    bool isEnabled() const { return enabled; }
    bool isReallyEnabled() const;
    void setBright(bool bright);
    bool isBright() const { return bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return brightStyle; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted; }
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    void setPropagateTouchEvents(bool value) { propagateTouchEvents = value; }
    bool isPropagateTouchEvents() const { return propagateTouchEvents; }
    // Whether the layouts holding this widget's children leave its invisible ones out.
    void setSkipInvisible(bool value) override { skipInvisible = value; }
    bool isSkipInvisible() const { return skipInvisible; }
    // While this is on, ignoreContentAdaptWithSize only reapplies the custom size and leaves
    // ignoreSize as it was, and fitContentSizeToTexture takes the texture's size.
    void setUnifySizeEnabled(bool value) { unifySize = value; }
    bool isUnifySizeEnabled() const { return unifySize; }
    // Changes who does the layout: with the flag on, setContentSize and setPosition stop recording
    // fractions, and a size change no longer updates the child widgets from here.
    void setLayoutComponentEnabled(bool value) { usingLayoutComponent = value; }
    bool isLayoutComponentEnabled() const { return usingLayoutComponent; }
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize; }
    void setDelayLoadTexture(bool value) { delayLoadTexture = value; }
    bool isDelayLoadTexture() const { return delayLoadTexture; }
    void setUnloadTexture(bool value) { unloadTextureFlag = value; }
    bool isUnloadTexture() const { return unloadTextureFlag; }

    // Flips, folded into the node's scale: the getters answer the unflipped scale.
    virtual void setFlippedX(bool flipped);
    virtual bool isFlippedX() const { return flippedX; }
    virtual void setFlippedY(bool flipped);
    virtual bool isFlippedY() const { return flippedY; }
    void setScaleX(float s) override;
    float getScaleX() const override;
    void setScaleY(float s) override;
    float getScaleY() const override;
    void setScale(float x, float y) override;
    void setScale(float s) override;
    // Answers for x alone: a widget scaled 2 by 3 gives 2.
    float getScale() const override { return getScaleX(); }

    // Geometry.
    using Node::setPosition;
    // The using declaration above keeps the other setPosition overloads visible, which this
    // override would otherwise hide.
    void setPosition(const Vec2& position) override;
    void setContentSize(const Size& size) override;
    virtual void setSize(const Size& size) { setContentSize(size); }
    // Takes fractions, not hundredths: 0.5 is half the parent's extent. Before the widget is
    // running the fraction is only stored and the custom size stays in force.
    virtual void setSizePercent(const Vec2& percent);
    // Not const, because it refreshes the stored fraction from the layout component when one is in
    // use.
    Vec2 getSizePercent();
    void setSizeType(SizeType type);
    SizeType getSizeType() const { return sizeType; }
    void setPositionPercent(const Vec2& percent);
    Vec2 getPositionPercent();
    void setPositionType(PositionType type);
    PositionType getPositionType() const { return positionType; }
    // The size in points that the widget falls back on when it isn't ignoring the size;
    // setContentSize overwrites it.
    const Size& getCustomSize() const { return customSize; }
    virtual Size getLayoutSize() { return getContentSize(); }
    virtual void ignoreContentAdaptWithSize(bool ignore);
    virtual Node* getVirtualRenderer() { return this; }
    virtual Size getVirtualRendererSize() const { return getContentSize(); }
    // Measures against the current parent. A parent's handleSizeChanged calls it on each child
    // widget, so a resize travels down the tree.
    void updateSizeAndPosition();
    // Takes the parent size from the caller, so the fractions can be worked out against a size
    // other than the parent's current one.
    void updateSizeAndPosition(const Size& parentSize);
    float getLeftBoundary() const;
    float getRightBoundary() const;
    float getBottomBoundary() const;
    float getTopBoundary() const;
    Vec2 getWorldPosition() const;
    void refreshLayout() override;

    // Touches.
    virtual bool hitTest(const Vec2& point);
    // Not const, because each call also rewrites affectedByClipping, here and on the clipping
    // layouts it asks in turn.
    bool isClippingParentContainsPoint(const Vec2& point);
    // Returning true claims the touch. False means that the widget was disabled, hidden, missed or
    // clipped at that point, and no callback has run.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Holds one callback, despite the "add": a second call replaces the first, and an empty
    // function removes it. The click and editor listeners work the same way.
    void addTouchEventListener(const ccWidgetTouchCallback& callback) { touchEventCallback = callback; }
    void addClickListener(const ccWidgetClickCallback& callback) { clickCallback = callback; }
    virtual void addEditorEventListener(const ccWidgetEventCallback& callback) { editorEventCallback = callback; }
    void pushDownEvent();
    void moveEvent();
    virtual void releaseUpEvent();
    virtual void cancelUpEvent();
    // Starts at the parent widget and so never calls interceptTouchEvent on the sender itself.
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    // An override that doesn't call the base stops the event from climbing further.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    // These references show the live fields, so a later touch changes what they read; copy the
    // value to keep it.
    const Vec2& getTouchBeganPosition() const { return touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition; }
    int32_t getTouchId() const { return touchId; }
    Widget* getParentWidget() const;
    bool isAffectedByClipping() const { return affectedByClipping; }

    // Layout parameters.
    void setLayoutParameter(LayoutParameter* parameter);
    LayoutParameter* getLayoutParameter() const override;
    LayoutParameter* getLayoutParameter(LayoutParameter::Type type) const;

    // Focus.
    void setFocused(bool focused);
    bool isFocused() const { return focused; }
    void setFocusEnabled(bool enabled) { focusEnabled = enabled; }
    bool isFocusEnabled() const { return focusEnabled; }
    void requestFocus();
    static Widget* getCurrentFocusedWidget();
    static void enableDpadNavigation(bool enable);
    // Reports a change and does not itself set the focused flags; onFocusChange does that.
    void dispatchFocusChange(Widget* lost, Widget* gained);
    virtual Widget* findNextFocusedWidget(FocusDirection direction, Widget* current);

    // Cloning.
    Widget* clone() const override;
    Node* createCloneInstance() const override;
    // Accepts a plain node as well: a model that isn't a widget gives only the properties that
    // ProtectedNode copies.
    void copyProperties(const Node* model) override;

    // Engine additions.
    void setActionTag(int32_t tag) { actionTag = tag; }
    int32_t getActionTag() const { return actionTag; }
    void setCallbackName(const std::string& value) { callbackName = value; }
    const std::string& getCallbackName() const { return callbackName; }
    void setCallbackType(const std::string& value) { callbackType = value; }
    const std::string& getCallbackType() const { return callbackType; }
    // A layout's custom text for the widget, kept by the widget; the user-data pointer shows it.
    void setCustomProperty(const std::string& value) {
        customProperty = value;
        // Must follow the assignment, which may move the string's buffer. The pointer goes stale
        // on the next change of the text, and it replaces any user data set before.
        setUserData(customProperty.data());
    }
    const std::string& getCustomProperty() const { return customProperty; }
    // The editor animations of a layout whose root this is (retained, released with the widget).
    void setAttachedActionObject(Ref* object);
    Ref* getAttachedActionObject() const { return attachedActionObject; }
    // Expires as the widget's destruction begins: holders of a plain pointer to the widget (its
    // editor animations) test it before touching the widget.
    std::weak_ptr<const void> getLiveness() const;
    virtual bool isSupportReloadTexture() const { return false; }
    void updateRGBAToRenderer(Node* renderer);
    void forceAdaptRenderers() { adaptRenderers(); }
    void refreshDisplayedRGBA();
    void fitContentSizeToTexture(const Size& textureSize);

    // Called on both the widget that gains focus and the one that loses it, with the same two
    // arguments, either of which may be null.
    std::function<void(Widget*, Widget*)> focusChangedCallback;
    // Overrides the layout's search for a direction; a null answer falls back to that search.
    std::function<Widget*(FocusDirection)> nextFocusedWidgetCallback;

protected:
    Widget();

    // Ignores its arguments and runs the same hook as forceAdaptRenderers.
    void visitHelper_adaptRenderers(IRenderer*, const Mat4&, uint32_t) override { adaptRenderers(); }
    // The base version updates the child widgets, so an override that leaves it out must place
    // them itself.
    virtual void handleSizeChanged();
    // The empty hooks from here on let a widget without its own renderer work unchanged; a
    // subclass overrides those it needs.
    virtual void createRenderers() {}
    virtual void showNormalState() {}
    virtual void showPressedState() {}
    virtual void showDisabledState() {}
    virtual void adaptRenderers() {}
    // Runs after the shared properties are in place and before the layout parameters are cloned,
    // so an override can rely on the former but not the latter.
    virtual void copyTypeProperties(const Widget*) {}
    // clone() calls it once copyProperties is done, so children are added to a parent that already
    // has its size.
    virtual void copyChildWidgets(const Widget* model) { copyClonedChildren(model); }
    void copyChildNodes(Node* target, const Node* model) const;
    // The size percentages are taken against: the parent widget's content size, else the parent
    // node's, else zero.
    Size parentSize() const;
    LayoutComponent* layoutComponent() const;
    void onFocusChange(Widget* lost, Widget* gained);
    // For widgets that follow a moving touch without the base's press handling.
    void setTouchMovePosition(const Vec2& position) { touchMovePosition = position; }
    // For containers that take the touches of their children.
    void setTouchBeganPosition(const Vec2& position) { touchBeganPosition = position; }
    void setTouchEndPosition(const Vec2& position) { touchEndPosition = position; }
    bool isTouchHit() const { return hit; }
    const ccWidgetEventCallback& getEditorEventCallback() const { return editorEventCallback; }
    // A sliced image cannot ignore the size: slicing on remembers the flag in `remembered` and
    // stops ignoring; slicing off gives the remembered flag back.
    void ignoreSizeWhileSlicing(bool slicing, bool& remembered);

private:
    // Answers the callback's result with the widget held across the call.
    void deliverTouchEvent(TouchEventType type, bool click);

    // Also set without a component attached: the percent setters then store the value and do
    // nothing more.
    bool usingLayoutComponent = false;
    bool unifySize = false;
    bool enabled = true;
    bool bright = true;
    bool touchEnabled = false;
    bool highlighted = false;
    // The highlight as it was when the press began. It is given back at the end, and while true it
    // keeps the widget highlighted even with the touch outside.
    bool highlightBeforeTouch = false;
    bool affectedByClipping = false;
    // While true and unifySize is false, setContentSize records the virtual renderer's size as the
    // custom size, whatever size was passed.
    bool ignoreSize = false;
    bool propagateTouchEvents = true;
    bool skipInvisible = false;
    bool delayLoadTexture = false;
    bool unloadTextureFlag = false;
    BrightStyle brightStyle = BrightStyle::NONE;
    SizeType sizeType = SizeType::ABSOLUTE;
    PositionType positionType = PositionType::ABSOLUTE;
    int32_t actionTag = 0;
    Size customSize;
    // Fractions of the parent's width and height: 50 by 25 points in a 200 by 100 parent is (0.25,
    // 0.25).
    Vec2 sizePercent;
    Vec2 positionPercent;
    // Cleared at the start of onTouchBegan and not at the end of a touch, so it tells how the
    // latest began touch was judged.
    bool hit = false;
    EventListenerTouchOneByOne* touchListener = nullptr;
    // Kept as the touch reports it, not in the widget's own space; hitTest does the conversion.
    Vec2 touchBeganPosition;
    Vec2 touchMovePosition;
    Vec2 touchEndPosition;
    int32_t touchId = 0;
    bool flippedX = false;
    bool flippedY = false;
    // One slot per layout type, null where none was set, so a widget can hold parameters for
    // several kinds of layout at once.
    std::array<LayoutParameter*, LayoutParameter::kTypeCount> layoutParameters{};
    LayoutParameter::Type layoutParameterType = LayoutParameter::Type::NONE;
    bool focused = false;
    bool focusEnabled = true;
    ccWidgetTouchCallback touchEventCallback;
    ccWidgetClickCallback clickCallback;
    ccWidgetEventCallback editorEventCallback;
    std::string callbackName;
    std::string callbackType;
    std::string customProperty;
    Ref* attachedActionObject = nullptr;
    mutable std::shared_ptr<const void> liveness;
    bool destroying = false;
};

}  // namespace mirel2d::ui
