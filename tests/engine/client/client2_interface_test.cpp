/*
 * Calls a started client through its interface and checks the answer together with what the call
 * set off. Operations of the application and changes of the display mode show up as entries in the
 * harness's journal, and EntriesOf cuts out those made by a single call. The sensor tests put a
 * window of their own into the harness before the start, so that they decide what the sensors
 * answer. Other tests go the opposite way and call the functions that the game was given at the
 * start. The last ones shut the client down themselves and check what it still answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/client/arkit_records.h"
#include "engine/client/client2.h"
#include "engine/client/motion_records.h"
#include "engine/client/win32_window.h"
#include "platform/win32/win32_constants.h"
#include "platform/win32/win32_messages.h"
#include "tests/engine/client/client_harness.h"

namespace zubo::client::testing {
namespace {

// The two overloads turn answers into text, so that one table can hold calls of different types. A
// string literal would also land here, because a pointer converts to bool, so texts must not be
// passed through Text.
std::string Text(bool value) { return value ? "true" : "false"; }

// The brackets keep the borders between elements visible: a and b give [a][b], which differs from
// a single ab.
std::string Text(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& value : values) {
        text += "[" + value + "]";
    }
    return text;
}

// Each test gets a new fixture object, and with it a harness and a client that no other test has
// touched.
class Client2InterfaceTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test's body from running, so the bodies can rely on a started
    // client.
    void SetUp() override { ASSERT_TRUE(harness.Start()); }

    // Hands out the interface, so calls made through it go the way a user of IClient takes.
    IClient& Client() { return *harness.client; }
    // The journal entries made by one call.
    template <typename Call>
    std::vector<std::string> EntriesOf(Call call) {
        // The size is remembered rather than an iterator, which might not survive the journal's
        // growth during the call.
        const size_t before = harness.journal.size();
        call();
        return std::vector<std::string>(harness.journal.begin() + static_cast<std::ptrdiff_t>(before),
                                        harness.journal.end());
    }

    ClientHarness harness;
};

TEST_F(Client2InterfaceTest, ApplicationOperationsAreHandedOnUnchanged) {
    // One row of the table: the journal entry the call must leave, the call itself and its answer
    // as text. The entry includes the arguments, which shows that they arrive unchanged and in
    // their order.
    struct Case {
        const char* entry;
        std::function<std::string(IClient&)> call;
        const char* result;
    };
    // Passed to the three calls that need a matrix. Its contents are not compared, only the calls'
    // answers and entries.
    float matrix[16] = {};
    // A call that returns nothing is followed by a comma and an empty text, so that its lambda
    // fits the table too. The names on the two sides are not always alike: GetUdid leaves the
    // entry GetMacAddress, GetMacAddress leaves GetMacAddressString, and UniversalLogInfo leaves
    // GetDeviceInfo. Flags appear in the entries as 1 and 0.
    const std::vector<Case> kCases = {
        {"IsOutlawDevice", [](IClient& c) { return Text(c.IsOutlawDevice()); }, "true"},
        {"GetRunningProcess", [](IClient& c) { return Text(c.GetRunningProcess()); }, "[p]"},
        {"IsBluetoothHeadsetConnected", [](IClient& c) { return Text(c.IsBluetoothHeadsetConnected()); }, "true"},
        {"SetClipboardText x", [](IClient& c) { return c.SetClipboardText("x"), ""; }, ""},
        {"GetMacAddress", [](IClient& c) { return c.GetUdid(); }, "mac"},
        {"GetAppMetaData a b", [](IClient& c) { return c.GetAppMetaData("a", "b"); }, "meta"},
        {"GetIpInfo", [](IClient& c) { return Text(c.GetIpInfo()); }, "[ip]"},
        {"ScheduleNotice 60 1 hi default",
         [](IClient& c) { return std::to_string(c.ScheduleNotice(60, 1, "hi", "default")); }, "7"},
        {"CancelNotice 4", [](IClient& c) { return Text(c.CancelNotice(4)); }, "true"},
        {"RequestPushService", [](IClient& c) { return c.RequestPushService(), ""; }, ""},
        {"CancelAllNotifications", [](IClient& c) { return c.CancelAllNotifications(), ""; }, ""},
        {"OpenUrl u", [](IClient& c) { return Text(c.OpenUrl("u")); }, "true"},
        {"OpenGmWebView r f", [](IClient& c) { return c.OpenGmWebView("r", "f"), ""; }, ""},
        {"SetRoleId r", [](IClient& c) { return c.SetRoleId("r"), ""; }, ""},
        {"ShowAppstoreRatebox id", [](IClient& c) { return c.ShowAppstoreRatebox("id"), ""; }, ""},
        {"ShowGmFloatButton 1 r m", [](IClient& c) { return c.ShowGmFloatButton(true, "r", "m"), ""; }, ""},
        {"SetKobridgeToken t", [](IClient& c) { return c.SetKobridgeToken("t"), ""; }, ""},
        {"OpenWebPage w", [](IClient& c) { return c.OpenWebPage("w"), ""; }, ""},
        {"CloseWebPage", [](IClient& c) { return c.CloseWebPage(), ""; }, ""},
        {"StartVibrate 30", [](IClient& c) { return c.StartVibrate(30), ""; }, ""},
        {"StopVibrate", [](IClient& c) { return c.StopVibrate(), ""; }, ""},
        {"GetInfoPlist k", [](IClient& c) { return c.GetInfoPlist("k"); }, "plist"},
        {"GetMacAddressString", [](IClient& c) { return c.GetMacAddress(); }, "mac text"},
        {"GetDeviceInfo", [](IClient& c) { return c.UniversalLogInfo(); }, "device"},
        {"GetNetworkType", [](IClient& c) { return std::to_string(c.GetNetworkType()); }, "3"},
        {"StartUpdatingLocation", [](IClient& c) { return Text(c.StartUpdatingLocation()); }, "true"},
        {"StopUpdatingLocation", [](IClient& c) { return c.StopUpdatingLocation(), ""; }, ""},
        {"OpenLocationSetting", [](IClient& c) { return c.OpenLocationSetting(), ""; }, ""},
        {"IsRunningOnEmulator", [](IClient& c) { return Text(c.IsRunningOnEmulator()); }, "true"},
        {"Restart", [](IClient& c) { return Text(c.Restart()); }, "true"},
        {"SetKeepScreenOn 1", [](IClient& c) { return c.SetKeepScreenOn(true), ""; }, ""},
        {"GetDistroId", [](IClient& c) { return c.GetDistroId(); }, "distro"},
        {"GetGovernorInfo", [](IClient& c) { return c.GetGovernorInfo(); }, "governor"},
        {"GetBatteryLevel", [](IClient& c) { return std::to_string(static_cast<int>(c.GetBatteryLevel())); }, "55"},
        {"StartScreenRecording", [](IClient& c) { return Text(c.StartScreenRecording()); }, "true"},
        {"StopScreenRecording", [](IClient& c) { return Text(c.StopScreenRecording()); }, "true"},
        {"StartArkit", [](IClient& c) { return Text(c.StartArkit()); }, "true"},
        {"StopArkit", [](IClient& c) { return Text(c.StopArkit()); }, "true"},
        {"UpdateArkit", [](IClient& c) { return Text(c.UpdateArkit()); }, "true"},
        {"HandleArkitEvents",
         [](IClient& c) {
             // The answer comes back through a pointer, so one of its fields is turned into text
             // to fit the table.
             toolkit::ArkitEventCounts counts;
             c.HandleArkitEvents(&counts);
             return std::to_string(counts.added);
         },
         "1"},
        {"GetArkitAnchors",
         [](IClient& c) {
             std::vector<toolkit::ArkitPlane> planes;
             c.GetArkitAnchors(&planes);
             return std::to_string(planes.size());
         },
         "2"},
        {"GetArkitProjection", [&](IClient& c) { return Text(c.GetArkitProjection(matrix)); }, "true"},
        {"GetArkitTransform", [&](IClient& c) { return Text(c.GetArkitTransform(matrix)); }, "true"},
        {"ArkitHittestByTypes 3 4 5", [&](IClient& c) { return Text(c.ArkitHittestByTypes(3, 4, 5, matrix)); }, "true"},
        {"StartBroadcastLive 1 0", [](IClient& c) { return Text(c.StartBroadcastLive(true, false)); }, "true"},
        {"StopBroadcastLive", [](IClient& c) { return Text(c.StopBroadcastLive()); }, "true"},
        {"IsSupportBroadcastLive", [](IClient& c) { return Text(c.IsSupportBroadcastLive()); }, "true"},
        {"IsMicInBroadcastLiveEnabled", [](IClient& c) { return Text(c.IsMicInBroadcastLiveEnabled()); }, "true"},
        {"IsCamInBroadcastLiveEnabled", [](IClient& c) { return Text(c.IsCamInBroadcastLiveEnabled()); }, "true"},
        {"EnableMicInBroadcastLive 1", [](IClient& c) { return c.EnableMicInBroadcastLive(true), ""; }, ""},
        {"EnableCamInBroadcastLive 0", [](IClient& c) { return c.EnableCamInBroadcastLive(false), ""; }, ""},
        {"SetCoreSpotlightDomainIdentifier d", [](IClient& c) { return c.SetCoreSpotlightDomainIdentifier("d"), ""; },
         ""},
        {"AddCoreSpotlight a b c d e f",
         [](IClient& c) { return Text(c.AddCoreSpotlight("a", "b", "c", "d", "e", "f")); }, "true"},
        {"RemoveCoreSpotlightWithDomainIdentifier d",
         [](IClient& c) { return c.RemoveCoreSpotlightWithDomainIdentifier("d"), ""; }, ""},
        {"RemoveCoreSpotlightWithUniqueIdentifier u",
         [](IClient& c) { return c.RemoveCoreSpotlightWithUniqueIdentifier("u"), ""; }, ""},
        {"RemoveAllCoreSpotlight", [](IClient& c) { return c.RemoveAllCoreSpotlight(), ""; }, ""},
        {"SetUserActivityType t", [](IClient& c) { return c.SetUserActivityType("t"), ""; }, ""},
        {"SetUserActivity a b c d e f",
         [](IClient& c) { return Text(c.SetUserActivity("a", "b", "c", "d", "e", "f")); }, "true"},
        {"StartDownloadSession s", [](IClient& c) { return c.StartDownloadSession("s"), ""; }, ""},
        {"StartDownloadSessionWithoutCancel s", [](IClient& c) { return c.StartDownloadSessionWithoutCancel("s"), ""; },
         ""},
        {"FetchFile from to", [](IClient& c) { return c.FetchFile("from", "to"), ""; }, ""},
        {"ResumeFetch", [](IClient& c) { return c.ResumeFetch(), ""; }, ""},
        {"CancelFetch", [](IClient& c) { return c.CancelFetch(), ""; }, ""},
        {"StoreSession s", [](IClient& c) { return c.StoreSession("s"), ""; }, ""},
        {"GetSession", [](IClient& c) { return c.GetSession(); }, "session"},
    };
    for (const Case& c : kCases) {
        std::string result;
        // The answer leaves through the captured variable, because EntriesOf itself returns the
        // entries.
        const std::vector<std::string> entries = EntriesOf([&] { result = c.call(Client()); });
        // The comparison is with a list of exactly one entry, so a call that reaches the
        // application twice, or sets off something else as well, fails too.
        EXPECT_EQ(entries, std::vector<std::string>{c.entry}) << c.entry;
        EXPECT_EQ(result, c.result) << c.entry;
    }
}

TEST_F(Client2InterfaceTest, TheClientAnswersSomeOfTheApplicationsQuestionsItself) {
    std::string clipboard = "old";
    // The inner expectation checks the answer and the outer one the entries, both for the same
    // single call.
    EXPECT_EQ(EntriesOf([&] { EXPECT_TRUE(Client().GetClipboardText(&clipboard)); }),
              std::vector<std::string>{"GetClipboardText empty"})
        << "the output is emptied before the call";
    EXPECT_EQ(clipboard, "clip");
    // The empty list shows that the client answers with the arguments without leaving an entry for
    // the application.
    EXPECT_EQ(EntriesOf([&] {
                  EXPECT_EQ(Client().GetAppArgs(), (std::vector<std::string>{"--play", "fast"}));
              }),
              std::vector<std::string>{});
    EXPECT_EQ(Client().GetAppName(), harness.app.GetProgramName());
    EXPECT_EQ(Client().GetSdkInstance(), nullptr);
    int32_t width = 0;
    int32_t height = 0;
    Client().GetDesktopSize(&width, &height);
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    int32_t x = 0;
    int32_t y = 0;
    // The window still stands where the start centred it: (1920 - 1280) / 2 and (1080 - 720) / 2.
    Client().GetWindowPos(&x, &y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 180);
    EXPECT_EQ(Client().GetWindow(), harness.client->GetWindow());
}

// The thread is joined in the statement that starts it, so the fixture it uses outlives it.
TEST_F(Client2InterfaceTest, IsKeyOnAnswersTheToggleNotTheHeldKey) {
    // Key messages taken from the thread's own queue move its key state; a thread of its own
    // starts with Caps Lock off.
    std::thread([this] {
        using namespace winapi;
        // The low word is a repeat count of 1, and the scan code follows from bit 16.
        const LPARAM capsLock = 1 | (0x3A << 16);
        const auto take = [](UINT message, LPARAM lParam) {
            // Without a window the message goes to the queue of the calling thread, the one whose
            // key state is asked for.
            PostMessageA(nullptr, message, VK_CAPITAL, lParam);
            MSG taken{};
            // Taking the messages out is what moves the key state, so the loop runs until the
            // queue is empty.
            while (PeekMessageA(&taken, nullptr, 0, 0, PM_REMOVE) != 0) {
            }
        };
        EXPECT_FALSE(Client().IsKeyOn(VK_CAPITAL));
        take(WM_KEYDOWN, capsLock);
        EXPECT_TRUE(Client().IsKeyOn(VK_CAPITAL)) << "held and on";
        // A release carries two more bits: the key was down before, and it is now going up.
        take(WM_KEYUP, capsLock | KF_REPEAT_BIT | KF_UP_BIT);
        EXPECT_TRUE(Client().IsKeyOn(VK_CAPITAL)) << "released, still on";
        // Only a press flips the toggle, so the second one switches it off while the key is held.
        // An answer based on the held key would be wrong here and after the first release.
        take(WM_KEYDOWN, capsLock);
        EXPECT_FALSE(Client().IsKeyOn(VK_CAPITAL)) << "held but off";
        take(WM_KEYUP, capsLock | KF_REPEAT_BIT | KF_UP_BIT);
        EXPECT_FALSE(Client().IsKeyOn(VK_CAPITAL));
    }).join();
}

// A window with sensors that answer as the test says.
class SensorWindow final : public toolkit::Win32Window {
public:
    // The overrides ignore the requested state and interval and return what the test has put into
    // answer.
    bool ActivateAccelerometer(bool, float) override { return answer; }
    bool ActivateGyroscope(bool, float) override { return answer; }
    bool ActivateSoftwareMotionSensor(int32_t, bool, float) override { return answer; }
    // Gives each software sensor its own value, so that a mixed-up index shows: Feed(5) leaves 5
    // in all parts of the rotation rate and 5, 6 and 7 as the first values of sensors 0, 1 and 2.
    void Feed(float value) {
        SetRotationRate(toolkit::MotionVector{value, value, value});
        for (int32_t index = 0; index < 3; ++index) {
            toolkit::MotionSensorReading reading;
            reading.values[0] = value + static_cast<float>(index);
            SetSoftwareMotionSensor(index, reading);
        }
    }

    bool answer = true;
};

// Of the four combinations only one clears the reading: switching off with the window's consent.
// If the window refuses, or the sensor is switched on, the fed value stays.
TEST(Client2SensorTest, SwitchingASensorOffResetsItsReadingOnlyWhenTheWindowAgrees) {
    const struct {
        bool enable;
        bool answer;
        float expected;
    } kCases[] = {{false, true, 0.0f}, {false, false, 5.0f}, {true, true, 5.0f}, {true, false, 5.0f}};
    for (const auto& c : kCases) {
        ClientHarness harness;
        auto window = std::make_shared<SensorWindow>();
        // The client has to be made with this window before the start; the window's answer can
        // still be changed afterwards, since the client asks it at each call.
        harness.MakeClient(window);
        ASSERT_TRUE(harness.Start());
        IClient& client = *harness.client;
        window->answer = c.answer;
        window->Feed(5.0f);
        EXPECT_EQ(client.ActivateGyroscope(c.enable, 0.1f), c.answer);
        EXPECT_EQ(client.GetGyroscopeRotation()->y, c.expected) << c.enable << c.answer;
        EXPECT_EQ(client.ActivateSoftwareMotionSensor(2, c.enable, 0.1f), c.answer);
        // Sensor 2 was fed 5 + 2, so it reads 7 where it isn't reset.
        EXPECT_EQ(client.GetSoftwareMotionSensor(2)->values[0], c.expected == 0.0f ? 0.0f : 7.0f);
        EXPECT_EQ(client.GetSoftwareMotionSensor(0)->values[0], 5.0f) << "the other sensors keep theirs";
        // Only the answer is compared, because Feed sets no acceleration.
        EXPECT_EQ(client.ActivateAccelerometer(c.enable, 0.1f), c.answer);
    }
}

TEST(Client2SensorTest, SoftwareSensorsBeyondTheSecondShareTheThirdRecord) {
    ClientHarness harness;
    auto window = std::make_shared<SensorWindow>();
    harness.MakeClient(window);
    ASSERT_TRUE(harness.Start());
    window->Feed(10.0f);
    // Feeding 10 leaves 12 in the third record, and the indexes 7 and -1 must both read it, so a
    // negative index is accepted as well.
    const struct {
        int32_t index;
        float first;
    } kCases[] = {{0, 10.0f}, {1, 11.0f}, {2, 12.0f}, {7, 12.0f}, {-1, 12.0f}};
    for (const auto& c : kCases) {
        EXPECT_EQ(harness.client->GetSoftwareMotionSensor(c.index)->values[0], c.first) << c.index;
    }
    // The same address is expected, not just an equal value.
    EXPECT_EQ(harness.client->GetSoftwareMotionSensor(7), harness.client->GetSoftwareMotionSensor(2));
}

TEST(Client2SensorTest, ThisPlatformsWindowHasNoSensorsToSwitchOn) {
    ClientHarness harness;
    ASSERT_TRUE(harness.Start());
    IClient& client = *harness.client;
    EXPECT_FALSE(client.ActivateAccelerometer(true, 0.1f));
    EXPECT_FALSE(client.ActivateGyroscope(true, 0.1f));
    // Switching off is answered with true even though there is no gyroscope, while switching on is
    // refused.
    EXPECT_TRUE(client.ActivateGyroscope(false, 0.1f));
    EXPECT_FALSE(client.ActivateSoftwareMotionSensor(0, true, 0.1f));
    // The acceleration can still be read and is zero, so callers get a record even without a
    // sensor.
    EXPECT_EQ(client.GetAcceleration()->x, 0.0f);
}

TEST_F(Client2InterfaceTest, FullScreenChangesTheDisplayModeAndComesBack) {
    // The modes that the harness's display accepts; a change to a size that isn't listed fails.
    harness.display.offered = {{1280, 720, 32}, {1920, 1080, 32}};
    Client2& client = *harness.client;
    // Asks for the desktop's size anew at each use, since it follows the display mode: 1280x720 in
    // full screen and 1920x1080 after the return.
    const auto size = [&] {
        int32_t width = 0;
        int32_t height = 0;
        client.GetDesktopSize(&width, &height);
        return std::to_string(width) + "x" + std::to_string(height);
    };

    EXPECT_EQ(EntriesOf([&] { EXPECT_TRUE(client.SetFullScreen(1280, 720, false)); }), std::vector<std::string>{})
        << "not in full screen: nothing changes";
    EXPECT_FALSE(client.IsFullScreen());
    EXPECT_EQ(size(), "1920x1080");

    // The first real switch leaves one change in the journal, with the colour depth after the
    // size. Asking for the same mode again must leave none.
    EXPECT_EQ(EntriesOf([&] { EXPECT_TRUE(client.SetFullScreen(1280, 720, true)); }),
              std::vector<std::string>{"display change 1280x720x32"});
    EXPECT_TRUE(client.IsFullScreen());
    EXPECT_EQ(size(), "1280x720");
    EXPECT_EQ(EntriesOf([&] { EXPECT_TRUE(client.SetFullScreen(1280, 720, true)); }), std::vector<std::string>{})
        << "already there";

    // This size isn't offered. The change is tried and then undone, and the client ends on the
    // desktop's mode, not in the 1280 by 720 full screen it had before.
    EXPECT_EQ(EntriesOf([&] { EXPECT_FALSE(client.SetFullScreen(1000, 700, true)); }),
              (std::vector<std::string>{"display change 1000x700x32", "display restore"}));
    EXPECT_FALSE(client.IsFullScreen()) << "back on the desktop's mode";
    EXPECT_EQ(size(), "1920x1080");

    // The refused change has ended full screen, so it is entered again before the ordinary way
    // back is checked.
    ASSERT_TRUE(client.SetFullScreen(1280, 720, true));
    EXPECT_EQ(EntriesOf([&] { EXPECT_TRUE(client.SetFullScreen(1280, 720, false)); }),
              std::vector<std::string>{"display restore"});
    EXPECT_EQ(size(), "1920x1080");
}

// The X server keeps a mode after its program: the shut-down of every way out (exit, a failed start)
// puts the desktop's back, once.
TEST_F(Client2InterfaceTest, ShutdownRestoresTheDesktopsModeLeftInFullScreen) {
    harness.display.offered = {{1280, 720, 32}};
    ASSERT_TRUE(harness.client->SetFullScreen(1280, 720, true));
    // The restore has to be the first entry of the shut-down, ahead of the others it may leave.
    EXPECT_EQ(EntriesOf([&] { harness.client->Shutdown(); }).front(), "display restore");
    EXPECT_FALSE(harness.client->IsFullScreen());
    // A second shut-down is allowed. It may leave other entries, so only a further restore is
    // ruled out.
    const std::vector<std::string> again = EntriesOf([&] { harness.client->Shutdown(); });
    EXPECT_EQ(std::count(again.begin(), again.end(), "display restore"), 0) << "nothing left to restore";
}

TEST_F(Client2InterfaceTest, TheGamesModeCheckIsTheFullScreenSwitch) {
    harness.display.offered = {{1280, 720, 32}};
    // These are the parameters the game was given at the start, so the calls below take the same
    // way as the game's own.
    const game::GameParams& params = harness.game->received;
    EXPECT_TRUE(params.onModeCheck(1280, 720, true));
    EXPECT_TRUE(harness.client->IsFullScreen());
    EXPECT_TRUE(params.onModeCheck(1280, 720, false));
    EXPECT_FALSE(harness.client->IsFullScreen());
    // 800 by 600 is not offered, so the game learns of the refusal from the returned value.
    EXPECT_FALSE(params.onModeCheck(800, 600, true));
}

TEST_F(Client2InterfaceTest, TheGamesQuitRequestReachesTheApplication) {
    // The request must leave this one entry and nothing else, so no shut-down steps show up within
    // the call.
    EXPECT_EQ(EntriesOf([&] { harness.game->received.onQuitRequest(); }), std::vector<std::string>{"Quit"});
}

TEST_F(Client2InterfaceTest, AFailedResizeFromTheGameIsLogged) {
    // The window is not bound: the resize fails.
    harness.game->received.onSizeChanged(640, 480, true);
    const std::vector<std::string> lines = harness.log.Texts();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("Failed to resize window (640, 480, 1)!") != std::string::npos;
    }));
}

TEST_F(Client2InterfaceTest, AfterShutdownTheWindowIsGoneAndItsOperationsAnswerEmpty) {
    // The client object itself lives on in the harness, so it can still be called after the
    // shut-down.
    harness.client->Shutdown();
    IClient& client = Client();
    EXPECT_EQ(client.GetWindow(), nullptr);
    EXPECT_FALSE(client.SetWindowPos(1, 2));
    EXPECT_FALSE(client.SetWindowSize(640, 480, true));
    EXPECT_EQ(client.GetAcceleration(), nullptr);
    // Switching off fails without a window, whereas a window that merely lacks the sensor answers
    // true.
    EXPECT_FALSE(client.ActivateGyroscope(false, 0.1f));
    // Starts at 5, so the zero must have been written by the call. The other position is null,
    // which the call has to accept.
    int32_t x = 5;
    client.GetWindowPos(&x, nullptr);
    EXPECT_EQ(x, 0);
}

}  // namespace
}  // namespace zubo::client::testing
