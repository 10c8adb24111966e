// Event projects as the audio module relies on them: the fixture projects validate against the
// documented schema; events by path and index, info-only and playable, their properties, states,
// lengths, parameters and callbacks; instances taken over; categories, reverb presets, cues and
// wave banks; broken projects refused.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "platform/fmod/event/fmod_event.h"
#include "platform/fmod/event/fmod_event_category.h"
#include "platform/fmod/event/fmod_event_project.h"
#include "platform/fmod/event/fmod_event_reverb.h"
#include "platform/fmod/event/fmod_event_system.h"
#include "platform/fmod/event/fmod_music_system.h"
#include "platform/fmod/fmod_channel.h"
#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/fmod_sound.h"
#include "platform/fmod/fmod_system.h"
#include "tests/platform/fmod/sound_test_support.h"
#include "tests/platform/fmod/tone_measure.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::testing {
namespace {

// Counts here are in frames, not single samples, so kSecond / 5 is 9600 frames, or 0.2 seconds.
constexpr size_t kSecond = 48000;

// Each test gets its own event system with sample.fev loaded. Time passes only when a test calls
// Render, so levels and states come out the same however fast the machine is. The system and the
// project belong to the event system, and releasing that ends both.
class EventProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(FMOD::EventSystem_Create(&events), FMOD_OK);
        events->getSystemObject(&system);
        // The output type has to be chosen before init. This one has no device and no clock of its
        // own: it mixes only when asked.
        system->setOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT);
        ASSERT_EQ(events->init(32, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
        ASSERT_EQ(events->load(SoundFixture("sample.fev").c_str(), nullptr, &project), FMOD_OK);
    }
    void TearDown() override { events->release(); }

    // A function that returns a value cannot use ASSERT, so a failed lookup is recorded with its
    // path and the caller gets whatever getEvent left in the pointer, which starts as null.
    FMOD::Event* Get(const char* path, FMOD_EVENT_MODE mode) {
        FMOD::Event* event = nullptr;
        EXPECT_EQ(project->getEvent(path, mode, &event), FMOD_OK) << path;
        return event;
    }
    // The state is a set of flags, so callers mask out the ones they mean unless they want to rule
    // out all others as well.
    FMOD_EVENT_STATE State(FMOD::Event* event) {
        FMOD_EVENT_STATE state = 0;
        event->getState(&state);
        return state;
    }
    // The mix runs first and the event update after it, so a sound that ended within these frames
    // has already changed its event's state when a test reads it next. The result holds two floats
    // per frame, left then right.
    std::vector<float> Render(size_t frames) {
        std::vector<float> out = RenderFrames(*system, frames);
        events->update();
        return out;
    }

    FMOD::EventSystem* events = nullptr;
    FMOD::System* system = nullptr;
    FMOD::EventProject* project = nullptr;
};

TEST(EventProjectFilesTest, TheFixtureProjectsFollowTheDocumentedSchema) {
    for (const char* name : {"sample.fev", "music.fev"})
        CommandOutput(std::string(ZUBO_XMLLINT) + " --noout --schema " + ZUBO_PROJECT_SCHEMA + " " +
                      SoundFixture(name));
}

