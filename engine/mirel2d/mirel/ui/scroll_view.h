#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/mirel2d/mirel/ui/layout.h"

namespace mirel2d::ui {

// A clipping layout showing a window onto a larger inner container that holds the children.
// Drags move the container, a release carries on by inertia, the content may be pulled past an
// edge and springs back, and drags that start on a child widget are taken from it once they go
// further than the cancel offset. Children outside the view vertically are not drawn.
class ScrollView : public Layout {
public:
    enum class Direction : int32_t { NONE = 0, VERTICAL = 1, HORIZONTAL = 2, BOTH = 3 };
    enum class EventType : int32_t {
        SCROLL_TO_TOP = 0,
        SCROLL_TO_BOTTOM = 1,
        SCROLL_TO_LEFT = 2,
        SCROLL_TO_RIGHT = 3,
        SCROLLING = 4,
        BOUNCE_TOP = 5,
        BOUNCE_BOTTOM = 6,
        BOUNCE_LEFT = 7,
        BOUNCE_RIGHT = 8,
    };
    using ccScrollViewCallback = std::function<void(Ref*, EventType)>;

    static constexpr size_t kOwnMemSize = 200;
    static constexpr int32_t kInnerContainerTag = 1;

    static ScrollView* create();
    static Ref* createInstance() { return create(); }
    ~ScrollView() override;

    bool init() override;
    size_t GetMemSize() const override;
    std::string getDescription() const override { return "ScrollView"; }
    void onEnter() override;
    void update(float dt) override;

    // Children live in the inner container.
    using Layout::addChild;
    void addChild(Node* child) override;
    void addChild(Node* child, int32_t localZOrder) override;
    void addChild(Node* child, int32_t localZOrder, int32_t tag) override;
    void addChild(Node* child, int32_t localZOrder, const std::string& name) override;
    Node* getChildByTag(int32_t tag) const override;
    Node* getChildByName(const std::string& name) const override;
    const Vector<Node*>& getChildren() const override;
    Vector<Node*>& getChildren() override;
    ptrdiff_t getChildrenCount() const override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildren() override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void setLayoutType(Type type) override;
    Type getLayoutType() const override;
    Layout* getInnerContainer() const { return innerContainer; }
    Node* createCloneInstance() const override;
    Widget* findNextFocusedWidget(FocusDirection direction, Widget* current) override;

    // Settings.
    virtual void setDirection(Direction value) { direction = value; }
    Direction getDirection() const { return direction; }
    void setBounceEnabled(bool enabled) { bounceEnabled = enabled; }
    bool isBounceEnabled() const { return bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { inertiaScrollEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return inertiaScrollEnabled; }
    void setAccelerationRelease(float value) { releaseAcceleration = value; }
    void setAutoScrollSpeedLastAverage(bool value) { speedFromLastAverage = value; }
    void setBounceScale(float value) { bounceScale = value; }
    void setChildFocusCancelOffset(float value) { childFocusCancelOffset = value; }
    float getChildFocusCancelOffset() const { return childFocusCancelOffset; }
    virtual void addEventListener(const ccScrollViewCallback& callback) { eventCallback = callback; }

    // The inner container's size, never smaller than the view; the content keeps its top.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;

    // Immediate moves, without events.
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    void jumpToTopRight();
    void jumpToBottomLeft();
    void jumpToBottomRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);

    // Animated moves over a time in seconds; attenuated ones end at rest.
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToTopLeft(float time, bool attenuated);
    void scrollToTopRight(float time, bool attenuated);
    void scrollToBottomLeft(float time, bool attenuated);
    void scrollToBottomRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);

    // Touches.
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    // The motion state, for callers that follow it.
    bool isAutoScrolling() const { return autoScrolling; }
    bool isBouncing() const { return bouncing; }

    // Moves the content by an offset within the limits, sending the edge events; false when an
    // edge stopped it.
    virtual bool scrollInnerBy(float x, float y);

protected:
    ScrollView();

    void createRenderers() override;
    void handleSizeChanged() override;
    void copyTypeProperties(const Widget* model) override;

