/*
 * Drives the manager that packs pictures into shared page textures: a test registers groups by
 * path pattern, packing algorithm and page size, adds pictures by path, and checks the frames, use
 * counts, pages and log lines that result. The pictures are made once for the suite and removed
 * after it. Packing is a global switch, so the fixture turns it on before a test and afterwards
 * takes down the switch, the instance and the singletons in a fixed order. The manager also works
 * through the director, whose texture cache reports its pages and whose event dispatcher tells it
 * of a new renderer.
 */
#include "engine/mirel2d/mirel/merged_sprites/packing_sprite_frame_mgr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/autorelease_pool.h"
#include "engine/mirel2d/mirel/merged_sprites/packing_group.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_custom.h"
#include "engine/mirel2d/mirel/nodes/sprite_frame.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/renderer/configuration.h"
#include "engine/mirel2d/mirel/renderer/director_facts.h"
#include "engine/mirel2d/mirel/renderer/texture2d.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "tests/support/mirel_recording/captured_mirel_log.h"
#include "tests/support/mirel_recording/drawing_scope.h"

namespace mirel2d {
namespace {

using zubo::testing::CapturedMirelLog;
using zubo::testing::DrawingScope;

// Both the sink and the level must fit, so the same text written at another level does not count.
// The fragment may stand anywhere in the line, which lets a test leave out a prefix.
bool Logged40(const CapturedMirelLog& log, const std::string& fragment) {
    for (const CapturedMirelLog::Entry& entry : log.Entries()) {
        if (entry.sink == CapturedMirelLog::Sink::kLevelSink && entry.level == 40 &&
            entry.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class MirelMergedSpriteFrameMgrTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Creates the missing parents too, so the ui folder that big.png goes into exists as well.
        std::filesystem::create_directories(Pictures() + "ui/icon");
        // ImageMagick's opaque pictures of the sizes the cases need.
        for (const auto& [file, size] : std::vector<std::pair<std::string, std::string>>{
                 {"ui/icon/a.png", "30x20"}, {"ui/icon/b.png", "16x16"}, {"ui/big.png", "64x64"}}) {
            // The PNG32 prefix makes ImageMagick write 32-bit pixels with alpha even though the
            // colour is opaque, so the packed pictures share one pixel layout.
            const std::string command =
                std::string(ZUBO_CONVERT) + " -size " + size + " xc:'#4080c0' PNG32:" + Pictures() + file;
            // A failed assertion leaves the function at once, and the message holds the whole
            // command so that it can be run by hand.
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(Pictures()); }
    // A folder of the process's own: ctest runs the cases as processes at once, and one writing the
    // pictures while another reads them made the reader's image fail.
    static std::string Pictures() { return ::testing::TempDir() + "merged_sprites-" + std::to_string(getpid()) + "/"; }

    void SetUp() override { MergedSpriteFrameMgr::setEnabled(true); }
    void TearDown() override {
        MergedSpriteFrameMgr::setEnabled(false);
        // The global is cleared before the fixture gives up its own reference, so it no longer
        // names this manager when the manager goes.
        MergedSpriteFrameMgr::setInstance(nullptr);
        manager->release();
        // Autoreleased frames and textures go here, while the director and the other singletons
        // still exist.
        PoolManager::getInstance()->getCurrentPool()->clear();
        Configuration::destroyInstance();
        Director::destroyInstance();
        FileUtils::destroyInstance();
        setDirectorFactsSource(nullptr);
    }

    // Declared before the manager because members are built in this order: the drawing scope is in
    // place when the manager's constructor runs, and it ends only after TearDown has released the
    // manager.
    DrawingScope scope;
    // The fixture owns the reference that new gives, and TearDown releases it.
    PackingSpriteFrameMgr* manager = new PackingSpriteFrameMgr();
};

TEST_F(MirelMergedSpriteFrameMgrTest, PatternsMatchWholePathsOrSubstrings) {
    // Expectations of Python's re.fullmatch for the expressions and of `in` for the substrings.
    const struct {
        const char* pattern;
        const char* path;
        bool matches;
        // Whether the pattern is plain text with .* at an end and so is searched for inside the
        // path. "ui/.*" then matches "/x/ui/a.png" although the path does not begin with ui.
        // "ui/a" has no .*, stays an expression for the whole path and fails on the same file.
        bool substring;
    } cases[] = {
        {".*icon.*", "/x/ui/icon/a.png", true, true},
        {".*icon.*", "/x/ui/Icon/a.png", false, true},
        {"icon.*", "/x/ui/icon/a.png", true, true},
        {".*(icon|btn).*\\.png", "/x/ui/btn/a.png", true, false},
        {".*(icon|btn).*\\.png", "/x/ui/btn/a.png.bak", false, false},
        {"ui/.*", "/x/ui/a.png", true, true},
        {"ui/a", "/x/ui/a.png", false, false},
        {"/x/ui/a\\.png", "/x/ui/a.png", true, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        // Each case needs a name of its own, since a second group under a used name is refused.
        const std::string name = "group" + std::to_string(index++);
        manager->registerGroup(name, c.pattern, "MaxRects", 256);
        const MergedSpriteFrame_PackingGroup* group = manager->getGroups().back();
        // Groups are appended, so the last one should be the one just registered. Had the
        // registration been refused, back() would give the previous case's group, and the checks
        // below would judge the wrong pattern.
        ASSERT_EQ(group->getName(), name);
        EXPECT_EQ(group->isSubstringGroup(), c.substring) << c.pattern;
        EXPECT_EQ(group->isMatch(c.path), c.matches) << c.pattern << " on " << c.path;
    }
}

TEST_F(MirelMergedSpriteFrameMgrTest, BadAlgorithmsPatternsAndSecondNamesAreRefused) {
    CapturedMirelLog log;
    // Algorithm names are case-sensitive: "lines" is refused here, while "Lines" below gets as far
    // as the pattern check.
    manager->registerGroup("a", ".*", "lines", 256);
    EXPECT_TRUE(Logged40(log, "MergedSpriteFrameMgr: registerGroup a failed, because algorithm lines not valid"));
    // A pattern that is no expression used to throw out of the toolkit.
    manager->registerGroup("b", "ui/(icon", "Lines", 256);
    EXPECT_TRUE(Logged40(log, "registerGroup b failed, because pattern ui/(icon not valid"));
    // A refused registration leaves no half-made group behind.
    EXPECT_TRUE(manager->getGroups().empty());
    manager->registerGroup("c", ".*", "Lines_Generic", 256);
    manager->registerGroup("c", ".*", "MaxRects", 512);
    manager->registerGroup("d", ".*", "LinesDynamic", 256);
    // Two of the three calls count: the second "c" is dropped although its algorithm and size are
    // valid, and the first keeps its page size of 256 rather than taking 512.
    ASSERT_EQ(manager->getGroups().size(), 2u);
    EXPECT_EQ(manager->getGroups()[0]->getPageSize(), 256);
}

TEST_F(MirelMergedSpriteFrameMgrTest, PlainImagesArePackedInsideATwoTexelBorder) {
    manager->registerGroup("icons", ".*icon.*", "MaxRects", 256);
    const std::string path = Pictures() + "ui/icon/a.png";
    SpriteFrame* frame = manager->addSpriteFrame(path);
    ASSERT_NE(frame, nullptr);
    // The rectangle names the picture alone, without its border. A 30 x 20 picture takes 34 x 24
    // texels of the page from the corner, so the frame starts at 2, 2.
    EXPECT_EQ(frame->getRect().origin.x, 2);
    EXPECT_EQ(frame->getRect().origin.y, 2);
    EXPECT_EQ(frame->getRect().size.width, 30);
    EXPECT_EQ(frame->getRect().size.height, 20);
    const MergedSpriteFrame_PackingGroup* group = manager->getGroups()[0];
    ASSERT_EQ(group->getPageCount(), 1u);
    EXPECT_EQ(frame->getTexture(), group->getPageTexture(0));
    EXPECT_EQ(frame->getTexture()->getPixelsWide(), 256);
    // The next image goes beside the 34 x 24 rectangle.
    SpriteFrame* second = manager->addSpriteFrame(Pictures() + "ui/icon/b.png");
    ASSERT_NE(second, nullptr);
    // 34 texels taken by the first picture plus 2 of the second one's own border.
    EXPECT_EQ(second->getRect().origin.x, 36);
    EXPECT_EQ(second->getTexture(), frame->getTexture());
    EXPECT_EQ(manager->getSpriteFrameByName(path), frame);
    // The lookup by name above hands out the frame without counting a use; only the one
    // addSpriteFrame call has counted.
    EXPECT_EQ(manager->getUseCount(path), 1);

    std::string text;
    uint32_t count = 0;
    uint64_t bytes = 0;
    manager->getCachedTextureInfo(text, count, bytes);
    EXPECT_EQ(count, 1u);
    // One page of 256 x 256 texels at four bytes is 262144 bytes, the 256 KB of the text below.
    // The whole page counts, however little of it is filled.
    EXPECT_EQ(bytes, 256u * 256 * 4);
    // A page is listed under its group's name and its index in the group.
    EXPECT_NE(text.find("\"icons_0\" rc="), std::string::npos) << text;
    EXPECT_NE(text.find(" 256 x 256 @ A8B8G8R8(sepAlpha: None) => 256 KB\n"), std::string::npos) << text;

    // Turning packing off hides frames that are already packed too: both the add and the plain
    // lookup give null for a path that worked a moment ago.
    MergedSpriteFrameMgr::setEnabled(false);
    EXPECT_EQ(manager->addSpriteFrame(path), nullptr);
    EXPECT_EQ(manager->getSpriteFrameByName(path), nullptr);
}

TEST_F(MirelMergedSpriteFrameMgrTest, TheTextureCachesReportTakesInEveryGroupsPages) {
    manager->registerGroup("icons", ".*icon.*", "MaxRects", 256);
    manager->registerGroup("big", ".*big.*", "MaxRects", 128);
    ASSERT_NE(manager->addSpriteFrame(Pictures() + "ui/icon/a.png"), nullptr);
    ASSERT_NE(manager->addSpriteFrame(Pictures() + "ui/big.png"), nullptr);
    TextureCache* cache = Director::getInstance()->getTextureCache();
    // Goes to the cache directly and not through the manager, so b.png becomes a texture of its
    // own: 16 x 16 x 4 bytes is the 1 KB below.
    ASSERT_NE(cache->addImage(Pictures() + "ui/icon/b.png"), nullptr);
    const std::string own = cache->getCachedTextureInfo();
    EXPECT_NE(own.find("TextureCache dumpDebugInfo: 1 textures, for 1 KB"), std::string::npos) << own;

    // The cache finds the manager through this global. Until it is set, the report holds only the
    // cache's own textures, as checked above.
    MergedSpriteFrameMgr::setInstance(manager);
    const std::string report = cache->getCachedTextureInfo();
    // Four bytes a texel: the 16 x 16 picture and the 256 and 128 texel pages.
    const uint64_t bytes = 16 * 16 * 4 + 256 * 256 * 4 + 128 * 128 * 4;
    char total[96];
    // The sum is 1024 + 262144 + 65536 = 328704 bytes, which prints as 321 KB (0.31 MB).
    std::snprintf(total, sizeof(total), "TextureCache dumpDebugInfo: 3 textures, for %llu KB (%.2f MB)\n",
                  static_cast<unsigned long long>(bytes / 1024), static_cast<double>(bytes) / 1048576.0);
    const size_t icons = report.find("\"icons_0\" rc=");
    const size_t big = report.find("\"big_0\" rc=");
    const size_t last = report.find(total);
    ASSERT_NE(last, std::string::npos) << report;
    EXPECT_EQ(last + std::strlen(total), report.size()) << "the total is the last line";
    // A text that is not found gives npos, the largest size_t, so a missing entry fails the
    // comparison in which it stands on the left. These three lines therefore check presence as
    // well as order.
    EXPECT_LT(report.find("b.png"), icons) << "the cache's own textures first";
    EXPECT_LT(icons, big);
    EXPECT_LT(big, last) << report;
    EXPECT_NE(report.find(" 128 x 128 @ A8B8G8R8(sepAlpha: None) => 64 KB\n"), std::string::npos) << report;
}

TEST_F(MirelMergedSpriteFrameMgrTest, UsesAreCountedAndLinesPagesKeepTheirFrames) {
    manager->registerGroup("icons", ".*icon.*", "Lines", 256);
    const std::string path = Pictures() + "ui/icon/a.png";
    SpriteFrame* frame = manager->addSpriteFrame(path);
    ASSERT_NE(frame, nullptr);
    // A second add of the same path returns the frame already packed and only raises its use
    // count.
    EXPECT_EQ(manager->addSpriteFrame(path), frame);
    EXPECT_EQ(manager->getUseCount(path), 2);
    manager->releaseSpriteFrame(path);
    EXPECT_EQ(manager->getUseCount(path), 1);
    manager->releaseSpriteFrame(path);
    // The Lines packer never gives rectangles back: the frame stays for the next use.
    EXPECT_EQ(manager->getUseCount(path), 0);
    // Zero uses is not the same as unknown: the path is still held, so the same pointer comes back
    // and counting starts again from 0.
    EXPECT_EQ(manager->addSpriteFrame(path), frame);
    EXPECT_EQ(manager->getUseCount(path), 1);
    // An empty path and one that was never added are ignored, and the count of the held frame does
    // not move.
    manager->releaseSpriteFrame("");
    manager->releaseSpriteFrame("elsewhere.png");
    EXPECT_EQ(manager->getUseCount(path), 1);
}

TEST_F(MirelMergedSpriteFrameMgrTest, IconPagesGoWithTheirLastFrame) {
    manager->registerGroup("icons", ".*icon.*", "Lines_ForIcon", 256);
    const std::string path = Pictures() + "ui/icon/a.png";
    ASSERT_NE(manager->addSpriteFrame(path), nullptr);
    EXPECT_EQ(manager->getGroups()[0]->getPageCount(), 1u);
    manager->releaseSpriteFrame(path);
    // -1 says that the path is not held at all, unlike the 0 that a Lines group leaves after the
    // last release.
    EXPECT_EQ(manager->getUseCount(path), -1);
    // Only the page goes; the group stays registered and can be asked for its page count.
    EXPECT_EQ(manager->getGroups()[0]->getPageCount(), 0u);
}

TEST_F(MirelMergedSpriteFrameMgrTest, FailuresAndUnmatchedImagesGiveNull) {
    // The page is exactly as large as big.png, but the border of two texels a side makes the
    // picture need 68, so it cannot fit.
    manager->registerGroup("small", ".*big.*", "MaxRects", 64);
    manager->registerGroup("icons", ".*icon.*", "MaxRects", 256);
    CapturedMirelLog log;
    const std::string big = Pictures() + "ui/big.png";
    EXPECT_EQ(manager->addSpriteFrame(big), nullptr);
    EXPECT_TRUE(Logged40(log, "image(64x64) is larger than texture size(64). name = " + big));
    // The group and the manager each write a line for one failure, both with the path.
    EXPECT_TRUE(Logged40(log, "MergedSpriteFrameMgr::addSpriteFrame failed " + big));
    log.Clear();
    // The folder name matches the icons group, so a load is tried and fails. That is a logged
    // failure, unlike a path that no group wants.
    EXPECT_EQ(manager->addSpriteFrame(Pictures() + "ui/icon/missing.png"), nullptr);
    EXPECT_TRUE(Logged40(log, "MergedSpriteFrame_PackingGroup: load image failed"));
    log.Clear();
    EXPECT_EQ(manager->addSpriteFrame(Pictures() + "other.png"), nullptr);
    // Matching no group is an ordinary outcome for the caller to handle, so it gives null without
    // a line.
    EXPECT_TRUE(log.Entries().empty());
    manager->setMatchLogging(true);
    EXPECT_NE(manager->addSpriteFrame(Pictures() + "ui/icon/b.png"), nullptr);
    // One add reports both the group that declined the path and the one that took it.
    EXPECT_TRUE(log.Contains("not match regex group small"));
    EXPECT_TRUE(log.Contains("match regex group icons"));
}

TEST_F(MirelMergedSpriteFrameMgrTest, RendererRecreationResetsOnce) {
    manager->registerGroup("icons", ".*icon.*", "MaxRects", 256);
    ASSERT_NE(manager->addSpriteFrame(Pictures() + "ui/icon/a.png"), nullptr);
    int resets = 0;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->setEnabled(true);  // as the view's start does
    EventListenerCustom* listener =
        dispatcher->addCustomEventListener(MergedSpriteFrameMgr::kResetEvent, [&resets](EventCustom*) { ++resets; });
    // The event goes through the director's dispatcher, with no call on the manager, so this also
    // shows that the manager listens for it. The manager answers with its own reset event, which
    // the counter hears.
    dispatcher->dispatchCustomEvent(PackingSpriteFrameMgr::kRendererRecreatedEvent);
    EXPECT_EQ(resets, 1);
    // The frame is forgotten and its page dropped, while the group remains for pictures to be
    // added again.
    EXPECT_EQ(manager->getUseCount(Pictures() + "ui/icon/a.png"), -1);
    EXPECT_EQ(manager->getGroups()[0]->getPageCount(), 0u);
    // The listener's lambda refers to the local counter, and the director lives until TearDown, so
    // the listener must go before this function returns.
    dispatcher->removeEventListener(listener);
}

}  // namespace
}  // namespace mirel2d
