/*
 * Stores a node's placement and derives its matrices from it. The setters write a value and mark
 * the transform dirty, and getNodeToParentTransform rebuilds the cached matrix the next time it is
 * asked. The world conversions multiply these matrices up the parent chain, or invert the product
 * to go the other way. During a visit, processParentFlags settles a normalized position, refreshes
 * modelViewTransform when something changed, and leaves childrenFlags for the children to read.
 */
#include <cmath>

#include "engine/mirel2d/mirel/math/vec4.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/touch.h"

namespace mirel2d {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
// Turns or lifts smaller than this keep a node on its plane.
constexpr float kPlaneTolerance = 1e-06f;

// Takes the x and y rows of the first two columns and the translation. Depth is dropped, so a node
// turned about x or y comes out flattened.
AffineTransform affineOf(const Mat4& m) {
    return AffineTransformMake(m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]);
}

// Checks the node and then its ancestors, since one tilted or lifted ancestor takes the whole
// branch off the plane. A turn about z alone does not count.
bool leavesPlane(const Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        Vec3 rotation = node->getRotation3D();
        if (std::fabs(node->getPositionZ()) > kPlaneTolerance || std::fabs(rotation.y) > kPlaneTolerance ||
            std::fabs(rotation.x) > kPlaneTolerance) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Node::getPosition(float* x, float* y) const {
    *x = position.x;
    *y = position.y;
}

void Node::setPosition(float x, float y) {
    if (position.x == x && position.y == y) {
        return;
    }
    position.x = x;
    position.y = y;
    markTransformDirty();
    // An explicit position ends the following of the parent's size; otherwise processParentFlags
    // could overwrite it.
    usingNormalizedPosition = false;
}

void Node::setPositionZ(float z) {
    if (z == positionZ) {
        return;
    }
    markTransformDirty();
    positionZ = z;
}

void Node::setPosition3D(const Vec3& v) {
    // Each setter does its own equality test, so changing z alone leaves normalized positioning
    // on.
    setPositionZ(v.z);
    setPosition(v.x, v.y);
}

void Node::setNormalizedPosition(const Vec2& p) {
    if (p.equals(normalizedPosition)) {
        return;
    }
    // Only the fraction is stored here. The position in points needs the parent's size, so
    // processParentFlags works it out, and the old position stays until then.
    normalizedPosition = p;
    usingNormalizedPosition = true;
    normalizedPositionDirty = true;
    markTransformDirty();
}

void Node::setScaleX(float s) {
    if (s == scaleX) {
        return;
    }
    scaleX = s;
    markTransformDirty();
}

void Node::setScaleY(float s) {
    if (s == scaleY) {
        return;
    }
    scaleY = s;
    markTransformDirty();
}

void Node::setScaleZ(float s) {
    if (s == scaleZ) {
        return;
    }
    scaleZ = s;
    markTransformDirty();
}

void Node::setScale(float s) {
    if (scaleX == s && scaleY == s && scaleZ == s) {
        return;
    }
    scaleX = scaleY = scaleZ = s;
    markTransformDirty();
}

// Leaves scaleZ as it was, unlike the one-value setScale.
void Node::setScale(float x, float y) {
    if (scaleX == x && scaleY == y) {
        return;
    }
    scaleX = x;
    scaleY = y;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    if (degrees == skewX) {
        return;
    }
    skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    if (degrees == skewY) {
        return;
    }
    skewY = degrees;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    if (degrees == rotationZX) {
        return;
    }
    rotationZX = rotationZY = degrees;
    markTransformDirty();
    updateRotationQuat();
}

void Node::setRotationSkewX(float degrees) {
    if (degrees == rotationZX) {
        return;
    }
    rotationZX = degrees;
    markTransformDirty();
    updateRotationQuat();
}

void Node::setRotationSkewY(float degrees) {
    if (degrees == rotationZY) {
        return;
    }
    rotationZY = degrees;
    markTransformDirty();
    updateRotationQuat();
}

void Node::setRotation3D(const Vec3& degrees) {
    if (degrees.x == rotationX && degrees.y == rotationY && degrees.z == rotationZX) {
        return;
    }
    rotationX = degrees.x;
    rotationY = degrees.y;
    rotationZX = rotationZY = degrees.z;
    markTransformDirty();
    // The quaternion is what the matrix is built from, so it has to be refreshed after the angles
    // are stored.
    updateRotationQuat();
}

void Node::setRotationQuat(const Quaternion& q) {
    // Here the quaternion leads and the angles follow, so it must be stored before
    // updateRotation3D reads it.
    rotationQuat = q;
    updateRotation3D();
    markTransformDirty();
}

// Builds the quaternion from the half angles. The z angle is negated, so a positive rotation turns
// clockwise when y points up: 90 degrees about z gives a halfZ of about -0.785 and the quaternion
// (0, 0, -0.707, 0.707).
void Node::updateRotationQuat() {
    float halfX = rotationX * kDegreesToRadians * 0.5f;
    float halfY = rotationY * kDegreesToRadians * 0.5f;
    // Two different z angles are not a pure rotation and no quaternion can hold them. z then
    // counts as 0 here, and getNodeToParentTransform applies both angles to the matrix.
    float halfZ = rotationZX == rotationZY ? -(rotationZX * kDegreesToRadians * 0.5f) : 0.0f;
    float cx = std::cos(halfX), sx = std::sin(halfX);
    float cy = std::cos(halfY), sy = std::sin(halfY);
    float cz = std::cos(halfZ), sz = std::sin(halfZ);
    rotationQuat.x = sx * cy * cz - cx * sy * sz;
    rotationQuat.y = cx * sy * cz + sx * cy * sz;
    rotationQuat.z = cx * cy * sz - sx * sy * cz;
    rotationQuat.w = cx * cy * cz + sx * sy * sz;
}

void Node::updateRotation3D() {
    float x = rotationQuat.x, y = rotationQuat.y, z = rotationQuat.z, w = rotationQuat.w;
    rotationX = std::atan2(2.0f * (w * x + y * z), 1.0f - 2.0f * (x * x + y * y)) * kRadiansToDegrees;
    rotationY = std::asin(2.0f * (w * y - z * x)) * kRadiansToDegrees;
    float rotationZ = std::atan(2.0f * (w * z + x * y) / (1.0f - 2.0f * (y * y + z * z))) * kRadiansToDegrees;
    // The sign is flipped back to the node's own direction. Both z angles get one value, so an
    // earlier difference between them is gone.
    rotationZX = rotationZY = -rotationZ;
}

void Node::setAnchorPoint(const Vec2& point) {
    if (point.equals(anchorPoint)) {
        return;
    }
    anchorPoint = point;
    // The anchor is a fraction of the size: (0.5, 0.5) on a 200 by 100 node gives (100, 50) in
    // points.
    anchorPointInPoints = Vec2(contentSize.width * point.x, contentSize.height * point.y);
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (size.equals(contentSize)) {
        return;
    }
    contentSize = size;
    // The anchor in points depends on the size as well, so it is redone here with the fraction
    // unchanged.
    anchorPointInPoints = Vec2(size.width * anchorPoint.x, size.height * anchorPoint.y);
    // processParentFlags passes this on to the children, whose normalized positions depend on this
    // size.
    contentSizeDirty = true;
    markTransformDirty();
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    if (ignore == ignoreAnchorPoint) {
        return;
    }
    // While this is set, getNodeToParentTransform adds the anchor's offset to the position before
    // taking the scaled one off, so an unscaled, unturned node has its origin at its position.
    ignoreAnchorPoint = ignore;
    markTransformDirty();
}

void Node::setAdditionalTransform(const Mat4* matrix) {
    // Null switches the extra matrix off. A given matrix is copied, so the caller need not keep
    // it.
    useAdditionalTransform = matrix != nullptr;
    if (matrix != nullptr) {
        additionalTransform = *matrix;
    }
    markTransformDirty();
}

// Rebuilds the matrix only when dirty. The returned reference is to the cache itself, so a later
// rebuild changes what its holder sees.
const Mat4& Node::getNodeToParentTransform() const {
    if (!transformDirty) {
        return transformMatrix;
    }
    float x = position.x;
    float y = position.y;
    float z = positionZ;
    if (ignoreAnchorPoint) {
        x += anchorPointInPoints.x;
        y += anchorPointInPoints.y;
    }
    bool needsSkew = skewX != 0.0f || skewY != 0.0f;
    Vec2 scaledAnchor(anchorPointInPoints.x * scaleX, anchorPointInPoints.y * scaleY);
    bool anchored = !anchorPointInPoints.equals(Vec2::ZERO);
    // Puts the anchor on the position. With position (100, 50), an anchor of (20, 10) points and
    // scale 2, scaledAnchor is (40, 20) and the origin moves to (60, 30); the local point (20, 10)
    // then lands on (60 + 40, 30 + 20), the position again.
    if (!needsSkew && anchored) {
        x -= scaledAnchor.x;
        y -= scaledAnchor.y;
    }
    // The products below are written out: a translation and the anchor's offset only move the
    // last column, and the scale and skew only mix the first two.
    Mat4::createRotation(rotationQuat, &transformMatrix);
    float* m = transformMatrix.m;
    // The quaternion holds no z turn in this case, so the two angles are applied to the x and y
    // rows here. Both old values are read first because each new one needs them.
    if (rotationZX != rotationZY) {
        float rx = -rotationZX * kDegreesToRadians;
        float ry = -rotationZY * kDegreesToRadians;
        float cx = std::cos(rx), sx = std::sin(rx);
        float cy = std::cos(ry), sy = std::sin(ry);
        for (int column : {0, 4, 8}) {
            float first = m[column];
            float second = m[column + 1];
            m[column] = first * cy - second * sx;
            m[column + 1] = first * sy + second * cx;
        }
    }
    // Turns about the anchor instead of the origin. scaledAnchor already contains the scale, so
    // this has to run before the columns are scaled, or the scale would count twice.
    m[12] = x + scaledAnchor.x - (m[0] * scaledAnchor.x + m[4] * scaledAnchor.y);
    m[13] = y + scaledAnchor.y - (m[1] * scaledAnchor.x + m[5] * scaledAnchor.y);
    m[14] = z - (m[2] * scaledAnchor.x + m[6] * scaledAnchor.y);
    const float scales[3] = {scaleX, scaleY, scaleZ};
    for (int axis = 0; axis < 3; ++axis) {
        if (scales[axis] != 1.0f) {
            for (int row = 0; row < 3; ++row) {
                m[axis * 4 + row] *= scales[axis];
            }
        }
    }
    // Mixes the first two columns, reading both old values before writing. With skewX at 45
    // degrees and no other change or anchor, tanX is 1 and the point (0, 10) moves to (10, 10).
    if (needsSkew) {
        float tanY = std::tan(skewY * kDegreesToRadians);
        float tanX = std::tan(skewX * kDegreesToRadians);
        for (int row = 0; row < 4; ++row) {
            float first = m[row];
            float second = m[4 + row];
            m[row] = first + second * tanY;
            m[4 + row] = first * tanX + second;
        }
        // The anchor was not taken off the position above, because where it lands depends on the
        // skewed columns. It is taken off now that they are final.
        if (anchored) {
            m[12] -= m[0] * anchorPointInPoints.x + m[4] * anchorPointInPoints.y;
            m[13] -= m[1] * anchorPointInPoints.x + m[5] * anchorPointInPoints.y;
        }
    }
    if (useAdditionalTransform) {
        // On the right-hand side the extra matrix acts first, in the node's own space, before its
        // scale, turn and position.
        transformMatrix = transformMatrix * additionalTransform;
    }
    transformDirty = false;
    return transformMatrix;
}

AffineTransform Node::getNodeToParentAffineTransform() const { return affineOf(getNodeToParentTransform()); }

void Node::setNodeToParentTransform(const Mat4& matrix) {
    // The given matrix stands in for the one built from the fields until the transform is next
    // marked dirty. transformUpdated makes the next processParentFlags refresh modelViewTransform.
    transformMatrix = matrix;
    transformDirty = false;
    transformUpdated = true;
}

const Mat4& Node::getParentToNodeTransform() const {
    if (inverseDirty) {
        inverse = getNodeToParentTransform().getInversed();
        inverseDirty = false;
    }
    return inverse;
}

AffineTransform Node::getParentToNodeAffineTransform() const { return affineOf(getParentToNodeTransform()); }

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 result = getNodeToParentTransform();
    for (const Node* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
        // Ancestors go on the left, so the nearest one acts first and the root last.
        result = ancestor->getNodeToParentTransform() * result;
    }
    return result;
}

