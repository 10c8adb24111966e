/*
 * Moves a node's scale or skew evenly from its value at start to an end value. ScaleTo and SkewTo
 * work out the change in their start, and their update writes start plus change times t. ScaleBy
 * and SkewBy call that same start first, as they need the start values it reads, then put their
 * own change in place and leave the writing to the inherited update.
 */
#include "engine/mirel2d/mirel/actions/action_scale_skew.h"

#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

namespace {

// For a ScaleBy this finds the init inherited from ScaleTo, which stores the factors as end
// scales.
template <typename T>
T* madeScale(T* action, float duration, float x, float y, float z) {
    return autoreleasedIfInitialised(action, [&](T* made) { return made->initWithDuration(duration, x, y, z); });
}

// fmod keeps the sign of the skew: with a turn of 180, 200 becomes 20 and -200 becomes -20.
float wrappedSkew(float skew, float turn) { return skew > 0.0f ? std::fmod(skew, turn) : std::fmod(skew, -turn); }

// Swaps a long way round for the short one: 340 becomes -20 and -200 becomes 160, while 180 stays.
float withinHalfTurn(float change) {
    if (change > 180.0f) {
        change -= 360.0f;
    }
    if (change < -180.0f) {
        change += 360.0f;
    }
    return change;
}

}  // namespace

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale, scale); }

// z is not left alone here: it is driven towards 1.
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) { return create(duration, scaleX, scaleY, 1.0f); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY, float scaleZ) {
    return madeScale(new (std::nothrow) ScaleTo(), duration, scaleX, scaleY, scaleZ);
}

bool ScaleTo::initWithDuration(float seconds, float scaleX, float scaleY, float scaleZ) {
    ActionInterval::initWithDuration(seconds);
    endScaleX = scaleX;
    endScaleY = scaleY;
    endScaleZ = scaleZ;
    return true;
}

void ScaleTo::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    startScaleX = node->getScaleX();
    startScaleY = node->getScaleY();
    startScaleZ = node->getScaleZ();
    deltaX = endScaleX - startScaleX;
    deltaY = endScaleY - startScaleY;
    deltaZ = endScaleZ - startScaleZ;
}

void ScaleTo::update(float t) {
    if (target == nullptr) {
        return;
    }
    target->setScaleX(startScaleX + deltaX * t);
    target->setScaleY(startScaleY + deltaY * t);
    target->setScaleZ(startScaleZ + deltaZ * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale, scale); }

// A factor of 1 gives z a change of 0, so it keeps its scale.
ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) { return create(duration, scaleX, scaleY, 1.0f); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY, float scaleZ) {
    return madeScale(new (std::nothrow) ScaleBy(), duration, scaleX, scaleY, scaleZ);
}

void ScaleBy::startWithTarget(Node* node) {
    ScaleTo::startWithTarget(node);
    // Replaces the change set by the base start, which took the factor for a scale to reach. Start
    // 2 and factor 3 give 2 * 3 - 2 = 4, so the node ends at 6.
    deltaX = startScaleX * endScaleX - startScaleX;
    deltaY = startScaleY * endScaleY - startScaleY;
    deltaZ = startScaleZ * endScaleZ - startScaleZ;
}

// The inverse factors undo the scaling: 3 turns 2 into 6, and 1/3 brings it back. The factors have
// to be nonzero.
ScaleBy* ScaleBy::reverse() const { return create(duration, 1.0f / endScaleX, 1.0f / endScaleY, 1.0f / endScaleZ); }

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return autoreleasedIfInitialised(new (std::nothrow) SkewTo(),
                                     [&](SkewTo* made) { return made->initWithDuration(duration, skewX, skewY); });
}

bool SkewTo::initWithDuration(float seconds, float toSkewX, float toSkewY) {
    ActionInterval::initWithDuration(seconds);
    endSkewX = toSkewX;
    endSkewY = toSkewY;
    return true;
}

void SkewTo::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    startSkewX = wrappedSkew(node->getSkewX(), 180.0f);
    deltaX = withinHalfTurn(endSkewX - startSkewX);
    // A node at 350 with an end of 10 gives -340, folded to 20, so y runs from 350 to 370.
    startSkewY = wrappedSkew(node->getSkewY(), 360.0f);
    deltaY = withinHalfTurn(endSkewY - startSkewY);
}

void SkewTo::update(float t) {
    // Scripts may update an action that never started.
    if (target == nullptr) {
        return;
    }
    target->setSkewX(startSkewX + deltaX * t);
    target->setSkewY(startSkewY + deltaY * t);
}

SkewBy* SkewBy::create(float duration, float deltaSkewX, float deltaSkewY) {
    return autoreleasedIfInitialised(new (std::nothrow) SkewBy(), [&](SkewBy* made) {
        return made->initWithDuration(duration, deltaSkewX, deltaSkewY);
    });
}

bool SkewBy::initWithDuration(float seconds, float deltaSkewX, float deltaSkewY) {
    // The base init also stores the amounts as end skews, which the start overwrites. skewX and
    // skewY keep them for reverse and clone.
    SkewTo::initWithDuration(seconds, deltaSkewX, deltaSkewY);
    skewX = deltaSkewX;
    skewY = deltaSkewY;
    return true;
}

void SkewBy::startWithTarget(Node* node) {
    SkewTo::startWithTarget(node);
    // The amounts replace the folded change, so a SkewBy of 270 turns the full 270 and not -90.
    deltaX = skewX;
    deltaY = skewY;
    endSkewX = startSkewX + deltaX;
    endSkewY = startSkewY + deltaY;
}

}  // namespace mirel2d
