/*
 * Shows a movable, scalable container through a fixed view rectangle, where the content offset is
 * simply the container's position. Children added to the view are passed on to the container, and
 * content size calls read or set the container's size. Offset changes report to the delegate, and
 * zooming ends in an offset change that keeps the zoom centre in place. Drawing is bracketed by
 * two queued commands that set and restore the scissor rectangle.
 */
#include "engine/mirel2d/mirel/extension/scroll_view.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/actions/action_instant.h"
#include "engine/mirel2d/mirel/actions/action_move.h"
#include "engine/mirel2d/mirel/actions/action_sequence.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/fonts/device.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/i_renderer.h"
#include "engine/mirel2d/mirel/ui/layout.h"

// The view's structure, offsets and zoom, its queries and its scissor clipping.
namespace mirel2d::extension {

namespace {

constexpr float kDefaultViewSide = 200.0f;
constexpr size_t kReservedTouches = 15;

}  // namespace

// The top 8 bits of the visit flags hold the node kind; the mask keeps the lower 24 as the base
// class set them.
ScrollView::ScrollView() { setVisitFlags((getVisitFlags() & 0x00FFFFFFu) | (uint32_t{kNodeKind} << 24)); }

ScrollView::~ScrollView() { setTouchEnabled(false); }

ScrollView* ScrollView::create(const Size& size, Node* container) {
    return autoreleasedIfInitialised(new (std::nothrow) ScrollView(),
                                     [&](ScrollView* view) { return view->initWithViewSize(size, container); });
}

ScrollView* ScrollView::create() {
    return autoreleasedIfInitialised(new (std::nothrow) ScrollView(), [](ScrollView* view) { return view->init(); });
}

bool ScrollView::init() { return initWithViewSize(Size(kDefaultViewSide, kDefaultViewSide), nullptr); }

bool ScrollView::initWithViewSize(const Size& size, Node* node) {
    if (!Layer::init()) {
        return false;
    }
    // Must be assigned before the addChild below, which compares its argument with this pointer to
    // tell the container from ordinary content.
    container = node;
    if (container == nullptr) {
        container = Layer::create();
        container->ignoreAnchorPointForPosition(false);
        container->setAnchorPoint(Vec2());
    }
    setViewSize(size);
    setTouchEnabled(true);
    touches.reserve(kReservedTouches);
    delegate = nullptr;
    bounceable = true;
    clippingToBounds = true;
    direction = Direction::BOTH;
    container->setPosition(Vec2());
    touchLength = 0.0f;
    addChild(container);
    // Equal limits pin the zoom at 1 until they are changed, since setZoomScale clamps to them.
    minScale = 1.0f;
    maxScale = 1.0f;
    return true;
}

void ScrollView::setContainer(Node* node) {
    if (node == nullptr) {
        return;
    }
    // The old container leaves along with the view's other direct children. The new pointer is
    // stored before addChild, which would otherwise pass the node on to the old container.
    removeAllChildrenWithCleanup(true);
    container = node;
    container->ignoreAnchorPointForPosition(false);
    container->setAnchorPoint(Vec2());
    addChild(container);
    setViewSize(viewSize);
}

void ScrollView::setViewSize(const Size& size) {
    viewSize = size;
    // Calls the base version by name because this class's setContentSize resizes the container
    // instead.
    Layer::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (container == nullptr) {
        return;
    }
    container->setContentSize(size);
    updateInset();
}

const Size& ScrollView::getContentSize() const {
    return container != nullptr ? container->getContentSize() : Layer::getContentSize();
}

Vec2 ScrollView::minContainerOffset() const {
    const Size& size = container->getContentSize();
    // The offset at which the content's far edge meets the view's: a view 200 wide over content
    // 500 wide gives -300, and at scale 2 it gives -800.
    return Vec2(viewSize.width - size.width * container->getScaleX(),
                viewSize.height - size.height * container->getScaleY());
}

void ScrollView::updateInset() {
    if (container == nullptr) {
        return;
    }
    const Vec2 most = maxContainerOffset();
    const Vec2 least = minContainerOffset();
    // The insets extend the offset limits by a share of the view's size on each axis. They are
    // stored values, so a change of content size has to refresh them.
    maxInset = Vec2(most.x + viewSize.width * kInsetRatio, most.y + viewSize.height * kInsetRatio);
    minInset = Vec2(least.x - viewSize.width * kInsetRatio, least.y - viewSize.height * kInsetRatio);
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationDuration);
        return;
    }
    Vec2 target = offset;
    // A bounceable view accepts offsets beyond the limits. If the least offset exceeds the most,
    // the outer max wins and the result is the least.
    if (!bounceable) {
        const Vec2 most = maxContainerOffset();
        const Vec2 least = minContainerOffset();
        target.x = std::max(least.x, std::min(most.x, target.x));
        target.y = std::max(least.y, std::min(most.y, target.y));
    }
    container->setPosition(target);
    if (delegate != nullptr) {
        delegate->scrollViewDidScroll(this);
    }
}