TEST_F(EventProjectTest, EventsAreFoundByPathAndByIndexWithTheirGroupsAndProperties) {
    int count = 0;
    project->getNumEvents(&count);
    EXPECT_EQ(count, 4);
    // With a single project loaded, the system's count equals the project's.
    events->getNumEvents(&count);
    EXPECT_EQ(count, 4);
    FMOD::Event* song = Get("world/birds/song", FMOD_EVENT_INFOONLY);
    // Info-only requests for one event share a handle, whereas each playable request hands out an
    // instance.
    EXPECT_EQ(Get("world/birds/song", FMOD_EVENT_INFOONLY), song);
    FMOD::Event* bySystem = nullptr;
    // System ids count from 0, so 3 is the last of the four events.
    ASSERT_EQ(events->getEventBySystemID(3, FMOD_EVENT_INFOONLY, &bySystem), FMOD_OK);
    EXPECT_EQ(bySystem, song);
    FMOD::Event* byName = nullptr;
    // Asked through the event system, a path starts with the project's name; asked through the
    // project, it starts at the top group.
    EXPECT_EQ(events->getEvent("sample/world/birds/song", FMOD_EVENT_INFOONLY, &byName), FMOD_OK);
    EXPECT_EQ(byName, song);
    // A path must name each group on the way: leaving out "birds" finds nothing.
    EXPECT_EQ(project->getEvent("world/song", FMOD_EVENT_INFOONLY, &byName), FMOD_ERR_EVENT_NOTFOUND);
    // The path back up: the event's name, then its groups' names.
    char* name = nullptr;
    song->getInfo(nullptr, &name, nullptr);
    EXPECT_STREQ(name, "song");
    FMOD::EventGroup* group = nullptr;
    song->getParentGroup(&group);
    group->getInfo(nullptr, &name);
    EXPECT_STREQ(name, "birds");
    group->getParentGroup(&group);
    group->getInfo(nullptr, &name);
    EXPECT_STREQ(name, "world");
    // "world" is a top-level group, so the walk ends in null rather than at some root group.
    group->getParentGroup(&group);
    EXPECT_EQ(group, nullptr);

    // The expected value is a double so that one table can hold both integer and float properties;
    // the numbers used are exact in either type.
    struct Property {
        int index;
        bool integer;
        double value;
    };
    for (const Property& property : {Property{14, true, FMOD_3D}, Property{17, false, 2.0}, Property{18, false, 40.0},
                                     Property{19, true, FMOD_3D_WORLDRELATIVE}, Property{35, true, 0}}) {
        SCOPED_TRACE(property.index);
        // getPropertyByIndex writes through an untyped pointer, an int or a float depending on the
        // property. The union gives it room for either, and the table's flag says which member to
        // read back.
        union {
            int integer;
            float number;
        } value{};
        ASSERT_EQ(song->getPropertyByIndex(property.index, &value), FMOD_OK);
        EXPECT_EQ(property.integer ? value.integer : value.number, property.value);
    }
    float maxDistance = 0.0f;
    EXPECT_EQ(song->getProperty("maxDistance", &maxDistance), FMOD_OK);
    EXPECT_EQ(maxDistance, 40.0f);
    EXPECT_EQ(song->getProperty("loudness", &maxDistance), FMOD_ERR_EVENT_NOTFOUND);
    FMOD_EVENT_INFO info{};
    song->getInfo(nullptr, nullptr, &info);
    // The song loops without end, so it has no length to give and reports -1.
    EXPECT_EQ(info.lengthms, -1);
    Get("ui/click", FMOD_EVENT_INFOONLY)->getInfo(nullptr, nullptr, &info);
    EXPECT_EQ(info.lengthms, 1500);
    // Compared whole, not masked: an info-only event carries these two flags and no others.
    EXPECT_EQ(State(song), FMOD_EVENT_STATE_READY | FMOD_EVENT_STATE_INFOONLY);
    EXPECT_EQ(song->start(), FMOD_ERR_EVENT_INFOONLY);
}

TEST_F(EventProjectTest, APlayableInstancePlaysUntilItsSoundEndsAndItsChannelsShowInItsState) {
    FMOD::Event* click = Get("ui/click", FMOD_EVENT_DEFAULT);
    EXPECT_EQ(State(click) & FMOD_EVENT_STATE_PLAYING, 0u);
    ASSERT_EQ(click->start(), FMOD_OK);
    EXPECT_EQ(State(click) & (FMOD_EVENT_STATE_PLAYING | FMOD_EVENT_STATE_CHANNELSACTIVE),
              FMOD_EVENT_STATE_PLAYING | FMOD_EVENT_STATE_CHANNELSACTIVE);
    // Pausing drops only the channel flag; a paused event still counts as playing.
    click->setPaused(true);
    EXPECT_EQ(State(click) & (FMOD_EVENT_STATE_PLAYING | FMOD_EVENT_STATE_CHANNELSACTIVE), FMOD_EVENT_STATE_PLAYING);
    click->setPaused(false);
    EXPECT_NEAR(ToneAmplitude(Render(kSecond / 5), 440.0), 0.5, 0.01);
    // This adds 72,000 frames to the 9600 already played, 1.7 seconds in all, which is past the
    // click's 1500 ms.
    Render(kSecond * 3 / 2);
    EXPECT_EQ(State(click) & FMOD_EVENT_STATE_PLAYING, 0u);
    // The instance stays its holder's until another getEvent takes it.
    bool mute = true;
    // getMute serves as a probe for whether the handle is still valid; the value it gives does not
    // matter.
    EXPECT_EQ(click->getMute(&mute), FMOD_OK);
    FMOD_EVENT_INFO info{};
    // The finished instance is still held by the test, yet it is not counted as active.
    Get("ui/click", FMOD_EVENT_INFOONLY)->getInfo(nullptr, nullptr, &info);
    EXPECT_EQ(info.instancesactive, 0);
}

