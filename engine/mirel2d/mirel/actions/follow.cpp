/*
 * Moves the target opposite to the followed node, so that the node appears mid-screen. Setting up
 * turns the world rectangle and the window size into limits for the target's position, and each
 * step clamps the wanted position to them. The followed node is retained from setup until
 * destruction, so steps can read it without a null check.
 */
#include "engine/mirel2d/mirel/actions/follow.h"

#include <utility>

#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

namespace {

// Bounds given the wrong way round are swapped first.
float clampBetween(float value, float lower, float upper) {
    if (lower > upper) {
        std::swap(lower, upper);
    }
    return value < lower ? lower : (value < upper ? value : upper);
}

}  // namespace

Follow* Follow::create(Node* followedNode, const Rect& worldRect) {
    auto* follow = new Follow();
    if (!follow->initWithFollowedNode(followedNode, worldRect)) {
        delete follow;
        return nullptr;
    }
    follow->autorelease();
    return follow;
}

Follow::~Follow() {
    if (followedNode != nullptr) {
        followedNode->release();
    }
}

bool Follow::initWithFollowedNode(Node* node, const Rect& rect) {
    // Retaining the new node before releasing the old one keeps it alive when both are the same.
    node->retain();
    if (followedNode != nullptr) {
        followedNode->release();
    }
    followedNode = node;
    worldRect = rect;
    boundarySet = !rect.equals(Rect::ZERO);
    boundaryFullyCovered = false;
    const Size& winSize = Director::getInstance()->getWinSize();
    fullScreenSize = Vec2(winSize.width, winSize.height);
    halfScreenSize = fullScreenSize * 0.5f;
    if (boundarySet) {
        // The limits are positions of the target, hence the minus signs. A 1000 by 600 world at
        // the origin in a 480 by 320 window allows x from -520 to 0 and y from -280 to 0. A node
        // at (100, 500) asks for (140, -340) and gets (0, -280).
        leftBoundary = -((rect.origin.x + rect.size.width) - fullScreenSize.x);
        rightBoundary = -rect.origin.x;
        topBoundary = -rect.origin.y;
        bottomBoundary = -((rect.origin.y + rect.size.height) - fullScreenSize.y);
        // A world narrower than the window crosses the limits; their middle centres it. A width of
        // 400 in 480 gives 80 and 0, so both become 40.
        if (leftBoundary > rightBoundary) {
            leftBoundary = rightBoundary = (leftBoundary + rightBoundary) * 0.5f;
        }
        if (bottomBoundary > topBoundary) {
            topBoundary = bottomBoundary = (topBoundary + bottomBoundary) * 0.5f;
        }
        boundaryFullyCovered = topBoundary == bottomBoundary && leftBoundary == rightBoundary;
    }
    return true;
}

void Follow::step(float) {
    Vec2 wanted = halfScreenSize - followedNode->getPosition();
    if (!boundarySet) {
        target->setPosition(wanted);
        return;
    }
    // Both axes have a single allowed position, so the target is left where it is.
    if (boundaryFullyCovered) {
        return;
    }
    target->setPosition(clampBetween(wanted.x, leftBoundary, rightBoundary),
                        clampBetween(wanted.y, bottomBoundary, topBoundary));
}

bool Follow::isDone() const { return !followedNode->isRunning(); }

void Follow::stop() {
    target = nullptr;
    Action::stop();
}

Follow* Follow::clone() const { return Follow::create(followedNode, worldRect); }

}  // namespace mirel2d