AffineTransform Node::getNodeToWorldAffineTransform() const {
    AffineTransform result = getNodeToParentAffineTransform();
    for (const Node* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
        // AffineTransformConcat applies its first argument first, so the operands stand the other
        // way round than in the Mat4 product.
        result = AffineTransformConcat(result, ancestor->getNodeToParentAffineTransform());
    }
    return result;
}

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

AffineTransform Node::getWorldToNodeAffineTransform() const {
    return AffineTransformInvert(getNodeToWorldAffineTransform());
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    Mat4 toNode = getWorldToNodeTransform();
    const SceneCamera* camera = director->getDefaultCamera();
    if (camera != nullptr && leavesPlane(this)) {
        // Off the plane, one screen point stands for a line into the scene. Two points of that
        // line are taken into node space, and the answer is where the line crosses the node's z =
        // 0.
        Vec3 screen(worldPoint.x, worldPoint.y, 0.0f);
        Vec3 nearPoint = camera->unproject(director->getDesignResolutionSize(), screen);
        Vec3 start, end;
        toNode.transformPoint(screen, &start);
        toNode.transformPoint(nearPoint, &end);
        Vec3 direction = end - start;
        // A ray parallel to the node's plane never meets it: the plane answer stands in.
        if (direction.z != 0.0f) {
            // With start (10, 20, 4) and direction (0, -2, -2), along is -2 and the result is (10,
            // 16), the point where z reaches 0.
            float along = start.z / direction.z;
            return Vec2(start.x - along * direction.x, start.y - along * direction.y);
        }
    }
    Vec3 local;
    // The w of 1 makes the translation count; with 0 only the turn and scale would.
    toNode.transformVector(worldPoint.x, worldPoint.y, 0.0f, 1.0f, &local);
    return Vec2(local.x, local.y);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    Vec3 world;
    getNodeToWorldTransform().transformVector(nodePoint.x, nodePoint.y, 0.0f, 1.0f, &world);
    return Vec2(world.x, world.y);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The anchor is taken off in node space, so it needs no scaling or turning.
    return convertToNodeSpace(worldPoint) - anchorPointInPoints;
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const { return convertToNodeSpaceAR(touch->getLocation()); }

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorPointInPoints);
}

