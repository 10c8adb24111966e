// Speakers and a scene's speaker manager over the recording audio service and stand-in speakers whose
// areas are spheres; each stand-in notes what the manager asks of it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/utils/i_xml_doc.h"
#include "engine/utils/xml_doc_handle.h"
#include "engine/world/space/i_speaker.h"
#include "engine/world/scene/scene.h"
#include "engine/world/objects/speaker_factory.h"
#include "engine/world/objects/speaker_mgr.h"
#include "engine/world/space/space_object.h"
#include "engine/world/space/world_options.h"
#include "tests/engine/world/kept_world_state.h"
#include "tests/engine/world/node_test_support.h"
#include "tests/support/recording_audio/recording_audio.h"

namespace zubo::world::testing {
namespace {

class StandInSpeaker final : public SpaceObject<ISpeaker> {
public:
    StandInSpeaker(Journal& journal, bool autoPlay) : journal(journal), autoPlay(autoPlay) {}
    int32_t GetType() const override { return kSpeakerObject; }
    // The request is journaled before the outcome is decided, so a failed load leaves an entry
    // too. A path containing "missing" is how a test asks for a failure.
    bool LoadSound(int32_t track, const char* path, int32_t, int32_t) override {
        journal.push_back(GetName() + " load " + std::to_string(track) + " " + path);
        return std::string(path).find("missing") == std::string::npos;
    }
    bool LoadCue(int32_t track, const char* cue) override {
        journal.push_back(GetName() + " cue " + std::to_string(track) + " " + cue);
        return true;
    }
    // The answer is fixed whatever was loaded, so a test that gets "music.ogg" back knows the
    // manager asked the speaker. isEvent is written unconditionally and must not be null.
    const char* GetResourceName(int32_t, bool* isEvent) override {
        *isEvent = false;
        return "music.ogg";
    }
    void Play() override { journal.push_back(GetName() + " play"); }
    void Stop() override { journal.push_back(GetName() + " stop"); }
    void SetPaused(bool paused) override { journal.push_back(GetName() + (paused ? " pause" : " resume")); }
    void SetEventParameter(const char* name, float value) override {
        journal.push_back(GetName() + " " + name + "=" + std::to_string(value));
    }
    void SetVolume(float volume) override { journal.push_back(GetName() + " volume " + std::to_string(volume)); }
    void SetActive(bool on) override {
        active = on;
        journal.push_back(GetName() + (on ? " on" : " off"));
    }
    bool IsActive() const override { return active; }
    // Counted rather than journaled, so refreshes don't disturb the exact journal comparisons.
    void RefreshOrientation() override { ++refreshes; }
    bool HasArea() const override { return radius > 0.0f; }
    // The rim counts as inside: a radius of 5 around 0 still holds a point at 5. With the default
    // radius of 0 there is no area, and even the centre is outside.
    bool AreaContains(const Vector3& point) const override { return HasArea() && (point - centre).Length() <= radius; }
    void FadeOutTo(ISpeaker* next) override {
        journal.push_back(GetName() + " out to " + (next != nullptr ? next->GetName() : "none"));
    }
    void FadeInFrom(ISpeaker* previous) override {
        journal.push_back(GetName() + " in from " + (previous != nullptr ? previous->GetName() : "none"));
    }

    Journal& journal;
    bool autoPlay;
    bool active = true;
    Vector3 centre;
    float radius = 0.0f;
    int refreshes = 0;
};

class StandInSoundMaker final : public ISoundObjectMaker {
public:
    explicit StandInSoundMaker(Journal& journal) : journal(journal) {}
    ISpeaker* MakeSpeaker(bool autoPlay) override { return new StandInSpeaker(journal, autoPlay); }
    ISpaceObject* MakeAreaReverb(const char* preset) override {
        return std::string(preset) == "cave" ? new StandInSpeaker(journal, false) : nullptr;
    }
    Journal& journal;
};

class SpeakerTest : public ::testing::Test {
protected:
    SpeakerTest() {
        SetEngineInterface(EngineInterface::kAudio, static_cast<audio::IAudio*>(&audio));
        SpeakerFactory::Instance().SetMaker(&maker);
    }
    ~SpeakerTest() override {
        scene.reset();
        SpeakerFactory::Instance().SetMaker(foundMaker);
        SetEngineInterface(EngineInterface::kAudio, nullptr);
    }
    StandInSpeaker* Zone(float x, float radius) {
        // The cast holds only while the fixture's maker is installed. The area is set after
        // creation, so the speaker has none while it is being created, and a radius of 0 leaves it
        // without one.
        auto* speaker = static_cast<StandInSpeaker*>(scene->CreateSpeaker("zone.ogg", false, 10, true));
        speaker->centre = {x, 0, 0};
        speaker->radius = radius;
        return speaker;
    }
    void ListenAt(float x) {
        const float position[3] = {x, 0, 0}, still[3] = {0, 0, 0}, forward[3] = {0, 0, 1}, up[3] = {0, 1, 0};
        audio.Set3DListener(position, still, forward, up);
    }
    // The speakers in the manager's order.
    std::vector<StandInSpeaker*> InOrder() {
        struct Collect final : IObjectQuery {
            // The query serves as a visitor: it keeps each object in the order it is handed over
            // and accepts it.
            bool Test(ISpaceObject* object) override {
                out.push_back(static_cast<StandInSpeaker*>(object));
                return true;
            }
            std::vector<StandInSpeaker*> out;
        } collect;
        scene->GetSpeakers()->ForEach(collect, nullptr);
        return collect.out;
    }

