/*
 * Checks how a bone's world pose is put together: the rest pose from its BoneData, changed by the
 * tween frame, then carried through the parent's transform. The pose tests edit the registered
 * data before Armature::create or the tween frame after it, and in the second case mark the bone
 * dirty and call update for the new values to reach getWorldInfo. The last two tests cover
 * detaching a subtree and the mark left by a blend change.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/mirel2d/mirel/editor-support/armature/armature_data.h"
#include "engine/mirel2d/mirel/editor-support/armature/armature_data_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/display_manager.h"
#include "tests/engine/mirel2d/mirel/editor-support/armature/runtime/armature_builder.h"

namespace mirelstudio {
namespace {

using zubo::testing::addFrame;
using zubo::testing::ArmatureScope;
using zubo::testing::registerArmature;

class ArmatureBoneTest : public ::testing::Test {
protected:
    ArmatureScope scope;
};

TEST_F(ArmatureBoneTest, RestScaleCountsFromVersionPointThree) {
    for (float version : {0.3f, 0.2f}) {
        registerArmature("rest", {{"body"}}, {}, version);
        // Set before the create because the world pose is read right after it, with no update in
        // between.
        ArmatureDataManager::getInstance()->getArmatureData("rest")->getBoneData("body")->scaleX = 2;
        Armature* armature = Armature::create("rest");
        ASSERT_NE(armature, nullptr);
        // The tween frame's scale 1 is no change around the rest scale; below 0.3 frames are absolute.
        EXPECT_FLOAT_EQ(armature->getBone("body")->getWorldInfo()->scaleX, version >= 0.3f ? 2.0f : 1.0f) << version;
    }
}

// The frame's pose is relative to the rest: the positions and skews add, the scales add around 1.
TEST_F(ArmatureBoneTest, TheFramesPoseAddsToTheRest) {
    registerArmature("rest", {{"body"}}, {});
    BoneData* rest = ArmatureDataManager::getInstance()->getArmatureData("rest")->getBoneData("body");
    // The rest pose belongs to the registered data, which the bone is then built from, so it is
    // filled in before the create.
    rest->x = 3;
    rest->y = -7;
    rest->skewX = 0.4f;
    rest->skewY = -0.9f;
    rest->scaleX = 1.5f;
    rest->scaleY = 0.6f;
    Armature* armature = Armature::create("rest");
    ASSERT_NE(armature, nullptr);
    Bone* body = armature->getBone("body");
    FrameData* frame = body->getTweenData();
    frame->x = 1;
    frame->y = 2;
    frame->skewX = 0.125f;
    frame->skewY = 0.25f;
    frame->scaleX = 2;
    frame->scaleY = 0.5f;
    // The frame was written through its pointer, which tells the bone nothing, so the change has
    // to be marked by hand. An update of 0 seconds then recomputes the pose without moving time
    // on.
    body->setTransformDirty(true);
    armature->update(0);
    const BaseData* world = body->getWorldInfo();
    // For example x is 3 + 1 = 4 and skewX is 0.4 + 0.125 = 0.525, while scaleX is 1.5 + (2 - 1) =
    // 2.5 and scaleY is 0.6 + (0.5 - 1) = 0.1.
    EXPECT_FLOAT_EQ(world->x, 4);
    EXPECT_FLOAT_EQ(world->y, -5);
    EXPECT_FLOAT_EQ(world->skewX, 0.525f);
    EXPECT_FLOAT_EQ(world->skewY, -0.65f);
    EXPECT_FLOAT_EQ(world->scaleX, 2.5f);
    EXPECT_FLOAT_EQ(world->scaleY, 0.1f);
}

// A quarter turn of the parent moves a child at (10, 0) to (0, -10) and adds its skews.
TEST_F(ArmatureBoneTest, ParentsTurnTheirChildren) {
    registerArmature("arm", {{"upper"}, {"lower", "upper"}}, {});
    Armature* armature = Armature::create("arm");
    Bone* upper = armature->getBone("upper");
    Bone* lower = armature->getBone("lower");
    ASSERT_EQ(lower->getParentBone(), upper);
    // Skews of equal size and opposite sign make a pure rotation, with no shear to disturb the
    // child's position.
    upper->getTweenData()->skewX = static_cast<float>(M_PI / 2);
    upper->getTweenData()->skewY = static_cast<float>(-M_PI / 2);
    lower->getTweenData()->x = 10;
    lower->getTweenData()->skewX = 0.25f;
    lower->getTweenData()->skewY = -0.25f;
    // The frame of lower was changed too, but just upper is marked, so the child has to be
    // recomputed because its parent was.
    upper->setTransformDirty(true);
    armature->update(0);
    EXPECT_NEAR(lower->getWorldInfo()->x, 0, 1e-5);
    EXPECT_NEAR(lower->getWorldInfo()->y, -10, 1e-5);
    EXPECT_FLOAT_EQ(lower->getWorldInfo()->skewX, static_cast<float>(M_PI / 2) + 0.25f);
    const mirel2d::Mat4 world = lower->getNodeToArmatureTransform();
    // Mat4 is stored by columns, so elements 12 and 13 are the x and y translation and must agree
    // with the world info.
    EXPECT_NEAR(world.m[12], 0, 1e-5);
    EXPECT_NEAR(world.m[13], -10, 1e-5);
    EXPECT_FALSE(lower->isTransformDirty());
}

TEST_F(ArmatureBoneTest, RemovingWithRecursionDetachesTheSubtree) {
    addFrame(scope.drawing, "part.png", 4, 4);
    registerArmature("tree", {{"root", "", {"part.png"}}, {"mid", "root", {"part.png"}}, {"leaf", "mid", {"part.png"}}},
                     {});
    Armature* armature = Armature::create("tree");
    Bone* root = armature->getBone("root");
    Bone* mid = armature->getBone("mid");
    Bone* leaf = armature->getBone("leaf");
    // No movement is registered to choose a display, so mid and leaf are given theirs here.
    // Otherwise the null checks after the removal could pass without anything having been taken
    // away.
    mid->changeDisplayWithIndex(0, false);
    leaf->changeDisplayWithIndex(0, false);
    ASSERT_NE(leaf->getDisplayRenderNode(), nullptr);
    // With recursion the call also clears the link between mid and leaf and takes down both
    // displays. The pointers are read afterwards, so detaching must leave the bone objects alive.
    root->removeChildBone(mid, true);
    EXPECT_EQ(mid->getParentBone(), nullptr);
    EXPECT_EQ(leaf->getParentBone(), nullptr);
    EXPECT_TRUE(root->getChildBones().empty());
    EXPECT_TRUE(mid->getChildBones().empty());
    EXPECT_EQ(mid->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(leaf->getDisplayRenderNode(), nullptr);
}

TEST_F(ArmatureBoneTest, BlendChangesAreMarked) {
    Bone* bone = Bone::create("b");
    // A new bone already has this blend, and setting an equal value must not mark it as changed.
    bone->setBlendFunc(mirel2d::BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_FALSE(bone->isBlendDirty());
    bone->setBlendFunc(mirel2d::BlendFunc::ADDITIVE);
    EXPECT_TRUE(bone->isBlendDirty());
    EXPECT_EQ(bone->getName(), "b");
}

}  // namespace
}  // namespace mirelstudio
