#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/client/win32_window.h"
#include "platform/win32/win32_message_box.h"
#include "tests/engine/python/binding/game3d/game3d_fixture.h"
#include "tests/engine/python/binding/game3d/stub_client.h"
#include "tests/engine/python/support/script_eval.h"

namespace zubo::python::testing {
namespace {

// The client's window share, written down; its window is a real one that no system window
// backs, so dialogs go through the platform's answering hooks.
class WindowClient final : public StubClient {
public:
    toolkit::Win32Window* GetWindow() override { return hasWindow ? &window : nullptr; }
    void SetWindowTitle(const char* text) override { calls.push_back(std::string("title ") + text); }
    // Stores the position as well as recording it, so a later GetWindowPos reports the window
    // where it was last put.
    bool SetWindowPos(int32_t x, int32_t y) override {
        calls.push_back("pos " + std::to_string(x) + " " + std::to_string(y));
        // The parameters hide the members of the same name, so this-> is required here.
        this->x = x;
        this->y = y;
        return true;
    }
    void GetWindowPos(int32_t* x, int32_t* y) override {
        *x = this->x;
        *y = this->y;
    }
    // Just one key reads as on, which lets a test see both answers.
    bool IsKeyOn(int32_t key) override { return key == 0x14; }
    bool GetDesktopWorkArea(winapi::RECT* area) override {
        *area = winapi::RECT{0, 0, 1920, 1040};
        return true;
    }
    void GetDesktopSize(int32_t* width, int32_t* height) override {
        *width = 1920;
        *height = 1080;
    }
    void ShowSysMouse(bool show) override { calls.push_back(std::string("mouse ") + (show ? "1" : "0")); }
    void SetClipboardText(const char* text) override { clipboard = text; }
    bool GetClipboardText(std::string* text) override {
        *text = clipboard;
        return true;
    }

    toolkit::Win32Window window;
    bool hasWindow = true;
    std::vector<std::string> calls;
    int32_t x = 10;
    int32_t y = 20;
    std::string clipboard;
};

class Game3dWindowTest : public Game3dFixture {
protected:
    void PublishMore() override { harness.Publish("IClient_1.26", static_cast<client::IClient*>(&client)); }
    void TearDown() override {
        // The hook is global to the process and captures a test's local variables by reference.
        // Those are gone once the test body ends, so the hook must be removed before anything else
        // runs.
        winapi::SetMessageBoxHook(nullptr);
        Game3dFixture::TearDown();
    }

    WindowClient client;
};

TEST_F(Game3dWindowTest, RenderModeGoesThroughTheGame) {
    // Only listed sizes can be set: 1024 by 768 succeeds below, while 1280 by 720 and 640 by 480
    // are refused.
    game.supportedModes.push_back(render::RenderMode{1024, 768, 1024, 768, 32, false, 0, false});
    EXPECT_EQ(Eval("game3d.get_window_size()"), "(800, 600, 32, 1, 0)");
    EXPECT_EQ(Eval("game3d.set_window_size(1280, 720, 32, 1)"), "False");
    EXPECT_EQ(Eval("game3d.set_window_size(1024, 768, 32, 0, 4, True)"), "True");
    EXPECT_EQ(Eval("game3d.get_window_size()"), "(1024, 768, 32, 0, 4)");
    // The sixth argument of set_window_size ends up as the vertical-sync flag, which
    // get_window_size does not report.
    EXPECT_TRUE(game.renderMode.verticalSync);
    EXPECT_EQ(Eval("game3d.set_resolution(640, 480)"), "False");
    // A refused resolution leaves the previous mode whole, including its other settings.
    EXPECT_EQ(Eval("game3d.get_window_size()"), "(1024, 768, 32, 0, 4)");
}

TEST_F(Game3dWindowTest, WindowAndDesktopFacts) {
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"game3d.get_desktop_size()", "(1920, 1080)"},
        {"game3d.get_desktop_work_area()", "(0, 0, 1920, 1040)"},
        {"game3d.get_desktop_modes()", "()"},
        {"game3d.get_window_pos()", "(10, 20)"},
        {"game3d.get_window_dpi()", "(0.0, 0.0)"},
        {"game3d.get_window_handle()", "0L"},
        {"game3d.get_cursor_pos()", "(0, 0)"},
        {"game3d.is_key_on(0x14)", "True"},
        {"game3d.is_key_on(0x90)", "False"},
        {"game3d.get_all_key_state()", "[]"},
        {"game3d.get_3dtouch_item()", "''"},
        {"game3d.modify_window_style(1, 2)", "None"},
        {"game3d.show_window(True)", "None"},
        {"game3d.set_cursor_pos(1, 2)", "None"},
        {"game3d.show_vk(True)", "None"},
        {"game3d.set_inputview_location(1, 2, 3, 4)", "None"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.call), c.result) << c.call;
    }
}

