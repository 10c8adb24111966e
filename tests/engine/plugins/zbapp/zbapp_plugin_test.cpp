// The host plug-in "app" on a recorded window: the orientation its size messages give and the events they
// post, and the turn RequestOrient asks of the window, against the platform's own AdjustWindowRectEx and,
// for the size limits, a game window's.
#include "engine/plugins/zbapp/zbapp_plugin.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/client/win32_window.h"
#include "engine/zbwin32/app_desc.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_windows.h"

namespace zubo::app {
namespace {

using namespace winapi;

// A made-up handle that only the recorded window knows: getClientRect below compares against it,
// and no recorded call passes it on to the platform.
const HWND kWindow = reinterpret_cast<HWND>(static_cast<intptr_t>(0x5150));
// GetWindowLongA answers this style and Turn computes with it, so both sides of the comparison add
// the same frame.
constexpr DWORD kCaptionStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME;

// What the recorded window answers, and the calls it took.
struct RecordedWindow {
    RECT client{};
    bool clientReadable = true;
    // Read only while limits is null; a game window set there answers instead.
    bool keeps = true;
    BOOL moved = 1;
    // Not owned: the window it points to has to live as long as a plug-in may ask it.
    const toolkit::Win32Window* limits = nullptr;
    std::vector<std::string> calls;
};
// The lambdas in RecordedCalls capture nothing, so what a test sets and what they record meet
// here. Each test starts from a fresh one.
RecordedWindow g_window;

std::string RectText(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

// Each call but keepsClientSize notes itself before it answers, so a test can compare order and
// arguments as text.
AppWindowCalls RecordedCalls() {
    AppWindowCalls calls{};
    calls.getClientRect = [](HWND window, RECT* rect) -> BOOL {
        g_window.calls.push_back("GetClientRect");
        *rect = g_window.client;
        // The rectangle is filled even when the answer is 0, so a plug-in that ignored the answer
        // would go on to SetWindowPos and fail the unreadable case.
        return window == kWindow && g_window.clientReadable ? 1 : 0;
    };
    calls.getWindowLong = [](HWND, int32_t index) -> int32_t {
        g_window.calls.push_back("GetWindowLongA " + std::to_string(index));
        // The same style is given for any index; the index is checked through the recorded text.
        return static_cast<int32_t>(kCaptionStyle);
    };
    calls.adjustWindowRectEx = [](RECT* rect, DWORD style, BOOL menu, DWORD exStyle) -> BOOL {
        // Recorded before the platform's call, which overwrites the rectangle with the outer one;
        // the text must hold the client rectangle that was passed in.
        g_window.calls.push_back("AdjustWindowRectEx " + RectText(*rect) + " " + std::to_string(style) + " " +
                                 std::to_string(menu) + " " + std::to_string(exStyle));
        return AdjustWindowRectEx(rect, style, menu, exStyle);
    };
    calls.setWindowPos = [](HWND window, HWND after, int32_t x, int32_t y, int32_t width, int32_t height,
                            UINT flags) -> BOOL {
        g_window.calls.push_back("SetWindowPos " + std::to_string(reinterpret_cast<intptr_t>(after)) + " " +
                                 std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
                                 std::to_string(height) + " " + std::to_string(flags));
        // Success moves nothing: the client rectangle stays as set and no size message follows, so
        // the tests see the plug-in between its request and the window's reply.
        return g_window.moved;
    };
    calls.keepsClientSize = [](HWND, int32_t width, int32_t height) {
        return g_window.limits != nullptr ? g_window.limits->KeepsClientSize(toolkit::WindowSize{width, height})
                                          : g_window.keeps;
    };
    return calls;
}

class ZBAppPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_window = RecordedWindow{};
        // The event queue does not belong to a plug-in, so events left by an earlier test are
        // taken and dropped here.
        TakeAppEvents();
    }

    // A size message of the recorded window; 0 by 0 is the one a minimised window sends.
    static void Size(ZBAppPlugin& plugin, uint32_t width, uint32_t height) {
        // The width goes in the low 16 bits and the height in the high ones: 1280 by 720 is
        // 0x02D00500. A width of 0 alone selects the minimised message, whatever the height.
        plugin.WndProc(desc, kWindow, WM_SIZE, width == 0 ? SIZE_MINIMIZED : SIZE_RESTORED,
                       width == 0 ? 0 : MAKELPARAM(static_cast<int32_t>(width), static_cast<int32_t>(height)));
    }

    // The orientations of the queued events, taken.
    static std::vector<uint32_t> Events() {
        std::vector<uint32_t> orientations;
        for (const AppEvent& event : TakeAppEvents()) {
            EXPECT_EQ(event.kind, kOrientationChanged);
            EXPECT_FALSE(event.payload->inverse);
            orientations.push_back(event.payload->orientation);
        }
        return orientations;
    }

    // The call SetWindowPos takes for a client rectangle on the recorded window.
    static std::string Turn(RECT client) {
        // The rectangle is a copy, so the caller's stays a client rectangle. Afterwards its corner
        // and sides are those of the outer window, which is what SetWindowPos takes.
        AdjustWindowRectEx(&client, kCaptionStyle, 0, 0);
        return "SetWindowPos -2 " + std::to_string(client.left) + " " + std::to_string(client.top) + " " +
               std::to_string(client.right - client.left) + " " + std::to_string(client.bottom - client.top) + " " +
               std::to_string(0x112);
    }

