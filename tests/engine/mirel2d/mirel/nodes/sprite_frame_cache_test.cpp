/*
 * Loads small property-list sheets into the shared sprite frame cache and checks the frames,
 * meshes, aliases and log messages that come of them. Sheets are found by short names through a
 * search path the fixture adds, and their pictures through the director's texture cache. The frame
 * cache, the director with its content scale and the file utilities are shared by the whole
 * process, so a test loads its own sheets and the teardown drops them again. Where a message
 * matters, the log capture is opened before the call that should write it.
 */
#include "engine/mirel2d/mirel/nodes/sprite_frame_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/engine/mirel2d/mirel/nodes/sprite_fixtures.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace mirel2d {
namespace {

using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;

using spritetest::kSheets;
using spritetest::SetContentScale;

class MirelSpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::getInstance()->addSearchPath(kSheets); }
    void TearDown() override { spritetest::ForgetSpriteState(); }
    Texture2D* SheetTexture() { return Director::getInstance()->getTextureCache()->getTextureForKey("sheet.png"); }

    DrawingScope scope;
    // Fetched anew for each test, as gtest builds a new fixture object per test and the teardown
    // destroys the instance this refers to. It must not be used after that.
    SpriteFrameCache& cache = *SpriteFrameCache::getInstance();
};

// One frame as its sheet should yield it. The sizes and offsets are in pixels, so the values in
// points are these divided by the content scale.
struct FrameCase {
    const char* sheet;
    const char* name;
    Rect rectInPixels;
    bool rotated;
    Vec2 offsetInPixels;
    Size originalSizeInPixels;
};

// Each metadata format builds its frames from its own keys, all in pixels, on the sheet's texture.
TEST_F(MirelSpriteFrameCacheTest, FramesOfEveryFormat) {
    // The frame zero.png expects an original size of 0 x 4 beside a rectangle of 3 x 4: a width of
    // 0 stays 0 and is not filled in from the rectangle.
    const FrameCase cases[] = {
        {"format0.plist", "zero.png", Rect(1, 2, 3, 4), false, Vec2(0.5f, -0.5f), Size(0, 4)},
        {"format0.plist", "plain.png", Rect(10, 20, 30, 40), false, Vec2(1, 2), Size(32, 44)},
        {"format1.plist", "one.png", Rect(2, 4, 6, 8), false, Vec2(1, -1), Size(8, 10)},
        {"format2.plist", "turned.png", Rect(12, 14, 16, 18), true, Vec2(0, 3), Size(20, 22)},
        {"format2.plist", "straight.png", Rect(0, 0, 5, 5), false, Vec2(0, 0), Size(5, 5)},
        {"format3.plist", "mesh.png", Rect(4, 6, 30, 60), true, Vec2(2, -3), Size(40, 100)},
        {"format3.plist", "flat.png", Rect(40, 40, 8, 8), false, Vec2(0, 0), Size(8, 8)},
    };
    for (float scale : {1.0f, 2.0f}) {
        // The scale is in place before the sheets load, so the values in points below belong to
        // it: turned.png, 16 pixels wide, is 8 points wide at scale 2.
        SetContentScale(scale);
        for (const FrameCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at scale " << scale);
            // Cases that share a sheet load it more than once. The count of 1 checked below shows
            // that a repeated load adds no further use.
            cache.addSpriteFramesWithFile(c.sheet);
            SpriteFrame* frame = cache.getSpriteFrameByName(c.name);
            ASSERT_NE(frame, nullptr);
            EXPECT_TRUE(frame->getRectInPixels().equals(c.rectInPixels));
            EXPECT_EQ(frame->getRect().size.width, c.rectInPixels.size.width / scale);
            EXPECT_EQ(frame->isRotated(), c.rotated);
            EXPECT_EQ(frame->getOffsetInPixels(), c.offsetInPixels);
            EXPECT_EQ(frame->getOffset(), c.offsetInPixels / scale);
            EXPECT_TRUE(frame->getOriginalSizeInPixels().equals(c.originalSizeInPixels));
            EXPECT_EQ(frame->getTexture(), SheetTexture());
            EXPECT_EQ(cache.getSpriteFrameCount(c.name), 1);
        }
        // Empties the cache so that the next scale reads the sheets again instead of finding them
        // loaded.
        cache.removeSpriteFrames();
    }
}

