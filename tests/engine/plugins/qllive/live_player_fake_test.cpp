// The live-stream player over the fake player library, which journals the calls it gets and lets the test
// call back as the library's threads would: what each operation hands the library, what the callbacks
// do with their messages, pictures and errors, and the providers against dynamic textures.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "engine/d3d9device/dynamic_texture_dx9.h"
#include "engine/plugins/qllive/ql_live_player_win32.h"
#include "engine/zbdyntex/frame_provider.h"
#include "platform/d3d9/d3d9_device.h"
#include "platform/d3d9/d3d9_texture.h"
#include "platform/qlplayer/zaviz_ozidezir.h"
#include "tests/engine/plugins/qllive/library_beside.h"
#include "tests/engine/plugins/qllive/qllive_test_support.h"
#include "tests/support/fake_qlplayer/fake_qlplayer.h"
#include "tests/support/within_seconds.h"

namespace zubo::qllive {
namespace {

using testing::EventWatch;
using testing::InstalledLog;
using testing::LoadedEntry;
using testing::PlayerLibrary;
using testing::RunsBeside;

// The fake's journal, emptied, and its callback object, once the player has loaded it.
struct Fake {
    std::vector<std::string>& Journal() {
        return *LoadedEntry<FakeQLPlayerJournalFunction>(testing::FakePlayerLibrary(), "FakeQLPlayerJournal")();
    }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(Journal());
        return taken;
    }
    TAMLORN_QL::ZAvizOZIdezirCallback* Callback() {
        return LoadedEntry<FakeQLPlayerCallbackFunction>(testing::FakePlayerLibrary(), "FakeQLPlayerCallback")();
    }
    template <typename Function>
    Function Entry(const char* name) {
        return LoadedEntry<Function>(testing::FakePlayerLibrary(), name);
    }
};

// A player whose library player is made (a play of the empty address), the journal emptied.
std::unique_ptr<QLLivePlayerWin32> MadePlayer(Fake& fake) {
    auto player = std::make_unique<QLLivePlayerWin32>();
    player->PlayVod("made");
    fake.Take();
    return player;
}

std::vector<uint8_t> Picture(int32_t width, int32_t height, uint8_t value) {
    return std::vector<uint8_t>(size_t(width) * height * 4, value);
}

// Each test's body runs in a run of its own beside the fake library (RunsBeside), with the module's log
// and the queued events at hand.
class LivePlayerFakeTest : public ::testing::Test {
protected:
    InstalledLog log;
    EventWatch events;
    Fake fake;
};
using LivePlayerFakeThreadsTest = LivePlayerFakeTest;

TEST_F(LivePlayerFakeTest, PlayNamesAChannelByNumberOrAnAddress) {
    if (!RunsBeside(PlayerLibrary::kFake)) {
        return;
    }
    QLLivePlayerWin32 player;
    player.Play("12345");
    EXPECT_EQ(fake.Take(), (std::vector<std::string>{"CreateZAvizOZIdezir", "PlayLive 12345 null"})) << "no login yet";
    player.Login("source", "viewer@x", "secret");
    const struct {
        const char* url;
        const char* call;
    } rows[] = {
        {"42", "PlayLive 42 {\"src\":\"source\",\"urs\":\"viewer@x\",\"password\":\"secret\"}"},
        {"-7", "PlayLive -7 {\"src\":\"source\",\"urs\":\"viewer@x\",\"password\":\"secret\"}"},
        {"+2147483647", "PlayLive 2147483647 {\"src\":\"source\",\"urs\":\"viewer@x\",\"password\":\"secret\"}"},
        {"2147483648", nullptr},
        {"12a", nullptr},
        {"", nullptr},
        {" 1", nullptr},
        {"-", nullptr},
        {"1.5", nullptr},
    };
    for (const auto& row : rows) {
        player.Play(row.url);
        const std::vector<std::string> calls = fake.Take();
        if (row.call != nullptr) {
            EXPECT_EQ(calls, std::vector<std::string>{row.call}) << row.url;
        } else {
            EXPECT_TRUE(calls.empty()) << row.url;
            EXPECT_EQ(log->Count(std::string("error ") + row.url + " is not valid qlid"), 1u) << row.url;
        }
    }
    player.Login("", "", nullptr);
    player.Play("9");
    EXPECT_EQ(fake.Take(), std::vector<std::string>{"PlayLive 9 {}"}) << "empty texts are left out";
    player.SetUserInfo(77, "device-1");
    player.SetExtraInfo("{\"server\":\"s1\"}");
    player.SetVbr("hd");
    player.Play("rtmp://live.example/room");
    EXPECT_EQ(fake.Take(), (std::vector<std::string>{"SetVbr hd",
                                                     "PlayUrl rtmp://live.example/room|||77|device-1|hd|"
                                                     "{\"server\":\"s1\"}"}));
    player.Login("s", "u", "");
    player.Play("http://a/b");
    EXPECT_EQ(fake.Take(), std::vector<std::string>{"PlayUrl http://a/b|s|u|77|device-1|hd|{\"server\":\"s1\"}"});
}

TEST_F(LivePlayerFakeTest, OperationsForwardWhileThereIsALibraryPlayer) {
    if (!RunsBeside(PlayerLibrary::kFake)) {
        return;
    }
    {
        QLLivePlayerWin32 player;
        player.SetVolume(0.5f);
        player.Pause();
        player.Stop();
        player.SetLoopCount(3);
        EXPECT_EQ(fake.Entry<FakeQLPlayerJournalFunction>("FakeQLPlayerJournal"), nullptr)
            << "no library, nor a library player, before the first play";
        player.PlayVod("clip.ts");
        player.SetVolume(0.5f);
        player.Pause();
        player.Resume();
        player.Refresh();
        player.SetLoopCount(0);
        player.Stop();
    }
    EXPECT_EQ(fake.Take(), (std::vector<std::string>{"CreateZAvizOZIdezir", "PlayVod clip.ts", "SetLoopCount 3",
                                                     "SetVolume 0.500000", "Pause", "Resume", "Refresh",
                                                     "SetLoopCount 1048575", "Stop", "Stop", "Release"}));
    // An entry that answers null leaves no library player: the next play asks again.
    fake.Entry<FakeQLPlayerRefuseFunction>("FakeQLPlayerRefuse")(true);
    QLLivePlayerWin32 player;
    player.PlayVod("a");
    fake.Entry<FakeQLPlayerRefuseFunction>("FakeQLPlayerRefuse")(false);
    player.PlayVod("b");
    EXPECT_EQ(fake.Take(),
              (std::vector<std::string>{"CreateZAvizOZIdezir", "CreateZAvizOZIdezir", "PlayVod b", "SetLoopCount 1"}));
}

// Seeks are refused without a length, past it and while one is under way; a seek to the length is 1.0;
// a library that reports progress from inside Seek finds the lock free.
TEST_F(LivePlayerFakeTest, SeeksAndTheProgressThatCompletesThem) {
    if (!RunsBeside(PlayerLibrary::kFake)) {
        return;
    }
    auto player = MadePlayer(fake);
    const int32_t id = player->InstanceId();
    player->SeekTo(0);
    fake.Callback()->OnMessage("{\"type\":\"onPlayProgress\",\"curTime\":1.5,\"wholeTime\":10}");
    EXPECT_EQ(player->GetCurrentPosition(), 1500);
    EXPECT_EQ(player->GetDuration(), 10000);
    player->SeekTo(10001);
    EXPECT_EQ(log->Count("warning Invalid SeekTo Operation"), 2u);
    player->SeekTo(10000);
    player->SeekTo(5000);
    EXPECT_EQ(log->Count("warning Already seeking"), 1u);
    EXPECT_EQ(fake.Take(), std::vector<std::string>{"Seek 1"});
    events.Take();
    EXPECT_EQ(events.Count(QLLIVE_EVENT_SEEK_COMPLETE, id), 0u);
    fake.Callback()->OnMessage("{\"type\":\"onPlayProgress\",\"curTime\":10,\"wholeTime\":10}");
    events.Take();
    EXPECT_EQ(events.Count(QLLIVE_EVENT_SEEK_COMPLETE, id), 1u);
    fake.Entry<FakeQLPlayerProgressInSeekFunction>("FakeQLPlayerProgressInSeek")(true);
    zubo::testing::WithinSeconds(10, "a seek reported from inside Seek", [&] { player->SeekTo(2500); });
    events.Take();
    EXPECT_EQ(events.Count(QLLIVE_EVENT_SEEK_COMPLETE, id), 2u);
    EXPECT_EQ(player->GetCurrentPosition(), 2500);
    player->Stop();
    EXPECT_EQ(player->GetCurrentPosition(), 0);
    EXPECT_EQ(player->GetDuration(), 0);
}

// Messages as the library's threads hand them over: what each gives, and the malformed ones that give
// nothing (a progress without its numbers, a list with elements that are not names).
TEST_F(LivePlayerFakeTest, MessagesBecomeEventsAndProgress) {
    if (!RunsBeside(PlayerLibrary::kFake)) {
        return;
    }
    auto player = MadePlayer(fake);
    const int32_t id = player->InstanceId();
    TAMLORN_QL::ZAvizOZIdezirCallback* callback = fake.Callback();
    const struct {
        const char* message;
        int32_t position;
    } progress[] = {
        {"{\"type\":\"onPlayProgress\",\"curTime\":1.5,\"wholeTime\":3}", 1500},
        {"{\"type\":\"onPlayProgress\",\"curTime\":2.0}", 1500},
        {"{\"type\":\"onPlayProgress\",\"wholeTime\":2.0}", 1500},
        {"{\"type\":\"onPlayProgress\",\"curTime\":\"2\",\"wholeTime\":3}", 1500},
        {"{\"type\":\"onPlayProgress\",\"curTime\":1e300,\"wholeTime\":3}", 1500},
        {"{\"type\":\"onPlayProgress\",\"curTime\":2.0009,\"wholeTime\":3}", 2000},
        {"not json", 2000},
        {"{\"curTime\":1,\"wholeTime\":3}", 2000},
        {"{\"type\":7,\"curTime\":1,\"wholeTime\":3}", 2000},
    };
    for (const auto& row : progress) {
        callback->OnMessage(row.message);
        EXPECT_EQ(player->GetCurrentPosition(), row.position) << row.message;
    }
    EXPECT_EQ(player->GetDuration(), 3000);
    callback->OnMessage("{\"type\":\"onGetVbr\",\"current\":\"hd\",\"list\":[1,\"hd\",null,\"sd\",[\"x\"]]}");
    callback->OnMessage("{\"type\":\"onGetVbr\",\"current\":5,\"list\":\"hd\"}");
    callback->OnMessage("{\"type\":\"onPlayCompleted\"}");
    callback->OnMessage("{\"type\":\"onSomethingElse\"}");
    events.Take();
    ASSERT_EQ(events.seen.size(), 3u);
    const auto* first = dynamic_cast<const QLLiveGetVbrListEventParam*>(events.seen[0].payload.get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(events.seen[0].kind, QLLIVE_EVENT_GET_VBR_LIST);
    EXPECT_EQ(first->instanceId, id);
    EXPECT_EQ(first->currentVbr, "hd");
    EXPECT_EQ(first->vbrList, (std::vector<std::string>{"hd", "sd"}));
    const auto* second = dynamic_cast<const QLLiveGetVbrListEventParam*>(events.seen[1].payload.get());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->currentVbr, "");
    EXPECT_TRUE(second->vbrList.empty());
    EXPECT_EQ(events.seen[2].kind, QLLIVE_EVENT_VIDEO_COMPLETE);
    // The variant the library reported is the one the next address is played with.
    player->Play("http://a/b");
    EXPECT_EQ(fake.Take(), std::vector<std::string>{"PlayUrl http://a/b|||0||hd|"});
}

TEST_F(LivePlayerFakeTest, ErrorsAreLoggedAndPostedAndMinusOneStops) {
    if (!RunsBeside(PlayerLibrary::kFake)) {
        return;
    }
    auto player = MadePlayer(fake);
    fake.Callback()->OnMessage("{\"type\":\"onPlayProgress\",\"curTime\":1,\"wholeTime\":3}");
    fake.Callback()->OnError(-1);
    EXPECT_EQ(fake.Take(), std::vector<std::string>{"Stop"});
    EXPECT_EQ(player->GetDuration(), 0);
    fake.Callback()->OnError(5);
    EXPECT_TRUE(fake.Take().empty());
    events.Take();
    EXPECT_EQ(events.Count(QLLIVE_EVENT_ERROR, player->InstanceId()), 2u);
    EXPECT_EQ(log->Count("error Load video error"), 1u);
    EXPECT_EQ(log->Count("error ZAvizOZIdezirCallback Error Code: 5"), 1u);
}

// The destroyed player resets the callback before it lets the library player go: whatever the library
// still calls finds no player (a picture is logged) and queues nothing.
TEST_F(LivePlayerFakeTest, CallbacksAfterTheResetFindNoPlayer) {
    if (!RunsBeside(PlayerLibrary::kFake)) {
        return;
    }
    auto player = MadePlayer(fake);
    fake.Entry<FakeQLPlayerCallbackInStopFunction>("FakeQLPlayerCallbackInStop")(true);
    player.reset();
    fake.Entry<FakeQLPlayerCallbackInStopFunction>("FakeQLPlayerCallbackInStop")(false);
    EXPECT_EQ(fake.Take(), (std::vector<std::string>{"Stop", "Release"}));
    EXPECT_EQ(log->Count("info Reset"), 1u);
    EXPECT_EQ(log->Count("info OnVideoUpdated, m_player = NULL"), 1u);
    EXPECT_EQ(log->Count("error ZAvizOZIdezirCallback Error Code: 3"), 1u);
    events.Take();
    EXPECT_TRUE(events.seen.empty());
}

// Sizes come from the stream: one beyond the largest picture, or none, is refused before a buffer is
// made, and said once.
TEST_F(LivePlayerFakeTest, PicturesBeyondTheLargestSizeAreRefused) {
    if (!RunsBeside(PlayerLibrary::kFake)) {
        return;
    }
    auto player = MadePlayer(fake);
    const uint8_t pixel[4] = {};
    for (int i = 0; i < 2; ++i) {
        fake.Callback()->OnVideoUpdated(TAMLORN_QL::kMaxFrameSide + 1, 1, pixel);
    }
    fake.Callback()->OnVideoUpdated(0, 5, pixel);
    fake.Callback()->OnVideoUpdated(1, 1, nullptr);
    EXPECT_EQ(log->Count("error Video size 4097x1 refused: beyond 4096x4096"), 1u);
    EXPECT_EQ(log->Count("error Video size 0x5 refused: beyond 4096x4096"), 1u);
    EXPECT_EQ(player->FetchDataProvider(0), nullptr);
    events.Take();
    EXPECT_TRUE(events.seen.empty());
}

// Both kinds over one buffer: the PBO provider is the one the player feeds, so after a size change the
// Direct3D 9 one keeps the old size and picture.
TEST_F(LivePlayerFakeTest, ProvidersOfBothKindsShareTheBufferAndOnlyThePboOneIsFed) {
    if (!RunsBeside(PlayerLibrary::kFake)) {
        return;
    }
    auto player = MadePlayer(fake);
    const std::vector<uint8_t> first = Picture(2, 2, 0x11);
    fake.Callback()->OnVideoUpdated(2, 2, first.data());
    fake.Callback()->OnVideoUpdated(2, 2, first.data());
    events.Take();
    EXPECT_EQ(events.Count(QLLIVE_EVENT_VIDEO_READY, player->InstanceId()), 1u);
    auto dx9 = std::dynamic_pointer_cast<dyntex::IDataProviderDX9>(player->FetchDataProvider(3));
    auto pbo = std::dynamic_pointer_cast<dyntex::IDataProviderPBO>(player->FetchDataProvider(0));
    ASSERT_NE(dx9, nullptr);
    ASSERT_NE(pbo, nullptr);
    EXPECT_EQ(player->FetchDataProvider(3), dx9);
    EXPECT_EQ(player->FetchDataProvider(7), nullptr);
    EXPECT_EQ(log->Count("info FetchDataProvider instance_id:" + std::to_string(player->InstanceId())), 2u);
    const std::vector<uint8_t> second = Picture(2, 2, 0x22);
    fake.Callback()->OnVideoUpdated(2, 2, second.data());
    std::vector<uint8_t> rows(2 * 12, 0xEE);
    dx9->Fill(rows.data(), 12, 2, 2);
    EXPECT_EQ(rows[0], 0x22) << "one buffer";
    EXPECT_EQ(rows[8], 0xEE) << "the gap between rows of a wider pitch is left";
    const std::vector<uint8_t> large = Picture(4, 2, 0x33);
    fake.Callback()->OnVideoUpdated(4, 2, large.data());
    EXPECT_EQ(pbo->GetWidth(), 4u);
    EXPECT_EQ(pbo->GetDataSize(), 32u);
    EXPECT_EQ(dx9->GetWidth(), 2u);
    std::vector<uint8_t> block(32);
    pbo->Fill(block.data(), 32, 4, 2);
    EXPECT_EQ(block[31], 0x33);
    dx9->Fill(rows.data(), 12, 2, 2);
    EXPECT_EQ(rows[0], 0x22);
    EXPECT_EQ(log->Count("info Video Size Changed 4x2!"), 1u);
    events.Take();
    EXPECT_EQ(events.Count(QLLIVE_EVENT_VIDEO_READY, player->InstanceId()), 1u);
}

// Pictures of two sizes in turn on a thread of the library's while the Direct3D 9 texture updates from
// the provider: the texture shows whole pictures of its own size, and nothing is written past it.
TEST_F(LivePlayerFakeThreadsTest, PicturesArriveWhileTheTextureUpdates) {
    if (!RunsBeside(PlayerLibrary::kFake)) {
        return;
    }
    auto player = MadePlayer(fake);
    TAMLORN_QL::ZAvizOZIdezirCallback* callback = fake.Callback();
    const std::vector<uint8_t> small = Picture(64, 36, 64);
    const std::vector<uint8_t> large = Picture(128, 72, 128);
    callback->OnVideoUpdated(64, 36, small.data());
    d3d9api::IDirect3DDevice9 device;
    dyntex::DynamicTextureDx9 texture(&device);
    texture.SetDataProvider(player->FetchDataProvider(3));
    ASSERT_TRUE(texture.IsBound());
    std::atomic<bool> done{false};
    std::thread library([&] {
        for (int i = 0; !done.load(); ++i) {
            const bool big = i % 2 == 0;
            callback->OnVideoUpdated(big ? 128 : 64, big ? 72 : 36, big ? large.data() : small.data());
            callback->OnMessage("{\"type\":\"onPlayProgress\",\"curTime\":1,\"wholeTime\":2}");
        }
    });
    int whole = 0;
    for (int i = 0; i < 300; ++i) {
        texture.Update();
        d3d9api::IDirect3DTexture9* shown = texture.GetTexture();
        ASSERT_NE(shown, nullptr);
        d3d9api::D3DLOCKED_RECT locked{};
        ASSERT_EQ(shown->LockRect(0, &locked, nullptr, d3d9api::D3DLOCK_READONLY), d3d9api::D3D_OK);
        const auto* bytes = static_cast<const uint8_t*>(locked.pBits);
        const uint8_t value = static_cast<uint8_t>(shown->Width());
        const uint8_t last = bytes[size_t(locked.Pitch) * (shown->Height() - 1) + shown->Width() * 4 - 1];
        whole += bytes[0] == value && last == value ? 1 : 0;
        shown->UnlockRect(0);
        player->GetCurrentPosition();
    }
    done = true;
    library.join();
    EXPECT_GT(whole, 0);
}

}  // namespace
}  // namespace zubo::qllive