// The click allows four instances at once: the first and three later ones fit, and the fifth
// request has to take one back.
TEST_F(EventProjectTest, PastItsMaximumPlaybacksAnEventTakesOverTheInstanceHandedOutFirst) {
    FMOD::Event* first = Get("ui/click", FMOD_EVENT_DEFAULT);
    first->start();
    std::vector<FMOD::Event*> later;
    for (int i = 0; i < 3; ++i) {
        later.push_back(Get("ui/click", FMOD_EVENT_DEFAULT));
        later.back()->start();
    }
    bool mute = false;
    EXPECT_EQ(first->getMute(&mute), FMOD_OK);
    FMOD::Event* fifth = Get("ui/click", FMOD_EVENT_DEFAULT);
    EXPECT_NE(fifth, nullptr);
    // The old handle is refused, so its former holder cannot steer the instance that now belongs
    // to someone else.
    EXPECT_EQ(first->getMute(&mute), FMOD_ERR_INVALID_HANDLE);
    for (FMOD::Event* event : later)
        EXPECT_EQ(event->getMute(&mute), FMOD_OK);
}

// Records each callback type in the vector passed as user data, so a test can check which calls
// came and in what order. For the index request, param2 is both input and output: it arrives as 2
// and leaves as 1, which picks the second sound because indices start at 0.
FMOD_RESULT F_CALLBACK SelectSecond(FMOD_EVENT*, FMOD_EVENT_CALLBACKTYPE type, void*, void* param2, void* user) {
    auto* seen = static_cast<std::vector<int>*>(user);
    seen->push_back(type);
    if (type == FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_SELECTINDEX) {
        EXPECT_EQ(*static_cast<int*>(param2), 2);
        *static_cast<int*>(param2) = 1;
    }
    // The sound pointer arrives null and is left so, which hands the making of the sound back to
    // the event.
    if (type == FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_CREATE) {
        EXPECT_EQ(*static_cast<FMOD::Sound**>(param2), nullptr);
    }
    return FMOD_OK;
}

TEST_F(EventProjectTest, TheCallbackSelectsTheSoundAndMayLeaveItsMakingToTheEvent) {
    FMOD::Event* choice = Get("ui/choice", FMOD_EVENT_DEFAULT);
    std::vector<int> seen;
    // The callback must be set before start, because both calls come from within start.
    ASSERT_EQ(choice->setCallback(SelectSecond, &seen), FMOD_OK);
    ASSERT_EQ(choice->start(), FMOD_OK);
    // Checked before any Render, so the choice and the creation are both finished when start
    // returns.
    EXPECT_EQ(seen, (std::vector<int>{FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_SELECTINDEX,
                                      FMOD_EVENT_CALLBACKTYPE_SOUNDDEF_CREATE}));
    const std::vector<float> frames = Render(kSecond / 5);
    EXPECT_NEAR(ToneAmplitude(frames, 1000.0), 0.5, 0.01);
    // The first sound is a 440 Hz tone, so its absence shows that the callback's choice replaced
    // it rather than adding to it.
    EXPECT_LT(ToneAmplitude(frames, 440.0), 0.01);
    // Without a callback the first sound plays.
    FMOD::Event* plain = Get("ui/choice", FMOD_EVENT_DEFAULT);
    // The first instance is stopped so that only the second one is heard. The callback was set on
    // the first alone and does not carry over.
    choice->stop();
    plain->start();
    EXPECT_NEAR(ToneAmplitude(Render(kSecond / 5), 440.0), 0.5, 0.01);
    // Freeing the event's data stops what plays its samples.
    FMOD::EventGroup* group = nullptr;
    plain->getParentGroup(&group);
    unsigned int before = 0;
    project->getMemoryInfo(FMOD_MEMBITS_ALL, FMOD_EVENT_MEMBITS_ALL, &before, nullptr);
    // No Render follows before the checks, so the memory has to be freed and the event stopped
    // within this call.
    ASSERT_EQ(group->freeEventData(plain, true), FMOD_OK);
    unsigned int after = 0;
    project->getMemoryInfo(FMOD_MEMBITS_ALL, FMOD_EVENT_MEMBITS_ALL, &after, nullptr);
    EXPECT_LT(after, before);
    EXPECT_EQ(State(plain) & FMOD_EVENT_STATE_PLAYING, 0u);
}