TEST_F(MirelSpriteFrameCacheTest, WarningsOfTheSheets) {
    CapturedMirelLog log;
    cache.addSpriteFramesWithFile("format0.plist");
    // The sheet yields at least the two frames tested above, yet the message is expected once, so
    // the format alone does not cause it.
    EXPECT_EQ(log.Count("mirel2d::SpriteFrameCache::addSpriteFramesWithDictionary : mirel2d: WARNING: "
                        "originalWidth/Height not found on the SpriteFrame. AnchorPoint won't work as expected. "
                        "Regenrate the .plist"),
              1u);
    cache.addSpriteFramesWithFile("format3.plist");
    EXPECT_TRUE(log.Contains("mirel2d: WARNING: an alias with name m2 already exists"));
    EXPECT_EQ(cache.getSpriteFrameByName("mesh_alias"), cache.getSpriteFrameByName("mesh.png"));
    // More than one frame claims the alias m2. The test accepts either frame, so callers can't
    // rely on which of them wins.
    SpriteFrame* shared = cache.getSpriteFrameByName("m2");
    EXPECT_TRUE(shared == cache.getSpriteFrameByName("mesh.png") || shared == cache.getSpriteFrameByName("flat.png"));
    // A sheet of a format the cache does not read adds no frame, and the load still returns
    // normally.
    cache.addSpriteFramesWithFile("format9.plist");
    EXPECT_EQ(cache.getSpriteFrameByName("odd.png"), nullptr);
    cache.addSpriteFramesWithFile("missing.plist");
    EXPECT_TRUE(log.Contains("mirel2d: SpriteFrameCache: can not find missing.plist"));
}

// A vertex (x, y) of a source 100 pixels high lies at (x, 100 - y) over the scale; texture
// coordinates divide by the sheet's size.
TEST_F(MirelSpriteFrameCacheTest, MeshesOfFormatThree) {
    for (float scale : {1.0f, 2.0f}) {
        SetContentScale(scale);
        cache.addSpriteFramesWithFile("format3.plist");
        SpriteFrame* frame = cache.getSpriteFrameByName("mesh.png");
        ASSERT_TRUE(frame->hasPolygonInfo());
        const PolygonInfo& mesh = frame->getPolygonInfo();
        EXPECT_EQ(mesh.filename, "mesh.png");
        // The mesh's rectangle is the frame's whole original size, 40 x 100, not the trimmed 30 x
        // 60 packed in the sheet.
        EXPECT_TRUE(mesh.rect.equals(Rect(0, 0, 40, 100)));
        ASSERT_EQ(mesh.getVertCount(), 3);
        ASSERT_EQ(mesh.getTrianglesCount(), 1);
        const V3F_C4B_T2F* vertices = mesh.getTriangles().verts;
        // The source y of 20 counts from the top and becomes 100 - 20 = 80 from the bottom. At
        // scale 2 the vertex lies at (5, 40).
        EXPECT_EQ(vertices[0].vertices, Vec3(10 / scale, 80 / scale, 0));
        EXPECT_EQ(vertices[2].vertices, Vec3(30 / scale, 20 / scale, 0));
        // Both numbers of the division are pixels of the sheet, so the coordinate is the same at
        // either scale.
        EXPECT_EQ(vertices[1].texCoords.u, 34.0f / 64.0f);
        EXPECT_EQ(vertices[1].texCoords.v, 26.0f / 128.0f);
        EXPECT_EQ(vertices[0].colors, Color4B::WHITE);
        EXPECT_EQ(std::vector<uint16_t>(mesh.getTriangles().indices, mesh.getTriangles().indices + 3),
                  (std::vector<uint16_t>{0, 1, 2}));
        EXPECT_FALSE(cache.getSpriteFrameByName("flat.png")->hasPolygonInfo());
        // The mesh adds three vertices of 24 bytes (three floats of position, four bytes of
        // colour, two floats of texture coordinate) and three indices of 2 bytes, 78 bytes in all.
        // The strings count by capacity, not by length.
        EXPECT_EQ(frame->GetMemSize(), sizeof(SpriteFrame) + frame->getTextureFileName().capacity() +
                                           mesh.filename.capacity() + 3 * 24 + 3 * 2);
        cache.removeSpriteFrames();
    }
}

