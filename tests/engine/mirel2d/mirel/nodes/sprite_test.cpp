/*
 * Checks the quads, colours, blending and render commands of sprites, and how sprites follow
 * images packed into a shared page. Most tests make a sprite on the fixture's texture and read its
 * quad straight away, since setters for flips, colour and opacity update it without a draw.
 * Drawing tests pass a recording renderer to draw, then call render and look at the commands that
 * arrived. The content scale, the caches and the merged frame manager are shared by the whole
 * process, so the fixtures put them back after each test.
 */
#include "engine/mirel2d/mirel/nodes/sprite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/renderer/merged_sprite_frame_mgr.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/quad_command.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "engine/mirel2d/mirel/renderer/triangles_command.h"
#include "tests/engine/mirel2d/mirel/nodes/sprite_fixtures.h"
#include "tests/support/mirel_recording/drawing_scope.h"
#include "tests/support/mirel_recording/recording_hal.h"
#include "tests/support/mirel_recording/recording_renderer.h"

namespace mirel2d {
namespace {

using zubo::testing::DrawingScope;
using zubo::testing::RecordingHalTexture;
using zubo::testing::RecordingRenderer;

// One row of the table included below, which needs this type declared first. The rectangle, offset
// and untrimmed size are in pixels and the positions in points. A change in the order of the
// fields breaks the rows of the table.
struct SpriteQuadCase {
    float scale;
    float rect[4];
    bool rotated;
    float offset[2];
    float untrimmed[2];
    bool flipX;
    bool flipY;
    // Four x, y pairs in the order top left, bottom left, top right, bottom right. The texture
    // coordinates below use the same order, and so do Positions and Coords.
    float positions[8];
    float coords[8];
};
#include "sprite_quad_expectations.inc"

using spritetest::kSheets;
using spritetest::SetContentScale;

// Flattens the corners in the order of the expected arrays. The z value is left out, as the table
// has none.
std::vector<float> Positions(const V3F_C4B_T2F_Quad& quad) {
    return {quad.tl.vertices.x, quad.tl.vertices.y, quad.bl.vertices.x, quad.bl.vertices.y,
            quad.tr.vertices.x, quad.tr.vertices.y, quad.br.vertices.x, quad.br.vertices.y};
}

std::vector<float> Coords(const V3F_C4B_T2F_Quad& quad) {
    return {quad.tl.texCoords.u, quad.tl.texCoords.v, quad.bl.texCoords.u, quad.bl.texCoords.v,
            quad.tr.texCoords.u, quad.tr.texCoords.v, quad.br.texCoords.u, quad.br.texCoords.v};
}

class MirelSpriteTest : public ::testing::Test {
protected:
    void TearDown() override { spritetest::ForgetSpriteState(); }

