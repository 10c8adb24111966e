// The page window over a game window, under the X display with openbox: pages come from a loopback
// server (tests/fixtures/client/page_server.py, which logs each request), the window is read back with
// xwininfo and ImageMagick's import, and numpy (tests/fixtures/client/same_fill.py) says whether its
// picture is one colour's fill.
#include "engine/client/win32_web_browser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/client/win32_app.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/x11_window.h"
#include "tests/engine/client/game_window_host.h"
#include "tests/support/page_server.h"
#include "tests/support/temp_path.h"
#include "tests/support/x_display.h"

namespace zubo::toolkit {
namespace {

using zubo::testing::ProgramOutput;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Eventually(const std::function<bool()>& done) {
    return zubo::testing::WaitFor(done, [] { usleep(20000); });
}

class WebBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZUBO_REQUIRE_DISPLAY();
        std::filesystem::create_directories(folder);
        // Only once the display is this test's: a window manager started under another test's windows
        // would change them under it.
        manager = std::make_unique<zubo::testing::WindowManager>();
        ASSERT_TRUE(manager->Runs());
        server = std::make_unique<zubo::testing::PageServer>(ZUBO_CLIENT_FIXTURES "/page_server.py", folder);
        ASSERT_TRUE(server->Serves());
        WindowDesc desc;
        desc.width = 320;
        desc.height = 200;
        desc.title = "page-parent";
        host = std::make_unique<testing::GameWindowHost>(desc);
        ASSERT_TRUE(browser.SetParent(host->Handle()));
    }
    void TearDown() override {
        browser.EndPages();
        host.reset();
        server.reset();
        manager.reset();
        std::filesystem::remove_all(folder);
    }

    // The client area of the parent in root coordinates.
    zubo::testing::WindowGeometry ParentArea() {
        winapi::X11WindowRef ref{};
        zubo::testing::WindowGeometry geometry;
        EXPECT_TRUE(winapi::GetX11Window(host->Handle(), &ref));
        EXPECT_TRUE(zubo::testing::ReadWindowGeometry(ref.window, &geometry));
        return geometry;
    }

    static size_t Count(const std::string& text, const std::string& line) {
        size_t count = 0;
        for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
            ++count;
        }
        return count;
    }

    // Whether the window's picture is one colour's fill, as numpy makes it.
    std::string FillCheck(unsigned long window, const std::string& colour) {
        int width = 0;
        int height = 0;
        const std::vector<uint8_t> pixels = zubo::testing::WindowPixels(window, &width, &height);
        if (pixels.empty()) {
            return "no picture";
        }
        const std::filesystem::path picture = folder / "picture.rgb";
        std::ofstream(picture, std::ios::binary).write(reinterpret_cast<const char*>(pixels.data()), pixels.size());
        std::string answer = ProgramOutput({"/usr/bin/python3", ZUBO_CLIENT_FIXTURES "/same_fill.py", picture.string(),
                                            std::to_string(width), std::to_string(height), colour});
        while (!answer.empty() && answer.back() == '\n') {
            answer.pop_back();
        }
        return answer;
    }

    const std::filesystem::path folder = zubo::testing::TempPath("web-browser");
    std::unique_ptr<zubo::testing::WindowManager> manager;
    std::unique_ptr<zubo::testing::PageServer> server;
    std::unique_ptr<testing::GameWindowHost> host;
    Win32WebBrowser browser;
};

TEST(WebBrowserParentTest, NothingOpensWithoutAParent) {
    Win32WebBrowser browser;
    browser.Open("http://a.invalid/");
    EXPECT_FALSE(browser.IsShowing());
    const winapi::HWND parent = reinterpret_cast<winapi::HWND>(static_cast<uintptr_t>(0x100));
    EXPECT_FALSE(browser.SetParent(nullptr));
    EXPECT_TRUE(browser.SetParent(parent));
    EXPECT_FALSE(browser.SetParent(reinterpret_cast<winapi::HWND>(static_cast<uintptr_t>(0x200))))
        << "the parent is kept once set";
    EXPECT_EQ(browser.Parent(), parent);
    // A parent that is no window of ours: the page stays blank and ends at once.
    browser.Open("http://b.invalid/");
    EXPECT_TRUE(Eventually([&] { return !browser.IsShowing(); }));
}