    virtual void endRecordSlidAction();
    virtual void handleTouchPress();
    virtual void handleTouchMove(Touch* touch);
    virtual void handleTouchRelease();

    // The step of the view's direction; the vertical one is what derived lists replace.
    bool scrollAlongDirection(float x, float y);
    virtual bool scrollVerticallyBy(float x, float y) { return scrollInnerVertical(x, y); }
    bool scrollInnerVertical(float x, float y);
    bool scrollInnerHorizontal(float x, float y);
    bool scrollInnerBoth(float x, float y);
    void moveInnerBy(float x, float y);
    void updateChildrenVisibility();
    void jumpInnerTo(const Vec2& destination);
    void startAutoScrollToDestination(const Vec2& destination, float time, bool attenuated);
    void startAutoScrollWithSpeed(const Vec2& direction, float speed, bool attenuated, float acceleration);
    void stopAutoScroll();
    void stopBounce();
    bool checkBounceNeeded();
    void sendScrollEvent(EventType type);

    // Set by list views while they hold a total item count: size changes move the content without
    // edge tests.
    bool totalItemMode = false;

private:
    void beginRecordSlidAction();
    void stepAutoScroll(float dt);
    void stopAutoScrollAndCheckBounce();
    bool clampToAutoScrollDestination(float* x, float* y) const;
    void markBounceEdges();
    void stepBounce(float dt);
    bool bounceInnerBy(float x, float y);
    // The view and content edges in the view's space.
    float innerLeft() const { return innerContainer->getLeftBoundary(); }
    float innerRight() const { return innerContainer->getRightBoundary(); }
    float innerBottom() const { return innerContainer->getBottomBoundary(); }
    float innerTop() const { return innerContainer->getTopBoundary(); }
    // Corner moves exist only for both directions; others log and refuse.
    bool allowsCorners() const;
    // The content positions (its lower left corner) of the edges and percentages.
    struct Destinations {
        Size view;
        Size inner;
        Vec2 position;

        float top() const { return view.height - inner.height; }
        float right() const { return view.width - inner.width; }
        float percentY(float percent) const { return top() + (inner.height - view.height) * percent / 100.0f; }
        float percentX(float percent) const { return -((inner.width - view.width) * percent / 100.0f); }
    };
    Destinations destinations() const;
    // A time of 0 or less jumps, then checks for a bounce as a finished scroll does.
    void scrollOrJumpTo(const Vec2& destination, float time, bool attenuated);

    Layout* innerContainer = nullptr;
    Direction direction = Direction::VERTICAL;
    Vec2 autoScrollDirection;
    Vec2 dragAccumulator;
    float topBoundary = 0.0f;
    float bottomBoundary = 0.0f;
    float leftBoundary = 0.0f;
    float rightBoundary = 0.0f;
    float bounceTopBoundary = 0.0f;
    float bounceBottomBoundary = 0.0f;
    float bounceLeftBoundary = 0.0f;
    float bounceRightBoundary = 0.0f;
    bool autoScrolling = false;
    float autoScrollElapsed = 0.0f;
    float autoScrollSpeed = 0.0f;
    float autoScrollAcceleration = -1000.0f;
    float releaseAcceleration = -1000.0f;
    float bounceScale = 5.0f;
    bool speedFromLastAverage = false;
    bool attenuated = false;
    bool checkDestination = false;
    Vec2 autoScrollDestination;
    bool pressed = false;
    float slideTime = 0.0f;
    float lastFrameTime = 0.0f;
    float childFocusCancelOffset;
    bool leftBounceNeeded = false;
    bool topBounceNeeded = false;
    bool rightBounceNeeded = false;
    bool bottomBounceNeeded = false;
    bool bounceEnabled = false;
    bool bouncing = false;
    Vec2 bounceDirection;
    float bounceSpeed = 0.0f;
    bool inertiaScrollEnabled = true;
    bool intercepting = false;
    ccScrollViewCallback eventCallback;
};

}  // namespace mirel2d::ui
