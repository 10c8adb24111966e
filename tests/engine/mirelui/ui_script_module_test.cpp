// The script module "mirelui" as a script calls it: mock touches reach the UI's listeners, the
// switches and groups reach the UI's settings, and the wrappers' report reaches the log.
#include <Python.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/mirel2d/mirel/base/ui_switches.h"
#include "engine/mirel2d/mirel/fonts/font_data_cache.h"
#include "engine/mirel2d/mirel/fonts/font_free_type.h"
#include "engine/mirel2d/mirel/fonts/shared_font_texture.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/renderer/merged_sprite_frame_mgr.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "engine/mirel2d/mirel/platform/file_utils_host.h"
#include "engine/mirelui/mirel_ui_options.h"
#include "engine/mirelui/mirelui_module.h"
#include "engine/mirelui/script_wrapper.h"
#include "tests/engine/mirelui/ui_script_stage.h"

namespace zubo::mirelui {
namespace {

// The interpreter is started once and shared by the suite's tests, and Run and Evaluate both work
// in the globals of `__main__`. A name that one Run imports is therefore still there for later
// Evaluate calls.
class UiScriptModuleTest : public stage::UiScriptStage {
protected:
    void SetUp() override {
        // UiScriptStage has no SetUp of its own, so the stage's is called directly. A fatal
        // failure in this method keeps the test body from running.
        UiModuleStage::SetUp();
        ASSERT_TRUE(ui.Init());
        ASSERT_NE(InitMirelUIPlugin(nullptr), nullptr);
    }
};

TEST_F(UiScriptModuleTest, MockTouchesReachTheListeners) {
    // The listener's lambdas hold this vector by reference, so it has to outlive every touch sent
    // below.
    std::vector<std::string> heard;
    mirel2d::EventListenerTouchOneByOne* touches = mirel2d::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&heard](mirel2d::Touch* touch, mirel2d::Event*) {
        const mirel2d::Vec2 at = touch->getLocationInView();
        heard.push_back("began " + std::to_string(static_cast<int>(at.x)) + "," +
                        std::to_string(static_cast<int>(at.y)));
        // True claims the touch, so the listener goes on to hear how it ends.
        return true;
    };
    touches->onTouchEnded = [&heard](mirel2d::Touch* touch, mirel2d::Event*) {
        const mirel2d::Vec2 at = touch->getLocationInView();
        heard.push_back("ended " + std::to_string(static_cast<int>(at.x)) + "," +
                        std::to_string(static_cast<int>(at.y)));
    };
    touches->setSwallowTouches(true);
    ui.GetDirector()->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
    // The end is sent at a different point from the start, so the expected text shows that each
    // call carries its own coordinates.
    Run("import mirelui\nmirelui.mock_touch_began(30, 40)\nmirelui.mock_touch_end(31, 42)");
    EXPECT_EQ(heard, (std::vector<std::string>{"began 30,40", "ended 31,42"}));
    // Read after the touch has ended: the claim is expected to outlast the touch itself.
    EXPECT_TRUE(ui.IsInputClaimed());
    // This touch reaches the listener too and would add "began 1,2", so it comes after the
    // comparison of `heard`.
    EXPECT_EQ(Evaluate("mirelui.mock_touch_began(1, 2)"), "None");
    // Evaluate gives the repr, hence the quotes inside the expected string.
    EXPECT_EQ(Evaluate("mirelui.__doc__"), "'Mirel2d UI System'");
}

// The module makes `cc` beside itself, once, however often the module is set up.
TEST_F(UiScriptModuleTest, TheToolkitModuleJoinsTheUiModule) {
    Run("import mirelui, cc, sys");
    EXPECT_EQ(Evaluate("mirelui.cc is cc is sys.modules['cc']"), "True");
    EXPECT_EQ(Evaluate("cc.KNODEONCLEANUP"), "4");
    ASSERT_NE(InitMirelUIPlugin(nullptr), nullptr);
    // The name `cc` still refers to the object imported before the second setup, so a newly made
    // module would turn this comparison False.
    EXPECT_EQ(Evaluate("sys.modules['mirelui'].cc is cc"), "True");
}

TEST_F(UiScriptModuleTest, SwitchesAndGroups) {
    Run("import mirelui");
    EXPECT_EQ(Evaluate("mirelui.get_shared_font_texs_count()"), "0");
    mirel2d::SharedFontTexture::get(false, true);
    // The flags differ from the first call's, so this is a second texture and the count goes from
    // 0 to 2.
    mirel2d::SharedFontTexture::get(true, false);
    EXPECT_EQ(Evaluate("mirelui.get_shared_font_texs_count()"), "2");

    // The switch opens every font's file again in the other form. The stage has no resource file
    // system, so the font is read through the host's own file utilities.
    EXPECT_TRUE(mirel2d::uiSwitches().fontFileMapping);
    auto* hostFiles = new mirel2d::FileUtilsWin32();
    ASSERT_TRUE(hostFiles->init());
    mirel2d::FileUtils::setInstance(hostFiles);
    const std::string fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Created while mapping is on, so the cached bytes noted next are the mapped ones.
    mirel2d::FontFreeType* font =
        mirel2d::FontFreeType::create(fontFile, 20, mirel2d::GlyphCollection::DYNAMIC, nullptr);
    ASSERT_NE(font, nullptr);
    // Only the address is kept, for comparing; the switch may replace the bytes behind it.
    const void* mapped = mirel2d::FontDataCache::find(fontFile)->bytes.get();
    Run("mirelui.enable_font_file_mmap(False)");
    EXPECT_FALSE(mirel2d::uiSwitches().fontFileMapping);
    ASSERT_NE(mirel2d::FontDataCache::find(fontFile), nullptr);
    EXPECT_NE(mirel2d::FontDataCache::find(fontFile)->bytes.get(), mapped) << "read into memory now";
    // The font is still held across the switch and must have a usable face afterwards.
    EXPECT_NE(font->getFace(), nullptr);
    font->release();
    // Without an argument the switch turns mapping on.
    Run("mirelui.enable_font_file_mmap()");
    EXPECT_TRUE(mirel2d::uiSwitches().fontFileMapping);

    Run("mirelui.enable_merged_sprite()");
    // The UI's option and the sprite manager's own flag are separate, and one call must set both.
    EXPECT_TRUE(MergeSprites().enabled);
    EXPECT_TRUE(mirel2d::MergedSpriteFrameMgr::isEnabled());
    Run("mirelui.enable_merged_sprite(False)");
    EXPECT_FALSE(mirel2d::MergedSpriteFrameMgr::isEnabled());
    Run("mirelui.add_merged_sprite_group('buttons', '.*button.*', 'MaxRects', 512)");
    // Fatal on a mismatch, because the first group is indexed next.
    ASSERT_EQ(MergeSprites().groups.size(), 1u);
    const MergeSpriteGroup& group = MergeSprites().groups[0];
    EXPECT_EQ(group.name, "buttons");
    EXPECT_EQ(group.regex, ".*button.*");
    EXPECT_EQ(group.algorithm, "MaxRects");
    EXPECT_EQ(group.textureSize, 512u);
    // The script passed neither this limit nor the pixel format, so these two are the defaults.
    EXPECT_EQ(group.packingTextureLimit, 1u);
    EXPECT_EQ(group.pixelFormat, 2);
    // A call of the wrong kind is the binding layer's argument error.
    EXPECT_EQ(Evaluate("mirelui.add_merged_sprite_group('x', 1, 'y', 2)"),
              "ArgumentError: Python argument types in\n    mirelui.add_merged_sprite_group(str, int, str, int)\n"
              "did not match C++ signature:\n    add_merged_sprite_group(std::string, std::string, std::string, int)");
    // The refused call must leave no half-made group behind.
    EXPECT_EQ(MergeSprites().groups.size(), 1u);
}

TEST_F(UiScriptModuleTest, TheWrappersReportGoesToTheLog) {
    // A reference to the live counters: the numbers are written by hand, with no wrappers made,
    // and the report reads them from here.
    ScriptWrapperCounts& counts = LiveScriptWrappers();
    counts.nodes = 3;
    counts.imageViews = 1;
    counts.nodesByType["Sprite"] = 2;
    counts.nodesByType["Layer"] = 1;
    Run("import mirelui\nmirelui.getNodeInfo(False)");
    EXPECT_TRUE(log.Has(20, "g_Py_Node_count: 3"));
    EXPECT_TRUE(log.Has(20, "g_Py_ImageView_count: 1"));
    // A counter left at zero is still reported, not skipped.
    EXPECT_TRUE(log.Has(20, "g_Py_ActionTimeline_count: 0"));
    // Checked before the detailed report runs, since that one logs this very line.
    EXPECT_FALSE(log.Has(20, "-------------detail pynode cnt:"));
    Run("mirelui.getNodeInfo(True)");
    EXPECT_TRUE(log.Has(20, "-------------detail pynode cnt:"));
    EXPECT_TRUE(log.Has(20, "Layer: 1"));
    EXPECT_TRUE(log.Has(20, "Sprite: 2"));
    // The counters outlive the test, so they are cleared for the next one. A failed Run leaves
    // only Run itself, so this line is still reached.
    counts = ScriptWrapperCounts();
}

}  // namespace
}  // namespace zubo::mirelui
