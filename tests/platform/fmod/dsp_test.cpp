// Channel-group DSP units filter for real (mixed without a device), the DSP network walks from the
// system's head, and the global reverb rings on after a sound ends.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/fmod/fmod_channel.h"
#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/fmod_dsp.h"
#include "platform/fmod/fmod_sound.h"
#include "platform/fmod/fmod_system.h"
#include "platform/fmod/reverb_presets.h"
#include "tests/platform/fmod/sound_test_support.h"
#include "tests/platform/fmod/tone_measure.h"

namespace zubo::testing {
namespace {

// Frames in one second of mixed output, so render lengths and measuring windows below can be
// written as fractions of a second.
constexpr size_t kSecond = 48000;

// A system rendering without a device, with one channel group that the sounds and units under test
// go through. Sounds, channels and units are not released one by one; the destructor just releases
// the system, so pointers got from Play and Add must not outlive this object.
struct Mixing {
    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    FMOD::ChannelGroup* group = nullptr;
    Mixing() { system->createChannelGroup("filtered", &group); }
    ~Mixing() { system->release(); }

    FMOD::Channel* Play(const char* file, FMOD_MODE mode = FMOD_LOOP_NORMAL) {
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(SoundFixture(file).c_str(), mode, nullptr, &sound), FMOD_OK);
        FMOD::Channel* channel = nullptr;
        // Started paused so that the channel joins the group before a frame is mixed; otherwise
        // the start of the sound could bypass the group's units.
        EXPECT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, true, &channel), FMOD_OK);
        channel->setChannelGroup(group);
        channel->setPaused(false);
        return channel;
    }
    FMOD::DSP* Add(FMOD_DSP_TYPE type) {
        FMOD::DSP* dsp = nullptr;
        EXPECT_EQ(system->createDSPByType(type, &dsp), FMOD_OK);
        EXPECT_EQ(group->addDSP(dsp, nullptr), FMOD_OK);
        return dsp;
    }
};

// Plays a looping 1000 Hz tone through one unit at a time and compares its amplitude with the
// source's 0.5. With the cutoff at 500 Hz low-pass or 2000 Hz high-pass the tone lies an octave on
// the cut side; a Butterworth filter would pass 1/sqrt(1 + 16), about 0.24, inside the 0.15 to
// 0.35 band.
TEST(FmodDspTest, LowAndHighPassUnitsCutTheirSideOfTheirCutoff) {
    struct Case {
        FMOD_DSP_TYPE type;
        float cutoff;
        double most;
        double least;
    };
    // A second-order filter an octave past its cutoff passes about a quarter; a decade before it, all.
    for (const Case& test :
         {Case{FMOD_DSP_TYPE_LOWPASS, 500.0f, 0.35, 0.15}, Case{FMOD_DSP_TYPE_LOWPASS, 10000.0f, 1.02, 0.97},
          Case{FMOD_DSP_TYPE_HIGHPASS, 2000.0f, 0.35, 0.15}, Case{FMOD_DSP_TYPE_HIGHPASS, 100.0f, 1.02, 0.97}}) {
        SCOPED_TRACE(::testing::Message() << test.type << " at " << test.cutoff);
        Mixing mixing;
        mixing.Play("tone1000.wav");
        FMOD::DSP* dsp = mixing.Add(test.type);
        // Parameter 0 is the cutoff in both unit types, which lets one loop serve them.
        ASSERT_EQ(dsp->setParameter(0, test.cutoff), FMOD_OK);
        const std::vector<float> frames = RenderFrames(*mixing.system, kSecond / 2);
        // Measured from frame 4800 to 24000, leaving out the first tenth of a second while the
        // filter settles.
        const double ratio = ToneAmplitude(frames, 1000.0, 0, kSecond / 10, kSecond / 2) / 0.5;
        EXPECT_LE(ratio, test.most);
        EXPECT_GE(ratio, test.least);
        // Bypassed, the unit passes the tone whole; inactive, it passes nothing.
        dsp->setBypass(true);
        EXPECT_NEAR(ToneAmplitude(RenderFrames(*mixing.system, kSecond / 5), 1000.0) / 0.5, 1.0, 0.02);
        // Bypass is taken off first, so the silence that follows comes from the inactive state
        // alone.
        dsp->setBypass(false);
        dsp->setActive(false);
        EXPECT_LT(Rms(RenderFrames(*mixing.system, 4800), 0, 4800), 1e-6);
    }
}

// A delay of 200 ms is 9600 frames, so a tone ending at frame 48000 is heard from the echo until
// 57600. The windows keep 960 frames clear of both edges: the echo is measured from 48960 to
// 56640, and silence from 58560 on. A decay ratio of 0 leaves a single repeat.
TEST(FmodDspTest, AnEchoRepeatsTheSoundAfterItsDelay) {
    Mixing mixing;
    // The one-second tone, once.
    mixing.Play("tone1000.wav", FMOD_LOOP_OFF);
    FMOD::DSP* echo = mixing.Add(FMOD_DSP_TYPE_ECHO);
    ASSERT_EQ(echo->setParameter(FMOD_DSP_ECHO_DELAY, 200.0f), FMOD_OK);
    ASSERT_EQ(echo->setParameter(FMOD_DSP_ECHO_DECAYRATIO, 0.0f), FMOD_OK);
    // The refused delay must leave the 200 ms in place, which the windows below depend on.
    EXPECT_EQ(echo->setParameter(FMOD_DSP_ECHO_DELAY, 9000.0f), FMOD_ERR_INVALID_PARAM);
    const std::vector<float> frames = RenderFrames(*mixing.system, kSecond * 3 / 2);
    // Past the tone's end the echo goes on for its delay, then stops.
    EXPECT_NEAR(ToneAmplitude(frames, 1000.0, 0, kSecond + 960, kSecond + 8640), 0.5, 0.03);
    EXPECT_LT(Rms(frames, kSecond + 10560, kSecond * 3 / 2), 1e-6);
}

