#include "engine/mirel2d/mirel/ui/scale9_sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/renderer/merged_sprite_frame_mgr.h"
#include "engine/mirel2d/mirel/nodes/polygon_info.h"
#include "engine/mirel2d/mirel/nodes/sprite.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/renderer/gl_program_state.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/temp_path.h"

namespace mirel2d::ui {
namespace {

#include "nine_slice_expectations.inc"

using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;
using zubo::testing::ScratchFolder;

// The message logged when the insets exceed the image; the table says for which cases it is
// expected.
constexpr const char* kOverflowLine = "Scale9Sprite capInsetsInternal > originalSize";

// The reference to an array of four lets the compiler refuse a table entry of any other length.
// The order is x, y, width, height.
Rect RectOf(const float (&r)[4]) { return Rect(r[0], r[1], r[2], r[3]); }

class MirelScale9SpriteTest : public ::testing::Test {
protected:
    // The frame cache and the pool are shared by the whole process, so a frame named in one test
    // would still be found in the next. This runs before the fixture is destroyed, so pooled
    // objects are let go while the drawing scope still exists.
    void TearDown() override {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        PoolManager::getInstance()->getCurrentPool()->clear();
    }
    // A nine-slice sprite over the whole of a new texture.
    Scale9Sprite* over(int width, int height, const Rect& insets = Rect::ZERO) {
        // An empty rect stands for the whole texture, and empty insets for a cut into thirds.
        Texture2D* texture = scope.makeTexture(37, width, height);
        Scale9Sprite* sprite = Scale9Sprite::create();
        sprite->init(Sprite::createWithTexture(texture), Rect::ZERO, insets);
        return sprite;
    }

