// The UI module among recording stand-ins: its start, its options, the window's input as toolkit
// events, its layers, its frame and its end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/game/interface_mgr.h"
#include "engine/mirel2d/mirel/actions/action_manager.h"
#include "engine/mirel2d/mirel/base/ime_dispatcher.h"
#include "engine/mirel2d/mirel/base/log.h"
#include "engine/mirel2d/mirel/base/script_engine.h"
#include "engine/mirel2d/mirel/fonts/shared_font_texture.h"
#include "engine/mirel2d/mirel/nodes/director.h"
#include "engine/mirel2d/mirel/nodes/engine_caches.h"
#include "engine/mirel2d/mirel/nodes/event.h"
#include "engine/mirel2d/mirel/nodes/event_dispatcher.h"
#include "engine/mirel2d/mirel/nodes/event_listener_input.h"
#include "engine/mirel2d/mirel/nodes/event_listener_touch.h"
#include "engine/mirel2d/mirel/nodes/event_mouse.h"
#include "engine/mirel2d/mirel/nodes/gl_view.h"
#include "engine/mirel2d/mirel/renderer/merged_sprite_frame_mgr.h"
#include "engine/mirel2d/mirel/nodes/scene.h"
#include "engine/mirel2d/mirel/nodes/touch.h"
#include "engine/mirel2d/mirel/platform/file_utils.h"
#include "engine/mirel2d/mirel/platform/image.h"
#include "engine/mirel2d/mirel/renderer/hal_renderer.h"
#include "engine/mirel2d/mirel/renderer/renderer.h"
#include "engine/mirel2d/mirel/renderer/texture_cache.h"
#include "engine/mirelui/mirel_file_proxy.h"
#include "engine/mirelui/mirel_ime.h"
#include "engine/mirelui/mirel_log_bridge.h"
#include "engine/mirelui/mirel_ui_keys.h"
#include "engine/mirelui/mirel_ui_options.h"
#include "engine/mirelui/mirelui_module.h"
#include "engine/pymirel/python_engine.h"
#include "engine/mirelui/zubo_mirel_renderer.h"
#include "engine/utils/i_xml_doc.h"
#include "tests/engine/mirelui/ui_module_stage.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::mirelui {
namespace {

using stage::JournalScene;
using stage::UiModuleStage;

std::string PointerText(const void* pointer) {
    char text[32];
    std::snprintf(text, sizeof(text), "%p", pointer);
    return text;
}

// Typed text and deletions of the attached field, the bytes as hexadecimal.
class NotingField final : public mirel2d::IMEDelegate {
public:
    bool mayAttachWithIME() override { return true; }
    void insertText(const char* text, size_t length) override {
        std::string bytes;
        for (size_t i = 0; i < length; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof(hex), "%s%02x", i == 0 ? "" : " ", static_cast<unsigned char>(text[i]));
            bytes += hex;
        }
        heard.push_back("text " + bytes);
    }
    void deleteBackward() override { heard.push_back("delete"); }
    std::vector<std::string> heard;
};

class UiModuleTest : public UiModuleStage {
protected:
    mirel2d::EventDispatcher* Dispatcher() { return ui.GetDirector()->getEventDispatcher(); }

    // Keyboard, mouse and touch events as "<kind> <values>".
    void ListenToEverything(bool claimTouches = true) {
        mirel2d::EventListenerKeyboard* keys = mirel2d::EventListenerKeyboard::create();
        keys->onKeyPressed = [this](mirel2d::EventKeyboard::KeyCode code, mirel2d::Event*) {
            heard.push_back("key down " + std::to_string(static_cast<int>(code)));
        };
        keys->onKeyReleased = [this](mirel2d::EventKeyboard::KeyCode code, mirel2d::Event*) {
            heard.push_back("key up " + std::to_string(static_cast<int>(code)));
        };
        Dispatcher()->addEventListenerWithFixedPriority(keys, 1);
        mirel2d::EventListenerMouse* mouse = mirel2d::EventListenerMouse::create();
        const auto note = [this](const char* kind) {
            return [this, kind](mirel2d::Event* event) {
                auto* mouseEvent = static_cast<mirel2d::EventMouse*>(event);
                char text[96];
                std::snprintf(text, sizeof(text), "%s %g,%g button %d scroll %g,%g", kind, mouseEvent->getCursorX(),
                              mouseEvent->getCursorY(), mouseEvent->getMouseButton(), mouseEvent->getScrollX(),
                              mouseEvent->getScrollY());
                heard.push_back(text);
            };
        };
        mouse->onMouseDown = note("mouse down");
        mouse->onMouseUp = note("mouse up");
        mouse->onMouseMove = note("mouse move");
        mouse->onMouseScroll = note("mouse scroll");
        Dispatcher()->addEventListenerWithFixedPriority(mouse, 2);
        mirel2d::EventListenerTouchOneByOne* touches = mirel2d::EventListenerTouchOneByOne::create();
        const auto place = [](mirel2d::Touch* touch) {
            const mirel2d::Vec2 at = touch->getLocationInView();
            char text[48];
            std::snprintf(text, sizeof(text), "%d at %g,%g", touch->getId(), at.x, at.y);
            return std::string(text);
        };
        touches->onTouchBegan = [this, place, claimTouches](mirel2d::Touch* touch, mirel2d::Event*) {
            heard.push_back("touch began " + place(touch));
            return claimTouches;
        };
        touches->onTouchMoved = [this, place](mirel2d::Touch* touch, mirel2d::Event*) {
            heard.push_back("touch moved " + place(touch));
        };
        touches->onTouchEnded = [this, place](mirel2d::Touch* touch, mirel2d::Event*) {
            heard.push_back("touch ended " + place(touch));
        };
        touches->onTouchCancelled = [this, place](mirel2d::Touch* touch, mirel2d::Event*) {
            heard.push_back("touch cancelled " + place(touch));
        };
        touches->setSwallowTouches(true);
        Dispatcher()->addEventListenerWithFixedPriority(touches, 3);
    }