    DrawingScope scope;
    // Declared after the scope that makes it, because members are initialised in order of
    // declaration.
    Texture2D* texture = scope.makeTexture(37, 64, 32);
};

// Positions and texture coordinates of rectangles, turned and trimmed frames and flips against
// numpy, at content scale 1 and 2.
TEST_F(MirelSpriteTest, QuadsOfFramesMatchNumpy) {
    for (const SpriteQuadCase& c : kSpriteQuadCases) {
        SCOPED_TRACE(testing::Message() << "rect " << c.rect[0] << "," << c.rect[1] << " rotated " << c.rotated
                                        << " flips " << c.flipX << c.flipY << " scale " << c.scale);
        // The scale comes before the frame and the sprite, which turn pixels into points with it.
        SetContentScale(c.scale);
        SpriteFrame* frame =
            SpriteFrame::createWithTexture(texture, Rect(c.rect[0], c.rect[1], c.rect[2], c.rect[3]), c.rotated,
                                           Vec2(c.offset[0], c.offset[1]), Size(c.untrimmed[0], c.untrimmed[1]));
        Sprite* sprite = Sprite::createWithSpriteFrame(frame);
        ASSERT_NE(sprite, nullptr);
        // Each flip updates the quad at once, so the quad can be read below without drawing.
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        const std::vector<float> positions = Positions(sprite->getQuad());
        const std::vector<float> coords = Coords(sprite->getQuad());
        for (int i = 0; i < 8; ++i) {
            EXPECT_FLOAT_EQ(positions[i], c.positions[i]) << "position " << i;
            EXPECT_FLOAT_EQ(coords[i], c.coords[i]) << "coordinate " << i;
        }
        // The content size is the untrimmed size in points, not the size of the rectangle: 24
        // untrimmed pixels at scale 2 make 12 points.
        EXPECT_TRUE(sprite->getContentSize().equals(Size(c.untrimmed[0] / c.scale, c.untrimmed[1] / c.scale)));
        EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    }
}

TEST_F(MirelSpriteTest, FlippingTwiceRestoresTheQuadExactly) {
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(10, 2, 12, 20), true, Vec2(1, 2), Size(16, 24));
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    // A copy by value, since getQuad refers to the sprite's own quad and would change along with
    // the flips.
    const V3F_C4B_T2F_Quad before = sprite->getQuad();
    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    // Shows that the flips did change the quad. Without this the last check would also pass for
    // flips that do nothing.
    EXPECT_NE(std::memcmp(&before, &sprite->getQuad(), sizeof(before)), 0);
    sprite->setFlippedX(false);
    sprite->setFlippedY(false);
    // Compares bytes, not rounded values, so flipping back may leave no rounding error behind.
    EXPECT_EQ(std::memcmp(&before, &sprite->getQuad(), sizeof(before)), 0);
}

TEST_F(MirelSpriteTest, ClonesShowTheSameFrame) {
    // A 16 x 12 rectangle inside an untrimmed 24 x 20, off centre and then flipped, so a clone
    // that loses the trim, the offset or the flip shows a different quad.
    Sprite* model = Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(texture, Rect(8, 4, 16, 12), false, Vec2(2, -3), Size(24, 20)));
    model->setFlippedX(true);
    model->setPosition(30, 40);
    model->setBlendFunc(BlendFunc::ADDITIVE);
    auto* copy = static_cast<Sprite*>(model->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTexture(), texture);
    EXPECT_TRUE(copy->getTextureRect().equals(model->getTextureRect()));
    EXPECT_TRUE(copy->getContentSize().equals(Size(24, 20)));
    EXPECT_TRUE(copy->isFlippedX());
    EXPECT_EQ(copy->getPosition(), Vec2(30, 40));
    EXPECT_EQ(copy->getBlendFunc(), BlendFunc::ADDITIVE);
    // Equal bytes cover positions, texture coordinates and colours in one check, including the
    // offset, which has no check of its own here.
    EXPECT_EQ(std::memcmp(&copy->getQuad(), &model->getQuad(), sizeof(V3F_C4B_T2F_Quad)), 0);
}

TEST_F(MirelSpriteTest, ColoursArePremultipliedByOpacity) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    // A texture switches premultiplication off; the node switches it on again.
    EXPECT_FALSE(sprite->isOpacityModifyRGB());
    sprite->setOpacityModifyRGB(true);
    sprite->setColor(Color3B(255, 128, 0));
    sprite->setOpacity(128);
    // Each channel is scaled by 128/255: 255 gives 128, and 128 gives 64.25, cut to 64. The alpha
    // itself stays 128.
    EXPECT_EQ(sprite->getQuad().tl.colors, Color4B(128, 64, 0, 128));
    EXPECT_EQ(sprite->getQuad().br.colors, Color4B(128, 64, 0, 128));
    // The colours are worked out again from the colour as set, so switching off brings 255 and 128
    // back whole.
    sprite->setOpacityModifyRGB(false);
    EXPECT_EQ(sprite->getQuad().bl.colors, Color4B(255, 128, 0, 128));
}

// Without a texture the sprite shows a 2x2 white texture the cache keeps.
TEST_F(MirelSpriteTest, WithoutATextureTheWhiteTextureShows) {
    Sprite* sprite = Sprite::create();
    ASSERT_NE(sprite, nullptr);
    Texture2D* white = sprite->getTexture();
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(Director::getInstance()->getTextureCache()->getTextureForKey("/cc_2x2_white_image"), white);
    EXPECT_EQ(white->getPixelsWide(), 2);
    // Two by two pixels of four bytes each are 16 bytes, all 255. The cast holds because the
    // texture was made by the recording backend.
    EXPECT_EQ(static_cast<RecordingHalTexture*>(white->getHalTexture().get())->pixels, std::vector<uint8_t>(16, 255));
    EXPECT_EQ(Sprite::create()->getTexture(), white);
    // The white texture does not give the sprite a size: its rectangle stays empty until one is
    // set.
    EXPECT_TRUE(sprite->getTextureRect().equals(Rect::ZERO));
    EXPECT_EQ(sprite->getDescription(), "<Sprite | Tag = -1, TextureID = hidden>");
    // A null frame or a missing file yields null instead of a sprite on the white texture, so
    // callers must check the result.
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
}

