/*
 * Exercises the displays of a bone: which one is shown, how the list grows and shrinks, and what
 * follows the shown display, namely the child armature link, the collider and the drawn outline.
 * The fixture builds an armature with one bone and three displays, and the tests drive its display
 * manager by index or name, then read the state back. The last test turns to batch nodes, checking
 * through a logging renderer how neighbouring armatures are grouped and that an armature stays
 * with its first batch.
 */
#include "engine/mirel2d/mirel/editor-support/armature/runtime/display_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/editor-support/armature/runtime/armature.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/batch_node.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/bone.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/collider_detector.h"
#include "engine/mirel2d/mirel/editor-support/armature/runtime/skin.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "tests/engine/mirel2d/mirel/editor-support/armature/runtime/armature_builder.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace mirelstudio {
namespace {

using zubo::testing::addFrame;
using zubo::testing::ArmatureScope;
using zubo::testing::registerArmature;

class ArmatureDisplayTest : public ::testing::Test {
protected:
    // Builds the armature from scratch for each test, so index changes do not carry over. A failed
    // ASSERT here makes gtest skip the test body, which is why the tests use the three pointers
    // without checking them.
    void SetUp() override {
        addFrame(scope.drawing, "arm.png", 8, 8);
        addFrame(scope.drawing, "leg.png", 8, 8);
        registerArmature("man", {{"body", "", {"arm.png", "arm", "leg.png"}}}, {});
        armature = Armature::create("man");
        ASSERT_NE(armature, nullptr);
        bone = armature->getBone("body");
        displays = bone->getDisplayManager();
    }

    ArmatureScope scope;
    // Borrowed pointers: the fixture neither retains nor releases them, and bone and displays are
    // reached through the armature.
    Armature* armature = nullptr;
    Bone* bone = nullptr;
    DisplayManager* displays = nullptr;
};

TEST_F(ArmatureDisplayTest, SwitchingByIndexAndName) {
    // "arm.png" and "arm" both come from the frame arm.png.
    auto* first = dynamic_cast<Skin*>(displays->getDecorativeDisplayAt(0)->getDisplayNode());
    auto* second = dynamic_cast<Skin*>(displays->getDecorativeDisplayAt(1)->getDisplayNode());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getDisplayName(), "arm.png");
    EXPECT_EQ(second->getDisplayName(), "arm.png");

    displays->changeDisplayWithIndex(2, false);
    mirel2d::Node* shown = displays->getDisplayRenderNode();
    ASSERT_NE(shown, nullptr);
    // Asking again for the index already shown keeps the same node, yet the force flag is still
    // taken over from the second argument.
    displays->changeDisplayWithIndex(2, true);
    EXPECT_EQ(displays->getDisplayRenderNode(), shown);
    EXPECT_TRUE(displays->isForceChangeDisplay());
    EXPECT_EQ(displays->getDisplayRenderNodeType(), CS_DISPLAY_SPRITE);

    // Both skins report arm.png as their display name, yet "arm" selects index 1 and not 0: the
    // lookup goes by the name the display was registered with, not by the frame behind it.
    displays->changeDisplayWithName("arm", false);
    EXPECT_EQ(displays->getCurrentDisplayIndex(), 1);
    // Past the list: hidden; the entry lookup gives null.
    displays->changeDisplayWithIndex(9, false);
    EXPECT_EQ(displays->getDisplayRenderNode(), nullptr);
    // An index past the list is stored as -1, not as 9, so it reads the same as a display hidden
    // on purpose.
    EXPECT_EQ(displays->getCurrentDisplayIndex(), -1);
    EXPECT_EQ(displays->getDecorativeDisplayAt(9), nullptr);
    EXPECT_EQ(displays->getDisplayRenderNodeType(), CS_DISPLAY_MAX);

    // Hiding what is hidden only takes the force, which then keeps key frames off the display.
    displays->changeDisplayWithIndex(-1, true);
    EXPECT_TRUE(displays->isForceChangeDisplay());
    EXPECT_EQ(displays->getDisplayRenderNode(), nullptr);
    // Nothing shown: visibility cannot change.
    displays->setVisible(false);
    EXPECT_TRUE(displays->isVisible());
}

TEST_F(ArmatureDisplayTest, AddingPastTheEndAppends) {
    ASSERT_EQ(displays->getDecorativeDisplayList().size(), 3u);
    // Index 5 lies beyond the three entries, so the new display lands at index 3 and no gap is
    // left between.
    displays->addDisplay(Skin::createWithSpriteFrameName("leg.png"), 5);
    EXPECT_EQ(displays->getDecorativeDisplayList().size(), 4u);
    EXPECT_EQ(displays->getDecorativeDisplayAt(3)->getSourceData()->displayType, CS_DISPLAY_SPRITE);
    // Index 0 is taken, so the entry is replaced and the count stays at 4; the removal below then
    // leaves 3. Had it been inserted, 4 would remain.
    displays->addDisplay(mirel2d::Sprite::create(), 0);
    // A plain sprite is neither a skin nor an armature, so its source data carries CS_DISPLAY_MAX
    // instead of a usable type.
    EXPECT_EQ(displays->getDecorativeDisplayAt(0)->getSourceData()->displayType, CS_DISPLAY_MAX);
    displays->removeDisplay(0);
    EXPECT_EQ(displays->getDecorativeDisplayList().size(), 3u);
}

