// Audio events on the stand-in: paths and projects, the audible range, limits per frame, restarts,
// the end callback of an auto-released event, range management, the selected sound, parameters and
// positions refused, freeing of unused sample data on a set clock, and the event pool's blocks.
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/module/audio_event.h"
#include "engine/game/event_base.h"
#include "tests/engine/audio/module/audio_fixture.h"
#include "tests/support/temp_path.h"

namespace zubo::testing {
namespace {

// Counts its runs and its ends.
class CountedEvent final : public common::EventBase {
public:
    // The counter is borrowed from the test body, and Execute is the one method that dereferences
    // it. The fixture may therefore destroy a stored event after the test's local counter is gone.
    explicit CountedEvent(int* runs) : runs(runs) {}
    const char* GetName() override { return "counted"; }
    bool IsReady() override { return true; }
    void Execute() override { ++*runs; }
    bool IsScript() override { return false; }
    bool Matches(const void*) override { return false; }

private:
    int* runs;
};

// Each test starts from an initialised audio object with sample.fev loaded. The fatal assertions
// in SetUp keep a test body from running without them.
class AudioEventTest : public AudioFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(audio.Init(32));
        ASSERT_NE(audio.LoadEventProject("sample.fev"), nullptr);
    }
    // Returns the concrete type, so tests can reach methods such as Position and HoldsInstance. A
    // refused path comes back as null through the cast, and an event that was made is the test's
    // to release.
    audio::AudioEvent* Make(const char* path, bool oneShot = false) {
        return static_cast<audio::AudioEvent*>(audio.CreateEvent(path, 0, oneShot));
    }
    // Only the position varies. Velocity is zero, while forward and up are perpendicular unit
    // vectors, because a direction of zero length is reported as invalid and would spoil the
    // set-up.
    void Listen(float x, float y, float z) {
        const float at[3] = {x, y, z};
        const float still[3] = {0.0f, 0.0f, 0.0f};
        const float forward[3] = {0.0f, 0.0f, 1.0f};
        const float up[3] = {0.0f, 1.0f, 0.0f};
        audio.Set3DListener(at, still, forward, up);
    }
};

TEST_F(AudioEventTest, PathsNameTheProjectIgnoringCaseThenTheEventInIt) {
    // The part before the first separator, plus ".fev", picks the project, and the rest is the
    // event's name inside it: "Sample" finds sample.fev, and "world/birds/song" is looked up
    // there. The name read back carries the project's own lower-case spelling.
    audio::AudioEvent* song = Make("Sample/world/birds/song");
    ASSERT_NE(song, nullptr);
    EXPECT_STREQ(song->GetName(), "sample/world/birds/song");
    EXPECT_STREQ(song->GetProject()->GetName(), "sample.fev");
    EXPECT_TRUE(song->Is3D());
    EXPECT_TRUE(song->IsLooped());
    // A looped event has no finite length and answers -1, so callers must not use the result as a
    // duration unchecked.
    EXPECT_EQ(song->GetLengthSeconds(), -1.0f);
    // Backslashes separate the parts just as slashes do.
    audio::AudioEvent* click = Make("sample\\ui\\click");
    ASSERT_NE(click, nullptr);
    EXPECT_FLOAT_EQ(click->GetLengthSeconds(), 1.5f);
    EXPECT_FALSE(click->Is3D());
    float minimum = 0.0f;
    float maximum = 0.0f;
    // A 2D event has no distances, and the call says so by its result.
    EXPECT_FALSE(click->GetMinMaxDistance(&minimum, &maximum));
    EXPECT_TRUE(song->GetMinMaxDistance(&minimum, &maximum));
    EXPECT_EQ(maximum, 40.0f);
    EXPECT_TRUE(song->SetMinMaxDistance(3.0f, 30.0f));
    // Reads the distances back to show that the setter replaced the project's values for this
    // event.
    song->GetMinMaxDistance(&minimum, &maximum);
    EXPECT_EQ(minimum, 3.0f);
    // With no separator there is a project but no event name, so nothing is made.
    EXPECT_EQ(Make("sample"), nullptr);
    EXPECT_EQ(Make("sample/ui/none"), nullptr);
    EXPECT_TRUE(Logged("[AUDIO]: ui/none not found in project sample.fev"));
    EXPECT_EQ(Make("nothing/ui/click"), nullptr);
    // The path has 307 characters, 7 for "sample/" and 300 more, and is refused as a whole instead
    // of being cut to a shorter name that might match something else.
    EXPECT_EQ(Make(("sample/" + std::string(300, 'x')).c_str()), nullptr);
    EXPECT_TRUE(Logged("audio event path too long"));
    song->Release();
    click->Release();
}