TEST_F(Game3dWindowTest, TitlePositionAndMouseReachTheClientOnlyWithAWindow) {
    ASSERT_TRUE(
        Exec("game3d.set_window_title('hello')\ngame3d.set_window_pos(10, 20)\ngame3d.set_window_pos(5, 6)\n"
             "game3d.show_sys_mouse(False)\n"));
    // The window already stands at 10, 20, so the first set_window_pos is dropped and only the
    // move to 5, 6 reaches the client.
    EXPECT_EQ(client.calls, (std::vector<std::string>{"title hello", "pos 5 6", "mouse 0"}));
    client.hasWindow = false;
    client.calls.clear();
    // Without a window the title and position calls neither raise nor reach the client.
    ASSERT_TRUE(Exec("game3d.set_window_title('x')\ngame3d.set_window_pos(1, 1)\n"));
    EXPECT_TRUE(client.calls.empty());
    EXPECT_EQ(Eval("game3d.show_inputview('hint', 0, lambda t, f: None)"), "False");
}

TEST_F(Game3dWindowTest, StatisticsSwitchesReachTheGame) {
    game.occlusionCount = 77;
    ASSERT_TRUE(
        Exec("game3d.show_error_hint(True)\ngame3d.show_render_info(True)\n"
             "game3d.show_render_info(False, 30, 40)\ngame3d.show_cpu_mem_info(True)\n"
             "game3d.show_occlusion_info(True)\ngame3d.stop_world_render(True)\ngame3d.exit()\n"));
    // Leaving out the position gives the default 4, 10, and a given one is passed on unchanged.
    // The entries appear in the order of the script's calls.
    EXPECT_EQ(game.calls, (std::vector<std::string>{"log counts 1", "frame stats 1 4 10", "frame stats 0 30 40",
                                                    "perf stats 1 4 10", "occlusion 1", "hide world 1", "quit"}));
    EXPECT_EQ(Eval("game3d.get_occlusion_value()"), "77");
}

TEST_F(Game3dWindowTest, KeyboardKindAndFontFiles) {
    EXPECT_EQ(Eval("game3d.set_vk_type(game3d.VKB_EMAIL_ADDRESS)"), "None");
    // The kind is kept on the window object itself, so the test reads it there and not from the
    // client's record.
    EXPECT_EQ(client.window.GetVirtualKeyboardType(), 6);
    // fonts-dejavu-core's file, read by FreeType.
    EXPECT_EQ(Eval("game3d.add_font_resource('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf')"), "True");
    EXPECT_EQ(Eval("game3d.add_font_resource('/nonexistent/font.ttf')"), "False");
}

TEST_F(Game3dWindowTest, ClipboardTextRoundTrips) {
    // The doubled backslashes leave the escapes to Python, so the script passes six raw UTF-8
    // bytes. The same bytes must come back, with no conversion on the way.
    EXPECT_EQ(Eval("game3d.set_clipboard_text('\\xe4\\xbd\\xa0\\xe5\\xa5\\xbd')"), "True");
    EXPECT_EQ(Eval("game3d.get_clipboard_text()"), "'\\xe4\\xbd\\xa0\\xe5\\xa5\\xbd'");
}

