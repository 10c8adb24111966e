// The sound effect kinds over the recording audio service: the calls each kind makes, in order, as
// an effect group starts, steps and stops them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/game/engine_interfaces.h"
#include "engine/world/effects/fx_sound_fmod.h"
#include "engine/world/effects/fx_sound_wav.h"
#include "engine/world/effects/sfx_factory.h"
#include "tests/engine/world/sfx_test_support.h"
#include "tests/support/recording_audio/recording_audio.h"

namespace zubo::world {
namespace {

using testing::RecordingHostModel;
using testing::SfxStage;
using Calls = std::vector<std::string>;

// Fixture whose recording service appends one line per audio call to calls, so a test reads
// behaviour as an ordered list of strings. The service must be installed before an effect is
// built, because the effects fetch it through the engine interface.
class SoundEffectsTest : public ::testing::Test {
public:
    void SetUp() override {
        SetEngineInterface(EngineInterface::kAudio, static_cast<audio::IAudio*>(&audio));
        audio.LoadEventProject("sound/sample.fev");
        // Whatever the project load logged is dropped, so that the first line a test sees comes
        // from its own effect.
        calls.clear();
    }
    void TearDown() override { SetEngineInterface(EngineInterface::kAudio, nullptr); }

    // A group of the description whose member 0 is the sound, with the program's kinds.
    SfxBase& Build(SfxStage& stage, const std::string& member, uint32_t flags = 0) {
        // A failed build is reported but does not end the test here, since this function has to
        // return a reference.
        RegisterSfxCreators();
        EXPECT_TRUE(stage.Build(("<Effect FxLifeSpan=\"5\">" + member + "</Effect>").c_str(), flags));
        return stage.Member(0);
    }
    // Sets the group's clock to an absolute time in seconds and updates member 0 directly. The
    // group's own update is not run, so the logged calls come from that one effect, and a test may
    // jump over any stretch of time.
    static void StepAt(SfxStage& stage, float groupTime) {
        stage.group->SetCurTimeDirectly(groupTime);
        stage.Member(0).Update();
    }
    // The calls since the last look, and forget them.
    Calls Take() {
        // The swap leaves calls empty but in place, so the pointer the recorder holds stays good.
        Calls taken;
        taken.swap(calls);
        return taken;
    }

