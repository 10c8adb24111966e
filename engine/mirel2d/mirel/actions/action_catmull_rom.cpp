/*
 * Sets up spline actions that move a node along a shared array of control points. The Catmull-Rom
 * variants are the cardinal spline with its tension fixed at 0.5, so they add no more than their
 * own initialiser.
 */
#include "engine/mirel2d/mirel/actions/action_catmull_rom.h"

#include <new>

#include "engine/mirel2d/mirel/base/retained_slot.h"
#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

namespace {
constexpr float kCatmullRomTension = 0.5f;
}  // namespace

PointArray* PointArray::create() {
    return autoreleasedIfInitialised(new (std::nothrow) PointArray(), [](PointArray*) { return true; });
}

// Goes through the setter so that the held array is given up in the same way as when it is
// replaced.
CardinalSplineTo::~CardinalSplineTo() { setPoints(nullptr); }

bool CardinalSplineTo::initWithDuration(float seconds, PointArray* controlPoints, float curveTension) {
    // Checked first, so a failed base initialisation leaves points and tension as they were.
    if (!ActionInterval::initWithDuration(seconds)) {
        return false;
    }
    setPoints(controlPoints);
    tension = curveTension;
    return true;
}

void CardinalSplineTo::setPoints(PointArray* value) { replaceRetained(&points, value); }

void CardinalSplineTo::updatePosition(Vec2& newPos) {
    // The target is null before a start and after stop; the position is then dropped.
    if (getTarget() != nullptr) {
        getTarget()->setPosition(newPos);
    }
}

bool CatmullRomTo::initWithDuration(float seconds, PointArray* controlPoints) {
    return CardinalSplineTo::initWithDuration(seconds, controlPoints, kCatmullRomTension);
}

bool CatmullRomBy::initWithDuration(float seconds, PointArray* controlPoints) {
    return CardinalSplineTo::initWithDuration(seconds, controlPoints, kCatmullRomTension);
}

}  // namespace mirel2d