    DrawingScope scope;
};

TEST_F(MirelScale9SpriteTest, CutsAndPlacesThePiecesAsNumpy) {
    for (const NineSliceCase& c : kNineSliceCases) {
        SCOPED_TRACE(c.name);
        CapturedMirelLog log;
        Texture2D* texture = scope.makeTexture(37, static_cast<int>(c.texture[0]), static_cast<int>(c.texture[1]));
        Scale9Sprite* sprite = Scale9Sprite::create();
        ASSERT_TRUE(sprite->init(Sprite::createWithTexture(texture), RectOf(c.rect), c.rotated,
                                 Vec2(c.offset[0], c.offset[1]), Size(c.original[0], c.original[1]), RectOf(c.insets)));
        // The size reported is that of the image before its empty border was trimmed, not that of
        // the rect in the texture.
        EXPECT_EQ(sprite->getOriginalSize(), Size(c.untrimmed[0], c.untrimmed[1]));
        EXPECT_EQ(sprite->getContentSize(), Size(c.untrimmed[0], c.untrimmed[1]));
        EXPECT_EQ(log.Contains(kOverflowLine), c.overflowLogged);
        EXPECT_NEAR(sprite->getCentreOffset().x, c.centreOffset[0], 1e-4);
        EXPECT_NEAR(sprite->getCentreOffset().y, c.centreOffset[1], 1e-4);
        // The size changes after the cut. This leaves the texture rects as they are and alters the
        // positions and scales found by the next call.
        sprite->setContentSize(Size(c.content[0], c.content[1]));
        sprite->visitHelper_updateSlices();
        size_t made = 0;
        for (size_t i = 0; i < Scale9Sprite::kPieceCount; ++i) {
            SCOPED_TRACE(i);
            const NineSlicePiece& expected = c.pieces[i];
            Sprite* piece = sprite->getPiece(static_cast<Scale9Sprite::Piece>(i));
            // A piece that is not made is a null pointer, and the table has to agree on which ones
            // those are.
            ASSERT_EQ(piece != nullptr, expected.made);
            if (piece == nullptr) {
                continue;
            }
            ++made;
            const Rect& rect = piece->getTextureRect();
            EXPECT_NEAR(rect.origin.x, expected.rect[0], 1e-4);
            EXPECT_NEAR(rect.origin.y, expected.rect[1], 1e-4);
            EXPECT_NEAR(rect.size.width, expected.rect[2], 1e-4);
            EXPECT_NEAR(rect.size.height, expected.rect[3], 1e-4);
            EXPECT_EQ(piece->isTextureRectRotated(), c.rotated);
            EXPECT_EQ(piece->getTexture(), texture);
            // Anchors are set and not computed, so they are compared exactly, while positions and
            // scales get a tolerance.
            EXPECT_EQ(piece->getAnchorPoint(), Vec2(expected.anchor[0], expected.anchor[1]));
            EXPECT_NEAR(piece->getPosition().x, expected.position[0], 1e-3);
            EXPECT_NEAR(piece->getPosition().y, expected.position[1], 1e-3);
            EXPECT_NEAR(piece->getScaleX(), expected.scale[0], 1e-5);
            EXPECT_NEAR(piece->getScaleY(), expected.scale[1], 1e-5);
        }
        // The list holds just the pieces that were made, so its size may be less than the nine
        // places that can be asked for.
        EXPECT_EQ(sprite->getPieces().size(), made);
    }
}

TEST_F(MirelScale9SpriteTest, PiecesAreNotChildrenAndDrawAroundTheNode) {
    Scale9Sprite* sprite = over(90, 60);
    EXPECT_EQ(sprite->getNodeKind(), Scale9Sprite::kNodeKind);
    EXPECT_EQ(sprite->getChildrenCount(), 0);
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    ASSERT_EQ(sprite->getPieces().size(), 9u);
    // The list is in cutting order, centre first; sorting a new cut marks the visit order stale
    // once.
    EXPECT_EQ(sprite->getPieces().at(0), sprite->getPiece(Scale9Sprite::CENTRE));
    // The flag is shared by all nodes and may already be set, so it is cleared before each call
    // that is checked.
    Node::setSceneGraphChanged(false);
    sprite->visitHelper_updateSlices();
    EXPECT_TRUE(Node::isSceneGraphChanged());
    Node::setSceneGraphChanged(false);
    sprite->visitHelper_updateSlices();
    EXPECT_FALSE(Node::isSceneGraphChanged());
    EXPECT_EQ(sprite->getPieces().at(0), sprite->getPiece(Scale9Sprite::CENTRE));
}

TEST_F(MirelScale9SpriteTest, InsetsRoundTripAndAllZeroGoesBackToThirds) {
    Scale9Sprite* sprite = over(90, 60);
    sprite->setContentSize(Size(200, 100));
    sprite->setCapInsets(Rect(10, 5, 60, 40));
    EXPECT_EQ(sprite->getContentSize(), Size(200, 100)) << "the size is kept across the cut";
    EXPECT_EQ(sprite->getCapInsets(), Rect(10, 5, 60, 40));
    // The insets are the distances from the edges of the 90 × 60 image to the middle rect: 10 on
    // the left, 5 on top, 90 - 10 - 60 = 20 on the right and 60 - 5 - 40 = 15 at the bottom.
    EXPECT_EQ(sprite->getInsetLeft(), 10.0f);
    EXPECT_EQ(sprite->getInsetTop(), 5.0f);
    EXPECT_EQ(sprite->getInsetRight(), 20.0f);
    EXPECT_EQ(sprite->getInsetBottom(), 15.0f);
    EXPECT_EQ(sprite->getPiece(Scale9Sprite::TOP_LEFT)->getTextureRect(), Rect(0, 0, 10, 5));

    // Moving one edge leaves the other three in place: the middle becomes 90 - 10 - 25 = 55 wide.
    sprite->setInsetRight(25);
    EXPECT_EQ(sprite->getCapInsets(), Rect(10, 5, 55, 40));
    sprite->setInsetLeft(0);
    sprite->setInsetTop(0);
    sprite->setInsetRight(0);
    EXPECT_EQ(sprite->getCapInsets(), Rect(0, 0, 90, 45));
    // The bottom inset was the last one above 0. With all four at 0 the insets read as an empty
    // rect, not as the whole image, and the centre is the middle third: 30 × 20 starting at (30,
    // 20).
    sprite->setInsetBottom(0);
    EXPECT_EQ(sprite->getCapInsets(), Rect::ZERO);
    EXPECT_EQ(sprite->getPiece(Scale9Sprite::CENTRE)->getTextureRect(), Rect(30, 20, 30, 20));
    EXPECT_EQ(sprite->getContentSize(), Size(200, 100));
}

TEST_F(MirelScale9SpriteTest, SlicingOffDrawsTheWholeImageFollowingTheAnchor) {
    Scale9Sprite* sprite = over(90, 60);
    // Turning slicing off drops the pieces, and the image itself is drawn in their place.
    sprite->setScale9Enabled(false);
    EXPECT_TRUE(sprite->getPieces().empty());
    EXPECT_EQ(sprite->getPiece(Scale9Sprite::CENTRE), nullptr);
    sprite->setContentSize(Size(120, 80));
    sprite->setAnchorPoint(Vec2(0, 1));
    sprite->visitHelper_updateSlices();
    EXPECT_EQ(sprite->getSprite()->getAnchorPoint(), Vec2(0, 1));
    // The image stands at the node's anchor point within its size: (0 * 120, 1 * 80).
    EXPECT_EQ(sprite->getSprite()->getPosition(), Vec2(0, 80));

    sprite->setScale9Enabled(true);
    EXPECT_EQ(sprite->getPieces().size(), 9u);
    // This differs from a change of insets, which keeps the size: a caller who wants 120 × 80 has
    // to set it again.
    EXPECT_EQ(sprite->getContentSize(), Size(90, 60)) << "cutting again takes the image's size";
}

TEST_F(MirelScale9SpriteTest, FlippingKeepsTheScaleTheUserSet) {
    Scale9Sprite* sprite = over(90, 60);
    // The sprite's own getters return the scale as the user set it, while the node underneath
    // holds it with the sign of the flip. The qualified Node:: calls read that second value.
    sprite->setScale(2);
    sprite->setFlippedX(true);
    EXPECT_EQ(sprite->getScaleX(), 2.0f);
    EXPECT_EQ(sprite->Node::getScaleX(), -2.0f) << "the node draws mirrored";
    EXPECT_EQ(sprite->getScale(), 2.0f);
    // A scale set while flipped is taken as the user's value, and the node receives it negated.
    sprite->setScaleX(3);
    EXPECT_EQ(sprite->Node::getScaleX(), -3.0f);
    sprite->setFlippedY(true);
    EXPECT_EQ(sprite->getScaleY(), 2.0f);
    EXPECT_EQ(sprite->Node::getScaleY(), -2.0f);
    sprite->setFlippedX(false);
    EXPECT_EQ(sprite->Node::getScaleX(), 3.0f);
}

TEST_F(MirelScale9SpriteTest, StatesReachTheImageAndEveryPiece) {
    Scale9Sprite* sprite = over(90, 60);
    GLProgramState* plain = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColor_noMVP");
    GLProgramState* gray = GLProgramState::getOrCreateWithGLProgramName("ShaderPositionTextureColorGray_noMVP");
    ASSERT_NE(gray, nullptr);
    sprite->setState(Scale9Sprite::State::GRAY);
    EXPECT_EQ(sprite->getState(), Scale9Sprite::State::GRAY);
    EXPECT_EQ(sprite->getSprite()->getGLProgramState(), gray);
    for (Sprite* piece : sprite->getPieces()) {
        EXPECT_EQ(piece->getGLProgramState(), gray);
    }
    // A value outside the enum is ignored, so the state and the programs stay as they were.
    sprite->setState(static_cast<Scale9Sprite::State>(7));
    EXPECT_EQ(sprite->getState(), Scale9Sprite::State::GRAY) << "not a state: nothing changes";
    sprite->setState(Scale9Sprite::State::NORMAL);
    EXPECT_EQ(sprite->getSprite()->getGLProgramState(), plain);
    for (Sprite* piece : sprite->getPieces()) {
        EXPECT_EQ(piece->getGLProgramState(), plain);
    }
}

TEST_F(MirelScale9SpriteTest, ColourAndOpacityReachThePiecesTruncated) {
    Scale9Sprite* sprite = over(90, 60);
    // Both cascades have to be on for the child to follow the sprite's displayed opacity and
    // colour.
    sprite->setCascadeOpacityEnabled(true);
    sprite->setCascadeColorEnabled(true);
    Node* child = Node::create();
    sprite->addChild(child);
    sprite->setOpacity(101);
    sprite->updateDisplayedOpacity(128);
    EXPECT_EQ(sprite->getDisplayedOpacity(), 50);  // 101 * 128 / 255 = 50.7
    for (Sprite* piece : sprite->getPieces()) {
        EXPECT_EQ(piece->getDisplayedOpacity(), 50);
    }
    EXPECT_EQ(sprite->getSprite()->getDisplayedOpacity(), 50);
    EXPECT_EQ(child->getDisplayedOpacity(), 50);
    sprite->setColor(Color3B(200, 100, 255));
    sprite->updateDisplayedColor(Color3B(128, 255, 3));
    // Each channel is own * parent / 255 with the fraction dropped: 200 * 128 / 255 = 100.4 gives
    // 100, 100 * 255 / 255 stays 100, and 255 * 3 / 255 is 3.
    EXPECT_EQ(sprite->getDisplayedColor(), Color3B(100, 100, 3));
    EXPECT_EQ(sprite->getPiece(Scale9Sprite::TOP)->getDisplayedColor(), Color3B(100, 100, 3));

    sprite->disableCascadeOpacity();
    // Without the cascade the sprite shows its own opacity of 101 again, and the pieces go back to
    // fully opaque.
    EXPECT_EQ(sprite->getDisplayedOpacity(), 101);
    EXPECT_EQ(sprite->getPiece(Scale9Sprite::TOP)->getDisplayedOpacity(), 255);
    sprite->disableCascadeColor();
    EXPECT_EQ(sprite->getPiece(Scale9Sprite::TOP)->getDisplayedColor(), Color3B::WHITE);
    EXPECT_EQ(sprite->getSprite()->getDisplayedColor(), Color3B::WHITE);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);