    // Declared before audio, which takes its address. Members are destroyed in reverse order, so
    // the log outlives the recorder that writes to it.
    Calls calls;
    zubo::testing::RecordingAudio audio{&calls};
};

// Callers add attributes at the end. They must not repeat one of the fixed ones, since an
// attribute given twice is malformed XML.
std::string Wav(const std::string& attributes) {
    return "<FxSound FileName=\"sound/hit.wav\" FxLifeSpan=\"2\" Velocity=\"1,2,3\" " + attributes + "/>";
}

// The life span of 4 differs from the group's 5 and from the event's length of 1, so a test can
// tell which of them the effect took.
std::string Event(const std::string& attributes, const std::string& children = "") {
    return "<FxSoundFmod FileName=\"sound/sample.fev\" EventName=\"sample/world/beep\" FxLifeSpan=\"4\" " + attributes +
           ">" + children + "</FxSoundFmod>";
}

TEST_F(SoundEffectsTest, TheSoundFileKindMakesItsSoundWithTheFlagsOfItsDescription) {
    // The rows separate the bits: 1 comes with the loop flag, 2 goes when IsStream is false, and
    // 0x10 goes when IsHDAccelerate is false. The log prints the sum in decimal, so the first row
    // reads 26 and the last 25.
    const struct {
        std::string attributes;
        uint32_t flags;
        uint32_t want;
    } cases[] = {
        {"", 0, 8 | 0x10 | 2},
        {"", SfxBase::kFlagLoop, 8 | 1 | 0x10 | 2},
        {"IsStream=\"false\" IsHDAccelerate=\"false\"", 0, 8},
        {"IsStream=\"false\"", SfxBase::kFlagLoop, 8 | 1 | 0x10},
    };
    for (const auto& row : cases) {
        // The stage of the row before was destroyed after its last look at the log. Its calls are
        // thrown away here, so that front() is this row's CreateSound.
        Take();
        SfxStage stage;
        auto& sound = static_cast<FxSoundWav&>(Build(stage, Wav(row.attributes), row.flags));
        ASSERT_NE(sound.GetSound(), nullptr) << row.attributes;
        EXPECT_EQ(Take().front(), "CreateSound sound/hit.wav " + std::to_string(row.want) + " 2") << row.attributes;
        // No row gives a Volume, so 0.5 is what a description without one leaves.
        EXPECT_FLOAT_EQ(sound.GetSound()->GetVolume(), 0.5f);
        EXPECT_EQ(sound.GetFilename(), "sound/hit.wav");
    }
}

TEST_F(SoundEffectsTest, TheSoundFileKindPlaysWhileActiveAndFollowsTheEffect) {
    SfxStage stage;
    auto& sound = static_cast<FxSoundWav&>(Build(stage, Wav("Volume=\"0.8\"")));
    // Moved after the build, so the position expected below can only come from the step.
    stage.groupNode->SetPosition({3.0f, 0.0f, 4.0f});
    Take();
    StepAt(stage, 0.5f);
    Calls stepped = Take();
    // front() and back() on an empty vector are undefined, so the test has to stop here if nothing
    // was logged.
    ASSERT_FALSE(stepped.empty());
    EXPECT_EQ(stepped.front(), "ISound::Play sound/hit.wav");
    // rfind with position 0 is a test for a prefix. The exact line follows, with the node's
    // position first and the description's velocity second.
    EXPECT_EQ(stepped.back().rfind("ISound::Set3DAttributes sound/hit.wav ", 0), 0u) << stepped.back();
    EXPECT_EQ(stepped.back(), "ISound::Set3DAttributes sound/hit.wav (3,0,4) (1,2,3)");
    EXPECT_FLOAT_EQ(sound.GetSound()->GetVolume(), 0.8f);

    // Its volume follows the effect's at once.
    sound.SetVolume(0.3f);
    // No step lies between the setter and this look, so the setter itself hands the volume to the
    // sound.
    EXPECT_FLOAT_EQ(sound.GetSound()->GetVolume(), 0.3f);
    // Past its window it stops, and stays silent while the group steps on.
    StepAt(stage, 3.0f);
    const Calls past = Take();
    // all_of is true for an empty range, so the check below would pass without a single Stop. More
    // than one Stop is accepted.
    ASSERT_FALSE(past.empty());
    EXPECT_TRUE(std::all_of(past.begin(), past.end(),
                            [](const std::string& call) { return call == "ISound::Stop sound/hit.wav"; }));
    EXPECT_FALSE(sound.GetSound()->IsPlaying());
    EXPECT_EQ(sound.GetState(), ISfxBase::kInactive);
    StepAt(stage, 3.5f);
    // The log was emptied after the step at 3.0, so this counts the plays of the step at 3.5
    // alone.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ISound::Play sound/hit.wav"), 0);
}

// This kind makes its sound while the effect is being built, so each switch of the service is set
// before Build and put back afterwards.
TEST_F(SoundEffectsTest, WithoutTheServiceOrItsSoundTheFileKindIsSilentOrRefused) {
    {
        // A service that is not working: the effect runs without a sound, and its volume is only stored.
        audio.working = false;
        SfxStage stage;
        auto& sound = static_cast<FxSoundWav&>(Build(stage, Wav("")));
        EXPECT_EQ(sound.GetSound(), nullptr);
        sound.SetVolume(0.25f);
        EXPECT_FLOAT_EQ(sound.GetVolume(), 0.25f);
        StepAt(stage, 0.5f);
        // Nothing was taken since SetUp, so the empty log covers the build, the volume change and
        // the step together.
        EXPECT_TRUE(Take().empty());
        audio.working = true;
    }
    {
        // A sound the service cannot find refuses the effect.
        audio.soundsFound = false;
        SfxStage stage;
        RegisterSfxCreators();
        EXPECT_FALSE(stage.Build(("<Effect FxLifeSpan=\"5\">" + Wav("") + "</Effect>").c_str()));
        audio.soundsFound = true;
    }
    // Both ends of the name's range are refused: the empty name, and one of 264 characters, 260
    // and the 4 of the extension.
    for (const std::string& name : {std::string(), std::string(260, 'a') + ".wav"}) {
        SfxStage stage;
        RegisterSfxCreators();
        EXPECT_FALSE(stage.Build(
            ("<Effect FxLifeSpan=\"5\"><FxSound FileName=\"" + name + "\" FxLifeSpan=\"2\"/></Effect>").c_str()))
            << name.size();
    }
    // 259 characters are taken whole.
    const std::string longest = "sound/" + std::string(249, 'b') + ".wav";
    // 6 + 249 + 4 = 259. The assert ties the literal to the constant, so a changed limit shows up
    // here first.
    ASSERT_EQ(longest.size(), FxSound::kMaxNameLength);
    SfxStage stage;
    RegisterSfxCreators();
    EXPECT_TRUE(stage.Build(
        ("<Effect FxLifeSpan=\"5\"><FxSound FileName=\"" + longest + "\" FxLifeSpan=\"2\"/></Effect>").c_str()));
    // The log still holds the calls of the blocks above, hence a search and not a look at the
    // front. 26 is 8 | 0x10 | 2, the flags of a description without attributes.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "CreateSound " + longest + " 26 2"), calls.end());
}

TEST_F(SoundEffectsTest, TheFileKindsShutdownAndReleaseStopAndFreeTheSound) {
    SfxStage stage;
    auto& sound = static_cast<FxSoundWav&>(Build(stage, Wav("")));
    StepAt(stage, 0.5f);
    Take();
    sound.Shutdown(false);
    EXPECT_EQ(sound.GetState(), ISfxBase::kShutdown);
    StepAt(stage, 0.6f);
    // The log spans the shutdown and the step after it. A single Stop means that the step neither
    // stopped the sound again nor restarted it.
    EXPECT_EQ(Take(), (Calls{"ISound::Stop sound/hit.wav"}));
    sound.ReleaseResources();
    EXPECT_EQ(Take(), (Calls{"ISound::Release sound/hit.wav"}));
    EXPECT_EQ(sound.GetSound(), nullptr);
    EXPECT_TRUE(audio.sounds.empty());
}

TEST_F(SoundEffectsTest, TheEventKindStartsItsEventWithItsSettingsAtEachActivation) {
    SfxStage stage;
    auto& sound = static_cast<FxSoundFmod&>(Build(stage, Event("")));
    // Unlike the sound file kind, this one makes nothing at build time. The event is created at
    // the first activation.
    EXPECT_TRUE(Take().empty());
    StepAt(stage, 0.5f);
    const Calls started = Take();
    ASSERT_GE(started.size(), 4u);
    EXPECT_EQ(started[0], "CreateEvent sample/world/beep 0 false");
    // "3rd" from the effect's own first-person flag (set by default), before and after the start.
    EXPECT_EQ(started[1], "IAudioEvent::SetParameter sample/world/beep 3rd 1");
    EXPECT_EQ(started[2].rfind("IAudioEvent::Set3DAttributes sample/world/beep ", 0), 0u) << started[2];
    EXPECT_EQ(started[3], "IAudioEvent::Start sample/world/beep");
    EXPECT_EQ(started[4], "IAudioEvent::SetParameter sample/world/beep 3rd 1");
    ASSERT_NE(sound.GetEvent(), nullptr);
    // Its project's settings stand: no distances of the description.
    auto* event = static_cast<zubo::testing::RecordingAudioEvent*>(sound.GetEvent());
    EXPECT_EQ(event->distances, (std::array<float, 2>{2.0f, 50.0f}));
    EXPECT_FALSE(event->autoPlay);
    // The event's 1-second length is the effect's life span.
    EXPECT_FLOAT_EQ(sound.GetLifeSpan(), 1.0f);

    // Stopping it stops the event and its distance management.
    sound.SetActive(false);
    EXPECT_EQ(Take(),
              (Calls{"IAudioEvent::Stop sample/world/beep", "IAudioEvent::SetAutoPlay sample/world/beep false"}));
    // Shut down, the event is stopped and released.
    sound.Shutdown(false);
    // SetActive(false) had stopped the event but kept it. Shutdown sends a Stop of its own before
    // it gives the event back.
    EXPECT_EQ(Take(), (Calls{"IAudioEvent::Stop sample/world/beep", "IAudioEvent::Release sample/world/beep"}));
    EXPECT_EQ(sound.GetEvent(), nullptr);
    EXPECT_EQ(sound.GetState(), ISfxBase::kShutdown);
}

TEST_F(SoundEffectsTest, TheEventLengthSetsTheLifeSpan) {
    // A positive length is taken as it is, a length of 0 becomes 0.1, and a negative one leaves
    // the description's 4 seconds.
    const struct {
        float length;
        float want;
    } cases[] = {{2.5f, 2.5f}, {0.0f, 0.1f}, {-1.0f, 4.0f}};
    for (const auto& row : cases) {
        audio.eventLengths["sample/world/beep"] = row.length;
        SfxStage stage;
        auto& sound = static_cast<FxSoundFmod&>(Build(stage, Event("")));
        // Before activation there is no event to ask, so the description's value still stands.
        EXPECT_FLOAT_EQ(sound.GetLifeSpan(), 4.0f);
        sound.SetActive(true);
        EXPECT_FLOAT_EQ(sound.GetLifeSpan(), row.want) << row.length;
    }
}

TEST_F(SoundEffectsTest, OwnSettingsGiveDistancesAndTheVolumeCurve) {
    SfxStage stage;
    auto& sound = static_cast<FxSoundFmod&>(
        Build(stage,
              Event("UseFmodSetting=\"false\" MinDis=\"3\" MaxDis=\"30\"",
                    "<VolumeFrame><Key Time=\"0\" Value=\"0\"/><Key Time=\"1\" Value=\"1\"/></VolumeFrame>"),
              SfxBase::kFlagLoop));
    // Set after the build, which is early enough because the event is made at the first step.
    audio.eventLengths["sample/world/beep"] = 2.0f;
    StepAt(stage, 0.5f);
    auto* event = static_cast<zubo::testing::RecordingAudioEvent*>(sound.GetEvent());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->distances, (std::array<float, 2>{3.0f, 30.0f}));
    // A looped effect leaves its event to the service's distance management.
    EXPECT_TRUE(event->autoPlay);
    // Half its life span: half the curve.
    StepAt(stage, 1.0f);
    // The share of life counts from the group's time 0, not from the step at 0.5 that started the
    // event: 1.0 / 2 = 0.5 here and 1.5 / 2 = 0.75 below. The curve is a straight line from 0 to
    // 1, so the volume equals that share.
    EXPECT_NEAR(event->volume, 0.5f, 1e-4f);
    StepAt(stage, 1.5f);
    EXPECT_NEAR(event->volume, 0.75f, 1e-4f);
}

TEST_F(SoundEffectsTest, TheOwnerModelsFirstPersonViewDecidesThe3rdParameter) {
    for (const bool firstPerson : {false, true}) {
        SfxStage stage;
        RegisterSfxCreators();
        ASSERT_TRUE(stage.Build(("<Effect FxLifeSpan=\"5\">" + Event("") + "</Effect>").c_str(), 0, false));
        auto* model = new RecordingHostModel;
        model->firstPersonModel = firstPerson;
        SpaceNode* modelNode = SpaceNode::Create("model");
        modelNode->AttachObject(model);
        // Hanging the group's node below the model's node is what makes the model the effect's
        // owner.
        modelNode->AddChild(stage.groupNode, false);
        stage.root->AddChild(modelNode, false);
        // The effect's own flag is the other way round: the model wins.
        stage.Member(0).SetFirstPerson(!firstPerson);
        Take();
        StepAt(stage, 0.5f);
        const std::string want =
            std::string("IAudioEvent::SetParameter sample/world/beep 3rd ") + (firstPerson ? "1" : "0");
        // Two calls, one before the start and one after it, and both must carry the model's
        // answer.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), want), 2) << firstPerson;
        // The group's node leaves the model's node before that is released, and hangs from the
        // stage's root again when the stage is destroyed.
        modelNode->RemoveChild(stage.groupNode);
        modelNode->Release();
        stage.root->AddChild(stage.groupNode, false);
    }
}

TEST_F(SoundEffectsTest, AnInvisibleEventEffectMakesItsEventWithoutStartingIt) {
    SfxStage stage;
    auto& sound = static_cast<FxSoundFmod&>(Build(stage, Event("")));
    sound.SetVisible(false, true, false);
    // There is no event yet, so the volume can only be stored.
    sound.SetVolume(0.4f);
    Take();
    sound.SetActive(true);
    ASSERT_NE(sound.GetEvent(), nullptr);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "IAudioEvent::Start sample/world/beep"), 0);
    // The stored volume is applied once it starts.
    sound.SetVisible(true, true, false);
    // A second SetActive(true) with no SetActive(false) between still starts the event, because
    // the first one left it unstarted.
    sound.SetActive(true);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "IAudioEvent::Start sample/world/beep"), 1);
    EXPECT_FLOAT_EQ(sound.GetEvent()->GetVolume(), 0.4f);
}

