// The live-stream player over the program's own player library and ffmpeg's fixtures: the picture its
// provider holds against ffmpeg's decode (compare_bgra.py, numpy), the events and lines of a clip that
// changes size, seeks, loop counts, a source that will not open; and the player without the library.
#include "engine/plugins/qllive/ql_live_player_win32.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "engine/zbdyntex/i_data_provider.h"
#include "tests/engine/plugins/qllive/library_beside.h"
#include "tests/engine/plugins/qllive/qllive_test_support.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::qllive {
namespace {

using namespace std::chrono_literals;
using testing::EventWatch;
using testing::InstalledLog;
using testing::PlayerLibrary;
using testing::RunsBeside;

std::string Fixture(const std::string& name) { return std::string(ZUBO_QLLIVE_FIXTURES) + "/" + name; }

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 20s) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// The clip's last picture, as the provider made at its first picture (640 x 360) holds it once the clip has
// turned 1280 x 720 and ended, against ffmpeg's; one VIDEO_READY, one size change.
TEST(LivePlayerTest, TheProviderHoldsTheClipsPicturesAcrossItsSizeChange) {
    ASSERT_TRUE(RunsBeside(PlayerLibrary::kReal));
    InstalledLog log;
    EventWatch events;
    auto player = std::make_unique<QLLivePlayerWin32>();
    const int32_t id = player->InstanceId();
    EXPECT_EQ(player->FetchDataProvider(0), nullptr) << "no picture yet";
    player->PlayVod(Fixture("turning.ts").c_str());
    ASSERT_TRUE(events.WaitFor(QLLIVE_EVENT_VIDEO_READY, id));
    const std::shared_ptr<dyntex::IDataProvider> provider = player->FetchDataProvider(0);
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(player->FetchDataProvider(0), provider);
    ASSERT_TRUE(events.WaitFor(QLLIVE_EVENT_VIDEO_COMPLETE, id));
    auto* pbo = dynamic_cast<dyntex::IDataProviderPBO*>(provider.get());
    ASSERT_NE(pbo, nullptr);
    EXPECT_EQ(pbo->GetWidth(), 1280u);
    EXPECT_EQ(pbo->GetHeight(), 720u);
    EXPECT_EQ(pbo->GetDataSize(), 3686400u);
    std::vector<uint8_t> picture(3686400);
    pbo->Fill(picture.data(), 3686400, 1280, 720);
    const std::string recorded = zubo::testing::TempPath("last.bgra");
    {
        std::ofstream out(recorded, std::ios::binary);
        const int32_t size[2] = {1280, 720};
        out.write(reinterpret_cast<const char*>(size), sizeof(size));
        out.write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
    }
    const std::string comparison =
        zubo::testing::CommandOutput(ZUBO_COMPARE_BGRA " '" + Fixture("turning.ts") + "' '" + recorded + "' 49");
    ::testing::Test::RecordProperty("comparison", comparison);
    EXPECT_GE(std::atof(comparison.c_str()), 40.0) << comparison;
    EXPECT_NE(comparison.find(" 1 1280x720*1"), std::string::npos) << comparison;
    events.Take();
    EXPECT_EQ(events.Count(QLLIVE_EVENT_VIDEO_READY, id), 1u);
    EXPECT_EQ(events.Count(QLLIVE_EVENT_GET_VBR_LIST, id), 1u);
    EXPECT_EQ(log->Count("info Video Size Changed 1280x720!"), 1u);
    EXPECT_EQ(log->Count("info AddPluginEvent QLLIVE_EVENT_VIDEO_READY, instance_id:" + std::to_string(id)), 1u);
    EXPECT_EQ(player->GetDuration(), 2000);
    EXPECT_EQ(player->GetCurrentPosition(), 2000);
    player.reset();
    EXPECT_EQ(pbo->GetDataSize(), 3686400u) << "the provider keeps the last picture";
}

