/*
 * Keeps a scroll view's children in one inner Layout and works out where that container stands
 * behind the clipping view. Child and layout calls are forwarded to the container, so
 * createRenderers must have made it first. Scrolling moves the container's lower left corner with
 * y pointing up: the content's bottom shows at y 0, its top at view height minus inner height,
 * which is zero or negative. Jumps and scroll-to calls take a snapshot from destinations() and end
 * in jumpInnerTo or an auto-scroll. Both sizing methods keep the container at least as large as
 * the view, which this arithmetic relies on.
 */
#include "engine/mirel2d/mirel/ui/scroll_view.h"

#include <algorithm>
#include <new>

#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/director.h"

// The view's structure: the inner container that holds the children, its size, the jumps and
// scroll-to calls with their destinations, and cloning.
namespace mirel2d::ui {

namespace {

constexpr int32_t kInnerContainerZ = 1;

}  // namespace

// The cancel offset is read from the Director once, here, so a later change of the global value
// does not reach views that already exist.
ScrollView::ScrollView() : childFocusCancelOffset(Director::getScrollViewChildFocusCancelOffset()) {}

ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() {
    return autoreleasedIfInitialised(new (std::nothrow) ScrollView(), [](ScrollView* view) { return view->init(); });
}

bool ScrollView::init() {
    if (!Layout::init()) {
        return false;
    }
    setClippingEnabled(true);
    // The container pointer is null until createRenderers has run inside Layout::init, so this has
    // to come after it. With touch off, the container does not take touches meant for the view.
    innerContainer->setTouchEnabled(false);
    return true;
}

size_t ScrollView::GetMemSize() const {
    // kOwnMemSize is a fixed figure, so fields added to the class do not change this total by
    // themselves.
    return Layout::GetMemSize() + kOwnMemSize + getBackGroundImageFileName().capacity();
}

Node* ScrollView::createCloneInstance() const { return create(); }

void ScrollView::createRenderers() {
    Layout::createRenderers();
    innerContainer = Layout::create();
    innerContainer->setColor(Color3B::WHITE);
    innerContainer->setOpacity(255);
    innerContainer->setCascadeColorEnabled(true);
    innerContainer->setCascadeOpacityEnabled(true);
    // The overridden addChild would pass the container to itself, so it is attached as a protected
    // child instead. It therefore stays in place when removeAllChildren empties it.
    addProtectedChild(innerContainer, kInnerContainerZ, kInnerContainerTag);
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // update() drives inertia, scroll-to and the spring back; without this call they would start
    // but not move.
    scheduleUpdate();
}

void ScrollView::addChild(Node* child) { addChild(child, child->getLocalZOrder(), child->getTag()); }

void ScrollView::addChild(Node* child, int32_t localZOrder) { addChild(child, localZOrder, child->getTag()); }

void ScrollView::addChild(Node* child, int32_t localZOrder, int32_t tag) {
    innerContainer->addChild(child, localZOrder, tag);
}

void ScrollView::addChild(Node* child, int32_t localZOrder, const std::string& name) {
    innerContainer->addChild(child, localZOrder, name);
}

Node* ScrollView::getChildByTag(int32_t tag) const { return innerContainer->getChildByTag(tag); }

Node* ScrollView::getChildByName(const std::string& name) const { return innerContainer->getChildByName(name); }

const Vector<Node*>& ScrollView::getChildren() const {
    // A const method still sees a pointer to a non-const Layout, so the cast is what selects the
    // const overload.
    return static_cast<const Layout*>(innerContainer)->getChildren();
}

Vector<Node*>& ScrollView::getChildren() { return innerContainer->getChildren(); }

ptrdiff_t ScrollView::getChildrenCount() const { return innerContainer->getChildrenCount(); }

void ScrollView::removeChild(Node* child, bool cleanup) { innerContainer->removeChild(child, cleanup); }

void ScrollView::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { innerContainer->removeAllChildrenWithCleanup(cleanup); }

// The arrangement has to apply where the children are, so the view's own Layout type is left
// alone.
void ScrollView::setLayoutType(Type type) { innerContainer->setLayoutType(type); }

Layout::Type ScrollView::getLayoutType() const { return innerContainer->getLayoutType(); }

Widget* ScrollView::findNextFocusedWidget(FocusDirection focusDirection, Widget* current) {
    const Type type = getLayoutType();
    // Only a linear arrangement gives the container an order to walk through. For other types the
    // call goes straight to Widget, passing over Layout's own version.
    if (type == Type::VERTICAL || type == Type::HORIZONTAL) {
        return innerContainer->findNextFocusedWidget(focusDirection, current);
    }
    return Widget::findNextFocusedWidget(focusDirection, current);
}

void ScrollView::handleSizeChanged() {
    Layout::handleSizeChanged();
    const Size& view = getContentSize();
    topBoundary = view.height;
    rightBoundary = view.width;
    // The bounce limits lie a third of the view in from each edge: with a height of 300, the
    // content's bottom may rise to 100 and its top may sink to 200.
    bounceBottomBoundary = view.height / 3.0f;
    bounceTopBoundary = view.height - view.height / 3.0f;
    bounceLeftBoundary = view.width / 3.0f;
    bounceRightBoundary = view.width - view.width / 3.0f;
    const Size& inner = innerContainer->getContentSize();
    // The container is only ever enlarged here; when the view shrinks, the content keeps its size
    // and becomes scrollable.
    const Size grown(std::max(inner.width, view.width), std::max(inner.height, view.height));
    innerContainer->setContentSize(grown);
    // A resize discards the scroll offset and shows the content's top left: a view 300 high with
    // content 500 high puts the container at y -200.
    innerContainer->setPosition(Vec2(0.0f, view.height - grown.height));
}

const Size& ScrollView::getInnerContainerSize() const { return innerContainer->getContentSize(); }

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    Size next = size;
    if (size.width < view.width) {
        next.width = view.width;
        logWithLevel(0, "Inner width <= scrollview width, it will be force sized!");
    }
    if (size.height < view.height) {
        next.height = view.height;
        logWithLevel(0, "Inner height <= scrollview height, it will be force sized!");
    }
    // Taken by value, because the next call changes the size and the old one is still needed for
    // the shift.
    const Size old = innerContainer->getContentSize();
    innerContainer->setContentSize(next);
    switch (direction) {
        case Direction::VERTICAL:
            // Resizing keeps the lower left corner in place, so shifting by old minus new height
            // holds the content's top still: growing from 500 to 800 at y -200 moves the container
            // to -500, and the top stays at 300. In totalItemMode the same shift is made without
            // edge tests or scroll events.
            if (totalItemMode) {
                moveInnerBy(0.0f, old.height - next.height);
            } else {
                scrollInnerBy(0.0f, old.height - next.height);
            }
            break;
        case Direction::HORIZONTAL:
            // The left edge stays put unless shrinking has pulled the right edge into the view.
            // Going from 800 to 500 wide at x -400 leaves the right edge at 100 in a view 300
            // wide; the shift of 300 brings it back to 400.
            if (innerRight() <= view.width) {
                scrollInnerBy(old.width - next.width, 0.0f);
            }
            break;
        case Direction::BOTH:
            scrollInnerBy(innerRight() <= view.width ? old.width - next.width : 0.0f, old.height - next.height);
            break;
        case Direction::NONE:
            break;
    }
    // With bounce enabled the scroll above may stop with an edge inside the view. These checks set
    // such an edge flush at once, with no spring back, allowing for the container's anchor.
    const Vec2& anchor = innerContainer->getAnchorPoint();
    if (innerLeft() > 0.0f) {
        innerContainer->setPosition(Vec2(anchor.x * next.width, innerContainer->getPosition().y));
    }
    if (innerRight() < view.width) {
        innerContainer->setPosition(Vec2(view.width - (1.0f - anchor.x) * next.width, innerContainer->getPosition().y));
    }
    if (innerContainer->getPosition().y > 0.0f) {
        innerContainer->setPosition(Vec2(innerContainer->getPosition().x, anchor.y * next.height));
    }
    if (innerTop() < view.height) {
        innerContainer->setPosition(
            Vec2(innerContainer->getPosition().x, view.height - (1.0f - anchor.y) * next.height));
    }
}