Vec2 ScrollView::getContentOffset() const { return container->getPosition(); }

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    // The action moves the container directly, bypassing setContentOffset and its clamping, so the
    // scheduled step is what tells the delegate along the way. The closing callback stops that
    // step.
    container->runAction(Sequence::create(MoveTo::create(duration, offset),
                                          CallFuncN::create([this](Node*) { onAnimatedScrollEnd(); })));
    schedule(static_cast<SEL_SCHEDULE>(&ScrollView::onAnimatedScrollStep));
}

void ScrollView::onAnimatedScrollStep(float) {
    // A drag ends these reports; the move action itself is not stopped here.
    if (dragging) {
        unschedule(static_cast<SEL_SCHEDULE>(&ScrollView::onAnimatedScrollStep));
        return;
    }
    if (delegate != nullptr) {
        delegate->scrollViewDidScroll(this);
    }
}

void ScrollView::onAnimatedScrollEnd() {
    // Stops the step first, then reports once more so the delegate sees the final position.
    unschedule(static_cast<SEL_SCHEDULE>(&ScrollView::onAnimatedScrollStep));
    if (delegate != nullptr) {
        delegate->scrollViewDidScroll(this);
    }
}

void ScrollView::setZoomScale(float scale) {
    if (container->getScale() == scale) {
        return;
    }
    // A pinch zooms around the fingers' midpoint, which the touches keep in the view's space.
    const Vec2 centre = touchLength == 0.0f ? convertToWorldSpace(Vec2(viewSize.width * 0.5f, viewSize.height * 0.5f))
                                            : convertToWorldSpace(touchPoint);
    // Remembers which container point lies under the centre, then finds where scaling moved it.
    // With the view and container at the world origin, a centre of 100 and a zoom from 1 to 2, the
    // point moves to 200, so the container shifts by 100 - 200 = -100.
    const Vec2 before = container->convertToNodeSpace(centre);
    container->setScale(std::max(minScale, std::min(maxScale, scale)));
    const Vec2 after = container->convertToWorldSpace(before);
    if (delegate != nullptr) {
        delegate->scrollViewDidZoom(this);
    }
    const Vec2& position = container->getPosition();
    // This goes through the unanimated offset path, so clamping applies when bouncing is off, and
    // the delegate hears of the scroll after the zoom.
    setContentOffset(Vec2(position.x + centre.x - after.x, position.y + centre.y - after.y));
}

void ScrollView::setZoomScale(float scale, bool animated) {
    if (animated) {
        setZoomScaleInDuration(scale, kAnimationDuration);
    } else {
        setZoomScale(scale);
    }
}

void ScrollView::setZoomScaleInDuration(float scale, float duration) {
    // Without a positive duration the scale is applied at once and no tween is created.
    if (duration <= 0.0f) {
        setZoomScale(scale);
        return;
    }
    if (container->getScale() != scale) {
        // The tween runs on the view, not the container, and feeds each value to
        // updateTweenAction, so each step is clamped and centred like a direct zoom.
        runAction(ActionTween::create(duration, "zoomScale", container->getScale(), scale));
    }
}

void ScrollView::updateTweenAction(float value, const std::string&) { setZoomScale(value); }

float ScrollView::getZoomScale() const { return container->getScale(); }

bool ScrollView::isNodeVisible(Node* node) const {
    const Vec2 offset = getContentOffset();
    const float scale = getZoomScale();
    // The view expressed in container coordinates: an offset of -150 at scale 2 with a view 200
    // wide covers 75 to 175. The node's bounding box is in its parent's space, so the test suits
    // direct children of the container.
    const Rect view(-offset.x / scale, -offset.y / scale, viewSize.width / scale, viewSize.height / scale);
    return view.intersectsRect(node->getBoundingBox());
}

bool ScrollView::hasVisibleParents() const { return isAncestorsVisible(this); }