TEST_F(EventProjectTest, ParametersDriveVolumeAndPitchWithinTheirRanges) {
    FMOD::Event* beep = Get("world/beep", FMOD_EVENT_DEFAULT);
    // Property 14 is the event's mode. Making it 2D keeps distance from the listener out of the
    // measured level, and the last argument limits the change to this instance.
    int mode = FMOD_2D;
    beep->setPropertyByIndex(14, &mode, true);
    ASSERT_EQ(beep->start(), FMOD_OK);
    FMOD::EventParameter* pitch = nullptr;
    ASSERT_EQ(beep->getParameter("pitch", &pitch), FMOD_OK);
    float low = 0.0f;
    float high = 0.0f;
    pitch->getRange(&low, &high);
    EXPECT_EQ(low, 0.0f);
    EXPECT_EQ(high, 10.0f);
    // "from" 0.5 at 0, "to" 2 at 10: at 10 the tone is an octave up.
    pitch->setValue(10.0f);
    EXPECT_NEAR(ToneAmplitude(Render(kSecond / 5), 2000.0), 0.5, 0.02);
    // A value beyond the range is held at its end, so 99 reads back as 10.
    pitch->setValue(99.0f);
    float value = 0.0f;
    pitch->getValue(&value);
    EXPECT_EQ(value, 10.0f);
    FMOD::Event* song = Get("world/birds/song", FMOD_EVENT_DEFAULT);
    FMOD::EventParameter* distance = nullptr;
    ASSERT_EQ(song->getParameter("distance", &distance), FMOD_OK);
    EXPECT_EQ(song->getParameter("speed", &distance), FMOD_ERR_EVENT_NOTFOUND);
}

TEST_F(EventProjectTest, CategoriesCarryVolumeMuteAndPauseAndAreFoundIgnoringCase) {
    FMOD::EventCategory* master = nullptr;
    ASSERT_EQ(events->getCategory("Master", &master), FMOD_OK);
    FMOD::EventCategory* ui = nullptr;
    ASSERT_EQ(events->getCategory("ui", &ui), FMOD_OK);
    FMOD::EventCategory* byPath = nullptr;
    // A category can be found by its bare name or by its path from the master, and both give the
    // same handle.
    ASSERT_EQ(events->getCategory("master/sfx/ui", &byPath), FMOD_OK);
    EXPECT_EQ(byPath, ui);
    FMOD::EventCategory* none = nullptr;
    EXPECT_EQ(events->getCategory("voices", &none), FMOD_ERR_EVENT_NOTFOUND);
    FMOD::EventCategory* ambience = nullptr;
    events->getCategory("ambience", &ambience);
    float volume = 0.0f;
    ambience->getVolume(&volume);
    EXPECT_FLOAT_EQ(volume, 0.8f);

    FMOD::Event* click = Get("ui/click", FMOD_EVENT_DEFAULT);
    click->start();
    ui->setVolume(0.5f);
    // The tone's own 0.5 times the category's 0.5 gives 0.25, so the volume reaches an event that
    // is already playing.
    EXPECT_NEAR(ToneAmplitude(Render(kSecond / 5), 440.0), 0.25, 0.01);
    // The click sits under master/sfx/ui, so muting and pausing the master must reach it two
    // levels down.
    master->setMute(true);
    EXPECT_LT(Rms(Render(4800), 0, 4800), 1e-6);
    master->setMute(false);
    master->setPaused(true);
    EXPECT_LT(Rms(Render(4800), 0, 4800), 1e-6);
    master->setPaused(false);
    // Only a fraction of the click's 1.5 seconds has been played by now, so it is this call that
    // ends it, not the sound running out.
    EXPECT_EQ(master->stopAllEvents(), FMOD_OK);
    EXPECT_EQ(State(click) & FMOD_EVENT_STATE_PLAYING, 0u);
}

