#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/actions/action_tween.h"
#include "engine/mirel2d/mirel/nodes/layer.h"
#include "engine/mirel2d/mirel/renderer/custom_command.h"

namespace mirel2d {
class EventListenerTouchOneByOne;
}  // namespace mirel2d

namespace mirel2d::extension {

class ScrollView;

// Hears every scroll step and zoom of a scroll view.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView*) {}
    virtual void scrollViewDidZoom(ScrollView*) {}
};

// A layer showing a fixed-size window onto a container node: one finger drags it once past a
// small dead zone, a release decelerates it, it may be pulled elastically past its limits and is
// animated back, and two fingers zoom it around their midpoint. It clips to the window with the
// renderer's scissor test.
class ScrollView : public Layer, public ActionTweenDelegate {
public:
    enum class Direction : int32_t { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

    static constexpr uint8_t kNodeKind = 3;
    static constexpr float kAnimationDuration = 0.15f;
    static constexpr float kInsetRatio = 0.2f;
    static constexpr float kMoveInches = 7.0f / 160.0f;
    static constexpr float kBounceRatio = 0.35f;
    static constexpr float kDecelerationRate = 0.95f;

    static ScrollView* create(const Size& size, Node* container = nullptr);
    static ScrollView* create();
    ~ScrollView() override;

    bool init() override;
    bool initWithViewSize(const Size& size, Node* container = nullptr);

    void setContainer(Node* container);
    Node* getContainer() const { return container; }
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize; }
    // The container's size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;
    Vec2 maxContainerOffset() const { return Vec2(); }
    Vec2 minContainerOffset() const;

    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const;
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    void setZoomScale(float scale);
    void setZoomScale(float scale, bool animated);
    void setZoomScaleInDuration(float scale, float duration);
    float getZoomScale() const;
    void setMinScale(float scale) { minScale = scale; }
    void setMaxScale(float scale) { maxScale = scale; }
    void updateTweenAction(float value, const std::string& key) override;

    void setBounceable(bool value) { bounceable = value; }
    bool isBounceable() const { return bounceable; }
    void setClippingToBounds(bool value) { clippingToBounds = value; }
    bool isClippingToBounds() const { return clippingToBounds; }
    virtual void setDirection(Direction value) { direction = value; }
    Direction getDirection() const { return direction; }
    bool isDragging() const { return dragging; }
    bool isTouchMoved() const { return touchMoved; }
    void setDelegate(ScrollViewDelegate* value) { delegate = value; }
    ScrollViewDelegate* getDelegate() const { return delegate; }

    bool isNodeVisible(Node* node) const;
    bool hasVisibleParents() const;
    Rect getViewRectInWorld() const;
    static float pointsToInches(float distance);

    // The view's own touch listener, in place of the layer's.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchListener != nullptr; }
    void setVisible(bool visible) override;
    void pause(Ref* sender);
    void resume(Ref* sender);
    using Layer::addChild;
    void addChild(Node* child, int32_t localZOrder, int32_t tag) override;
    void addChild(Node* child, int32_t localZOrder, const std::string& name) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    size_t getTouchCount() const { return touches.size(); }

    void visitHelper_before_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void visitHelper_after_children(IRenderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    // The scissor steps the renderer runs in command order.
    void beginClipping();
    void endClipping();

    // One step of the coasting after a release, run every frame while it lasts.
    void stepDeceleration(float dt);
    // The limits of the content offset from the container's size and the view's.
    void updateInset();

protected:
    ScrollView();

    const std::vector<Touch*>& claimedTouches() const { return touches; }

private:
    void clampContainerIntoView(bool animated);
    void onAnimatedScrollStep(float dt);
    void onAnimatedScrollEnd();
    void applyScissorRect(const Rect& world);
    void dropTouches();

    ScrollViewDelegate* delegate = nullptr;
    Direction direction = Direction::BOTH;
    bool dragging = false;
    Node* container = nullptr;
    bool touchMoved = false;
    Vec2 maxInset;
    Vec2 minInset;
    bool bounceable = true;
    bool clippingToBounds = true;
    Vec2 scrollDistance;
    Vec2 touchPoint;
    float touchLength = 0.0f;
    std::vector<Touch*> touches;
    Size viewSize;
    float minScale = 1.0f;
    float maxScale = 1.0f;
    EventListenerTouchOneByOne* touchListener = nullptr;
    CustomCommand beforeDrawCommand;
    CustomCommand afterDrawCommand;
};

}  // namespace mirel2d::extension