    // Declared first, so it is built before the other members and destroyed after them, the scene
    // included.
    const KeptWorldState kept;
    // Read during member initialisation, before the constructor body replaces the maker, so the
    // destructor can put the earlier one back.
    ISoundObjectMaker* const foundMaker = SpeakerFactory::Instance().GetMaker();
    std::vector<std::string> audioJournal;
    zubo::testing::RecordingAudio audio{&audioJournal};
    Journal journal;
    StandInSoundMaker maker{journal};
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1, 2, 3);
};

TEST_F(SpeakerTest, OneSpeakerSoundsAndHandsOverToTheNextAndTheDefault) {
    SpeakerMgr& speakers = *scene->GetSpeakers();
    ASSERT_TRUE(speakers.PlayDefaultSound(0, "music/theme.ogg", false));
    ISpeaker* fallback = speakers.GetDefaultSpeaker();
    ASSERT_NE(fallback, nullptr);
    Zone(0, 5);
    Zone(2, 5);
    // The order is read from the manager instead of being assumed to match creation. At 1 the
    // listener is inside both zones, which span -5 to 5 and -3 to 7.
    const std::vector<StandInSpeaker*> order = InOrder();
    ListenAt(1);
    journal.clear();
    speakers.Update();
    // Both areas hold the listener: the later one in the manager's order plays.
    EXPECT_EQ(speakers.GetCurrentSpeaker(), order[1]);
    // With no speaker current before, the first choice simply plays; there is nothing to fade
    // from.
    EXPECT_EQ(journal, (Journal{order[1]->GetName() + " play"}));
    // The speaker that loses the choice is still refreshed.
    EXPECT_EQ(order[0]->refreshes, 1);
    journal.clear();
    ListenAt(100);
    speakers.Update();
    EXPECT_EQ(speakers.GetCurrentSpeaker(), fallback);
    // A handover is a pair of fades, the outgoing speaker first, with no separate play or stop.
    EXPECT_EQ(journal, (Journal{order[1]->GetName() + " out to " + fallback->GetName(),
                                fallback->GetName() + " in from " + order[1]->GetName()}));
    journal.clear();
    speakers.Update();
    EXPECT_TRUE(journal.empty()) << "the same speaker goes on";
}

TEST_F(SpeakerTest, InGlobalAudioEveryAreaSwitchesItsOwnSpeaker) {
    GetWorldSwitches().useGlobalAudio = true;
    StandInSpeaker* near = Zone(0, 5);
    StandInSpeaker* far = Zone(50, 5);
    StandInSpeaker* everywhere = Zone(0, 0);
    ListenAt(1);
    journal.clear();
    scene->GetSpeakers()->Update();
    // Only changes are journaled: the near zone holds the listener but was active from the start,
    // so it gets no "on". The far zone spans 45 to 55 and is switched off, and the speaker without
    // an area stays on.
    EXPECT_EQ(journal, (Journal{far->GetName() + " off"}));
    EXPECT_TRUE(near->IsActive());
    EXPECT_TRUE(everywhere->IsActive());
    EXPECT_EQ(everywhere->refreshes, 1);
    EXPECT_EQ(scene->GetSpeakers()->GetCurrentSpeaker(), nullptr);
}

TEST_F(SpeakerTest, RemovingTheCurrentSpeakerLetsTheNextFrameChooseAgain) {
    StandInSpeaker* first = Zone(0, 5);
    StandInSpeaker* second = Zone(0, 5);
    ListenAt(0);
    SpeakerMgr& speakers = *scene->GetSpeakers();
    speakers.Update();
    auto* playing = static_cast<StandInSpeaker*>(speakers.GetCurrentSpeaker());
    // The two zones are identical, so the test takes whichever one won instead of presuming an
    // order.
    StandInSpeaker* other = playing == first ? second : first;
    ASSERT_TRUE(scene->RemoveObject(playing));
    EXPECT_EQ(speakers.GetCurrentSpeaker(), nullptr);
    journal.clear();
    speakers.Update();
    // Removal left no current speaker, so the other one starts with a play, not a fade from the
    // removed speaker.
    EXPECT_EQ(journal, (Journal{other->GetName() + " play"}));
    // After its removal the speaker is no longer released with the scene, so the test releases it
    // through its node.
    playing->GetSpaceNode()->Release();
}

TEST_F(SpeakerTest, ANameIsUsedUpByAFailedLoad) {
    SpeakerFactory& factory = SpeakerFactory::Instance();
    ISpeaker* first = factory.CreateSpeaker("a.ogg", false, 10, false);
    ASSERT_NE(first, nullptr);
    // The factory is shared by the whole process, so its numbers can't be known in advance. The
    // digits after the eight characters of "Speaker_" give a base: if the first is 7, the failed
    // load uses 8 and the third speaker is 9.
    const int base = std::stoi(first->GetName().substr(8));
    EXPECT_EQ(factory.CreateSpeaker("missing.ogg", false, 10, false), nullptr);
    ISpeaker* third = factory.CreateSpeaker("theme", true, 10, false);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->GetName(), "Speaker_" + std::to_string(base + 2));
    EXPECT_NE(std::find(journal.begin(), journal.end(), third->GetName() + " cue 0 theme"), journal.end());
    ISpaceObject* reverb = factory.CreateAreaReverb("cave");
    ASSERT_NE(reverb, nullptr);
    EXPECT_EQ(reverb->GetName().rfind("Reverb_", 0), 0u);
    EXPECT_EQ(factory.CreateAreaReverb("hall"), nullptr);
    // These came straight from the factory and belong to no scene, so the test must release them.
    for (ISpaceObject* made : {static_cast<ISpaceObject*>(first), static_cast<ISpaceObject*>(third), reverb})
        made->Release();
}

