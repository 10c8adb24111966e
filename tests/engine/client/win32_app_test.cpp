/*
 * Tests the application object from start to exit, along with the services it offers: command
 * line, device information, restart, opening addresses and the clipboard. Much of this reaches
 * outside the process, so the tests start helper programs and poll until a file or a flag shows
 * that the helper has finished. Names of temporary files contain the process id, which keeps test
 * processes running at the same time apart. The clipboard tests also have to keep handling
 * messages while another program reads from them.
 */
#include "engine/client/win32_app.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "engine/client/i_app_event_listener.h"
#include "engine/client/zubo_app.h"
#include "engine/utils/paths.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"
#include "platform/win32/win32_shell.h"
#include "tests/support/x_display.h"

namespace zubo::toolkit {
namespace {

using namespace winapi;

class AppListener final : public IAppEventListener {
public:
    void* QueryType(int32_t typeId) override { return typeId == kTypeId ? this : nullptr; }
    int32_t GetTypeId() const override { return kTypeId; }
    const char* GetTypeName() const override { return "AppListener"; }
    // Calling Run from inside Run records how a second call is answered. Quit then lets the outer
    // Run end; without it the test would go on waiting in the message loop.
    void OnAppCreated(ZuboApp* app) override {
        events.push_back("created");
        nestedRun = app->Run();
        app->Quit();
    }
    void OnAppExiting(ZuboApp*) override { events.push_back("exiting"); }
    void OnWindowCreated(ZuboApp*) override {}
    void OnPause() override {}
    void OnResume() override {}
    void OnEnterBackground() override {}
    void OnRegisterPushService(const char*, const char*) override {}
    void OnNetworkChanged(int32_t, int32_t) override {}
    void OnLocationUpdated(double, double, double) override {}
    void OnMemoryWarning() override {}
    void OnQuickAction(const char*, int32_t) override {}
    void OnBackgroundFetchFinished(const char*, const char*, bool) override {}
    void OnSearchItem(const char*) override {}
    void OnDeviceVolumeChanged(float) override {}
    void OnSilentSwitchChanged(int32_t) override {}
    void OnVoiceEvent(int32_t) override {}

    std::vector<std::string> events;
    // Starts at 0, so the -1 the test expects can only come from the nested call.
    int32_t nestedRun = 0;
};

TEST(Win32AppTest, KnowsItsCommandLineAndProgram) {
    // Runs of spaces separate arguments and those at either end are dropped, while GetCommandLine
    // returns the text untouched.
    Win32App app("  --Restart  -x 1 ", nullptr);
    EXPECT_EQ(app.GetArgs(), (std::vector<std::string>{"--Restart", "-x", "1"}));
    EXPECT_STREQ(app.GetCommandLine(), "  --Restart  -x 1 ");
    EXPECT_EQ(app.GetProgramName(), "engine_client_tests");
    EXPECT_EQ(ZuboApp::Current(), &app);
    EXPECT_NE(app.Instance(), nullptr);
    EXPECT_EQ(app.GetBatteryLevel(), 100.0f);
    EXPECT_EQ(app.GetMacAddressString(), "");
    EXPECT_NE(app.QueryType(Win32App::kTypeId), nullptr);
    EXPECT_NE(app.QueryType(ZuboApp::kTypeId), nullptr);
    // An id that belongs to neither the class nor its base gives null.
    EXPECT_EQ(app.QueryType(6001), nullptr);
}

TEST(Win32AppTest, DeviceInfoListsItsKeysInOrder) {
    Win32App app("", nullptr);
    const std::string info = app.GetDeviceInfo();
    // Read from the application because the expected text needs it twice, as mac_addr and again as
    // udid. The isp key is listed even though its value is empty.
    const std::string mac = app.GetMacAddress();
    EXPECT_EQ(info, "device_manufacturer=pc,device_model=pc,isp=,mac_addr=" + mac +
                        ",os_name=windows,os_ver=1.0,udid=" + mac);
}

TEST(Win32AppTest, RunTellsTheListenerAndEndsWithTheQuitMessage) {
    // Win32 message queues belong to a thread, so a thread of its own keeps the quit message of
    // this run away from tests that follow. The join makes its checks count within this test.
    std::thread([] {
        Win32App app("", nullptr);
        auto listener = std::make_shared<AppListener>();
        app.SetListener(listener);
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(listener->nestedRun, -1) << "a running application refuses to run again";
        EXPECT_EQ(listener->events, (std::vector<std::string>{"created", "exiting"}));
        EXPECT_FALSE(app.IsRunning());
    }).join();
}

TEST(Win32AppTest, RestartStartsTheProgramAgainWithoutAShell) {
    // A program folder and name with spaces and a quote, which a shell would split.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("restart it's " + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / "restart probe";
    // The probe is copied because the path it runs from is what the restart has to reproduce.
    std::filesystem::copy_file(RESTART_PROBE, program);
    int exitCode = -1;
    zubo::testing::ProgramOutput({program.string()}, &exitCode);
    EXPECT_EQ(exitCode, 0) << "the quit message follows a restart";
    std::string arguments;
    // The restarted program runs on its own after the first one has ended, so its file is polled
    // every 20 ms. A file that is missing or still empty reads as empty text and means another
    // try.
    zubo::testing::WaitFor(
        [&] {
            std::ifstream in(folder / "restarted.txt");
            std::stringstream text;
            text << in.rdbuf();
            arguments = text.str();
            return !arguments.empty();
        },
        [] { usleep(20000); });
    EXPECT_EQ(arguments, "--Restart\n");
    // Backslashes become slashes, and the path stays one argument in spite of its space.
    EXPECT_EQ(Win32App::RestartArguments("\\opt\\my game\\zubo"),
              (std::vector<std::string>{"/opt/my game/zubo", "--Restart"}));
    std::filesystem::remove_all(folder);
}

TEST(Win32AppTest, OpenUrlHandsTheAddressToTheOpener) {
    const std::string record = ::testing::TempDir() + "open-url-" + std::to_string(getpid());
    const std::string script = record + ".sh";
    {
        std::ofstream out(script);
        // The script stores its first argument exactly, without a line end. The address contains
        // an ampersand, which a shell would take as the end of the command, so finding it whole
        // shows that it arrived as a single argument.
        out << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record << "'\n";
    }
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    SetUrlOpenerProgram(script);
    Win32App app("", nullptr);
    EXPECT_TRUE(app.OpenUrl("http://example.invalid/?a=1&b=2"));
    // The opener is a setting of the whole process, so it is put back for other tests.
    SetUrlOpenerProgram("xdg-open");
    std::string opened;
    zubo::testing::WaitFor(
        [&] {
            // The redirection creates the file before printf fills it, so an empty line means that
            // the script is not done yet.
            std::ifstream in(record);
            std::getline(in, opened);
            return !opened.empty();
        },
        [] { usleep(10000); });
    EXPECT_EQ(opened, "http://example.invalid/?a=1&b=2");
    std::filesystem::remove(record);
    std::filesystem::remove(script);
}

class Win32AppClipboardTest : public ::testing::Test {
protected:
    void SetUp() override { ZUBO_REQUIRE_DISPLAY(); }