TEST_F(MirelSpriteTest, DrawQueuesOneQuadCommandWhenVisible) {
    RecordingRenderer renderer;
    renderer.attachView();
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 8, 8));
    sprite->draw(&renderer, Mat4::IDENTITY, kFlagsTransformDirty);
    renderer.render();
    ASSERT_EQ(renderer.drawn.size(), 1u);
    const auto* command = static_cast<const QuadCommand*>(renderer.drawn[0]);
    EXPECT_EQ(command->getType(), RenderCommand::Type::QUAD_COMMAND);
    // Compares addresses: the command points at the sprite's own quad and holds no copy, so the
    // sprite must still exist when render runs.
    EXPECT_EQ(command->getQuads(), &sprite->getQuad());
    EXPECT_EQ(command->getQuadCount(), 1u);
    EXPECT_EQ(command->getTexture(0), texture);
    // The picture carries no premultiplied alpha and neither do the colours.
    EXPECT_EQ(command->getBlendType(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);

    // Starts the second half with an empty queue and an empty record, so that anything drawn from
    // here on is a failure.
    renderer.clean();
    renderer.drawn.clear();
    renderer.visible = false;
    sprite->draw(&renderer, Mat4::IDENTITY, kFlagsTransformDirty);
    // The last visibility answer holds until the transform changes.
    renderer.visible = true;
    // Without the transform flag the earlier answer, not visible, still stands, so nothing is
    // queued although the renderer would now say yes.
    sprite->draw(&renderer, Mat4::IDENTITY, 0);
    auto* bare = new Texture2D();
    bare->initWithDummyData(4, 4);
    sprite->setTexture(bare);
    // The flag makes the sprite ask again and it is visible this time, but its texture has dummy
    // data only, so still nothing is queued.
    sprite->draw(&renderer, Mat4::IDENTITY, kFlagsTransformDirty);
    renderer.render();
    EXPECT_TRUE(renderer.drawn.empty());
    bare->release();
}

// Premultiplied blending is swapped for straight alpha only where neither the texels nor the vertex
// colours are premultiplied; any other blend function draws as set.
TEST_F(MirelSpriteTest, TheDrawnBlendIsStraightOnlyWhereNothingIsPremultiplied) {
    struct Case {
        BlendFunc set;
        bool premultipliedTexels;
        bool opacityModifiesColour;
        BlendFunc drawn;
    };
    // The first row is the one swap. The second and third each make one of the two inputs
    // premultiplied, which is enough to keep the function as set, and the last two start from
    // other functions.
    const Case cases[] = {
        {BlendFunc::ALPHA_PREMULTIPLIED, false, false, BlendFunc::ALPHA_NON_PREMULTIPLIED},
        {BlendFunc::ALPHA_PREMULTIPLIED, true, false, BlendFunc::ALPHA_PREMULTIPLIED},
        {BlendFunc::ALPHA_PREMULTIPLIED, false, true, BlendFunc::ALPHA_PREMULTIPLIED},
        {BlendFunc::ADDITIVE, false, false, BlendFunc::ADDITIVE},
        {BlendFunc::DISABLE, false, false, BlendFunc::DISABLE},
    };
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 8, 8));
    for (const Case& c : cases) {
        // One sprite serves all the cases, so the three inputs are set afresh each time. The drawn
        // function follows the texture's flag as it is now, not as it was when the sprite was
        // made.
        texture->setHasPremultipliedAlpha(c.premultipliedTexels);
        sprite->setBlendFunc(c.set);
        sprite->setOpacityModifyRGB(c.opacityModifiesColour);
        EXPECT_EQ(sprite->drawnBlendFunc(), c.drawn)
            << c.set.src << " " << c.set.dst << " " << c.premultipliedTexels << " " << c.opacityModifiesColour;
        // The swap applies to drawing alone: the getter still returns what the caller set.
        EXPECT_EQ(sprite->getBlendFunc(), c.set);
    }
    texture->setHasPremultipliedAlpha(false);
}