TEST_F(Game3dWindowTest, MessageBoxShowsUtf8DefaultsAndCallsTheAnsweredCallable) {
    std::vector<winapi::MessageBoxRequest> shown;
    int32_t answer = 1;  // IDOK
    // Captures by reference, so changing answer between the scripts changes the button that later
    // boxes report, and each request is kept for the checks at the end.
    winapi::SetMessageBoxHook([&](const winapi::MessageBoxRequest& request) {
        shown.push_back(request);
        return answer;
    });
    ASSERT_TRUE(
        Exec("game3d.show_msg_box('text only')\n"
             "game3d.show_msg_box('t', 'caption', lambda: fired.append('ok'), lambda: fired.append('no'))\n"));
    answer = 2;  // IDCANCEL
    ASSERT_TRUE(
        Exec("game3d.show_msg_box('t', 'c', lambda: fired.append('ok'), lambda: fired.append('no'))\n"
             "game3d.show_msg_box('t', 'c', None, lambda: fired.append('no2'))\n"));
    // The first box has no callables. The second is answered with OK and calls its first one; the
    // last two are cancelled and call their second, and a None in the first place does no harm.
    EXPECT_EQ(Eval("fired"), "['ok', 'no', 'no2']");
    ASSERT_EQ(shown.size(), 4u);
    // A box without a caption gets this default, compared as UTF-8 bytes.
    EXPECT_EQ(shown[0].caption, "\xe9\x94\x99\xe8\xaf\xaf");
    // The low four bits of the type select the buttons: 0 is OK alone, used when no callables are
    // given, and 1 is OK with Cancel.
    EXPECT_EQ(shown[0].type & 0xF, 0u);
    EXPECT_EQ(shown[1].type & 0xF, 1u);
    EXPECT_EQ(shown[1].text, "t");
}

TEST_F(Game3dWindowTest, ContentReviewWithoutTheLibraryAnswersEmptyTexts) {
    // Without the library, setup and logging pass quietly and both reviews answer an empty string,
    // so a script needs no special case.
    EXPECT_EQ(Eval("(game3d.revmanager_init_sdk('g', 'k', 'u'), game3d.revmanager_enable_log(True), "
                   "game3d.revmanager_review_nickname('n'), game3d.revmanager_review_words('1', 'c', 'w'))"),
              "(None, None, '', '')");
}

TEST_F(Game3dWindowTest, ContentReviewCallsTheLibrarysFourEntries) {
    // The folder macro is a string literal that the compiler joins with the file name. The handle
    // is never closed, so the library stays loaded for tests that run later in the same process.
    void* library = dlopen(FAKE_REVSDK_FOLDER "/revsdklib.so", RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_EQ(Eval("game3d.revmanager_init_sdk('g1', 'key', 'http://r')"), "None");
    EXPECT_EQ(Eval("game3d.revmanager_review_nickname('bob')"), "'nick bob log -1'");
    ASSERT_TRUE(Exec("game3d.revmanager_enable_log(True)"));
    EXPECT_EQ(Eval("game3d.revmanager_review_nickname('bob')"), "'nick bob log 1'");
    EXPECT_EQ(Eval("game3d.revmanager_review_words('2', 'world', 'hi')"), "'words 2 world hi'");
    // An answer that fills the whole buffer comes back as its first 1,023 bytes.
    EXPECT_EQ(Eval("len(game3d.revmanager_review_nickname('n' * 2000))"), "1023");
    // A missing window is reported as an error even with the library loaded, unlike a missing
    // library, which gives an empty text.
    client.hasWindow = false;
    EXPECT_EQ(Eval("game3d.revmanager_review_nickname('bob')"),
              "<error: exceptions.RuntimeError: the game window does not exist>");
}

}  // namespace
}  // namespace zubo::python::testing