TEST_F(EventProjectTest, ReverbPresetsWaveBanksAndCuesOfTheProjectsAreThere) {
    int presets = 0;
    events->getNumReverbPresets(&presets);
    EXPECT_EQ(presets, 2);
    FMOD::EventProject* music = nullptr;
    ASSERT_EQ(events->load(SoundFixture("music.fev").c_str(), nullptr, &music), FMOD_OK);
    events->getNumReverbPresets(&presets);
    EXPECT_EQ(presets, 3);
    FMOD_REVERB_PROPERTIES cave{};
    int index = -1;
    ASSERT_EQ(events->getReverbPreset("cave", &cave, &index), FMOD_OK);
    EXPECT_EQ(index, 0);
    EXPECT_FLOAT_EQ(cave.DecayTime, 3.5f);
    EXPECT_EQ(cave.Environment, 8);
    char* name = nullptr;
    // Preset indices run on across projects in load order: sample.fev holds 0 and 1, so
    // music.fev's single preset is 2.
    events->getReverbPresetByIndex(2, nullptr, &name);
    EXPECT_STREQ(name, "room");
    EXPECT_EQ(events->load(SoundFixture("music.fev").c_str(), nullptr, &music), FMOD_ERR_EVENT_ALREADY_LOADED);

    FMOD_EVENT_PROJECTINFO info{};
    project->getInfo(&info);
    // The project info is read in two passes: the first, with no array given, yields the number of
    // banks, and the second fills the array the caller then supplies. The assert guards the array
    // of two below.
    ASSERT_EQ(info.maxwavebanks, 2);
    std::vector<FMOD_EVENT_WAVEBANKINFO> banks(2);
    info.wavebankinfo = banks.data();
    project->getInfo(&info);
    EXPECT_STREQ(banks[0].name, "sfx");
    EXPECT_EQ(banks[0].type, 1);
    EXPECT_EQ(banks[1].type, 0);
    EXPECT_STREQ(info.name, "sample");

    FMOD::MusicSystem* musicSystem = nullptr;
    ASSERT_EQ(events->getMusicSystem(&musicSystem), FMOD_OK);
    FMOD_MUSIC_ITERATOR cues{};
    // The name filter ignores case and leaves the iterator on its first match, with a null value
    // once there are no more.
    musicSystem->getCues(&cues, "BATTLE");
    ASSERT_NE(cues.value, nullptr);
    EXPECT_STREQ(cues.value->name, "battle");
    musicSystem->getNextCue(&cues);
    EXPECT_EQ(cues.value, nullptr);
    // Without a name the iterator starts over and goes through all cues.
    musicSystem->getCues(&cues);
    int count = 0;
    for (; cues.value != nullptr; musicSystem->getNextCue(&cues))
        ++count;
    EXPECT_EQ(count, 2);
    // Preparing a cue needs its id, which the iterator supplies.
    musicSystem->getCues(&cues, "calm");
    FMOD::MusicPrompt* prompt = nullptr;
    ASSERT_EQ(musicSystem->prepareCue(cues.value->id, &prompt), FMOD_OK);
    ASSERT_EQ(prompt->begin(), FMOD_OK);
    bool active = false;
    prompt->isActive(&active);
    EXPECT_TRUE(active);
    EXPECT_NEAR(ToneAmplitude(Render(kSecond / 5), 480.0), 0.5, 0.01);
    // The music system's volume applies to a cue already sounding: 0.5 times 0.5 is 0.25.
    musicSystem->setVolume(0.5f);
    EXPECT_NEAR(ToneAmplitude(Render(kSecond / 5), 480.0), 0.25, 0.01);
    prompt->end();
    prompt->isActive(&active);
    EXPECT_FALSE(active);
    FMOD_MUSIC_ITERATOR parameters{};
    musicSystem->getParameters(&parameters, "intensity");
    ASSERT_NE(parameters.value, nullptr);
    EXPECT_EQ(musicSystem->setParameterValue(parameters.value->id, 0.75f), FMOD_OK);
    float value = 0.0f;
    musicSystem->getParameterValue(parameters.value->id, &value);
    EXPECT_EQ(value, 0.75f);
}