    // What xclip reads while this process serves the clipboard.
    static std::string ReadWithXclip() {
        std::string output;
        std::atomic<bool> done{false};
        // xclip gets the text from the process that owns the clipboard, which is this one. Waiting
        // for xclip on this thread would block both sides, so it runs on another thread while this
        // one keeps handling messages.
        std::thread reader([&] {
            output = zubo::testing::ProgramOutput({"xclip", "-o", "-selection", "clipboard"});
            done = true;
        });
        zubo::testing::WaitFor([&] { return done.load(); },
                               [] {
                                   MSG message{};
                                   // PM_NOREMOVE leaves posted messages in the queue; the call is
                                   // made for the requests that are handled along the way.
                                   PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
                               });
        // The join comes before output is read, so the reader has finished writing to it.
        reader.join();
        return output;
    }

    static void WriteWithXclip(const std::string& bytes) {
        const std::string file = ::testing::TempDir() + "app-clipboard-" + std::to_string(getpid());
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before it is served.
        std::ofstream(file, std::ios::binary) << bytes;
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
        // comparison.
        ASSERT_TRUE(zubo::testing::ServeClipboard(file));
        std::filesystem::remove(file);
    }

    Win32App app{"", nullptr};
};

TEST_F(Win32AppClipboardTest, TextSetHereIsReadElsewhere) {
    app.SetClipboardText("clip \xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_EQ(ReadWithXclip(), "clip \xE4\xBD\xA0\xE5\xA5\xBD");
    // The byte FF cannot occur in UTF-8, so the text as a whole is refused, not just that byte.
    app.SetClipboardText("bad \xFF utf-8");
    EXPECT_EQ(ReadWithXclip(), "clip \xE4\xBD\xA0\xE5\xA5\xBD") << "invalid text leaves the clipboard as it was";
}

TEST_F(Win32AppClipboardTest, TextFromElsewhereComesBackAsUtf8) {
    // The first text is valid UTF-8 and must come back unchanged. The second is not, and must come
    // back converted, as the same six bytes that begin the first.
    const std::string cases[] = {"\xE4\xB8\x96\xE7\x95\x8C text", "\xCA\xC0\xBD\xE7"};
    const std::string expected[] = {"\xE4\xB8\x96\xE7\x95\x8C text", "\xE4\xB8\x96\xE7\x95\x8C"};
    for (size_t i = 0; i < 2; ++i) {
        WriteWithXclip(cases[i]);
        std::string text;
        EXPECT_TRUE(app.GetClipboardText(&text));
        EXPECT_EQ(text, expected[i]);
    }
}

}  // namespace
}  // namespace zubo::toolkit
