// SDL2 events pushed straight into SDL's queue, as the video system would deliver them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_windows.h"
#include "tests/platform/win32/recording_window.h"
#include "tests/support/x_display.h"

namespace winapi {
namespace {

using testing::RecordingWindow;

// Finds SDL's number for a window by trying ids from 1 to 999 and comparing titles, so the title
// must be unique among open windows. SDL gives null for ids not in use, and 0 is no window's id,
// so it can stand for "not found".
uint32_t SdlIdOf(const std::string& title) {
    for (uint32_t id = 1; id < 1000; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window != nullptr && title == SDL_GetWindowTitle(window)) {
            return id;
        }
    }
    return 0;
}

class SdlTranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_DISPLAY();
        window = std::make_unique<RecordingWindow>("sdl-translation", WS_POPUP, 0, 0, 64, 64);
        ASSERT_NE(window->handle(), nullptr);
        id = SdlIdOf("sdl-translation");
        ASSERT_NE(id, 0u);
        // Creation has already recorded messages; dropping them lets the tests count just what
        // their own events cause.
        window->Clear();
    }

    void PushKey(uint32_t type, SDL_Scancode scancode, uint8_t repeat, uint16_t mod) {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = id;
        event.key.repeat = repeat;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = mod;
        // SDL copies the event into its queue, so the local one may go out of scope.
        SDL_PushEvent(&event);
    }

    void PushWindowEvent(uint8_t kind) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = id;
        event.window.event = kind;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<RecordingWindow> window;
    uint32_t id = 0;
};

TEST_F(SdlTranslationTest, KeysCarryRepeatAndTransitionBits) {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, 0, 0);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, 1, 0);
    PushKey(SDL_KEYUP, SDL_SCANCODE_A, 0, 0);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F10, 0, 0);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, 0, KMOD_RCTRL);
    // The third WM_KEYDOWN comes from the right control key, pushed last; F10 arrives as
    // WM_SYSKEYDOWN and does not count. Once it is seen, the earlier events have been handled too.
    ASSERT_TRUE(window->PumpUntil([this] { return window->SeenOf(WM_KEYDOWN).size() >= 3; }));
    const std::vector<testing::Seen> downs = window->SeenOf(WM_KEYDOWN);
    // The low word is the repeat count, 1, and the scan code sits above it: 0x1E << 16 with 1
    // gives 0x001E0001.
    EXPECT_EQ(downs[0].lParam, 1 | (0x1E << 16));
    EXPECT_EQ(downs[1].lParam, 1 | (0x1E << 16) | KF_REPEAT_BIT);
    // Both control keys share VK_CONTROL; the extended bit marks the right one.
    EXPECT_EQ(downs[2].wParam, static_cast<WPARAM>(VK_CONTROL));
    EXPECT_NE(downs[2].lParam & KF_EXTENDED_BIT, 0);
    const std::vector<testing::Seen> ups = window->SeenOf(WM_KEYUP);
    ASSERT_EQ(ups.size(), 1u);
    // A release also carries the repeat bit, because the key was down before it.
    EXPECT_EQ(ups[0].lParam, 1 | (0x1E << 16) | KF_REPEAT_BIT | KF_UP_BIT);
    ASSERT_EQ(window->SeenOf(WM_SYSKEYDOWN).size(), 1u) << "F10 is a system key";
    EXPECT_EQ(window->SeenOf(WM_SYSKEYDOWN)[0].wParam, static_cast<WPARAM>(VK_F1 + 9));
}

TEST_F(SdlTranslationTest, WindowStatesBecomeSizeAndFocusMessages) {
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // WM_KILLFOCUS ends the sequence expected below, so waiting for it covers all four events.
    ASSERT_TRUE(window->PumpUntil([this] { return window->Saw(WM_KILLFOCUS); }));
    const std::vector<testing::Seen> sizes = window->SeenOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[0].wParam, SIZE_MINIMIZED);
    EXPECT_EQ(sizes[1].wParam, SIZE_RESTORED);
    EXPECT_EQ(sizes[1].lParam, MAKELPARAM(64, 64));
    std::vector<UINT> focus;
    for (const testing::Seen& seen : window->seen()) {
        if (seen.message == WM_ACTIVATEAPP || seen.message == WM_ACTIVATE || seen.message == WM_SETFOCUS ||
            seen.message == WM_KILLFOCUS) {
            focus.push_back(seen.message);
        }
    }
    // Gaining focus gives the first three messages and losing it the last three, where WM_ACTIVATE
    // comes before WM_ACTIVATEAPP.
    EXPECT_EQ(focus,
              (std::vector<UINT>{WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
}

}  // namespace
}  // namespace winapi
