#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/node.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "node_skew_expectations.inc"

namespace {

using mirel2d::Mat4;
using mirel2d::Node;
using mirel2d::Size;
using mirel2d::Vec2;
using mirel2d::Vec3;

// Declared first in each test, so it is destroyed last and releases the autoreleased nodes after
// the other locals are gone.
struct TransformPool {
    ~TransformPool() { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

// Degrees to radians, pi / 180: the poses are in degrees, while GLM and std::tan take radians.
constexpr float kRadians = 0.017453292f;

// Both sides are read as 16 floats in column-major order, so elements 12 to 14 hold the
// translation. A mismatch reports the element's index, which tells whether the turn and scale or
// the translation is off.
void expectNear(const Mat4& actual, const glm::mat4& expected, const char* what) {
    const float* want = glm::value_ptr(expected);
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.m[i], want[i], 1e-3f) << what << " element " << i;
    }
}

glm::mat4 toGlm(const Mat4& m) { return glm::make_mat4(m.m); }

struct Pose {
    Vec2 position;
    float positionZ;
    Vec2 anchor;
    Size size;
    Vec3 scale;
    Vec3 rotation;
    Vec2 skew;
    bool ignoreAnchor;
};

void apply(Node* node, const Pose& pose) {
    node->setContentSize(pose.size);
    node->setAnchorPoint(pose.anchor);
    node->setPosition(pose.position);
    node->setPositionZ(pose.positionZ);
    node->setScaleX(pose.scale.x);
    node->setScaleY(pose.scale.y);
    node->setScaleZ(pose.scale.z);
    node->setRotation3D(pose.rotation);
    node->setSkewX(pose.skew.x);
    node->setSkewY(pose.skew.y);
    node->ignoreAnchorPointForPosition(pose.ignoreAnchor);
}

// The node-to-parent matrix as GLM products: translate, turn (Z clockwise, then Y, then X),
// scale, skew, then the anchor taken off.
glm::mat4 expectedNodeToParent(const Pose& pose) {
    // The anchor is a fraction of the size, turned into units here: size 40 by 80 with anchor
    // (0.25, 1) gives (10, 80).
    glm::vec3 anchor(pose.size.width * pose.anchor.x, pose.size.height * pose.anchor.y, 0.0f);
    glm::vec3 position(pose.position.x, pose.position.y, pose.positionZ);
    // Adding the anchor here cancels the translation by -anchor at the end, so the node's corner
    // lands on the position. In the second pose the position becomes (60, 45), and taking off (50,
    // 25) puts the corner back at (10, 20).
    if (pose.ignoreAnchor) {
        position += anchor;
    }
    glm::mat4 turn = glm::rotate(glm::mat4(1.0f), -pose.rotation.z * kRadians, glm::vec3(0, 0, 1)) *
                     glm::rotate(glm::mat4(1.0f), pose.rotation.y * kRadians, glm::vec3(0, 1, 0)) *
                     glm::rotate(glm::mat4(1.0f), pose.rotation.x * kRadians, glm::vec3(1, 0, 0));
    glm::mat4 skew(1.0f);
    // GLM indexes by column, then row, so this term adds tan(skew.y) * x to y, and the next adds
    // tan(skew.x) * y to x. With skew.y at 30 degrees, the point (60, 0) moves up by about 34.6.
    skew[0][1] = std::tan(pose.skew.y * kRadians);
    skew[1][0] = std::tan(pose.skew.x * kRadians);
    // For the seventh pose the anchor is (18, 14), and scales 2 and 3 take it to (36, 42), the
    // point about which the skewed form turns.
    glm::vec3 scaledAnchor = anchor * glm::vec3(pose.scale.x, pose.scale.y, 1.0f);
    bool skewed = pose.skew.x != 0.0f || pose.skew.y != 0.0f;
    // Unskewed, the turn is about the anchor; skewed, about the scaled anchor's place.
    glm::mat4 turnAbout =
        skewed ? glm::translate(glm::mat4(1.0f), scaledAnchor) * turn * glm::translate(glm::mat4(1.0f), -scaledAnchor)
               : turn;
    return glm::translate(glm::mat4(1.0f), position) * turnAbout *
           glm::scale(glm::mat4(1.0f), glm::vec3(pose.scale.x, pose.scale.y, pose.scale.z)) * skew *
           glm::translate(glm::mat4(1.0f), -anchor);
}

// The poses go from a plain offset to an ignored anchor, uneven scale, turns about one and three
// axes, and skews with and without a turn. Other tests pick poses 2, 4 and 6 by index, so a new
// pose belongs at the end.
const std::vector<Pose> kPoses = {
    {{10, 20}, 0, {0.5f, 0.5f}, {100, 50}, {1, 1, 1}, {0, 0, 0}, {0, 0}, false},
    {{10, 20}, 0, {0.5f, 0.5f}, {100, 50}, {1, 1, 1}, {0, 0, 0}, {0, 0}, true},
    {{-7, 3}, 4, {0.25f, 1}, {40, 80}, {2, 0.5f, 3}, {0, 0, 30}, {0, 0}, false},
    {{5, 6}, 0, {0, 0}, {10, 10}, {1, 1, 1}, {20, 0, 0}, {0, 0}, false},
    {{5, 6}, -2, {0.5f, 0.5f}, {10, 30}, {1.5f, 1.5f, 1}, {15, -35, 60}, {0, 0}, false},
    {{1, 2}, 0, {0.5f, 0.5f}, {60, 20}, {1, 1, 1}, {0, 0, 0}, {20, 0}, false},
    {{1, 2}, 0, {0.3f, 0.7f}, {60, 20}, {2, 3, 1}, {0, 0, 45}, {10, -25}, false},
    {{0, 0}, 0, {0, 0}, {60, 20}, {1, 1, 1}, {0, 0, 0}, {0, 30}, false},
};

TEST(NodeTransform, NodeToParentAndInverseMatchGlm) {
    TransformPool pool;
    for (size_t i = 0; i < kPoses.size(); ++i) {
        SCOPED_TRACE(i);
        // A new node for each pose keeps one pose's settings from leaking into the next.
        Node* node = Node::create();
        apply(node, kPoses[i]);
        glm::mat4 expected = expectedNodeToParent(kPoses[i]);
        expectNear(node->getNodeToParentTransform(), expected, "node to parent");
        // The inverse is compared with GLM's inverse of the expected matrix, not of the node's
        // own, so an error in the forward matrix cannot hide here.
        expectNear(node->getParentToNodeTransform(), glm::inverse(expected), "parent to node");
    }
}

TEST(NodeTransform, SkewedNodesMatchNumpy) {
    TransformPool pool;
    for (const SkewCase& c : kSkewCases) {
        // The trace carries the case's x skew, which identifies the failing row in the output.
        SCOPED_TRACE(c.skew[0]);
        Node* node = Node::create();
        node->setContentSize(Size(c.size[0], c.size[1]));
        node->setAnchorPoint(Vec2(c.anchor[0], c.anchor[1]));
        node->setPosition(c.position[0], c.position[1]);
        node->setScale(c.scale[0], c.scale[1]);
        node->setRotation(c.rotation);
        node->setSkewX(c.skew[0]);
        node->setSkewY(c.skew[1]);
        const Mat4& actual = node->getNodeToParentTransform();
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(actual.m[i], c.matrix[i], 1e-3) << "element " << i;
        }
    }
}