    // A new cut keeps the colour the sprite had.
    sprite->setCapInsets(Rect(5, 5, 10, 10));
    // The new piece takes the sprite's own colour, not the (100, 100, 3) mixed with the parent's
    // earlier.
    EXPECT_EQ(sprite->getPiece(Scale9Sprite::CENTRE)->getDisplayedColor(), Color3B(200, 100, 255));
}

TEST_F(MirelScale9SpriteTest, CreatorsAndTheirFailures) {
    Texture2D* texture = scope.makeTexture(37, 64, 48);
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(4, 6, 30, 20));
    SpriteFrameCache::getInstance()->addSpriteFrame(frame, "frame.png");

    Scale9Sprite* byName = Scale9Sprite::createWithSpriteFrameName("frame.png", Rect(5, 5, 20, 10));
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->getSpriteRect(), Rect(4, 6, 30, 20));
    // Insets are relative to the frame, and texture rects to the texture. The corner starts at the
    // frame's origin (4, 6), and the opposite one at 4 + 5 + 20 = 29 and 6 + 5 + 10 = 21.
    EXPECT_EQ(byName->getPiece(Scale9Sprite::TOP_LEFT)->getTextureRect(), Rect(4, 6, 5, 5));
    EXPECT_EQ(byName->getPiece(Scale9Sprite::BOTTOM_RIGHT)->getTextureRect(), Rect(29, 21, 5, 5));

    Scale9Sprite* byFrame = Scale9Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(byFrame, nullptr);
    // Without insets the frame of 30 × 20 is cut into thirds, so the centre starts a third of the
    // way in, at 4 + 10 = 14 across.
    EXPECT_EQ(byFrame->getPiece(Scale9Sprite::CENTRE)->getTextureRect(), Rect(14, 6 + 20.0f / 3, 10, 20.0f / 3));

    {
        CapturedMirelLog log;
        EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("missing.png"), nullptr);
        EXPECT_TRUE(log.Contains("Could not allocate Scale9Sprite()"));
        // The log is cleared because the next check wants the line absent: a missing name is
        // reported by the form without insets and not by the one with them.
        log.Clear();
        EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("missing.png", Rect(1, 1, 1, 1)), nullptr);
        EXPECT_FALSE(log.Contains("Could not allocate Scale9Sprite()"));
    }
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Scale9Sprite::create("no-such-picture.png"), nullptr);
    // No file sets nothing and succeeds.
    Scale9Sprite* empty = Scale9Sprite::create("");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getSprite(), nullptr);
    EXPECT_TRUE(empty->getPieces().empty());
    // A sprite without a frame takes nothing.
    EXPECT_FALSE(empty->updateWithSprite(nullptr, Rect::ZERO, false, Rect::ZERO));
}