TEST_F(EventProjectTest, StreamedEventsPlayFromTheirBankAndAReleasedProjectsHandlesAreGone) {
    FMOD::Event* song = Get("world/birds/song", FMOD_EVENT_DEFAULT);
    int mode = FMOD_2D;
    song->setPropertyByIndex(14, &mode, true);
    ASSERT_EQ(song->start(), FMOD_OK);
    // The loop is half a second long: it goes on past it, at the "ambience" category's 0.8.
    EXPECT_NEAR(ToneAmplitude(Render(kSecond), 480.0), 0.4, 0.01);
    // One second is two passes of the half-second loop, and the event is still playing.
    EXPECT_NE(State(song) & FMOD_EVENT_STATE_PLAYING, 0u);
    FMOD::EventParameter* distance = nullptr;
    song->getParameter("distance", &distance);
    // "from" 1, "to" 0.2: the far end fades the song to a fifth.
    distance->setValue(1.0f);
    // The tone's 0.5, the category's 0.8 and the parameter's 0.2 multiply to 0.08.
    EXPECT_NEAR(ToneAmplitude(Render(kSecond / 5), 480.0), 0.08, 0.005);
    FMOD::EventReverb* reverb = nullptr;
    ASSERT_EQ(events->createEventReverb(&reverb), FMOD_OK);
    FMOD_VECTOR at{0.0f, 0.0f, 0.0f};
    EXPECT_EQ(reverb->set3DAttributes(&at, 1.0f, 10.0f), FMOD_OK);
    // The minimum distance may not exceed the maximum, so the same two values swapped are refused.
    EXPECT_EQ(reverb->set3DAttributes(&at, 10.0f, 1.0f), FMOD_ERR_INVALID_PARAM);
    // Releasing the project ends its events and their handles but leaves the event system running,
    // which is what TearDown releases later. The project pointer must not be used after this.
    project->release();
    bool mute = false;
    EXPECT_EQ(song->getMute(&mute), FMOD_ERR_INVALID_HANDLE);
    // Starting at -1 shows that the 0 was really written by the call.
    int count = -1;
    events->getNumEvents(&count);
    EXPECT_EQ(count, 0);
}

// Reads the file byte for byte; the stream buffer iterators skip no white space. A file that
// cannot be opened gives an empty vector.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A project whose root element holds 40,000 attributes is refused before the parser compares each
// with all before it; the project as written loaded beside it.
TEST_F(EventProjectTest, AProjectElementOfTooManyAttributesIsRefused) {
    ScratchFolder folder("crowded");
    const std::vector<uint8_t> original = ReadBytes(SoundFixture("sample.fev"));
    std::string text(original.begin(), original.end());
    const size_t root = text.find("<project ");
    ASSERT_NE(root, std::string::npos);
    std::string attributes;
    for (int i = 0; i < 40000; ++i)
        attributes += " a" + std::to_string(i) + "=\"1\"";
    // "<project" is 8 characters long, so the attributes go in right after the element's name,
    // each bringing its own leading space. Their numbers make the names differ, so the element has
    // many attributes but no repeated ones.
    text.insert(root + 8, attributes);
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before load reads it.
    std::ofstream(folder.Path() / "crowded.fev", std::ios::binary) << text;
    FMOD::EventProject* made = nullptr;
    EXPECT_EQ(events->load((folder.Path() / "crowded.fev").c_str(), nullptr, &made), FMOD_ERR_FORMAT);
    EXPECT_EQ(made, nullptr);
    EXPECT_NE(project, nullptr);
}

