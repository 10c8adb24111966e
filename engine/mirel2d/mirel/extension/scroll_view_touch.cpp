/*
 * Turns touches into scrolling and zooming of the container. Claimed touches sit in one list, and
 * its length together with the dragging flag picks the gesture. The last drag step stays in
 * scrollDistance; a release after movement schedules stepDeceleration, which repeats that step, a
 * little shorter each time, until it is slow or meets a limit and clampContainerIntoView brings
 * the content back. Hiding the view or changing touch to disabled forgets the touches held.
 */
#include <algorithm>
#include <cmath>

#include "engine/mirel2d/mirel/extension/scroll_view.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/touch.h"

// One finger drags past a dead zone and coasts after the release; two fingers zoom. A third
// finger is not taken.
namespace mirel2d::extension {

namespace {

constexpr size_t kMostTouches = 2;
// Distance per step, not per second: the coasting ignores its dt. A release step of 10 shrinks by
// 0.95 per call and falls below 1 after 45 calls if no limit is met first.
constexpr float kStopSpeed = 1.0f;

}  // namespace

// An existing listener is removed even when enabling, so repeated calls leave one listener
// registered, not several.
void ScrollView::setTouchEnabled(bool enabled) {
    EventDispatcher* dispatcher = getEventDispatcher();
    if (touchListener != nullptr) {
        if (dispatcher != nullptr) {
            dispatcher->removeEventListener(touchListener);
        }
        touchListener = nullptr;
    }
    if (!enabled) {
        dropTouches();
        return;
    }
    touchListener = createOneByOneTouchListener(true);
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener, this);
}

// scrollDistance is left alone, so a coasting already scheduled carries on.
void ScrollView::dropTouches() {
    dragging = false;
    touchMoved = false;
    touches.clear();
}

void ScrollView::setVisible(bool visible) {
    if (!visible) {
        // The end and cancel handlers return early while the view is hidden, so touches still
        // listed here would stay in the list and count against later ones.
        dropTouches();
    }
    Layer::setVisible(visible);
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    if (!isVisible() || !hasVisibleParents()) {
        return false;
    }
    // Once a drag has left the dead zone, touchMoved keeps a second finger from turning it into a
    // pinch.
    if (touches.size() >= kMostTouches || touchMoved || !getViewRectInWorld().containsPoint(touch->getLocation())) {
        return false;
    }
    if (std::find(touches.begin(), touches.end(), touch) == touches.end()) {
        touches.push_back(touch);
    }
    if (touches.size() == 1) {
        touchPoint = convertTouchToNodeSpace(touch);
        touchMoved = false;
        // Also stops a coasting still under way: its next step sees the flag and unschedules
        // itself.
        dragging = true;
        scrollDistance = Vec2();
        touchLength = 0.0f;
    } else if (touches.size() == 2) {
        const Vec2 first = convertTouchToNodeSpace(touches[0]);
        const Vec2 second = convertTouchToNodeSpace(touches[1]);
        touchPoint = Vec2((first.x + second.x) * 0.5f, (first.y + second.y) * 0.5f);
        // Measured in the container's space, unlike the midpoint, so that the current zoom is
        // already part of the length.
        touchLength =
            container->convertTouchToNodeSpace(touches[0]).distance(container->convertTouchToNodeSpace(touches[1]));
        // A finger left over from a pinch does not drag, because only a touch that begins alone
        // sets this flag again.
        dragging = false;
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!isVisible() || std::find(touches.begin(), touches.end(), touch) == touches.end()) {
        return;
    }
    if (touches.size() == 1 && dragging) {
        const Vec2 newPoint = convertTouchToNodeSpace(touches[0]);
        Vec2 move(newPoint.x - touchPoint.x, newPoint.y - touchPoint.y);
        const Vec2& position = container->getPosition();
        const Vec2 most = maxContainerOffset();
        const Vec2 least = minContainerOffset();
        // Tested on the position before this step. Past a limit the finger's movement counts at
        // kBounceRatio, so a pull of 20 moves the content by 7; the dead zone below still uses the
        // unreduced distance.
        const bool outsideX = position.x < least.x || position.x > most.x;
        const bool outsideY = position.y < least.y || position.y > most.y;
        float distance = 0.0f;
        if (direction == Direction::VERTICAL) {
            distance = move.y;
            move.y *= outsideY ? kBounceRatio : 1.0f;
        } else if (direction == Direction::HORIZONTAL) {
            distance = move.x;
            move.x *= outsideX ? kBounceRatio : 1.0f;
        } else {
            distance = move.length();
            move.y *= outsideY ? kBounceRatio : 1.0f;
            move.x *= outsideX ? kBounceRatio : 1.0f;
        }
        if (!touchMoved) {
            // touchPoint stays unchanged on this return, so slow movement adds up until it leaves
            // the dead zone.
            if (std::fabs(pointsToInches(distance)) < kMoveInches) {
                return;
            }
            // The step that leaves the dead zone does not jump by it.
            move = Vec2();
        }
        touchPoint = newPoint;
        touchMoved = true;
        if (direction == Direction::VERTICAL) {
            move.x = 0.0f;
        } else if (direction == Direction::HORIZONTAL) {
            move.y = 0.0f;
        }
        // The latest step becomes the starting speed of the coasting.
        scrollDistance = move;
        setContentOffset(Vec2(position.x + move.x, position.y + move.y));
    } else if (touches.size() == 2 && !dragging && touchLength > 0.0f) {
        // Two touches that began at one point have no length to zoom against.
        const float length =
            container->convertTouchToNodeSpace(touches[0]).distance(container->convertTouchToNodeSpace(touches[1]));
        // With a starting length of 100 at scale 1, fingers spread to 150 ask for scale 1.5.
        // Measured at that scale the same fingers are 100 apart again, so holding them still
        // changes nothing further.
        setZoomScale(getZoomScale() * length / touchLength);
    }
}