// Meshes whose lists do not fit together are dropped; their frames stay.
TEST_F(MirelSpriteFrameCacheTest, MalformedMeshesAreDropped) {
    CapturedMirelLog log;
    cache.addSpriteFramesWithFile("bad_meshes.plist");
    for (const char* name : {"uv_count.png", "part_triangle.png", "past_end.png"}) {
        SCOPED_TRACE(name);
        SpriteFrame* frame = cache.getSpriteFrameByName(name);
        // A bad mesh must not cost the frame: it stays in the cache and can still be drawn as a
        // plain rectangle.
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->hasPolygonInfo());
        EXPECT_TRUE(log.Contains(std::string("mirel2d: SpriteFrameCache: the mesh of frame ") + name +
                                 " does not fit together, dropped"));
    }
}

// A frame two sheets define stays until both are removed; the first sheet's definition wins.
TEST_F(MirelSpriteFrameCacheTest, SharedFramesAreCountedAcrossSheets) {
    cache.addSpriteFramesWithFile("shared_a.plist");
    cache.addSpriteFramesWithFile("shared_b.plist");
    // Loading the same sheet again adds no use, so a.png counts 2, one for each sheet, and not 3.
    cache.addSpriteFramesWithFile("shared_b.plist");
    EXPECT_EQ(cache.getSpriteFrameCount("a.png"), 2);
    EXPECT_TRUE(cache.getSpriteFrameByName("a.png")->getRectInPixels().equals(Rect(0, 0, 4, 4)));
    // Loaded sheets are asked for by full path, while loading and removing them take the short
    // name.
    EXPECT_TRUE(cache.isSheetLoaded(kSheets + "shared_b.plist"));

    cache.removeSpriteFramesFromFile("shared_a.plist");
    EXPECT_NE(cache.getSpriteFrameByName("a.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("only_a.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameCount("a.png"), 1);
    {
        CapturedMirelLog log;
        // The sheet is no longer recorded as loaded, so removing it a second time ends in a
        // message. Taking its uses off twice would bring a.png from 1 to 0 while shared_b.plist
        // still defines it.
        cache.removeSpriteFramesFromFile("shared_a.plist");
        EXPECT_TRUE(
            log.Contains("mirel2d::SpriteFrameCache::removeSpriteFramesFromFile : "
                         "mirel2d:SpriteFrameCache:removeSpriteFramesFromFile: plist path shared_a.plist not "
                         "in loaded files"));
    }
    // The last sheet that defines a.png takes the count from 1 to 0, and the frame goes with it.
    cache.removeSpriteFramesFromFile("shared_b.plist");
    EXPECT_EQ(cache.getSpriteFrameByName("a.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameCount("a.png"), 0);
}

TEST_F(MirelSpriteFrameCacheTest, ASheetWithoutTextureNameUsesItsOwnName) {
    CapturedMirelLog log;
    // With no texture named in the sheet, its own path with the ending changed is tried:
    // ui/icons.plist gives ui/icons.png.
    cache.addSpriteFramesWithFile("ui/icons.plist");
    EXPECT_TRUE(log.Contains("mirel2d: SpriteFrameCache: Trying to use file ui/icons.png as texture"));
    SpriteFrame* icon = cache.getSpriteFrameByName("icon.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTexture()->getPixelsWide(), 4);
}

TEST_F(MirelSpriteFrameCacheTest, NodeRelativeNamesComeFirst) {
    cache.addSpriteFramesWithFile("panel/btn.plist");
    EXPECT_TRUE(cache.getSpriteFrameByName("btn.png")->getRectInPixels().equals(Rect(5, 5, 7, 7)));
    FileUtils::getInstance()->setNodeRelativePath("panel/");
    // The same name now finds another frame, (1, 1, 3, 3) in place of (5, 5, 7, 7), because the
    // node relative path is tried before the bare name.
    EXPECT_TRUE(cache.getSpriteFrameByName("btn.png")->getRectInPixels().equals(Rect(1, 1, 3, 3)));
    // The sheet names its texture relative to itself.
    EXPECT_EQ(cache.getSpriteFrameByName("btn.png")->getTexture()->getTextureFileName(),
              kSheets + "panel/../sheet.png");
}

TEST_F(MirelSpriteFrameCacheTest, RemovalsByNameTextureAndUse) {
    cache.addSpriteFramesWithFile("format3.plist");
    cache.addSpriteFramesWithFile("format1.plist");
    // The alias entry keyed by the frame's name is erased, not the alias itself.
    cache.removeSpriteFrameByName("mesh_alias");
    // Removal through an alias takes away the frame the alias stands for.
    EXPECT_EQ(cache.getSpriteFrameByName("mesh.png"), nullptr);
    {
        CapturedMirelLog log;
        // The alias still leads to the name mesh.png, but no frame is left there, so the lookup
        // logs and returns null.
        EXPECT_EQ(cache.getSpriteFrameByName("mesh_alias"), nullptr);
        EXPECT_TRUE(log.Contains("mirel2d: SpriteFrameCache: Frame 'mesh_alias' not found"));
    }
    // Removing one frame by name also forgets which sheets are loaded, even format1.plist, whose
    // frame one.png is still cached.
    EXPECT_FALSE(cache.isSheetLoaded(kSheets + "format1.plist"));

    SpriteFrame* kept = cache.getSpriteFrameByName("one.png");
    // This reference marks one.png as in use once the pool has dropped the creation references.
    // The frame flat.png is then held by the cache alone and counts as unused.
    kept->retain();
    // The frames' creation references leave with the frame's pool.
    PoolManager::getInstance()->getCurrentPool()->clear();
    {
        CapturedMirelLog log;
        cache.removeUnusedSpriteFrames();
        EXPECT_TRUE(log.Contains("mirel2d: SpriteFrameCache: removing unused frame: flat.png"));
    }
    EXPECT_EQ(cache.getSpriteFrameByName("flat.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("one.png"), kept);
    // Removal by texture does not ask whether a frame is in use: one.png leaves the cache although
    // the test still holds it.
    cache.removeSpriteFramesFromTexture(SheetTexture());
    EXPECT_EQ(cache.getSpriteFrameByName("one.png"), nullptr);
    kept->release();

    // Text that does not parse adds nothing and must not crash. Removing by the same text reports
    // that it gave no dictionary.
    cache.addSpriteFramesWithFileContent("not a property list", SheetTexture());
    CapturedMirelLog log;
    cache.removeSpriteFramesFromFileContent("not a property list");
    EXPECT_TRUE(log.Contains("mirel2d:SpriteFrameCache:removeSpriteFramesFromFileContent: create dict by fail."));
}

// A texture with an absolute path is not held: the frame loads it from the cache when asked.
TEST_F(MirelSpriteFrameCacheTest, FramesHoldingOnlyATextureName) {
    Texture2D* sheet = Director::getInstance()->getTextureCache()->addImage("sheet.png");
    SpriteFrame* frame = SpriteFrame::create("sheet.png", Rect(1, 2, 3, 4));
    // With no original size given, the frame takes the size of its rectangle, 3 x 4.
    EXPECT_TRUE(frame->getOriginalSizeInPixels().equals(Size(3, 4)));
    EXPECT_EQ(frame->getTexture(), sheet);
    // The one reference is the texture cache's own, so the frame took none even after getTexture
    // returned the texture.
    EXPECT_EQ(sheet->getReferenceCount(), 1u);

    auto* unnamed = new Texture2D();
    SpriteFrame* held = SpriteFrame::createWithTexture(unnamed, Rect(0, 0, 1, 1));
    // The sheet has an absolute path, so the frame records the path alone and leaves the texture
    // it already holds in place. That held texture is the one getTexture keeps returning, and the
    // clone below carries both parts.
    held->setTexture(sheet);
    EXPECT_EQ(held->getTexture(), unnamed);
    EXPECT_EQ(held->getTextureFileName(), kSheets + "sheet.png");
    SpriteFrame* copy = held->clone();
    EXPECT_EQ(copy->getTexture(), unnamed);
    EXPECT_EQ(copy->getTextureFileName(), held->getTextureFileName());
    EXPECT_TRUE(copy->getRect().equals(held->getRect()));
    unnamed->release();
}

}  // namespace
}  // namespace mirel2d