Rect ScrollView::getViewRectInWorld() const {
    Vec2 origin = convertToWorldSpace(Vec2());
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    // Multiplies the scales up the parent chain; rotation is not taken into account.
    for (const Node* parent = getParent(); parent != nullptr; parent = parent->getParent()) {
        scaleX *= parent->getScaleX();
        scaleY *= parent->getScaleY();
    }
    // A mirrored axis puts the origin on the far edge. With the origin at 300, width 200 and scale
    // -1, the rectangle starts at 100 and keeps a positive width.
    if (scaleX < 0.0f) {
        origin.x += viewSize.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0.0f) {
        origin.y += viewSize.height * scaleY;
        scaleY = -scaleY;
    }
    return Rect(origin.x, origin.y, viewSize.width * scaleX, viewSize.height * scaleY);
}

float ScrollView::pointsToInches(float distance) {
    const GLView* view = Director::getInstance()->getOpenGLView();
    const float scale = view != nullptr ? (view->getScaleX() + view->getScaleY()) / 2.0f : 1.0f;
    const int32_t dpi = Device::getScreenDpi();
    // At 160 dots per inch and a view scale of 2, 80 points make 1 inch. An unknown density gives
    // 0.
    return dpi > 0 ? distance * scale / static_cast<float>(dpi) : 0.0f;
}

void ScrollView::pause(Ref*) {
    container->pause();
    // Reaches the container and its direct children; deeper nodes are not visited here.
    for (Node* child : container->getChildren()) {
        child->pause();
    }
}

void ScrollView::resume(Ref*) {
    for (Node* child : container->getChildren()) {
        child->resume();
    }
    container->resume();
}

void ScrollView::addChild(Node* child, int32_t localZOrder, int32_t tag) {
    // Content goes into the container so that it scrolls and zooms; the container itself becomes a
    // child of the view.
    if (child != container) {
        container->addChild(child, localZOrder, tag);
    } else {
        Layer::addChild(child, localZOrder, tag);
    }
}

void ScrollView::addChild(Node* child, int32_t localZOrder, const std::string& name) {
    if (child != container) {
        container->addChild(child, localZOrder, name);
    } else {
        Layer::addChild(child, localZOrder, name);
    }
}

void ScrollView::visitHelper_before_children(IRenderer* renderer, const Mat4&, uint32_t) {
    beforeDrawCommand.init(getGlobalZOrder());
    // The callback runs when the renderer executes the command, not during the visit. The renderer
    // gets a pointer, so the command is a member that outlives this call.
    beforeDrawCommand.func = [this] { beginClipping(); };
    renderer->addCommand(&beforeDrawCommand);
}

void ScrollView::visitHelper_after_children(IRenderer* renderer, const Mat4&, uint32_t) {
    afterDrawCommand.init(getGlobalZOrder());
    afterDrawCommand.func = [this] { endClipping(); };
    renderer->addCommand(&afterDrawCommand);
}

void ScrollView::applyScissorRect(const Rect& world) {
    hal::Renderer* device = hal::getRenderer();
    const GLView* view = Director::getInstance()->getOpenGLView();
    // Leaves before the scissor test is switched on, so a missing device or view changes no state.
    if (device == nullptr || view == nullptr) {
        return;
    }
    ui::Layout::setScissorTestEnabled(true);
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    const Size visible = Director::getInstance()->getVisibleSize();
    const Size& frame = view->getFrameSize();
    const float x = world.origin.x - origin.x;
    float y = world.origin.y - origin.y;
    if (device->getShaderLanguage() != hal::HighLevelLanguage::kMetal) {
        y = visible.height - y - world.size.height;
    }
    // Converts design units to frame pixels: a frame 1136 wide over 568 visible units gives 2, so
    // an x of 10 becomes 20. Fractions are cut off by the casts.
    const float scaleX = frame.width / visible.width;
    const float scaleY = frame.height / visible.height;
    device->setScissor(static_cast<int32_t>(scaleX * x), static_cast<int32_t>(scaleY * y),
                       static_cast<int32_t>(scaleX * world.size.width),
                       static_cast<int32_t>(scaleY * world.size.height));
}

void ScrollView::beginClipping() {
    if (clippingToBounds) {
        applyScissorRect(getViewRectInWorld());
    }
}

void ScrollView::endClipping() {
    // The flag is read again here, so it must keep its value between the two commands for the
    // scissor state to be restored.
    if (!clippingToBounds) {
        return;
    }
    // Inside a clipping layout its rectangle holds again for the rest of its children.
    const std::vector<Rect>& enclosing = ui::Layout::scissorStack();
    if (!enclosing.empty()) {
        ui::Layout::applyScissor(enclosing.back());
        return;
    }
    ui::Layout::setScissorTestEnabled(false);
}

}  // namespace mirel2d::extension