TEST(NodeTransform, NodeToWorldChainsTheAncestorsAndTheAdditionalMatrix) {
    TransformPool pool;
    Node* root = Node::create();
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    // Pose 2 scales unevenly, pose 4 turns about three axes and pose 6 skews, so multiplying the
    // ancestors in the wrong order would change the result.
    apply(root, kPoses[2]);
    apply(middle, kPoses[4]);
    apply(leaf, kPoses[6]);
    Mat4 extra;
    Mat4::createTranslation(3, -4, 1, &extra);
    leaf->setAdditionalTransform(&extra);
    // The additional matrix stands on the right of the leaf's own, so it acts on a point before
    // the leaf's scale, turn and position do.
    glm::mat4 leafLocal = expectedNodeToParent(kPoses[6]) * toGlm(extra);
    glm::mat4 expected = expectedNodeToParent(kPoses[2]) * expectedNodeToParent(kPoses[4]) * leafLocal;
    expectNear(leaf->getNodeToWorldTransform(), expected, "node to world");
    expectNear(leaf->getWorldToNodeTransform(), glm::inverse(expected), "world to node");
    Vec2 world = leaf->convertToWorldSpace(Vec2(2, 3));
    // The fourth component is 1 so that the translation column counts; with 0 the point would be
    // treated as a direction.
    glm::vec4 want = expected * glm::vec4(2, 3, 0, 1);
    EXPECT_NEAR(world.x, want.x, 1e-3f);
    EXPECT_NEAR(world.y, want.y, 1e-3f);
    // Null takes the additional matrix away, and the leaf must return to its plain pose without
    // another setter being called.
    leaf->setAdditionalTransform(nullptr);
    expectNear(leaf->getNodeToParentTransform(), expectedNodeToParent(kPoses[6]), "without the extra");
}