    std::vector<std::string> heard;
};

// The module publishes the UI object, names the UI's channel and finds the world's script service;
// the UI's Init installs the back ends, the device layer and the factories, makes the director and
// its view at the window's size, and registers for the device's resets; the pre-release ends it.
TEST_F(UiModuleTest, TheModuleAndTheUiStartInTheirOrder) {
    game::InterfaceMgr registry;
    int worldScripts = 0;
    registry.RegisterInterface("ILog_1.6", static_cast<common::ILog*>(&log));
    registry.RegisterInterface("IWorldPython_1_0", &worldScripts);
    registry.RegisterInterface("IGame_1.31", static_cast<game::IGame*>(&game));
    registry.RegisterInterface("ID3DDevice_1.2", static_cast<device::ID3DDevice*>(&service));
    registry.RegisterInterface("IRenderer_1.49", static_cast<render::IRenderer*>(&renderer));
    IModule* module = GetMirelUIModule();
    ASSERT_TRUE(module->Init(&registry));
    EXPECT_EQ(registry.GetInterface("IMIRELUI_3.1.1"), static_cast<IMirelUI*>(&ui));
    ASSERT_TRUE(module->Start(&registry));
    EXPECT_EQ(log.ChannelName(kUILogChannel), "MIRELUI");
    EXPECT_EQ(WorldScriptService(), &worldScripts);
    EXPECT_EQ(GetEngineInterface<game::IGame>(EngineInterface::kGame), &game);

    ASSERT_TRUE(ui.Init());
    EXPECT_STREQ(ui.GetName(), "mirelui");
    EXPECT_NE(dynamic_cast<MirelFileProxy*>(mirel2d::FileUtils::getInstance()), nullptr);
    EXPECT_NE(dynamic_cast<MirelIME*>(mirel2d::IMEProvider::getInstance()), nullptr);
    EXPECT_NE(dynamic_cast<PythonEngine*>(mirel2d::ScriptEngineManager::getInstance()->getScriptEngine()), nullptr);
    ASSERT_NE(ui.GetDeviceLayer(), nullptr);
    EXPECT_EQ(mirel2d::hal::getRenderer(), ui.GetDeviceLayer());
    EXPECT_NE(mirel2d::EngineCaches::getInstance(), nullptr);
    mirel2d::Director* director = ui.GetDirector();
    ASSERT_EQ(director, mirel2d::Director::getInstance());
    EXPECT_NE(dynamic_cast<mirel2d::Renderer*>(director->getRenderer()), nullptr);
    EXPECT_NE(dynamic_cast<mirel2d::ActionManager*>(director->getActionManager()), nullptr);
    ASSERT_EQ(director->getOpenGLView(), ui.GetView());
    EXPECT_EQ(ui.GetView()->getViewName(), "MirelUI");
    EXPECT_EQ(ui.GetView()->getFrameSize(), mirel2d::Size(320, 240));
    EXPECT_EQ(ui.GetView()->getDesignResolutionSize(), mirel2d::Size(320, 240));
    EXPECT_EQ(director->getWinSize(), mirel2d::Size(320, 240));
    EXPECT_EQ(service.callbacks, (std::vector<render::IDeviceCallback*>{&ui}));
    EXPECT_NE(ui.GetRenderStep(), nullptr);
    // Toolkit lines reach the engine log on the UI's channel; its traces at the verbose level.
    mirel2d::logWithLevel(0, "a toolkit notice");
    mirel2d::log("a toolkit trace");
    EXPECT_NE(std::find(log.Lines().begin(), log.Lines().end(),
                        zubo::testing::RecordingLog::Line{kUILogChannel, 20, "a toolkit notice"}),
              log.Lines().end());
    EXPECT_NE(std::find(log.Lines().begin(), log.Lines().end(),
                        zubo::testing::RecordingLog::Line{kUILogChannel, common::kLogLevelVerbose, "a toolkit trace"}),
              log.Lines().end());

    module->Prerelease();
    EXPECT_EQ(ui.GetDirector(), nullptr);
    EXPECT_TRUE(service.callbacks.empty());
    EXPECT_EQ(mirel2d::hal::getRenderer(), nullptr);
    EXPECT_EQ(mirel2d::EngineCaches::getInstance(), nullptr);
    module->Release();
}

