// A channel's position: set, it plays what playing on from the start reaches there (the decoders'
// own output, which the decode tests hold against sox's and ffmpeg's), for samples and streams of
// every decoder; read back, it follows the mix and a looping stream's wraps; raw bytes land on a
// whole frame, and a position past the end is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fmod/fmod_channel.h"
#include "platform/fmod/fmod_sound.h"
#include "platform/fmod/fmod_system.h"
#include "tests/platform/fmod/sound_test_support.h"

namespace zubo::testing {
namespace {

// The fixtures' music is 2 s of stereo at 44.1 kHz; the mix runs at 48 kHz.
constexpr unsigned int kSeekFrame = 33075;  // 0.75 s
constexpr size_t kMixedBefore = 36000;      // 0.75 s of the mix
constexpr size_t kCompared = 4800;

FMOD::Channel* PlayPaused(FMOD::System& system, FMOD::Sound* sound) {
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(system.playSound(FMOD_CHANNEL_FREE, sound, true, &channel), FMOD_OK);
    return channel;
}

double LargestDifference(const std::vector<float>& a, const std::vector<float>& b) {
    double largest = 0.0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::fabs(static_cast<double>(a[i]) - b[i]));
    return a.size() == b.size() ? largest : 1e9;
}

TEST(FmodPositionTest, ASetPositionPlaysWhatPlayingOnFromTheStartReachesThere) {
    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    for (const char* file : {"music.wav", "music.flac", "music.ogg", "music.mp3"}) {
        for (FMOD_MODE mode : {FMOD_CREATESAMPLE, FMOD_CREATESTREAM}) {
            SCOPED_TRACE(std::string(file) + (mode == FMOD_CREATESTREAM ? " stream" : " sample"));
            FMOD::Sound* sound = nullptr;
            ASSERT_EQ(system->createSound(SoundFixture(file).c_str(), mode | FMOD_2D, nullptr, &sound), FMOD_OK);
            FMOD::Channel* channel = PlayPaused(*system, sound);
            channel->setPaused(false);
            RenderFrames(*system, kMixedBefore);
            const std::vector<float> expected = RenderFrames(*system, kCompared);
            channel->stop();

            channel = PlayPaused(*system, sound);
            ASSERT_EQ(channel->setPosition(kSeekFrame, FMOD_TIMEUNIT_PCM), FMOD_OK);
            unsigned int at = 0;
            channel->getPosition(&at, FMOD_TIMEUNIT_PCM);
            EXPECT_EQ(at, kSeekFrame);
            channel->setPaused(false);
            const std::vector<float> played = RenderFrames(*system, kCompared);
            // The mix's step, added up from the start, lands a hair off the frame it was set on.
            EXPECT_LT(LargestDifference(played, expected), 1e-4);
            // 0.1 s of the mix later.
            channel->getPosition(&at, FMOD_TIMEUNIT_PCM);
            EXPECT_NEAR(at, kSeekFrame + 4410, 2);
            channel->getPosition(&at, FMOD_TIMEUNIT_MS);
            EXPECT_NEAR(at, 850u, 1);
            sound->release();
        }
    }
    system->release();
}

TEST(FmodPositionTest, RawBytesLandOnAWholeFrameAndPlayFromThere) {
    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    // A second of 16-bit stereo at 24 kHz whose every frame says its number.
    constexpr int kFrames = 24000;
    std::vector<int16_t> pcm(kFrames * 2);
    for (int i = 0; i < kFrames; ++i) {
        pcm[i * 2] = static_cast<int16_t>(i);
        pcm[i * 2 + 1] = static_cast<int16_t>(-i);
    }
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned int>(pcm.size() * sizeof(int16_t));
    info.numchannels = 2;
    info.defaultfrequency = 24000;
    info.format = FMOD_SOUND_FORMAT_PCM16;
    for (FMOD_MODE mode : {FMOD_CREATESAMPLE, FMOD_CREATESTREAM}) {
        SCOPED_TRACE(mode == FMOD_CREATESTREAM ? "stream" : "sample");
        FMOD::Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(pcm.data()), FMOD_OPENMEMORY | FMOD_OPENRAW | mode,
                                      &info, &sound),
                  FMOD_OK);
        FMOD::Channel* channel = PlayPaused(*system, sound);
        // The sound keeps its samples as floats: a frame is 8 bytes of them.
        ASSERT_EQ(channel->setPosition(4000 * 8 + 5, FMOD_TIMEUNIT_PCMBYTES), FMOD_OK);
        unsigned int at = 0;
        channel->getPosition(&at, FMOD_TIMEUNIT_PCM);
        EXPECT_EQ(at, 4000u);
        channel->getPosition(&at, FMOD_TIMEUNIT_PCMBYTES);
        EXPECT_EQ(at, 4000u * 8);
        ASSERT_EQ(channel->setPosition(250, FMOD_TIMEUNIT_MS), FMOD_OK);
        channel->getPosition(&at, FMOD_TIMEUNIT_PCM);
        EXPECT_EQ(at, 6000u);
        channel->setPaused(false);
        // Every other mixed frame falls on a frame of the sound (24 kHz into 48 kHz).
        const std::vector<float> played = RenderFrames(*system, 8);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(played[i * 4] * 32768.0f, 6000.0f + i, 1e-2) << i;
        sound->release();
    }
    system->release();
}

TEST(FmodPositionTest, ALoopingStreamReadsItsPositionAfterTheWrapAndRefusesOnePastTheEnd) {
    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT);
    FMOD::Sound* sound = nullptr;
    // loop480.wav: 0.5 s at 48 kHz.
    ASSERT_EQ(system->createStream(SoundFixture("loop480.wav").c_str(), FMOD_LOOP_NORMAL | FMOD_2D, nullptr, &sound),
              FMOD_OK);
    FMOD::Channel* channel = PlayPaused(*system, sound);
    ASSERT_EQ(channel->setPosition(400, FMOD_TIMEUNIT_MS), FMOD_OK);
    channel->setPaused(false);
    RenderFrames(*system, 9600);
    unsigned int at = 0;
    channel->getPosition(&at, FMOD_TIMEUNIT_MS);
    EXPECT_EQ(at, 100u) << "400 ms and 200 ms more wrap to 100 ms";
    EXPECT_EQ(channel->setPosition(500, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_POSITION);
    EXPECT_EQ(channel->setPosition(0, 0x8), FMOD_ERR_FORMAT) << "raw file bytes";
    channel->getPosition(&at, FMOD_TIMEUNIT_MS);
    EXPECT_EQ(at, 100u) << "where it was";
    // Many wraps later it still knows where it is.
    RenderFrames(*system, 24000 * 7 + 4800);
    channel->getPosition(&at, FMOD_TIMEUNIT_MS);
    EXPECT_EQ(at, 200u);
    // A one-shot ends, and its handle with it.
    channel->setMode(FMOD_LOOP_OFF);
    RenderFrames(*system, 48000);
    EXPECT_EQ(channel->setPosition(0, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(channel->getPosition(&at, FMOD_TIMEUNIT_MS), FMOD_ERR_INVALID_HANDLE);
    sound->release();
    system->release();
}

}  // namespace
}  // namespace zubo::testing