// The tail is measured from 1.1 to 1.5 seconds, after the one-second tone has ended. The off
// preset is the control: its silence shows that the cave's tail comes from the reverb and not from
// the sound. Each preset gets a fresh system, so no tail carries over.
TEST(FmodDspTest, TheGlobalReverbRingsOnAfterASoundAndTheOffPresetDoesNot) {
    for (const bool cave : {true, false}) {
        SCOPED_TRACE(cave ? "cave" : "off");
        Mixing mixing;
        FMOD_REVERB_PROPERTIES properties = cave ? fmodstandin::ReverbPreset(8) : fmodstandin::ReverbOff();
        ASSERT_EQ(mixing.system->setReverbProperties(&properties), FMOD_OK);
        mixing.Play("tone1000.wav", FMOD_LOOP_OFF);
        const std::vector<float> frames = RenderFrames(*mixing.system, kSecond * 2);
        const double tail = Rms(frames, kSecond + kSecond / 10, kSecond + kSecond / 2);
        if (cave) {
            EXPECT_GT(tail, 0.005);
        } else {
            EXPECT_LT(tail, 1e-6);
        }
    }
}

TEST(FmodDspTest, TheNetworkWalksFromTheSystemsHeadThroughEveryGroupAndUnit) {
    Mixing mixing;
    FMOD::ChannelGroup* inner = nullptr;
    mixing.system->createChannelGroup("inner", &inner);
    // Nested in the fixture's group, so the inner head can be reached from the system's head by
    // way of that group.
    mixing.group->addGroup(inner);
    FMOD::DSP* first = mixing.Add(FMOD_DSP_TYPE_LOWPASS);
    FMOD::DSP* second = mixing.Add(FMOD_DSP_TYPE_FLANGE);
    std::set<FMOD::DSP*> seen;
    // A std::function, because the lambda calls itself by name. It descends without looking in the
    // set first, so it ends only if the network has no cycles.
    std::function<void(FMOD::DSP*)> walk = [&](FMOD::DSP* unit) {
        seen.insert(unit);
        int inputs = 0;
        ASSERT_EQ(unit->getNumInputs(&inputs), FMOD_OK);
        for (int i = 0; i < inputs; ++i) {
            FMOD::DSP* input = nullptr;
            ASSERT_EQ(unit->getInput(i, &input, nullptr), FMOD_OK);
            walk(input);
        }
    };
    FMOD::DSP* head = nullptr;
    ASSERT_EQ(mixing.system->getDSPHead(&head), FMOD_OK);
    walk(head);
    FMOD::DSP* groupHead = nullptr;
    FMOD::DSP* innerHead = nullptr;
    mixing.group->getDSPHead(&groupHead);
    inner->getDSPHead(&innerHead);
    // A set counts a unit once however often it is visited, so this checks that each unit is
    // reached, not that there is a single path to it.
    for (FMOD::DSP* unit : {head, groupHead, innerHead, first, second})
        EXPECT_EQ(seen.count(unit), 1u);
    // The unit added last sits next to the head.
    FMOD::DSP* next = nullptr;
    groupHead->getInput(0, &next, nullptr);
    EXPECT_EQ(next, second);
    // A pass-through unit keeps its parameters.
    EXPECT_EQ(second->setParameter(3, 0.25f), FMOD_OK);
    float value = 0.0f;
    second->getParameter(3, &value, nullptr, 0);
    EXPECT_EQ(value, 0.25f);
}

TEST(FmodDspTest, ChannelsEndAsHandlesAndTheLeastImportantIsTakenOverWhenAllAreBusy) {
    // Limited to two channels, so that two paused sounds are enough to fill it.
    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT, 2);
    FMOD::Sound* once = nullptr;
    ASSERT_EQ(system->createSound(SoundFixture("tone1000.wav").c_str(), FMOD_LOOP_OFF, nullptr, &once), FMOD_OK);
    FMOD::Channel* ended = nullptr;
    system->playSound(FMOD_CHANNEL_FREE, once, false, &ended);
    // Renders 10 ms past the end of the one-second tone so that the channel has finished.
    RenderFrames(*system, kSecond + 480);
    // Set to true beforehand, so the false below shows that isPlaying writes its answer even when
    // the handle is no longer valid.
    bool playing = true;
    EXPECT_EQ(ended->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    EXPECT_FALSE(playing);
    FMOD::Channel* a = nullptr;
    FMOD::Channel* b = nullptr;
    FMOD::Channel* c = nullptr;
    system->playSound(FMOD_CHANNEL_FREE, once, true, &a);
    system->playSound(FMOD_CHANNEL_FREE, once, true, &b);
    // A lower number is more important. Without this, a would share priority 128 with b and, being
    // older, would be the one to go when c needs a channel.
    a->setPriority(10);
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, once, true, &c), FMOD_OK);
    // The oldest of the least important (b, priority 128) went.
    EXPECT_EQ(b->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(a->isPlaying(&playing), FMOD_OK);
    EXPECT_EQ(c->isPlaying(&playing), FMOD_OK);
    system->release();
}

}  // namespace
}  // namespace zubo::testing