// Which toolkit lines reach the default log: its failures and notices, at the engine's level 20; its
// life-cycle traces only at the verbose level until a "mirelui" log level below 0 asks for them.
TEST_F(UiModuleTest, TheToolkitsTracesWaitForALogLevelThatAsksForThem) {
    struct Case {
        const char* config;
        int32_t traceLevel;
    };
    const Case cases[] = {
        {"<lmq3d><mirelui LogLevel='0'/></lmq3d>", common::kLogLevelVerbose},
        {"<lmq3d><mirelui LogLevel='-1'/></lmq3d>", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        Configure(c.config);
        ASSERT_TRUE(ui.Init());
        log.Clear();
        mirel2d::log("deallocing Node: %p - tag: %i", static_cast<void*>(&ui), -1);
        mirel2d::logWithLevel(20, "In the destructor of Vector.");
        mirel2d::logWithLevel(0, "mirel2d: a notice");
        mirel2d::logWithLevel(40, "an error");
        const std::vector<zubo::testing::RecordingLog::Line> expected = {
            {kUILogChannel, c.traceLevel, "deallocing Node: " + PointerText(&ui) + " - tag: -1"},
            {kUILogChannel, c.traceLevel, "In the destructor of Vector."},
            {kUILogChannel, 20, "mirel2d: a notice"},
            {kUILogChannel, 20, "an error"}};
        EXPECT_EQ(log.Lines(), expected);
        ui.Shutdown();
    }
    Configure("<lmq3d><mirelui LogLevel='0'/></lmq3d>");
}

// A message of several lines, such as the configuration dump, enters the log a line at a time.
TEST(ToolkitLogBridgeTest, EachLineOfAMessageIsALineOfTheLog) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one line", {"one line"}},
        {"", {""}},
        {"{\n\t\"gl.max_samples_allowed\": \n4\n\n\t\"gl.max_texture_size\": \n16384\n\n}\n",
         {"{", "\t\"gl.max_samples_allowed\": ", "4", "\t\"gl.max_texture_size\": ", "16384", "}"}},
        {"dos\r\nlines\r\n", {"dos", "lines"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        zubo::testing::RecordingLog log;
        WriteToolkitMessage(log, 0, c.text);
        std::vector<std::string> texts;
        for (const zubo::testing::RecordingLog::Line& line : log.Lines()) {
            EXPECT_EQ(line.channel, kUILogChannel);
            EXPECT_EQ(line.level, 20);
            texts.push_back(line.text);
        }
        EXPECT_EQ(texts, c.lines);
    }
}

// The options of the configuration reach the toolkit's switches, its log level and the device
// layer; the merged-sprite groups are read in document order with their format codes.
TEST_F(UiModuleTest, OptionsAndMergedSpriteGroupsComeFromTheConfiguration) {
    std::ifstream fixture(ZUBO_MIRELUI_FIXTURES "zubo.xml");
    const std::string text((std::istreambuf_iterator<char>(fixture)), std::istreambuf_iterator<char>());
    Configure(text);
    ASSERT_TRUE(ui.Init());
    const mirel2d::UISwitches& switches = mirel2d::uiSwitches();
    EXPECT_TRUE(switches.batchOptimize);
    EXPECT_TRUE(switches.loadSeparateAlphaFile);
    EXPECT_TRUE(switches.lruCacheEnabled);
    EXPECT_FALSE(switches.labelUndoPrepare);
    EXPECT_TRUE(switches.preferUnpackOverPlist);
    EXPECT_EQ(switches.sharedTextureSize, 2048);
    EXPECT_EQ(switches.ttfFontMax, 64);
    EXPECT_FLOAT_EQ(switches.ttfFontScale, 1.5f);
    EXPECT_EQ(switches.ttfFontCacheHotFrames, 0);
    EXPECT_FLOAT_EQ(switches.ttfLetterCacheRatio, 0.35f);
    EXPECT_FLOAT_EQ(switches.fixedFrameStep, 0.02f);
    EXPECT_EQ(ui.GetDeviceLayer()->getVertexBufferSize(), 4096);
    mirel2d::logWithLevel(29, "below the level");
    mirel2d::logWithLevel(30, "at the level");
    EXPECT_FALSE(log.Has(20, "below the level"));
    EXPECT_TRUE(log.Has(20, "at the level"));
    EXPECT_FALSE(ToolkitTracesShown());

    const MergeSpriteSettings& merged = MergeSprites();
    EXPECT_TRUE(merged.enabled);
    EXPECT_TRUE(merged.regexDebug);
    EXPECT_TRUE(mirel2d::MergedSpriteFrameMgr::isEnabled());
    struct Row {
        const char* name;
        const char* regex;
        const char* algorithm;
        uint32_t size;
        uint32_t limit;
        const char* format;
        int32_t pixelFormat;
        int32_t separateAlpha;
    };
    const Row rows[] = {
        {"icons", ".*ui/icon.*", "MaxRects", 2048, 3, "ETC1 with separate compressed alpha", 14, 14},
        {"four", ".*icon.*", "Lines", 1024, 1, "PVRTC1_4bpp_RGBA", 11, -1},
        {"four plain", ".*icon.*", "Lines", 1024, 1, "PVRTC1_4bpp_RGB", 10, -1},
        {"two", ".*icon.*", "Lines", 1024, 1, "PVRTC1_2bpp_RGBA separate compressed alpha", 13, 13},
        {"two plain", ".*icon.*", "Lines", 1024, 1, "PVRTC1_2bpp_RGB", 12, -1},
        {"Unnamed Group", ".*icon.*", "Lines", 1024, 1, "RGBA", 2, -1},
    };
    ASSERT_EQ(merged.groups.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const MergeSpriteGroup& group = merged.groups[i];
        EXPECT_EQ(group.name, rows[i].name) << i;
        EXPECT_EQ(group.regex, rows[i].regex) << i;
        EXPECT_EQ(group.algorithm, rows[i].algorithm) << i;
        EXPECT_EQ(group.textureSize, rows[i].size) << i;
        EXPECT_EQ(group.packingTextureLimit, rows[i].limit) << i;
        EXPECT_EQ(group.format, rows[i].format) << i;
        EXPECT_EQ(group.pixelFormat, rows[i].pixelFormat) << i;
        EXPECT_EQ(group.separateAlphaFormat, rows[i].separateAlpha) << i;
    }

    // A second Init starts from no groups: a document without the element leaves none.
    Configure("<lmq3d><client/></lmq3d>");
    ASSERT_TRUE(ui.Init());
    EXPECT_TRUE(MergeSprites().groups.empty());
    EXPECT_FALSE(MergeSprites().enabled);
    EXPECT_FALSE(mirel2d::MergedSpriteFrameMgr::isEnabled());
}

// Without a configuration every option keeps its default.
TEST_F(UiModuleTest, WithoutAConfigurationTheOptionsKeepTheirDefaults) {
    ASSERT_TRUE(ui.Init());
    const mirel2d::UISwitches defaults;
    const mirel2d::UISwitches& switches = mirel2d::uiSwitches();
    EXPECT_EQ(switches.batchOptimize, defaults.batchOptimize);
    EXPECT_EQ(switches.labelUndoPrepare, true);
    EXPECT_EQ(switches.sharedTextureSize, 1024);
    EXPECT_EQ(switches.ttfFontMax, 48);
    EXPECT_EQ(switches.ttfFontCacheHotFrames, 200);
    EXPECT_FLOAT_EQ(switches.ttfLetterCacheRatio, 0.2f);
    EXPECT_EQ(switches.fixedFrameStep, 0.0f);
    EXPECT_EQ(ui.GetDeviceLayer()->getVertexBufferSize(), 65536);
    EXPECT_TRUE(MergeSprites().groups.empty());
    EXPECT_FALSE(MergeSprites().enabled);
}

TEST(UiModuleKeys, VirtualKeysAndButtonsAsTheToolkitsCodes) {
    const std::pair<int32_t, int32_t> keys[] = {
        {8, 7},    {9, 8},    {13, 10},  {16, 12},  {17, 14}, {18, 16}, {19, 1},  {20, 11}, {27, 6},   {32, 59},
        {35, 24},  {36, 21},  {37, 26},  {38, 28},  {39, 27}, {40, 29}, {42, 3},  {45, 20}, {46, 23},  {106, 33},
        {107, 31}, {109, 32}, {111, 34}, {144, 30}, {145, 2}, {48, 76}, {57, 85}, {53, 81}, {65, 124}, {90, 149},
        {77, 136}, {112, 47}, {123, 58}, {117, 52}, {0, 0},   {33, 0},  {44, 0},  {47, 0},  {64, 0},   {91, 0},
        {96, 0},   {108, 0},  {110, 0},  {124, 0},  {160, 0}, {186, 0}, {255, 0}, {-1, 0},
    };
    for (const auto& [key, code] : keys) {
        EXPECT_EQ(TranslateKey(key), code) << key;
    }
    const std::pair<int32_t, int32_t> buttons[] = {{1, 0}, {2, 1}, {4, 2}, {0, 0}, {3, 0}, {8, 0}, {-1, 0}};
    for (const auto& [button, code] : buttons) {
        EXPECT_EQ(TranslateButton(button), code) << button;
    }
}

// Keys go out translated; backspace also deletes in the attached field, and a repeated key sends
// only that.
TEST_F(UiModuleTest, KeysAndTheirRepeats) {
    ASSERT_TRUE(ui.Init());
    ListenToEverything();
    NotingField field;
    ASSERT_TRUE(field.attachWithIME());
    EXPECT_FALSE(ui.OnKeyDown(112, 0, 0));
    EXPECT_FALSE(ui.OnKeyUp(112, 0));
    EXPECT_FALSE(ui.OnKeyDown(8, 0, 0));
    EXPECT_FALSE(ui.OnKeyDown(8, 0, 1));
    EXPECT_FALSE(ui.OnKeyDown(65, 0, 1));
    EXPECT_EQ(heard, (std::vector<std::string>{"key down 47", "key up 47", "key down 7"}));
    EXPECT_EQ(field.heard, (std::vector<std::string>{"delete", "delete"}));
    // A listener that stops the event takes the key.
    mirel2d::EventListenerKeyboard* stopper = mirel2d::EventListenerKeyboard::create();
    stopper->onKeyPressed = [](mirel2d::EventKeyboard::KeyCode, mirel2d::Event* event) { event->stopPropagation(); };
    Dispatcher()->addEventListenerWithFixedPriority(stopper, -1);
    EXPECT_TRUE(ui.OnKeyDown(65, 0, 0));
}

// Characters reach the attached field as UTF-8, a surrogate pair as one character of four bytes;
// backspace sends nothing. The answer is whether the text input has any delegate.
// Each code as the bytes of Python's UTF-8 codec; codes from 0x10000 up keep their four bytes, one
// code or a pair; a surrogate without its partner has no UTF-8 form and is an empty insertion.
TEST_F(UiModuleTest, CharactersAsTheirUtf8Bytes) {
    ASSERT_TRUE(ui.Init());
    {
        const toolkit::CharEvent alone(u'a');
        EXPECT_FALSE(ui.OnChar(alone)) << "no field";
    }
    NotingField field;
    ASSERT_TRUE(field.attachWithIME());
    const struct {
        std::vector<char32_t> codes;
        std::vector<std::string> heard;
    } rows[] = {
        {{0x41}, {"text 41"}},
        {{0xE9}, {"text c3 a9"}},
        {{0x20AC}, {"text e2 82 ac"}},
        {{0xFFFD}, {"text ef bf bd"}},
        {{0x4E2D}, {"text e4 b8 ad"}},
        {{0x1F600}, {"text f0 9f 98 80"}},
        {{0xD83D, 0xDE00}, {"text f0 9f 98 80"}},
        {{0xD800, 0x41}, {"text ", "text 41"}},
        {{0xDC00}, {"text "}},
        {{0xD800, 0xD83D, 0xDE00}, {"text ", "text f0 9f 98 80"}},
        {{8}, {}},
    };
    for (const auto& row : rows) {
        field.heard.clear();
        for (char32_t code : row.codes) {
            EXPECT_TRUE(ui.OnChar(toolkit::CharEvent(code)));
        }
        EXPECT_EQ(field.heard, row.heard) << std::hex << static_cast<uint32_t>(row.codes[0]);
    }
}

TEST_F(UiModuleTest, MessagesAreBlockedWhileTheInputIsClaimed) {
    ASSERT_TRUE(ui.Init());
    ListenToEverything(true);
    const uint32_t kinds[] = {16, 128, 0, 1, 15, 17, 127, 256};
    for (uint32_t kind : kinds) {
        EXPECT_FALSE(ui.ShouldBlockMessage(kind)) << kind;
    }
    ui.OnMouseDown(1, 0, {10, 10});
    ASSERT_TRUE(ui.IsInputClaimed());
    for (uint32_t kind : kinds) {
        EXPECT_EQ(ui.ShouldBlockMessage(kind), kind == 16 || kind == 128) << kind;
    }
    ui.OnMouseUp(1, 0, {10, 10});
    EXPECT_TRUE(ui.IsInputClaimed()) << "claimed until the next mouse-down or touch-began";
    EXPECT_TRUE(ui.IsActive() == false && ui.GetAuxFlag() == false);
    ui.SetActive(true);
    ui.SetAuxFlag(true);
    EXPECT_TRUE(ui.IsActive() && ui.GetAuxFlag());
}

// The mouse in the view's points; the wheel as the scroll's x. With mouse-as-touch the button is
// touch 0 too, and moves with it held move the touch; a move without a button only moves the mouse.
TEST_F(UiModuleTest, TheMouseWithItsWheelAndAsTouchZero) {
    ASSERT_TRUE(ui.Init());
    ListenToEverything();
    ui.OnMouseMove(0, {5, 6});
    ui.OnMouseWheel(0, {7, 8}, -240);
    EXPECT_TRUE(ui.OnMouseDown(2, 0, {10, 20}) == false);
    EXPECT_TRUE(ui.IsInputClaimed()) << "the touch was taken";
    ui.OnMouseDrag(2, 0, {12, 24});
    ui.OnMouseClick(2, 0, {13, 25}, 2);
    ui.OnMouseClick(2, 0, {99, 99}, 1);
    ui.OnMouseUp(2, 0, {14, 26});
    ui.OnMouseMove(0, {15, 27});
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "mouse move 5,6 button 0 scroll 0,0",
                         "mouse scroll 7,8 button 0 scroll -240,0",
                         "mouse down 10,20 button 1 scroll 0,0",
                         "touch began 0 at 10,20",
                         "mouse move 12,24 button 0 scroll 0,0",
                         "touch moved 0 at 12,24",
                         "mouse move 13,25 button 0 scroll 0,0",
                         "touch moved 0 at 13,25",
                         "mouse up 14,26 button 1 scroll 0,0",
                         "touch ended 0 at 14,26",
                         "mouse move 15,27 button 0 scroll 0,0",
                     }));
    heard.clear();
    ui.SetMouseAsTouch(false);
    ui.OnMouseDown(1, 0, {1, 2});
    ui.OnMouseDrag(1, 0, {3, 4});
    ui.OnMouseUp(1, 0, {5, 6});
    EXPECT_EQ(heard,
              (std::vector<std::string>{"mouse down 1,2 button 0 scroll 0,0", "mouse move 3,4 button 0 scroll 0,0",
                                        "mouse up 5,6 button 0 scroll 0,0"}));
    EXPECT_FALSE(ui.IsInputClaimed());
}

