#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/client/win32_app.h"
#include "engine/game/event_queue.h"
#include "engine/game/gesture_mgr.h"
#include "engine/game/i_gesture_host.h"
#include "tests/engine/python/binding/game3d/game3d_fixture.h"
#include "tests/engine/python/binding/game3d/stub_client.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/support/command_output.h"

namespace zubo::python::testing {
namespace {

std::string Output(const std::string& command) { return zubo::testing::RunShell(command).output; }

// Device facts from the real application object; the rest written down.
class PlatformClient final : public StubClient {
public:
    // The udid a script sees in these tests is the application's MAC address, which is why the
    // device test can look it up among the adapters.
    std::string GetUdid() override { return app.GetMacAddress(); }
    std::vector<std::string> GetIpInfo() override { return app.GetIpInfo(); }
    std::string UniversalLogInfo() override { return app.GetDeviceInfo(); }
    // The comma operator records the call first and then yields the value to return.
    bool OpenUrl(const char* address) override { return calls.push_back(std::string("url ") + address), true; }
    void OpenWebPage(const char* address) override { calls.push_back(std::string("web ") + address); }
    void CloseWebPage() override { calls.push_back("web closed"); }
    // Answers false so that the test can see the client's answer travel back to the script.
    bool Restart() override { return calls.push_back("restart"), false; }

    toolkit::Win32App app{"", nullptr};
    std::vector<std::string> calls;
};

// The gesture manager's view of the game: its events go to the harness's queue.
class GestureHost final : public game::IGestureHost {
public:
    // Keeps a reference only, so the queue has to outlive the host.
    explicit GestureHost(game::EventQueue& queue) : queue(queue) {}
    int32_t GetFrameCount() override { return 0; }
    int32_t GetFrameRate() override { return 60; }
    void GetWindowClientSize(int32_t* width, int32_t* height) override {
        *width = 800;
        *height = 600;
    }
    void PostEvent(common::IEvent* event) override { queue.PostEvent(event); }
    void RemoveEventById(uint32_t id) override { queue.RemoveEventById(id); }

private:
    game::EventQueue& queue;
};

// Publishes the recording client and a real gesture manager, and gives each test a temporary
// folder for the pictures it makes.
class Game3dPlatformTest : public Game3dFixture {
protected:
    void PublishMore() override {
        char pattern[] = "/tmp/game3d_pictureXXXXXX";
        folder = mkdtemp(pattern);
        harness.Publish("IClient_1.26", static_cast<client::IClient*>(&client));
        harness.Publish("IGestureMgr_1.0", static_cast<game::IGestureMgr*>(&gestures));
    }
    void TearDown() override {
        // The fixture is taken down before the folder is deleted, so nothing the scripts still
        // hold loses its files early.
        Game3dFixture::TearDown();
        std::system(("rm -rf '" + folder + "'").c_str());
    }
    // Only builds a path inside the folder; the file need not exist, and some tests want it
    // missing.
    std::string Picture(const std::string& name) const { return folder + "/" + name; }

    std::string folder;
    PlatformClient client;
    // Declared before the gesture manager, which is constructed on it. The queue belongs to the
    // base fixture and so already exists at this point.
    GestureHost host{harness.game.queue};
    game::GestureMgr gestures{host};
};

TEST_F(Game3dPlatformTest, MobileOnlyFunctionsKeepTheirParsingAndFixedAnswers) {
    // Each entry pairs a call with the repr of its fixed answer. The arguments are well formed, so
    // the table also shows which optional ones may be left out, as with schedule_notice, which is
    // called with none and with four.
    const struct {
        const char* call;
        const char* result;
    } cases[] = {
        {"game3d.cancel_notice(3)", "False"},
        {"game3d.request_push_service()", "None"},
        {"game3d.open_sms('hi')", "False"},
        {"game3d.open_app('a', 'b')", "False"},
        {"game3d.show_gm_float_button(True, 'r', 'm')", "None"},
        {"game3d.stop_vibrate(1, 2, 3)", "None"},
        {"game3d.get_info_plist('k')", "''"},
        {"game3d.get_network_type('any')", "-1"},
        {"game3d.get_mac_address()", "''"},
        {"game3d.get_rotation()", "0"},
        {"game3d.activate_accelerometer(True, 0.1)", "False"},
        {"game3d.get_acceleration()", "(0.0, 0.0, 0.0)"},
        {"game3d.activate_software_motion_sensor(1, True, 0.5)", "False"},
        {"game3d.get_software_motion_sensor(2)", "(0.0, 0.0, 0.0, 0.0)"},
        {"game3d.get_compass_angle()", "0.0"},
        {"game3d.is_notch_screen()", "(False, -1, -1, -1, -1)"},
        {"game3d.get_mali_gpu_core_num()", "-1"},
        {"game3d.get_battery_level()", "100.0"},
        {"game3d.start_arkit()", "False"},
        {"game3d.update_arkit()", "True"},
        {"game3d.add_core_spotlight('a', 'b', 'c', 'd', 'e', 'f')", "False"},
        {"game3d.request_permission(1, 'camera')", "False"},
        {"game3d.get_session()", "''"},
        {"game3d.is_running_on_emulator()", "True"},
        {"game3d.get_running_process()", "[]"},
        {"game3d.schedule_notice()", "0"},
        {"game3d.schedule_notice(5, 2, 'text', 'bell')", "0"},
        {"game3d.fetch_device_survey_info(True, 5L)", "None"},
        {"game3d.save_video_preview_image('v', 'i', 1.5, 3)", "False"},
        {"game3d.save_video_to_gallery('v')", "-1"},
        {"game3d.play_video('intro.mp4', None, 1, 1, 0, 0, 0, 10, 10, True)", "False"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.call), c.result) << c.call;
    }
    // None of the calls above may leave an event behind, not even those about notices or
    // permissions.
    EXPECT_EQ(harness.game.queue.GetEventCount(), 0u);
    // Arguments are still parsed although the answers are fixed, so a wrong type or count has to
    // raise.
    const char* wrong[] = {"game3d.cancel_notice('x')", "game3d.get_rotation(1)", "game3d.open_app('a')",
                           "game3d.schedule_notice('x')"};
    for (const char* call : wrong) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that leaves the rest of the message open. The streamed Eval runs only when the
        // expectation fails.
        EXPECT_EQ(Eval(call).rfind("<error: exceptions.TypeError", 0), 0u) << call << Eval(call);
    }
    // This function reports a missing argument with its own RuntimeError, unlike the TypeError of
    // the calls above.
    EXPECT_EQ(Eval("game3d.save_video_to_gallery()"), "<error: exceptions.RuntimeError: invalid arguments.>");
    // The log is checked for at least one entry, so further messages of the same kind do not break
    // the test.
    EXPECT_GE(harness.log.Count("game3d module start_arkit"), 1u);
}

