#include "engine/mirel2d/mirel/nodes/sprite_batch_node.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/renderer/batch_command.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/texture_atlas.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace mirel2d {
namespace {

using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;
using zubo::testing::RecordingRenderer;

class MirelSpriteBatchNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        batch = SpriteBatchNode::createWithTexture(texture, 0);
        renderer.attachView();
    }
    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        Director::destroyInstance();
    }
    // A 4 x 4 sprite of the batch's texture, told apart by its tag.
    Sprite* Tagged(int32_t tag) {
        Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 4, 4));
        sprite->setTag(tag);
        return sprite;
    }
    std::vector<int32_t> DescendantTags() const {
        std::vector<int32_t> tags;
        int32_t index = 0;
        for (const Sprite* sprite : batch->getDescendants()) {
            EXPECT_EQ(sprite->getAtlasIndex(), index++) << "tag " << sprite->getTag();
            tags.push_back(sprite->getTag());
        }
        return tags;
    }
    void Draw() {
        batch->sortAllChildren();
        batch->draw(&renderer, Mat4::IDENTITY, 0);
    }
    const V3F_C4B_T2F_Quad& AtlasQuad(ssize_t index) const { return batch->getTextureAtlas()->getQuads()[index]; }

    DrawingScope scope;
    Texture2D* texture = scope.makeTexture(37, 64, 32);
    SpriteBatchNode* batch = nullptr;
    RecordingRenderer renderer;
};

// A capacity the atlas refuses, negative or more quads than memory could hold, fails the set-up, and the
// batch reserves no room for it either.
TEST_F(MirelSpriteBatchNodeTest, ACapacityTheAtlasRefusesFailsTheSetUpAndReservesNothing) {
    // A batch the test sets up itself.
    struct OwnBatch final : SpriteBatchNode {};
    for (const ssize_t refused : {ssize_t{-5}, std::numeric_limits<ssize_t>::max() / 4}) {
        auto* other = new OwnBatch();
        EXPECT_FALSE(other->initWithTexture(texture, refused)) << refused;
        ASSERT_NE(other->getTextureAtlas(), nullptr);
        EXPECT_EQ(other->getTextureAtlas()->getCapacity(), 0);
        other->release();
    }
    auto* fine = new OwnBatch();
    EXPECT_TRUE(fine->initWithTexture(texture, 12));
    EXPECT_EQ(fine->getTextureAtlas()->getCapacity(), 12);
    fine->release();
}

TEST_F(MirelSpriteBatchNodeTest, TheThirtiethSpriteGrowsTheAtlas) {
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 29);
    EXPECT_EQ(batch->getDescription(), "<SpriteBatchNode | tag = -1>");
    CapturedMirelLog log;
    for (int32_t i = 0; i < 29; ++i) {
        batch->addChild(Tagged(i));
    }
    EXPECT_FALSE(log.Contains("resizing"));
    batch->addChild(Tagged(29));
    EXPECT_TRUE(log.Contains("mirel2d: SpriteBatchNode: resizing TextureAtlas capacity from [29] to [40]."));
    EXPECT_EQ(batch->getTextureAtlas()->getCapacity(), 40);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 30);
    EXPECT_EQ(DescendantTags().size(), 30u);
}