// Each touch of a list goes to the view alone; the claim is whether any was taken.
TEST_F(UiModuleTest, TouchesOneByOne) {
    ASSERT_TRUE(ui.Init());
    ListenToEverything();
    toolkit::TouchList touches;
    for (int32_t id : {3, 9}) {
        touches.push_back(std::make_shared<toolkit::Touch>());
        touches.back()->id = id;
        touches.back()->position = {id * 10, id * 20};
    }
    touches.push_back(nullptr);
    const toolkit::TouchEvent began(toolkit::TouchEvent::kBegan);
    EXPECT_TRUE(ui.OnTouchesBegan(touches, began));
    EXPECT_TRUE(ui.IsInputClaimed());
    EXPECT_TRUE(ui.OnTouchesMoved(touches, toolkit::TouchEvent(toolkit::TouchEvent::kMoved)));
    EXPECT_TRUE(ui.OnTouchesCancelled({touches[0]}, toolkit::TouchEvent(toolkit::TouchEvent::kCancelled)));
    EXPECT_TRUE(ui.OnTouchesEnded({touches[1]}, toolkit::TouchEvent(toolkit::TouchEvent::kEnded)));
    // The view numbers touches by the slots it gives them.
    EXPECT_EQ(heard, (std::vector<std::string>{"touch began 0 at 30,60", "touch began 1 at 90,180",
                                               "touch moved 0 at 30,60", "touch moved 1 at 90,180",
                                               "touch cancelled 0 at 30,60", "touch ended 1 at 90,180"}));
    heard.clear();
    Dispatcher()->removeAllEventListeners();
    ListenToEverything(false);
    EXPECT_FALSE(ui.OnTouchesBegan({touches[0]}, began));
    EXPECT_FALSE(ui.IsInputClaimed());
    // Touch 3 keeps its slot until it ends: the mock touch takes the next.
    EXPECT_FALSE(ui.MockTouch(true, 4, 5));
    EXPECT_EQ(heard, (std::vector<std::string>{"touch began 0 at 30,60", "touch began 1 at 4,5"}));
}