// Only sprite displays take points; an armature display never does.
TEST_F(ArmatureDisplayTest, PointsByDisplayKind) {
    registerArmature("nested", {{"core", "", {}}}, {});
    Armature* inner = Armature::create("nested");
    // Index 3 equals the size of the list, which also counts as past the end and appends.
    displays->addDisplay(inner, 3);
    displays->changeDisplayWithIndex(3, false);
    EXPECT_EQ(displays->getDisplayRenderNodeType(), CS_DISPLAY_ARMATURE);
    // Showing a nested armature links both ways: the bone knows its child and the child its parent
    // bone. Hiding the display must clear the bone's side again, as checked below.
    EXPECT_EQ(bone->getChildArmature(), inner);
    EXPECT_EQ(inner->getParentBone(), bone);
    EXPECT_FALSE(displays->containPoint(0, 0));
    displays->changeDisplayWithIndex(-1, false);
    EXPECT_EQ(bone->getChildArmature(), nullptr);
    EXPECT_FALSE(displays->containPoint(0, 0));
}

// A texture with contours gives its sprite display a collider, on while the display shows.
TEST_F(ArmatureDisplayTest, CollidersFollowTheShownDisplay) {
    TextureData* texture = TextureData::create();
    texture->name = "arm";
    ContourData* contour = ContourData::create();
    for (const auto& v : {mirel2d::Vec2(0, 0), mirel2d::Vec2(1, 0), mirel2d::Vec2(1, 1), mirel2d::Vec2(0, 1)}) {
        contour->addVertex(v);
    }
    texture->addContourData(contour);
    // The texture has to be registered before the armature is created, because the collider
    // already exists when the new armature's displays are first read. It is stored as "arm" and
    // still serves the display "arm.png", so the extension plays no part in the match.
    ArmatureDataManager::getInstance()->addTextureData("arm", texture);
    registerArmature("hit", {{"body", "", {"arm.png", "leg.png"}}}, {});
    Armature* hit = Armature::create("hit");
    DisplayManager* manager = hit->getBone("body")->getDisplayManager();
    ColliderDetector* detector = manager->getDecorativeDisplayAt(0)->getCollider();
    ASSERT_NE(detector, nullptr);
    EXPECT_EQ(detector->getBodies().at(0)->getTransformedVertices().size(), 4u);
    // Having a collider is not enough to switch it on: no display has been chosen yet, so it stays
    // inactive until index 0 is shown.
    EXPECT_FALSE(detector->getActive());
    manager->changeDisplayWithIndex(0, false);
    EXPECT_TRUE(detector->getActive());
    EXPECT_EQ(hit->getBone("body")->getActiveCollider(), detector);
    // The outline of the shown body: four edges as lines of the plain position shader.
    hit->update(0);
    mirel2d::Director* director = mirel2d::Director::getInstance();
    zubo::testing::RecordingRenderer renderer;
    renderer.attachView();
    // The director is shared by the whole process while the recording renderer lives on this
    // stack, so the previous renderer goes back in before any assertion can leave the test early.
    mirel2d::IRenderer* previous = director->getRenderer();
    director->setRenderer(&renderer);
    hit->drawContour();
    renderer.render();
    director->setRenderer(previous);
    ASSERT_EQ(scope.drawing.hal.draws.size(), 1u);
    EXPECT_EQ(scope.drawing.hal.draws[0].primitive, mirel2d::hal::PrimitiveType::kLines);
    EXPECT_EQ(scope.drawing.hal.draws[0].count, 4);

    // Display 1 comes from leg.png, which has no contours, so switching to it turns the old
    // collider off without turning another on.
    manager->changeDisplayWithIndex(1, false);
    EXPECT_FALSE(detector->getActive());
    // Nothing active: nothing to outline.
    hit->drawContour();
    EXPECT_FALSE(renderer.hasQueuedCommands());
}

// A renderer that logs its group pushes and pops.
class GroupLog : public zubo::testing::RecordingRenderer {
public:
    // Logs first and then forwards to the base class, so the recording renderer still sees
    // balanced groups.
    void pushGroup(int32_t queue) override {
        steps.push_back("push");
        RecordingRenderer::pushGroup(queue);
    }
    void popGroup() override {
        steps.push_back("pop");
        RecordingRenderer::popGroup();
    }
    std::vector<std::string> steps;
};

// A run of neighbouring armatures shares one group, and any other child closes it. With armature,
// sprite, armature the group opens twice; with sprite, armature, armature it opens once, before
// the second child, and closes after the last. A batch without armatures opens none.
TEST_F(ArmatureDisplayTest, BatchNodeGroupsConsecutiveArmatures) {
    const struct {
        std::vector<bool> armatures;
        std::vector<std::string> steps;
    } cases[] = {
        {{true, false, true}, {"push", "pop", "push", "pop"}},
        {{false, true, true}, {"push", "pop"}},
        {{false}, {}},
    };
    for (const auto& c : cases) {
        BatchNode* batch = BatchNode::create();
        for (bool isArmature : c.armatures) {
            if (isArmature) {
                batch->addChild(Armature::create("man"), 0, 0);
            } else {
                batch->addChild(mirel2d::Sprite::create(), 0, 0);
            }
        }
        GroupLog renderer;
        batch->draw(&renderer, mirel2d::Mat4::IDENTITY, 0);
        EXPECT_EQ(renderer.steps, c.steps);
        for (mirel2d::Node* child : batch->getChildren()) {
            if (auto* member = dynamic_cast<Armature*>(child)) {
                // Adding an armature also sets its back pointer to the batch, whether or not it
                // shares a group with a neighbour.
                EXPECT_EQ(member->getBatchNode(), batch);
            }
        }
        batch->removeAllChildren();
    }
    // An armature another batch holds is refused, and stays that batch's.
    BatchNode* holder = BatchNode::create();
    Armature* held = Armature::create("man");
    holder->addChild(held, 0, 0);
    BatchNode::create()->addChild(held, 0, 0);
    EXPECT_EQ(held->getParent(), holder);
    EXPECT_EQ(held->getBatchNode(), holder);
}

}  // namespace
}  // namespace mirelstudio
