/*
 * Exercises the armature data types and the bone matrix maths on values built in memory, with no
 * file read and no manager involved. Transforms are subtracted to get the change from one to the
 * other, frames and displays are copied, and containers are filled by name. The maths tests then
 * go from transform to matrix and back, and into a parent's space, partly against constants from
 * the fixtures include. Objects from create() belong to the autorelease pool, which the fixture
 * empties after each test.
 */
#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "armature_fixtures.inc"
#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/editor-support/armature/bone_transform_math.h"
#include "engine/mirel2d/mirel/editor-support/armature/movement_data.h"

namespace mirelstudio {
namespace {

class ArmatureDataTest : public ::testing::Test {
protected:
    // No frame loop runs here to empty the pool. Clearing it only after the test body keeps the
    // raw pointers from create() valid throughout the test.
    void TearDown() override { mirel2d::PoolManager::getInstance()->getCurrentPool()->clear(); }
};

struct SubtractCase {
    float fromSkew, toSkew;
    bool limit;
    float expected;
};

// numpy's single-precision differences, brought the shorter way round with the limit.
TEST_F(ArmatureDataTest, SubtractTakesTheShorterWayWithTheLimit) {
    // From 3 to -3 the plain difference is -6. With the limit a whole turn is added, because -6 is
    // more than half a turn, giving about 0.283; the reverse gives about -0.283, and 0.5 is short
    // enough to stay as it is.
    const SubtractCase cases[] = {
        {3.0f, -3.0f, true, kSubtractLimited},
        {3.0f, -3.0f, false, kSubtractUnlimited},
        {-3.0f, 3.0f, true, kSubtractReverse},
        {0.5f, 1.0f, true, 0.5f},
    };
    for (const SubtractCase& c : cases) {
        BaseData from, to, difference;
        from.skewX = c.fromSkew;
        from.skewY = c.fromSkew;
        to.skewX = c.toSkew;
        to.skewY = c.toSkew;
        difference.subtract(&from, &to, c.limit);
        EXPECT_FLOAT_EQ(difference.skewX, c.expected) << c.fromSkew << " to " << c.toSkew << " limit " << c.limit;
        EXPECT_FLOAT_EQ(difference.skewY, c.expected);
    }
}

TEST_F(ArmatureDataTest, SubtractDiffersTransformsColoursAndTurns) {
    BaseData from, to, difference;
    from.x = 1;
    from.y = 2;
    from.scaleX = 2;
    to.x = 4;
    to.y = -2;
    to.scaleY = 3;
    to.zOrder = 9;
    // Only the target has a colour: the difference still has one.
    to.hasColor = true;
    to.setColor(mirel2d::Color4B(10, 20, 30, 40));
    difference.subtract(&from, &to, false);
    EXPECT_EQ(difference.x, 3);
    EXPECT_EQ(difference.y, -4);
    // Scales start at 1, so the side left unset counts as 1: 1 - 2 here and 3 - 1 for scaleY.
    EXPECT_EQ(difference.scaleX, -1);
    EXPECT_EQ(difference.scaleY, 2);
    EXPECT_EQ(difference.zOrder, 0);
    EXPECT_TRUE(difference.hasColor);
    // The side without a colour counts as 255 in each channel, so red is 10 - 255 = -245. The
    // channels of a difference must therefore hold negative values, which an unsigned byte could
    // not.
    EXPECT_EQ(difference.r, 10 - 255);
    EXPECT_EQ(difference.g, 20 - 255);
    EXPECT_EQ(difference.b, 30 - 255);
    EXPECT_EQ(difference.a, 40 - 255);

    // No colour anywhere: zero differences.
    BaseData plain;
    to.hasColor = false;
    plain.subtract(&from, &to, false);
    EXPECT_FALSE(plain.hasColor);
    EXPECT_EQ(plain.a + plain.r + plain.g + plain.b, 0);

    // Extra turns add whole turns, skewX forwards and skewY backwards.
    to.extraTurns = 1.5f;
    BaseData turning;
    turning.subtract(&from, &to, true);
    // One and a half turns are 3 pi, well beyond half a turn, and they come through although the
    // limit is on. The turns have to be added after the shortening, or it would fold them away.
    EXPECT_FLOAT_EQ(turning.skewX, static_cast<float>(3 * M_PI));
    EXPECT_FLOAT_EQ(turning.skewY, static_cast<float>(-3 * M_PI));
}

TEST_F(ArmatureDataTest, FrameCopyTakesItsOwnParameterArray) {
    FrameData source, target;
    source.easingParamCount = 3;
    source.easingParams.reset(new float[3]{0.25f, 0.5f, 0.75f});
    source.duration = 7;
    source.displayIndex = -1;
    source.tweenEasing = 4;
    source.isTween = false;
    source.blendFunc = mirel2d::BlendFunc::ADDITIVE;
    source.frameIndex = 11;
    source.eventName = "hit";
    source.x = 5;
    // The target starts with a longer array, so the copy has to replace both the count and the
    // storage; keeping either would leave the two out of step.
    target.easingParamCount = 5;
    target.easingParams.reset(new float[5]{});
    target.frameIndex = 2;
    target.copy(&source);
    ASSERT_EQ(target.easingParamCount, 3);
    EXPECT_NE(target.easingParams.get(), source.easingParams.get());
    EXPECT_EQ(target.easingParams[2], 0.75f);
    EXPECT_EQ(target.duration, 7);
    EXPECT_EQ(target.displayIndex, -1);
    EXPECT_EQ(target.tweenEasing, 4);
    EXPECT_FALSE(target.isTween);
    EXPECT_EQ(target.blendFunc, mirel2d::BlendFunc::ADDITIVE);
    EXPECT_EQ(target.x, 5);
    // Neither the index nor the names come along.
    EXPECT_EQ(target.frameIndex, 2);
    EXPECT_EQ(target.eventName, "");

    // From a plain transform only the transform is taken.
    BaseData node;
    node.y = 3;
    target.copy(&node);
    EXPECT_EQ(target.y, 3);
    EXPECT_EQ(target.easingParamCount, 3);
}

TEST_F(ArmatureDataTest, ContainersKeepNamesAndOrder) {
    AnimationData* animation = AnimationData::create();
    MovementData* first = MovementData::create();
    MovementData* second = MovementData::create();
    first->name = second->name = "walk";
    animation->addMovement(first);
    animation->addMovement(second);
    // A repeated name replaces the entry in the lookup but is still appended to the name list, so
    // the list can be longer than the count.
    EXPECT_EQ(animation->getMovementCount(), 1);
    EXPECT_EQ(animation->movementNames, (std::vector<std::string>{"walk", "walk"}));
    EXPECT_EQ(animation->getMovement("walk"), second);
    EXPECT_EQ(animation->getMovement("run"), nullptr);

    ArmatureData* armature = ArmatureData::create();
    BoneData* bone = BoneData::create();
    bone->name = "body";
    armature->addBoneData(bone);
    EXPECT_EQ(armature->getBoneData("body"), bone);
    EXPECT_FLOAT_EQ(armature->version, 0.1f);

    SpriteDisplayData* sprite = SpriteDisplayData::create();
    sprite->displayName = "arm.png";
    sprite->skinTransform.x = 4;
    SpriteDisplayData* copied = SpriteDisplayData::create();
    copied->copy(sprite);
    EXPECT_EQ(copied->displayName, "arm.png");
    EXPECT_EQ(copied->skinTransform.x, 4);
    EXPECT_EQ(DisplayData::create()->displayType, CS_DISPLAY_MAX);
    EXPECT_EQ(ArmatureDisplayData::create()->displayType, CS_DISPLAY_ARMATURE);
    EXPECT_EQ(ParticleDisplayData::create()->displayType, CS_DISPLAY_PARTICLE);
}

TEST_F(ArmatureDataTest, DisplayNamesLoseTheirLastExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"hero.png", "hero"}, {"a.b.png", "a.b"}, {"plain", "plain"}, {"", ""}, {".png", ""}};
    // The cut is at the last dot: a.b.png keeps a.b, .png has nothing before its dot and becomes
    // empty, and a name without a dot is returned whole.
    for (const auto& [name, texture] : cases) {
        EXPECT_EQ(DisplayData::changeDisplayToTexture(name), texture) << name;
    }
}