TEST(NodeTransform, TheWorkedCases) {
    TransformPool pool;
    Node* parent = Node::create();
    Node* node = Node::create();
    parent->addChild(node);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setContentSize(Size(100, 50));
    node->setPosition(10, 20);
    // The anchor is at (50, 25) within the node, so its corner lies at (10 - 50, 20 - 25) = (-40,
    // -5).
    EXPECT_EQ(node->convertToWorldSpace(Vec2(0, 0)), Vec2(-40, -5));
    node->ignoreAnchorPointForPosition(true);
    EXPECT_EQ(node->convertToWorldSpace(Vec2(0, 0)), Vec2(10, 20));

    Node* flat = Node::create();
    Node* turned = Node::create();
    flat->setRotation(30);
    turned->setRotation3D(Vec3(0, 0, 30));
    // Compared exactly, without a tolerance: the flat rotation and a 3D rotation about z alone
    // must give the same matrix.
    EXPECT_EQ(flat->getNodeToParentTransform(), turned->getNodeToParentTransform());

    Node* squashed = Node::create();
    // A scale of 0 makes the matrix singular, so no inverse exists; the getter then returns the
    // same matrix as the node-to-parent one.
    squashed->setScale(0);
    EXPECT_EQ(squashed->getParentToNodeTransform(), squashed->getNodeToParentTransform());
}

TEST(NodeSpaces, TouchesAreConvertedFromTheWindow) {
    TransformPool pool;
    mirel2d::Director::getInstance()->setWinSize(Size(800, 600));
    mirel2d::Director::getInstance()->setProjection(mirel2d::Director::Projection::_2D);
    Node* node = Node::create();
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setContentSize(Size(100, 50));
    node->setPosition(200, 100);
    mirel2d::Touch touch;
    // Window y runs down: (160, 510) is (160, 90) in the toolkit, (10, 15) from the node's corner.
    touch.setTouchInfo(0, 160, 510, 0, 0);
    // Through the inverse projection, so within rounding.
    Vec2 corner = node->convertTouchToNodeSpace(&touch);
    // The AR form measures from the anchor instead of the corner: (10 - 50, 15 - 25) = (-40, -10).
    Vec2 centre = node->convertTouchToNodeSpaceAR(&touch);
    EXPECT_NEAR(corner.x, 10, 1e-3);
    EXPECT_NEAR(corner.y, 15, 1e-3);
    EXPECT_NEAR(centre.x, -40, 1e-3);
    EXPECT_NEAR(centre.y, -10, 1e-3);
    // The window size and the matrix stack are shared director state, so both are reset for the
    // tests that follow.
    mirel2d::Director::getInstance()->setWinSize(Size());
    mirel2d::Director::getInstance()->resetMatrixStack();
}

