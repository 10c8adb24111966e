#include "engine/client/client2_listener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/client/client2.h"
#include "engine/voice/i_voice.h"
#include "tests/engine/client/client_harness.h"
#include "tests/support/recording_audio/recording_audio.h"

namespace zubo::client::testing {
namespace {

Journal* g_voiceJournal = nullptr;

// The voice module as far as the client reaches it: the play callback.
class JournalVoice final : public voice::IVoice {
public:
    voice::IVoiceRecognizer* GetRecognizer(const char*) override { return nullptr; }
    void Prerelease() override {}
    void Release() override {}
    bool StartRecording(const char*, const char*, int32_t, int32_t, float) override { return false; }
    void StopRecording() override {}
    bool IsRecording() override { return false; }
    void Update() override {}
    int32_t PlayVoice(const char*, float) override { return 0; }
    void StopVoice(int32_t) override {}
    PlayCallback GetPlayCallback() override { return handler; }
    void ConvertVoiceAsync(const char*, const char*) override {}
    void WaitAllConvertTasks() override {}

    PlayCallback handler = [](int32_t value, int32_t extra) {
        g_voiceJournal->push_back("voice " + std::to_string(value) + " " + std::to_string(extra));
    };
};

bool HasEntry(const Journal& journal, const std::string& entry) {
    return std::find(journal.begin(), journal.end(), entry) != journal.end();
}

// The entries, in the journal's order, of those given.
std::vector<std::string> OnlyListenerCalls(const Journal& journal, const std::vector<std::string>& wanted) {
    std::vector<std::string> kept;
    std::copy_if(journal.begin(), journal.end(), std::back_inserter(kept), [&](const std::string& entry) {
        return std::find(wanted.begin(), wanted.end(), entry) != wanted.end();
    });
    return kept;
}

class Client2ListenerTest : public ::testing::Test {
protected:
    void SetUp() override { g_voiceJournal = &harness.journal; }
    void TearDown() override { g_voiceJournal = nullptr; }

    ClientHarness harness;
    Client2Listener listener{harness.MakeClient(), *harness.game};
};

TEST_F(Client2ListenerTest, TheApplicationsStartStartsTheClient) {
    listener.OnAppCreated(&harness.app);
    EXPECT_TRUE(HasEntry(harness.journal, "game init --play fast"));
    EXPECT_NE(harness.client->GetWindow(), nullptr);
    EXPECT_FALSE(HasEntry(harness.journal, "Quit"));
}

TEST_F(Client2ListenerTest, AClientThatCannotStartIsShutDownAndTheApplicationQuits) {
    harness.utilsModule.initResult = false;
    listener.OnAppCreated(&harness.app);
    EXPECT_EQ(harness.client->GetWindow(), nullptr);
    EXPECT_TRUE(HasEntry(harness.journal, "Quit"));
}

TEST_F(Client2ListenerTest, TheWindowsCreationStartsTheGameAndItsModules) {
    listener.OnAppCreated(&harness.app);
    listener.OnWindowCreated(&harness.app);
    EXPECT_TRUE(harness.game->IsInitialised());
    EXPECT_TRUE(HasEntry(harness.journal, "Start render.dll"));
    EXPECT_FALSE(HasEntry(harness.journal, "Quit"));
    EXPECT_NE(harness.client->GetWindow(), nullptr);
}

TEST_F(Client2ListenerTest, AGameThatCannotStartShutsTheClientDownAndQuits) {
    harness.tableModule.initResult = false;
    listener.OnAppCreated(&harness.app);
    listener.OnWindowCreated(&harness.app);
    EXPECT_FALSE(harness.game->IsInitialised());
    EXPECT_EQ(harness.client->GetWindow(), nullptr);
    EXPECT_TRUE(HasEntry(harness.journal, "Quit"));
}

TEST(Client2ExitingTest, ExitingTakesTheGameThenTheClientDownOnceAndAnswersTheExitCode) {
    for (const bool started : {false, true}) {
        ClientHarness local;
        local.MakeClient();
        Client2Listener exiting(*local.client, *local.game);
        exiting.OnAppCreated(&local.app);
        if (started) {
            exiting.OnWindowCreated(&local.app);
        }
        EXPECT_FALSE(local.client->ExitCode().has_value());
        local.journal.clear();
        exiting.OnAppExiting(&local.app);
        exiting.OnAppExiting(&local.app);
        const std::vector<std::string> expected = {"game exit", "game shutdown"};
        EXPECT_EQ(OnlyListenerCalls(local.journal, expected), expected) << started;
        EXPECT_EQ(local.client->GetWindow(), nullptr) << "the game window goes last";
        EXPECT_EQ(local.client->ExitCode(), std::optional<int32_t>(started ? 0 : 1));
        const std::vector<std::string> lines = local.log.Texts();
        const bool reported = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("Failed to init engine!") != std::string::npos;
        });
        EXPECT_EQ(reported, !started);
    }
}