// Attaching takes a screen view of the renderer; none free, no renderer, or a rectangle whose pixels
// are not numbers of 32 bits refuse it with -1 and change nothing. Detaching gives views back.
TEST_F(UiModuleTest, LayersAttachAndDetach) {
    ASSERT_TRUE(ui.Init());
    JournalScene scene("s", &journal);
    EXPECT_EQ(ui.AttachRenderStep0(LayerOf(&scene)), 0);
    EXPECT_EQ(ui.AttachRenderStep0(LayerOf(&scene)), 1);
    EXPECT_EQ(ui.AttachRenderStep(LayerOf(&scene), {0, 0, 1, 1}), 0);
    EXPECT_EQ(ui.AttachRenderStep(LayerOf(&scene), {0.5f, 0.5f, 1, 1}), 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const RelativeRect refused[] = {
        {nan, 0, 1, 1},
        {0, infinity, 1, 1},
        {0, 0, -infinity, 1},
        {0, 0, 1, nan},
        {0, 0, 1e8f, 1},
        {-1e8f, 0, 0, 1},
        // Inverted: a negative width or height.
        {0.75f, 0, 0.25f, 1},
        {0, 0.5f, 1, 0.25f},
    };
    for (const RelativeRect& rect : refused) {
        EXPECT_EQ(ui.AttachRenderStep(LayerOf(&scene), rect), -1) << rect.left << " " << rect.top << " " << rect.right;
    }
    EXPECT_EQ(ui.GetRectLayers().size(), 2u);
    EXPECT_EQ(ui.GetRects().size(), 2u);
    renderer.freeViews = 0;
    EXPECT_EQ(ui.AttachRenderStep(LayerOf(&scene), {0, 0, 1, 1}), -1);
    EXPECT_EQ(ui.AttachRenderStep0(LayerOf(&scene)), -1);
    ClearEngineInterfaces();
    renderer.freeViews = 4;
    EXPECT_EQ(ui.AttachRenderStep(LayerOf(&scene), {0, 0, 1, 1}), -1);
    EXPECT_EQ(ui.AttachRenderStep0(LayerOf(&scene)), -1);
    SetUp();
    EXPECT_EQ(ui.GetFullScreenLayers().size(), 2u);
    EXPECT_EQ(ui.GetRectLayers().size(), 2u);

    ui.DetachLastRenderStep();
    EXPECT_EQ(renderer.released, (std::vector<uint8_t>{4}));
    EXPECT_EQ(ui.GetRects().size(), 1u);
    ui.DetachAllRenderSteps0();
    EXPECT_EQ(renderer.released, (std::vector<uint8_t>{4, 2, 1}));
    ui.DetachAllRenderSteps();
    ui.DetachLastRenderStep();
    ui.DetachLastRenderStep0();
    EXPECT_EQ(renderer.released, (std::vector<uint8_t>{4, 2, 1, 3}));
    EXPECT_TRUE(ui.GetRects().empty());
}

// A layer holds its scene until it is detached and reads it every frame: a scene gone since the
// attach is drawn nowhere, the others still are; values outside 0 to 1 stay allowed.
TEST_F(UiModuleTest, ALayerReadsItsSceneEveryFrameAndHoldsItUntilDetached) {
    ASSERT_TRUE(ui.Init());
    JournalScene kept("kept", &journal);
    JournalScene going("going", &journal);
    std::shared_ptr<stage::StageLayerScene> goingLayer = LayerOf(&going);
    const std::weak_ptr<stage::StageLayerScene> held = goingLayer;
    ASSERT_EQ(ui.AttachRenderStep(goingLayer, {0, 0, 1, 1}), 0);
    ASSERT_EQ(ui.AttachRenderStep(LayerOf(&kept), {-0.5f, 0, 1.5f, 1}), 1);
    goingLayer->scene = nullptr;
    goingLayer.reset();
    EXPECT_FALSE(held.expired());
    Frame();
    EXPECT_EQ(journal, (stage::Journal{"ui step", "kept view 2 -160,0 640x240 0-1 1 1"}));
    ui.DetachAllRenderSteps();
    EXPECT_TRUE(held.expired());
}

// Full-screen layers draw before the UI's step, rectangle layers after it, each in its view with
// its viewport in whole pixels of the view's frame.
TEST_F(UiModuleTest, LayersDrawAroundTheUiStepInTheirViewports) {
    ASSERT_TRUE(ui.Init());
    JournalScene back("back", &journal);
    JournalScene front("front", &journal);
    JournalScene corner("corner", &journal);
    ASSERT_EQ(ui.AttachRenderStep0(LayerOf(&back)), 0);
    ASSERT_EQ(ui.AttachRenderStep(LayerOf(&front), {0, 0, 1, 1}), 0);
    ASSERT_EQ(ui.AttachRenderStep(LayerOf(&corner), {0.25f, 0.125f, 0.755f, 0.5f}), 1);
    Frame();
    EXPECT_EQ(journal, (stage::Journal{"back view 1 0,0 320x240 0-1 1 1", "ui step", "front view 2 0,0 320x240 0-1 1 1",
                                       "corner view 3 80,30 161x90 0-1 1 1"}));
    // A disabled UI requests no draw and renders nothing: no layer and no step.
    journal.clear();
    ui.SetEnabled(false);
    EXPECT_FALSE(ui.IsEnabled());
    Frame();
    EXPECT_TRUE(journal.empty());
}

// Without a requested draw the step still clears the depth and raises the after-draw event, but the
// scene is not visited; with one the visit runs once.
TEST_F(UiModuleTest, AFrameWithoutARequestedDrawOnlyClearsTheDepth) {
    ASSERT_TRUE(ui.Init());
    mirel2d::Director* director = ui.GetDirector();
    int afterDraw = 0;
    int afterVisit = 0;
    Dispatcher()->addCustomEventListener(mirel2d::Director::EVENT_AFTER_DRAW,
                                         [&afterDraw](mirel2d::EventCustom*) { ++afterDraw; });
    Dispatcher()->addCustomEventListener(mirel2d::Director::EVENT_AFTER_VISIT,
                                         [&afterVisit](mirel2d::EventCustom*) { ++afterVisit; });
    director->runWithScene(mirel2d::Scene::create());
    const uint32_t frames = director->getTotalFrames();
    device.log->Clear();
    Frame(false);
    const std::vector<zubo::testing::DeviceCall> clears = device.log->CallsOf("Clear");
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].args.substr(0, 3), "2, ");
    EXPECT_EQ(device.log->Count("Draw"), 0u);
    EXPECT_EQ(afterDraw, 1);
    EXPECT_EQ(afterVisit, 0);
    EXPECT_EQ(director->getTotalFrames(), frames + 1);
    EXPECT_FALSE(ui.IsDrawRequested());
    Frame(true);
    EXPECT_EQ(afterDraw, 2);
    EXPECT_EQ(afterVisit, 1);
    EXPECT_FALSE(ui.IsDrawRequested()) << "the visit takes the request";
}