TEST_F(MirelScale9SpriteTest, ResizableCopiesTakeTheImageWithNewInsets) {
    Texture2D* texture = scope.makeTexture(37, 64, 64);
    // A trimmed frame: 40 × 30 pixels in the texture stand for an image of 60 × 50, shifted by the
    // offset. The insets below are given in the 60 × 50 image.
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(10, 8, 40, 30), false, Vec2(3, -2), Size(60, 50));
    Scale9Sprite* first = Scale9Sprite::createWithSpriteFrame(frame, Rect(15, 12, 30, 26));
    ASSERT_NE(first, nullptr);
    // Copied by value, to compare with after the second sprite has been made.
    const Rect firstCentre = first->getPiece(Scale9Sprite::CENTRE)->getTextureRect();
    Scale9Sprite* second = first->resizableSpriteWithCapInsets(Rect(20, 20, 20, 10));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getCapInsets(), Rect(20, 20, 20, 10));
    EXPECT_EQ(second->getOriginalSize(), Size(60, 50));
    EXPECT_EQ(second->getSpriteRect(), first->getSpriteRect());
    EXPECT_EQ(second->getPiece(Scale9Sprite::CENTRE)->getTexture(), texture);
    EXPECT_NE(second->getPiece(Scale9Sprite::CENTRE)->getTextureRect(), firstCentre);
    EXPECT_EQ(first->getCapInsets(), Rect(15, 12, 30, 26));
    // The copy is cut on its own; the sprite it came from keeps its insets and pieces.
    EXPECT_EQ(first->getPiece(Scale9Sprite::CENTRE)->getTextureRect(), firstCentre);
}