TEST_F(AudioEventTest, APlayed3DEventOutsideTheAudibleRangeIsRefusedAndBothDistancesNegativeHearAll) {
    // No listener is placed in this test, so the distances used here are those from the origin:
    // 500, 50 and 39.
    const float far[3] = {0.0f, 0.0f, 500.0f};
    // The beep has no "maxDistance" of its own; both limits negative: always audible.
    EXPECT_TRUE(audio.PlayEvent("sample/world/beep", 1.0f, far, nullptr, nullptr, -1.0f));
    // From here on an event without a limit of its own is measured against 100, so the call that
    // just succeeded at 500 now fails.
    audio.SetVisibleDistance(100.0f);
    int runs = 0;
    auto* end = new CountedEvent(&runs);
    EXPECT_FALSE(audio.PlayEvent("sample/world/beep", 1.0f, far, nullptr, end, -1.0f));
    // A refused PlayEvent does not take the callback over, so the caller still has to destroy it.
    // After a successful call it must not, because the event then posts it.
    end->Destroy();
    const float near[3] = {0.0f, 0.0f, 50.0f};
    EXPECT_TRUE(audio.PlayEvent("sample/world/beep", 1.0f, near, nullptr, nullptr, -1.0f));
    // A maximum distance of the call replaces the visible one; the event's own replaces both.
    EXPECT_FALSE(audio.PlayEvent("sample/world/beep", 1.0f, near, nullptr, nullptr, 20.0f));
    // This event's own maximum is 40. At 50 it is out of range although the call passes 1000, and
    // at 39 it is within range although the call passes 1.
    audio::AudioEvent* song = Make("sample/world/birds/song");
    EXPECT_TRUE(audio.IsInAudibleRange(song, near, 1000.0f) == false);
    const float close[3] = {0.0f, 0.0f, 39.0f};
    EXPECT_TRUE(audio.IsInAudibleRange(song, close, 1.0f));
    song->Release();
}

TEST_F(AudioEventTest, WithLimitedEventsOnePathStartsOnceAFrame) {
    audio.LimitEvents(true);
    audio::AudioEvent* first = Make("sample/ui/click");
    audio::AudioEvent* second = Make("sample/ui/click");
    EXPECT_TRUE(first->Start());
    // The limit goes by path and not by object: a second event with the same path is refused
    // within the frame.
    EXPECT_FALSE(second->Start());
    // Update begins the next frame and with it a new allowance for the path. The first event plays
    // on, undisturbed by the second one's start.
    audio.Update();
    EXPECT_TRUE(second->Start());
    EXPECT_TRUE(first->IsPlaying());
    first->Release();
    second->Release();
}

TEST_F(AudioEventTest, StartingAPlayingEventStartsItOver) {
    audio::AudioEvent* click = Make("sample/ui/click");
    ASSERT_TRUE(click->Start());
    // At 48 kHz, 48000 frames are 1.0 s, so the 1.5 s sound is still playing when it is started
    // again.
    Render(48000);
    ASSERT_TRUE(click->Start());
    // 1.0 s in and 0.9 s after the new start: the 1.5 s sound still plays.
    Render(43200);
    EXPECT_TRUE(click->IsPlaying());
    // With true the question is whether the event is audibly running: a paused event answers false
    // here, but still counts as playing without the argument.
    EXPECT_TRUE(click->IsPlaying(true));
    click->Pause();
    EXPECT_TRUE(click->IsPlaying());
    EXPECT_FALSE(click->IsPlaying(true));
    click->Resume();
    // The paused time does not count. The 0.9 s before the pause and 1.0 s now make 1.9 s, which
    // is past the 1.5 s end.
    Render(48000);
    EXPECT_FALSE(click->IsPlaying());
    click->Release();
}

TEST_F(AudioEventTest, AnAutoReleasedOneShotPostsItsEndCallbackOnceAndGoes) {
    int runs = 0;
    audio::IAudioEvent* played = nullptr;
    // The event takes over the callback and releases itself at its end, so the returned pointer is
    // good only while it plays and the test does not use it after rendering past the end.
    ASSERT_TRUE(audio.PlayEvent("sample/ui/click", 1.0f, nullptr, &played, new CountedEvent(&runs), -1.0f));
    ASSERT_NE(played, nullptr);
    audio.Update();
    EXPECT_TRUE(game.posted.empty());
    // These 96000 frames are 2.0 s, longer than the 1.5 s sound, but the end is noticed only by
    // the Update that follows.
    Render(48000 * 2);
    audio.Update();
    ASSERT_EQ(game.posted.size(), 1u);
    // A further Update must not post the callback again, or the game would run it twice.
    audio.Update();
    EXPECT_EQ(game.posted.size(), 1u);
    // Posting only queues the callback, and the count stays 0 until the game executes it, which
    // the test does here by hand.
    game.posted[0]->Execute();
    EXPECT_EQ(runs, 1);
    // A looping event that is not one-shot will not be auto-released.
    audio::AudioEvent* song = Make("sample/world/birds/song");
    // A loop has no end at which it could release itself, so the request is logged and dropped,
    // and the caller keeps the duty to release it.
    song->SetAutoRelease(true);
    EXPECT_TRUE(Logged("looping audio event can not be auto releasing!"));
    EXPECT_FALSE(song->IsAutoRelease());
    song->Release();
}