TEST_F(Game3dPlatformTest, UrlsWebViewAndRestartReachTheClient) {
    // Python evaluates a tuple from left to right, so the order of the recorded calls is fixed.
    // The argument to remove_web_view is accepted and has no effect on the record, and the final
    // False is the client's own answer to restart.
    EXPECT_EQ(Eval("(game3d.open_url('http://x'), game3d.open_web_view('http://y'), game3d.remove_web_view(1), "
                   "game3d.restart())"),
              "(True, None, None, False)");
    EXPECT_EQ(client.calls, (std::vector<std::string>{"url http://x", "web http://y", "web closed", "restart"}));
}

TEST_F(Game3dPlatformTest, DeviceFactsAgreeWithIproute2) {
    // ip -o -4 addr: the first global Ethernet address with its prefix as the mask.
    std::string expected = "('', '')";
    const std::string addresses = Output("ip -o -4 addr show scope global");
    const size_t inet = addresses.find("inet ");
    // Without a global address the pair of empty strings set above stays the expected answer.
    if (inet != std::string::npos) {
        const size_t slash = addresses.find('/', inet);
        // Skips the five characters of "inet " and takes everything up to the slash.
        const std::string address = addresses.substr(inet + 5, slash - inet - 5);
        const int prefix = std::atoi(addresses.c_str() + slash + 1);
        // A prefix of 20 shifts by 12 and gives 0xFFFFF000, which prints as 255.255.240.0. Prefix
        // 0 is handled apart because shifting a 32-bit value by 32 is undefined.
        const uint32_t bits = prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix);
        const std::string mask = std::to_string(bits >> 24) + "." + std::to_string((bits >> 16) & 255) + "." +
                                 std::to_string((bits >> 8) & 255) + "." + std::to_string(bits & 255);
        expected = "('" + address + "', '" + mask + "')";
    }
    EXPECT_EQ(Eval("game3d.get_ip_infos()"), expected) << addresses;
    // The udid is one adapter's MAC address as ip -o link lists it.
    std::string udid = Eval("game3d.get_udid()");
    // A machine without a usable adapter answers None, and then there is nothing to compare.
    if (udid != "None") {
        // Drops the quotes of the Python repr. The steps below turn dashes into colons and lower
        // the case, since that is how ip prints a MAC address.
        udid = udid.substr(1, udid.size() - 2);
        std::replace(udid.begin(), udid.end(), '-', ':');
        // The lambda takes unsigned char because tolower is undefined for negative values other
        // than EOF.
        std::transform(udid.begin(), udid.end(), udid.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_NE(Output("ip -o link").find("link/ether " + udid), std::string::npos) << udid;
    }
    const std::string info = Eval("game3d.tamlorn_universal_log_info()");
    // The expected prefix begins with a quote because the text is compared as a repr.
    EXPECT_EQ(info.rfind("'device_manufacturer=", 0), 0u) << info;
    // Extra arguments are ignored, and a second call gives the same text as the first.
    EXPECT_EQ(Eval("game3d.tamlorn_universal_log_info(1, 2)"), info);
}

