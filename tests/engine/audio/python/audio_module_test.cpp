// The audio module, its sound and event types through the interpreter, over the recording audio
// service.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/client/win32_window.h"
#include "engine/game/bool_record_data.h"
#include "engine/game/game.h"
#include "engine/game/i_event_recorder.h"
#include "engine/game/record_kinds.h"
#include "engine/game/replay_queues.h"
#include "engine/audio/python/audio_module.h"
#include "engine/python/main_thread_calls.h"
#include "engine/python/python.h"
#include "tests/engine/python/binding/game3d/stub_client.h"
#include "tests/engine/python/support/host_harness.h"
#include "tests/engine/python/support/script_eval.h"
#include "tests/support/recording_audio/recording_audio.h"

namespace zubo::python::testing {
namespace {

using Journal = std::vector<std::string>;

// Gives the module a real window object, on which the tests can see whether volume state reporting
// was switched on.
class WindowClient final : public StubClient {
public:
    toolkit::Win32Window* GetWindow() override { return &window; }
    toolkit::Win32Window window;
};

// The recorder's side of a recorded run: the flags handed to it.
class FlagRecorder final : public game::IEventRecorder {
public:
    // The recorder is a member of the fixture, so a release must not delete it.
    void Release() override {}
    void Stop() override {}
    int32_t GetMode() override { return game::kRecordModeRecording; }
    void OnFrameEnd() override {}
    void RegisterRecordFactory(uint32_t, game::RecordFactory, game::RecordHook, game::RecordHook) override {}
    void RegisterRecordFactories(uint32_t, const game::RecordFactoryEntry*) override {}
    // Takes over the data: the flag is copied out first, then the data is applied and released,
    // and must not be touched afterwards. The cast holds just for bool records, the kind that an
    // event's is_playing answer produces.
    void Record(uint32_t kind, common::IRecordData* data, intptr_t flag) override {
        kinds.push_back(kind);
        flags.push_back(static_cast<common::BoolRecordData*>(data)->GetValue());
        data->Apply(flag);
        data->Release();
    }
    void GetRecordedWindowSize(int32_t*, int32_t*) override {}
    void QueryRecorder() override {}
    void Prepare() override {}
    int32_t IsFileRecorded(const char*) override { return 0; }
    void SetRecordConfigFile(const char*, const char*) override {}
    void SetGameVersion(int32_t) override {}
    bool StoreReply(uint32_t, uint32_t, common::IRecordData*) override { return false; }
    common::IRecordData* FindReply(uint32_t, uint32_t) override { return nullptr; }
    void SetPassThrough(bool) override {}
    bool IsTraceEnabled() override { return false; }
    bool IsFrameIndexed() override { return false; }

    std::vector<uint32_t> kinds;
    std::vector<bool> flags;
};

// A game in a chosen record mode.
class ModeGame final : public game::Game {
public:
    // The mode is set once the base is built, so the module sees a recording or replaying game
    // without a real record file.
    ModeGame(IInterfaceMgr& registry, int32_t mode) : Game(registry) { recordMode = mode; }
};

// Declared before the harness, the service outlives the interpreter's last objects.
class AudioModuleTest : public ::testing::Test {
protected:
    // The services have to be published before the harness starts, because the host leaves the
    // audio module out when it finds no audio service. Passing false produces that case.
    explicit AudioModuleTest(bool withAudio = true) {
        if (withAudio)
            harness.Publish("IAudio_1.16", static_cast<audio::IAudio*>(&audio));
        harness.Publish("IClient_1.26", static_cast<client::IClient*>(&client));
    }

    void Start() {
        ASSERT_TRUE(harness.Start());
        ASSERT_TRUE(Exec("import audio, math3d, sys"));
        // Drops the calls made while the interpreter started and the module was imported, so a
        // test sees just its own.
        journal.clear();
    }

    // Each expression's repr, and the service calls it made.
    void ExpectCalls(std::initializer_list<std::tuple<const char*, const char*, Journal>> cases) {
        for (const auto& [expression, result, calls] : cases) {
            // Cleared before each expression, so the calls of one case cannot satisfy or spoil the
            // next. After the last case the journal still holds that case's calls.
            journal.clear();
            EXPECT_EQ(Eval(expression), result) << expression;
            EXPECT_EQ(journal, calls) << expression;
        }
    }

    // Checks results alone. The journal is neither cleared nor compared, so calls made here pile
    // up until a test clears it.
    void ExpectAll(std::initializer_list<std::pair<const char*, std::string>> cases) {
        for (const auto& [expression, result] : cases)
            EXPECT_EQ(Eval(expression), result) << expression;
    }