// A device back from a reset sizes the view to the window again and keeps its design size and policy.
TEST_F(UiModuleTest, ADeviceResetSizesTheViewToTheWindow) {
    ASSERT_TRUE(ui.Init());
    ui.GetView()->setDesignResolutionSize(160, 120, mirel2d::ResolutionPolicy::SHOW_ALL);
    game.width = 640;
    game.height = 400;
    ASSERT_EQ(service.callbacks.size(), 1u);
    service.callbacks[0]->OnDeviceLost();
    service.callbacks[0]->OnDeviceRestored();
    EXPECT_EQ(ui.GetView()->getFrameSize(), mirel2d::Size(640, 400));
    EXPECT_EQ(ui.GetView()->getDesignResolutionSize(), mirel2d::Size(160, 120));
    EXPECT_EQ(ui.GetView()->getResolutionPolicy(), mirel2d::ResolutionPolicy::SHOW_ALL);
    EXPECT_FLOAT_EQ(ui.GetView()->getScaleX(), 400.0f / 120.0f);
    JournalScene scene("s", &journal);
    ASSERT_EQ(ui.AttachRenderStep(LayerOf(&scene), {0.5f, 0.5f, 1, 1}), 0);
    Frame();
    EXPECT_EQ(journal, (stage::Journal{"ui step", "s view 1 320,200 320x200 0-1 1 1"}));
}

