/*
 * Moves the inner container frame by frame and reports edges to the listeners. update() steps an
 * auto-scroll first and a bounce second, so a scroll that ends past an edge can begin springing
 * back in the same frame. Steps run through scrollInnerBy to the method for the view's direction,
 * which cuts the offset at a limit and returns false when it did; that result ends the auto-scroll
 * and calls checkBounceNeeded. Auto-scroll and bounce each keep a unit direction and a speed, with
 * stop methods that reset them.
 */
#include <cmath>

#include "engine/mirel2d/mirel/ui/scroll_view.h"

// The content's motion: offsets held to the edges, the per-frame auto-scroll (inertia and
// scroll-to), the spring back from past an edge, and the culling of children out of view.
namespace mirel2d::ui {

namespace {

// With the default deceleration of 1000 this cap limits a release to one second and 500 units of
// travel.
constexpr float kMaxInertiaSpeed = 1000.0f;
constexpr float kShortestInertiaSlide = 0.016f;

}  // namespace

void ScrollView::moveInnerBy(float x, float y) {
    const Vec2& position = innerContainer->getPosition();
    innerContainer->setPosition(Vec2(position.x + x, position.y + y));
    // Children are culled by position, so each move has to refresh their visibility.
    updateChildrenVisibility();
}

void ScrollView::updateChildrenVisibility() {
    const float y0 = innerContainer->getPosition().y;
    for (Node* child : innerContainer->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (widget == nullptr) {
            continue;
        }
        // Child bounds are relative to the container; adding its y turns them into view
        // coordinates. In a view 300 high with the container at -200, a child from 0 to 100 lands
        // at -200 to -100 and is hidden, while one from 150 to 250 lands at -50 to 50 and is
        // shown. A child that just touches an edge counts as visible, and children that are not
        // widgets are skipped.
        const float bottom = widget->getBottomBoundary() + y0;
        const float top = widget->getTopBoundary() + y0;
        widget->setVisibleOutside(!(bottom > topBoundary || top < bottomBoundary));
    }
}

bool ScrollView::scrollInnerBy(float x, float y) {
    // Sent before the move, so a listener that reads the position here still sees the old one. It
    // is sent even if an edge then stops the content.
    sendScrollEvent(EventType::SCROLLING);
    return scrollAlongDirection(x, y);
}

bool ScrollView::scrollAlongDirection(float x, float y) {
    switch (direction) {
        case Direction::VERTICAL:
            return scrollVerticallyBy(x, y);
        case Direction::HORIZONTAL:
            return scrollInnerHorizontal(x, y);
        case Direction::BOTH:
            return scrollInnerBoth(x, y);
        case Direction::NONE:
            break;
    }
    return true;
}

// Holds the content's bottom at or below one limit and its top at or above the other. With the
// bottom at -20 and y 30, a view without bounce moves only 20, sends SCROLL_TO_BOTTOM and returns
// false; with bounce and a height of 300 the limit is 100, so the full 30 is applied. The
// comparisons include equality and ignore the sign of y, so a zero offset at an edge also reports
// that edge.
bool ScrollView::scrollInnerVertical(float, float y) {
    const float bottomLimit = bounceEnabled ? bounceBottomBoundary : bottomBoundary;
    const float topLimit = bounceEnabled ? bounceTopBoundary : topBoundary;
    float realY = y;
    bool unobstructed = true;
    if (innerBottom() + y >= bottomLimit) {
        realY = bottomLimit - innerBottom();
        sendScrollEvent(EventType::SCROLL_TO_BOTTOM);
        unobstructed = false;
    }
    if (innerTop() + y <= topLimit) {
        realY = topLimit - innerTop();
        sendScrollEvent(EventType::SCROLL_TO_TOP);
        unobstructed = false;
    }
    moveInnerBy(0.0f, realY);
    return unobstructed;
}

bool ScrollView::scrollInnerHorizontal(float x, float) {
    const float rightLimit = bounceEnabled ? bounceRightBoundary : rightBoundary;
    const float leftLimit = bounceEnabled ? bounceLeftBoundary : leftBoundary;
    float realX = x;
    bool unobstructed = true;
    // Moving left is stopped by the content's right edge and moving right by its left edge, the
    // mirror of what the finger seems to approach.
    if (innerRight() + x <= rightLimit) {
        realX = rightLimit - innerRight();
        sendScrollEvent(EventType::SCROLL_TO_RIGHT);
        unobstructed = false;
    }
    if (innerLeft() + x >= leftLimit) {
        realX = leftLimit - innerLeft();
        sendScrollEvent(EventType::SCROLL_TO_LEFT);
        unobstructed = false;
    }
    moveInnerBy(realX, 0.0f);
    return unobstructed;
}

bool ScrollView::scrollInnerBoth(float x, float y) {
    const float bottomLimit = bounceEnabled ? bounceBottomBoundary : bottomBoundary;
    const float topLimit = bounceEnabled ? bounceTopBoundary : topBoundary;
    const float rightLimit = bounceEnabled ? bounceRightBoundary : rightBoundary;
    const float leftLimit = bounceEnabled ? bounceLeftBoundary : leftBoundary;
    float realX = x;
    float realY = y;
    bool unobstructed = true;
    // Only the edge the content is moving towards is tested, so content resting against the left
    // edge can still move vertically without being reported as blocked. If one axis is blocked,
    // the other still moves by its full offset, but the result is false.
    if (x > 0.0f && innerLeft() + x >= leftLimit) {
        realX = leftLimit - innerLeft();
        sendScrollEvent(EventType::SCROLL_TO_LEFT);
        unobstructed = false;
    } else if (x < 0.0f && innerRight() + x <= rightLimit) {
        realX = rightLimit - innerRight();
        sendScrollEvent(EventType::SCROLL_TO_RIGHT);
        unobstructed = false;
    }
    if (y > 0.0f && innerBottom() + y >= bottomLimit) {
        realY = bottomLimit - innerBottom();
        sendScrollEvent(EventType::SCROLL_TO_BOTTOM);
        unobstructed = false;
    } else if (y < 0.0f && innerTop() + y <= topLimit) {
        realY = topLimit - innerTop();
        sendScrollEvent(EventType::SCROLL_TO_TOP);
        unobstructed = false;
    }
    moveInnerBy(realX, realY);
    return unobstructed;
}

void ScrollView::update(float dt) {
    if (autoScrolling) {
        stepAutoScroll(dt);
    }
    if (bouncing) {
        stepBounce(dt);
    }
    if (pressed) {
        lastFrameTime = dt;
        slideTime += dt;
        // Halving on each frame makes older drag movement fade: 8 becomes 4, then 2. The newest
        // movement therefore dominates when the release speed is taken from it.
        dragAccumulator = Vec2(dragAccumulator.x * 0.5f, dragAccumulator.y * 0.5f);
    }
}

void ScrollView::beginRecordSlidAction() {
    // Both motions must end first, or update() would go on moving the content during the new drag.
    if (autoScrolling) {
        stopAutoScroll();
    }
    if (bouncing) {
        stopBounce();
    }
    slideTime = 0.0f;
    lastFrameTime = 0.0f;
}

void ScrollView::endRecordSlidAction() {
    // The bounce check comes first because it also starts the bounce; content past an edge springs
    // back instead of coasting. A press no longer than the shortest slide counts as having no
    // speed, which also keeps the division by slideTime away from zero.
    if (checkBounceNeeded() || !inertiaScrollEnabled || slideTime <= kShortestInertiaSlide) {
        return;
    }
    // The touch points are converted so that the distance is in the view's own units, like the
    // container's position.
    const Vec2 end = convertToNodeSpace(getTouchEndPosition());
    const Vec2 begin = convertToNodeSpace(getTouchBeganPosition());
    float distance = 0.0f;
    Vec2 heading;
    switch (direction) {
        case Direction::VERTICAL:
            distance = end.y - begin.y;
            heading = Vec2(0.0f, distance < 0.0f ? -1.0f : 1.0f);
            break;
        case Direction::HORIZONTAL:
            distance = end.x - begin.x;
            heading = Vec2(distance < 0.0f ? -1.0f : 1.0f, 0.0f);
            break;
        case Direction::BOTH: {
            const Vec2 drag(end.x - begin.x, end.y - begin.y);
            distance = drag.length();
            heading = drag.getNormalized();
            break;
        }
        case Direction::NONE:
            break;
    }
    // The heading comes from the whole drag in either mode; only the speed differs. A drag of 200
    // in 0.25 seconds gives 800, which at a deceleration of 1000 coasts for 0.8 seconds and 320
    // units. A drag of 600 in the same time gives 2400 and is cut to 1000.
    float speed = speedFromLastAverage ? dragAccumulator.length() / lastFrameTime : std::fabs(distance) / slideTime;
    if (speed > kMaxInertiaSpeed) {
        speed = kMaxInertiaSpeed;
    }
    startAutoScrollWithSpeed(heading, speed, true, releaseAcceleration);
    slideTime = 0.0f;
    lastFrameTime = 0.0f;
}

void ScrollView::startAutoScrollToDestination(const Vec2& destination, float time, bool attenuatedScroll) {
    checkDestination = false;
    autoScrollDestination = destination;
    const Vec2& position = innerContainer->getPosition();
    const Vec2 travel(destination.x - position.x, destination.y - position.y);
    const float length = travel.length();
    float acceleration = -1000.0f;
    float speed = 0.0f;
    // An attenuated scroll loses speed evenly and covers the length just as it comes to rest: 200
    // units in 0.5 seconds start at 800 and slow by 1600 per second. At constant speed nothing
    // ends the motion by itself, so the destination is checked on each step. The time must be
    // above zero.
    if (attenuatedScroll) {
        acceleration = -(2.0f * length) / (time * time);
        speed = 2.0f * length / time;
    } else {
        checkDestination = true;
        speed = length / time;
    }
    startAutoScrollWithSpeed(travel.getNormalized(), speed, attenuatedScroll, acceleration);
}

void ScrollView::startAutoScrollWithSpeed(const Vec2& heading, float speed, bool attenuatedScroll, float acceleration) {
    // This has to come before the assignments: it zeroes the speed, and it resets the elapsed time
    // from which the slowing is computed.
    stopAutoScroll();
    autoScrollDirection = heading;
    autoScrollSpeed = speed;
    attenuated = attenuatedScroll;
    autoScrollAcceleration = acceleration;
    autoScrolling = true;
}

void ScrollView::stopAutoScroll() {
    autoScrolling = false;
    autoScrollSpeed = 0.0f;
    autoScrollElapsed = 0.0f;
}

void ScrollView::stopAutoScrollAndCheckBounce() {
    stopAutoScroll();
    checkBounceNeeded();
}

void ScrollView::stepAutoScroll(float dt) {
    const float last = autoScrollElapsed;
    autoScrollElapsed += dt;
    if (attenuated) {
        // The frame in which the speed would run out ends the scroll without a step, since a
        // negative speed would pull the content backwards.
        if (autoScrollSpeed + autoScrollAcceleration * autoScrollElapsed <= 0.0f) {
            stopAutoScrollAndCheckBounce();
            return;
        }
        // Uses the mean speed over the frame, so the distance does not depend on the frame rate.
        // With speed 800, acceleration -1600, 0.1 seconds elapsed and a frame of 0.1, the step is
        // (800 - 240) * 0.1 = 56.
        const float step = (autoScrollSpeed + autoScrollAcceleration * (2.0f * last + dt) * 0.5f) * dt;
        if (!scrollInnerBy(step * autoScrollDirection.x, step * autoScrollDirection.y)) {
            stopAutoScrollAndCheckBounce();
        }
        return;
    }
    float x = autoScrollDirection.x * dt * autoScrollSpeed;
    float y = autoScrollDirection.y * dt * autoScrollSpeed;
    if (checkDestination) {
        // The step is shortened before it is applied, so the content lands on the destination
        // instead of passing it.
        const bool beforeDestination = clampToAutoScrollDestination(&x, &y);
        const bool unobstructed = scrollInnerBy(x, y);
        if (!beforeDestination || !unobstructed) {
            stopAutoScrollAndCheckBounce();
        }
        return;
    }
    if (!scrollInnerBy(x, y)) {
        stopAutoScrollAndCheckBounce();
    }
}

// Returns false once the destination is reached, after cutting the offset to what remains: with
// the bottom at -10, destination 0 and y 25, y becomes 10. For both directions, an axis with no
// movement is not tested, so it cannot end the scroll early.
bool ScrollView::clampToAutoScrollDestination(float* x, float* y) const {
    bool before = true;
    switch (direction) {
        case Direction::VERTICAL:
            if ((autoScrollDirection.y > 0.0f && innerBottom() + *y >= autoScrollDestination.y) ||
                (autoScrollDirection.y <= 0.0f && innerBottom() + *y <= autoScrollDestination.y)) {
                *y = autoScrollDestination.y - innerBottom();
                before = false;
            }
            break;
        case Direction::HORIZONTAL:
            if ((autoScrollDirection.x > 0.0f && innerLeft() + *x >= autoScrollDestination.x) ||
                (autoScrollDirection.x <= 0.0f && innerLeft() + *x <= autoScrollDestination.x)) {
                *x = autoScrollDestination.x - innerLeft();
                before = false;
            }
            break;
        case Direction::BOTH:
            if ((*x > 0.0f && innerLeft() + *x >= autoScrollDestination.x) ||
                (*x < 0.0f && innerLeft() + *x <= autoScrollDestination.x)) {
                *x = autoScrollDestination.x - innerLeft();
                before = false;
            }
            if ((*y > 0.0f && innerBottom() + *y >= autoScrollDestination.y) ||
                (*y < 0.0f && innerBottom() + *y <= autoScrollDestination.y)) {
                *y = autoScrollDestination.y - innerBottom();
                before = false;
            }
            break;
        case Direction::NONE:
            break;
    }
    return before;
}

void ScrollView::markBounceEdges() {
    // The comparisons are strict, so an edge lying exactly on the view's edge needs no bounce and
    // sends no event.
    bottomBounceNeeded = innerBottom() > bottomBoundary;
    if (bottomBounceNeeded) {
        sendScrollEvent(EventType::SCROLL_TO_BOTTOM);
    }
    topBounceNeeded = innerTop() < topBoundary;
    if (topBounceNeeded) {
        sendScrollEvent(EventType::SCROLL_TO_TOP);
    }
    rightBounceNeeded = innerRight() < rightBoundary;
    if (rightBounceNeeded) {
        sendScrollEvent(EventType::SCROLL_TO_RIGHT);
    }
    leftBounceNeeded = innerLeft() > leftBoundary;
    if (leftBounceNeeded) {
        sendScrollEvent(EventType::SCROLL_TO_LEFT);
    }
}

// Besides answering, this starts the bounce: a true result means that the spring back is already
// set up for update() to step.
bool ScrollView::checkBounceNeeded() {
    if (!bounceEnabled) {
        return false;
    }
    markBounceEdges();
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    Vec2 back;
    // Corners are tested before single edges; otherwise a content past two edges would be brought
    // back along one axis only.
    if (topBounceNeeded && leftBounceNeeded) {
        back = Vec2(0.0f - innerLeft(), h - innerTop());
    } else if (topBounceNeeded && rightBounceNeeded) {
        back = Vec2(w - innerRight(), h - innerTop());
    } else if (bottomBounceNeeded && leftBounceNeeded) {
        back = Vec2(0.0f - innerLeft(), 0.0f - innerBottom());
    } else if (bottomBounceNeeded && rightBounceNeeded) {
        back = Vec2(w - innerRight(), 0.0f - innerBottom());
    } else if (topBounceNeeded) {
        back = Vec2(0.0f, h - innerTop());
    } else if (bottomBounceNeeded) {
        back = Vec2(0.0f, 0.0f - innerBottom());
    } else if (leftBounceNeeded) {
        back = Vec2(0.0f - innerLeft(), 0.0f);
    } else if (rightBounceNeeded) {
        back = Vec2(w - innerRight(), 0.0f);
    } else {
        return false;
    }
    // The speed grows with the distance, so the return takes the same time from anywhere: at the
    // default scale of 5, 40 units give a speed of 200 and 0.2 seconds.
    bounceSpeed = back.length() * bounceScale;
    bounceDirection = back.getNormalized();
    bouncing = true;
    return true;
}

// The content stays where it is, so a bounce can be caught halfway.
void ScrollView::stopBounce() {
    bounceSpeed = 0.0f;
    bouncing = false;
    leftBounceNeeded = false;
    topBounceNeeded = false;
    rightBounceNeeded = false;
    bottomBounceNeeded = false;
}

void ScrollView::stepBounce(float dt) {
    if (bounceSpeed <= 0.0f) {
        stopBounce();
    }
    if (!bounceInnerBy(bounceDirection.x * dt * bounceSpeed, bounceDirection.y * dt * bounceSpeed)) {
        stopBounce();
    }
}

bool ScrollView::bounceInnerBy(float x, float y) {
    float realX = x;
    float realY = y;
    bool unobstructed = true;
    // Here the limits are the view's real edges, and the content approaches them from inside. With
    // the top at 290, a boundary of 300 and y 25, the move is cut to 10, BOUNCE_TOP is sent and
    // false ends the bounce.
    if (x > 0.0f && innerRight() + x >= rightBoundary) {
        realX = rightBoundary - innerRight();
        sendScrollEvent(EventType::BOUNCE_RIGHT);
        unobstructed = false;
    } else if (x < 0.0f && innerLeft() + x <= leftBoundary) {
        realX = leftBoundary - innerLeft();
        sendScrollEvent(EventType::BOUNCE_LEFT);
        unobstructed = false;
    }
    if (y > 0.0f && innerTop() + y >= topBoundary) {
        realY = topBoundary - innerTop();
        sendScrollEvent(EventType::BOUNCE_TOP);
        unobstructed = false;
    } else if (y < 0.0f && innerBottom() + y <= bottomBoundary) {
        realY = bottomBoundary - innerBottom();
        sendScrollEvent(EventType::BOUNCE_BOTTOM);
        unobstructed = false;
    }
    if (x == 0.0f && y == 0.0f) {
        return true;
    }
    moveInnerBy(realX, realY);
    return unobstructed;
}

void ScrollView::sendScrollEvent(EventType type) {
    // A callback may drop the last outside reference to the view; this one keeps it alive until
    // both callbacks have run.
    retain();
    if (eventCallback) {
        eventCallback(this, type);
    }
    if (const ccWidgetEventCallback& editor = getEditorEventCallback()) {
        // The editor callback receives the bare number, so the values of EventType are part of
        // what it depends on.
        editor(this, static_cast<int32_t>(type));
    }
    release();
}

}  // namespace mirel2d::ui
