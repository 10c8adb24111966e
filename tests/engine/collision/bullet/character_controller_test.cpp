// The character controller in the physics frame on small fixture worlds (floor, wall, step, steep slope,
// ceiling, moving platform): hovering by its padding, landing once, falling, walking into walls and along
// them, velocity intervals, following; numpy (tests/fixtures/collision/make_character_expectations.py)
// stands behind the slope angle and the wall response, and the library's own controller behind the
// penetration it leaves unrecovered.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cmath>
#include <memory>
#include <vector>

#include "character_expectations.inc"
#include "engine/collision/bullet/character_controller.h"
#include "tests/engine/collision/bullet/scene_world.h"

namespace zubo::collision {
namespace {

using testing::SceneWorld;

constexpr btScalar kDt = btScalar(1.0 / 60.0);
constexpr float kRadius = 0.3f;
constexpr float kHeight = 1.0f;
// The capsule's centre above its lowest point.
constexpr float kHalf = kRadius + kHeight / 2.0f;
constexpr float kStepHeight = 0.35f;

// A capsule character of the controller under test (or of the library's), in a scene world; the step
// delivers landings as the post-step does.
template <typename Controller = CharacterController>
class Walker {
public:
    explicit Walker(SceneWorld& world, const btVector3& at = btVector3(0, kHalf + 0.1f, 0))
        : world(world.scene.GetDynamicsWorld()), shape(kRadius, kHeight) {
        ghost.setCollisionShape(&shape);
        ghost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
        controller = std::make_unique<Controller>(&ghost, &shape, kStepHeight);
        controller->setUseGhostSweepTest(false);
        // As a character goes into its world: reset before the ghost's pairs are found.
        controller->warp(at);
        controller->reset(&this->world);
        this->world.addCollisionObject(&ghost, 32, 3);
        this->world.addAction(controller.get());
    }
    ~Walker() {
        world.removeAction(controller.get());
        world.removeCollisionObject(&ghost);
    }

    void Step(int count = 1) {
        for (int i = 0; i < count; ++i)
            world.stepSimulation(kDt, 0);
    }
    btVector3 Position() const { return ghost.getWorldTransform().getOrigin(); }

