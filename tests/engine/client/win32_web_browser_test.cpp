#include "engine/client/win32_web_browser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/win32/win32_shell.h"
#include "tests/support/x_display.h"

namespace zubo::toolkit {
namespace {

// An opener that records each address and stays open until its address's release file
// appears, like a browser window the player has not closed yet.
class WebBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::path(::testing::TempDir()) / ("browser-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::filesystem::path script = folder / "opener.sh";
        std::ofstream(script) << "#!/bin/sh\necho \"$1\" >> '" << (folder / "opened").string() << "'\n"
                              << "while [ ! -e '" << (folder / "release").string() << "' ]; do sleep 0.02; done\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        winapi::SetUrlOpenerProgram(script.string());
    }
    void TearDown() override {
        winapi::SetUrlOpenerProgram("xdg-open");
        std::filesystem::remove_all(folder);
    }

    std::string Opened() const {
        std::ifstream in(folder / "opened");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    bool Eventually(const std::function<bool()>& done) {
        return zubo::testing::WaitFor(done, [] { usleep(10000); });
    }

    std::filesystem::path folder;
    Win32WebBrowser browser;
    const winapi::HWND parent = reinterpret_cast<winapi::HWND>(static_cast<uintptr_t>(0x100));
};

TEST_F(WebBrowserTest, NothingOpensWithoutAParent) {
    browser.Open("http://a.invalid/");
    EXPECT_FALSE(browser.IsShowing());
    EXPECT_FALSE(browser.SetParent(nullptr));
    EXPECT_TRUE(browser.SetParent(parent));
    EXPECT_FALSE(browser.SetParent(reinterpret_cast<winapi::HWND>(static_cast<uintptr_t>(0x200))))
        << "the parent is kept once set";
    EXPECT_EQ(browser.Parent(), parent);
}

TEST_F(WebBrowserTest, OnePageAtATime) {
    browser.SetParent(parent);
    browser.Open("http://first.invalid/a b");
    EXPECT_TRUE(browser.IsShowing());
    browser.Open("http://second.invalid/");
    ASSERT_TRUE(Eventually([this] { return Opened() == "http://first.invalid/a b\n"; }));
    EXPECT_EQ(browser.Address(), "http://first.invalid/a b");
    std::ofstream(folder / "release").close();
    ASSERT_TRUE(Eventually([this] { return !browser.IsShowing(); })) << "the page ends with its opener";
    std::filesystem::remove(folder / "release");
    browser.Open("http://third.invalid/");
    ASSERT_TRUE(Eventually([this] { return Opened() == "http://first.invalid/a b\nhttp://third.invalid/\n"; }));
    browser.Close();
    EXPECT_FALSE(browser.IsShowing());
    browser.Open("http://fourth.invalid/");
    EXPECT_TRUE(browser.IsShowing()) << "closing stopped the third page's opener";
    EXPECT_TRUE(Eventually([this] { return Opened().find("fourth") != std::string::npos; }));
    browser.Close();
}

size_t ThreadCount() {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

// A page started just before its browser goes: when the browser is gone, so is the page's
// thread, and the thread used the opener set when the page opened, not one set later.
TEST_F(WebBrowserTest, APageThreadEndsWithItsBrowser) {
    const std::filesystem::path late = folder / "late.sh";
    std::ofstream(late) << "#!/bin/sh\necho late >> '" << (folder / "opened").string() << "'\n";
    std::filesystem::permissions(late, std::filesystem::perms::owner_all);
    // A first thread lets the sanitizer runtimes start their own helper threads before counting.
    std::thread([] {}).join();
    for (int round = 0; round < 5; ++round) {
        const std::string opener = winapi::GetUrlOpenerProgram();
        const size_t threadsBefore = ThreadCount();
        auto going = std::make_unique<Win32WebBrowser>();
        going->SetParent(parent);
        going->Open("http://going.invalid/" + std::to_string(round));
        going.reset();
        EXPECT_EQ(ThreadCount(), threadsBefore) << "round " << round << ": the page thread outlived its browser";
        winapi::SetUrlOpenerProgram(late.string());
        usleep(50000);
        EXPECT_EQ(Opened().find("late"), std::string::npos) << "round " << round;
        winapi::SetUrlOpenerProgram(opener);
    }
}

// An opener that ignores SIGTERM is killed after its grace, so the browser's end does not wait on it.
TEST_F(WebBrowserTest, AnOpenerThatIgnoresTheStopIsKilledAfterItsGrace) {
    const std::filesystem::path stubborn = folder / "stubborn.sh";
    std::ofstream(stubborn) << "#!/bin/sh\ntrap '' TERM\necho stubborn >> '" << (folder / "opened").string()
                            << "'\nwhile :; do sleep 0.02; done\n";
    std::filesystem::permissions(stubborn, std::filesystem::perms::owner_all);
    winapi::SetUrlOpenerProgram(stubborn.string());
    auto going = std::make_unique<Win32WebBrowser>();
    going->SetParent(parent);
    going->Open("http://stubborn.invalid/");
    ASSERT_TRUE(Eventually([this] { return Opened() == "stubborn\n"; }));
    const auto start = std::chrono::steady_clock::now();
    going.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30))
        << "the browser's end waited on its opener";
}

}  // namespace
}  // namespace zubo::toolkit
