/*
 * Turns a node over time, by given angles (RotateBy) or to given angles (RotateTo). The start
 * reads the node's angles and fixes the change; an update then writes start plus change times t,
 * so it depends on t alone and not on the update before. The create overload sets is3D, which
 * picks the node properties that are used.
 */
#include "engine/mirel2d/mirel/actions/action_rotate.h"

#include <cmath>
#include <new>

#include "engine/mirel2d/mirel/base/ref_create.h"
#include "engine/mirel2d/mirel/nodes/node.h"

namespace mirel2d {

namespace {

// T is deduced, so the three-argument init of the action's own class is the one called.
template <typename T>
T* madeRotation(T* action, float duration, const Vec3& angles, bool is3D) {
    return autoreleasedIfInitialised(action, [&](T* made) { return made->initWithDuration(duration, angles, is3D); });
}

// Without the 3D flag only x and y are read; z keeps what it had.
void readStartAngle(const Node* node, bool is3D, Vec3* angle) {
    if (is3D) {
        *angle = node->getRotation3D();
    } else {
        angle->x = node->getRotationSkewX();
        angle->y = node->getRotationSkewY();
    }
}

// Makes the same choice as readStartAngle; otherwise the angles would go back into other
// properties than they were read from.
void writeAngle(Node* node, bool is3D, const Vec3& angle) {
    if (is3D) {
        node->setRotation3D(angle);
    } else {
        node->setRotationSkewX(angle.x);
        node->setRotationSkewY(angle.y);
    }
}

// Returns the change to add to the wrapped start. From 370 to 350 the start becomes 10, the
// difference 340 and, less a turn, -20, so the node ends at -10, which looks the same as 350. A
// difference of exactly 180 or -180 is left alone.
float shortTurn(float start, float destination, float* wrappedStart) {
    *wrappedStart = start > 0.0f ? std::fmod(start, 360.0f) : std::fmod(start, -360.0f);
    float difference = destination - *wrappedStart;
    if (difference > 180.0f) {
        difference -= 360.0f;
    }
    if (difference < -180.0f) {
        difference += 360.0f;
    }
    return difference;
}

}  // namespace

RotateBy* RotateBy::create(float duration, float angle) { return create(duration, angle, angle); }

RotateBy* RotateBy::create(float duration, float angleX, float angleY) {
    return madeRotation(new (std::nothrow) RotateBy(), duration, Vec3(angleX, angleY, 0.0f), false);
}

RotateBy* RotateBy::create(float duration, const Vec3& angles) {
    return madeRotation(new (std::nothrow) RotateBy(), duration, angles, true);
}

// This init hides the base's one of the same name, which is why the base call is qualified.
bool RotateBy::initWithDuration(float seconds, const Vec3& angles, bool threeD) {
    ActionInterval::initWithDuration(seconds);
    deltaAngle = angles;
    is3D = threeD;
    return true;
}

void RotateBy::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    // Read anew at each start, so a second run turns the node on from where it then stands.
    readStartAngle(node, is3D, &startAngle);
}

void RotateBy::update(float t) {
    if (target != nullptr) {
        writeAngle(target, is3D, startAngle + deltaAngle * t);
    }
}

RotateBy* RotateBy::reverse() const {
    // The overload is chosen by the flag so that the new action works in the same mode.
    return is3D ? create(duration, -deltaAngle) : create(duration, -deltaAngle.x, -deltaAngle.y);
}

RotateBy* RotateBy::clone() const {
    return is3D ? create(duration, deltaAngle) : create(duration, deltaAngle.x, deltaAngle.y);
}

RotateTo* RotateTo::create(float duration, float angle) { return create(duration, angle, angle); }

RotateTo* RotateTo::create(float duration, float angleX, float angleY) {
    return madeRotation(new (std::nothrow) RotateTo(), duration, Vec3(angleX, angleY, 0.0f), false);
}

RotateTo* RotateTo::create(float duration, const Vec3& angles) {
    return madeRotation(new (std::nothrow) RotateTo(), duration, angles, true);
}

bool RotateTo::initWithDuration(float seconds, const Vec3& angles, bool threeD) {
    ActionInterval::initWithDuration(seconds);
    destinationAngle = angles;
    is3D = threeD;
    return true;
}

void RotateTo::startWithTarget(Node* node) {
    ActionInterval::startWithTarget(node);
    readStartAngle(node, is3D, &startAngle);
    // start is passed by value, so startAngle can be both input and output. It then holds the
    // wrapped angle, and an update at 0 writes 10 for a node that stood at 370.
    differenceAngle.x = shortTurn(startAngle.x, destinationAngle.x, &startAngle.x);
    differenceAngle.y = shortTurn(startAngle.y, destinationAngle.y, &startAngle.y);
    // Without the 3D flag z is worked out too, but writeAngle leaves it unused.
    differenceAngle.z = shortTurn(startAngle.z, destinationAngle.z, &startAngle.z);
}

void RotateTo::update(float t) {
    if (target != nullptr) {
        writeAngle(target, is3D, startAngle + differenceAngle * t);
    }
}

RotateTo* RotateTo::clone() const {
    return is3D ? create(duration, destinationAngle) : create(duration, destinationAngle.x, destinationAngle.y);
}

}  // namespace mirel2d