TEST_F(MirelSpriteBatchNodeTest, AParentAndItsChildrenTakeConsecutiveSlots) {
    batch->addChild(Tagged(1));
    Sprite* parent = Tagged(2);
    parent->addChild(Tagged(3));
    parent->addChild(Tagged(4));
    batch->addChild(parent);
    EXPECT_EQ(DescendantTags(), (std::vector<int32_t>{1, 2, 3, 4}));
    // A child added to a batched sprite joins the batch too.
    parent->addChild(Tagged(5));
    EXPECT_EQ(DescendantTags(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 5);
    EXPECT_EQ(parent->getBatchNode(), batch);
}

// A child below Z 0 draws before its parent: its quad moves ahead of the parent's, with the
// descendants array and the quads of the descendants in step.
TEST_F(MirelSpriteBatchNodeTest, NegativeChildrenMoveBeforeTheirParent) {
    Sprite* parent = Tagged(1);
    Sprite* behind = Tagged(2);
    Sprite* grandchild = Tagged(3);
    behind->addChild(grandchild);
    parent->addChild(behind);
    parent->addChild(Tagged(4));
    batch->addChild(parent);
    parent->setPosition(100, 0);
    behind->setPosition(0, 50);
    Draw();
    EXPECT_EQ(DescendantTags(), (std::vector<int32_t>{1, 2, 3, 4}));

    behind->setLocalZOrder(-1);
    Draw();
    EXPECT_EQ(DescendantTags(), (std::vector<int32_t>{2, 3, 1, 4}));
    // Quads follow their sprites: the parent's sits at x 98 (100, anchor in the middle).
    EXPECT_EQ(AtlasQuad(2).bl.vertices, parent->getQuad().bl.vertices);
    EXPECT_EQ(AtlasQuad(2).bl.vertices.x, 98.0f);
    EXPECT_EQ(AtlasQuad(0).bl.vertices, behind->getQuad().bl.vertices);
    EXPECT_EQ(AtlasQuad(1).bl.vertices, grandchild->getQuad().bl.vertices);
    ASSERT_EQ(renderer.drawn.size(), 0u);
    renderer.render();
    ASSERT_EQ(renderer.drawn.size(), 2u);
    const auto* command = static_cast<const BatchCommand*>(renderer.drawn[1]);
    EXPECT_EQ(command->getType(), RenderCommand::Type::BATCH_COMMAND);
    EXPECT_EQ(command->getTextureAtlas(), batch->getTextureAtlas());
    EXPECT_EQ(command->getTexture(), texture);
}

TEST_F(MirelSpriteBatchNodeTest, RemovalRenumbersTheLaterSprites) {
    Sprite* parent = Tagged(2);
    parent->addChild(Tagged(3));
    batch->addChild(Tagged(1));
    batch->addChild(parent);
    batch->addChild(Tagged(4));
    Sprite* last = Tagged(5);
    batch->addChild(last);
    batch->removeChild(parent, true);
    EXPECT_EQ(DescendantTags(), (std::vector<int32_t>{1, 4, 5}));
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 3);
    EXPECT_EQ(parent->getAtlasIndex(), -1);
    EXPECT_EQ(parent->getBatchNode(), nullptr);

    batch->removeChild(nullptr, true);
    last->retain();
    batch->reorderChild(last, last->getLocalZOrder());
    EXPECT_EQ(DescendantTags(), (std::vector<int32_t>{1, 4, 5}));
    batch->removeAllChildrenWithCleanup(true);
    EXPECT_TRUE(batch->getDescendants().empty());
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 0);
    EXPECT_EQ(last->getBatchNode(), nullptr);
    last->release();
}

// Moving a batched parent marks its descendants dirty; the batch's draw writes their quads in
// batch space, and a hidden sprite keeps its slot with its corners at the origin.
TEST_F(MirelSpriteBatchNodeTest, DirtySpritesWriteTheirQuadsOnDraw) {
    Sprite* parent = Tagged(1);
    Sprite* child = Tagged(2);
    parent->addChild(child);
    batch->addChild(parent);
    Draw();
    EXPECT_FALSE(parent->isDirty());
    EXPECT_FALSE(child->isDirty());

    parent->setPosition(10, 20);
    EXPECT_TRUE(parent->isDirty());
    EXPECT_TRUE(child->isDirty());
    Draw();
    // The parent's corner: (10, 20) less half its 4 x 4 size; the child at (0, 0) in the parent
    // whose lower-left corner is that point, less its own half size.
    EXPECT_EQ(AtlasQuad(0).bl.vertices, Vec3(8, 18, 0));
    EXPECT_EQ(AtlasQuad(1).bl.vertices, Vec3(6, 16, 0));
    EXPECT_EQ(AtlasQuad(1).tr.vertices, Vec3(10, 20, 0));

    parent->setVisible(false);
    Draw();
    EXPECT_EQ(AtlasQuad(0).tr.vertices, Vec3(0, 0, 0));
    EXPECT_EQ(AtlasQuad(1).tr.vertices, Vec3(0, 0, 0));
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 2);
}

TEST_F(MirelSpriteBatchNodeTest, ColourChangesReachTheAtlasAtOnce) {
    Sprite* sprite = Tagged(1);
    batch->addChild(sprite);
    Draw();
    sprite->setOpacity(50);
    EXPECT_EQ(AtlasQuad(0).tl.colors.a, 50);
    EXPECT_FALSE(sprite->isDirty());

    Sprite* unplaced = Tagged(2);
    unplaced->setBatchNode(batch);
    unplaced->setOpacity(60);
    EXPECT_TRUE(unplaced->isDirty());
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 1);
    unplaced->setBatchNode(nullptr);
}