TEST_F(Game3dPlatformTest, PicturesMadeByImageMagick) {
    // An ASSERT, because every later step reads this picture.
    ASSERT_EQ(std::system(("convert -size 40x30 -depth 8 gradient:red-blue '" + Picture("source.png") + "'").c_str()),
              0);
    EXPECT_EQ(Eval("game3d.get_image_size('" + Picture("source.png") + "')"), "(40, 30)");
    EXPECT_EQ(Eval("game3d.get_image_size('" + Picture("missing.png") + "')"), "None");
    // Reads a PNG and writes a BMP: the output format follows the target's extension, which
    // identify confirms on the next line.
    EXPECT_EQ(Eval("game3d.scale_image('" + Picture("source.png") + "', 20, 15, '" + Picture("small.bmp") + "')"),
              "True");
    EXPECT_EQ(Output("identify -format '%m %w %h' '" + Picture("small.bmp") + "'"), "BMP3 20 15");
    // The four numbers are left, top, right and bottom, not a size: 25 - 5 by 14 - 4 gives the 20
    // by 10 picture checked below.
    EXPECT_EQ(Eval("game3d.crop_image('" + Picture("source.png") + "', 5, 4, 25, 14, '" + Picture("part.png") + "')"),
              "True");
    EXPECT_EQ(Output("identify -format '%m %w %h' '" + Picture("part.png") + "'"), "PNG 20 10");
    // Cuts the same rectangle with ImageMagick, written as size plus offset. The +repage drops the
    // remembered canvas offset, so that only the cut pixels are left to compare.
    ASSERT_EQ(std::system(
                  ("convert '" + Picture("source.png") + "' -crop 20x10+5+4 +repage '" + Picture("reference.png") + "'")
                      .c_str()),
              0);
    // The AE metric counts differing pixels, so 0 means that the pictures match exactly. compare
    // prints it on the error stream, hence the redirection.
    EXPECT_EQ(Output("compare -metric AE '" + Picture("part.png") + "' '" + Picture("reference.png") + "' null: 2>&1"),
              "0");
    // None is accepted where a path is expected, and it fails with False like an unreadable file
    // instead of raising.
    const struct {
        const char* call;
        const char* result;
    } failures[] = {
        {"game3d.scale_image(None, 2, 2, 'x.png')", "False"},
        {"game3d.scale_image('/nonexistent.png', 2, 2, None)", "False"},
        {"game3d.crop_image(None, 0, 0, 1, 1, None)", "False"},
        {"game3d.scale_image('/nonexistent.png', 2, 2, '/tmp/x.png')", "False"},
    };
    for (const auto& c : failures) {
        EXPECT_EQ(Eval(c.call), c.result) << c.call;
    }
}

TEST_F(Game3dPlatformTest, GalleryCallbackHearsMinusOneInTheNextStep) {
    EXPECT_EQ(Eval("game3d.save_image_to_gallery('a.png', lambda code: fired.append(code))"), "-1");
    // The code is returned at once, but the callback only waits in the queue; an entry here would
    // mean that it ran inside the call.
    EXPECT_EQ(Eval("fired"), "[]");
    Step();
    EXPECT_EQ(Eval("fired"), "[-1]");
    // A second step shows that the callback ran once and was then dropped.
    Step();
    EXPECT_EQ(Eval("fired"), "[-1]");
    // Without a callback nothing is queued, so the event count below stays at zero.
    EXPECT_EQ(Eval("game3d.save_image_to_gallery('a.png')"), "-1");
    EXPECT_EQ(harness.game.queue.GetEventCount(), 0u);
}

TEST_F(Game3dPlatformTest, GesturesKeepOneRecogniserPerTypeAndCheckNames) {
    ASSERT_TRUE(
        Exec("game3d.activate_gesture(game3d.GT_Taps, lambda: fired.append(1))\n"
             "game3d.activate_gesture(game3d.GT_Taps, lambda: fired.append(2))\n"));
    // Counts what waits in the harness's queue, where the host forwards the manager's events. No
    // step has run yet, so nothing has been consumed.
    EXPECT_EQ(harness.game.queue.GetEventCount(), 2u);
    EXPECT_EQ(Eval("game3d.set_gesture_property(3, 'max_taps', 2)"), "None");
    // No touch has happened, so the values read as zeros, and a point comes back as a pair.
    EXPECT_EQ(Eval("(game3d.get_gesture_property(3, 'taps'), game3d.get_gesture_property(3, 'point'))"), "(0, (0, 0))");
    // The type is checked, then the property name for that type, then the value. A known property
    // with a value of the wrong kind raises TypeError, not ValueError.
    const struct {
        const char* call;
        const char* error;
    } cases[] = {
        {"game3d.get_gesture_property(1, 'taps')", "<error: exceptions.ValueError: Invalid gesture type>"},
        {"game3d.get_gesture_property(3, 'direction')", "<error: exceptions.ValueError: Invalid property>"},
        {"game3d.set_gesture_property(0, 'direction', 1)", "<error: exceptions.ValueError: Invalid property>"},
        {"game3d.set_gesture_property(0, 'dir_count', 'x')", "<error: exceptions.TypeError: an integer is required>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Eval(c.call), c.error) << c.call;
    }
    // This property takes a fraction, whereas dir_count above insists on an integer.
    EXPECT_EQ(Eval("game3d.set_gesture_property(0, 'min_dist_ratio', 0.2)"), "None");
}

}  // namespace
}  // namespace zubo::python::testing