void ScrollView::jumpInnerTo(const Vec2& destination) {
    const Size& view = getContentSize();
    const Size& inner = innerContainer->getContentSize();
    Vec2 target = destination;
    const bool vertical = direction == Direction::VERTICAL || direction == Direction::BOTH;
    const bool horizontal = direction == Direction::HORIZONTAL || direction == Direction::BOTH;
    // Only zero or negative targets are limited, so that the far edge cannot come inside the view:
    // with a view of 300 and content of 500, -400 becomes -200. A positive target passes
    // unchanged.
    if (vertical && destination.y <= 0.0f) {
        target.y = std::max(destination.y, view.height - inner.height);
    }
    if (horizontal && destination.x <= 0.0f) {
        target.x = std::max(destination.x, view.width - inner.width);
    }
    innerContainer->setPosition(target);
}

bool ScrollView::allowsCorners() const {
    if (direction == Direction::BOTH) {
        return true;
    }
    logWithLevel(0, "Scroll diretion is not both!");
    return false;
}

ScrollView::Destinations ScrollView::destinations() const {
    return Destinations{getContentSize(), innerContainer->getContentSize(), innerContainer->getPosition()};
}

void ScrollView::scrollOrJumpTo(const Vec2& destination, float time, bool attenuatedScroll) {
    // The test also protects startAutoScrollToDestination, which divides by the time. After a
    // jump, the bounce check pulls back content that a positive destination left past an edge,
    // provided bounce is enabled.
    if (time > 0.0f) {
        startAutoScrollToDestination(destination, time, attenuatedScroll);
        return;
    }
    // No time to spread the move over: arrive at once, as a finished scroll would.
    jumpInnerTo(destination);
    checkBounceNeeded();
}