    static inline const win32::AppDesc desc{};
};

TEST_F(ZBAppPluginTest, SizeMessagesPostAnEventWhenTheOrientationFlips) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> sizes;
        std::vector<uint32_t> events;
        uint32_t orientation;
    };
    // A 0 by 0 message taken as a square would end "minimised keeps the size" in landscape with a
    // second event. Read as signed, 40000 would be -25536, so 40000 by 30000 would pass for
    // portrait and the last row would come out reversed.
    const Case cases[] = {
        {"turned to portrait", {{1280, 720}, {720, 1280}}, {kPortrait}, kPortrait},
        {"taller still after it", {{1280, 720}, {720, 1280}, {800, 1280}}, {kPortrait}, kPortrait},
        {"and back", {{1280, 720}, {720, 1280}, {1280, 720}}, {kPortrait, kLandscape}, kLandscape},
        {"the first message never sends", {{720, 1280}}, {}, kPortrait},
        {"nor a second of the same orientation", {{720, 1280}, {600, 1000}}, {}, kPortrait},
        {"minimised and restored", {{1280, 720}, {0, 0}, {1280, 720}}, {}, kLandscape},
        {"minimised keeps the size", {{1280, 720}, {720, 1280}, {0, 0}}, {kPortrait}, kPortrait},
        {"a minimised start is no first size", {{0, 0}, {1280, 720}, {720, 1280}}, {kPortrait}, kPortrait},
        {"a square is landscape", {{1280, 720}, {800, 800}}, {}, kLandscape},
        {"from a square to portrait", {{800, 800}, {600, 800}}, {kPortrait}, kPortrait},
        // The client size is the low and high 16 bits, unsigned.
        {"sizes past 32767", {{40000, 30000}, {30000, 40000}}, {kPortrait}, kPortrait},
    };
    for (const Case& c : cases) {
        // Whether a first size has come is the plug-in's own state, so each case needs a new one;
        // Events() below empties the queue for the next case.
        ZBAppPlugin plugin(RecordedCalls());
        EXPECT_EQ(plugin.CurrentOrientation(), kLandscape) << "before any message";
        for (const auto& [width, height] : c.sizes) {
            Size(plugin, width, height);
        }
        EXPECT_EQ(Events(), c.events) << c.name;
        EXPECT_EQ(plugin.CurrentOrientation(), c.orientation) << c.name;
    }
}

TEST_F(ZBAppPluginTest, OnlySizeMessagesCountAndNoneIsHandled) {
    ZBAppPlugin plugin(RecordedCalls());
    EXPECT_FALSE(plugin.WndProc(desc, kWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(1280, 720)));
    // This message and the next carry the bits of a portrait size, so a plug-in that did not look
    // at the message number would turn here.
    EXPECT_FALSE(plugin.WndProc(desc, kWindow, WM_MOVE, 0, MAKELPARAM(720, 1280)));
    EXPECT_FALSE(plugin.WndProc(desc, kWindow, WM_EXITSIZEMOVE, 0, MAKELPARAM(720, 1280)));
    EXPECT_EQ(plugin.CurrentOrientation(), kLandscape);
    EXPECT_FALSE(plugin.WndProc(desc, kWindow, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(720, 1280)));
    // The queue is first read here, so the single event also shows that the messages before the
    // maximise posted none.
    EXPECT_EQ(Events(), std::vector<uint32_t>{kPortrait});
    EXPECT_STREQ(plugin.GetName(), "app");
}