TEST(NodeTransform, SettersMarkOnlyRealChanges) {
    TransformPool pool;
    Node* node = Node::create();
    // Processing the flags clears the mark left by the node's creation, so the first case starts
    // from an unmarked node.
    node->processParentFlags(Mat4::IDENTITY, 0);
    struct Case {
        const char* what;
        std::function<void(Node*)> change;
        bool marks;
    };
    // The cases share one node and depend on their order. The two-argument setScale leaves z at 1,
    // so setScale(2) still has z to change although x and y are already 2. Likewise the step to
    // opacity 10 marks the node only because the previous case left it at 0.
    const std::vector<Case> cases = {
        {"same position", [](Node* n) { n->setPosition(n->getPosition()); }, false},
        {"new position", [](Node* n) { n->setPosition(1, 1); }, true},
        {"scale 2 on 2,2,1", [](Node* n) { n->setScale(2, 2); }, true},
        {"setScale(2,2) again", [](Node* n) { n->setScale(2, 2); }, false},
        {"setScale(2) makes z 2", [](Node* n) { n->setScale(2); }, true},
        {"same anchor", [](Node* n) { n->setAnchorPoint(n->getAnchorPoint()); }, false},
        {"opacity 255 to 0", [](Node* n) { n->setOpacity(0); }, false},
        {"opacity back from 0", [](Node* n) { n->setOpacity(10); }, true},
    };
    for (const Case& c : cases) {
        c.change(node);
        EXPECT_EQ(node->isTransformUpdated(), c.marks) << c.what;
        // Clears the mark again, or a case that should not mark the node would see the one left by
        // the case before it.
        node->processParentFlags(Mat4::IDENTITY, 0);
    }
    EXPECT_EQ(node->getScaleZ(), 2.0f);
}

TEST(NodeTransform, NormalizedPositionFollowsTheParentAndNeedsOne) {
    TransformPool pool;
    Node* orphan = Node::create();
    orphan->setPosition(7, 8);
    orphan->setNormalizedPosition(Vec2(0.5f, 0.5f));
    // Without a parent there is no size to take a fraction of, so the absolute position (7, 8)
    // stays.
    orphan->processParentFlags(Mat4::IDENTITY, 0);
    EXPECT_EQ(orphan->getPosition(), Vec2(7, 8));

    Node* parent = Node::create();
    parent->setContentSize(Size(100, 40));
    parent->addChild(orphan);
    // The parent goes first, since its returned flags tell the child that the parent's size has
    // changed. Half of 100 by 40 gives (50, 20); after the parent widens to 200, x becomes 100.
    uint32_t flags = parent->processParentFlags(Mat4::IDENTITY, 0);
    orphan->processParentFlags(parent->getModelViewTransform(), flags);
    EXPECT_EQ(orphan->getPosition(), Vec2(50, 20));
    parent->setContentSize(Size(200, 40));
    flags = parent->processParentFlags(Mat4::IDENTITY, 0);
    orphan->processParentFlags(parent->getModelViewTransform(), flags);
    EXPECT_EQ(orphan->getPosition(), Vec2(100, 20));
    orphan->setPosition(1, 2);
    // The size flag is passed in by hand so that a node still positioned by fraction would
    // recompute. The position staying at (1, 2) therefore shows that the mode has ended.
    flags = parent->processParentFlags(Mat4::IDENTITY, mirel2d::kFlagsContentSizeDirty);
    orphan->processParentFlags(parent->getModelViewTransform(), flags);
    EXPECT_EQ(orphan->getPosition(), Vec2(1, 2)) << "an absolute position ends normalized positioning";
}

// Casts straight down the z axis; counts its calls. Optionally its rays run along the plane.
class StandInCamera : public mirel2d::SceneCamera {
public:
    // Normally the result has the same x and y and a z of 1. In the parallel case only x moves, by
    // 10, so the line from the screen point to the result never leaves its z plane.
    Vec3 unproject(const Size&, const Vec3& screen) const override {
        ++calls;
        return parallel ? Vec3(screen.x + 10, screen.y, screen.z) : Vec3(screen.x, screen.y, 1);
    }
    mutable int calls = 0;
    bool parallel = false;
};

