// The world's speakers and area reverbs over the recording audio service: what they load by the path
// rule, how zones hand over, how reverbs place themselves, and what fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/world/objects/area_reverb.h"
#include "engine/world/scene/scene.h"
#include "engine/world/objects/speaker.h"
#include "engine/world/objects/speaker_factory.h"
#include "engine/world/objects/speaker_mgr.h"
#include "engine/world/space/space_node.h"
#include "engine/world/space/world_options.h"
#include "tests/support/recording_audio/recording_audio.h"
#include "tests/support/recording_log.h"

namespace zubo::world {
namespace {

// The recording audio writes to the journal through a pointer, so the journal is declared first
// and outlives it. The tests read the journal to see which calls reached the audio service.
class SoundEmitterTest : public ::testing::Test {
protected:
    SoundEmitterTest() {
        SetEngineInterface(EngineInterface::kAudio, static_cast<audio::IAudio*>(&audio));
        // Events resolve only when their project is loaded: this one serves the paths that begin
        // with "town/". Tests that use other projects load them first.
        audio.LoadEventProject("sound/town.fev");
        audio.cueNames = {"night"};
        audio.reverbPresets = {"cave"};
    }
    ~SoundEmitterTest() override {
        // The scene has to go while the audio service is still registered, because its speakers
        // release their sounds through it. Left to the member destructors, it would die after the
        // interface had been cleared.
        scene.reset();
        SetEngineInterface(EngineInterface::kAudio, nullptr);
        // The switches are shared by the whole process, so a test that turns on global audio must
        // not leave it on for the next one.
        GetWorldSwitches() = saved;
    }
    // Whole entries are compared, arguments included, so a call with a different value is not
    // counted.
    size_t Count(const std::string& entry) const { return std::count(journal.begin(), journal.end(), entry); }
    // Makes a speaker with an area around x. The scene owns it, so the tests do not release it.
    Speaker* Zone(const char* event, float x) {
        auto* speaker = static_cast<Speaker*>(scene->CreateSpeaker(event, false, 8, true));
        EXPECT_NE(speaker, nullptr) << event;
        speaker->SetAreaShape(0);
        speaker->GetSpaceNode()->SetPosition({x, 0, 0});
        speaker->GetSpaceNode()->SetScale({4, 4, 4});
        // The node is moved and scaled first and the speaker told afterwards, so that its area
        // takes up the final placement.
        speaker->NotifyMoved();
        return speaker;
    }
    void ListenAt(float x) {
        const float position[3] = {x, 0, 0}, still[3] = {}, forward[3] = {0, 0, 1}, up[3] = {0, 1, 0};
        audio.Set3DListener(position, still, forward, up);
    }