// The loop count as stored and as played: three plays of a one-second clip end once.
TEST(LivePlayerTest, LoopCountsAreStoredAndPlayed) {
    ASSERT_TRUE(RunsBeside(PlayerLibrary::kReal));
    QLLivePlayerWin32 player;
    EXPECT_EQ(player.GetLoopCount(), 1);
    const struct {
        int32_t set;
        int32_t stored;
    } rows[] = {{-5, 1}, {0, 1048575}, {3, 3}};
    for (const auto& row : rows) {
        player.SetLoopCount(row.set);
        EXPECT_EQ(player.GetLoopCount(), row.stored) << row.set;
    }
    EventWatch events;
    const auto started = std::chrono::steady_clock::now();
    player.PlayVod(Fixture("window.ts").c_str());
    ASSERT_TRUE(events.WaitFor(QLLIVE_EVENT_VIDEO_COMPLETE, player.InstanceId()));
    EXPECT_GE(std::chrono::steady_clock::now() - started, 2s) << "three plays of a second each";
    EXPECT_EQ(events.Count(QLLIVE_EVENT_VIDEO_COMPLETE, player.InstanceId()), 1u);
}

// Seeks before the length is known or past it are refused; a seek completes with the next progress,
// and one to the very end ends the clip.
TEST(LivePlayerTest, SeeksAreRefusedOrComplete) {
    ASSERT_TRUE(RunsBeside(PlayerLibrary::kReal));
    InstalledLog log;
    EventWatch events;
    QLLivePlayerWin32 player;
    player.SeekTo(0);
    EXPECT_EQ(log->Count("warning Invalid SeekTo Operation"), 1u) << "no length yet";
    player.PlayVod(Fixture("turning.ts").c_str());
    ASSERT_TRUE(WaitUntil([&] { return player.GetDuration() == 2000; }));
    player.SeekTo(2001);
    EXPECT_EQ(log->Count("warning Invalid SeekTo Operation"), 2u);
    player.SeekTo(1400);
    ASSERT_TRUE(events.WaitFor(QLLIVE_EVENT_SEEK_COMPLETE, player.InstanceId()));
    EXPECT_GE(player.GetCurrentPosition(), 1400);
    player.SeekTo(2000);
    ASSERT_TRUE(events.WaitFor(QLLIVE_EVENT_SEEK_COMPLETE, player.InstanceId(), 2));
    ASSERT_TRUE(events.WaitFor(QLLIVE_EVENT_VIDEO_COMPLETE, player.InstanceId()));
    EXPECT_EQ(player.GetCurrentPosition(), 2000);
}

// A source that will not open: the library's -1 logs, stops the player and reaches the scripts as an
// error; the player plays the next source.
TEST(LivePlayerTest, ASourceThatWillNotOpenStopsThePlayer) {
    ASSERT_TRUE(RunsBeside(PlayerLibrary::kReal));
    InstalledLog log;
    EventWatch events;
    QLLivePlayerWin32 player;
    player.PlayVod((std::string(ZUBO_QLLIVE_FIXTURES) + "/missing.ts").c_str());
    ASSERT_TRUE(events.WaitFor(QLLIVE_EVENT_ERROR, player.InstanceId()));
    EXPECT_EQ(log->Count("error Load video error"), 1u);
    EXPECT_EQ(player.GetCurrentPosition(), 0);
    player.PlayVod(Fixture("window.ts").c_str());
    EXPECT_TRUE(events.WaitFor(QLLIVE_EVENT_VIDEO_COMPLETE, player.InstanceId()));
    EXPECT_EQ(events.Count(QLLIVE_EVENT_ERROR, player.InstanceId()), 1u);
}

// Without "qllive_bin" beside the program no library player is made: every play logs the line and does
// nothing, and so does everything else.
TEST(LivePlayerTest, WithoutTheLibraryNothingPlays) {
    if (!RunsBeside(PlayerLibrary::kNone)) {
        return;
    }
    InstalledLog log;
    EventWatch events;
    QLLivePlayerWin32 player;
    player.PlayVod(Fixture("turning.ts").c_str());
    player.Play("12345");
    player.Play("http://127.0.0.1:1/x.m3u8");
    player.SetLoopCount(3);
    player.SetVbr("hd");
    player.Pause();
    player.Resume();
    player.Stop();
    player.SeekTo(0);
    EXPECT_EQ(log->Count("error Can't find ZAvizOZIdezir.dll"), 3u);
    EXPECT_EQ(player.FetchDataProvider(0), nullptr);
    std::this_thread::sleep_for(100ms);
    events.Take();
    EXPECT_TRUE(events.seen.empty());
}

}  // namespace
}  // namespace zubo::qllive