void ScrollView::onTouchEnded(Touch* touch, Event*) {
    if (!isVisible()) {
        return;
    }
    auto listed = std::find(touches.begin(), touches.end(), touch);
    if (listed != touches.end()) {
        // Only the last finger of a real drag starts the coasting. The dragging flag is cleared
        // below before the next frame, or the first step would cancel it.
        if (touches.size() == 1 && touchMoved) {
            schedule(static_cast<SEL_SCHEDULE>(&ScrollView::stepDeceleration));
        }
        touches.erase(listed);
    }
    if (touches.empty()) {
        dragging = false;
        touchMoved = false;
    }
}

// Unlike a release, a cancelled touch starts no coasting.
void ScrollView::onTouchCancelled(Touch* touch, Event*) {
    if (!isVisible()) {
        return;
    }
    auto listed = std::find(touches.begin(), touches.end(), touch);
    if (listed != touches.end()) {
        touches.erase(listed);
    }
    if (touches.empty()) {
        dragging = false;
        touchMoved = false;
    }
}

void ScrollView::stepDeceleration(float) {
    if (dragging) {
        unschedule(static_cast<SEL_SCHEDULE>(&ScrollView::stepDeceleration));
        return;
    }
    const Vec2& position = container->getPosition();
    container->setPosition(Vec2(position.x + scrollDistance.x, position.y + scrollDistance.y));
    // With bouncing on, the coasting may run past the content's limits as far as the insets; the
    // clamp at the end then animates it back.
    const Vec2 most = bounceable ? maxInset : maxContainerOffset();
    const Vec2 least = bounceable ? minInset : minContainerOffset();
    const Vec2 moved = container->getPosition();
    scrollDistance = Vec2(scrollDistance.x * kDecelerationRate, scrollDistance.y * kDecelerationRate);
    setContentOffset(moved);
    // Only the axes the view scrolls end the coasting at a limit.
    const bool scrollsX = direction == Direction::BOTH || direction == Direction::HORIZONTAL;
    const bool scrollsY = direction == Direction::BOTH || direction == Direction::VERTICAL;
    const bool slow = std::fabs(scrollDistance.x) <= kStopSpeed && std::fabs(scrollDistance.y) <= kStopSpeed;
    const bool atLimitY = scrollsY && (moved.y >= most.y || moved.y <= least.y);
    const bool atLimitX = scrollsX && (moved.x >= most.x || moved.x <= least.x);
    if (slow || atLimitY || atLimitX) {
        unschedule(static_cast<SEL_SCHEDULE>(&ScrollView::stepDeceleration));
        clampContainerIntoView(true);
    }
}

void ScrollView::clampContainerIntoView(bool animated) {
    const Vec2 most = maxContainerOffset();
    const Vec2 least = minContainerOffset();
    const Vec2& position = container->getPosition();
    float x = position.x;
    float y = position.y;
    if (direction == Direction::BOTH || direction == Direction::HORIZONTAL) {
        // The nesting decides the result when least exceeds most: with least 100 and most 0, x
        // ends at 0 while y below ends at 100.
        x = std::min(std::max(position.x, least.x), most.x);
    }
    if (direction == Direction::BOTH || direction == Direction::VERTICAL) {
        y = std::max(std::min(position.y, most.y), least.y);
    }
    if (x != position.x || y != position.y) {
        setContentOffset(Vec2(x, y), animated);
    }
}

}  // namespace mirel2d::extension
