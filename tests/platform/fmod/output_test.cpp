// What the mixer plays, written by SDL's disk driver and measured with numpy
// (scripts/analyse_output.py): a sox sine at the channel's and its group's volume, silent when muted
// or paused; 3D gains and pans against the inverse roll-off; a looped sample without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "platform/fmod/fmod_channel.h"
#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/fmod_sound.h"
#include "platform/fmod/fmod_system.h"
#include "tests/platform/fmod/sound_test_support.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_path.h"

namespace zubo::testing {
namespace {

// sox made the fixture tones at amplitude 0.5.
constexpr double kToneAmplitude = 0.5;
constexpr auto kPlayTime = std::chrono::milliseconds(400);

struct Playback {
    float volume = 1.0f;
    float groupVolume = 1.0f;
    bool channelMute = false;
    bool groupMute = false;
    bool channelPause = false;
    bool groupPause = false;
    bool threeD = false;
    FMOD_VECTOR position{0.0f, 0.0f, 0.0f};
    float rolloff = 1.0f;
};

// Plays tone1000.wav looping through the disk driver as the playback says and reads the file back.
ToneReading PlayThroughDisk(const std::string& name, const Playback& playback) {
    DiskOutput disk(name);
    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_AUTODETECT);
    system->set3DSettings(1.0f, 1.0f, playback.rolloff);
    FMOD::Sound* sound = nullptr;
    const FMOD_MODE mode = FMOD_LOOP_NORMAL | (playback.threeD ? FMOD_3D : FMOD_2D);
    EXPECT_EQ(system->createSound(SoundFixture("tone1000.wav").c_str(), mode, nullptr, &sound), FMOD_OK);
    if (playback.threeD)
        sound->set3DMinMaxDistance(1.0f, 20.0f);
    FMOD::ChannelGroup* group = nullptr;
    EXPECT_EQ(system->createChannelGroup("tones", &group), FMOD_OK);
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, true, &channel), FMOD_OK);
    channel->setChannelGroup(group);
    channel->setVolume(playback.volume);
    channel->setMute(playback.channelMute);
    if (playback.threeD) {
        EXPECT_EQ(channel->set3DAttributes(&playback.position, nullptr), FMOD_OK);
    }
    group->setVolume(playback.groupVolume);
    group->setMute(playback.groupMute);
    group->setPaused(playback.groupPause);
    channel->setPaused(playback.channelPause);
    std::this_thread::sleep_for(kPlayTime);
    system->release();
    return AnalyseOutput(disk.Path(), 1000.0);
}

TEST(FmodOutputTest, SinesPlayAtTheChannelAndGroupVolumesAndNotWhenMutedOrPaused) {
    struct Case {
        const char* name;
        Playback playback;
        double expected;
    };
    const Case cases[] = {
        {"full", {}, kToneAmplitude},
        {"half", {.volume = 0.5f}, kToneAmplitude * 0.5},
        {"group", {.volume = 0.5f, .groupVolume = 0.4f}, kToneAmplitude * 0.2},
        {"channel-mute", {.channelMute = true}, 0.0},
        {"group-mute", {.groupMute = true}, 0.0},
        {"channel-pause", {.channelPause = true}, 0.0},
        {"group-pause", {.groupPause = true}, 0.0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const ToneReading reading = PlayThroughDisk(std::string("mix-") + test.name + ".raw", test.playback);
        if (test.expected == 0.0) {
            EXPECT_LT(reading.peak, 1e-4);
            continue;
        }
        EXPECT_NEAR(reading.left, test.expected, test.expected * 0.02);
        EXPECT_NEAR(reading.right, test.expected, test.expected * 0.02);
        EXPECT_NEAR(reading.dominant, 1000.0, 10.0);
    }
}

TEST(FmodOutputTest, ThreeDSoundsFollowTheInverseRolloffAndPanFromTheListenersAxes) {
    struct Case {
        FMOD_VECTOR position;
        float rolloff;
    };
    // Minimum distance 1, maximum 20; the listener stands at the origin looking along +z, +x to its right.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.5f}, 1.0f},  {{0.0f, 0.0f, 2.0f}, 1.0f},  {{0.0f, 0.0f, 5.0f}, 1.0f},
        {{0.0f, 0.0f, 5.0f}, 2.0f},  {{0.0f, 0.0f, 40.0f}, 1.0f}, {{5.0f, 0.0f, 0.0f}, 1.0f},
        {{-3.0f, 0.0f, 4.0f}, 1.0f},
    };
    int index = 0;
    for (const Case& test : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "at " << test.position.x << ',' << test.position.z << " roll-off " << test.rolloff);
        const ToneReading reading =
            PlayThroughDisk("spatial-" + std::to_string(index++) + ".raw",
                            {.threeD = true, .position = test.position, .rolloff = test.rolloff});
        const double distance = std::sqrt(test.position.x * test.position.x + test.position.y * test.position.y +
                                          test.position.z * test.position.z);
        const double held = std::min(distance, 20.0);
        const double gain = distance <= 1.0 ? 1.0 : 1.0 / (1.0 + test.rolloff * (held - 1.0));
        const double pan = test.position.x / distance;
        const double left = kToneAmplitude * gain * std::min(1.0, 1.0 - pan);
        const double right = kToneAmplitude * gain * std::min(1.0, 1.0 + pan);
        EXPECT_NEAR(reading.left, left, 0.02 * kToneAmplitude * gain + 1e-4);
        EXPECT_NEAR(reading.right, right, 0.02 * kToneAmplitude * gain + 1e-4);
    }
}

TEST(FmodOutputTest, ALoopedSampleRunsOnWithoutAGapOrSeam) {
    DiskOutput disk("loop.raw");
    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_AUTODETECT);
    FMOD::Sound* sound = nullptr;
    // 0.5 s of 480 Hz: the run passes the loop point once.
    ASSERT_EQ(system->createSound(SoundFixture("loop480.wav").c_str(), FMOD_LOOP_NORMAL | FMOD_2D, nullptr, &sound),
              FMOD_OK);
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, false, nullptr), FMOD_OK);
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    system->release();
    const ToneReading reading = AnalyseOutput(disk.Path(), 480.0);
    EXPECT_NEAR(reading.left, kToneAmplitude, 0.01);
    // A 480 Hz sine of amplitude 0.5 steps at most 0.0314 between samples at 48 kHz.
    EXPECT_LT(reading.maxJump, 0.035);
    // Its 2 ms windows all hold close to its RMS of 0.354.
    EXPECT_GT(reading.minWindowRms, 0.3);
}

}  // namespace
}  // namespace zubo::testing

namespace zubo::testing {
namespace {

TEST(FmodPlayToolTest, PlaysAProjectsEventIntoTheDiskDriver) {
    // SDL starts the desktop bus, whose library keeps a buffer past the tool's end.
    const std::string tool = std::string("LSAN_OPTIONS=intercept_tls_get_addr=0:suppressions=") +
                             ZUBO_LSAN_SUPPRESSIONS + " " + ZUBO_FMOD_PLAY;
    const std::string out = TempPath("fmod-play.raw");
    CommandOutput("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + out + " " + tool + " " + SoundFixture("sample.fev") +
                  " ui/click 3");
    const ToneReading reading = AnalyseOutput(out, 440.0);
    EXPECT_NEAR(reading.left, kToneAmplitude, 0.01);
    EXPECT_NEAR(reading.dominant, 440.0, 5.0);
    EXPECT_EQ(RunShell(tool + " " + SoundFixture("sample.fev") + " ui/none 1").status, 1);
}

}  // namespace
}  // namespace zubo::testing
