// A voice at its own rate is mixed frame for frame: what it adds is its gain times each frame,
// exactly, across the sound's end when looping and stopping there when not, from any start. At
// another rate it adds each pair of neighbouring frames interpolated at its position, just as exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "platform/fmod/fmod_channel.h"
#include "platform/fmod/fmod_channel_group.h"
#include "platform/fmod/fmod_sound.h"
#include "platform/fmod/fmod_system.h"
#include "platform/fmod/system_core.h"
#include "tests/platform/fmod/sound_test_support.h"

namespace {

using zubo::testing::RenderFrames;
using zubo::testing::StartSystem;

constexpr unsigned kFrames = 1500;

// Frame 0 is 1.0 on every channel, so the first output frame is the gain; the rest are multiples
// of 1/1024, so folding four channels to two is exact.
std::vector<float> SoundValues(int channels) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> steps(-900, 900);
    std::vector<float> values(kFrames * channels, 1.0f);
    for (size_t i = channels; i < values.size(); ++i)
        values[i] = static_cast<float>(steps(random)) / 1024.0f;
    return values;
}

float Side(const std::vector<float>& values, int channels, size_t frame, int side) {
    if (channels == 1)
        return values[frame];
    if (channels == 2)
        return values[frame * 2 + side];
    return (values[frame * 4 + side] + values[frame * 4 + side + 2]) * 0.5f;
}

// The sound's values as a raw sound, playing; null when it would not start.
FMOD::Channel* PlayValues(FMOD::System& system, const std::vector<float>& values, int channels, bool loop) {
    FMOD_CREATESOUNDEXINFO info{};
    info.cbsize = sizeof(info);
    info.length = static_cast<unsigned>(values.size() * sizeof(float));
    info.numchannels = channels;
    info.defaultfrequency = fmodstandin::kMixRate;
    info.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    FMOD::Sound* sound = nullptr;
    FMOD::Channel* channel = nullptr;
    if (system.createSound(reinterpret_cast<const char*>(values.data()),
                           FMOD_OPENMEMORY | FMOD_OPENRAW | (loop ? FMOD_LOOP_NORMAL : FMOD_LOOP_OFF), &info,
                           &sound) != FMOD_OK ||
        system.playSound(FMOD_CHANNEL_FREE, sound, false, &channel) != FMOD_OK)
        return nullptr;
    return channel;
}

TEST(FmodMixTest, AVoiceAtItsOwnRateAddsEachFrameTimesItsGain) {
    for (int channels : {1, 2, 4}) {
        for (bool loop : {true, false}) {
            for (unsigned start : {0u, 700u, kFrames - 1}) {
                SCOPED_TRACE(testing::Message() << channels << " channels, loop " << loop << ", from " << start);
                FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT);
                const std::vector<float> values = SoundValues(channels);
                FMOD::Channel* channel = PlayValues(*system, values, channels, loop);
                ASSERT_NE(channel, nullptr);
                const std::vector<float> first = RenderFrames(*system, 1);
                const float gains[2] = {first[0], first[1]};
                ASSERT_GT(gains[0], 0.0f);
                channel->setPosition(start, FMOD_TIMEUNIT_PCM);
                // Pieces that end inside and across the sound's end and the mixer's blocks.
                std::vector<float> out;
                for (size_t piece : {333u, 1024u, 700u, 1500u, 443u}) {
                    const std::vector<float> mixed = RenderFrames(*system, piece);
                    out.insert(out.end(), mixed.begin(), mixed.end());
                }
                const size_t total = out.size() / 2;
                size_t wrong = 0;
                for (size_t i = 0; i < total; ++i) {
                    const bool sounding = loop || start + i < kFrames;
                    for (int side = 0; side < 2; ++side) {
                        const float want =
                            sounding ? gains[side] * Side(values, channels, (start + i) % kFrames, side) : 0.0f;
                        wrong += out[i * 2 + side] != want;
                    }
                }
                EXPECT_EQ(wrong, 0u);
                bool playing = false;
                channel->isPlaying(&playing);
                EXPECT_EQ(playing, loop);
                if (loop) {
                    unsigned position = 0;
                    channel->getPosition(&position, FMOD_TIMEUNIT_PCM);
                    EXPECT_EQ(position, (start + total) % kFrames);
                }
                system->release();
            }
        }
    }
}