// Packs every image into one frame of a page and counts the uses.
class PageFrames : public MergedSpriteFrameMgr {
public:
    explicit PageFrames(Texture2D* page) : page(page) {}
    SpriteFrame* addSpriteFrame(const std::string& fullPath) override {
        if (fullPath.empty()) {
            return nullptr;
        }
        ++uses[fullPath];
        ++served;
        // The x of the rect is the number of the request, so a test can tell from the rect which
        // request a sprite got its frame from: (1, 2) for the first, (2, 2) for the second.
        return SpriteFrame::createWithTexture(page, Rect(static_cast<float>(served), 2, 30, 21));
    }
    void releaseSpriteFrame(const std::string& fullPath) override { --uses[fullPath]; }
    void updateTextures() override {}
    // The counts are cleared before the event goes out. Sprites ask for their frames again while
    // it is dispatched, and clearing afterwards would wipe out those new uses.
    void reset() override {
        uses.clear();
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kResetEvent);
    }

    Texture2D* page;
    int served = 0;
    std::map<std::string, int> uses;
};

TEST_F(MirelScale9SpriteTest, MergedFramesRebuildOncePerResetKeepingTheShownRect) {
    // The atlas is asked by full path, so the file must exist; its bytes are not read.
    const ScratchFolder folder("nine-slice");
    const std::filesystem::path button = folder.Path() / "button.png";
    // The temporary stream is closed at the end of this statement, so the file is there before the
    // sprite looks for it.
    std::ofstream(button) << "packed";
    Texture2D* page = scope.makeTexture(37, 128, 128);
    PageFrames merged(page);
    // The manager is a local object, and the shared instance only points to it, so it has to be
    // taken out again before this test returns.
    MergedSpriteFrameMgr::setInstance(&merged);
    MergedSpriteFrameMgr::setEnabled(true);
    Node* scene = Node::create();
    Director::getInstance()->setRunningScene(scene);
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    {
        Scale9Sprite* sprite = Scale9Sprite::create(button.string());
        ASSERT_NE(sprite, nullptr);
        scene->addChild(sprite);
        // The scene is entered by hand with the sprite already in it, so the sprite is running
        // when the resets come.
        scene->onEnter();
        const std::string path = sprite->getMergedFramePath();
        EXPECT_NE(path, "");
        EXPECT_EQ(merged.uses[path], 1);
        EXPECT_EQ(sprite->getSpriteRect(), Rect(1, 2, 30, 21));
        sprite->setContentSize(Size(100, 50));

        merged.reset();
        EXPECT_EQ(merged.served, 2) << "one rebuild per event";
        // The reset emptied the counts, so 1 means that the sprite asked again exactly once.
        EXPECT_EQ(merged.uses[path], 1);
        EXPECT_EQ(sprite->getMergedFramePath(), path);
        EXPECT_EQ(sprite->getSpriteRect(), Rect(2, 2, 30, 21));
        EXPECT_EQ(sprite->getSprite()->getTextureRect(), Rect(1, 2, 30, 21)) << "the old rectangle stays shown";
        EXPECT_EQ(sprite->getContentSize(), Size(100, 50));
        // A second reset serves just one more frame, so the first rebuild did not leave the sprite
        // listening twice.
        merged.reset();
        EXPECT_EQ(merged.served, 3);

        // Another image gives the packed use back.
        sprite->setSpriteFrame(SpriteFrame::createWithTexture(page, Rect(0, 0, 9, 9)));
        // The use is given back when the image is replaced, without waiting for the sprite to be
        // destroyed.
        EXPECT_EQ(merged.uses[path], 0);
        EXPECT_EQ(sprite->getMergedFramePath(), "");
        // With insets the image comes through a plain sprite (which the atlas serves too) and
        // the nine-slice sprite records no packed path of its own.
        Scale9Sprite* inset = Scale9Sprite::create(Rect(1, 1, 20, 10), button.string());
        ASSERT_NE(inset, nullptr);
        EXPECT_EQ(inset->getMergedFramePath(), "");
        EXPECT_EQ(inset->getCapInsets(), Rect(1, 1, 20, 10));
        scene->onExit();
        scene->removeAllChildren();
    }
    Director::getInstance()->setRunningScene(nullptr);
    // Clears the pool while the manager is still installed, so that what is destroyed here can
    // still give its packed frames back to it.
    PoolManager::getInstance()->getCurrentPool()->clear();
    MergedSpriteFrameMgr::setEnabled(false);
    MergedSpriteFrameMgr::setInstance(nullptr);
}

TEST_F(MirelScale9SpriteTest, EnterAndExitReachThePieces) {
    Scale9Sprite* sprite = over(90, 60);
    // The pieces are not children, so the node's own walk over its children does not reach them;
    // the sprite has to pass enter and exit on itself.
    sprite->onEnter();
    for (Sprite* piece : sprite->getPieces()) {
        EXPECT_TRUE(piece->isRunning());
    }
    sprite->onExit();
    for (Sprite* piece : sprite->getPieces()) {
        EXPECT_FALSE(piece->isRunning());
    }
    // Counts the list by its capacity, not by the pieces in it, and counts the pointers without
    // the sprites they point to.
    EXPECT_EQ(sprite->GetMemSize(), sizeof(Scale9Sprite) + sprite->getPieces().capacity() * sizeof(Sprite*) +
                                        sprite->getMergedFramePath().capacity());
    sprite->unloadSprite();
    EXPECT_EQ(sprite->getSprite(), nullptr);
    EXPECT_TRUE(sprite->getPieces().empty());
    // Unloading also switches slicing off, beside dropping the image and its pieces.
    EXPECT_FALSE(sprite->isScale9Enabled());
}

}  // namespace
}  // namespace mirel2d::ui