// The report of the UI's textures: one element per cached texture in the order of their device
// textures, the counts and the bytes, in a document xmllint takes.
TEST_F(UiModuleTest, TheTextureReportListsTheCacheInDeviceOrder) {
    ASSERT_TRUE(ui.Init());
    mirel2d::TextureCache* cache = ui.GetDirector()->getTextureCache();
    const struct {
        const char* key;
        int width;
        int height;
    } textures[] = {{"ui/b.png", 4, 2}, {"ui/a.png", 8, 8}, {"ui/c.png", 2, 16}};
    for (const auto& texture : textures) {
        std::vector<unsigned char> pixels(static_cast<size_t>(texture.width * texture.height * 4), 0x7f);
        auto* image = new mirel2d::Image();
        ASSERT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), texture.width, texture.height, 8, false));
        ASSERT_NE(cache->addImage(image, texture.key), nullptr);
        image->release();
    }
    utils::XmlDocHandle report;
    ASSERT_TRUE(report.NewDocument("Report"));
    ui.DumpTextureInfo(report.Get());
    const std::string path = zubo::testing::TempPath("texture_report.xml");
    ASSERT_TRUE(report->SaveFile(path.c_str()));
    const zubo::testing::CommandResult lint = zubo::testing::RunShell("xmllint --noout " + path);
    EXPECT_EQ(lint.status, 0) << lint.output;
    // The director's statistics digits, made when the view is sized, come first.
    const std::string names = zubo::testing::CommandOutput(
        "xmllint --xpath 'concat(//Texture[1]/@name, \" \", //Texture[2]/@name, \" \", //Texture[3]/@name, \" \", "
        "//Texture[4]/@name, \" \", //Texture[2]/@width, \"x\", //Texture[2]/@height, \" \", //Texture[4]/@height)' " +
        path);
    EXPECT_EQ(names.substr(0, names.find_last_not_of('\n') + 1), "/cc_fps_images ui/b.png ui/a.png ui/c.png 4x2 16");
    std::string value;
    const std::pair<const char*, const char*> counts[] = {
        {"mirelui_texture_cache_count", "4"},
        {"mirelui_merge_sprite_texture_count", "0"},
        {"mirelui_shared_font_texture_count", "0"},
        {"mirelui_all_texture_count", "4"},
        // The digits' 999 x 54 and the three others, four bytes a pixel.
        {"mirelui_texture_cache_mem_size", "216200"},
    };
    for (const auto& [name, expected] : counts) {
        report->GetAttrString("MirelUI", name, &value, "");
        EXPECT_EQ(value, expected) << name;
    }
    ASSERT_EQ(report->GetChildCount("MirelUI"), 4);
    int32_t first = 0;
    int32_t second = 0;
    report->GetChildAttrInt("MirelUI", 1, "id", &first, 0);
    report->GetChildAttrInt("MirelUI", 2, "id", &second, 0);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, second);
}