TEST_F(SoundEffectsTest, EventEffectsWithoutAProjectFileOrNamesStaySilentOrAreRefused) {
    {
        // A file name without a '.' never makes an event.
        SfxStage stage;
        auto& sound = static_cast<FxSoundFmod&>(
            Build(stage, "<FxSoundFmod FileName=\"sample\" EventName=\"sample/world/beep\" FxLifeSpan=\"4\"/>"));
        StepAt(stage, 0.5f);
        EXPECT_EQ(sound.GetEvent(), nullptr);
        // Without an event there is no length to take, so the description's life span stays.
        EXPECT_FLOAT_EQ(sound.GetLifeSpan(), 4.0f);
    }
    {
        // Without the service nothing is made.
        audio.working = false;
        SfxStage stage;
        auto& sound = static_cast<FxSoundFmod&>(Build(stage, Event("")));
        StepAt(stage, 0.5f);
        EXPECT_EQ(sound.GetEvent(), nullptr);
        audio.working = true;
    }
    for (const std::string& name : {std::string(), "sample/" + std::string(260, 'e')}) {
        SfxStage stage;
        RegisterSfxCreators();
        EXPECT_FALSE(stage.Build(("<Effect FxLifeSpan=\"5\"><FxSoundFmod FileName=\"sound/sample.fev\" EventName=\"" +
                                  name + "\"/></Effect>")
                                     .c_str()))
            << name.size();
    }
    // The log was not taken anywhere in this test, so the count of 0 covers all the blocks above.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& call) { return call.rfind("CreateEvent", 0) == 0; }),
              0);
}

TEST_F(SoundEffectsTest, ReleasingTheEventEffectReleasesItsEvent) {
    SfxStage stage;
    auto& sound = static_cast<FxSoundFmod&>(Build(stage, Event("")));
    StepAt(stage, 0.5f);
    Take();
    sound.ReleaseResources();
    // The event was playing, yet it is released without a Stop before it, unlike in Shutdown.
    EXPECT_EQ(Take(), (Calls{"IAudioEvent::Release sample/world/beep"}));
    EXPECT_TRUE(audio.events.empty());
}

}  // namespace
}  // namespace zubo::world