// A translucent sprite's vertex colours carry its opacity when opacity modifies them, and for
// premultiplied texels under premultiplied blending, whose whole colour would otherwise be added over
// what lies below; the flag and the blend function stay as set.
TEST_F(MirelSpriteTest, PremultipliedTexelsTakeTheOpacityInTheirColour) {
    struct Case {
        bool premultipliedTexels;
        BlendFunc set;
        bool opacityModifiesColour;
        uint8_t red;
    };
    // The sprite is white, so red is 255 when whole and 255 * 128 / 255 = 128 when it carries the
    // opacity. In the fourth row the blend function already multiplies by the source alpha, so
    // scaling the colour as well would apply the opacity twice.
    const Case cases[] = {
        {false, BlendFunc::ALPHA_PREMULTIPLIED, false, 255},
        {true, BlendFunc::ALPHA_PREMULTIPLIED, false, 128},
        {false, BlendFunc::ALPHA_PREMULTIPLIED, true, 128},
        {true, BlendFunc::ALPHA_NON_PREMULTIPLIED, false, 255},
        {true, BlendFunc::ADDITIVE, false, 255},
    };
    for (const Case& c : cases) {
        texture->setHasPremultipliedAlpha(c.premultipliedTexels);
        Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 8, 8));
        sprite->setOpacity(128);
        sprite->setBlendFunc(c.set);
        // Comes after the texture is given, because taking a texture switches this flag off.
        sprite->setOpacityModifyRGB(c.opacityModifiesColour);
        EXPECT_EQ(sprite->getQuad().tl.colors.r, c.red)
            << c.premultipliedTexels << " " << c.set.src << " " << c.opacityModifiesColour;
        EXPECT_EQ(sprite->getQuad().br.colors.a, 128);
        EXPECT_EQ(sprite->getBlendFunc(), c.set);
        EXPECT_EQ(sprite->isOpacityModifyRGB(), c.opacityModifiesColour);
    }
    // A sprite given a premultiplied texture later takes the rule from it.
    texture->setHasPremultipliedAlpha(false);
    Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 8, 8));
    sprite->setOpacity(64);
    EXPECT_EQ(sprite->getQuad().tl.colors.r, 255);
    Texture2D* premultiplied = scope.makeTexture(38, 8, 8);
    premultiplied->setHasPremultipliedAlpha(true);
    // No colour or opacity is set after this, so the change of red from 255 to 64 shows that
    // setTexture works the vertex colours out again.
    sprite->setTexture(premultiplied);
    EXPECT_EQ(sprite->getQuad().tl.colors.r, 64);
}

TEST_F(MirelSpriteTest, MeshFramesDrawTriangles) {
    FileUtils::getInstance()->addSearchPath(kSheets);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("format3.plist");
    Sprite* sprite = Sprite::createWithSpriteFrameName("mesh.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPolygonMesh().getVertCount(), 3);
    sprite->setOpacity(100);
    // The mesh has vertices of its own, so the opacity must reach them as well as the quad.
    EXPECT_EQ(sprite->getPolygonMesh().getTriangles().verts[2].colors.a, 100);
    RecordingRenderer renderer;
    renderer.attachView();
    sprite->draw(&renderer, Mat4::IDENTITY, kFlagsTransformDirty);
    renderer.render();
    ASSERT_EQ(renderer.drawn.size(), 1u);
    // With a mesh the sprite queues triangles in place of the quad, again as a single command.
    EXPECT_EQ(renderer.drawn[0]->getType(), RenderCommand::Type::TRIANGLES_COMMAND);
    EXPECT_EQ(sprite->GetMemSize(), sizeof(Sprite) + sprite->getPolygonMesh().filename.capacity() + 3 * 24 + 3 * 2 +
                                        sprite->getMergedFileName().capacity());
    // A frame without a mesh draws a quad again.
    sprite->setSpriteFrame("flat.png");
    EXPECT_EQ(sprite->getPolygonMesh().getVertCount(), 0);
    // A null frame is ignored: the rectangle of flat.png stays.
    sprite->setSpriteFrame(nullptr);
    EXPECT_TRUE(sprite->getTextureRect().equals(Rect(40, 40, 8, 8)));
}

// Packs named images into frames of one page texture and counts their uses.
class CountingMergedFrames : public MergedSpriteFrameMgr {
public:
    explicit CountingMergedFrames(Texture2D* page) : page(page) {}
    SpriteFrame* addSpriteFrame(const std::string& fullPath) override {
        // Null means the image is not packed, and the sprite then loads the file as a texture of
        // its own.
        if (!serving) {
            return nullptr;
        }
        // Uses are counted by full path. The frame returned is the same 8 x 8 piece of the page
        // whatever the path.
        ++uses[fullPath];
        return SpriteFrame::createWithTexture(page, Rect(4, 4, 8, 8));
    }
    // A release without a matching use would leave the count below zero, where a test can see it.
    void releaseSpriteFrame(const std::string& fullPath) override { --uses[fullPath]; }
    void updateTextures() override {}
    // Tells the listeners but leaves the counts alone, so uses taken before a reset stay counted.
    void reset() override { Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kResetEvent); }

    Texture2D* page;
    // Turned off by a test to make the next request fail, as if the image were no longer packed.
    bool serving = true;
    std::map<std::string, int> uses;
};