// A batch of a straight picture draws with straight alpha, its sprites' colours whole; with
// premultiplied texels it keeps premultiplied blending and its sprites' colours carry their opacity.
TEST_F(MirelSpriteBatchNodeTest, TranslucentSpritesBlendAsTheirTexelsAre) {
    struct Case {
        bool premultipliedTexels;
        BlendFunc drawn;
        uint8_t red;
    };
    for (const Case& c :
         {Case{false, BlendFunc::ALPHA_NON_PREMULTIPLIED, 255}, Case{true, BlendFunc::ALPHA_PREMULTIPLIED, 128}}) {
        texture->setHasPremultipliedAlpha(c.premultipliedTexels);
        SpriteBatchNode* drawn = SpriteBatchNode::createWithTexture(texture, 0);
        Sprite* sprite = Tagged(1);
        drawn->addChild(sprite);
        sprite->setOpacity(128);
        renderer.drawn.clear();
        drawn->draw(&renderer, Mat4::IDENTITY, 0);
        renderer.render();
        ASSERT_EQ(renderer.drawn.size(), 1u);
        const auto* command = dynamic_cast<const BatchCommand*>(renderer.drawn[0]);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getBlendType(), c.drawn) << c.premultipliedTexels;
        EXPECT_EQ(drawn->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
        const V3F_C4B_T2F_Quad& quad = drawn->getTextureAtlas()->getQuads()[0];
        EXPECT_EQ(quad.tl.colors.r, c.red) << c.premultipliedTexels;
        EXPECT_EQ(quad.br.colors.a, 128);
        EXPECT_FALSE(sprite->isOpacityModifyRGB());
    }
    texture->setHasPremultipliedAlpha(false);
}

// A sprite kept after its batch is gone draws alone and writes to no atlas.
TEST_F(MirelSpriteBatchNodeTest, SpritesOutlivingTheirBatchDrawAlone) {
    Sprite* kept = Tagged(1);
    kept->retain();
    batch->addChild(kept);
    Draw();
    batch->removeFromParent();
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(kept->getBatchNode(), nullptr);
    EXPECT_EQ(kept->getTextureAtlas(), nullptr);
    kept->setOpacity(10);
    kept->setPosition(5, 5);
    EXPECT_EQ(kept->getQuad().tl.colors.a, 10);
    kept->release();
    batch = nullptr;
}

TEST_F(MirelSpriteBatchNodeTest, OnlySpritesJoinABatch) {
    CapturedMirelLog log;
    batch->addChild(Node::create());
    EXPECT_TRUE(log.Contains("mirel2d: SpriteBatchNode: only a Sprite without a parent can be added"));
    EXPECT_EQ(batch->getChildrenCount(), 0);
    EXPECT_EQ(batch->getGLProgramState(), GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor"));
    EXPECT_EQ(batch->getVisitFlags() & kVisitChildren, 0u);
}

// A batch made but not set up has no atlas, as a label has before its font atlas: a sprite is a plain
// child, and removal, sorting and drawing read no atlas.
TEST_F(MirelSpriteBatchNodeTest, ABatchWithoutAnAtlasTakesASpriteAsAPlainChild) {
    struct Unset : SpriteBatchNode {};
    auto* unset = new Unset();
    unset->autorelease();
    ASSERT_EQ(unset->getTextureAtlas(), nullptr);
    EXPECT_EQ(unset->getTexture(), nullptr);
    unset->setTexture(texture);
    Sprite* first = Tagged(1);
    Sprite* second = Tagged(2);
    unset->addChild(first, 0, 1);
    unset->addChild(second, 0, "second");
    ASSERT_EQ(unset->getChildrenCount(), 2);
    EXPECT_EQ(first->getBatchNode(), nullptr);
    EXPECT_TRUE(unset->getDescendants().empty());
    unset->sortAllChildren();
    unset->draw(&renderer, Mat4::IDENTITY, 0);
    EXPECT_FALSE(renderer.hasQueuedCommands());
    unset->removeChild(first, true);
    unset->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(unset->getChildrenCount(), 0);
}

}  // namespace
}  // namespace mirel2d