TEST(NodeSpaces, TurnedNodesAreReachedThroughTheCamera) {
    TransformPool pool;
    StandInCamera camera;
    auto* director = mirel2d::Director::getInstance();
    // The director is handed the address of a local, so the camera must be unset before this test
    // returns.
    director->setDefaultCamera(&camera);
    director->setDesignResolutionSize(Size(960, 640));
    struct Case {
        float rotationX;
        int cameraCalls;
    };
    // The tiny tilt counts as flat and is converted without the camera; 0.01 degrees is enough to
    // need one unprojection. Both answers stay near (100 - 5, 50 - 5) = (95, 45).
    for (const Case& c : {Case{0.0000001f, 0}, Case{0.01f, 1}}) {
        Node* ancestor = Node::create();
        Node* node = Node::create();
        ancestor->addChild(node);
        ancestor->setRotation3D(Vec3(c.rotationX, 0, 0));
        node->setPosition(5, 5);
        camera.calls = 0;
        Vec2 local = node->convertToNodeSpace(Vec2(100, 50));
        EXPECT_EQ(camera.calls, c.cameraCalls) << c.rotationX;
        EXPECT_NEAR(local.x, 95, 1e-2f);
        EXPECT_NEAR(local.y, 45, 1e-1f);
    }
    Node* lifted = Node::create();
    lifted->setPosition3D(Vec3(5, 5, 3));
    Vec2 local = lifted->convertToNodeSpace(Vec2(100, 50));
    EXPECT_NEAR(local.x, 95, 1e-4f);
    EXPECT_NEAR(local.y, 45, 1e-4f);
    camera.parallel = true;
    local = lifted->convertToNodeSpace(Vec2(100, 50));
    // A line parallel to the node's plane has no single crossing point, and dividing by its zero z
    // span would give infinity or NaN. The conversion must still return finite numbers, with x
    // unchanged.
    EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y));
    EXPECT_NEAR(local.x, 95, 1e-4f);
    director->setDefaultCamera(nullptr);
}

}  // namespace

namespace {

TEST(NodeTransform, AffineFormsAndBoundingBox) {
    TransformPool pool;
    Node* parent = Node::create();
    Node* node = Node::create();
    parent->addChild(node);
    apply(parent, kPoses[2]);
    apply(node, kPoses[6]);
    // This is a reference to the node's own matrix, so the comparisons are made before the setters
    // below change the pose. The affine form keeps the x and y parts of the first two columns and
    // of the translation.
    const Mat4& local = node->getNodeToParentTransform();
    mirel2d::AffineTransform affine = node->nodeToParentTransform();
    EXPECT_EQ(affine.a, local.m[0]);
    EXPECT_EQ(affine.b, local.m[1]);
    EXPECT_EQ(affine.c, local.m[4]);
    EXPECT_EQ(affine.d, local.m[5]);
    EXPECT_EQ(affine.tx, local.m[12]);
    EXPECT_EQ(affine.ty, local.m[13]);
    mirel2d::Vec2 probe(3, 4);
    // Out to world space and back must return the starting point, which exercises both affine
    // chains through the parent.
    mirel2d::Vec2 there = mirel2d::PointApplyAffineTransform(probe, node->nodeToWorldTransform());
    mirel2d::Vec2 back = mirel2d::PointApplyAffineTransform(there, node->worldToNodeTransform());
    EXPECT_NEAR(back.x, probe.x, 1e-3f);
    EXPECT_NEAR(back.y, probe.y, 1e-3f);
    // Strips the skew, turn, scale and anchor of pose 6 but keeps its size of 60 by 20. The far
    // corner (60, 20) turns to (20, -60), and moving x by 10 gives a box from (10, -60) to (30,
    // 0).
    node->setSkewX(0);
    node->setSkewY(0);
    node->setRotation(90);
    node->setScale(1, 1);
    node->setAnchorPoint(Vec2(0, 0));
    node->setPosition(10, 0);
    // A quarter turn clockwise takes (x, y) to (y, -x).
    mirel2d::Rect box = node->boundingBox();
    EXPECT_NEAR(box.origin.x, 10, 1e-3f);
    EXPECT_NEAR(box.origin.y, -60, 1e-3f);
    EXPECT_NEAR(box.size.width, 20, 1e-3f);
    EXPECT_NEAR(box.size.height, 60, 1e-3f);
}

}  // namespace