// One page at a time, titled with its address, exactly over the client area, drawing the page; the
// player closing it lets a new one open, and Close ends that one.
TEST_F(WebBrowserTest, OnePageAtATimeOverTheClientArea) {
    const std::string red = server->Address("/red");
    browser.Open(red);
    EXPECT_TRUE(browser.IsShowing());
    const unsigned long window = zubo::testing::FindWindowByTitle(red);
    ASSERT_NE(window, 0u);
    const zubo::testing::WindowGeometry area = ParentArea();
    zubo::testing::WindowGeometry shown;
    ASSERT_TRUE(Eventually([&] {
        return zubo::testing::ReadWindowGeometry(window, &shown) && shown.x == area.x && shown.y == area.y &&
               shown.width == area.width && shown.height == area.height;
    })) << "page at "
        << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height << ", client area at " << area.x
        << "," << area.y << " " << area.width << "x" << area.height;
    ASSERT_TRUE(Eventually([&] { return FillCheck(window, "ff0000") == "equal"; })) << FillCheck(window, "ff0000");
    EXPECT_EQ(Count(server->Requests(), "GET /red\n"), 1u) << server->Requests();

    const std::string blue = server->Address("/blue");
    browser.Open(blue);
    EXPECT_EQ(browser.Address(), red);
    usleep(500000);
    EXPECT_EQ(server->Requests(), "GET /red\n") << "a second page while one shows";
    EXPECT_FALSE(zubo::testing::WindowShows(blue));

    zubo::testing::SendCloseRequest(window);
    ASSERT_TRUE(Eventually([&] { return !browser.IsShowing(); })) << "the player closed the page";
    EXPECT_FALSE(zubo::testing::WindowShows(red));
    browser.Open(blue);
    const unsigned long second = zubo::testing::FindWindowByTitle(blue);
    ASSERT_NE(second, 0u);
    ASSERT_TRUE(Eventually([&] { return FillCheck(second, "0000ff") == "equal"; })) << FillCheck(second, "0000ff");
    EXPECT_EQ(server->Requests(), "GET /red\nGET /blue\n");

    browser.Close();
    EXPECT_FALSE(browser.IsShowing());
    EXPECT_TRUE(Eventually([&] { return !zubo::testing::WindowShows(blue); })) << "Close ends the page";
}

// Java applets, embedded and object plug-ins find nothing to run them (WebKit's own PDF viewer is no plug-in).
TEST_F(WebBrowserTest, APageRunsNoPlugIns) {
    browser.Open(server->Address("/plugins"));
    ASSERT_TRUE(Eventually([&] { return server->Requests().find("GET /report?") != std::string::npos; }))
        << server->Requests();
    EXPECT_NE(server->Requests().find("GET /report?flash=none&java=false&embedscript=undefined\n"), std::string::npos)
        << server->Requests();
    for (const char* plugin : {"GET /probe.jar", "GET /Probe.class"}) {
        EXPECT_EQ(server->Requests().find(plugin), std::string::npos) << server->Requests();
    }
    browser.Close();
}

// The threads that carry the program's own name, as the page threads do: WebKit and GLib name the
// threads they start, and start some of them late (a connection's receive queue, a pool's worker).
size_t ThreadCount() {
    const std::string program = ReadFile("/proc/self/comm");
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        count += ReadFile(entry.path() / "comm") == program ? 1 : 0;
    }
    return count;
}

// A page opened just before its browser goes: when the browser is gone, so are the page's thread and window.
TEST_F(WebBrowserTest, APageEndsWithItsBrowser) {
    // The GTK thread and WebKit's own threads come with the first page.
    browser.Open(server->Address("/green"));
    ASSERT_NE(zubo::testing::FindWindowByTitle(server->Address("/green")), 0u);
    browser.EndPages();
    for (int round = 0; round < 3; ++round) {
        const size_t threadsBefore = ThreadCount();
        const std::string address = server->Address("/red?" + std::to_string(round));
        auto going = std::make_unique<Win32WebBrowser>();
        going->SetParent(host->Handle());
        going->Open(address);
        going.reset();
        EXPECT_LE(ThreadCount(), threadsBefore) << "round " << round << ": the page thread outlived its browser";
        EXPECT_TRUE(Eventually([&] { return !zubo::testing::WindowShows(address); })) << "round " << round;
    }
}

// open_url's opener would read an address starting with "-" as its own option: nothing starts.
TEST(WebBrowserOpenerTest, AnAddressLikeAnOptionStartsNothing) {
    const std::filesystem::path folder = zubo::testing::TempPath("url-opener");
    std::filesystem::create_directories(folder);
    const std::filesystem::path opener = folder / "opener.sh";
    std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << (folder / "opened").string() << "'\n";
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const std::string previous = winapi::GetUrlOpenerProgram();
    winapi::SetUrlOpenerProgram(opener.string());
    Win32App app("", nullptr);
    EXPECT_FALSE(app.OpenUrl("-x"));
    EXPECT_FALSE(app.OpenUrl("--version"));
    EXPECT_TRUE(app.OpenUrl("http://a.invalid/-x"));
    EXPECT_TRUE(Eventually([&] { return ReadFile(folder / "opened") == "http://a.invalid/-x\n"; }))
        << ReadFile(folder / "opened");
    winapi::SetUrlOpenerProgram(previous);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zubo::toolkit