TEST_F(ZBAppPluginTest, RequestOrientSwapsTheClientSidesAboutTheCentre) {
    struct Case {
        const char* name;
        std::optional<RECT> size;  // of the size messages, and the client area
        uint32_t asked;
        bool readable, keeps;
        BOOL moved;
        bool answer;
        // Also set for a failed resize, where the call is made and only its answer is 0.
        std::optional<RECT> turned;  // the client area SetWindowPos is asked for; none when it is not called
    };
    // The centre of 1280 x 720 is (640, 360); the turned half sides 360 and 640 give 280, -280,
    // 1000, 1000. For 1281 x 721 the halves drop to 640 and 360, hence the same rectangle. A
    // square has no other orientation to turn to and is refused.
    const Case cases[] = {
        {"the current orientation", RECT{0, 0, 1280, 720}, kLandscape, true, true, 1, true, std::nullopt},
        {"landscape before any message", std::nullopt, kLandscape, true, true, 1, true, std::nullopt},
        {"no window yet", std::nullopt, kPortrait, true, true, 1, false, std::nullopt},
        {"a square window", RECT{0, 0, 800, 800}, kPortrait, true, true, 1, false, std::nullopt},
        {"portrait of 1280 x 720", RECT{0, 0, 1280, 720}, kPortrait, true, true, 1, true, RECT{280, -280, 1000, 1000}},
        {"odd sides rounded down to even", RECT{0, 0, 1281, 721}, kPortrait, true, true, 1, true,
         RECT{280, -280, 1000, 1000}},
        {"landscape of 600 x 960", RECT{0, 0, 600, 960}, kLandscape, true, true, 1, true, RECT{-180, 180, 780, 780}},
        {"2 asks for the switch", RECT{0, 0, 1280, 720}, 2, true, true, 1, true, RECT{280, -280, 1000, 1000}},
        {"so does -1", RECT{0, 0, 1280, 720}, static_cast<uint32_t>(-1), true, true, 1, true,
         RECT{280, -280, 1000, 1000}},
        {"2 turns a portrait window too", RECT{0, 0, 600, 960}, 2, true, true, 1, true, RECT{-180, 180, 780, 780}},
        {"an unreadable client area", RECT{0, 0, 1280, 720}, kPortrait, false, true, 1, false, std::nullopt},
        {"a size the limits would not keep", RECT{0, 0, 1280, 720}, kPortrait, true, false, 1, false, std::nullopt},
        {"a failed resize", RECT{0, 0, 1280, 720}, kPortrait, true, true, 0, false, RECT{280, -280, 1000, 1000}},
    };
    for (const Case& c : cases) {
        g_window = RecordedWindow{};
        g_window.clientReadable = c.readable;
        g_window.keeps = c.keeps;
        g_window.moved = c.moved;
        ZBAppPlugin plugin(RecordedCalls());
        // Without a size the plug-in gets no message, and so has been handed no window to turn.
        if (c.size.has_value()) {
            g_window.client = *c.size;
            Size(plugin, c.size->right, c.size->bottom);
        }
        EXPECT_EQ(plugin.RequestOrient(c.asked), c.answer) << c.name;
        if (c.turned.has_value()) {
            // The whole list must match, so an extra or reordered call fails too. The limits check
            // leaves no entry, so its place in the order is not tested.
            const std::vector<std::string> expected = {
                "GetClientRect", "GetWindowLongA -16",
                "AdjustWindowRectEx " + RectText(*c.turned) + " " + std::to_string(kCaptionStyle) + " 0 0",
                Turn(*c.turned)};
            EXPECT_EQ(g_window.calls, expected) << c.name;
        } else {
            // A refused request may still read the window; it must not resize it.
            for (const std::string& call : g_window.calls) {
                EXPECT_EQ(call.find("SetWindowPos"), std::string::npos) << c.name;
            }
        }
        // The orientation changes only with the size message the resize brings.
        EXPECT_EQ(plugin.CurrentOrientation(), c.size.has_value() ? (c.size->right < c.size->bottom ? 1u : 0u) : 0u)
            << c.name;
        // The one size message was the plug-in's first, which posts nothing, so an event here
        // could only come from RequestOrient itself.
        EXPECT_TRUE(Events().empty()) << c.name;
    }
}

// The game window's own limits decide: the sample's aspect range (1.2 to 2.2) keeps no portrait window,
// one from 0.5 keeps the turned size (small enough for any work area).
TEST_F(ZBAppPluginTest, TheGameWindowsAspectLimitsCanForbidTheTurn) {
    struct Case {
        float minAspect;
        RECT client;
        bool answer;
    };
    // Turned, 1280 x 720 has the aspect 720 / 1280 = 0.5625 and 480 x 300 has 300 / 480 = 0.625,
    // both under 1.2. The last two rows differ only in the lower limit, so it alone changes the
    // answer.
    const Case cases[] = {
        {1.2f, RECT{0, 0, 1280, 720}, false},
        {1.2f, RECT{0, 0, 480, 300}, false},
        {0.5f, RECT{0, 0, 480, 300}, true},
    };
    for (const Case& c : cases) {
        toolkit::WindowDesc limits;
        limits.width = c.client.right;
        limits.height = c.client.bottom;
        limits.minHeight = 200;
        limits.minAspect = c.minAspect;
        limits.maxAspect = 2.2f;
        toolkit::Win32Window game;
        ASSERT_TRUE(game.Init(limits));
        // The reset also drops the pointer to the previous round's game window, which ended with
        // that round.
        g_window = RecordedWindow{};
        g_window.limits = &game;
        g_window.client = c.client;
        ZBAppPlugin plugin(RecordedCalls());
        Size(plugin, c.client.right, c.client.bottom);
        EXPECT_EQ(plugin.RequestOrient(kPortrait), c.answer) << c.minAspect << " " << c.client.right;
        // A granted turn must end with the resize, and a refused one must not. The rfind from
        // position 0 tests for a prefix, and the empty check guards back().
        EXPECT_EQ(!g_window.calls.empty() && g_window.calls.back().rfind("SetWindowPos", 0) == 0, c.answer);
    }
}

TEST_F(ZBAppPluginTest, OnePluginForTheProcess) {
    // The tests above build plug-ins of their own, so the sizes they send never reach this shared
    // one.
    EXPECT_EQ(ZBAppPlugin::Instance(), ZBAppPlugin::Instance());
    EXPECT_STREQ(ZBAppPlugin::Instance()->GetName(), "app");
}

}  // namespace
}  // namespace zubo::app