    WorldSwitches saved = GetWorldSwitches();
    zubo::testing::EngineWideLog log;
    std::vector<std::string> journal;
    zubo::testing::RecordingAudio audio{&journal};
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

// The dot in "town.v2/day" comes before the last separator, so it does not make the path a file.
// Looking for a dot anywhere in the path would send this event to the sound loader.
TEST_F(SoundEmitterTest, APathIsAFileOnlyWithADotAfterItsLastSeparator) {
    struct Case {
        const char* path;
        bool isEvent;
    };
    const Case cases[] = {{"sound/wind.ogg", false}, {"town/day", true}, {"town.v2/day", true}};
    audio.LoadEventProject("sound/town.v2.fev");
    for (const Case& entry : cases) {
        // A speaker made directly belongs to the test and not to a scene, so each pass has to
        // release it.
        auto* speaker = new Speaker(false);
        ASSERT_TRUE(speaker->LoadSound(0, entry.path, 8, -1)) << entry.path;
        // The flag starts as the opposite of the expected value, so a call that does not write it
        // fails.
        bool isEvent = !entry.isEvent;
        EXPECT_STREQ(speaker->GetResourceName(0, &isEvent), entry.path);
        EXPECT_EQ(isEvent, entry.isEvent) << entry.path;
        speaker->Release();
    }
    EXPECT_EQ(Count("CreateSound sound/wind.ogg 8 2"), 1u);
    EXPECT_EQ(Count("CreateEvent town.v2/day 0 false"), 1u);
    EXPECT_TRUE(audio.sounds.empty() && audio.events.empty()) << "a speaker releases what it loaded";
}

// A speaker has the tracks 0 and 1. Track 2 is refused for sounds and cues alike, and a cue that
// loads also gives the speaker a cylinder as its area.
TEST_F(SoundEmitterTest, TracksAboveOneFailAndAMissingModuleWarns) {
    auto* speaker = new Speaker(false);
    EXPECT_FALSE(speaker->LoadSound(2, "town/day", 8, -1));
    EXPECT_FALSE(speaker->LoadCue(2, "night"));
    EXPECT_TRUE(speaker->LoadCue(1, "night"));
    EXPECT_STREQ(speaker->GetCueName(1), "night");
    ASSERT_NE(speaker->GetAreaShape(), nullptr);
    EXPECT_EQ(speaker->GetAreaShape()->GetType(), GeoObject::kCylinder);
    // The service knows only the cue "night", so this fails for its name and not for its track.
    EXPECT_FALSE(speaker->LoadCue(0, "day"));
    SetEngineInterface(EngineInterface::kAudio, nullptr);
    EXPECT_FALSE(speaker->LoadSound(0, "sound/wind.ogg", 8, -1));
    EXPECT_TRUE(log.Has(common::kLogLevelWarning,
                        "[WARNING] Failed to load audio resource: sound/wind.ogg! Audio module not loaded."));
    EXPECT_TRUE(speaker->LoadSound(0, "", 8, -1)) << "an empty path silences the track";
    speaker->Release();
}

// Without a resource there are no distances to report. Once the event is loaded, the minimum is
// the 2 passed in and the maximum of 50 comes from the event.
TEST_F(SoundEmitterTest, DistancesComeFromTheResourceAndTheModesWarnOfASwitch) {
    auto* speaker = new Speaker(false);
    float minimum = 0;
    float maximum = 0;
    EXPECT_FALSE(speaker->GetMinMaxDistance(&minimum, &maximum));
    ASSERT_TRUE(speaker->LoadSound(0, "town/day", 8, 2));
    ASSERT_TRUE(speaker->GetMinMaxDistance(&minimum, &maximum));
    EXPECT_EQ(minimum, 2.0f);
    EXPECT_EQ(maximum, 50.0f);
    // With global audio a 3D event takes the area shape it was given instead.
    GetWorldSwitches().useGlobalAudio = true;
    // A second speaker is needed because the switch is looked at while loading, and the first one
    // loaded its event before the switch was on.
    auto* zoned = new Speaker(false);
    ASSERT_TRUE(zoned->LoadSound(0, "town/day", 8, 2));
    ASSERT_NE(zoned->GetAreaShape(), nullptr);
    EXPECT_EQ(zoned->GetAreaShape()->GetType(), GeoObject::kCuboid);
    zoned->Release();

    ASSERT_TRUE(speaker->LoadSound(0, "sound/wind.ogg", 8, -1));
    // The flags differ from the 8 the sound was loaded with. That brings the warning and a sphere
    // as the area, but the speaker goes on reporting 8.
    speaker->CheckModeFlags(4);
    EXPECT_TRUE(log.Has(common::kLogLevelWarning, "[WARNING] Change between 2D/3D sound may cause error!"));
    EXPECT_EQ(speaker->GetModeFlags(), 8u);
    ASSERT_NE(speaker->GetAreaShape(), nullptr);
    EXPECT_EQ(speaker->GetAreaShape()->GetType(), GeoObject::kSphere);
    speaker->Release();
}

// The zones lie at 0, 6 and 12, and the listener steps from one to the next. Town and square name
// the same event, so the handover changes the current speaker without a stop or a second start.
// Only the move to the forest, which has another event, stops the wind.
TEST_F(SoundEmitterTest, ASharedEventPlaysOnAcrossZones) {
    audio.LoadEventProject("sound/forest.fev");
    Speaker* town = Zone("town/wind", 0);
    Speaker* square = Zone("town/wind", 6);
    Speaker* forest = Zone("forest/birds", 12);
    ListenAt(0);
    scene->GetSpeakers()->Update();
    EXPECT_EQ(scene->GetSpeakers()->GetCurrentSpeaker(), town);
    EXPECT_EQ(Count("IAudioEvent::Start town/wind"), 1u);
    ListenAt(7);
    scene->GetSpeakers()->Update();
    EXPECT_EQ(scene->GetSpeakers()->GetCurrentSpeaker(), square);
    EXPECT_EQ(Count("IAudioEvent::Start town/wind"), 1u) << "the wind plays on";
    EXPECT_EQ(Count("IAudioEvent::Stop town/wind"), 0u);
    ListenAt(13);
    scene->GetSpeakers()->Update();
    EXPECT_EQ(Count("IAudioEvent::Stop town/wind"), 1u);
    EXPECT_EQ(Count("IAudioEvent::Start forest/birds"), 1u);
    EXPECT_NE(forest, nullptr);
}

// Speakers with an area follow the listener: inactive at 50, active at 1. A speaker without one
// stays active wherever the listener is, and Update() does not start its event, which is why the
// start count for "town/day" is 0.
TEST_F(SoundEmitterTest, GlobalAudioSwitchesOnlySpeakersWithAnArea) {
    GetWorldSwitches().useGlobalAudio = true;
    Speaker* zone = Zone("town/wind", 0);
    auto* everywhere = static_cast<Speaker*>(scene->CreateSpeaker("town/day", false, 8, true));
    ASSERT_NE(everywhere, nullptr);
    ASSERT_FALSE(everywhere->HasArea());
    ListenAt(50);
    scene->GetSpeakers()->Update();
    EXPECT_FALSE(zone->IsActive());
    EXPECT_TRUE(everywhere->IsActive());
    ListenAt(1);
    scene->GetSpeakers()->Update();
    EXPECT_TRUE(zone->IsActive());
    EXPECT_EQ(Count("IAudioEvent::Start town/wind"), 1u);
    EXPECT_EQ(Count("IAudioEvent::Start town/day"), 0u);
}

// Every call is made once on the speaker and must show up once for each of its two tracks. A count
// of 2 would mean that a track was reached twice.
TEST_F(SoundEmitterTest, PausingVolumeAndParametersReachEveryTrack) {
    auto* speaker = new Speaker(false);
    ASSERT_TRUE(speaker->LoadSound(0, "town/day", 8, -1));
    ASSERT_TRUE(speaker->LoadSound(1, "town/night", 8, -1));
    speaker->SetVolume(0.5f);
    speaker->SetEventParameter("wind", 2.0f);
    speaker->SetPaused(true);
    speaker->SetPaused(false);
    for (const char* name : {"town/day", "town/night"}) {
        const std::string event = name;
        EXPECT_EQ(Count("IAudioEvent::SetParameter " + event + " wind 2"), 1u) << name;
        EXPECT_EQ(Count("IAudioEvent::Pause " + event), 1u) << name;
        EXPECT_EQ(Count("IAudioEvent::Resume " + event), 1u) << name;
    }
    // The events are listed in the order they were loaded, so index 0 is track 0 and index 1 is
    // track 1.
    ASSERT_EQ(audio.events.size(), 2u);
    EXPECT_EQ(audio.events[0]->volume, 0.5f);
    speaker->Play();
    EXPECT_EQ(audio.events[1]->volume, 0.5f) << "a started event takes the speaker's volume";
    EXPECT_TRUE(speaker->IsPlaying());
    speaker->Stop();
    EXPECT_FALSE(speaker->IsPlaying());
    speaker->Release();
}

TEST_F(SoundEmitterTest, ReverbsClampTheirDistancesAndPlaceTheirPreset) {
    struct Case {
        float minimum, maximum, expectedMin, expectedMax;
    };
    // The maximum is raised to 0 first, then the minimum is fitted between 0 and that maximum. So
    // {5, 2} becomes 2 and 2, {3, -1} becomes 0 and 0, and {-2, 4} becomes 0 and 4.
    const Case cases[] = {{5, 2, 2, 2}, {3, -1, 0, 0}, {1, 4, 1, 4}, {-2, 4, 0, 4}};
    auto* reverb = static_cast<AreaReverb*>(SpeakerFactory::Instance().CreateAreaReverb("cave"));
    ASSERT_NE(reverb, nullptr);
    EXPECT_EQ(reverb->GetPresetName(), "cave");
    ASSERT_NE(reverb->GetShape(), nullptr);
    EXPECT_EQ(reverb->GetShape()->GetType(), GeoObject::kCylinder);
    for (const Case& entry : cases) {
        reverb->SetMinMaxDistance(entry.minimum, entry.maximum);
        // Both start at -9, which no clamped distance can be, so a value that is not written shows
        // up.
        float minimum = -9;
        float maximum = -9;
        reverb->GetMinMaxDistance(&minimum, &maximum);
        EXPECT_EQ(minimum, entry.expectedMin) << entry.minimum << " " << entry.maximum;
        EXPECT_EQ(maximum, entry.expectedMax) << entry.minimum << " " << entry.maximum;
    }
    // The reverb now hangs below the scene's root, so the test does not release it.
    ASSERT_NE(scene->GetRoot()->AddChild(reverb, false), nullptr);
    reverb->GetSpaceNode()->SetPosition({1, 2, 3});
    reverb->NotifyMoved();
    // The distances 0 and 4 are those left by the last case, {-2, 4}.
    EXPECT_EQ(Count("IReverb::Set3DAttributes cave (1,2,3) 0 4"), 1u);
    reverb->SetShapeType(2);
    EXPECT_EQ(reverb->GetShape()->GetType(), GeoObject::kCuboid);
    // The point is 0.4 from the reverb's position on each axis. A cuboid left at the origin would
    // not reach it.
    EXPECT_TRUE(reverb->GetShape()->Contains({1.4f, 2.4f, 3.4f})) << "the new shape keeps the placement";
    // No preset of this name is registered. The failed call also clears the name, so "cave" does
    // not remain as if it were still in force.
    EXPECT_FALSE(reverb->SetPreset(std::string(400, 'p').c_str()));
    EXPECT_EQ(reverb->GetPresetName(), "");
}

// Each creation fails for a reason of its own: a project that is not loaded, an unknown cue, an
// unknown preset and a sound that is not found. The caller gets null and has nothing to release.
TEST_F(SoundEmitterTest, AFailedLoadDestroysTheNewObject) {
    EXPECT_EQ(SpeakerFactory::Instance().CreateSpeaker("forest/birds", false, 8, true), nullptr);
    EXPECT_EQ(SpeakerFactory::Instance().CreateSpeaker("day", true, 8, true), nullptr);
    EXPECT_EQ(SpeakerFactory::Instance().CreateAreaReverb("hall"), nullptr);
    audio.soundsFound = false;
    EXPECT_EQ(SpeakerFactory::Instance().CreateSpeaker("sound/wind.ogg", false, 8, true), nullptr);
    // The long name is registered in full so that the creation succeeds. What is then checked is
    // the stored copy, cut to one character less than the buffer to leave room for the terminator.
    audio.reverbPresets.push_back(std::string(400, 'p'));
    auto* reverb = static_cast<AreaReverb*>(SpeakerFactory::Instance().CreateAreaReverb(std::string(400, 'p').c_str()));
    ASSERT_NE(reverb, nullptr);
    EXPECT_EQ(reverb->GetPresetName().size(), AreaReverb::kPresetLength - 1) << "preset names are bounded copies";
    reverb->Release();
}

}  // namespace
}  // namespace zubo::world