TEST_F(SpeakerTest, ProjectsLoadOnceAndNothingSoundsWithoutWorkingAudio) {
    SpeakerMgr& speakers = *scene->GetSpeakers();
    EXPECT_TRUE(speakers.LoadEventProject("sound/world.fev"));
    // Loading a project again reports success without reaching the audio service, hence the single
    // journal entry below.
    EXPECT_TRUE(speakers.LoadEventProject("sound/world.fev"));
    EXPECT_EQ(speakers.GetProjectCount(), 1u);
    EXPECT_EQ(std::count(audioJournal.begin(), audioJournal.end(), "LoadEventProject sound/world.fev"), 1);
    bool isEvent = true;
    EXPECT_EQ(speakers.GetDefaultSound(0, &isEvent), nullptr);
    ASSERT_TRUE(speakers.PlayDefaultSound(1, "ambience/wind", true));
    EXPECT_STREQ(speakers.GetDefaultSound(1, &isEvent), "music.ogg");
    EXPECT_FALSE(speakers.PlayDefaultSound(0, "missing.ogg", false));
    Zone(0, 5);
    // The zone exists and has an area, but with the audio not working Update must not ask anything
    // of a speaker.
    audio.working = false;
    journal.clear();
    speakers.Update();
    EXPECT_TRUE(journal.empty());
    speakers.Clear();
    EXPECT_EQ(speakers.GetDefaultSpeaker(), nullptr);
    EXPECT_EQ(speakers.GetProjectCount(), 0u);
    EXPECT_NE(std::find(audioJournal.begin(), audioJournal.end(), "UnloadEventProject sound/world.fev"),
              audioJournal.end());
    utils::XmlDocHandle document;
    ASSERT_TRUE(document.NewDocument("Render"));
    scene->DumpManagerStatistics(*document.Get());
    uint32_t count = 0;
    document->GetAttrUInt("SpeakerMgr", "num", &count, 0);
    // Clear drops the default speaker and the projects but leaves the scene's zone in place, so
    // one speaker is still counted.
    EXPECT_EQ(count, 1u);
}

}  // namespace
}  // namespace zubo::world::testing