    btDiscreteDynamicsWorld& world;
    btCapsuleShape shape;
    btPairCachingGhostObject ghost;
    std::unique_ptr<Controller> controller;
};

// Landings as the post-step sees them: taken out after every step.
struct Landings {
    explicit Landings(CharacterController& controller) : controller(controller) {
        controller.m_touchGroundCallback = [this](btScalar speed, const btVector3& point, const btVector3& normal) {
            speeds.push_back(speed);
            points.push_back(point);
            normals.push_back(normal);
        };
    }
    void Deliver() {
        std::function<void()> pending;
        pending.swap(controller.m_pendingTouchGround);
        if (pending)
            pending();
    }
    CharacterController& controller;
    std::vector<btScalar> speeds;
    std::vector<btVector3> points;
    std::vector<btVector3> normals;
};

// A static box of the group characters collide with, seeing every group.
ColObject* AddSolid(SceneWorld& world, const Vector3& half, const Vector3& position) {
    ColObject* box = world.AddBox(half, position);
    box->SetGroup(1);
    box->SetMask(0xFFFF);
    return box;
}

void AddFloor(SceneWorld& world) { AddSolid(world, {20, 1, 20}, {0, -1, 0}); }

TEST(CharacterController, SlopeAngleAndWallResponseMatchNumpy) {
    for (const SlopeCase& c : kSlopeCases) {
        const btVector3 normal(c.normal[0], c.normal[1], c.normal[2]);
        EXPECT_NEAR(CharacterController::slopeAngle(normal), c.angle, 2e-6f)
            << normal.x() << " " << normal.y() << " " << normal.z();
    }
    SceneWorld world;
    Walker<> walker(world);
    CharacterController& controller = *walker.controller;
    for (const WallCase& c : kWallCases) {
        controller.setCurrentPosition(btVector3(c.current[0], c.current[1], c.current[2]));
        controller.setTargetPosition(btVector3(c.target[0], c.target[1], c.target[2]));
        controller.m_padding = c.padding;
        controller.updateTargetPositionBasedOnCollision(btVector3(c.normal[0], c.normal[1], c.normal[2]), 0, 1);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(controller.getTargetPosition()[axis], c.result[axis], 2e-5f) << axis;
    }
    // A move shorter than the float epsilon changes nothing.
    controller.setCurrentPosition(btVector3(1, 2, 3));
    controller.setTargetPosition(btVector3(1, 2, 3));
    controller.updateTargetPositionBasedOnCollision(btVector3(1, 0, 0));
    EXPECT_EQ(controller.getTargetPosition(), btVector3(1, 2, 3));
    EXPECT_EQ(CharacterController::unit(btVector3(0, 0, 0)), btVector3(1, 0, 0));
}

TEST(CharacterController, StartsWithTheLibrarysDefaultsAndJumpsFromAnywhere) {
    SceneWorld world;
    Walker<> walker(world);
    CharacterController& controller = *walker.controller;
    EXPECT_FALSE(controller.onGround());
    EXPECT_FALSE(controller.canJump());
    EXPECT_FLOAT_EQ(controller.getGravity(), 29.4f);
    EXPECT_FLOAT_EQ(controller.getFallSpeed(), 55.0f);
    EXPECT_FLOAT_EQ(controller.getJumpSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(controller.getMaxSlope(), 0.785398f);
    EXPECT_FLOAT_EQ(controller.getAddedMargin(), 0.02f);
    EXPECT_FLOAT_EQ(controller.m_padding, 0.1f);
    EXPECT_EQ(controller.getUp(), btVector3(0, 1, 0));
    controller.m_followVelocity.setValue(0, 2, 0);
    controller.jump();
    EXPECT_FLOAT_EQ(controller.getVerticalVelocity(), 12.0f);
    EXPECT_TRUE(controller.isJumping());
}

// Standing still on flat ground: every step lifts by the step height and comes down to hover the padding
// above the floor; the landing is reported once, with the speed of the step that landed.
TEST(CharacterController, StandingStillHoversByThePaddingAndLandsOnce) {
    SceneWorld world;
    AddFloor(world);
    Walker<> walker(world, btVector3(0, kHalf + 1.0f, 0));
    Landings landings(*walker.controller);
    int landedAt = -1;
    for (int i = 0; i < 120; ++i) {
        const bool before = walker.controller->onGround();
        walker.Step();
        if (!before && walker.controller->onGround())
            landedAt = i;
        landings.Deliver();
    }
    ASSERT_EQ(landings.speeds.size(), 1u);
    EXPECT_GT(landings.speeds[0], 0.0f);
    EXPECT_NEAR(landings.normals[0].y(), 1.0f, 1e-4f);
    EXPECT_NEAR(landings.points[0].y(), 0.0f, 1e-3f);
    EXPECT_GE(landedAt, 0);
    EXPECT_TRUE(walker.controller->onGround());
    EXPECT_NEAR(walker.Position().y(), kHalf + 0.1f, 0.01f);
    EXPECT_FLOAT_EQ(walker.controller->getVerticalVelocity(), 0.0f);
    // A floor nearer than the padding does not move it.
    const btScalar settled = walker.Position().y();
    walker.Step(10);
    EXPECT_NEAR(walker.Position().y(), settled, 1e-4f);
}

TEST(CharacterController, RecoversFromAFloorTheLibrarysControllerLeavesItIn) {
    for (const float depth : {0.1f, 0.5f}) {
        SceneWorld world;
        AddFloor(world);
        const btVector3 inside(0, kHalf - depth, 0);
        Walker<> ours(world, inside);
        // The pairs a step would have found before its actions run.
        ours.world.performDiscreteCollisionDetection();
        ours.controller->preStep(&ours.world);
        EXPECT_GT(ours.Position().y(), inside.y() + 0.5f * depth * 0.2f) << depth;
        SceneWorld plainWorld;
        AddFloor(plainWorld);
        Walker<btKinematicCharacterController> plain(plainWorld, inside);
        plain.world.performDiscreteCollisionDetection();
        plain.controller->preStep(&plain.world);
        EXPECT_NEAR(plain.Position().y(), inside.y(), 1e-6f) << depth;
    }
}

TEST(CharacterController, FallsUnderItsGravityUpToTheFallSpeed) {
    SceneWorld world;
    Walker<> walker(world, btVector3(0, 100, 0));
    walker.Step();
    EXPECT_NEAR(walker.controller->getVerticalVelocity(), -29.4f * kDt, 1e-5f);
    walker.controller->setFallSpeed(1.0f);
    walker.Step(30);
    EXPECT_FLOAT_EQ(walker.controller->getVerticalVelocity(), -1.0f);
    EXPECT_FALSE(walker.controller->onGround());
}

// Walking into a wall stops the padding short of it; walking at it slantwise slides along it.
TEST(CharacterController, WallsKeepThePaddingAndSlideTheMove) {
    SceneWorld world;
    AddFloor(world);
    AddSolid(world, {1, 5, 20}, {3, 5, 0});
    Walker<> walker(world);
    walker.Step(20);
    walker.controller->setWalkDirection(btVector3(0.05f, 0, 0));
    walker.Step(120);
    // The library's sweeps stop a little short of a contact.
    EXPECT_NEAR(walker.Position().x(), 2.0f - kRadius - 0.1f, 0.04f);
    const btScalar z = walker.Position().z();
    walker.controller->setWalkDirection(btVector3(0.05f, 0, 0.05f));
    walker.Step(60);
    EXPECT_NEAR(walker.Position().x(), 2.0f - kRadius - 0.1f, 0.04f);
    EXPECT_GT(walker.Position().z() - z, 1.5f);
    EXPECT_NEAR(walker.Position().y(), kHalf + 0.1f, 0.02f);
}

// A step lower than the step height is climbed, a higher one stops the walk.
TEST(CharacterController, ClimbsStepsUpToItsStepHeight) {
    struct Case {
        float rise;
        bool climbed;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.6f, false}}) {
        SceneWorld world;
        AddFloor(world);
        AddSolid(world, {5, c.rise / 2.0f, 5}, {6.5f, c.rise / 2.0f, 0});
        Walker<> walker(world);
        walker.Step(20);
        walker.controller->setWalkDirection(btVector3(0.05f, 0, 0));
        walker.Step(120);
        if (c.climbed) {
            EXPECT_GT(walker.Position().x(), 2.0f) << c.rise;
            EXPECT_NEAR(walker.Position().y(), c.rise + kHalf + 0.1f, 0.03f) << c.rise;
        } else {
            // Lifted by the step height each step, its rounded foot reaches over the edge.
            EXPECT_LT(walker.Position().x(), 1.5f - 0.2f) << c.rise;
            EXPECT_NEAR(walker.Position().y(), kHalf + 0.1f, 0.03f) << c.rise;
        }
    }
}

// A slope steeper than the maximum slope is slid down, never stood on.
TEST(CharacterController, SlidesDownSlopesSteeperThanTheMaximum) {
    SceneWorld world;
    AddFloor(world);
    ColObject* slope = AddSolid(world, {5, 0.5f, 5}, {0, 3, 0});
    btTransform turned = slope->getWorldTransform();
    turned.setRotation(btQuaternion(btVector3(0, 0, 1), btRadians(60)));
    slope->setWorldTransform(turned);
    world.scene.GetDynamicsWorld().updateSingleAabb(slope);
    Walker<> walker(world, btVector3(-0.5f, 6.0f, 0));
    Landings landings(*walker.controller);
    bool everOnSlope = false;
    for (int i = 0; i < 90 && walker.Position().y() > 1.5f; ++i) {
        walker.Step();
        landings.Deliver();
        everOnSlope = everOnSlope || walker.controller->onGround();
    }
    EXPECT_FALSE(everOnSlope);
    EXPECT_TRUE(landings.speeds.empty());
    EXPECT_LT(walker.Position().x(), -1.0f);
}

// A step up into a ceiling: falling at once, with no vertical offset.
TEST(CharacterController, ACeilingEndsTheJump) {
    SceneWorld world;
    AddFloor(world);
    // Above the start of the pass up (lifted by the capsule's margin, its radius) and below its end.
    AddSolid(world, {5, 0.5f, 5}, {0, 2.7f, 0});
    Walker<> walker(world);
    walker.Step(20);
    ASSERT_TRUE(walker.controller->onGround());
    walker.controller->jump();
    walker.Step();
    EXPECT_NEAR(walker.controller->getVerticalVelocity(), -29.4f * kDt, 1e-5f);
    EXPECT_FLOAT_EQ(walker.controller->getVerticalOffset(), 0.0f);
    EXPECT_LT(walker.controller->getCurrentStepOffset(), kStepHeight);
}

// A velocity for 0.5 s moves that far and then stops; a second call adds its time to what is left.
TEST(CharacterController, VelocityIntervalsMoveForTheirTime) {
    SceneWorld world;
    AddFloor(world);
    Walker<> walker(world);
    walker.Step(20);
    const btScalar start = walker.Position().x();
    walker.controller->setVelocityForTimeInterval(btVector3(2, 0, 0), 0.5f);
    walker.Step(30);
    EXPECT_NEAR(walker.Position().x() - start, 1.0f, 0.01f);
    walker.Step(30);
    EXPECT_NEAR(walker.Position().x() - start, 1.0f, 0.01f);
    walker.controller->setVelocityForTimeInterval(btVector3(0, 0, 1), 0.25f);
    walker.controller->setVelocityForTimeInterval(btVector3(0, 0, 1), 0.25f);
    EXPECT_NEAR(walker.controller->getVelocityTimeInterval(), 0.5f, 1e-5f);
}

// Standing on a moving object with following on carries the character by its velocity, horizontally only
// in velocity mode; stepping off clears the follow velocity.
TEST(CharacterController, FollowsWhatItStandsOn) {
    SceneWorld world;
    ColObject* platform = AddSolid(world, {2, 0.5f, 2}, {0, -0.5f, 0});
    platform->setInterpolationLinearVelocity(btVector3(1, 0, 0));
    Walker<> walker(world);
    walker.controller->m_enableFollow = true;
    walker.Step(10);
    EXPECT_EQ(walker.controller->m_followVelocity, btVector3(1, 0, 0));
    EXPECT_TRUE(walker.controller->onGround());
    const btScalar x = walker.Position().x();
    walker.Step(6);
    EXPECT_NEAR(walker.Position().x(), x, 1e-4f) << "walk mode carries nothing sideways";
    walker.controller->setVelocityForTimeInterval(btVector3(0, 0, 0), 0.1f);
    walker.Step(6);
    EXPECT_NEAR(walker.Position().x() - x, 0.1f, 0.01f);
    walker.controller->setWalkDirection(btVector3(0.2f, 0, 0));
    walker.Step(30);
    EXPECT_EQ(walker.controller->m_followVelocity, btVector3(0, 0, 0));
    EXPECT_FALSE(walker.controller->onGround());
}

}  // namespace
}  // namespace zubo::collision