// Puts the counting manager in place around each test. The manager is a member of the fixture, so
// the shared pointer to it must be cleared before the fixture goes.
class MirelMergedSpriteTest : public MirelSpriteTest {
protected:
    void SetUp() override {
        FileUtils::getInstance()->addSearchPath(kSheets);
        MergedSpriteFrameMgr::setInstance(&merged);
        MergedSpriteFrameMgr::setEnabled(true);
    }
    void TearDown() override {
        MergedSpriteFrameMgr::setEnabled(false);
        MergedSpriteFrameMgr::setInstance(nullptr);
        MirelSpriteTest::TearDown();
    }
    // Built after the base class, whose texture it takes as its page.
    CountingMergedFrames merged{texture};
};

// A sprite made from a packed image shows its frame; after the reset event it resolves the same
// path again, here as a plain texture.
TEST_F(MirelMergedSpriteTest, PackedImagesFollowTheResetEvent) {
    // The manager is asked with the resolved path, not the short name, so the counts are looked up
    // under this key.
    const std::string path = kSheets + "sheet.png";
    Sprite* sprite = Sprite::create("sheet.png");
    ASSERT_NE(sprite, nullptr);
    sprite->retain();
    // The reset reaches listeners of nodes in the running scene.
    Node* scene = Node::create();
    Director::getInstance()->setRunningScene(scene);
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    scene->addChild(sprite);
    // Entering comes before the reset, since until then the sprite's listener would not be
    // reached.
    scene->onEnter();
    EXPECT_EQ(sprite->getTexture(), texture);
    EXPECT_TRUE(sprite->getTextureRect().equals(Rect(4, 4, 8, 8)));
    EXPECT_EQ(sprite->getMergedFileName(), path);
    EXPECT_EQ(merged.uses[path], 1);

    // With the manager refusing, the sprite that listens to the reset has to fall back to the
    // file, whose full width is 64 in place of the packed 8.
    merged.serving = false;
    merged.reset();
    EXPECT_EQ(sprite->getMergedFileName(), "");
    EXPECT_EQ(sprite->getTexture(), Director::getInstance()->getTextureCache()->getTextureForKey(path));
    EXPECT_EQ(sprite->getTextureRect().size.width, 64.0f);

    merged.serving = true;
    sprite->setTexture("sheet.png");
    EXPECT_EQ(sprite->getTexture(), texture);
    // The reset dropped the sprite's packed name without giving its use back, so this is the
    // earlier 1 plus the new one.
    EXPECT_EQ(merged.uses[path], 2);
    // Another frame gives the packed use back.
    sprite->setSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 2, 2)));
    // The new frame lies on the same page texture, yet it did not come from the manager, so the
    // use goes back, 2 to 1.
    EXPECT_EQ(merged.uses[path], 1);
    EXPECT_EQ(sprite->getMergedFileName(), "");

    sprite->setTexture("sheet.png");
    EXPECT_EQ(merged.uses[path], 2);
    scene->onExit();
    scene->removeAllChildren();
    Director::getInstance()->setRunningScene(nullptr);
    sprite->release();
    // The pool holds the sprite's last reference, after the scene and the test gave theirs up. Its
    // destruction gives the packed use back, 2 to 1, and must happen here while the manager is
    // still set. The 1 that remains is the use from before the reset.
    PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(merged.uses[path], 1);
}

}  // namespace
}  // namespace mirel2d