struct Transform : BaseData {
    Transform(float x, float y, float skewX, float skewY, float scaleX, float scaleY) {
        this->x = x;
        this->y = y;
        this->skewX = skewX;
        this->skewY = skewY;
        this->scaleX = scaleX;
        this->scaleY = scaleY;
    }
};

TEST_F(ArmatureDataTest, MatricesOfRotationsAndSkews) {
    mirel2d::Mat4 matrix;
    // Equal and opposite skews make a pure rotation. skewY turns the x axis in m[0] and m[1],
    // scaled by scaleX, and skewX the y axis in m[4] and m[5], scaled by scaleY; the minus in m[1]
    // comes from sin(-0.5).
    BoneTransformMath::toMatrix(Transform(1, 2, 0.5f, -0.5f, 2, 3), matrix);
    EXPECT_FLOAT_EQ(matrix.m[0], 2 * std::cos(0.5f));
    EXPECT_FLOAT_EQ(matrix.m[1], -2 * std::sin(0.5f));
    EXPECT_FLOAT_EQ(matrix.m[4], 3 * std::sin(0.5f));
    EXPECT_FLOAT_EQ(matrix.m[5], 3 * std::cos(0.5f));
    EXPECT_EQ(matrix.m[12], 1);
    EXPECT_EQ(matrix.m[13], 2);
    EXPECT_EQ(matrix.m[15], 1);

    // numpy's matrix of a skewed transform; the affine form holds the same six numbers.
    const Transform skewed(4, -1.5f, 0.5f, 0.4f, 1.5f, 0.75f);
    BoneTransformMath::toMatrix(skewed, matrix);
    mirel2d::AffineTransform affine;
    BoneTransformMath::toAffine(skewed, affine);
    const float fromMatrix[6] = {matrix.m[0], matrix.m[1], matrix.m[4], matrix.m[5], matrix.m[12], matrix.m[13]};
    const float fromAffine[6] = {affine.a, affine.b, affine.c, affine.d, affine.tx, affine.ty};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(fromMatrix[i], kSkewedMatrix[i], 1e-6) << i;
        EXPECT_NEAR(fromAffine[i], kSkewedMatrix[i], 1e-6) << i;
    }

    // Back to the transform it came from.
    BaseData back;
    // The same transform can come back because both scales are positive and both angles are under
    // half a turn. A matrix cannot tell a negative scale from an angle half a turn further on, nor
    // does it keep whole turns.
    BoneTransformMath::fromMatrix(matrix, back);
    EXPECT_NEAR(back.skewX, 0.5f, 1e-6);
    EXPECT_NEAR(back.skewY, 0.4f, 1e-6);
    EXPECT_NEAR(back.scaleX, 1.5f, 1e-6);
    EXPECT_NEAR(back.scaleY, 0.75f, 1e-6);
    EXPECT_EQ(back.x, 4);
    EXPECT_EQ(back.y, -1.5f);
}