TEST_F(AudioEventTest, ARangeManagedLoopStopsBeyondItsDistanceAndStartsWithinIt) {
    audio::AudioEvent* song = Make("sample/world/birds/song");
    // Start is not called in this test: with auto play set, Update alone starts and stops the
    // event by its distance to the listener.
    song->SetAutoPlay(true);
    const float at[3] = {0.0f, 0.0f, 10.0f};
    const float still[3] = {0.0f, 0.0f, 0.0f};
    ASSERT_TRUE(song->Set3DAttributes(at, still));
    Listen(0.0f, 0.0f, 0.0f);
    audio.Update();
    EXPECT_TRUE(song->IsPlaying());
    // The event stands at 10 and its maximum is 40. A listener at 100 is 90 away and stops it,
    // while one at 20 is 10 away again and starts it.
    Listen(0.0f, 0.0f, 100.0f);
    audio.Update();
    EXPECT_FALSE(song->IsPlaying());
    // Being out of range gives the library's instance back as well, so the event must get a new
    // one before it plays again.
    EXPECT_FALSE(song->HoldsInstance());
    Listen(0.0f, 0.0f, 20.0f);
    audio.Update();
    EXPECT_TRUE(song->IsPlaying());
    song->Release();
}

TEST_F(AudioEventTest, TheSelectedIndexPicksTheSoundAndTheEventMakesItItself) {
    ASSERT_TRUE(audio.PlayEventWithSelectedIndex("sample/ui/choice", 1, 1.0f, nullptr, nullptr, nullptr, -1.0f));
    // These 9600 frames are 0.2 s, which hold exactly 200 periods of 1000 Hz and 88 of 440 Hz.
    // Whole periods keep the two correlations from leaking into each other.
    const std::vector<float> frames = Render(9600);
    EXPECT_NEAR(Amplitude(frames, 1000.0), 0.5, 0.01);
    EXPECT_LT(Amplitude(frames, 440.0), 0.01);
}

TEST_F(AudioEventTest, ParametersOutOfRangeAndPositionsNotFiniteAreRefused) {
    audio::AudioEvent* beep = Make("sample/world/beep");
    beep->SetParameter("pitch", 11.0f);
    EXPECT_TRUE(Logged("set event parameter value 11.000000 invalid, value should in range [0.000000, 10.000000]"));
    beep->SetParameter("pitch", 10.0f);
    const float at[3] = {1.0f, 2.0f, 3.0f};
    // The velocity may be null. This accepted position is the one that has to survive the refused
    // calls below.
    ASSERT_TRUE(beep->Set3DAttributes(at, nullptr));
    // NaN compares false with every number, so a plain comparison with bounds can miss it where it
    // catches infinity. Both are therefore tried.
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        const float broken[3] = {0.0f, bad, 0.0f};
        EXPECT_FALSE(beep->Set3DAttributes(broken, nullptr));
    }
    // The refused calls changed nothing: the middle coordinate is still 2 from the last good call.
    EXPECT_EQ(beep->Position()[1], 2.0f);
    EXPECT_TRUE(Logged("Invalid audio event position: 0.000000, nan, 0.000000"));
    EXPECT_TRUE(Logged("Invalid audio event position: 0.000000, inf, 0.000000"));
    beep->Release();
}

TEST_F(AudioEventTest, AScriptObjectIsHeldOnceAndLetGoWhenTheEventGoes) {
    audio::AudioEvent* click = Make("sample/ui/click");
    audio::IAudioEvent* owner = click;
    audio::IAudioEvent* other = click;
    // The event keeps the address of the script's pointer, not just its value, so that pointer
    // must stay alive while it is attached.
    click->SetScriptObject(&owner);
    click->SetScriptObject(&other);
    EXPECT_TRUE(Logged("fatal internal error, audio event script object already exist!"));
    EXPECT_EQ(click->GetScriptObject(), &owner);
    // Detaching writes null through the kept address, which tells the script side that its event
    // is gone. The event itself is still alive and is released through the test's own pointer.
    audio.DetachScriptObjects();
    EXPECT_EQ(owner, nullptr);
    click->Release();
}

