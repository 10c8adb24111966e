/*
 * Drives Armature from registered data to the built bones, their geometry, their blend and their
 * animation. Apart from the nameless armature of the first test, the data goes into
 * ArmatureDataManager under a name, by hand or through registerArmature, and Armature::create then
 * builds from that name, so the data has to be in place before the create. The results are read
 * from the bone tree, the skin's quad, a recording renderer or the captured log, where a refused
 * or trimmed build leaves its message.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"

#include <gtest/gtest.h>

#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature_animation.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/display_manager.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/skin.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/engine/mirel2d/mirel/editor-support/armature/runtime/armature_builder.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace mirelstudio {
namespace {

using zubo::testing::addFrame;
using zubo::testing::ArmatureScope;
using zubo::testing::CapturedMirelLog;
using zubo::testing::Key;
using zubo::testing::makeMovement;
using zubo::testing::makeTrack;
using zubo::testing::registerArmature;

class ArmatureNodeTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture for each test, so the scope is constructed before the body
    // and destroyed after it. Its drawing member takes the frames that addFrame adds.
    ArmatureScope scope;
};

TEST_F(ArmatureNodeTest, AnEmptyArmatureRegistersItsData) {
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    Armature* first = Armature::create();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "new_armature");
    ArmatureData* data = manager->getArmatureData("new_armature");
    ASSERT_NE(data, nullptr);
    EXPECT_NE(manager->getAnimationData("new_armature"), nullptr);
    EXPECT_EQ(first->getArmatureData(), data);
    // The second nameless armature registers fresh data under the same name, so the lookup stops
    // returning the object the first one got.
    Armature::create();
    EXPECT_NE(manager->getArmatureData("new_armature"), data);
}

// Parents first whatever the map's order, one bone per name; a cycle and a missing parent leave top
// bones; an unknown name, and an armature showing itself, are not made.
TEST_F(ArmatureNodeTest, BonesComeParentsFirst) {
    // An entry is a bone's name, its parent and its display files. Here g needs c1, c1 needs p and
    // p needs root, yet root is listed last, so building in the listed order would find no
    // parents. Five bones in the dictionary show that a parent made early for its child is not
    // made again at its own turn.
    registerArmature("family", {{"c1", "p"}, {"c2", "p"}, {"g", "c1"}, {"p", "root"}, {"root"}}, {});
    Armature* family = Armature::create("family");
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->getBoneDic().size(), 5u);
    EXPECT_EQ(family->getTopBones().size(), 1u);
    EXPECT_EQ(family->getBone("g")->getParentBone(), family->getBone("c1"));
    EXPECT_EQ(family->getBone("p")->getChildBones().size(), 2u);

    // The capture starts here and covers the loop, ghost and selfish builds together, so the texts
    // looked for have to differ from one case to the next.
    CapturedMirelLog log;
    registerArmature("loop", {{"a", "b"}, {"b", "a"}, {"lost", "nobody"}}, {});
    Armature* loop = Armature::create("loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->getBoneDic().size(), 3u);
    EXPECT_EQ(loop->getBone("lost")->getParentBone(), nullptr);
    EXPECT_TRUE(log.Contains("becomes a top bone"));
    // The bone lost is one top bone and the cycle of a and b must give at least one more. The
    // check leaves open whether the cycle gives one or both.
    EXPECT_GE(loop->getTopBones().size(), 2u);

    EXPECT_EQ(Armature::create("ghost"), nullptr);
    EXPECT_TRUE(log.Contains("ghost"));

    // Built by hand because the bone's display is an armature and not an image file. Following
    // that display would build selfish inside selfish without end, so the build has to stop at the
    // name.
    ArmatureData* selfish = ArmatureData::create();
    selfish->name = "selfish";
    BoneData* bone = BoneData::create();
    bone->name = "mirror";
    ArmatureDisplayData* display = ArmatureDisplayData::create();
    display->displayName = "selfish";
    bone->addDisplayData(display);
    selfish->addBoneData(bone);
    ArmatureDataManager::getInstance()->addArmatureData("selfish", selfish);
    Armature* outer = Armature::create("selfish");
    ASSERT_NE(outer, nullptr);
    EXPECT_TRUE(log.Contains("shows itself"));
    // The display entry still exists at index 0 and just has no node, so code that walks the
    // displays must expect a null node.
    EXPECT_EQ(outer->getBone("mirror")->getDisplayManager()->getDecorativeDisplayAt(0)->getDisplayNode(), nullptr);
}

// Bone displays spanning (-10, -20) to (30, 40): size 40 x 60, offset (10, 20), anchor (0.25, 1/3).
TEST_F(ArmatureNodeTest, OffsetPointFromTheDisplays) {
    addFrame(scope.drawing, "box.png", 40, 60);
    TextureData* texture = TextureData::create();
    texture->name = "box";
    // With a 40 x 60 frame the pivot puts the left edge at -0.25 * 40 = -10 and the bottom at -60
    // / 3 = -20. The texture data is registered as box while the display is box.png, and the
    // offsets below depend on this pivot being found.
    texture->pivotX = 0.25f;
    texture->pivotY = 1.0f / 3;
    ArmatureDataManager::getInstance()->addTextureData("box", texture);
    registerArmature("boxed", {{"body", "", {"box.png"}}},
                     {makeMovement("show", 10, true, 0, {makeTrack("body", {{0}, {10}})})});
    Armature* armature = Armature::create("boxed");
    ASSERT_NE(armature, nullptr);
    // No play or update has been called: the bone already shows its sprite when create returns,
    // and the content size is measured from it.
    EXPECT_EQ(armature->getBone("body")->getDisplayRenderNodeType(), CS_DISPLAY_SPRITE);
    EXPECT_FLOAT_EQ(armature->getContentSize().width, 40);
    EXPECT_FLOAT_EQ(armature->getContentSize().height, 60);
    EXPECT_FLOAT_EQ(armature->getOffsetPoints().x, 10);
    EXPECT_FLOAT_EQ(armature->getOffsetPoints().y, 20);
    EXPECT_FLOAT_EQ(armature->getAnchorPoint().x, 0.25f);
    EXPECT_FLOAT_EQ(armature->getAnchorPoint().y, 1.0f / 3);
    EXPECT_FLOAT_EQ(armature->getAnchorPointInPoints().x, 10);
    EXPECT_FLOAT_EQ(armature->getAnchorPointInPoints().y, 20);
}

// The skin's corners are its frame's corners under the bone's transform; hidden, they collapse.
TEST_F(ArmatureNodeTest, SkinQuadsFollowTheirBones) {
    addFrame(scope.drawing, "part.png", 4, 2);
    // Both keys hold the same pose, x = 5 and a quarter turn, so the expected corners do not
    // depend on the time the movement has reached.
    registerArmature(
        "skinned", {{"body", "", {"part.png"}}},
        {makeMovement(
            "pose", 10, true, 0,
            {makeTrack("body", {{0, 5, static_cast<float>(M_PI / 2)}, {10, 5, static_cast<float>(M_PI / 2)}})})});
    Armature* armature = Armature::create("skinned");
    auto* skin = dynamic_cast<Skin*>(armature->getBone("body")->getDisplayRenderNode());
    ASSERT_NE(skin, nullptr);
    // A zero anchor and default skin data take the skin's own offset out of the sum, leaving the
    // corners (0, 0), (4, 0), (4, 2) and (0, 2) for the bone to move. The quad is read after
    // updateTransform, so both settings come before it.
    skin->setAnchorPoint(mirel2d::Vec2(0, 0));
    skin->setSkinData(BaseData());
    skin->updateTransform();
    // A quarter turn at (5, 0): (x, y) goes to (5 + y, -x).
    const mirel2d::V3F_C4B_T2F_Quad& quad = skin->getSkinQuad();
    // Bottom left (0, 0) goes to (5, 0), bottom right (4, 0) to (5, -4), top right (4, 2) to (7,
    // -4) and top left (0, 2) to (7, 0).
    EXPECT_NEAR(quad.bl.vertices.x, 5, 1e-5);
    EXPECT_NEAR(quad.bl.vertices.y, 0, 1e-5);
    EXPECT_NEAR(quad.br.vertices.x, 5, 1e-5);
    EXPECT_NEAR(quad.br.vertices.y, -4, 1e-5);
    EXPECT_NEAR(quad.tr.vertices.x, 7, 1e-5);
    EXPECT_NEAR(quad.tr.vertices.y, -4, 1e-5);
    EXPECT_NEAR(quad.tl.vertices.x, 7, 1e-5);
    EXPECT_NEAR(quad.tl.vertices.y, 0, 1e-5);
    skin->setVisible(false);
    skin->updateTransform();
    // This corner was at (7, -4) a moment ago, so two zeros show that the hidden skin's quad was
    // rewritten and not left as it was.
    EXPECT_EQ(skin->getSkinQuad().tr.vertices.x, 0);
    EXPECT_EQ(skin->getSkinQuad().tr.vertices.y, 0);
}

// The blend a skin is drawn with, from the bone's, the armature's and the texture's alpha.
TEST_F(ArmatureNodeTest, BlendFunctionsOfTheDraw) {
    addFrame(scope.drawing, "part.png", 4, 4);
    registerArmature("blend", {{"body", "", {"part.png"}}},
                     {makeMovement("pose", 10, true, 0, {makeTrack("body", {{0}, {10}})})});
    Armature* armature = Armature::create("blend");
    Bone* bone = armature->getBone("body");
    auto* skin = dynamic_cast<Skin*>(bone->getDisplayRenderNode());
    ASSERT_NE(skin, nullptr);
    // The expected blends below hold for a texture without premultiplied alpha, so the test stops
    // here if the loaded one differs.
    ASSERT_FALSE(skin->getTexture()->hasPremultipliedAlpha());
    const mirel2d::BlendFunc one{2, 2};
    const mirel2d::BlendFunc alphaOne{5, 2};
    // In the first case bone and armature are both premultiplied and the texture's alpha turns the
    // draw to non-premultiplied. In the second the armature's own blend is used as it stands. In
    // the third the bone's {2, 2} is drawn as {5, 2}, its first factor changed for this texture.
    const struct {
        mirel2d::BlendFunc bone, armature, drawn;
    } cases[] = {
        {mirel2d::BlendFunc::ALPHA_PREMULTIPLIED, mirel2d::BlendFunc::ALPHA_PREMULTIPLIED,
         mirel2d::BlendFunc::ALPHA_NON_PREMULTIPLIED},
        {mirel2d::BlendFunc::ALPHA_PREMULTIPLIED, alphaOne, alphaOne},
        {one, mirel2d::BlendFunc::ALPHA_PREMULTIPLIED, alphaOne},
    };
    for (const auto& c : cases) {
        // Both blends are set on every pass because the armature is shared by the cases, and a
        // value left from the last one would change the result.
        bone->setBlendFunc(c.bone);
        armature->setBlendFunc(c.armature);
        // A new renderer for each case keeps the count of drawn items to this one draw.
        zubo::testing::RecordingRenderer renderer;
        renderer.attachView();
        armature->draw(&renderer, mirel2d::Mat4::IDENTITY, 0);
        renderer.render();
        EXPECT_EQ(skin->getBlendFunc(), c.drawn);
        EXPECT_EQ(renderer.drawn.size(), 1u);
    }
}

// A chain of parents deeper than the bones may nest is refused with a line.
TEST_F(ArmatureNodeTest, TooDeepAChainIsNotMade) {
    // The first length is exactly the limit and must still be built without a message; the second
    // is well past it and must give null and the message.
    for (int length : {Bone::kMaxDepth, 2 * Bone::kMaxDepth}) {
        ArmatureData* chain = ArmatureData::create();
        chain->name = "chain";
        for (int i = 0; i < length; ++i) {
            BoneData* bone = BoneData::create();
            bone->name = "b" + std::to_string(i);
            // The bone b0 has an empty parent name and starts the chain, and b1 hangs on b0, so
            // the chain is as deep as it has bones.
            bone->parentName = i > 0 ? "b" + std::to_string(i - 1) : "";
            chain->addBoneData(bone);
        }
        ArmatureDataManager::getInstance()->addArmatureData("chain", chain);
        // Captured inside the loop, so a message from one length cannot count for the other.
        CapturedMirelLog log;
        Armature* armature = Armature::create("chain");
        EXPECT_EQ(armature != nullptr, length <= Bone::kMaxDepth) << length;
        EXPECT_EQ(log.Contains("bones deep"), length > Bone::kMaxDepth) << length;
    }
}

TEST_F(ArmatureNodeTest, RemovingABoneDropsIt) {
    registerArmature("parts", {{"root"}, {"arm", "root"}}, {});
    Armature* armature = Armature::create("parts");
    Bone* arm = armature->getBone("arm");
    armature->changeBoneParent(arm, "");
    EXPECT_EQ(arm->getParentBone(), nullptr);
    EXPECT_EQ(armature->getTopBones().size(), 1u);
    // By now arm has no parent, so the removal cannot rely on a parent's child list to find it.
    armature->removeBone(arm, true);
    EXPECT_EQ(armature->getBone("arm"), nullptr);
    // Bones are also child nodes of the armature, so the removal has to take arm out of that list
    // too, which leaves root.
    EXPECT_EQ(armature->getChildren().size(), 1u);
}

// Armatures showing several of the next one each multiply: one outermost build makes a bounded number.
TEST_F(ArmatureNodeTest, NestedDisplaysOfWideFanOutAreBounded) {
    // Ten bones on each of six levels, five of which show the next, would make 10 + 100 + 1000 +
    // 10000 + 100000 = 111110 nested armatures if nothing stopped the build.
    constexpr int kLevels = 6;
    for (int level = 0; level < kLevels; ++level) {
        ArmatureData* data = ArmatureData::create();
        data->name = "fan" + std::to_string(level);
        for (int b = 0; b < 10; ++b) {
            BoneData* bone = BoneData::create();
            bone->name = "b" + std::to_string(b);
            // The last level shows nothing, so the nesting is finite and the limit tested is the
            // number of armatures, not endless recursion.
            if (level + 1 < kLevels) {
                ArmatureDisplayData* display = ArmatureDisplayData::create();
                display->displayName = "fan" + std::to_string(level + 1);
                bone->addDisplayData(display);
            }
            data->addBoneData(bone);
        }
        ArmatureDataManager::getInstance()->addArmatureData(data->name, data);
    }
    CapturedMirelLog log;
    Armature* outer = Armature::create("fan0");
    // Reaching the bound does not fail the build: the outer armature is still returned and the log
    // tells that nested ones were left out.
    ASSERT_NE(outer, nullptr);
    EXPECT_TRUE(log.Contains("nested armatures"));
    EXPECT_NE(Armature::create("fan4"), nullptr) << "a later build starts its own count";
}

// A bone removed while a movement plays leaves the animation with it, its child bones too, so later
// frames step no freed tween (AddressSanitizer).
TEST_F(ArmatureNodeTest, ABoneRemovedWhilePlayingLeavesTheAnimation) {
    registerArmature("waving", {{"root"}, {"arm", "root"}, {"hand", "arm"}},
                     {makeMovement("wave", 10, true, 0,
                                   {makeTrack("root", {{0}, {10, 5}}), makeTrack("arm", {{0}, {10, 5}}),
                                    makeTrack("hand", {{0}, {10, 5}})})});
    Armature* armature = Armature::create("waving");
    ASSERT_NE(armature, nullptr);
    // Held by the test until the release at the end. A failed ASSERT returns from the body at
    // once, so one placed after this line would skip that release.
    armature->retain();
    armature->getAnimation()->play("wave");
    EXPECT_EQ(armature->getAnimation()->getTweenList().size(), 3u);
    // Recursion takes hand along with arm, so the tween list falls from three to the one of root.
    armature->removeBone(armature->getBone("arm"), true);
    EXPECT_EQ(armature->getAnimation()->getTweenList().size(), 1u);
    for (int frame = 0; frame < 5; ++frame) {
        armature->getAnimation()->update(1.0f / 60);
    }
    armature->release();
}

}  // namespace
}  // namespace mirelstudio