// A bone's matrix takes each angle's sine and cosine from one call: the bits are those of separate
// sine and cosine calls, over turns of every size, rotations and skews alike.
TEST_F(ArmatureDataTest, OneSineAndCosinePerAngleKeepsTheBits) {
    // Bits are compared because == takes 0.0 and -0.0 as equal. With turn 0.0 and other -0.0 the
    // expected b is -1.5 * 0.0 = -0.0, and a positive zero would fail.
    const auto bits = [](float value) { return std::bit_cast<uint32_t>(value); };
    const float angles[] = {0.0f,        -0.0f, 1e-30f,  1e-7f,    0.5f,     -0.785f, 1.5707964f, 3.1415927f,
                            -6.2831855f, 10.3f, 100.25f, -1234.5f, 65536.7f, 1e7f,    -3e9f,      1e30f};
    for (float turn : angles) {
        // The first value makes a rotation, where one sine and cosine can serve both skews; the
        // second makes the angles differ, so each needs its own.
        for (float other : {-turn, turn * 0.5f + 0.1f}) {
            const BoneTransformMath::Linear l = BoneTransformMath::linearPart(1.5f, -0.75f, turn, other);
            const bool rotation = turn == -other;
            const float cosineY = rotation ? std::cos(turn) : std::cos(other);
            const float sineY = rotation ? -std::sin(turn) : std::sin(other);
            EXPECT_EQ(bits(l.a), bits(1.5f * cosineY)) << turn << " " << other;
            EXPECT_EQ(bits(l.b), bits(rotation ? -1.5f * std::sin(turn) : 1.5f * sineY)) << turn << " " << other;
            EXPECT_EQ(bits(l.c), bits(-0.75f * std::sin(turn))) << turn << " " << other;
            EXPECT_EQ(bits(l.d), bits(-0.75f * std::cos(turn))) << turn << " " << other;
        }
    }
}
TEST_F(ArmatureDataTest, ParentSpaceIsTheProductWithTheParentsInverse) {
    Transform node(4, -1.5f, 0.5f, 0.4f, 1.5f, 0.75f);
    // Rewrites node in place, so the values it had before are gone after the call.
    BoneTransformMath::toParentSpace(node, Transform(-2, 3, 0.3f, -0.1f, 2, 0.5f));
    const float got[6] = {node.x, node.y, node.skewX, node.skewY, node.scaleX, node.scaleY};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(got[i], kSkewedInParent[i], 1e-5) << i;
    }

    Transform sum(1, 2, 0.1f, 0.2f, 1, 1);
    BoneTransformMath::addTransform(sum, Transform(1, 1, 0.1f, 0.1f, 0.5f, 0.5f));
    // Scales add like the other fields, 1 + 0.5 = 1.5, where combining matrices would multiply
    // them to 0.5. The subtraction below undoes the addition field by field.
    EXPECT_FLOAT_EQ(sum.scaleX, 1.5f);
    BoneTransformMath::subtractTransform(sum, Transform(1, 1, 0.1f, 0.1f, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(sum.x, 1);
    EXPECT_FLOAT_EQ(sum.skewY, 0.2f);
}

}  // namespace
}  // namespace mirelstudio