TEST_F(Client2ListenerTest, PauseAndResumeReachTheGameThenTheAudioWhenItWorks) {
    zubo::testing::RecordingAudio audio(&harness.journal);
    harness.registry.RegisterInterface("IAudio_1.16", static_cast<audio::IAudio*>(&audio));
    for (const bool working : {true, false}) {
        audio.working = working;
        harness.journal.clear();
        listener.OnPause();
        listener.OnResume();
        const std::vector<std::string> expected =
            working ? std::vector<std::string>{"game pause", "audio off", "game resume", "audio on"}
                    : std::vector<std::string>{"game pause", "game resume"};
        EXPECT_EQ(harness.journal, expected) << working;
    }
}

TEST_F(Client2ListenerTest, TheDevicesNoticesReachTheGame) {
    const struct {
        std::function<void(Client2Listener&)> notice;
        const char* entry;
    } kCases[] = {
        {[](Client2Listener& l) { l.OnEnterBackground(); }, "game background"},
        {[](Client2Listener& l) { l.OnRegisterPushService("token", "kind"); }, "game push token kind"},
        {[](Client2Listener& l) { l.OnNetworkChanged(1, 2); }, "game network 1 2"},
        {[](Client2Listener& l) { l.OnLocationUpdated(30.0, 120.0, 99.0); }, "game location 30 120 99"},
        {[](Client2Listener& l) { l.OnMemoryWarning(); }, "game memory warning"},
        {[](Client2Listener& l) { l.OnQuickAction("share", 1); }, "game quick action share 1"},
        {[](Client2Listener& l) { l.OnBackgroundFetchFinished("k", "d", true); }, "game fetch k d 1"},
        {[](Client2Listener& l) { l.OnSearchItem("item"); }, "game search item"},
    };
    for (const auto& c : kCases) {
        harness.journal.clear();
        c.notice(listener);
        EXPECT_EQ(harness.journal, std::vector<std::string>{c.entry});
    }
}

TEST_F(Client2ListenerTest, VolumeAndVoiceNoticesReachTheirModulesWhenTheyExist) {
    listener.OnDeviceVolumeChanged(0.5f);
    listener.OnSilentSwitchChanged(1);
    listener.OnVoiceEvent(9);
    EXPECT_EQ(harness.journal, std::vector<std::string>{}) << "no audio or voice module";

    zubo::testing::RecordingAudio audio(&harness.journal);
    JournalVoice voice;
    harness.registry.RegisterInterface("IAudio_1.16", static_cast<audio::IAudio*>(&audio));
    harness.registry.RegisterInterface("IVoice_1_0", static_cast<voice::IVoice*>(&voice));
    listener.OnDeviceVolumeChanged(0.5f);
    listener.OnSilentSwitchChanged(1);
    listener.OnVoiceEvent(9);
    EXPECT_EQ(harness.journal, (std::vector<std::string>{"audio volume 5", "audio silent 1", "voice 9 0"}));

    voice.handler = nullptr;
    harness.journal.clear();
    listener.OnVoiceEvent(9);
    EXPECT_EQ(harness.journal, std::vector<std::string>{}) << "no handler registered";
}

TEST_F(Client2ListenerTest, ItAnswersForItsFaces) {
    EXPECT_EQ(listener.QueryType(2000), &listener);
    EXPECT_EQ(listener.QueryType(6003), static_cast<toolkit::IAppEventListener*>(&listener));
    EXPECT_NE(listener.QueryType(1), nullptr);
    EXPECT_EQ(listener.QueryType(6004), nullptr);
    EXPECT_STREQ(listener.GetTypeName(), "Client2Listener");
}

}  // namespace
}  // namespace zubo::client::testing
