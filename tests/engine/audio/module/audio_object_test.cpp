// The audio object on the stand-in: set-up and its refusal, purge and re-initialisation, projects
// loaded once, aliases, unloading, mute over focus, channel groups, group DSPs, reverbs and cues.
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/audio/module/audio_event.h"
#include "engine/audio/module/cue_music.h"
#include "platform/fmod/event/fmod_event_category.h"
#include "platform/fmod/event/fmod_event_system.h"
#include "platform/fmod/fmod_channel_group.h"
#include "tests/engine/audio/module/audio_fixture.h"
#include "tests/support/temp_path.h"

namespace zubo::testing {
namespace {

using AudioObjectTest = AudioFixture;

TEST_F(AudioObjectTest, AnOlderLibraryIsRefusedAndLeavesNoSystems) {
    // One below the version the program requires, the closest value that must still fail.
    fmodstandin::SetReportedVersion(0x00044456);
    EXPECT_FALSE(audio.Init(32));
    EXPECT_TRUE(Logged("You are using an old version of FMOD 00044456. This program requires 00044457"));
    EXPECT_TRUE(Logged("Audio::Init - failed!"));
    EXPECT_FALSE(audio.IsInitialized());
    // A failed Init leaves no half-made system behind, and later calls such as LoadEventProject
    // answer null instead of working on one.
    EXPECT_EQ(audio.GetFModSystem(), nullptr);
    EXPECT_EQ(audio.LoadEventProject("sample.fev"), nullptr);
    // A failed start may be tried again.
    fmodstandin::SetReportedVersion(FMOD_VERSION);
    // Reinit is accepted here because nothing is running, even though no Purge came before it.
    EXPECT_TRUE(audio.Reinit());
    EXPECT_TRUE(Logged("Init audio system, FMOD version 00044457."));
}

TEST_F(AudioObjectTest, ReinitAfterAPurgeLoadsTheProjectsAgainInTheirFirstOrder) {
    ASSERT_TRUE(audio.Init(32));
    // On a running system Reinit is refused, so Purge has to come first.
    EXPECT_FALSE(audio.Reinit());
    ASSERT_NE(audio.LoadEventProject("music.fev"), nullptr);
    ASSERT_NE(audio.LoadEventProject("sample.fev"), nullptr);
    audio.Purge();
    EXPECT_FALSE(audio.IsInitialized());
    EXPECT_EQ(audio.GetFModSystem(), nullptr);
    ASSERT_TRUE(audio.Reinit());
    // The log keeps its messages in order, so filtering out the load messages gives the sequence
    // of loads. The first pair comes from the calls above and the second from Reinit.
    std::vector<std::string> loads;
    for (const std::string& text : files.log.Texts())
        if (text.find("-----Load") != std::string::npos)
            loads.push_back(text);
    EXPECT_EQ(loads, (std::vector<std::string>{"-----Load music.fev succeed!", "-----Load sample.fev succeed!",
                                               "-----Load music.fev succeed!", "-----Load sample.fev succeed!"}));
    // Paths resolve again after the new start without the caller loading a project.
    EXPECT_NE(audio.CreateEvent("sample/ui/click", 0, false), nullptr);
}

TEST_F(AudioObjectTest, AProjectLoadsOnceAndAnAliasLoadsItsTarget) {
    ASSERT_TRUE(audio.Init(32));
    audio::IEventProject* first = audio.LoadEventProject("sample.fev");
    ASSERT_NE(first, nullptr);
    // The second call returns the same object and reads no file, which the single load message
    // confirms.
    EXPECT_EQ(audio.LoadEventProject("sample.fev"), first);
    EXPECT_EQ(LoggedCount("-----Load sample.fev succeed!"), 1u);
    EXPECT_STREQ(first->GetName(), "sample.fev");
    EXPECT_STREQ(first->GetProjectName(), "sample");
    audio.SetProjectAlias("other.fev", "sample.fev");
    // The alias is resolved before the search for a loaded project, so the result is the object
    // already loaded and not a second copy.
    EXPECT_EQ(audio.LoadEventProject("other.fev"), first);
    // A null target removes the alias. The name is then looked for as a file of its own, and there
    // is none.
    audio.SetProjectAlias("other.fev", nullptr);
    EXPECT_EQ(audio.LoadEventProject("other.fev"), nullptr);
    EXPECT_TRUE(Logged("other.fev was not found"));
    // Names past the buffer are refused, not cut.
    EXPECT_EQ(audio.LoadEventProject(std::string(300, 'a').c_str()), nullptr);
    EXPECT_TRUE(Logged("event project name too long"));
}

TEST_F(AudioObjectTest, AProjectWithLiveEventsIsKeptAndAnEmptyOneUnloads) {
    ASSERT_TRUE(audio.Init(32));
    ASSERT_NE(audio.LoadEventProject("sample.fev"), nullptr);
    audio::IAudioEvent* event = audio.CreateEvent("sample/ui/click", 0, false);
    ASSERT_NE(event, nullptr);
    // Unloading would take the data from under the live event, so it is refused until the count of
    // events is 0.
    EXPECT_FALSE(audio.UnloadEventProject("sample.fev"));
    EXPECT_TRUE(Logged("unable to unload event project sample.fev which has 1 events inside!"));
    event->Release();
    EXPECT_TRUE(audio.UnloadEventProject("sample.fev"));
    // The project is no longer loaded, so a second unload has nothing to do and says so, and paths
    // into it find nothing.
    EXPECT_FALSE(audio.UnloadEventProject("sample.fev"));
    EXPECT_EQ(audio.CreateEvent("sample/ui/click", 0, false), nullptr);
}

TEST_F(AudioObjectTest, AUserMuteOutlastsAFocusChangeAndFocusAloneMutesAndUnmutes) {
    ASSERT_TRUE(audio.Init(32));
    ASSERT_NE(audio.LoadEventProject("sample.fev"), nullptr);
    FMOD::EventCategory* master = nullptr;
    // The mute is read from the library's own master category, so the checks see what is really
    // applied and not just the flag the audio object remembers.
    audio.GetEventSystem()->getCategory("Master", &master);
    bool muted = false;
    audio.SetActive(false);
    master->getMute(&muted);
    EXPECT_TRUE(muted);
    audio.SetActive(true);
    master->getMute(&muted);
    EXPECT_FALSE(muted);
    audio.SetMute(true);
    // Gaining focus lifts only the mute that losing it caused. The user's mute is a separate
    // state, and the category stays muted until SetMute(false).
    audio.SetActive(true);
    master->getMute(&muted);
    EXPECT_TRUE(muted);
    EXPECT_TRUE(audio.IsMute());
    // Plain sounds fall silent with it.
    audio::ISound* sound = audio.CreateSound("tone1000.wav", 1 | 4, 2);
    ASSERT_NE(sound, nullptr);
    sound->Play();
    audio.SetMute(true);
    EXPECT_LT(Amplitude(Render(9600), 1000.0), 1e-6);
    audio.SetMute(false);
    // The same sound is back at its full 0.5 without another Play: muting silenced it but did not
    // stop it.
    EXPECT_NEAR(Amplitude(Render(9600), 1000.0), 0.5, 0.01);
    sound->Release();
}

TEST_F(AudioObjectTest, ChannelGroupTypesAreZeroToThreeAndTypeFourChangesNothing) {
    ASSERT_TRUE(audio.Init(32));
    // The last argument puts the sound into group type 2, the one whose volume is changed below.
    audio::ISound* sound = audio.CreateSound("tone1000.wav", 1 | 4, 2);
    ASSERT_NE(sound, nullptr);
    sound->Play();
    audio.SetGroupVolumeByType(0.5f, 2);
    float volume = 0.0f;
    audio.GetGroupVolumeByType(&volume, 2);
    EXPECT_EQ(volume, 0.5f);
    // The tone's amplitude of 0.5 times the group volume of 0.5 gives 0.25.
    EXPECT_NEAR(Amplitude(Render(9600), 1000.0), 0.25, 0.01);
    audio.SetGroupVolumeByType(0.1f, 4);
    EXPECT_TRUE(Logged("Can't find group: (ID) 4"));
    // The value 7 is a marker: if it is still there afterwards, the refused call did not write to
    // its output.
    volume = 7.0f;
    audio.GetGroupVolumeByType(&volume, 4);
    EXPECT_EQ(volume, 7.0f);
    // Still 0.25: the volume of 0.1 meant for type 4 did not land on another group.
    EXPECT_NEAR(Amplitude(Render(9600), 1000.0), 0.25, 0.01);
    sound->Release();
}

TEST_F(AudioObjectTest, GroupDspsCountFromZeroAndAllFailingCategoriesMakeNone) {
    ASSERT_TRUE(audio.Init(32));
    ASSERT_NE(audio.LoadEventProject("sample.fev"), nullptr);
    // The only category is unknown, so no DSP is made and no id is used up: the next successful
    // call still gets 0.
    EXPECT_EQ(audio.CreateGroupDsp({"voices"}, FMOD_DSP_TYPE_LOWPASS), -1);
    EXPECT_TRUE(Logged("[createGroupDsp]FMOD getCategory failed, category name: voices"));
    // One known category is enough. The unknown one beside it is passed over.
    EXPECT_EQ(audio.CreateGroupDsp({"ui", "voices"}, FMOD_DSP_TYPE_LOWPASS), 0);
    EXPECT_EQ(audio.CreateGroupDsp({"ambience"}, FMOD_DSP_TYPE_HIGHPASS), 1);
    EXPECT_TRUE(audio.SetGroupDspParameter(0, 0, 800.0f));
    // The ids given out are 0 and 1, so 2 is the first invalid one.
    EXPECT_FALSE(audio.SetGroupDspParameter(2, 0, 800.0f));
    EXPECT_TRUE(Logged("[setGroupDspParameter] invalid group_dsp_id: 2"));
    EXPECT_TRUE(audio.SetGroupDspActive(1, false));
    EXPECT_TRUE(audio.ReleaseAllDsp());
    // Releasing all DSPs makes the old ids invalid, so a caller must not keep using them.
    EXPECT_FALSE(audio.SetGroupDspActive(0, true));
}

TEST_F(AudioObjectTest, ReverbsComeFromTheProjectsPresetsAndTheLibrarysNumbers) {
    ASSERT_TRUE(audio.Init(32));
    ASSERT_NE(audio.LoadEventProject("sample.fev"), nullptr);
    EXPECT_EQ(audio.GetReverbCount(), 2);
    // There are two presets, at 0 and 1. Index 5 is past them and leaves the pointer as it was, so
    // "hall" from the call before is still there.
    const char* name = "unchanged";
    audio.GetReverbName(1, &name);
    EXPECT_STREQ(name, "hall");
    audio.GetReverbName(5, &name);
    EXPECT_STREQ(name, "hall");
    audio::IReverb* reverb = audio.CreateReverb("cave");
    ASSERT_NE(reverb, nullptr);
    const float at[3] = {1.0f, 2.0f, 3.0f};
    reverb->Set3DAttributes(at, 2.0f, 10.0f);
    EXPECT_TRUE(reverb->IsActive());
    reverb->SetActive(false);
    EXPECT_FALSE(reverb->IsActive());
    EXPECT_EQ(audio.CreateReverb("garden"), nullptr);
    EXPECT_TRUE(audio.SetGlobalReverb("cave"));
    // Null is a valid request here, unlike an unknown name, which is refused.
    EXPECT_TRUE(audio.SetGlobalReverb(nullptr));
    EXPECT_FALSE(audio.SetGlobalReverb("garden"));
    // The last accepted preset number is 22, and 23 is the first refused.
    EXPECT_TRUE(audio.SetGlobalReverbPreset(22));
    EXPECT_FALSE(audio.SetGlobalReverbPreset(23));
    // A purge takes the library's reverb; the object stays and answers nothing.
    audio.Purge();
    EXPECT_FALSE(reverb->IsActive());
    // Calls on the reverb after the purge must do nothing instead of reaching the library's object
    // that is gone. The caller still has to release it.
    reverb->Set3DAttributes(at, 1.0f, 2.0f);
    reverb->Release();
}

TEST_F(AudioObjectTest, ACueTheWorldMadeIsPlayedAndStoppedByTheScriptsWithoutBeingTheirs) {
    ASSERT_TRUE(audio.Init(32));
    ASSERT_NE(audio.LoadEventProject("sample.fev"), nullptr);
    audio::ICueMusic* shared = audio.GetMusicCue("calm");
    ASSERT_NE(shared, nullptr);
    // Asking again gives the same object with one more use, which the Release below gives back.
    // The first use is held until the end of the test.
    EXPECT_EQ(audio.GetMusicCue("calm"), shared);
    shared->Release();
    EXPECT_TRUE(audio.PlayCue("calm"));
    // PlayCue finds the cue by name and switches on the very object held here, not a second one.
    EXPECT_TRUE(shared->IsOn());
    EXPECT_NEAR(Amplitude(Render(9600), 480.0), 0.5, 0.01);
    // Stopping turns the cue off but does not release it, so the held pointer stays valid for the
    // check that follows.
    audio.StopCue("calm");
    EXPECT_FALSE(shared->IsOn());
    // The scripts' own cue is theirs to end.
    EXPECT_TRUE(audio.PlayCue("battle"));
    audio.StopAllCues();
    EXPECT_FALSE(audio.PlayCue("nocturne"));
    EXPECT_TRUE(Logged("Cue not found: nocturne"));
    struct Names : audio::ICueVisitor {
        // Returns true for both names, and both are seen.
        bool Visit(const char* name, uint32_t) override {
            seen.push_back(name);
            return true;
        }
        std::vector<std::string> seen;
    } names;
    audio.EnumCues(names);
    // The order is not that of use: "calm" was asked for first, yet "battle" is listed before it.
    EXPECT_EQ(names.seen, (std::vector<std::string>{"battle", "calm"}));
    audio.SetMusicParameter("intensity", 0.5f);
    EXPECT_EQ(audio.GetMusicParameter("intensity"), 0.5f);
    // A parameter that is not known reads as 0, so a result of 0 alone does not show that it
    // exists.
    EXPECT_EQ(audio.GetMusicParameter("tempo"), 0.0f);
    // This use belongs to the test: StopCue and StopAllCues did not take it away.
    shared->Release();
}

TEST_F(AudioObjectTest, ReportsAndSwitchesAnswerWithAndWithoutTheSystems) {
    // Asked before Init, the reports answer 0 or false and write to the log instead of reaching
    // for a system that is not there.
    EXPECT_EQ(audio.GetMemSize(), 0);
    EXPECT_FALSE(audio.MixerSuspend());
    EXPECT_TRUE(Logged("FMOD is not initialized, unable to print fmod memory status!"));
    ASSERT_TRUE(audio.Init(32));
    ASSERT_NE(audio.LoadEventProject("sample.fev"), nullptr);
    EXPECT_GT(audio.GetMemSize(), 0);
    EXPECT_TRUE(audio.MixerSuspend());
    EXPECT_TRUE(audio.MixerResume());
    EXPECT_EQ(audio.GetEventCount(), 4);
    char name[256];
    // Events are counted from 0, so 3 is the last of the four.
    ASSERT_TRUE(audio.GetEventName(3, name, sizeof(name)));
    EXPECT_STREQ(name, "world/birds/song");
    // The name has 16 characters and needs 17 bytes with its terminator. A buffer of 10 is
    // refused.
    EXPECT_FALSE(audio.GetEventName(3, name, 10));
    audio.PrintMemoryStatus();
    EXPECT_TRUE(Logged("******FMOD memory used:"));
    const float doppler = 0.5f;
    audio.Set3DSettings(doppler, 2.0f, 3.0f);
    float read[3] = {};
    audio.Get3DSettings(&read[0], &read[1], &read[2]);
    EXPECT_EQ(read[0], 0.5f);
    EXPECT_EQ(read[2], 3.0f);
    const float at[3] = {1.0f, 2.0f, 3.0f};
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    const float ahead[3] = {0.0f, 0.0f, 2.0f};
    // The forward vector is zero and gives no direction, so the call is reported as invalid.
    audio.Set3DListener(at, zero, zero, ahead);
    EXPECT_TRUE(Logged("invalid forward / up value"));
    const float up[3] = {0.0f, 3.0f, 0.0f};
    // Forward has length 2 and up length 3. Both are brought to unit length, which is why forward
    // reads back as 1 below.
    audio.Set3DListener(at, zero, ahead, up);
    float forward[3] = {};
    float position[3] = {};
    // Null outputs are passed over, so a caller can ask for just the parts it needs.
    audio.Get3DListener(position, nullptr, forward, nullptr);
    EXPECT_EQ(position[2], 3.0f);
    EXPECT_EQ(forward[2], 1.0f);
    int32_t calls = 0;
    static int32_t* heard = &calls;
    audio.SetVolumeStateCallback([](int32_t, int32_t) { ++*heard; });
    audio.OnRingerModeChanged(2);
    audio.OnVolumeSilent(1);
    // The ringer mode and the silent switch each call the callback once.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(Logged("[kk]Audio::OnVolumeSilent  1"));
}

}  // namespace
}  // namespace zubo::testing