    // Hands the end events of finished sounds to the game as posted events. Their callbacks run in
    // the game's next Step, not here.
    void PostFinishedEvents() {
        audio.FinishPlayedEvents([this](common::IEvent* event) { harness.game.PostEvent(event); });
    }

    // Declared first because the audio service keeps its address and may still write to it while
    // the members after it are destroyed.
    Journal journal;
    zubo::testing::RecordingAudio audio{&journal};
    WindowClient client;
    HostHarness harness;
};

class AudioModuleStartedTest : public AudioModuleTest {
protected:
    // The fatal assertions sit in Start because googletest does not allow them directly in a
    // constructor. A failure there leaves Start, and the test body still runs.
    AudioModuleStartedTest() { Start(); }
};

TEST_F(AudioModuleStartedTest, TheModuleHasItsFunctionsTypesAndConstantsAndRegistersItsTrampoline) {
    // The service already holds the module's function although no script has set a callback yet.
    EXPECT_NE(audio.volumeStateCallback, nullptr);
    // Two reverb names end in a space. Scripts can reach them through getattr alone, and the names
    // without the space must stay absent.
    ExpectAll({
        {"audio.__doc__", "'audio manager.'"},
        {"len([n for n, v in vars(audio).items() if type(v) is type(len)])", "48"},
        {"audio.sound.__name__, audio.event.__name__", "('sound', 'event')"},
        {"len([n for n, v in vars(audio).items() if type(v) is int])", "37"},
        {"audio.SOUND_TYPE_3D_LOOPED, audio.SOUND_TYPE_MUSIC, audio.SOUND_TYPE_MUSIC_LOOPED", "(9, 4, 5)"},
        {"audio.CHANNEL_GROUP_CHARACTER, audio.REVERB_ROOM, audio.REVERB_UNDERWATER", "(3, 2, 22)"},
        {"getattr(audio, 'REVERB_AUDITORIUM '), getattr(audio, 'REVERB_CARPETTEDHALLWAY ')", "(6, 11)"},
        {"hasattr(audio, 'REVERB_AUDITORIUM'), hasattr(audio, 'REVERB_CARPETTEDHALLWAY')", "(False, False)"},
    });
}

TEST_F(AudioModuleStartedTest, FunctionsForwardToTheServiceAndAnswerItsResults) {
    // These values are set on the service directly, so the getters below must read them from
    // there. A type or group without an entry answers 1.0.
    audio.eventNames = {"ui/open", "ui/click"};
    audio.typeVolumes[3] = 0.25f;
    audio.groupVolumes["fx"] = 0.75f;
    audio.musicVolume = 0.5f;
    audio.musicParameter = 0.5f;
    audio.memSize = 4096;
    // Switches compare with True itself: set_mute(1) unmutes, and record_sound_path(1) and
    // set_group_active('fx', 1) pass false. create_group_dsp skips list entries that are not
    // strings, so ['fx', 3, 'ui'] becomes [fx,ui], and it answers -1 without a call when its
    // arguments are unusable. The listener's second vector is filled with zeros, and a memory
    // setting without its fourth argument sends 30. An event index past the end gives an empty
    // name rather than an error.
    ExpectCalls({
        {"audio.init_succeed()", "True", {}},
        {"audio.set_3d_setting(1.5, 2.0, 0.5)", "None", {"Set3DSettings 1.5 2 0.5"}},
        {"audio.set_3d_listener(math3d.vector(1, 2, 3), math3d.vector(0, 0, 1), math3d.vector(0, 1, 0))",
         "None",
         {"Set3DListener (1,2,3) (0,0,0) (0,0,1) (0,1,0)"}},
        {"audio.load_events('sound/examples.fev')", "None", {"LoadEventProject sound/examples.fev"}},
        {"audio.unload_events('sound/examples.fev')", "True", {"UnloadEventProject sound/examples.fev"}},
        {"audio.set_alias('a.fev', 'b.fev')", "None", {"SetProjectAlias a.fev b.fev"}},
        {"audio.limit_events(True)", "None", {"LimitEvents true"}},
        {"audio.get_event_count()", "2", {}},
        {"audio.get_event_name(1)", "'ui/click'", {"GetEventName 1 256"}},
        {"audio.get_event_name(5)", "''", {"GetEventName 5 256"}},
        {"audio.set_group_volume_by_type(2, 0.5)", "None", {"SetGroupVolumeByType 0.5 2"}},
        {"audio.get_group_volume_by_type(3), audio.get_group_volume_by_type(1)", "(0.25, 1.0)", {}},
        {"audio.set_group_volume_by_name('fx', 0.5)", "None", {"SetGroupVolumeByName fx 0.5"}},
        {"audio.get_group_volume_by_name('fx'), audio.get_group_volume_by_name('ui')", "(0.75, 1.0)", {}},
        {"audio.stop_group_volume_by_name('fx')", "None", {"StopGroup fx"}},
        {"audio.play_cue('boss')", "True", {"PlayCue boss"}},
        {"audio.stop_cue('boss')", "None", {"StopCue boss"}},
        {"audio.stop_all_cue()", "None", {"StopAllCues"}},
        {"audio.get_music_volume()", "0.5", {}},
        {"audio.set_music_volume(0.25)", "None", {"SetMusicVolume 0.25"}},
        {"audio.preload_group('examples/FeatureDemonstration/Basics')",
         "True",
         {"PreloadGroup examples/FeatureDemonstration/Basics"}},
        {"audio.set_mute(True), audio.is_mute()", "(None, True)", {"SetMute true"}},
        {"audio.set_mute(1), audio.is_mute()", "(None, False)", {"SetMute false"}},
        {"audio.print_memory_status()", "None", {"PrintMemoryStatus"}},
        {"audio.get_mem_size()", "4096", {}},
        {"audio.get_music_parameter('intensity')", "0.5", {"GetMusicParameter intensity"}},
        {"audio.set_music_parameter('intensity', 2.0)", "None", {"SetMusicParameter intensity 2"}},
        {"audio.record_sound_path(True)", "None", {"RecordSoundPath true"}},
        {"audio.record_sound_path(1)", "None", {"RecordSoundPath false"}},
        {"audio.print_playing_events(3)", "True", {"PrintPlayingEvents 3"}},
        {"audio.mixer_suspend(), audio.mixer_resume()", "(True, True)", {"MixerSuspend", "MixerResume"}},
        {"audio.create_group_dsp(['fx', 3, 'ui'], 5)", "7", {"CreateGroupDsp [fx,ui] 5"}},
        {"audio.create_group_dsp(5, 1), audio.create_group_dsp()", "(-1, -1)", {}},
        {"audio.set_group_dsp_parameter(7, 1, 0.5)", "True", {"SetGroupDspParameter 7 1 0.5"}},
        {"audio.set_group_active('fx', True)", "None", {"SetGroupActive fx true"}},
        {"audio.set_group_active('fx', 1)", "None", {"SetGroupActive fx false"}},
        {"audio.set_group_dsp_active(7, True)", "True", {"SetGroupDspActive 7 true"}},
        {"audio.release_all_dsp()", "True", {"ReleaseAllDsp"}},
        {"audio.set_visible_distance(50.0)", "False", {"SetVisibleDistance 50"}},
        {"audio.purge(), audio.reinit()", "(None, None)", {"Purge", "Reinit"}},
        {"audio.force_use_2d_mode(True)", "None", {"ForceUse2DMode true"}},
        {"audio.auto_free_memory(True)", "None", {"AutoFreeMemory true"}},
        {"audio.set_auto_free_memory_setting('p.fev', 3, 2.5)", "True", {"SetAutoFreeMemorySetting p.fev 3 2.5 30"}},
        {"audio.set_auto_free_memory_setting('p.fev', 3, 2.5, 9.0)",
         "True",
         {"SetAutoFreeMemorySetting p.fev 3 2.5 9"}},
        {"audio.free_all_events_memory('p.fev')", "True", {"FreeAllEventsMemory p.fev"}},
    });
    // The same functions again with a service that refuses. The results turn False, except that
    // load_events answers None either way and a failed load shows up in the log.
    audio.answer = false;
    audio.working = false;
    ExpectAll({
        {"audio.init_succeed(), audio.unload_events('x'), audio.play_cue('a'), audio.preload_group('g')",
         "(False, False, False, False)"},
        {"audio.print_playing_events(1), audio.mixer_suspend(), audio.mixer_resume(), audio.release_all_dsp()",
         "(False, False, False, False)"},
        {"audio.set_group_dsp_parameter(1, 1, 1.0), audio.set_group_dsp_active(1, True)", "(False, False)"},
        {"audio.set_auto_free_memory_setting('p', 1, 1.0), audio.free_all_events_memory('p')", "(False, False)"},
        {"audio.set_global_reverb('cave'), audio.load_events('gone.fev')", "(False, None)"},
    });
    EXPECT_EQ(harness.log.Count("Failed to load fev gone.fev"), 1u);
}

TEST_F(AudioModuleStartedTest, SoundPathsPlayedAreReadAndTheRecordStartsAfresh) {
    // Reading the paths also restarts the record through RecordSoundPath, so the second call finds
    // an empty tuple instead of the same two names.
    audio.playedPaths = {"sound/a.wav", "sound/b.wav"};
    ExpectCalls({{"audio.get_sound_path_played()", "('sound/a.wav', 'sound/b.wav')", {"RecordSoundPath true"}},
                 {"audio.get_sound_path_played()", "()", {"RecordSoundPath true"}}});
}

TEST_F(AudioModuleStartedTest, GlobalReverbByNameNumberOrNone) {
    // The argument's type chooses the call: a string goes out as a name, an integer as a preset,
    // and None as a null name. A float matches none of these and raises before the service is
    // reached.
    ExpectCalls({
        {"audio.set_global_reverb('cave')", "True", {"SetGlobalReverb cave"}},
        {"audio.set_global_reverb(audio.REVERB_ROOM)", "True", {"SetGlobalReverbPreset 2"}},
        {"audio.set_global_reverb(None)", "True", {"SetGlobalReverb (null)"}},
        {"audio.set_global_reverb(2.5)", "<error: exceptions.TypeError: use None or reverb name!>", {}},
    });
}

TEST_F(AudioModuleStartedTest, GroupTypesOutsideTheFourAreRefused) {
    const char* refused = "<error: exceptions.TypeError: set_group_volume_by_type: no such group type>";
    // Valid types run from 0 to 3, so 4 and -1 are the nearest values outside. The getter raises
    // with the setter's name in its text, and scripts may see that wording. In each case the empty
    // journal shows that the arguments are checked before a call is made.
    ExpectCalls({
        {"audio.set_group_volume_by_type(4, 1.0)", refused, {}},
        {"audio.set_group_volume_by_type(-1, 1.0)", refused, {}},
        {"audio.get_group_volume_by_type(4)", refused, {}},
        {"audio.set_3d_listener((1, 2, 3), math3d.vector(0, 0, 0), math3d.vector(0, 0, 0))",
         "<error: exceptions.TypeError: a math3d.vector is required!>",
         {}},
    });
}

TEST_F(AudioModuleStartedTest, AOneShotSoundPlaysOnceAndIsReleasedWhenItEnds) {
    // The looped type asked for reaches the service as 4, the same as in the call without a type
    // further down. A one-shot sound has to end, or it would not be released.
    ExpectCalls({{"audio.play_sound('a.wav', audio.SOUND_TYPE_2D_LOOPED)",
                  "True",
                  {"CreateSound a.wav 4 2", "ISound::Play a.wav"}}});
    journal.clear();
    // A step while the sound still plays must leave it alone. The release comes with the first
    // step after playing has turned false.
    harness.game.Step(16.0f);
    EXPECT_EQ(journal, (Journal{}));
    ASSERT_EQ(audio.sounds.size(), 1u);
    audio.sounds[0]->playing = false;
    harness.game.Step(16.0f);
    EXPECT_EQ(journal, (Journal{"ISound::Release a.wav"}));
    EXPECT_TRUE(audio.sounds.empty());

    // The service is still asked for a file it cannot find. The script gets False and one log
    // line, not an exception.
    audio.soundsFound = false;
    ExpectCalls({{"audio.play_sound('b.wav')", "False", {"CreateSound b.wav 4 2"}}});
    EXPECT_EQ(harness.log.Count("b.wav not found"), 1u);
}

TEST_F(AudioModuleStartedTest, PlayedEventsCallTheirCallbackOnceTheServiceReportsTheEnd) {
    ASSERT_TRUE(Exec("ended = []\ndef on_end(): ended.append(1)\ndef broken(): raise ValueError('end')"));
    // The last word of each journal line tells whether an end event went along: "none" without a
    // callback, "end" with one. A position of None or a missing one becomes (0,0,0). Arguments of
    // the wrong type raise before the service is called.
    ExpectCalls({
        {"audio.play_event('ui/click')", "True", {"PlayEvent ui/click 1 (0,0,0) - -1 none"}},
        {"audio.play_event('ui/click', 0.5, math3d.vector(1, 2, 3), on_end)",
         "True",
         {"PlayEvent ui/click 0.5 (1,2,3) - -1 end"}},
        {"audio.play_event_with_selected_idx('ui/pick', 3, 0.25, None, broken)",
         "True",
         {"PlayEventWithSelectedIndex ui/pick 3 0.25 (0,0,0) - -1 end"}},
        {"audio.play_event('ui/click', 1.0, (1, 2, 3))",
         "<error: exceptions.TypeError: position is not math3d.vector3 or use None>",
         {}},
        {"audio.play_event('ui/click', 1.0, None, 5)", "<error: exceptions.TypeError: callback is not callable!>", {}},
    });
    // Game steps alone do not end an event. The callback waits until the service has reported the
    // end.
    harness.game.Step(16.0f);
    EXPECT_EQ(Eval("ended"), "[]");
    const uint32_t errors = Python::Instance().GetErrorCount();
    // Posts the end events of all three accepted calls. The callback that raises adds one script
    // error and one log line, and does not keep the other from running.
    PostFinishedEvents();
    harness.game.Step(16.0f);
    EXPECT_EQ(Eval("ended"), "[1]");
    EXPECT_EQ(Python::Instance().GetErrorCount(), errors + 1);
    EXPECT_EQ(harness.log.Count("SCRIPT ERROR"), 1u);

    // A refused event drops its end event: the callback is never called and not kept.
    const std::string before = Eval("sys.getrefcount(on_end)");
    audio.answer = false;
    EXPECT_EQ(Eval("audio.play_event('ui/click', 1.0, None, on_end)"), "False");
    PostFinishedEvents();
    harness.game.Step(16.0f);
    EXPECT_EQ(Eval("ended, sys.getrefcount(on_end)"), "([1], " + before + ")");
}

TEST_F(AudioModuleStartedTest, TheVolumeStateCallbackIsHeldReportedToAndReleased) {
    ASSERT_TRUE(Exec("states = []\ndef on_state(ringer, silent): states.append((ringer, silent))"));
    // Two counts frame the test: this one with no reference held by the module, and a second one
    // with the callback registered.
    const std::string free = Eval("sys.getrefcount(on_state)");
    ExpectAll({{"audio.set_volumestate_callback(on_state)", "None"}});
    EXPECT_TRUE(client.window.IsVolumeStateReporting());
    const std::string held = Eval("sys.getrefcount(on_state)");
    EXPECT_NE(held, free);
    // Registering the same function again gives the held count once more, so the earlier reference
    // was dropped. A value that cannot be called raises and leaves the old callback in place, as
    // the report that follows shows.
    ExpectAll({{"audio.set_volumestate_callback(on_state), sys.getrefcount(on_state)", "(None, " + held + ")"},
               {"audio.set_volumestate_callback(5)", "<error: exceptions.TypeError: Invalid callback>"}});

    // A report made on the main thread reaches the script at once.
    audio.ReportVolumeState(2, 1);
    EXPECT_EQ(Eval("states"), "[(2, 1)]");

    // Without thread support a report from another thread waits for the main thread.
    std::thread([this] {
        // Two reports in a row also check their order, since they must arrive as (1, 0) and then
        // (0, 1).
        audio.ReportVolumeState(1, 0);
        audio.ReportVolumeState(0, 1);
    }).join();
    EXPECT_EQ(Eval("states"), "[(2, 1)]");
    // The waiting reports are delivered from here on. Until then the list must still hold its
    // single entry.
    MainThreadCalls::Instance().Drain();
    harness.game.Step(16.0f);
    EXPECT_EQ(Eval("states"), "[(2, 1), (1, 0), (0, 1)]");

    // None gives the reference back, so the count equals the first one, and switches the window's
    // reporting off. A later report is dropped and the list stays at three.
    ExpectAll({{"audio.set_volumestate_callback(None), sys.getrefcount(on_state)", "(None, " + free + ")"}});
    EXPECT_FALSE(client.window.IsVolumeStateReporting());
    audio.ReportVolumeState(3, 3);
    EXPECT_EQ(Eval("len(states)"), "3");

    ASSERT_TRUE(Exec("def broken(ringer, silent): raise ValueError('state')\naudio.set_volumestate_callback(broken)"));
    const uint32_t errors = Python::Instance().GetErrorCount();
    // An exception in the callback is counted as a script error and does not travel back into the
    // service.
    audio.ReportVolumeState(1, 1);
    EXPECT_EQ(Python::Instance().GetErrorCount(), errors + 1);
}

TEST_F(AudioModuleTest, TheServiceStopsCallingIntoTheScriptsAtShutdown) {
    Start();
    ASSERT_TRUE(Exec("audio.set_volumestate_callback(lambda ringer, silent: None)"));
    // Shut down explicitly, so that the service can still be inspected afterwards. A pointer left
    // there would let a later report call into an interpreter that has ended.
    harness.Shutdown();
    EXPECT_EQ(audio.volumeStateCallback, nullptr);
}

TEST_F(AudioModuleStartedTest, ASoundWithoutASoundAnswersItsDefaults) {
    // Built without a file, the object has no service sound behind it. Setting the volume is
    // accepted but not kept, so it reads 1.0 again, while a value of the wrong type still raises.
    // set_pos takes even a tuple here, which raises once there is a sound.
    ASSERT_TRUE(Exec("s = audio.sound()"));
    ExpectCalls({
        {"s.volume, s.frequency, s.priority, s.is_playing, repr(s)", "(1.0, 0.0, 0, False, 'sound')", {}},
        {"s.play(), s.stop(), s.set_pos((1, 2, 3))", "(None, None, None)", {}},
        {"setattr(s, 'volume', 0.5), s.volume", "(None, 1.0)", {}},
        {"setattr(s, 'volume', 'loud')", "<error: exceptions.TypeError: a float is required>", {}},
        {"setattr(s, 'priority', 'high')", "<error: exceptions.TypeError: an integer is required>", {}},
    });
}

TEST_F(AudioModuleStartedTest, ASoundDrivesItsServiceSound) {
    // The temporary object loses its last reference within the expression, so its Release is
    // logged together with its creation.
    ExpectCalls({
        {"audio.sound('a.wav', audio.SOUND_TYPE_3D_LOOPED) is not None",
         "True",
         {"CreateSound a.wav 9 2", "ISound::Release a.wav"}},
    });
    ASSERT_TRUE(Exec("s = audio.sound('b.wav')"));
    ASSERT_EQ(audio.sounds.size(), 1u) << "the first was deleted at once";
    ExpectCalls({
        {"s.play(), s.is_playing", "(None, True)", {"ISound::Play b.wav"}},
        {"s.stop(), s.is_playing", "(None, False)", {"ISound::Stop b.wav"}},
        {"s.set_pos(math3d.vector(1, 2, 3))", "None", {"ISound::Set3DAttributes b.wav (1,2,3) (0,0,0)"}},
        {"s.set_pos((1, 2, 3))", "<error: exceptions.TypeError: a math3d.vector is required!>", {}},
    });
    // Setting the properties writes no journal line, so the values are read back and the journal
    // stays empty from the last refused call on.
    ASSERT_TRUE(Exec("s.volume = 0.5\ns.frequency = 22050\ns.priority = 7"));
    ExpectAll({{"s.volume, s.frequency, s.priority", "(0.5, 22050.0, 7)"}});
    EXPECT_EQ(journal.size(), 0u);

    // The object is created even though the file was not found, and it answers the same defaults
    // as one built without a name.
    audio.soundsFound = false;
    ExpectCalls({{"audio.sound('c.wav').volume", "1.0", {"CreateSound c.wav 4 2"}}});
    EXPECT_EQ(harness.log.Count("c.wav not found"), 1u);
}

TEST_F(AudioModuleStartedTest, RawSamplesReachTheServiceWithinTheirBytes) {
    ASSERT_TRUE(Exec("s = audio.sound('b.wav')"));
    // The new sound is created before the old one is released, so a failed creation can leave the
    // old one in use. A length of 8 for 2 bytes would read past the string's end.
    ExpectCalls({
        {"s.init_from_raw('\\x01\\x00\\x00\\x02', 4, 44100, 1)",
         "True",
         {"CreateSoundFromMemory 4 44100 1 2 0 2", "ISound::Release b.wav"}},
        // A stated length beyond the data, or below zero, is refused before the service sees it.
        {"s.init_from_raw('\\x01\\x00', 8, 44100, 1), s.init_from_raw('ab', -1, 44100, 1)", "(False, False)", {}},
        {"s.init_from_raw(5, 4, 44100, 1), s.init_from_raw('ab')", "(False, False)", {}},
    });
    ASSERT_EQ(audio.rawSampleData.size(), 1u);
    // The length is given explicitly because the data contains zero bytes, at which a plain C
    // string would stop.
    EXPECT_EQ(audio.rawSampleData[0], std::string("\x01\x00\x00\x02", 4));
    EXPECT_EQ(harness.log.Count("init_from_raw: data length 8 is not within its 2 bytes"), 1u);
    // When the service refuses, init_from_raw answers False and no Release is logged. The sound
    // from the earlier success, raw1, remains, so play reaches it and deleting the object releases
    // it.
    audio.soundsFound = false;
    ExpectCalls({{"s.init_from_raw('ab', 2, 8000, 2), s.is_playing",
                  "(False, False)",
                  {"CreateSoundFromMemory 2 8000 2 2 0 2"}},
                 {"s.play()", "None", {"ISound::Play raw1"}}});
    journal.clear();
    ASSERT_TRUE(Exec("del s"));
    EXPECT_EQ(journal, (Journal{"ISound::Release raw1"}));
}

TEST_F(AudioModuleStartedTest, AnEventDrivesItsInstance) {
    // A length of -1 must pass through to the script unchanged.
    audio.eventLengths["examples/music/loop"] = -1.0f;
    ASSERT_TRUE(Exec("audio.load_events('sound/examples.fev')"));
    // The event is told its script object on creation, and that link is cleared before Release, so
    // the service keeps no pointer to an object that is gone.
    ExpectCalls({{"audio.event('examples/ui/click') is not None",
                  "True",
                  {"CreateEvent examples/ui/click 0 false", "IAudioEvent::SetScriptObject examples/ui/click owner",
                   "IAudioEvent::SetScriptObject examples/ui/click none", "IAudioEvent::Release examples/ui/click"}}});
    ASSERT_TRUE(Exec("e = audio.event('examples/ui/click')\nv = math3d.vector(1, 2, 3)"));
    ASSERT_EQ(audio.events.size(), 1u);
    EXPECT_FALSE(audio.events[0]->flag);
    // The state calls answer the integers 0 and 1 where key_off answers True. An orientation of
    // None is sent as zeros, while another wrong type raises without a call. The misspelt word in
    // the set_3d_setting error is part of the expected text. The last case shows the full life of
    // a temporary event within one expression.
    ExpectCalls({
        {"repr(e), e.is_playing(), e.start(), e.is_playing()",
         "('audio.event', 0, 1, 1)",
         {"IAudioEvent::Start examples/ui/click"}},
        {"e.pause(), e.is_playing(), e.resume()",
         "(None, 1, None)",
         {"IAudioEvent::Pause examples/ui/click", "IAudioEvent::Resume examples/ui/click"}},
        {"e.select_idx(2), e.stop()",
         "(1, 1)",
         {"IAudioEvent::SelectIndex examples/ui/click 2", "IAudioEvent::Stop examples/ui/click"}},
        {"e.get_project_name(), e.get_length_seconds()", "('sound/examples.fev', 1.0)", {}},
        {"e.set_parameter('speed', 0.5)", "None", {"IAudioEvent::SetParameter examples/ui/click speed 0.5"}},
        {"e.key_off('speed')", "True", {"IAudioEvent::KeyOff examples/ui/click speed"}},
        {"e.set_orientation(None), e.set_orientation(v)",
         "(None, None)",
         {"IAudioEvent::SetOrientation examples/ui/click (0,0,0)",
          "IAudioEvent::SetOrientation examples/ui/click (1,2,3)"}},
        {"e.set_orientation(5)", "<error: exceptions.TypeError: orientation is not math3d.vector3 or use None>", {}},
        {"e.set_3d_setting(v, math3d.vector(0, 0, 0))",
         "None",
         {"IAudioEvent::Set3DAttributes examples/ui/click (1,2,3) (0,0,0)"}},
        {"e.set_3d_setting(v, (0, 0, 0))",
         "<error: exceptions.TypeError: audio_event.set_3d_setting: invalid paramters>",
         {}},
        {"e.volume, setattr(e, 'volume', 0.25), e.volume", "(1.0, None, 0.25)", {}},
        {"audio.event('examples/music/loop').get_length_seconds()",
         "-1.0",
         {"CreateEvent examples/music/loop 0 false", "IAudioEvent::SetScriptObject examples/music/loop owner",
          "IAudioEvent::SetScriptObject examples/music/loop none", "IAudioEvent::Release examples/music/loop"}},
    });
}

TEST_F(AudioModuleStartedTest, EventsOfAnUnloadedProjectReportThemselvesReleased) {
    ASSERT_TRUE(Exec("audio.load_events('sound/examples.fev')\ne = audio.event('examples/ui/click')"));
    // Unloading the project takes its event instances away while the script still holds e.
    ExpectAll({{"audio.unload_events('sound/examples.fev')", "True"}});
    EXPECT_TRUE(audio.events.empty());
    journal.clear();
    ExpectAll({
        {"e.start(), e.stop(), e.is_playing(), e.select_idx(1), e.get_project_name()",
         "(False, False, False, False, False)"},
        {"e.pause(), e.key_off('k'), e.set_orientation(None), e.get_length_seconds(), e.volume",
         "(False, False, False, False, False)"},
        {"setattr(e, 'volume', 0.5)", "None"},
    });
    // Each use of the dead event logs one line: five calls in the first expression, five in the
    // second and one from setattr, 11 in all. The setter answers None, so there the log is the
    // sole sign.
    EXPECT_EQ(harness.log.Count("Invalid audio.event which has been released already examples/ui/click"), 11u);
    ASSERT_TRUE(Exec("del e"));
    // Deleting the script object must not release an instance that went with its project.
    EXPECT_EQ(journal, (Journal{}));

    // An event that was not found behaves like a released one: the object exists, its calls answer
    // False, and the log has one line for the failed creation and one for the use.
    ExpectAll({{"audio.event('nope/x').start()", "False"}});
    EXPECT_EQ(harness.log.Count("audio event nope/x not found"), 1u);
    EXPECT_EQ(harness.log.Count("Invalid audio.event which has been released already nope/x"), 1u);
}

class AudioRecordTest : public AudioModuleTest {
protected:
    void StartIn(int32_t mode) {
        // The game with the chosen mode and the recorder are in place before the interpreter
        // starts and the scripts ask for them.
        game = std::make_unique<ModeGame>(harness.registry, mode);
        harness.Publish("IEventRecorder_1.0", static_cast<game::IEventRecorder*>(&recorder));
        Start();
        ASSERT_TRUE(Exec("audio.load_events('sound/examples.fev')\ne = audio.event('examples/ui/click')"));
    }