// A copy of the fixtures beside one another with the project (or one bank) broken: the project is
// refused or loads, and what loads plays, all within the memory ceiling.
TEST(EventProjectFuzzTest, BrokenAndTruncatedProjectsAndBanksAreRefusedOrLoadClean) {
    ScratchFolder folder("fev");
    for (const char* name :
         {"sample_sfx.fsb", "sample_stream.fsb", "tone440.wav", "loop480.wav", "tone1000.wav", "music.ogg"})
        std::filesystem::copy_file(SoundFixture(name), folder.Path() / name);
    const std::vector<uint8_t> project = ReadBytes(SoundFixture("sample.fev"));
    const std::vector<uint8_t> bank = ReadBytes(SoundFixture("sample_sfx.fsb"));
    // The fixed seed repeats the same sequence of damage from run to run, so a failing round can
    // be reproduced.
    std::mt19937 random(77);
    FMOD::EventSystem* events = nullptr;
    FMOD::EventSystem_Create(&events);
    FMOD::System* system = nullptr;
    events->getSystemObject(&system);
    system->setOutput(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    ASSERT_EQ(events->init(16, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    int loaded = 0;
    for (int round = 0; round < 120; ++round) {
        // Rounds 3, 7, 11 and so on damage the bank; the other three in four damage the project.
        const bool breakBank = round % 4 == 3;
        std::vector<uint8_t> bytes = breakBank ? bank : project;
        // Even rounds cut the file to a random length, possibly to nothing. Bank rounds are odd,
        // so a bank keeps its full length and only has bytes changed.
        if (round % 2 == 0)
            bytes.resize(std::uniform_int_distribution<size_t>(0, bytes.size())(random));
        // In a bank, damage is kept to the first 64 bytes so that it does not get lost among the
        // samples.
        const size_t span = breakBank ? std::min<size_t>(bytes.size(), 64) : bytes.size();
        // One to five bytes are overwritten: round 7, for example, changes three. An emptied file
        // must skip this, as span - 1 would wrap round to a huge number.
        for (int i = 0; span > 0 && i < 1 + round % 5; ++i)
            bytes[std::uniform_int_distribution<size_t>(0, span - 1)(random)] = static_cast<uint8_t>(random());
        const std::filesystem::path target = folder.Path() / (breakBank ? "sample_sfx.fsb" : "sample.fev");
        std::ofstream(target, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // An earlier round may have left a broken project here, so a bank round writes the intact
        // one back first.
        if (breakBank)
            std::ofstream(folder.Path() / "sample.fev", std::ios::binary)
                .write(reinterpret_cast<const char*>(project.data()), static_cast<std::streamsize>(project.size()));
        FMOD::EventProject* made = nullptr;
        const FMOD_RESULT result = events->load((folder.Path() / "sample.fev").c_str(), nullptr, &made);
        // Refusal is a fair outcome for damaged input, provided that no project is handed out with
        // it.
        if (result != FMOD_OK) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ++loaded;
        int count = 0;
        made->getNumEvents(&count);
        for (int i = 0; i < count; ++i) {
            FMOD::Event* event = nullptr;
            // A damaged project may load and still fail to give some of its events, so only those
            // it returns are started.
            if (made->getEventByProjectID(static_cast<unsigned int>(i), FMOD_EVENT_DEFAULT, &event) == FMOD_OK)
                event->start();
        }
        // A tenth of a second is mixed so that the damaged data is actually played, not just
        // parsed.
        RenderFrames(*system, 4800);
        // The project has to go before the next round, since loading one that is still loaded is
        // refused.
        made->release();
        if (breakBank)
            std::filesystem::copy_file(SoundFixture("sample_sfx.fsb"), target,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    // If each round were refused, the playing part would never have run and the test would prove
    // little.
    EXPECT_GT(loaded, 0);
    events->release();
}

}  // namespace
}  // namespace zubo::testing