TEST_F(AudioEventTest, UnusedSampleDataIsFreedAtMostTwiceAndAfterTheDelayOnTheClock) {
    audio.AutoFreeMemory(true);
    // Released while holding an instance with none playing: freed at once, twice at most.
    for (int round = 0; round < 3; ++round) {
        // Each round makes a new event of the same path, and the count of frees carries over
        // between them: the third release logs nothing.
        audio::AudioEvent* click = Make("sample/ui/click");
        click->Start();
        click->Stop();
        click->Release();
    }
    EXPECT_EQ(LoggedCount("[AUIDO]freeEventData: ui/click, times: 1"), 1u);
    EXPECT_EQ(LoggedCount("[AUIDO]freeEventData: ui/click, times: 2"), 1u);
    EXPECT_EQ(LoggedCount("[AUIDO]freeEventData: ui/click, times: 3"), 0u);
    // Never started: the check every half delay frees it once the 30 s delay has passed.
    audio::AudioEvent* beep = Make("sample/world/beep");
    // The clock is in milliseconds. The beep is released at 1000, so its 30 s delay has passed at
    // 31000.
    clock.now = 1000.0;
    beep->Release();
    clock.now = 20000.0;
    audio.Update();
    EXPECT_FALSE(Logged("[AUIDO]freeEventData: world/beep"));
    // The delay has just passed, yet nothing is freed: the last check ran at 20000, and with 15 s
    // between checks the next is due at 35000.
    clock.now = 31000.0;
    audio.Update();
    EXPECT_FALSE(Logged("[AUIDO]freeEventData: world/beep"));
    clock.now = 35000.0;
    audio.Update();
    EXPECT_TRUE(Logged("[AUIDO]freeEventData: world/beep, times: 1, ret: 0"));
}

TEST_F(AudioEventTest, The257thLiveEventTakesASecondPoolBlockWhichGoesWithIt) {
    std::vector<audio::AudioEvent*> events;
    // All events stay alive together, since a released one would give its slot back and the first
    // block would not fill.
    for (int i = 0; i < 256; ++i)
        events.push_back(Make("sample/ui/click"));
    EXPECT_EQ(audio.GetEventPool().BlockCount(), 1u);
    events.push_back(Make("sample/ui/click"));
    EXPECT_EQ(audio.GetEventPool().BlockCount(), 2u);
    // The last event is alone in the second block, so its release empties that block and the pool
    // drops it.
    events.back()->Release();
    events.pop_back();
    EXPECT_EQ(audio.GetEventPool().BlockCount(), 1u);
    for (audio::AudioEvent* event : events)
        event->Release();
    // The first block stays even when it is empty, so the count does not return to 0.
    EXPECT_EQ(audio.GetEventPool().BlockCount(), 1u);
}

// A project whose file went while it was purged has no name: a path does not match it.
class AudioEventPurgeTest : public AudioFixture {
protected:
    // Works on a copy because the test deletes a file that other tests need. The static makes the
    // copy once per process, and copy_file throws if a target already exists, so the folder has to
    // start empty.
    static std::string Folder() {
        static const std::string folder = [] {
            const std::string made = TempPath("audio-projects");
            std::filesystem::create_directories(made);
            for (const auto& entry : std::filesystem::directory_iterator(ZUBO_SOUND_FIXTURES))
                std::filesystem::copy_file(entry.path(), made + "/" + entry.path().filename().string());
            return made;
        }();
        return folder;
    }
    // Folder is static because it runs as an argument to the base constructor, before this
    // object's own part exists.
    AudioEventPurgeTest() : AudioFixture(Folder()) {}
};

TEST_F(AudioEventPurgeTest, AProjectWithoutANameIsPassedOver) {
    ASSERT_TRUE(audio.Init(32));
    ASSERT_NE(audio.LoadEventProject("music.fev"), nullptr);
    ASSERT_NE(audio.LoadEventProject("sample.fev"), nullptr);
    // The file is removed between the purge and the new start, while the project is remembered but
    // not loaded.
    audio.Purge();
    std::filesystem::remove(Folder() + "/music.fev");
    // One project that cannot be loaded again does not make the whole start fail.
    ASSERT_TRUE(audio.Reinit());
    EXPECT_EQ(audio.CreateEvent("music/bg/sound1", 0, false), nullptr);
    // The lookup has to get past the nameless project, which was loaded first, and still find
    // sample.fev.
    audio::IAudioEvent* click = audio.CreateEvent("sample/ui/click", 0, false);
    ASSERT_NE(click, nullptr);
    click->Release();
}

}  // namespace
}  // namespace zubo::testing
