// The player library loaded as the live-stream module loads it, over ffmpeg's fixtures from files and
// from a loopback http.server: its pictures against ffmpeg's own decode (compare_bgra.py, numpy), its
// messages, errors, loops, seeks, pauses and variants, and calls made from inside its callbacks.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/qlplayer/zaviz_ozidezir.h"
#include "tests/support/command_output.h"
#include "tests/support/http_folder_server.h"
#include "tests/support/temp_path.h"
#include "tests/support/within_seconds.h"

namespace {

using namespace std::chrono_literals;
using zubo::testing::CommandOutput;
using zubo::testing::HttpFolderServer;
using zubo::testing::ScratchFolder;

constexpr const char kFixtures[] = ZUBO_QLLIVE_FIXTURES;

std::string Fixture(const std::string& name) { return std::string(kFixtures) + "/" + name; }

CreateZAvizOZIdezirFunction Entry() {
    static void* library = dlopen(ZUBO_QLPLAYER_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(library, nullptr) << dlerror();
    return library != nullptr ? reinterpret_cast<CreateZAvizOZIdezirFunction>(dlsym(library, kCreateZAvizOZIdezirEntry))
                              : nullptr;
}

// What the player reported, in order; pictures optionally written to a file for compare_bgra.py.
class RecordingCallback final : public TAMLORN_QL::ZAvizOZIdezirCallback {
public:
    struct Size {
        int32_t width;
        int32_t height;
        bool operator==(const Size&) const = default;
    };

    void OnVideoUpdated(int32_t width, int32_t height, const uint8_t* pixels) override {
        std::function<void()> hook;
        {
            std::lock_guard<std::mutex> guard(mutex);
            sizes.push_back({width, height});
            events.push_back("picture");
            if (record.is_open()) {
                record.write(reinterpret_cast<const char*>(&width), 4);
                record.write(reinterpret_cast<const char*>(&height), 4);
                record.write(reinterpret_cast<const char*>(pixels), static_cast<std::streamsize>(width) * height * 4);
            }
            hook = onPicture;
        }
        changed.notify_all();
        if (hook) {
            hook();
        }
    }
    void OnMessage(const char* json) override {
        std::function<void(const std::string&)> hook;
        {
            std::lock_guard<std::mutex> guard(mutex);
            messages.emplace_back(json);
            events.push_back(json);
            hook = onMessage;
        }
        changed.notify_all();
        if (hook) {
            hook(json);
        }
    }
    void OnError(int32_t code) override {
        {
            std::lock_guard<std::mutex> guard(mutex);
            errors.push_back(code);
            events.push_back("error " + std::to_string(code));
        }
        changed.notify_all();
    }

    // Waits up to the time for the condition, checked under the lock.
    bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 20s) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, limit, condition);
    }
    bool WaitForMessage(const std::string& part, size_t count = 1, std::chrono::milliseconds limit = 20s) {
        return WaitFor([&] { return CountLocked(part) >= count; }, limit);
    }
    size_t Count(const std::string& part) {
        std::lock_guard<std::mutex> guard(mutex);
        return CountLocked(part);
    }
    size_t Pictures() {
        std::lock_guard<std::mutex> guard(mutex);
        return sizes.size();
    }
    void RecordTo(const std::string& path) {
        std::lock_guard<std::mutex> guard(mutex);
        record.open(path, std::ios::binary);
    }
    void CloseRecord() {
        std::lock_guard<std::mutex> guard(mutex);
        record.close();
    }
    void Clear() {
        std::lock_guard<std::mutex> guard(mutex);
        sizes.clear();
        messages.clear();
        errors.clear();
        events.clear();
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Size> sizes;
    std::vector<std::string> messages;
    std::vector<int32_t> errors;
    std::vector<std::string> events;
    std::function<void()> onPicture;
    std::function<void(const std::string&)> onMessage;

private:
    size_t CountLocked(const std::string& part) const {
        size_t count = 0;
        for (const std::string& message : messages) {
            count += message.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    std::ofstream record;
};

// A player for one test, released at its end (Release joins the player's thread).
struct Player {
    Player() : player(Entry() != nullptr ? Entry()(&callback) : nullptr) {}
    ~Player() {
        if (player != nullptr) {
            player->Release();
        }
    }
    TAMLORN_QL::ZAvizOZIdezir* operator->() { return player; }

    RecordingCallback callback;
    TAMLORN_QL::ZAvizOZIdezir* player;
};

// The lowest PSNR, the count and the size runs compare_bgra.py gives for the recorded pictures.
std::string Compare(const std::string& file, const std::string& recorded, int first = 0) {
    return CommandOutput(ZUBO_COMPARE_BGRA " '" + file + "' '" + recorded + "' " + std::to_string(first));
}

double LowestPsnr(const std::string& comparison) { return std::atof(comparison.c_str()); }

// The last "curTime" and "wholeTime" reported, read with the callback's lock held.
std::pair<double, double> LastProgressLocked(const RecordingCallback& callback) {
    for (auto it = callback.messages.rbegin(); it != callback.messages.rend(); ++it) {
        double position = -1;
        double whole = -1;
        if (std::sscanf(it->c_str(), "{\"type\":\"onPlayProgress\",\"curTime\":%lf,\"wholeTime\":%lf}", &position,
                        &whole) == 2) {
            return {position, whole};
        }
    }
    return {-1, -1};
}

std::pair<double, double> LastProgress(RecordingCallback& callback) {
    std::lock_guard<std::mutex> guard(callback.mutex);
    return LastProgressLocked(callback);
}

TEST(QLPlayerLibraryTest, TheEntryAnswersNullWithoutACallback) {
    ASSERT_NE(Entry(), nullptr);
    EXPECT_EQ(Entry()(nullptr), nullptr);
}

// Plays the address to its end, every picture recorded, and compares the pictures with ffmpeg's decode
// of the turning clip: all of them, each at its own size across the change.
void ExpectTheTurningClip(Player& played, const std::string& url) {
    ASSERT_NE(played.player, nullptr);
    const std::string recorded = zubo::testing::TempPath("turning.bgra");
    played.callback.RecordTo(recorded);
    played->PlayVod(url.c_str());
    ASSERT_TRUE(played.callback.WaitForMessage("onPlayCompleted"));
    played.callback.CloseRecord();
    const std::string comparison = Compare(Fixture("turning.ts"), recorded);
    ::testing::Test::RecordProperty("comparison", comparison);
    EXPECT_GE(LowestPsnr(comparison), 40.0) << comparison;
    EXPECT_NE(comparison.find(" 50 640x360*25 1280x720*25"), std::string::npos) << comparison;
    EXPECT_EQ(played.callback.Count("onPlayCompleted"), 1u);
    EXPECT_TRUE(played.callback.errors.empty());
}

// The clip's variant, progress in seconds up to its length, one completion.
TEST(QLPlayerLibraryTest, ARecordedClipPlaysPictureForPictureAcrossItsSizeChange) {
    Player played;
    ExpectTheTurningClip(played, Fixture("turning.ts"));
    EXPECT_EQ(played.callback.messages.front(), "{\"type\":\"onGetVbr\",\"current\":\"360p\",\"list\":[\"360p\"]}");
    const auto [position, whole] = LastProgress(played.callback);
    EXPECT_NEAR(whole, 2.0, 0.05);
    EXPECT_EQ(position, whole);
}

TEST(QLPlayerLibraryTest, AnHlsCopyOverHttpPlaysTheSamePictures) {
    HttpFolderServer server(kFixtures);
    ASSERT_TRUE(server.Running());
    Player played;
    ExpectTheTurningClip(played, server.Url("hls/index.m3u8"));
}

// A master playlist's variants by name; the one asked for first, and another on request.
TEST(QLPlayerLibraryTest, AMasterPlaylistsVariantsAreListedAndSwitched) {
    HttpFolderServer server(kFixtures);
    ASSERT_TRUE(server.Running());
    Player played;
    played->PlayUrl(server.Url("variants/master.m3u8").c_str(), "src", "urs", "7", "device", "360p", "{}");
    ASSERT_TRUE(played.callback.WaitForMessage("onGetVbr"));
    EXPECT_EQ(played.callback.messages.front(),
              "{\"type\":\"onGetVbr\",\"current\":\"360p\",\"list\":[\"360p\",\"720p\"]}");
    ASSERT_TRUE(played.callback.WaitFor([&] { return played.callback.sizes.size() >= 3; }));
    played->SetVbr("720p");
    ASSERT_TRUE(played.callback.WaitForMessage("\"current\":\"720p\""));
    ASSERT_TRUE(played.callback.WaitFor([&] {
        return !played.callback.sizes.empty() && played.callback.sizes.back() == RecordingCallback::Size{1280, 720};
    }));
    played->Stop();
    std::lock_guard<std::mutex> guard(played.callback.mutex);
    EXPECT_EQ(played.callback.sizes.front(), (RecordingCallback::Size{640, 360}));
    EXPECT_TRUE(played.callback.errors.empty());
}

// 25 pictures a play: the loop count counts plays; below 1 it plays once.
TEST(QLPlayerLibraryTest, ARecordedClipPlaysAsOftenAsTheLoopCountSays) {
    const struct {
        int32_t count;
        size_t pictures;
    } rows[] = {{3, 75}, {1, 25}, {-5, 25}};
    for (const auto& row : rows) {
        Player played;
        played->PlayVod(Fixture("window.ts").c_str());
        played->SetLoopCount(row.count);
        ASSERT_TRUE(played.callback.WaitForMessage("onPlayCompleted")) << row.count;
        EXPECT_EQ(played.callback.Pictures(), row.pictures) << row.count;
        EXPECT_EQ(played.callback.Count("onPlayCompleted"), 1u);
    }
}

// A seek lands on the place asked for (a share of the length; 1.4 s lies between the clip's key frames,
// and MPEG-TS seeks by time alone) and is reported at once; the end is reached at 1.0; a paused player
// shows the picture sought and nothing more until it resumes.
TEST(QLPlayerLibraryTest, SeeksPausesAndResumes) {
    Player played;
    played->PlayVod(Fixture("turning.ts").c_str());
    ASSERT_TRUE(played.callback.WaitFor([&] { return played.callback.sizes.size() >= 2; }));
    played->Pause();
    played->Seek(0.7f);
    ASSERT_TRUE(played.callback.WaitFor([&] {
        return !played.callback.sizes.empty() && played.callback.sizes.back() == RecordingCallback::Size{1280, 720};
    }));
    ASSERT_TRUE(played.callback.WaitFor([&] { return LastProgressLocked(played.callback).first >= 1.4 - 1e-6; }));
    EXPECT_NEAR(LastProgress(played.callback).first, 1.4, 1e-6);
    const size_t shown = played.callback.Pictures();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(played.callback.Pictures(), shown) << "paused";
    played->Resume();
    ASSERT_TRUE(played.callback.WaitFor([&] { return played.callback.sizes.size() > shown + 3; }));
    played->Seek(1.0f);
    ASSERT_TRUE(played.callback.WaitForMessage("onPlayCompleted"));
    const auto [position, whole] = LastProgress(played.callback);
    EXPECT_EQ(position, whole);
    EXPECT_TRUE(played.callback.errors.empty());
}

// A refresh opens the source again where it plays: its variants are told again, and the clip goes on
// from there, no picture shown twice.
TEST(QLPlayerLibraryTest, ARefreshOpensTheSourceAgainWhereItPlays) {
    Player played;
    played->PlayVod(Fixture("turning.ts").c_str());
    ASSERT_TRUE(played.callback.WaitFor([&] { return played.callback.sizes.size() >= 30; }));
    played->Refresh();
    ASSERT_TRUE(played.callback.WaitForMessage("onGetVbr", 2));
    ASSERT_TRUE(played.callback.WaitForMessage("onPlayCompleted"));
    std::lock_guard<std::mutex> guard(played.callback.mutex);
    EXPECT_GE(played.callback.sizes.size(), 49u);
    EXPECT_LE(played.callback.sizes.size(), 51u);
    EXPECT_EQ(played.callback.sizes.back(), (RecordingCallback::Size{1280, 720}));
    EXPECT_TRUE(played.callback.errors.empty());
}

// A stream whose times start again halfway plays on at its pace: the clock is set again, not run ahead.
TEST(QLPlayerLibraryTest, AStreamWhoseTimesStartAgainKeepsItsPace) {
    Player played;
    const auto started = std::chrono::steady_clock::now();
    played->PlayUrl(Fixture("restarting.ts").c_str(), "", "", "0", "", "", "");
    ASSERT_TRUE(played.callback.WaitForMessage("onPlayCompleted"));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 1800ms) << "two seconds of pictures";
    EXPECT_EQ(played.callback.Pictures(), 50u);
}

TEST(QLPlayerLibraryTest, SourcesThatWillNotOpenOrShowReportTheirErrors) {
    const ScratchFolder scratch("qlplayer-errors");
    const std::string text = (scratch.Path() / "not_a_video.ts").string();
    std::ofstream(text) << "not a video";
    const struct {
        std::string url;
        int32_t code;
    } rows[] = {{(scratch.Path() / "missing.ts").string(), TAMLORN_QL::kErrorOpen},
                {text, TAMLORN_QL::kErrorOpen},
                {"", TAMLORN_QL::kErrorOpen},
                {Fixture("wide.png"), TAMLORN_QL::kErrorFrameSize}};
    for (const auto& row : rows) {
        Player played;
        played->PlayVod(row.url.c_str());
        ASSERT_TRUE(played.callback.WaitFor([&] { return !played.callback.errors.empty(); })) << row.url;
        EXPECT_EQ(played.callback.errors, std::vector<int32_t>{row.code}) << row.url;
        EXPECT_EQ(played.callback.Pictures(), 0u) << row.url;
    }
}

// A channel number through the address pattern of the environment; without a pattern it will not open.
TEST(QLPlayerLibraryTest, LiveChannelsPlayThroughTheAddressPattern) {
    const ScratchFolder scratch("qlplayer-live");
    std::filesystem::create_directories(scratch.Path() / "live" / "12345");
    std::filesystem::copy(Fixture("hls"), scratch.Path() / "live" / "12345");
    HttpFolderServer server(scratch.Path().string());
    ASSERT_TRUE(server.Running());
    unsetenv("QLPLAYER_LIVE_URL");
    {
        Player played;
        played->PlayLive(12345, "{\"src\":\"a\"}");
        ASSERT_TRUE(played.callback.WaitFor([&] { return !played.callback.errors.empty(); }));
        EXPECT_EQ(played.callback.errors, std::vector<int32_t>{TAMLORN_QL::kErrorOpen});
    }
    setenv("QLPLAYER_LIVE_URL", server.Url("live/{channel}/index.m3u8").c_str(), 1);
    Player played;
    played->PlayLive(12345, nullptr);
    EXPECT_TRUE(played.callback.WaitForMessage("onPlayCompleted"));
    EXPECT_EQ(played.callback.Pictures(), 50u);
    EXPECT_TRUE(played.callback.errors.empty());
    unsetenv("QLPLAYER_LIVE_URL");
}

// The callback may call the player again from the player's thread: a stop from a picture, a seek from
// a message; Release ends a player waiting on a server that never answers without waiting for it.
TEST(QLPlayerLibraryTest, CallsFromInsideCallbacksAndAReleaseDuringAStalledOpen) {
    zubo::testing::WithinSeconds(30, "the calls from callbacks", [] {
        {
            Player played;
            played.callback.onPicture = [&] { played->Stop(); };
            played->PlayVod(Fixture("turning.ts").c_str());
            ASSERT_TRUE(played.callback.WaitFor([&] { return !played.callback.sizes.empty(); }));
            std::this_thread::sleep_for(200ms);
            EXPECT_EQ(played.callback.Pictures(), 1u);
            EXPECT_EQ(played.callback.Count("onPlayCompleted"), 0u);
        }
        {
            Player played;
            bool sought = false;
            played.callback.onMessage = [&](const std::string& message) {
                if (!sought && message.find("onPlayProgress") != std::string::npos) {
                    sought = true;
                    played->Seek(0.9f);
                    played->SetVolume(0.25f);
                }
            };
            played->PlayVod(Fixture("turning.ts").c_str());
            ASSERT_TRUE(played.callback.WaitForMessage("onPlayCompleted"));
            EXPECT_LT(played.callback.Pictures(), 15u);
            EXPECT_EQ(played->GetVolume(), 0.25f) << "the volume is kept";
        }
        const int listening = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(listen(listening, 4), 0);
        ASSERT_EQ(getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length), 0);
        const std::string stalled = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/never.m3u8";
        RecordingCallback callback;
        TAMLORN_QL::ZAvizOZIdezir* player = Entry()(&callback);
        player->PlayVod(stalled.c_str());
        std::this_thread::sleep_for(300ms);
        const auto released = std::chrono::steady_clock::now();
        player->Release();
        EXPECT_LT(std::chrono::steady_clock::now() - released, 5s);
        EXPECT_TRUE(callback.errors.empty()) << "a player that gives up reports nothing";
        close(listening);
    });
}

// A Release from inside a callback leaves the player to end itself on its own thread.
TEST(QLPlayerLibraryTest, AReleaseFromACallbackEndsThePlayerOnItsThread) {
    RecordingCallback callback;
    TAMLORN_QL::ZAvizOZIdezir* player = Entry()(&callback);
    std::mutex released;
    bool done = false;
    callback.onPicture = [&] {
        std::lock_guard<std::mutex> guard(released);
        if (!done) {
            done = true;
            player->Release();
        }
    };
    player->PlayVod(Fixture("window.ts").c_str());
    ASSERT_TRUE(callback.WaitFor([&] { return !callback.sizes.empty(); }));
    std::this_thread::sleep_for(200ms);
    // The release has returned (the hook's lock), before the callback object goes.
    std::lock_guard<std::mutex> guard(released);
    EXPECT_TRUE(done);
    EXPECT_EQ(callback.Pictures(), 1u);
    std::lock_guard<std::mutex> told(callback.mutex);
    EXPECT_EQ(callback.messages.size(), 1u) << "the variants, and nothing after the picture";
}

}  // namespace