// Steps whose positions are exact, so that the expected frame is exact too.
TEST(FmodMixTest, AVoiceAtAnotherRateAddsNeighbouringFramesInterpolated) {
    for (int channels : {1, 2, 4}) {
        for (bool loop : {true, false}) {
            for (double step : {0.75, 1.5, 2.25}) {
                for (unsigned start : {0u, kFrames - 1}) {
                    SCOPED_TRACE(testing::Message()
                                 << channels << " channels, loop " << loop << ", step " << step << ", from " << start);
                    FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT);
                    const std::vector<float> values = SoundValues(channels);
                    FMOD::Channel* channel = PlayValues(*system, values, channels, loop);
                    ASSERT_NE(channel, nullptr);
                    // At its own rate first: frame 0 alone gives the gains.
                    const std::vector<float> first = RenderFrames(*system, 1);
                    const float gains[2] = {first[0], first[1]};
                    ASSERT_GT(gains[0], 0.0f);
                    channel->setPosition(start, FMOD_TIMEUNIT_PCM);
                    channel->setFrequency(static_cast<float>(step * fmodstandin::kMixRate));
                    std::vector<float> out;
                    for (size_t piece : {333u, 1024u, 700u, 1500u, 443u}) {
                        const std::vector<float> mixed = RenderFrames(*system, piece);
                        out.insert(out.end(), mixed.begin(), mixed.end());
                    }
                    const size_t total = out.size() / 2;
                    size_t wrong = 0;
                    for (size_t i = 0; i < total; ++i) {
                        double position = start + step * static_cast<double>(i);
                        const bool sounding = loop || position < kFrames;
                        position = std::fmod(position, kFrames);
                        const size_t index = static_cast<size_t>(position);
                        const float fraction = static_cast<float>(position - static_cast<double>(index));
                        const size_t next = index + 1 < kFrames ? index + 1 : (loop ? 0 : kFrames - 1);
                        for (int side = 0; side < 2; ++side) {
                            const float a = Side(values, channels, index, side);
                            const float b = Side(values, channels, next, side);
                            const float want = sounding ? gains[side] * (a + (b - a) * fraction) : 0.0f;
                            wrong += out[i * 2 + side] != want;
                        }
                    }
                    EXPECT_EQ(wrong, 0u);
                    bool playing = false;
                    channel->isPlaying(&playing);
                    EXPECT_EQ(playing, loop);
                    system->release();
                }
            }
        }
    }
}

// A group pitch no sound can follow (infinite, or infinite against a frequency of 0) holds the voice to
// a bounded step: the mix stays finite and reads inside the sound, and a one-shot at the bounded step
// still ends.
TEST(FmodMixTest, AGroupPitchWithoutBoundKeepsTheMixInsideTheSound) {
    for (bool loop : {true, false}) {
        for (float frequency : {48000.0f, 0.0f}) {
            SCOPED_TRACE(testing::Message() << "frequency " << frequency << (loop ? ", looping" : ", one-shot"));
            FMOD::System* system = StartSystem(FMOD_OUTPUTTYPE_NOSOUND_NRT);
            const std::vector<float> values = SoundValues(2);
            FMOD::Channel* channel = PlayValues(*system, values, 2, loop);
            ASSERT_NE(channel, nullptr);
            // The group's pitch times the master's overflows to infinity.
            FMOD::ChannelGroup* master = nullptr;
            FMOD::ChannelGroup* fast = nullptr;
            ASSERT_EQ(system->getMasterChannelGroup(&master), FMOD_OK);
            ASSERT_EQ(system->createChannelGroup("fast", &fast), FMOD_OK);
            ASSERT_EQ(master->setPitch(std::numeric_limits<float>::max()), FMOD_OK);
            ASSERT_EQ(fast->setPitch(std::numeric_limits<float>::max()), FMOD_OK);
            ASSERT_EQ(channel->setChannelGroup(fast), FMOD_OK);
            channel->setFrequency(frequency);
            for (int block = 0; block < 4; ++block) {
                for (float value : RenderFrames(*system, 1024)) {
                    ASSERT_TRUE(std::isfinite(value));
                }
            }
            bool playing = false;
            channel->isPlaying(&playing);
            // A frequency of 0 holds the voice where it is.
            EXPECT_EQ(playing, loop || frequency == 0.0f);
            system->release();
        }
    }
}

}  // namespace