    // The members of this class are destroyed before the base's harness. Shutting down here ends
    // the interpreter while the recorder and the game still exist.
    ~AudioRecordTest() override { harness.Shutdown(); }

    FlagRecorder recorder;
    std::unique_ptr<ModeGame> game;
};

TEST_F(AudioRecordTest, ARecordedRunHandsEveryIsPlayingAnswerToTheRecorder) {
    StartIn(game::kRecordModeRecording);
    ExpectAll({{"e.is_playing(), e.start(), e.is_playing()", "(0, 1, 1)"}});
    // There are two records for three calls, because start is not recorded. The flags match the
    // answers 0 and 1 that the script received.
    EXPECT_EQ(recorder.kinds, (std::vector<uint32_t>{0x600, 0x600}));
    EXPECT_EQ(recorder.flags, (std::vector<bool>{false, true}));
}

TEST_F(AudioRecordTest, AReplayedRunAnswersTheRecordedFlags) {
    StartIn(game::kRecordModeReplaying);
    // One stored answer is queued for two questions. The first call answers 1 although the event
    // was not started, and the second finds the queue empty, logs the miss and answers 0.
    game::ReplayQueues::Instance().PushRecord(game::kRecordKindBool, new common::BoolRecordData(true));
    ExpectAll({{"e.is_playing(), e.is_playing()", "(1, 0)"}});
    EXPECT_EQ(harness.log.Count("data[BoolRecordData] miss in Replay."), 1u);
    // A replayed run takes its answers from the queue and must not hand anything to the recorder.
    EXPECT_TRUE(recorder.kinds.empty());
}

class AudioModuleWithoutServiceTest : public AudioModuleTest {
protected:
    AudioModuleWithoutServiceTest() : AudioModuleTest(false) {}
};

TEST_F(AudioModuleWithoutServiceTest, TheHostLeavesTheModuleOutAndItsFunctionsAnswerTheNoAudioValues) {
    ASSERT_TRUE(harness.Start());
    EXPECT_EQ(Eval("__import__('audio')"), "<error: exceptions.ImportError: No module named audio>");
    // Called directly, since the host did not add the module. Its functions then run with no
    // service to forward to.
    InitAudioModule();
    ASSERT_TRUE(Exec("import audio"));
    // Without a service the answers are fixed: silence counts as muted, volumes read 1.0, counts 0
    // and the memory size None, and a group DSP gets the handle -1. Even set_global_reverb(None),
    // which succeeds with a service, answers False. Sound and event objects can still be created
    // and give their defaults instead of raising.
    ExpectAll({
        {"audio.init_succeed(), audio.is_mute(), audio.get_music_volume(), audio.get_mem_size()",
         "(False, True, 1.0, None)"},
        {"audio.get_event_count(), audio.get_event_name(0), audio.get_group_volume_by_name('fx')", "(0, '', 1.0)"},
        {"audio.get_group_volume_by_type(1), audio.get_music_parameter('p'), audio.get_sound_path_played()",
         "(1.0, 0.0, ())"},
        {"audio.play_sound('a.wav'), audio.play_event('e'), audio.play_event_with_selected_idx('e', 1)",
         "(False, False, False)"},
        {"audio.unload_events('p'), audio.play_cue('c'), audio.preload_group('g'), audio.print_playing_events(1)",
         "(False, False, False, False)"},
        {"audio.mixer_suspend(), audio.mixer_resume(), audio.create_group_dsp(['fx'], 1)", "(False, False, -1)"},
        {"audio.set_group_dsp_parameter(1, 1, 1.0), audio.set_group_dsp_active(1, True), audio.release_all_dsp()",
         "(False, False, False)"},
        {"audio.set_global_reverb(None), audio.set_visible_distance(1.0), audio.auto_free_memory(True)",
         "(False, False, False)"},
        {"audio.set_auto_free_memory_setting('p', 1, 1.0), audio.free_all_events_memory('p')", "(False, False)"},
        {"audio.set_volumestate_callback(None), audio.load_events('p'), audio.set_mute(True)", "(None, None, None)"},
        {"audio.sound('a.wav').volume, audio.event('p/e').start()", "(1.0, False)"},
    });
}

}  // namespace
}  // namespace zubo::python::testing