// The shared glyph pages of TrueType letters count beside the cache's own textures, as the script
// function reports them; the merged pages' lines and counts are the packing manager's.
TEST_F(UiModuleTest, TheTextureReportCountsTheSharedFontPages) {
    ASSERT_TRUE(ui.Init());
    // The glyph pages of two letter kinds, as plain and outlined TrueType labels make them.
    mirel2d::SharedFontTexture::get(false, true);
    mirel2d::SharedFontTexture::get(true, true);
    ASSERT_EQ(mirel2d::SharedFontTexture::allPageCount(), 2);

    utils::XmlDocHandle report;
    ASSERT_TRUE(report.NewDocument("Report"));
    ui.DumpTextureInfo(report.Get());
    const size_t cached = ui.GetDirector()->getTextureCache()->getTextureCount();
    const std::pair<const char*, std::string> counts[] = {
        {"mirelui_texture_cache_count", std::to_string(cached)},
        {"mirelui_merge_sprite_texture_count", "0"},
        {"mirelui_shared_font_texture_count", "2"},
        {"mirelui_all_texture_count", std::to_string(cached + 2)},
    };
    std::string value;
    for (const auto& [name, expected] : counts) {
        report->GetAttrString("MirelUI", name, &value, "");
        EXPECT_EQ(value, expected) << name;
    }
}

// After the shut-down nothing of the UI is left: the next director is a new one with no view, the
// device layer, the caches and the factories are gone, and the process ends with no leak.
TEST_F(UiModuleTest, TheShutdownLeavesNothingBehind) {
    ASSERT_TRUE(ui.Init());
    JournalScene scene("s", &journal);
    ASSERT_EQ(ui.AttachRenderStep0(LayerOf(&scene)), 0);
    ui.GetDirector()->runWithScene(mirel2d::Scene::create());
    Frame();
    ui.Shutdown();
    EXPECT_EQ(ui.GetDirector(), nullptr);
    EXPECT_EQ(ui.GetView(), nullptr);
    EXPECT_TRUE(ui.GetFullScreenLayers().empty());
    EXPECT_EQ(renderer.released, (std::vector<uint8_t>{1}));
    EXPECT_EQ(mirel2d::hal::getRenderer(), nullptr);
    EXPECT_EQ(mirel2d::EngineCaches::getInstance(), nullptr);
    EXPECT_EQ(mirel2d::ScriptEngineManager::getInstance()->getScriptEngine(), nullptr);
    // A frame after the end draws nothing and fails nothing.
    Frame();
    mirel2d::Director* next = mirel2d::Director::getInstance();
    EXPECT_EQ(next->getOpenGLView(), nullptr);
    EXPECT_EQ(next->getRunningScene(), nullptr);
    EXPECT_EQ(next->getTotalFrames(), 0u);
    EXPECT_EQ(next->getRenderer(), nullptr) << "no renderer factory is left";
    mirel2d::Director::destroyInstance();
    mirel2d::ScriptEngineManager::destroyInstance();
}

}  // namespace
}  // namespace zubo::mirelui