void ScrollView::jumpToTop() { jumpInnerTo(Vec2(destinations().position.x, destinations().top())); }

void ScrollView::jumpToBottom() { jumpInnerTo(Vec2(destinations().position.x, 0.0f)); }

void ScrollView::jumpToLeft() { jumpInnerTo(Vec2(0.0f, destinations().position.y)); }

void ScrollView::jumpToRight() { jumpInnerTo(Vec2(destinations().right(), destinations().position.y)); }

void ScrollView::jumpToTopLeft() {
    if (allowsCorners()) {
        jumpInnerTo(Vec2(0.0f, destinations().top()));
    }
}

void ScrollView::jumpToTopRight() {
    if (allowsCorners()) {
        jumpInnerTo(Vec2(destinations().right(), destinations().top()));
    }
}

void ScrollView::jumpToBottomLeft() {
    if (allowsCorners()) {
        jumpInnerTo(Vec2(0.0f, 0.0f));
    }
}

void ScrollView::jumpToBottomRight() {
    if (allowsCorners()) {
        jumpInnerTo(Vec2(destinations().right(), 0.0f));
    }
}

// Zero percent is the top and 100 the bottom: with a view of 300 and content of 500, 25 percent
// gives -200 + 200 * 25 / 100 = -150.
void ScrollView::jumpToPercentVertical(float percent) {
    jumpInnerTo(Vec2(destinations().position.x, destinations().percentY(percent)));
}

// Zero percent is the left edge, so the offset simply grows negative: 25 percent of 200 spare
// units gives x -50.
void ScrollView::jumpToPercentHorizontal(float percent) {
    jumpInnerTo(Vec2(destinations().percentX(percent), destinations().position.y));
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    // Unlike the corner moves, this returns without logging when the view does not scroll both
    // ways.
    if (direction == Direction::BOTH) {
        jumpInnerTo(Vec2(destinations().percentX(percent.x), destinations().percentY(percent.y)));
    }
}

void ScrollView::scrollToTop(float time, bool attenuatedScroll) {
    scrollOrJumpTo(Vec2(destinations().position.x, destinations().top()), time, attenuatedScroll);
}

void ScrollView::scrollToBottom(float time, bool attenuatedScroll) {
    scrollOrJumpTo(Vec2(destinations().position.x, 0.0f), time, attenuatedScroll);
}

void ScrollView::scrollToLeft(float time, bool attenuatedScroll) {
    scrollOrJumpTo(Vec2(0.0f, destinations().position.y), time, attenuatedScroll);
}

void ScrollView::scrollToRight(float time, bool attenuatedScroll) {
    scrollOrJumpTo(Vec2(destinations().right(), destinations().position.y), time, attenuatedScroll);
}

void ScrollView::scrollToTopLeft(float time, bool attenuatedScroll) {
    if (allowsCorners()) {
        scrollOrJumpTo(Vec2(0.0f, destinations().top()), time, attenuatedScroll);
    }
}

void ScrollView::scrollToTopRight(float time, bool attenuatedScroll) {
    if (allowsCorners()) {
        scrollOrJumpTo(Vec2(destinations().right(), destinations().top()), time, attenuatedScroll);
    }
}

void ScrollView::scrollToBottomLeft(float time, bool attenuatedScroll) {
    if (allowsCorners()) {
        scrollOrJumpTo(Vec2(0.0f, 0.0f), time, attenuatedScroll);
    }
}

void ScrollView::scrollToBottomRight(float time, bool attenuatedScroll) {
    if (allowsCorners()) {
        scrollOrJumpTo(Vec2(destinations().right(), 0.0f), time, attenuatedScroll);
    }
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuatedScroll) {
    scrollOrJumpTo(Vec2(destinations().position.x, destinations().percentY(percent)), time, attenuatedScroll);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuatedScroll) {
    scrollOrJumpTo(Vec2(destinations().percentX(percent), destinations().position.y), time, attenuatedScroll);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuatedScroll) {
    if (direction == Direction::BOTH) {
        scrollOrJumpTo(Vec2(destinations().percentX(percent.x), destinations().percentY(percent.y)), time,
                       attenuatedScroll);
    }
}

void ScrollView::copyTypeProperties(const Widget* model) {
    const auto* view = dynamic_cast<const ScrollView*>(model);
    // A model of another type copies nothing at all, not even the Layout properties.
    if (view == nullptr) {
        return;
    }
    Layout::copyTypeProperties(model);
    // This runs before the direction is copied, so the container is shifted by the rules of the
    // direction this view already has, which is vertical for a newly created one.
    setInnerContainerSize(view->getInnerContainerSize());
    setDirection(view->direction);
    setBounceEnabled(view->bounceEnabled);
    setInertiaScrollEnabled(view->inertiaScrollEnabled);
    eventCallback = view->eventCallback;
    addEditorEventListener(view->getEditorEventCallback());
}

}  // namespace mirel2d::ui
