/*
 * Moves a node in a straight line or in parabolic hops, by a delta or to a position. Starting an
 * action records where the node stands; updates then place it at that start plus the share t of
 * the delta. Before placing it they shift the recorded start by whatever else moved the node
 * meanwhile. The variants that go to a position work out their delta at start and leave the
 * updates to their base class.
 */
#include "engine/mirel2d/mirel/actions/action_move.h"

#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return create(duration, Vec3(delta.x, delta.y, 0.0f)); }

MoveBy* MoveBy::create(float duration, const Vec3& delta) {
    return autoreleasedIfInitialised(new (std::nothrow) MoveBy(),
                                     [&](MoveBy* action) { return action->initWithDuration(duration, delta); });
}

bool MoveBy::initWithDuration(float seconds, const Vec3& delta) {
    ActionInterval::initWithDuration(seconds);
    positionDelta = delta;
    return true;
}

void MoveBy::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    previousPosition = startPosition = node->getPosition3D();
}

void MoveBy::update(float t) {
    if (target == nullptr) {
        return;
    }
    // If the last update left x at 10 and a drag has taken it to 13, the start shifts by 3 and the
    // drag is kept.
    startPosition += target->getPosition3D() - previousPosition;
    Vec3 position = startPosition + positionDelta * t;
    target->setPosition3D(position);
    previousPosition = position;
}

MoveBy* MoveBy::reverse() const { return create(duration, -positionDelta); }

// The end z is 0, so a node at another depth is also brought to z 0, while the two-dimensional
// MoveBy leaves z alone.
MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return create(duration, Vec3(position.x, position.y, 0.0f));
}

MoveTo* MoveTo::create(float duration, const Vec3& position) {
    return autoreleasedIfInitialised(new (std::nothrow) MoveTo(),
                                     [&](MoveTo* action) { return action->initWithDuration(duration, position); });
}

bool MoveTo::initWithDuration(float seconds, const Vec3& position) {
    ActionInterval::initWithDuration(seconds);
    endPosition = position;
    return true;
}

void MoveTo::startWithTarget(Node* node) {
    MoveBy::startWithTarget(node);
    positionDelta = endPosition - node->getPosition3D();
}

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int32_t jumps) {
    return autoreleasedIfInitialised(new (std::nothrow) JumpBy(), [&](JumpBy* action) {
        return action->initWithDuration(duration, delta, height, jumps);
    });
}

bool JumpBy::initWithDuration(float seconds, const Vec2& by, float jumpHeight, int32_t jumpCount) {
    if (jumpCount < 0) {
        return false;
    }
    ActionInterval::initWithDuration(seconds);
    delta = by;
    height = jumpHeight;
    jumps = jumpCount;
    return true;
}

void JumpBy::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    previousPosition = startPosition = node->getPosition();
}

void JumpBy::update(float t) {
    if (target == nullptr) {
        return;
    }
    // With 2 jumps, t 0.25 gives frac 0.5, and 4 * 0.5 * 0.5 is 1, the full height. At t 1 frac is
    // 0, so the node lands exactly on the delta.
    float frac = std::fmod(t * static_cast<float>(jumps), 1.0f);
    float y = height * 4.0f * frac * (1.0f - frac) + delta.y * t;
    float x = delta.x * t;
    startPosition = (target->getPosition() - previousPosition) + startPosition;
    Vec2 position = startPosition + Vec2(x, y);
    target->setPosition(position);
    previousPosition = position;
}

JumpBy* JumpBy::reverse() const { return create(duration, Vec2(-delta.x, -delta.y), height, jumps); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int32_t jumps) {
    return autoreleasedIfInitialised(new (std::nothrow) JumpTo(), [&](JumpTo* action) {
        return action->initWithDuration(duration, position, height, jumps);
    });
}

bool JumpTo::initWithDuration(float seconds, const Vec2& position, float jumpHeight, int32_t jumpCount) {
    // The empty delta is a placeholder that startWithTarget() overwrites.
    if (!JumpBy::initWithDuration(seconds, Vec2(), jumpHeight, jumpCount)) {
        return false;
    }
    endPosition = position;
    return true;
}

void JumpTo::startWithTarget(Node* node) {
    JumpBy::startWithTarget(node);
    // Needs the start position that the base call has just recorded.
    delta = Vec2(endPosition.x - startPosition.x, endPosition.y - startPosition.y);
}

}  // namespace mirel2d