// Gives the upright box, in the parent's space, that encloses the transformed content: a 100 by 50
// node turned by 90 degrees gives one of 50 by 100.
Rect Node::getBoundingBox() const {
    return RectApplyAffineTransform(Rect(0.0f, 0.0f, contentSize.width, contentSize.height),
                                    getNodeToParentAffineTransform());
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    bool parentSizeChanged = (parentFlags & kFlagsContentSizeDirty) != 0;
    // Without a parent there is no size to follow: the position stays.
    if (usingNormalizedPosition && parent != nullptr &&
        (parentSizeChanged || contentSizeDirty || normalizedPositionDirty)) {
        const Size& parentSize = parent->getContentSize();
        // A fraction of (0.5, 0.25) in a parent of 800 by 600 gives (400, 150). This has to come
        // before modelViewTransform is refreshed below, which depends on the position.
        position = Vec2(normalizedPosition.x * parentSize.width, normalizedPosition.y * parentSize.height);
        markTransformDirty();
        normalizedPositionDirty = false;
    }
    uint32_t flags = (contentSizeDirty ? kFlagsContentSizeDirty : 0u) | (transformUpdated ? kFlagsTransformDirty : 0u);
    // With no change here or above, the old modelViewTransform stays and parentTransform is not
    // looked at. A caller passing a different parent matrix must therefore set one of these bits.
    if (flags != 0 || (parentFlags & (kFlagsTransformDirty | kFlagsContentSizeDirty)) != 0) {
        modelViewTransform = transform(parentTransform);
    }
    // The parent's bits are kept, so a change high in the tree reaches all the levels below. The
    // replay reads this field instead of a return value.
    childrenFlags = flags | parentFlags;
    // Cleared only after flags has taken them: earlier, the change would be lost to the children;
    // left set, it would be reported again at the next visit.
    transformUpdated = false;
    contentSizeDirty = false;
    return childrenFlags;
}

}  // namespace mirel2d
